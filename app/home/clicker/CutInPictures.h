#pragma once
// The cut-in pictures of the sample content, drawn in code: the five backgrounds of CutInConst::TblBgs
// ("PindleImage/", a sky with hills, a classroom, a sunset street, a stage, a night park), the twelve item icons of
// TblIcons ("PindleIcon/": heart, star, note, gift, cake, flower, crown, gem, coin, microphone, bow, moon) and the
// four emotion marks of TblEmos ("PindleEmo/": sweat drop, surprise lines, laugh sparkle, anger mark). Entry k of a
// table is picture k; entry 0 (no picture) and an index outside the table give none.

#include <string>

#include "platform/engine/Sprite.h"

class CutInPictures {
public:
    // Sizes in pixels: the backgrounds fill the 1000 x 1100 stage (drawn at half size), icons and marks are square.
    static constexpr int BackgroundW = 500, BackgroundH = 550;
    static constexpr int IconSize = 120, EmotionSize = 120;

    static Engine::SpritePtr Background(const std::string& name, int index);
    static Engine::SpritePtr Icon(const std::string& name, int index);
    static Engine::SpritePtr Emotion(const std::string& name, int index);
};
