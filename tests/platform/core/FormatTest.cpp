/*
 * Checks how Format fills numbered items in a text: which argument an item picks, how its width
 * and the format after the colon apply, and how doubled braces turn into single ones. Numbers,
 * texts, nulls, dates and time spans each go through it. The table of odd texts and the random
 * texts then pin the rule for bad input, where Format must return a result and not throw. The
 * tests share no state, so they can run in any order.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

#include <string>

using Sys::DateTime;
using Sys::Format;
using Sys::TimeSpan;

TEST(FormatTest, FillsItemsWithFormatsAndAlignment) {
    EXPECT_EQ(Format("{0}", 42), "42");
    EXPECT_EQ(Format("LumoraさんLv{0}で解放", 12), "LumoraさんLv12で解放");
    EXPECT_EQ(Format("{1:D4}-{0}", "a", 7), "0007-a");
    EXPECT_EQ(Format("{0:00}:{1:00}", 1, 15), "01:15");
    EXPECT_EQ(Format("{0:0.0}", 1.25), "1.3");
    EXPECT_EQ(Format("{0:#,0}", -2500), "-2,500");
    EXPECT_EQ(Format("#{0:X2}{1:X2}{2:X2}", 255, 20, 0), "#FF1400");
    EXPECT_EQ(Format("<color={0}>{1}</color>", "red", "fail"), "<color=red>fail</color>");
    // A positive width pads on the left and a negative one on the right; a space after the comma
    // is accepted.
    EXPECT_EQ(Format("[{0,5}][{0,-5}][{0, 2}]", 42), "[   42][42   ][42]");
    EXPECT_EQ(Format("[{0,4}]", "あ"), "[   あ]");  // width counts UTF-16 units, not bytes
    EXPECT_EQ(Format("[{0,-8:0.00}]", 3.14159), "[3.14    ]");
    EXPECT_EQ(Format("{0}{0}{1}{0}", "x", "y"), "xxyx");
    // Doubled braces pair up from the left: in {{{0}}} the first two give {, then {0} gives 5, and
    // the last two give }.
    EXPECT_EQ(Format("{{0}} {{{0}}}", 5), "{0} {5}");
    EXPECT_EQ(Format("no items"), "no items");
    EXPECT_EQ(Format("{0 }", 1), "1");
}

TEST(FormatTest, ArgumentKinds) {
    const Sys::NullableString null;
    const char* nullText = nullptr;
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", true, false, null, nullText), "True|False||");
    EXPECT_EQ(Format("{0}|{1}|{2}", std::string("s"), std::string_view("v"), Sys::NullableString("n")), "s|v|n");
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", INT64_MIN, UINT64_MAX, 2.5f, 'c'), "-9223372036854775808|18446744073709551615|2.5|c");
    EXPECT_EQ(Format("{0}|{1:F1}|{2}", 0.1, 0.25, static_cast<unsigned>(7)), "0.1|0.3|7");
    const DateTime t(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(Format("{0:yyyy/MM/dd HH:mm:ss} 公開開始", t), "2024/03/05 14:07:09 公開開始");
    EXPECT_EQ(Format("{0}", t), "2024/03/05 14:07:09");
    EXPECT_EQ(Format("{0:hh\\:mm\\:ss}|{0}", TimeSpan(0, 1, 2, 5)), "01:02:05|01:02:05");
    EXPECT_EQ(Format("{0:yyyy}", "text"), "text");  // strings ignore the format
}

struct BadCase {
    const char* format;
    const char* expected;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class FormatMalformedTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(FormatMalformedTest, LeftAsWrittenWithoutThrowing) {
    std::string text;
    ASSERT_NO_THROW(text = Format(GetParam().format, "A", 2));
    EXPECT_EQ(text, GetParam().expected);
}

// In {0:{1}} the outer item stays as text, yet the inner {1} is still filled with 2. A number
// format that can't be used, such as Q9 or D99999, doesn't make the item malformed: the plain
// number is written.
INSTANTIATE_TEST_SUITE_P(Table, FormatMalformedTest,
                         ::testing::Values(BadCase{"{2}", "{2}"}, BadCase{"x{5:D2}y", "x{5:D2}y"},
                                           BadCase{"{999999999999999}", "{999999999999999}"},
                                           BadCase{"{", "{"}, BadCase{"}", "}"}, BadCase{"a{0", "a{0"},
                                           BadCase{"{x}{0}", "{x}A"}, BadCase{"{ 0}", "{ 0}"},
                                           BadCase{"{-1}", "{-1}"}, BadCase{"{0,}", "{0,}"},
                                           BadCase{"{0,1000000}", "{0,1000000}"}, BadCase{"{0:{1}}", "{0:2}"},
                                           BadCase{"{}", "{}"}, BadCase{"{0}}", "A}"},
                                           BadCase{"{1:Q9}", "2"}, BadCase{"{1:D99999}", "2"}));

TEST(FormatTest, RandomFormatTextsNeverThrow) {
    const std::string alphabet = "{}0123,:-DXF#.; a";
    uint32_t state = 4242;
    const DateTime when(2024, 1, 1);
    for (int i = 0; i < 20000; ++i) {
        std::string f;
        const int len = static_cast<int>(state % 16);
        for (int k = 0; k < len; ++k) {
            state = state * 1664525u + 1013904223u;
            f += alphabet[(state >> 16) % alphabet.size()];
        }
        // Steps the state even when the text was empty; otherwise a length of 0 would repeat until
        // the loop ends.
        state = state * 1664525u + 1013904223u;
        ASSERT_NO_THROW((void)Format(f, 1.5, -7, "s", when)) << f;
    }
}
