#include "platform/core/TimeZone.h"

#include <ctime>
#include <mutex>
#include <optional>

#include "platform/core/Exception.h"

namespace Sys {

namespace {

std::mutex& ZoneMutex() {
    static std::mutex m;
    return m;
}
std::optional<int64_t>& FixedOffset() {
    static std::optional<int64_t> offset;
    return offset;
}

// The system offset at an instant given in UTC ticks. Outside what the C library can describe: 0.
int64_t SystemOffsetAtUtc(int64_t utcTicks) {
    // Floor to the second (ticks are never negative, the epoch shift may make the count negative).
    int64_t seconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if ((utcTicks - DateTime::UnixEpochTicks) % TimeSpan::TicksPerSecond < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0;
    return static_cast<int64_t>(tm.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

int64_t OffsetAtUtc(int64_t utcTicks) {
    {
        std::lock_guard lock(ZoneMutex());
        if (FixedOffset()) return *FixedOffset();
    }
    return SystemOffsetAtUtc(utcTicks);
}

int64_t Clamp(int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// The offset for a wall-clock time: try the offset of the same ticks read as UTC, then correct it once for the
// instant that guess lands on. In a gap the two disagree; the earlier offset is kept.
int64_t OffsetAtLocal(int64_t localTicks) {
    {
        std::lock_guard lock(ZoneMutex());
        if (FixedOffset()) return *FixedOffset();
    }
    const int64_t guess = SystemOffsetAtUtc(localTicks);
    const int64_t second = SystemOffsetAtUtc(localTicks - guess);
    if (second == guess) return guess;
    // The wall-clock time maps consistently with the second offset: take it (an overlap or the far side of a
    // change); otherwise the time lies in a gap.
    if (SystemOffsetAtUtc(localTicks - second) == second) return second;
    return guess < second ? guess : second;
}

}  // namespace

void TimeZone::SetLocalOffset(TimeSpan offset) {
    if (offset.Ticks() > 14 * TimeSpan::TicksPerHour || offset.Ticks() < -14 * TimeSpan::TicksPerHour)
        throw ArgumentOutOfRangeException("The offset must be within plus or minus 14 hours.");
    std::lock_guard lock(ZoneMutex());
    FixedOffset() = offset.Ticks();
}

void TimeZone::UseSystem() {
    std::lock_guard lock(ZoneMutex());
    FixedOffset().reset();
}

DateTime TimeZone::UtcToLocal(DateTime utc) {
    if (utc.Kind() == DateTimeKind::Local) return utc;
    return DateTime(Clamp(utc.Ticks() + OffsetAtUtc(utc.Ticks())), DateTimeKind::Local);
}

DateTime TimeZone::LocalToUtc(DateTime local) {
    if (local.Kind() == DateTimeKind::Utc) return local;
    return DateTime(Clamp(local.Ticks() - OffsetAtLocal(local.Ticks())), DateTimeKind::Utc);
}

TimeSpan TimeZone::GetUtcOffset(DateTime value) {
    if (value.Kind() == DateTimeKind::Utc) return TimeSpan(OffsetAtUtc(value.Ticks()));
    return TimeSpan(OffsetAtLocal(value.Ticks()));
}

}  // namespace Sys
