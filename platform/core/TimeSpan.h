#pragma once
// A signed time interval in ticks of 100 ns, with the runtime's arithmetic and text forms.

#include <compare>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace Sys {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() noexcept = default;
    constexpr explicit TimeSpan(int64_t ticks) noexcept : _ticks(ticks) {}
    // Throw ArgumentOutOfRangeException when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() noexcept { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() noexcept { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(INT64_MAX); }

    // value × unit, cut toward zero to whole ticks. NaN: ArgumentException; beyond the range: OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(int64_t ticks) noexcept { return TimeSpan(ticks); }

    constexpr int64_t Ticks() const noexcept { return _ticks; }
    // Components cut toward zero: all carry the sign of the span.
    constexpr int Days() const noexcept { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const noexcept { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const noexcept { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const noexcept { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const noexcept { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }
    double TotalDays() const noexcept { return static_cast<double>(_ticks) / TicksPerDay; }
    double TotalHours() const noexcept { return static_cast<double>(_ticks) / TicksPerHour; }
    double TotalMinutes() const noexcept { return static_cast<double>(_ticks) / TicksPerMinute; }
    double TotalSeconds() const noexcept { return static_cast<double>(_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const noexcept { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    // Overflow of the tick count throws OverflowException (as the runtime does; never wraps).
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;

    friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return a.Add(b); }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return a.Subtract(b); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+() const noexcept { return *this; }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
    friend constexpr bool operator==(TimeSpan a, TimeSpan b) noexcept = default;
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) noexcept = default;

    // "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    // Standard "c", "t", "T" (as ToString()), "g" ("[-][d:]h:mm:ss[.FFFFFFF]"), "G" ("[-]d:hh:mm:ss.fffffff"), or a
    // custom pattern of d..dddddddd, h, hh, m, mm, s, ss, f..fffffff, F..FFFFFFF, '...' / "..." literals, \x
    // escapes and "%x" for a lone custom specifier. A pattern that is not valid gives ToString() instead of
    // throwing: patterns come from master data.
    std::string ToString(std::string_view format) const;

    friend std::ostream& operator<<(std::ostream& os, TimeSpan t) { return os << t.ToString(); }

private:
    int64_t _ticks = 0;
};

}  // namespace Sys
