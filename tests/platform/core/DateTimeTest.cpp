/*
 * Pins down the calendar type: construction and field access, arithmetic, zone conversion, Unix
 * time, the replaceable clock and text formatting. A value is a tick count from year 1 plus a
 * kind, and comparisons look at the ticks alone, so tests that care about the kind check it
 * separately. The fixture fixes the local zone at nine hours ahead of UTC, which makes the
 * expected local times constants. Values outside years 1 to 9999 throw when built or added, are
 * clamped when a zone shift causes them, and odd format patterns fall back to the default text.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Exception.h"
#include "platform/core/TimeZone.h"

using Sys::DateTime;
using Sys::DateTimeKind;
using Sys::TimeSpan;

namespace {

// Every test runs in a fixed +09:00 zone; the system zone and clock are restored afterwards.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { Sys::TimeZone::SetLocalOffset(TimeSpan(9, 0, 0)); }
    void TearDown() override {
        Sys::TimeZone::UseSystem();
        Sys::Clock::ResetForTests();
    }
};

}  // namespace

TEST_F(DateTimeTest, FieldsRoundTripThroughTicksAcrossTheCalendar) {
    // Every day boundary of a leap and a non-leap century year, and the ends of the range.
    for (int year : {1, 4, 100, 400, 1900, 1970, 2000, 2024, 2100, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DateTime::DaysInMonth(year, month); ++day) {
                // The last millisecond of the day: an error in splitting the ticks would spill
                // into the next day, month or year.
                const DateTime d(year, month, day, 23, 59, 58, 999);
                ASSERT_EQ(d.Year(), year);
                ASSERT_EQ(d.Month(), month);
                ASSERT_EQ(d.Day(), day);
                ASSERT_EQ(d.Hour(), 23);
                ASSERT_EQ(d.Minute(), 59);
                ASSERT_EQ(d.Second(), 58);
                ASSERT_EQ(d.Millisecond(), 999);
            }
        }
    }
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // The maximum is the last tick of year 9999, one tick short of year 10000.
    EXPECT_EQ(DateTime::MaxValue().Ticks(), DateTime(9999, 12, 31).Ticks() + TimeSpan::TicksPerDay - 1);
}

TEST_F(DateTimeTest, CalendarQueries) {
    EXPECT_EQ(DateTime(2024, 2, 29).DayOfWeek(), Sys::DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), Sys::DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_THROW(DateTime::DaysInMonth(2023, 13), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::IsLeapYear(0), Sys::ArgumentOutOfRangeException);
    const DateTime d(2024, 5, 6, 13, 45, 30, 250, DateTimeKind::Utc);
    EXPECT_EQ(d.Date(), DateTime(2024, 5, 6));
    // The comparison above passes whatever the kinds are, so it takes this line to show that Date
    // keeps the kind.
    EXPECT_EQ(d.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 45, 30, 250));
}

TEST_F(DateTimeTest, InvalidFieldsThrowArgumentOutOfRange) {
    struct Fields {
        int y, M, d, h, m, s, ms;
    };
    // Each row breaks one field and leaves the others valid. 2023-02-29 and 2023-04-31 lie within
    // the plain range of 1 to 31, so the day has to be checked against the month and the leap
    // year.
    for (const Fields& f : {Fields{0, 1, 1, 0, 0, 0, 0}, Fields{10000, 1, 1, 0, 0, 0, 0}, Fields{2023, 0, 1, 0, 0, 0, 0},
                            Fields{2023, 13, 1, 0, 0, 0, 0}, Fields{2023, 2, 29, 0, 0, 0, 0}, Fields{2023, 4, 31, 0, 0, 0, 0},
                            Fields{2023, 1, 0, 0, 0, 0, 0}, Fields{2023, 1, 1, 24, 0, 0, 0}, Fields{2023, 1, 1, 0, 60, 0, 0},
                            Fields{2023, 1, 1, 0, 0, -1, 0}, Fields{2023, 1, 1, 0, 0, 0, 1000}}) {
        EXPECT_THROW(DateTime(f.y, f.M, f.d, f.h, f.m, f.s, f.ms), Sys::ArgumentOutOfRangeException) << f.y << "-" << f.M << "-" << f.d;
    }
    // A single number is taken as ticks; these are one below the lowest and one above the highest.
    EXPECT_THROW(DateTime(-1), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), Sys::ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, AddingKeepsKindAndRoundsDoublesToMilliseconds) {
    const DateTime d(2024, 1, 31, 12, 0, 0, DateTimeKind::Local);
    // 36 hours after noon on January 31 is midnight on February 2, so the day and month carry
    // over.
    EXPECT_EQ(d.AddDays(1.5), DateTime(2024, 2, 2));
    EXPECT_EQ(d.AddDays(1.5).Kind(), DateTimeKind::Local);
    EXPECT_EQ(d.AddHours(-12), DateTime(2024, 1, 31));
    EXPECT_EQ(d.AddMinutes(90), DateTime(2024, 1, 31, 13, 30, 0));
    EXPECT_EQ(d.AddSeconds(0.0004).Ticks(), d.Ticks());
    // Halves round away from zero: 0.4 ms gives 0, 0.5 ms gives 1, and -1.5 ms below gives -2.
    EXPECT_EQ(d.AddSeconds(0.0005).Ticks(), d.Ticks() + TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(d.AddMilliseconds(-1.5).Ticks(), d.Ticks() - 2 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(d.AddTicks(1).Ticks(), d.Ticks() + 1);
    // Adding months keeps the day where it exists and otherwise takes the last day of the target
    // month: January 31 becomes February 29 or November 30, but stays 31 in December.
    EXPECT_EQ(d.AddMonths(1), DateTime(2024, 2, 29, 12, 0, 0));
    EXPECT_EQ(d.AddMonths(-2), DateTime(2023, 11, 30, 12, 0, 0));
    EXPECT_EQ(d.AddMonths(-13), DateTime(2022, 12, 31, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(d + TimeSpan(1, 0, 0), DateTime(2024, 1, 31, 13, 0, 0));
    EXPECT_EQ(d - TimeSpan(1, 0, 0), DateTime(2024, 1, 31, 11, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 2) - DateTime(2024, 1, 1), TimeSpan::FromDays(1));

    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue() + TimeSpan::MaxValue(), Sys::ArgumentOutOfRangeException);
    // NaN compares false with both limits, and converting it or 1e300 to an integer is undefined
    // in C++, so both must be turned down before the conversion to ticks.
    EXPECT_THROW(d.AddDays(std::nan("")), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(d.AddDays(1e300), Sys::ArgumentOutOfRangeException);
    // One month more than 10000 years, longer than the whole calendar.
    EXPECT_THROW(d.AddMonths(120001), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), Sys::ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, ComparisonsIgnoreTheKind) {
    const DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2024, 1, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, local.AddTicks(1));
    EXPECT_GT(DateTime::MaxValue(), DateTime::MinValue());
}

TEST_F(DateTimeTest, ConversionsTreatUnspecifiedAsTheOtherSide) {
    // Without a kind, a value counts as UTC when going to local time and as local when going to
    // UTC. Noon therefore gives 21:00 one way and 03:00 the other, and calling both in a row does
    // not cancel out.
    const DateTime unspecified(2024, 1, 1, 12, 0, 0);
    EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2024, 1, 1, 21, 0, 0));  // read as UTC
    EXPECT_EQ(unspecified.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2024, 1, 1, 3, 0, 0));  // read as local
    EXPECT_EQ(unspecified.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // SpecifyKind changes the label and leaves the clock time alone, unlike the two conversions.
    const DateTime utc = DateTime::SpecifyKind(unspecified, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
    // Clamped at the ends instead of failing.
    EXPECT_EQ(DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc).ToLocalTime().Ticks(), DateTime::MaxTicks);
    // Read as local, the minimum would land nine hours before tick 0.
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime().Ticks(), 0);
}

TEST_F(DateTimeTest, UnixSeconds) {
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1700000000), DateTime(2023, 11, 14, 22, 13, 20));
    // The first second of year 1; one less is out of range, and so is 253402300800, the first
    // second of year 10000.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-62135596800), DateTime::MinValue());
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62135596801), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(253402300800), Sys::ArgumentOutOfRangeException);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1500), DateTime(1970, 1, 1, 0, 0, 1, 500));
    // Seconds are floored, not cut toward zero: 1.999 gives 1, and half a second before the epoch
    // gives -1 where plain integer division would give 0.
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Utc).ToUnixTimeSeconds(), 1);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeSeconds(), -1);  // rounds down
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeMilliseconds(), -500);
    // Local and unspecified values are taken to UTC first.
    EXPECT_EQ(DateTime(1970, 1, 1, 9, 0, 0, DateTimeKind::Local).ToUnixTimeSeconds(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 9, 0, 0).ToUnixTimeSeconds(), 0);
}

TEST_F(DateTimeTest, ClockIsInjectableAndNowIsLocal) {
    // The injected value has no kind; UtcNow has to mark it as UTC itself.
    Sys::Clock::SetUtcNow([] { return DateTime(2024, 3, 1, 20, 30, 0); });
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 1, 20, 30, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 2, 5, 30, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    // 20:30 UTC is already 05:30 on March 2 in the fixed zone, so Today follows the local date and
    // not the UTC one.
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 2));
    Sys::Clock::ResetForTests();
    // Read before UtcNow, so the later reading can't be smaller as long as the system clock isn't
    // set back in between.
    const DateTime before = Sys::Clock::SystemUtcNow();
    const DateTime now = DateTime::UtcNow();
    EXPECT_GE(now, before);
    EXPECT_GE(now.Year(), 2024);
}

struct DateTextCase {
    const char* format;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the pattern instead of the struct's
// raw bytes.
void PrintTo(const DateTextCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class DateTimeTextTest : public DateTimeTest, public ::testing::WithParamInterface<DateTextCase> {};

// 45 ms plus 6700 ticks of 100 ns make the fraction .0456700. Its leading and trailing zeros tell
// f from F: fffffff prints 0456700, FFFFFFF drops the end and prints 04567, and a single F prints
// nothing because the first digit is 0.
TEST_P(DateTimeTextTest, Formats) {
    // A Tuesday afternoon, with a fraction of a second.
    const DateTime d = DateTime(2024, 3, 5, 14, 7, 9, 45, DateTimeKind::Local).AddTicks(6700);
    EXPECT_EQ(d.ToString(GetParam().format), GetParam().expected) << GetParam().format;
}

// A letter on its own names a whole format, so "d" gives the full date, while "%d" or a d inside a
// longer pattern gives the day, 5. Of the zone-aware ones, "r" shifts to UTC, turning 14:07 at
// +09:00 into 05:07, whereas "u" appends Z to the unshifted clock time. The last four rows are an
// unknown letter, an open quote, too many f's and a trailing backslash.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeTextTest,
    ::testing::Values(
        DateTextCase{"", "2024/03/05 14:07:09"},
        DateTextCase{"yyyy/MM/dd HH:mm:ss", "2024/03/05 14:07:09"},
        DateTextCase{"yyyy/MM/dd HH:mm", "2024/03/05 14:07"},
        DateTextCase{"yyyy/MM/dd", "2024/03/05"},
        DateTextCase{"HH:mm", "14:07"},
        DateTextCase{"yy y M d H h hh m s", "24 24 3 5 14 2 02 7 9"},
        DateTextCase{"yyyyy", "02024"},
        DateTextCase{"fff FFF fffffff FF F", "045 045 0456700 04 "},
        DateTextCase{"ss.FFFFFFF", "09.04567"},
        DateTextCase{"tt t", "PM P"},
        DateTextCase{"ddd dddd MMM MMMM", "Tue Tuesday Mar March"},
        DateTextCase{"'yyyy' \"MM\" \\d", "yyyy MM d"},
        DateTextCase{"yyyy'年'M'月'd'日'", "2024年3月5日"},
        DateTextCase{"%d", "5"},
        DateTextCase{"zzz z K", "+09:00 +9 +09:00"},
        DateTextCase{"d", "2024/03/05"},
        DateTextCase{"t", "14:07"},
        DateTextCase{"T", "14:07:09"},
        DateTextCase{"g", "2024/03/05 14:07"},
        DateTextCase{"G", "2024/03/05 14:07:09"},
        DateTextCase{"s", "2024-03-05T14:07:09"},
        DateTextCase{"o", "2024-03-05T14:07:09.0456700+09:00"},
        DateTextCase{"u", "2024-03-05 14:07:09Z"},
        DateTextCase{"r", "Tue, 05 Mar 2024 05:07:09 GMT"},
        DateTextCase{"HH:mm～", "14:07～"},
        // Not valid: the default text.
        DateTextCase{"q", "2024/03/05 14:07:09"},
        DateTextCase{"'unclosed", "2024/03/05 14:07:09"},
        DateTextCase{"ffffffff", "2024/03/05 14:07:09"},
        DateTextCase{"HH\\", "2024/03/05 14:07:09"}));

TEST_F(DateTimeTest, DefaultTextAndKinds) {
    // The default text writes the hour without a leading zero, which the table's 14:07 can't show.
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5).ToString(), "2024/01/02 3:04:05");
    // The "o" format ends in Z for UTC and in nothing for an unspecified kind; local values get
    // the offset, as in the table.
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc).ToString("o"), "2024-01-02T03:04:05.0000000Z");
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5).ToString("o"), "2024-01-02T03:04:05.0000000");
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc).ToString("zzz"), "+00:00");
    EXPECT_EQ(DateTime(2024, 1, 2, 0, 4, 5).ToString("h tt"), "12 AM");
    EXPECT_EQ(DateTime(1, 1, 1).ToString("yyyy y"), "0001 1");
}

TEST_F(DateTimeTest, MalformedPatternsNeverThrow) {
    const std::string alphabet = "yMdHhmsfFtzKg'\"\\%:/. x";
    const DateTime d = DateTime::MaxValue();
    // A fixed seed for a small generator whose 32-bit state wraps around, so the same 5000
    // patterns come up on each run. The first has 777 % 14 = 7 characters.
    uint32_t state = 777;
    for (int i = 0; i < 5000; ++i) {
        std::string f;
        const int len = static_cast<int>(state % 14);
        for (int k = 0; k < len; ++k) {
            state = state * 1664525u + 1013904223u;
            f += alphabet[(state >> 16) % alphabet.size()];
        }
        // Moves the state on once more per round. Without it a length of 0 would leave the state
        // unchanged, and all later patterns would be empty too.
        state = state * 1664525u + 1013904223u;
        EXPECT_NO_THROW((void)d.ToString(f)) << f;
        EXPECT_NO_THROW((void)DateTime::MinValue().ToString(f)) << f;
    }
}
