/*
 * Holds two lookup tables that are used in turn: a dance key gives an animation id, and the id
 * gives the animation's name, length and loop flag. For example, "A2" gives 121, which gives
 * "animation_A2", 4 seconds, looping.
 */
#include "app/home/costume/CostumeConst.h"

const std::map<std::int32_t, CostumeConst::AnimeInfo>& CostumeConst::LumoraAnimeMaster() {
    // At 120 BPM a beat lasts 0.5 seconds, so a length of 2 is 4 beats and the fever dance's 12 is
    // 24 beats. The six transitions do not loop.
    static const std::map<std::int32_t, AnimeInfo> table{
        {ANM_F, {3, "animation_F", 12, true}},       {ANM_A1, {1, "animation_A1", 2, true}},
        {ANM_A2, {1, "animation_A2", 4, true}},      {ANM_B1, {1, "animation_B1", 2, true}},
        {ANM_B2, {1, "animation_B2", 4, true}},      {ANM_C1, {1, "animation_C1", 2, true}},
        {ANM_C2, {1, "animation_C2", 4, true}},      {ANM_AtoB, {1, "animation_AtoB", 2, false}},
        {ANM_AtoC, {1, "animation_AtoC", 2, false}}, {ANM_BtoA, {1, "animation_BtoA", 2, false}},
        {ANM_BtoC, {1, "animation_BtoC", 2, false}}, {ANM_CtoA, {1, "animation_CtoA", 2, false}},
        {ANM_CtoB, {1, "animation_CtoB", 2, false}},
    };
    return table;
}

const std::map<std::string, std::int32_t>& CostumeConst::DanceKeyToAnimeId() {
    static const std::map<std::string, std::int32_t> table{
        {"A1", ANM_A1},     {"A2", ANM_A2},     {"B1", ANM_B1},     {"B2", ANM_B2},
        {"C1", ANM_C1},     {"C2", ANM_C2},     {"AtoB", ANM_AtoB}, {"AtoC", ANM_AtoC},
        {"BtoA", ANM_BtoA}, {"BtoC", ANM_BtoC}, {"CtoA", ANM_CtoA}, {"CtoB", ANM_CtoB},
    };
    return table;
}
