#pragma once
// Plain pictures the stories area draws its frames and buttons with.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace StoryLook {

// A 2 x 2 picture of one colour.
inline Engine::SpritePtr SolidSprite(std::string name, Engine::Color color) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Engine::Mathf::Clamp01(v) * 255)); };
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
    return Engine::Sprite::FromPixels(std::move(name), 2, 2, std::move(pixels));
}

}  // namespace StoryLook
