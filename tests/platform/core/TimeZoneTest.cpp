/*
 * Checks conversion between UTC and local time, both with a fixed offset and with the rules of the
 * system zone. Two pieces of process-wide state are involved: the TZ environment variable and the
 * zone that TimeZone currently uses. A test that depends on system rules first creates a ScopedTz
 * and then calls UseSystem. The fixture goes back to the system zone after each test, so a fixed
 * offset does not leak into the next one.
 */
#include "platform/core/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/core/Exception.h"

using Sys::DateTime;
using Sys::DateTimeKind;
using Sys::TimeSpan;
using Sys::TimeZone;

namespace {

// Sets TZ for the test and restores the previous value.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz) {
        // The old value is copied into a string because the setenv below may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again; changing the variable alone does not have to affect
        // its time functions.
        tzset();
    }
    ~ScopedTz() {
        if (_old) setenv("TZ", _old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty means TZ was not set at all, which is not the same as set to an empty string, so the
    // destructor must unset it.
    std::optional<std::string> _old;
};

class TimeZoneTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, when a ScopedTz local to it has already restored TZ.
    void TearDown() override { TimeZone::UseSystem(); }
};

}  // namespace

TEST_F(TimeZoneTest, FixedOffsetConvertsBothWays) {
    TimeZone::SetLocalOffset(TimeSpan(-5, -30, 0));
    const DateTime utc(2024, 1, 1, 3, 0, 0, DateTimeKind::Utc);
    const DateTime local = TimeZone::UtcToLocal(utc);
    // 03:00 minus 5:30 is 21:30 on the day before, so this case also crosses a year boundary.
    EXPECT_EQ(local, DateTime(2023, 12, 31, 21, 30, 0));
    // The kind needs its own check because equality ignores it: Local and Utc results alike
    // compare equal to a DateTime built without a kind.
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(TimeZone::LocalToUtc(local), utc);
    EXPECT_EQ(TimeZone::LocalToUtc(local).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(TimeZone::GetUtcOffset(utc), TimeSpan(-5, -30, 0));
    EXPECT_EQ(TimeZone::GetUtcOffset(local), TimeSpan(-5, -30, 0));
    // Values already of the target kind pass through.
    EXPECT_EQ(TimeZone::UtcToLocal(local), local);
    EXPECT_EQ(TimeZone::LocalToUtc(utc), utc);
    EXPECT_THROW(TimeZone::SetLocalOffset(TimeSpan(15, 0, 0)), Sys::ArgumentOutOfRangeException);
}

TEST_F(TimeZoneTest, SystemZoneFollowsDaylightSavingTime) {
    // POSIX zone strings count the offset west of Greenwich, so CET-1 is UTC+1. Summer time runs
    // from the last Sunday in March to the last Sunday in October. Such a rule needs no installed
    // zone database.
    ScopedTz tz("CET-1CEST,M3.5.0,M10.5.0/3");
    TimeZone::UseSystem();
    const DateTime winter(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    const DateTime summer(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(TimeZone::GetUtcOffset(winter), TimeSpan(1, 0, 0));
    EXPECT_EQ(TimeZone::GetUtcOffset(summer), TimeSpan(2, 0, 0));
    EXPECT_EQ(TimeZone::UtcToLocal(summer), DateTime(2024, 7, 15, 14, 0, 0));
    EXPECT_EQ(TimeZone::LocalToUtc(DateTime(2024, 7, 15, 14, 0, 0, DateTimeKind::Local)), summer);
    EXPECT_EQ(TimeZone::LocalToUtc(DateTime(2024, 1, 15, 13, 0, 0)), winter);
    // Sub-second ticks survive the conversion.
    EXPECT_EQ(TimeZone::LocalToUtc(TimeZone::UtcToLocal(summer.AddTicks(1234))), summer.AddTicks(1234));
    // 31 March 2024 02:30 does not exist (clocks go from 02:00 to 03:00): the winter offset applies.
    EXPECT_EQ(TimeZone::LocalToUtc(DateTime(2024, 3, 31, 2, 30, 0)), DateTime(2024, 3, 31, 1, 30, 0));
    // Just after the change the summer offset applies.
    EXPECT_EQ(TimeZone::LocalToUtc(DateTime(2024, 3, 31, 3, 30, 0)), DateTime(2024, 3, 31, 1, 30, 0));
}

TEST_F(TimeZoneTest, SystemZoneWestOfGreenwich) {
    // Five hours behind UTC, with summer time from the second Sunday in March, which is 10 March
    // in 2024, to the first Sunday in November.
    ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");
    TimeZone::UseSystem();
    EXPECT_EQ(TimeZone::GetUtcOffset(DateTime(2024, 7, 1, 0, 0, 0, DateTimeKind::Utc)), TimeSpan(-4, 0, 0));
    // 03:30 with the summer offset of -4 is 07:30 UTC. The skipped 02:30 below takes the winter
    // offset of -5 and lands on the same instant.
    EXPECT_EQ(TimeZone::LocalToUtc(DateTime(2024, 3, 10, 3, 30, 0)), DateTime(2024, 3, 10, 7, 30, 0));
    EXPECT_EQ(TimeZone::LocalToUtc(DateTime(2024, 3, 10, 2, 30, 0)), DateTime(2024, 3, 10, 7, 30, 0));  // in the gap
    EXPECT_EQ(DateTime(2024, 12, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 12, 1, 7, 0, 0));
}

TEST_F(TimeZoneTest, FixedOffsetOverridesTheSystemUntilReset) {
    ScopedTz tz("UTC0");
    TimeZone::SetLocalOffset(TimeSpan(9, 0, 0));
    EXPECT_EQ(TimeZone::GetUtcOffset(DateTime(2024, 1, 1)), TimeSpan(9, 0, 0));
    TimeZone::UseSystem();
    EXPECT_EQ(TimeZone::GetUtcOffset(DateTime(2024, 1, 1)), TimeSpan::Zero());
}
