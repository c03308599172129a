/*
 * Checks TimeSpan, a signed count of 100-nanosecond ticks, from construction through arithmetic to
 * text. The first tests cover components, conversion from double and overflow. A parameter table
 * then runs pairs of tick count and pattern through ToString, where a null pattern selects the
 * overload without arguments. The last test feeds generated patterns to the same formatter to show
 * that a bad pattern leads to text and not to an exception.
 */
#include "platform/core/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Exception.h"

using Sys::TimeSpan;

TEST(TimeSpanTest, ComponentsCarryTheSignAndTotalsAreFractional) {
    const TimeSpan t(1, 2, 3, 4, 5);
    // The nested sum goes from days down to ticks: 1 day 2:03:04 is 93784 seconds, with 5 ms that
    // is 93784005 ms, and times 10000 gives 937840050000 ticks.
    EXPECT_EQ(t.Ticks(), ((((1LL * 24 + 2) * 60 + 3) * 60 + 4) * 1000 + 5) * 10000);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 5);
    const TimeSpan n = -t;
    // Negating the span negates its components too, so -t reads as -1 day and -2 hours, not as -2
    // days plus a positive remainder.
    EXPECT_EQ(n.Days(), -1);
    EXPECT_EQ(n.Hours(), -2);
    EXPECT_EQ(n.Milliseconds(), -5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(1.5).TotalMilliseconds(), 1500);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
}

TEST(TimeSpanTest, FromDoubleCutsTowardZeroToTicksAndRejectsNaNAndOverflow) {
    // 1.23456 ms is 12345.6 ticks and the fraction is dropped. The negative case tells cutting
    // from flooring, which would give -12346.
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.23456).Ticks(), 12345);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1.23456).Ticks(), -12345);
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);
    EXPECT_EQ(TimeSpan::FromTicks(7).Ticks(), 7);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), Sys::ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e300), Sys::OverflowException);
    EXPECT_THROW(TimeSpan::FromDays(-1e300), Sys::OverflowException);
    // INT32_MAX days alone come to about 1.9e21 ticks, far beyond the 64-bit range. The component
    // constructor reports this as an argument error, while the From functions above throw
    // OverflowException.
    EXPECT_THROW(TimeSpan(INT32_MAX, INT32_MAX, 0, 0, 0), Sys::ArgumentOutOfRangeException);
}

TEST(TimeSpanTest, ArithmeticThrowsOnOverflowInsteadOfWrapping) {
    EXPECT_EQ(TimeSpan(0, 1, 0) + TimeSpan(0, 0, 30), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan(0, 1, 0) - TimeSpan(0, 2, 0), -TimeSpan(0, 1, 0));
    EXPECT_LT(TimeSpan(-1), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), Sys::OverflowException);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), Sys::OverflowException);
    // The negative range reaches one tick further than the positive one, so the smallest value has
    // no positive counterpart. Duration fails on it for the same reason.
    EXPECT_THROW(-TimeSpan::MinValue(), Sys::OverflowException);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), Sys::OverflowException);
}

