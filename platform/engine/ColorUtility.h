#pragma once
// HTML colour texts: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" (case-insensitive hex; alpha FF when absent) and the
// colour names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, black,
// orange, brown, maroon, green, olive, navy, teal, aqua, magenta. A failed parse leaves a clear colour (0,0,0,0).

#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace Engine {

class ColorUtility {
public:
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // "RRGGBB" / "RRGGBBAA", upper-case, channels rounded to 8 bits.
    static std::string ToHtmlStringRGB(Color color);
    static std::string ToHtmlStringRGBA(Color color);
};

}  // namespace Engine
