/*
 * Checks the conversion of text to integers, doubles and floats, both through the Try functions,
 * which report failure by their result, and through the Parse functions, which throw. Tables list
 * accepted and refused texts, and separate tests cover exception kinds, rounding to float,
 * wrapping arithmetic and picking a number out of a comma-separated list. The float test also
 * leans on ToString with R, so a fault in either direction shows up there.
 */
#include "platform/core/Parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/Exception.h"
#include "platform/core/NumberFormat.h"

namespace {

// The unnamed namespace keeps this type apart from the IntCase of the number format tests, which
// has other fields.
struct IntCase {
    const char* text;
    std::optional<int64_t> int32;  // nullopt: fails
    std::optional<int64_t> int64;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class IntParseTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntParseTest, IntegerStyle) {
    const auto& c = GetParam();
    // No row expects -99, so a call that reports success without storing a value is caught.
    int32_t v32 = -99;
    int64_t v64 = -99;
    EXPECT_EQ(Sys::TryParseInt32(c.text, v32), c.int32.has_value());
    if (c.int32) {
        EXPECT_EQ(v32, *c.int32);
    }
    EXPECT_EQ(Sys::TryParseInt64(c.text, v64), c.int64.has_value());
    if (c.int64) {
        EXPECT_EQ(v64, *c.int64);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntParseTest,
    ::testing::Values(IntCase{"0", 0, 0}, IntCase{"42", 42, 42}, IntCase{"-42", -42, -42}, IntCase{"+7", 7, 7},
                      IntCase{" \t12\r\n", 12, 12}, IntCase{"007", 7, 7}, IntCase{"-0", 0, 0},
                      IntCase{"2147483647", 2147483647, 2147483647},
                      IntCase{"-2147483648", -2147483648LL, -2147483648LL},
                      IntCase{"2147483648", std::nullopt, 2147483648LL},
                      IntCase{"9223372036854775807", std::nullopt, INT64_MAX},
                      IntCase{"-9223372036854775808", std::nullopt, INT64_MIN},
                      IntCase{"9223372036854775808", std::nullopt, std::nullopt},
                      IntCase{"99999999999999999999999", std::nullopt, std::nullopt},
                      IntCase{"", std::nullopt, std::nullopt}, IntCase{"  ", std::nullopt, std::nullopt},
                      IntCase{"-", std::nullopt, std::nullopt}, IntCase{"+-1", std::nullopt, std::nullopt},
                      IntCase{"1 2", std::nullopt, std::nullopt}, IntCase{"1,000", std::nullopt, std::nullopt},
                      IntCase{"1.0", std::nullopt, std::nullopt}, IntCase{"0x10", std::nullopt, std::nullopt},
                      IntCase{"1-", std::nullopt, std::nullopt}, IntCase{"１２", std::nullopt, std::nullopt},
                      IntCase{"\u30001", std::nullopt, std::nullopt}, IntCase{"- 1", std::nullopt, std::nullopt}));

TEST(ParseTest, ParseThrowsTheRightKind) {
    EXPECT_EQ(Sys::ParseInt32(" -15 "), -15);
    EXPECT_EQ(Sys::ParseInt64("9000000000"), 9000000000LL);
    EXPECT_THROW(Sys::ParseInt32("abc"), Sys::FormatException);
    EXPECT_THROW(Sys::ParseInt32(""), Sys::FormatException);
    // Well-formed digits that don't fit raise OverflowException, while text that isn't a number
    // raises FormatException.
    EXPECT_THROW(Sys::ParseInt32("2147483648"), Sys::OverflowException);
    EXPECT_THROW(Sys::ParseInt32("99999999999x"), Sys::FormatException);  // a bad character outweighs overflow
    EXPECT_THROW(Sys::ParseInt64("-9223372036854775809"), Sys::OverflowException);
    EXPECT_THROW(Sys::ParseDouble("1e"), Sys::FormatException);
    EXPECT_FLOAT_EQ(Sys::ParseSingle("1.5"), 1.5f);
}

struct FloatCase {
    const char* text;
    std::optional<double> value;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DoubleParseTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(DoubleParseTest, FloatStyleWithThousands) {
    const auto& c = GetParam();
    double v = -99;
    // Asserts rather than expects, so a wrong outcome stops the case before the value is compared.
    ASSERT_EQ(Sys::TryParseDouble(c.text, v), c.value.has_value());
    if (c.value) {
        // NaN compares unequal even to itself and needs its own check.
        if (std::isnan(*c.value)) EXPECT_TRUE(std::isnan(v));
        else EXPECT_EQ(v, *c.value);  // exact: correctly rounded
    }
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// Commas may stand anywhere after the first integer digit, so 1,2,3 reads as 123, but not at the
// start or after the point. Values out of range still succeed: 1e400 gives infinity and 1e-400
// gives 0. The exponent is weighed together with the digits: 0.0001e400 is 1e396, still too large.
// The word infinity is accepted in lower case, its short form inf is not.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleParseTest,
    ::testing::Values(FloatCase{"0", 0.0}, FloatCase{"1.5", 1.5}, FloatCase{"-1.5", -1.5}, FloatCase{"+.5", 0.5},
                      FloatCase{"5.", 5.0}, FloatCase{" 1e3 ", 1000.0}, FloatCase{"1E+3", 1000.0},
                      FloatCase{"2.5e-3", 0.0025}, FloatCase{"1,234.5", 1234.5}, FloatCase{"1,2,3", 123.0},
                      FloatCase{"0.1", 0.1}, FloatCase{"0.30000000000000004", 0.30000000000000004},
                      FloatCase{"2.2250738585072011e-308", 2.2250738585072011e-308},
                      FloatCase{"9007199254740993", 9007199254740992.0},  // tie to even
                      FloatCase{"1e400", Inf}, FloatCase{"-1e400", -Inf}, FloatCase{"1e-400", 0.0},
                      FloatCase{"0.0001e400", Inf}, FloatCase{"100000e-400", 0.0}, FloatCase{"NaN", NAN},
                      FloatCase{"infinity", Inf}, FloatCase{"-Infinity", -Inf}, FloatCase{"", std::nullopt},
                      FloatCase{".", std::nullopt}, FloatCase{",5", std::nullopt}, FloatCase{"1.2.3", std::nullopt},
                      FloatCase{"1e", std::nullopt}, FloatCase{"1e+", std::nullopt}, FloatCase{"1.5f", std::nullopt},
                      FloatCase{"1.0,5", std::nullopt}, FloatCase{"0x1p3", std::nullopt}, FloatCase{"- 1", std::nullopt},
                      FloatCase{"inf", std::nullopt}, FloatCase{"1 000", std::nullopt}));

TEST(ParseTest, SingleIsRoundedOnceToFloat) {
    float f = 0;
    // Just above the midpoint of 1 and the next float. Rounding through double first would land on the midpoint
    // and then on 1 (double rounding); the correct float is the upper one.
    ASSERT_TRUE(Sys::TryParseSingle("1.00000005960464477539062500001", f));
    EXPECT_EQ(f, 1.0000001f);
    ASSERT_TRUE(Sys::TryParseSingle("1.000000059604644775390625", f));
    EXPECT_EQ(f, 1.0f);  // exact tie: to even
    // The largest float is about 3.4e38, so this succeeds with infinity instead of failing.
    ASSERT_TRUE(Sys::TryParseSingle("3.4e39", f));
    EXPECT_TRUE(std::isinf(f));
    // Every default float text reads back to the value it came from (seven digits are not always enough, the
    // round-trip text is).
    for (float v : {0.1f, 1.0f / 3, 16777216.0f, 3.4028235e38f, 1.17549435e-38f}) {
        ASSERT_TRUE(Sys::TryParseSingle(Sys::ToString(v, "R"), f));
        EXPECT_EQ(f, v);
    }
}

TEST(ParseTest, WrappingArithmetic) {
    EXPECT_EQ(Sys::WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(Sys::WrapAdd(-5, 3), -2);
    EXPECT_EQ(Sys::WrapSub(INT32_MIN, 1), INT32_MAX);
    // 65536 * 65536 is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(Sys::WrapMul(65536, 65536), 0);
    // The true product 2^31 is one more than INT32_MAX and wraps back to INT32_MIN.
    EXPECT_EQ(Sys::WrapMul(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(Sys::WrapMul(-7, 6), -42);
    // Signed overflow isn't allowed in a constant expression, so this line compiles only if
    // WrapAdd avoids it. The sum 2147483649 less 2^32 is -2147483647.
    static_assert(Sys::WrapAdd(2147483647, 2) == -2147483647);
}

}  // namespace

TEST(ParseTest, ListElementCountsEmptyElementsAndRefusesWhatIsNoNumber) {
    struct Case {
        const char* list;
        int32_t index;
        std::optional<int32_t> expected;
    };
    // Empty elements keep their place: in 1,,2 index 2 finds the 2, while index 1 gives nullopt.
    // An index out of range, a negative one, a non-number and a number too large for int32_t all
    // end in nullopt too, without an exception.
    for (const Case& c : {Case{"11002,10001,30001", 1, 10001}, Case{"7", 0, 7}, Case{"1,,2", 2, 2},
                          Case{"1,,2", 1, std::nullopt}, Case{"1,2", 2, std::nullopt}, Case{"1,2", -1, std::nullopt},
                          Case{"", 0, std::nullopt}, Case{"1,x", 1, std::nullopt},
                          Case{"1,99999999999", 1, std::nullopt}}) {
        EXPECT_EQ(Sys::ListElementInt32(c.list, c.index), c.expected) << c.list << " @" << c.index;
    }
}
