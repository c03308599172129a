#pragma once
// Date helpers: cutting a time to whole spans and validity periods.

#include <optional>

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/TimeSpan.h"

class DateTimeExtension {
public:
    // The time rounded down to a whole multiple of the span counted from the calendar's origin, same kind;
    // unchanged for a zero span.
    static Sys::DateTime Truncate(Sys::DateTime time, Sys::TimeSpan span) {
        if (span.Ticks() == 0) return time;
        return Sys::DateTime(time.Ticks() - time.Ticks() % span.Ticks(), time.Kind());
    }
    // The time plus the seconds, held at MinValue or MaxValue at the calendar's ends (where a server time may be).
    static Sys::DateTime AddSecondsClamped(Sys::DateTime time, double seconds) {
        try {
            return time.AddSeconds(seconds);
        } catch (const Sys::ArgumentOutOfRangeException&) {
            return seconds < 0 ? Sys::DateTime::MinValue() : Sys::DateTime::MaxValue();
        }
    }
    static bool IsEndExpire(Sys::DateTime now, std::optional<Sys::DateTime> end) { return end && *end <= now; }
    static bool ValidateExpire(Sys::DateTime now, std::optional<Sys::DateTime> start, std::optional<Sys::DateTime> end) {
        if (!start && !end) return true;
        if (!end) return *start <= now;
        if (!start) return now <= *end;
        return *start < *end && *start <= now && now <= *end;
    }
};
