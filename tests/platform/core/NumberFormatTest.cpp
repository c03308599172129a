/*
 * Compares the text that ToString produces for integers, doubles and floats with expected results,
 * covering default output, standard formats such as F2 and custom patterns such as #,0. The tables
 * feed one parameterized test per number type. After them come loops over generated values, which
 * check fixed decimals against snprintf, read default double text back through TryParseDouble, and
 * push random patterns through the formatter. The generators start from fixed seeds, so a failing
 * value or pattern comes up again on the next run.
 */
#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "platform/core/Parse.h"

namespace {

// One row of the integer table. The value is held as 64 bits so that the limits of int64_t fit,
// and the test narrows it where it can.
struct IntCase {
    int64_t value;
    const char* format;
    const char* expected;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it, a failure would show the row as raw bytes.
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.value << " \"" << c.format << '"'; }

class IntFormatTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntFormatTest, Int32AndInt64AgreeWhereTheValueFits) {
    const auto& c = GetParam();
    EXPECT_EQ(Sys::ToString(c.value, c.format), c.expected);
    // Hex is left out because its digits depend on the width of the type: -1 with X gives sixteen
    // F digits as int64_t but eight as int32_t, so one expected text can't serve both.
    if (c.value >= INT32_MIN && c.value <= INT32_MAX && std::string(c.format).find_first_of("Xx") == std::string::npos) {
        EXPECT_EQ(Sys::ToString(static_cast<int32_t>(c.value), c.format), c.expected);
    }
}

// A comma after the last integer digit divides by 1000: 0,, turns 1500000 into 1.5, which is
// written as 2. Semicolons split a pattern into sections for positive, negative and zero values. A
// negative section supplies its own sign, so #;(#) gives (5) for -5; in #;;z that section is
// empty, the first one is used and the minus comes back.
INSTANTIATE_TEST_SUITE_P(
    Table, IntFormatTest,
    ::testing::Values(
        IntCase{0, "", "0"}, IntCase{-42, "", "-42"}, IntCase{5, "D4", "0005"}, IntCase{-5, "D4", "-0005"},
        IntCase{123456, "D4", "123456"}, IntCase{123, "D", "123"}, IntCase{7, "00", "07"}, IntCase{123, "00", "123"},
        IntCase{2500, "#,0", "2,500"}, IntCase{-2500, "#,0", "-2,500"}, IntCase{0, "#,0", "0"},
        IntCase{999, "#,0", "999"}, IntCase{1234567, "#,##0", "1,234,567"},
        IntCase{INT64_MIN, "#,0", "-9,223,372,036,854,775,808"}, IntCase{INT64_MAX, "", "9223372036854775807"},
        IntCase{255, "X2", "FF"}, IntCase{10, "X2", "0A"}, IntCase{10, "x", "a"}, IntCase{-1, "X", "FFFFFFFFFFFFFFFF"},
        IntCase{1234567, "N0", "1,234,567"}, IntCase{1234, "N", "1,234.00"}, IntCase{-1234, "N1", "-1,234.0"},
        IntCase{1234, "F", "1234.00"}, IntCase{12345, "G3", "1.23E+04"}, IntCase{12345, "G", "12345"},
        IntCase{1234, "E2", "1.23E+003"}, IntCase{1, "P", "100.00 %"}, IntCase{0, "0.00", "0.00"},
        IntCase{1500000, "#,0,", "1,500"}, IntCase{1500000, "0,,", "2"}, IntCase{-5, "#;(#)", "(5)"},
        IntCase{0, "#;(#);zero", "zero"}, IntCase{5, "+#;-#;0", "+5"}, IntCase{-5, "+#;-#;0", "-5"},
        IntCase{0, "+#;-#;0", "0"}, IntCase{-5, "#;;z", "-5"}, IntCase{5, "0' pts'", "5 pts"},
        IntCase{5, "\\#0", "#5"}, IntCase{42, "0.0", "42.0"}, IntCase{12345, "0.000E000", "1.235E004"},
        IntCase{123, "###.###", "123"}, IntCase{0, "###.###", ""}, IntCase{3, "R", "3"}));

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.value << " \"" << c.format << '"'; }

