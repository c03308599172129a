#pragma once
// The heroine's skills: each raises one power while it runs.

#include <cstdint>

class SkillConst {
public:
    static constexpr std::int32_t SkillA_TapBuf = 21001;
    static constexpr std::int32_t SkillB_BonusBuf = 21002;
    static constexpr std::int32_t SkillC_AutoBuf = 21003;
};
