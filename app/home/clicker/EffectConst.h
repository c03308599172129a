/*
 * Holds the names under which effects are looked up, the folders their templates load from, and
 * the sizes and places they use. A base path joined with a name gives a template's path, and the
 * name alone is the key in EffectManager's maps. The lists group the names by kind, in the form
 * EffectManager::Initialize takes them.
 */
#pragma once
// Names, resource paths, pool sizes and fixed positions of the home screen's effects.

#include <string>
#include <vector>

#include "platform/engine/Math.h"

class EffectConst {
public:
    static inline const std::string ParticleBasePath = "Prefabs/Effects/";  // particles and loop effects
    static inline const std::string AnimeBasePath = "Prefabs/Direction/";   // animation effects

    static inline const std::string Tap = "prefTap1";
    static inline const std::string TapN = "prefTapN1";
    static inline const std::string CircleHeart = "prefCircleHeart";
    static inline const std::string CircleNote = "prefCircleNote";
    static inline const std::string Sparkle = "prefSparkle";
    static inline const std::string PowerNum = "prefPowerNum";
    static inline const std::string BonusNum = "prefBonusNum";
    static inline const std::string AutoNum = "prefAutoNum";
    // The lists copy the strings declared above, so they must stay below them. A name left out of
    // the list passed to Initialize is unknown to AddEffect, which then does nothing.
    static inline const std::vector<std::string> ParticleList{Tap,    TapN,     CircleHeart, CircleNote,
                                                              Sparkle, PowerNum, BonusNum,    AutoNum};

    static inline const std::string FeverLight = "prf_fever_light";
    static inline const std::string FeverConfetti = "prf_fever_confetti";
    static inline const std::string Skill1Start = "Prf_Skill1";
    static inline const std::string Skill2Start = "Prf_Skill2";
    static inline const std::string Skill3Start = "Prf_Skill3";
    static inline const std::vector<std::string> LoopList{FeverLight, FeverConfetti, Skill1Start, Skill2Start,
                                                          Skill3Start};

    static inline const std::string AnimeLevelUp = "PrefLevelUp";
    static inline const std::string AnimeFeverTime = "PrefFeverTime";
    static inline const std::vector<std::string> AnimeList{AnimeLevelUp, AnimeFeverTime};
    // Pool sizes matched to AnimeList by position: 14 copies of AnimeLevelUp, so that many can
    // overlap, and one of AnimeFeverTime. Keep both lists in the same order.
    static inline const std::vector<int> AnimeNum{14, 1};

    static constexpr Engine::Vector3 PosLevelUp{0.0f, 1.5f, -1.0f};
    static constexpr Engine::Vector3 PosFeverTime{0.0f, 2.0f, -1.0f};

    // Slots of the effect texts.
    static constexpr int TextEffectPower = 0;
    // The slot is an index into the texts given to EffectManager::AssignEffectTexts.
    static constexpr int TextEffectBonus = 1;
    static constexpr int TextEffectAuto = 2;
};