class DoubleFormatTest : public ::testing::TestWithParam<DoubleCase> {};

// Serves the Default, Standard and Custom tables, whose prefixes must differ because they
// instantiate the same suite. The last two round differently: 1.005 is stored slightly below its
// written value, so F2 gives 1.00, while the pattern 0.00 first takes 15 digits, finds
// 1.00500000000000 and gives 1.01.
TEST_P(DoubleFormatTest, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(Sys::ToString(c.value, c.format), c.expected);
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// Default text uses as many digits as are needed to tell the value apart, so 0.1 + 0.2 shows 17 of
// them. 1e15 switches to an exponent, but 1234567890123456 stays plain, as it needs all of its 16
// digits. Negative zero keeps its sign here, unlike in F2 or 0.00, where a value rounded to zero
// loses it.
INSTANTIATE_TEST_SUITE_P(
    Default, DoubleFormatTest,
    ::testing::Values(
        DoubleCase{0.1, "", "0.1"}, DoubleCase{34.0, "", "34"}, DoubleCase{1.0 / 3, "", "0.3333333333333333"},
        DoubleCase{0.1 + 0.2, "", "0.30000000000000004"}, DoubleCase{1e14, "", "100000000000000"},
        DoubleCase{1e15, "", "1E+15"}, DoubleCase{1.5e300, "", "1.5E+300"},
        DoubleCase{1234567890123456.0, "", "1234567890123456"},
        DoubleCase{123456789012345680.0, "", "1.2345678901234568E+17"}, DoubleCase{0.0001, "", "0.0001"},
        DoubleCase{1e-5, "", "1E-05"}, DoubleCase{-2.5e-7, "", "-2.5E-07"}, DoubleCase{-0.0, "", "-0"},
        DoubleCase{0.0, "R", "0"}, DoubleCase{5e-324, "R", "5E-324"}, DoubleCase{NAN, "", "NaN"},
        DoubleCase{Inf, "0.00", "Infinity"}, DoubleCase{-Inf, "F2", "-Infinity"}, DoubleCase{0.5, "G", "0.5"}));

// Standard formats round the exact binary value, halves away from zero.
INSTANTIATE_TEST_SUITE_P(
    Standard, DoubleFormatTest,
    ::testing::Values(
        DoubleCase{2.5, "F0", "3"}, DoubleCase{-2.5, "F0", "-3"}, DoubleCase{0.125, "F2", "0.13"},
        DoubleCase{0.25, "F1", "0.3"}, DoubleCase{0.35, "F1", "0.3"},  // 0.35 is stored as 0.34999…
        DoubleCase{1.005, "F2", "1.00"}, DoubleCase{0.05, "F1", "0.1"}, DoubleCase{34.04, "F1", "34.0"},
        DoubleCase{1.5, "F", "1.50"}, DoubleCase{-0.001, "F2", "0.00"}, DoubleCase{1234.5, "N1", "1,234.5"},
        DoubleCase{-1234567.891, "N", "-1,234,567.89"}, DoubleCase{999.996, "N2", "1,000.00"},
        DoubleCase{0.5, "P0", "50 %"}, DoubleCase{0.12345, "P1", "12.3 %"}, DoubleCase{1234.5678, "E3", "1.235E+003"},
        DoubleCase{0.000123, "e2", "1.23e-004"}, DoubleCase{0.0, "E2", "0.00E+000"}, DoubleCase{12.345, "G3", "12.3"},
        DoubleCase{0.0001234, "G2", "0.00012"}, DoubleCase{1234567.0, "G3", "1.23E+06"},
        DoubleCase{1e20, "F0", "100000000000000000000"}, DoubleCase{0.1, "F20", "0.10000000000000000555"},
        DoubleCase{0.1, "G17", "0.10000000000000001"}, DoubleCase{2.0, "D", "2"}, DoubleCase{2.0, "X", "2"},
        DoubleCase{2.0, "Q", "2"}, DoubleCase{2.0, "F1000", "2"}));

// Custom patterns: 15 significant digits first, then halves away from zero.
INSTANTIATE_TEST_SUITE_P(
    Custom, DoubleFormatTest,
    ::testing::Values(
        DoubleCase{1.5, "0.0", "1.5"}, DoubleCase{0.05, "0.0", "0.1"}, DoubleCase{1.005, "0.00", "1.01"},
        DoubleCase{-0.001, "0.00", "0.00"}, DoubleCase{-0.04, "0.0;(0.0)", "0.0"},
        DoubleCase{1234.5678, "##0.00", "1234.57"}, DoubleCase{0.5, "##0.00", "0.50"},
        DoubleCase{1.235, "###.###", "1.235"}, DoubleCase{12.35, "###.###", "12.35"},
        DoubleCase{100.0, "###.###", "100"}, DoubleCase{0.5, "###.###", ".5"}, DoubleCase{1.2344999, "###.###", "1.234"},
        DoubleCase{12345.0, "0.000E000", "1.235E004"}, DoubleCase{999999.0, "0.000E000", "1.000E006"},
        DoubleCase{1001.0, "0.000E000", "1.001E003"}, DoubleCase{0.00123, "0.000E000", "1.230E-003"},
        DoubleCase{1e93, "0.000E000", "1.000E093"}, DoubleCase{1.7976931348623157e308, "0.000E000", "1.798E308"},
        DoubleCase{0.0, "0.000E000", "0.000E000"}, DoubleCase{12345.0, "0.0e+00", "1.2e+04"},
        DoubleCase{1.5, "00.0#", "01.5"}, DoubleCase{1.555, "00.0#", "01.56"}, DoubleCase{-2500.4, "#,0", "-2,500"},
        DoubleCase{2500.5, "#,0", "2,501"}, DoubleCase{0.256, "0%", "26%"}, DoubleCase{0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"},
        DoubleCase{1e20, "#,0", "100,000,000,000,000,000,000"}, DoubleCase{0.6, "0", "1"}, DoubleCase{0.4, "#", ""},
        DoubleCase{-0.4, "#;(#)", ""}, DoubleCase{-0.4, "#;(#);zero", "zero"}, DoubleCase{-1.25, "0.0;(0.0)", "(1.3)"}));

struct FloatCase {
    float value;
    const char* format;
    const char* expected;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.value << " \"" << c.format << '"'; }

class FloatFormatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatFormatTest, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(Sys::ToString(c.value, c.format), c.expected);
}

// The default float text has seven significant digits.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatFormatTest,
    ::testing::Values(
        FloatCase{2.9999998f, "", "3"}, FloatCase{0.1f, "", "0.1"}, FloatCase{1.0f / 3, "", "0.3333333"},
        FloatCase{1234567.0f, "", "1234567"}, FloatCase{16777216.0f, "", "1.677722E+07"},
        FloatCase{1e-5f, "", "1E-05"}, FloatCase{-1.5f, "", "-1.5"}, FloatCase{0.1f, "R", "0.1"},
        FloatCase{16777216.0f, "R", "16777216"}, FloatCase{2.9999998f, "R", "2.9999998"},
        FloatCase{0.1f, "F10", "0.1000000015"}, FloatCase{1.235f, "###.###", "1.235"},
        FloatCase{1.235f * 10, "###.###", "12.35"}, FloatCase{1.235f * 10 * 10, "###.###", "123.5"},
        FloatCase{0.1f, "0.000000000", "0.100000000"}, FloatCase{2.5f, "0", "3"}));

