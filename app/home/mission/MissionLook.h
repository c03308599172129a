/*
 * Makes small single-colour sprites in memory, so buttons can swap pictures without image files,
 * and holds the tab's shared colours.
 */
#pragma once
// Plain one-colour pictures the missions tab draws its panels and buttons with.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace MissionLook {

// Channels are clamped to 0..1 and rounded: 0.5 becomes 128, 1.2 becomes 255. Four RGBA pixels
// make the 16 bytes of a 2 by 2 picture.
inline Engine::SpritePtr SolidSprite(std::string name, Engine::Color color) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Engine::Mathf::Clamp01(v) * 255)); };
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
    return Engine::Sprite::FromPixels(std::move(name), 2, 2, std::move(pixels));
}

inline constexpr Engine::Color Pink = Engine::Color::FromBytes(245, 115, 157);
inline constexpr Engine::Color Grey = Engine::Color::FromBytes(200, 196, 192);
inline constexpr Engine::Color Cream = Engine::Color::FromBytes(255, 246, 228);

}  // namespace MissionLook
