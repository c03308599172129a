#pragma once
// The heroine's skills, each raising one power while it runs, and their states.

#include <cstdint>

class SkillConst {
public:
    static constexpr std::int32_t SkillA_TapBuf = 21001;
    static constexpr std::int32_t SkillB_BonusBuf = 21002;
    static constexpr std::int32_t SkillC_AutoBuf = 21003;

    // LvLock is never set by the model; the heroine tab may show it for a skill of level 0.
    enum class SkillState : std::int32_t { LvLock = 0, Open = 1, Run = 2, Cool = 3 };
};
