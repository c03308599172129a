/*
 * Parses a table of HTML colour texts and writes the results back as hex, then formats two colours
 * directly.
 */
#include "platform/engine/ColorUtility.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Color;
using Engine::ColorUtility;

TEST(ColorUtilityTest, HtmlColourTexts) {
    struct Case {
        const char* text;
        bool ok;
        std::string rgba;
    };
    // Short forms double each digit, F80 to FF8800; without alpha, FF is used.
    const Case cases[] = {
        {"#FF8000", true, "FF8000FF"}, {"#ff800080", true, "FF800080"}, {"#F80", true, "FF8800FF"},
        {"#F808", true, "FF880088"},   {"Red", true, "FF0000FF"},       {"darkblue", true, "0000A0FF"},
        {"#GG0000", false, "00000000"}, {"#12345", false, "00000000"},  {"", false, "00000000"},
        {"pink", false, "00000000"},   {"#", false, "00000000"},
    };
    for (const auto& c : cases) {
        // Starts white, so the zeros expected of failed rows prove that failure overwrites it.
        Color color{1, 1, 1, 1};
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
        EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(color), c.rgba) << c.text;
    }
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color::FromBytes(59, 45, 38)), "3B2D26");
    // NaN and negatives give 00, values above 1 give FF.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(std::nanf(""), -1.0f, 2.0f)), "0000FF");  // out-of-range channels
}