struct SpanTextCase {
    int64_t ticks;
    const char* format;  // nullptr: ToString()
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SpanTextCase. The null format needs its own text because streaming a null char pointer is
// undefined.
void PrintTo(const SpanTextCase& c, std::ostream* os) {
    *os << c.ticks << " \"" << (c.format ? c.format : "(default)") << '"';
}

class TimeSpanTextTest : public ::testing::TestWithParam<SpanTextCase> {};

TEST_P(TimeSpanTextTest, Formats) {
    const auto& c = GetParam();
    const TimeSpan t(c.ticks);
    EXPECT_EQ(c.format ? t.ToString(c.format) : t.ToString(), c.expected) << (c.format ? c.format : "(default)");
}

// Ticks per second, hour and day keep the table readable: 3725 * S is 1 hour, 2 minutes and 5
// seconds.
constexpr int64_t S = TimeSpan::TicksPerSecond;
constexpr int64_t H = TimeSpan::TicksPerHour;
constexpr int64_t D = TimeSpan::TicksPerDay;

// The default text shows days only when there are some, and a fraction, with seven digits, only
// when it is not zero: 5000 ticks give ".0005000". With 1200000 ticks, or 0.12 s, "fff" keeps the
// trailing zero and "FFF" drops it. A colon or dot in a custom pattern must be escaped or quoted,
// so plain "hh:mm:ss" counts as not valid.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeSpanTextTest,
    ::testing::Values(
        SpanTextCase{0, nullptr, "00:00:00"},
        SpanTextCase{75 * S, nullptr, "00:01:15"},
        SpanTextCase{D + 2 * H + 3 * S + 1234567, nullptr, "1.02:00:03.1234567"},
        SpanTextCase{-(D + 2 * H), nullptr, "-1.02:00:00"},
        SpanTextCase{5000, nullptr, "00:00:00.0005000"},
        SpanTextCase{INT64_MAX, nullptr, "10675199.02:48:05.4775807"},
        SpanTextCase{INT64_MIN, nullptr, "-10675199.02:48:05.4775808"},
        SpanTextCase{D + 3 * H + 5 * S, "c", "1.03:00:05"},
        SpanTextCase{3 * H + 5 * S + 5000000, "g", "3:00:05.5"},
        SpanTextCase{D + 3 * H + 5 * S, "G", "1:03:00:05.0000000"},
        SpanTextCase{3725 * S, "hh\\:mm\\:ss", "01:02:05"},
        SpanTextCase{75 * S, "mm\\:ss", "01:15"},
        SpanTextCase{D + 3725 * S, "d\\.hh\\:mm\\:ss", "1.01:02:05"},
        SpanTextCase{D + 3725 * S, "hh\\:mm\\:ss", "01:02:05"},          // days are not carried into hours
        SpanTextCase{-3725 * S, "hh\\:mm\\:ss", "01:02:05"},             // a custom pattern shows no sign
        SpanTextCase{3725 * S, "hh':'mm", "01:02"},
        SpanTextCase{3725 * S + 1200000, "ss\\.fff", "05.120"},
        SpanTextCase{3725 * S + 1200000, "ss\\.FFF", "05.12"},
        SpanTextCase{3 * D, "dddd", "0003"},
        SpanTextCase{3725 * S, "%m", "2"},
        // Not valid: the default text, no exception.
        SpanTextCase{3725 * S, "hh:mm:ss", "01:02:05"},
        SpanTextCase{3725 * S, "hhh", "01:02:05"},
        SpanTextCase{3725 * S, "ffffffff", "01:02:05"},
        SpanTextCase{3725 * S, "'open", "01:02:05"},
        SpanTextCase{3725 * S, "mm\\", "01:02:05"},
        SpanTextCase{3725 * S, "x", "01:02:05"},
        SpanTextCase{3725 * S, "%", "01:02:05"}));

TEST(TimeSpanTest, MalformedPatternsNeverThrow) {
    const std::string alphabet = "dhmsfF'\"\\%:.cgGtTx0 ";
    const TimeSpan t(-1234567890123LL);
    // A fixed seed makes the 5000 patterns the same on every run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        std::string f;
        // Lengths run from 0 to 11; the seed 12345 gives 9 for the first pattern.
        const int len = static_cast<int>(state % 12);
        for (int k = 0; k < len; ++k) {
            state = state * 1664525u + 1013904223u;
            // The character comes from the upper half of the state, because the low bits of a
            // generator that wraps at 2^32 repeat after short periods.
            f += alphabet[(state >> 16) % alphabet.size()];
        }
        // This extra step is needed for empty patterns: with length 0 the inner loop does not run,
        // and the state would stay put and give length 0 for ever.
        state = state * 1664525u + 1013904223u;
        EXPECT_NO_THROW((void)t.ToString(f)) << f;
    }
}
