#pragma once
// The user's missions, the reports of the counters the client counts itself, and the missions' rewards.

#include <cstdint>
#include <vector>

#include "framework/network/NetworkModelBase.h"

class MissionAPI : public Orvane::Network::NetworkModelBase {
public:
    Tasks::Task<bool> GetMissions();
    // `value` is the counter's absolute value, not an increment.
    Tasks::Task<bool> AchieveMission(std::int32_t missionId, std::int32_t value);
    Tasks::Task<bool> ReceiveMissionReward(std::vector<std::int32_t> missionIds);
};
