#pragma once
// The heroine's animations. A, B and C are her three dance poses, numbered 1, 2 and 3 in the ids: the hundreds
// digit is the pose an animation starts in, the ones digit the pose it ends in and the tens digit the variant
// (1 or 2 for the six pose loops, 1 for the six transitions). ANM_F is the fever dance. The tables are built on
// first use and never change.

#include <cstdint>
#include <map>
#include <string>

struct CostumeConst {
    static constexpr std::int32_t ANM_F = 555;
    static constexpr std::int32_t ANM_A1 = 111;
    static constexpr std::int32_t ANM_A2 = 121;
    static constexpr std::int32_t ANM_B1 = 212;
    static constexpr std::int32_t ANM_B2 = 222;
    static constexpr std::int32_t ANM_C1 = 313;
    static constexpr std::int32_t ANM_C2 = 323;
    static constexpr std::int32_t ANM_AtoB = 112;
    static constexpr std::int32_t ANM_AtoC = 113;
    static constexpr std::int32_t ANM_BtoA = 211;
    static constexpr std::int32_t ANM_BtoC = 213;
    static constexpr std::int32_t ANM_CtoA = 311;
    static constexpr std::int32_t ANM_CtoB = 312;

    struct AnimeInfo {
        std::int32_t Id = 0;  // 3 for the fever dance, 1 for the others
        std::string AnimeName;  // the skeleton animation's name
        float Time = 0;  // length in seconds at the base tempo of 120 BPM
        bool IsLoop = false;
    };

    // Animation id to its record: the thirteen animations.
    static const std::map<std::int32_t, AnimeInfo>& LumoraAnimeMaster();
    // Dance key of a song's dance file ("A1", "AtoB", ...) to animation id; the fever dance has no key.
    static const std::map<std::string, std::int32_t>& DanceKeyToAnimeId();
};
