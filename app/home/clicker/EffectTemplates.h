#pragma once
// The placeholder effect templates of the home screen, under the effect manager's base paths: particle
// bursts of small discs (number particles show their effect text instead), looping particle effects, and the
// two animations as an animator with one state of a set length over a labelled picture.

class EffectTemplates {
public:
    // Seconds of one play of each animation.
    static constexpr float LevelUpSeconds = 1.0f;
    static constexpr float FeverTimeSeconds = 2.0f;

    // Registers every template of EffectConst's lists.
    static void Register();
};
