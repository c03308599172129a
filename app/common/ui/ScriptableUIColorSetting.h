#pragma once
// The app's table of UI colours: the settings asset "ScriptableObject/UIColorSetting", read from a JSON settings
// file by the loader that RegisterLoader installs. Each colour is an HTML colour text:
//   { "ColorPink": "#F5739D", "ColorRed": "#E8413C", "ColorGray": "#9A9590", "ColorOrange": "#FF9F20",
//     "ColorBrown": "#716456", "ColorLocked": "#D9D9D9" }

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

enum class UIColorType { Pink = 0, Red = 1, Gray = 2, Orange = 3, Brown = 4, Locked = 5 };

class ScriptableUIColorSetting : public Engine::Asset {
public:
    static constexpr const char* ResourcePath = "ScriptableObject/UIColorSetting";

    // The colour of that type; any other value logs "UIColorType not found" and gives opaque black.
    Engine::Color GetColor(UIColorType type) const;
    // The same colour as RRGGBB in upper-case hexadecimal, without '#' and alpha.
    std::string GetColorCood(UIColorType type) const;

    // Throws Sys::FormatException for text that is not a colour table (a colour missing or not an HTML colour).
    static std::shared_ptr<ScriptableUIColorSetting> Parse(std::string_view json);
    // Makes the resource ResourcePath read the file at filePath. A file that is missing or does not parse is
    // logged as an error and yields no resource.
    static void RegisterLoader(std::string filePath);

    Engine::Color ColorPink, ColorRed, ColorGray, ColorOrange, ColorBrown, ColorLocked;
};
