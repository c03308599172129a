#pragma once
// Date helpers: cutting a time to whole spans and validity periods.

#include <optional>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

class DateTimeExtension {
public:
    // The time rounded down to a whole multiple of the span counted from the calendar's origin, same kind;
    // unchanged for a zero span.
    static Sys::DateTime Truncate(Sys::DateTime time, Sys::TimeSpan span) {
        if (span.Ticks() == 0) return time;
        return Sys::DateTime(time.Ticks() - time.Ticks() % span.Ticks(), time.Kind());
    }
    static bool IsEndExpire(Sys::DateTime now, std::optional<Sys::DateTime> end) { return end && *end <= now; }
    static bool ValidateExpire(Sys::DateTime now, std::optional<Sys::DateTime> start, std::optional<Sys::DateTime> end) {
        if (!start && !end) return true;
        if (!end) return *start <= now;
        if (!start) return now <= *end;
        return *start < *end && *start <= now && now <= *end;
    }
};
