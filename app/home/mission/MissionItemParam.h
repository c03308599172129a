#pragma once
// One row of the missions tab: the user's mission with its master row's reward, progress, goal and texts.

#include <cstdint>
#include <string>

struct MissionItemParam {
    std::int32_t MissionId = 0;
    std::int32_t MissionState = 0;
    std::int32_t Category = 0;
    std::int32_t RewardItemId = 0;
    std::int32_t RewardItemNum = 0;
    std::int32_t StepCurrent = 0;  // progress
    std::int32_t StepMax = 0;      // goal
    std::string MissionName;
    std::string ProgressFormat;  // "{0}" progress, "{1}" goal
    std::string BtnLabel;
};
