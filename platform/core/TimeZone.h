#pragma once
// The device time zone. By default the system's rules (with daylight saving time); tests fix an offset.

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace Sys {

class TimeZone {
public:
    // A fixed offset from UTC (no daylight saving time) until UseSystem() is called. The offset must lie within
    // ±14 hours, else ArgumentOutOfRangeException.
    static void SetLocalOffset(TimeSpan offset);
    // The system's zone (the default).
    static void UseSystem();

    // Kind Utc and Unspecified are read as UTC; a Local value is returned as it is. The result has kind Local and
    // is clamped to MinValue/MaxValue at the ends of the range.
    static DateTime UtcToLocal(DateTime utc);
    // Kind Local and Unspecified are read as local time; a Utc value is returned as it is. The result has kind
    // Utc, clamped as above. A local time in a daylight-saving gap takes the offset before the gap; an
    // ambiguous one (clocks set back) takes one of its two offsets.
    static DateTime LocalToUtc(DateTime local);
    // The offset in force at the value: a Utc value is an instant, a Local or Unspecified one a wall-clock time.
    static TimeSpan GetUtcOffset(DateTime value);
};

}  // namespace Sys
