#pragma once
// The app's table of UI colours (a settings asset).

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

enum class UIColorType { Pink = 0, Red = 1, Gray = 2, Orange = 3, Brown = 4, Locked = 5 };

class ScriptableUIColorSetting : public Engine::Asset {
public:
    // The colour of that type; any other value logs "UIColorType not found" and gives opaque black.
    Engine::Color GetColor(UIColorType type) const;
    // The same colour as RRGGBB in upper-case hexadecimal, without '#' and alpha.
    std::string GetColorCood(UIColorType type) const;

    Engine::Color ColorPink, ColorRed, ColorGray, ColorOrange, ColorBrown, ColorLocked;
};
