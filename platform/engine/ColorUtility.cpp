/*
 * Converts between Color and HTML colour text, with a 32-bit value as the middle form: red in the
 * top byte, then green, blue and alpha. Parsing builds that value from hex digits or takes it from
 * the name table, and one helper unpacks it into a Color. Formatting skips the packed value and
 * writes each channel as two digits. Nothing here keeps state between calls.
 */
#include "platform/engine/ColorUtility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    std::string_view name;
    std::uint32_t rgba;
};
// Keys must stay lower case: the parser lowers its input and then compares exactly.
constexpr std::array<Named, 22> Names{{
    {"red", 0xff0000ff},     {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},    {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff}, {"white", 0xffffffff},  {"silver", 0xc0c0c0ff},  {"grey", 0x808080ff},
    {"black", 0x000000ff},   {"orange", 0xffa500ff}, {"brown", 0xa52a2aff},   {"maroon", 0x800000ff},
    {"green", 0x008000ff},   {"olive", 0x808000ff},  {"navy", 0x000080ff},    {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},    {"magenta", 0xff00ffff},
}};

Color FromRgba(std::uint32_t v) {
    return Color::FromBytes(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
}

std::string Hex(float channel) {
    const float c = channel > 0 ? std::min(channel, 1.0f) : 0.0f;  // NaN and negatives count as 0
    // Rounds to nearest, halves upward: 0.5 gives 127.5, then 128, written as "80".
    const int v = static_cast<int>(std::lround(c * 255.0f));
    const char* digits = "0123456789ABCDEF";
    return {digits[v >> 4], digits[v & 15]};
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    color = Color::Clear();
    if (text.empty()) return false;
    if (text.front() == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        std::uint32_t v = 0;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            // At most eight digits get here, so the shifts fill 32 bits without losing the first
            // digit.
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        if (hex.size() <= 4) {  // one digit per channel: "F" stands for "FF"
            // Multiplying by 17 doubles a digit (d * 16 + d): "F80" becomes FF, 88, 00, so
            // 0xFF8800.
            std::uint32_t wide = 0;
            for (size_t i = 0; i < hex.size(); ++i) {
                const std::uint32_t d = (v >> (4 * (hex.size() - 1 - i))) & 15;
                wide = (wide << 8) | (d * 17);
            }
            v = wide;
        }
        if (hex.size() == 3 || hex.size() == 6) v = (v << 8) | 0xff;
        color = FromRgba(v);
        return true;
    }
    // Only A to Z are lowered, whatever the locale; spaces are not trimmed, so " red" fails.
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const auto& n : Names) {
        if (n.name == lower) {
            color = FromRgba(n.rgba);
            return true;
        }
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGB(Color c) { return Hex(c.r) + Hex(c.g) + Hex(c.b); }
std::string ColorUtility::ToHtmlStringRGBA(Color c) { return ToHtmlStringRGB(c) + Hex(c.a); }

}  // namespace Engine