// Hex shows the two's complement bits at the width of the argument's own type, so -1 gives two
// digits for int8_t, four for int16_t and eight for int.
TEST(NumberFormatTest, UnsignedAndNarrowTypes) {
    EXPECT_EQ(Sys::ToString(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(Sys::ToString(static_cast<uint8_t>(200), "X"), "C8");
    EXPECT_EQ(Sys::ToString(static_cast<int8_t>(-1), "X"), "FF");
    EXPECT_EQ(Sys::ToString(static_cast<int16_t>(-1), "x"), "ffff");
    EXPECT_EQ(Sys::ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(Sys::ToString(-1, "X8"), "FFFFFFFF");
    EXPECT_EQ(Sys::ToString(INT32_MIN), "-2147483648");
    EXPECT_EQ(Sys::ToString(5LL, "D3"), "005");
}

TEST(NumberFormatTest, FixedDecimalsAgreeWithTheCLibraryExceptOnExactHalves) {
    // printf rounds the exact value too, but halves to even; only exact halves may differ, and those go away
    // from zero here.
    uint64_t state = 2024;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps modulo 2^64 by definition, so the sequence is the same on
        // every platform.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Mostly values with few binary fraction digits, where exact halves occur.
        const double v = (i % 2 == 0) ? static_cast<double>(static_cast<int64_t>(state >> 40) - (1 << 23)) / 16.0
                                      : std::ldexp(static_cast<double>(state >> 11), -40) - 4000.0;
        char reference[64], exact[128];
        std::snprintf(reference, sizeof reference, "%.3f", v);
        // Forty decimals are enough to write these values exactly: they have at most 40 binary
        // fraction digits, and each of those needs one decimal.
        std::snprintf(exact, sizeof exact, "%.40f", std::fabs(v));
        // Skips the point and three decimals, leaving the digits that decide the rounding.
        const std::string tail = std::string(exact).substr(std::string(exact).find('.') + 4);
        // A half is a 5 followed by nothing but zeros. For 0.0625 the tail is 5000…, so it counts
        // as one; for 0.1875 likewise, while 0.125 leaves only zeros.
        const bool half = tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
        const std::string ours = Sys::ToString(v, "F3");
        if (!half) {
            std::string expected = reference;
            // printf keeps the minus on a value that rounds to zero; ToString with F3 drops it.
            if (expected == "-0.000") expected = "0.000";
            ASSERT_EQ(ours, expected) << exact;
        } else {
            // Works out the result away from zero by hand: 0.0625 * 1000 is 62.5, ceil gives 63,
            // and dividing gives 0.063. The sign is taken off first and put back last, because
            // ceil alone would move negative values towards zero.
            const double away = std::copysign(std::ceil(std::fabs(v) * 1000) / 1000, v);
            char text[64];
            std::snprintf(text, sizeof text, "%.3f", away);
            ASSERT_EQ(ours, text) << exact;
        }
    }
}

TEST(NumberFormatTest, DefaultDoubleTextReadsBackToTheSameValue) {
    uint64_t state = 7;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        double v;
        const uint64_t bits = state;
        // Reinterprets random bits as a double, which reaches very large and very small exponents
        // that a plain numeric conversion would miss.
        std::memcpy(&v, &bits, sizeof v);
        // NaN is unequal to itself and would fail the comparison below, so it is skipped together
        // with the infinities.
        if (!std::isfinite(v)) continue;
        const std::string text = Sys::ToString(v);
        double back = 0;
        ASSERT_TRUE(Sys::TryParseDouble(text, back)) << text;
        ASSERT_EQ(back, v) << text;
    }
}

TEST(NumberFormatTest, MalformedPatternsNeverThrowAndStayBounded) {
    // Holds quotes, a backslash, section marks and format letters, so unclosed quotes, dangling
    // escapes and odd mixes of standard and custom formats all turn up.
    const std::string alphabet = "0#.,;%E+-e'\"\\DXFNGPRx9 ";
    uint32_t state = 99;
    for (int i = 0; i < 20000; ++i) {
        std::string f;
        const int len = static_cast<int>(state % 12);
        for (int k = 0; k < len; ++k) {
            state = state * 1664525u + 1013904223u;
            f += alphabet[(state >> 16) % alphabet.size()];
        }
        // Needed for empty patterns: with a length of 0 the inner loop doesn't run, and the same
        // state would give length 0 again.
        state = state * 1664525u + 1013904223u;
        for (double v : {0.0, -1.5, 1e308, -5e-324, 123456.789}) {
            std::string text;
            ASSERT_NO_THROW(text = Sys::ToString(v, f)) << f;
            // The bound leaves room for 1e308, which has 309 integer digits before grouping or
            // decimals are added.
            ASSERT_LT(text.size(), 2000u) << f;
        }
        ASSERT_NO_THROW((void)Sys::ToString(INT64_MIN, f)) << f;
        ASSERT_NO_THROW((void)Sys::ToString(3.5f, f)) << f;
    }
}

}  // namespace
