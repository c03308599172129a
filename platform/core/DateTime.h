#pragma once
// A calendar date and time of day in ticks of 100 ns since 0001-01-01 00:00, with a kind (UTC, local or
// unspecified), and the injectable clock that Now()/UtcNow() read.

#include <compare>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"

namespace Sys {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() noexcept = default;  // 0001-01-01 00:00, unspecified
    // Ticks outside [MinTicks, MaxTicks]: ArgumentOutOfRangeException.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Invalid fields (month 13, 30 February, hour 24, ...): ArgumentOutOfRangeException.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified) {
        return DateTime(ticks, kind);
    }
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) noexcept;
    static DateTime MinValue() noexcept;
    static DateTime MaxValue() noexcept;

    // The clock (Clock::UtcNow) in UTC, in the device time zone (kind Local), and today's local date.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    // Month 1..12 and year 1..9999, else ArgumentOutOfRangeException.
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    constexpr int64_t Ticks() const noexcept { return _ticks; }
    constexpr DateTimeKind Kind() const noexcept { return _kind; }
    int Year() const noexcept;
    int Month() const noexcept;
    int Day() const noexcept;
    // Year, Month and Day from one computation (for writers of all three).
    void GetDate(int& year, int& month, int& day) const noexcept;
    int Hour() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    Sys::DayOfWeek DayOfWeek() const noexcept {
        return static_cast<Sys::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
    }
    int DayOfYear() const noexcept;
    DateTime Date() const noexcept;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const noexcept { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // The AddX(double) forms round the amount to the nearest millisecond (halves away from zero), as the
    // runtime the game was written for. A result outside MinValue..MaxValue: ArgumentOutOfRangeException.
    DateTime AddDays(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddTicks(int64_t value) const;
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime Subtract(TimeSpan value) const;
    TimeSpan Subtract(DateTime value) const noexcept { return TimeSpan(_ticks - value._ticks); }
    // The day is cut to the end of a shorter month (31 January + 1 month = 28/29 February).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    friend DateTime operator+(DateTime d, TimeSpan t) { return d.Add(t); }
    friend DateTime operator-(DateTime d, TimeSpan t) { return d.Subtract(t); }
    friend TimeSpan operator-(DateTime a, DateTime b) noexcept { return a.Subtract(b); }
    DateTime& operator+=(TimeSpan t) { return *this = Add(t); }
    DateTime& operator-=(TimeSpan t) { return *this = Subtract(t); }
    // Comparisons look at the ticks only: a UTC and a local value with equal ticks are equal.
    friend constexpr bool operator==(DateTime a, DateTime b) noexcept { return a._ticks == b._ticks; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) noexcept {
        return a._ticks <=> b._ticks;
    }

    // Local stays; UTC and unspecified are converted from UTC. Clamped to MinValue/MaxValue at the ends.
    DateTime ToLocalTime() const;
    // UTC stays; local and unspecified are converted from the device time zone.
    DateTime ToUniversalTime() const;

    // Seconds since 1970-01-01 UTC. From: a UTC value; seconds outside year 1..9999 throw
    // ArgumentOutOfRangeException. To: the value is first taken to UTC (unspecified counts as local) and cut
    // down to the whole second before it.
    static DateTime FromUnixTimeSeconds(int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);
    int64_t ToUnixTimeSeconds() const;
    int64_t ToUnixTimeMilliseconds() const;

    // "yyyy/MM/dd H:mm:ss".
    std::string ToString() const;
    // Standard "d" "D" "t" "T" "f" "F" "g" "G" "M" "Y" "s" "o" "O" "r" "R" "u", or a custom pattern: yyyy yy y,
    // MM M MMM MMMM, dd d ddd dddd, HH H hh h, mm m, ss s, f.. F.. (1 to 7), tt t, z zz zzz, K, '...' "..."
    // literals, \x escapes, %x; other characters are copied. A pattern that is not valid (unclosed quote, eight
    // f's, unknown standard letter) gives ToString() instead of throwing: patterns come from master data.
    std::string ToString(std::string_view format) const;

    friend std::ostream& operator<<(std::ostream& os, const DateTime& d) { return os << d.ToString("o"); }

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind, int) noexcept : _ticks(ticks), _kind(kind) {}
    DateTime AddRounded(double value, int64_t scaleMs) const;

    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

// Source of the current UTC time. Tests set a fixed or stepped clock; ResetForTests restores the system clock.
class Clock {
public:
    // An empty function restores the system clock. The source must give UTC (its kind is forced to Utc).
    static void SetUtcNow(std::function<DateTime()> source);
    static void ResetForTests();
    static DateTime UtcNow();
    // The system clock, whatever source is set.
    static DateTime SystemUtcNow();
};

}  // namespace Sys
