/*
 * Holds the lookup from a colour type to its configured colour, and the conversion of that colour
 * to six hexadecimal digits.
 */
#include "app/common/ScriptableUIColorSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Debug.h"

Engine::Color ScriptableUIColorSetting::GetColor(UIColorType type) const {
    switch (type) {
        case UIColorType::Pink: return ColorPink;
        case UIColorType::Red: return ColorRed;
        case UIColorType::Gray: return ColorGray;
        case UIColorType::Orange: return ColorOrange;
        case UIColorType::Brown: return ColorBrown;
        case UIColorType::Locked: return ColorLocked;
    }
    // An unlisted value is logged and shown as black.
    Sys::Debug::LogError("UIColorType not found");
    return Engine::Color::Black();
}

std::string ScriptableUIColorSetting::GetColorCood(UIColorType type) const {
    const Engine::Color c = GetColor(type);
    auto byte = [](float v) {
        if (!(v > 0)) return 0;  // NaN and negatives
        // Clamping to 1 keeps each channel at two digits. For example, 0.5 becomes 127.5, rounds
        // to 128 and prints as 80.
        return static_cast<int>(std::lround(std::min(v, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}
