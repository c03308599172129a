/*
 * Builds time spans from components or floating units, does checked arithmetic on them and formats
 * them, all on one signed 64-bit tick count. Creation and arithmetic raise an exception rather
 * than wrap. Formatting splits the magnitude into days, hours, minutes, seconds and fraction; the
 * standard formats add the sign themselves. A format that is not understood falls back to the "c"
 * text instead of raising.
 */
#include "platform/core/TimeSpan.h"

#include <cmath>
#include <optional>

#include "platform/core/Exception.h"

namespace Sys {

namespace {

// The largest whole number of milliseconds whose tick count still fits in an int64.
constexpr int64_t MaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;

TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept a floating point Not-a-Number value.");
    const double ticks = value * static_cast<double>(ticksPerUnit);
    // 2^63 is the first double above the int64 range.
    if (!(ticks < 9223372036854775808.0) || !(ticks >= -9223372036854775808.0))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    // The cast drops any part of a tick, toward zero: 1.9 ticks give 1 and -1.9 give -1.
    return TimeSpan(static_cast<int64_t>(ticks));
}

void AppendPadded(std::string& out, uint64_t value, int width) {
    std::string digits = std::to_string(value);
    // The width is a minimum and longer numbers are not cut: 5 at width 2 gives "05", 123 gives
    // "123".
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// The fraction of a second (0..9999999) as `digits` leading digits; with trim, trailing zeros are dropped.
void AppendFraction(std::string& out, int64_t fraction, int digits, bool trim) {
    std::string all;
    // Padding to seven digits comes first because the leading zeros carry the value: 500000 ticks
    // are 0.05 s, so "0500000", which trims to "05".
    AppendPadded(all, static_cast<uint64_t>(fraction), 7);
    // Cuts without rounding: 9999999 with three digits gives "999", so no carry into the seconds
    // is needed. digits must not exceed 7, or the string would grow with null characters.
    all.resize(static_cast<size_t>(digits));
    if (trim) {
        while (!all.empty() && all.back() == '0') all.pop_back();
    }
    out += all;
}

int RepeatCount(std::string_view f, size_t i) {
    size_t j = i;
    while (j < f.size() && f[j] == f[i]) ++j;
    return static_cast<int>(j - i);
}

// Custom pattern, or nullopt when it is not valid.
std::optional<std::string> FormatCustom(int64_t ticks, std::string_view f) {
    // Components of the magnitude; the sign is not part of a custom pattern.
    const uint64_t mag = ticks < 0 ? 0ULL - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    // Days are the whole count, while the smaller units are remainders: 25 hours give 1 day and 1
    // hour.
    const uint64_t days = mag / TimeSpan::TicksPerDay;
    const uint64_t hours = mag / TimeSpan::TicksPerHour % 24;
    const uint64_t minutes = mag / TimeSpan::TicksPerMinute % 60;
    const uint64_t seconds = mag / TimeSpan::TicksPerSecond % 60;
    const int64_t fraction = static_cast<int64_t>(mag % TimeSpan::TicksPerSecond);
    std::string out;
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        const int n = RepeatCount(f, i);
        switch (c) {
        case 'd':
            // The length of a run is the least number of digits, so "dd" shows 3 days as "03".
            // Runs beyond a specifier's limit make the whole pattern invalid.
            if (n > 8) return std::nullopt;
            AppendPadded(out, days, n);
            i += static_cast<size_t>(n);
            break;
        case 'h':
        case 'm':
        case 's':
            if (n > 2) return std::nullopt;
            AppendPadded(out, c == 'h' ? hours : c == 'm' ? minutes : seconds, n);
            i += static_cast<size_t>(n);
            break;
        case 'f':
        case 'F':
            if (n > 7) return std::nullopt;
            // 'F' drops trailing zeros and may add nothing at all, but a quoted point before it
            // stays: a whole second with "s'.'FF" ends in ".".
            AppendFraction(out, fraction, n, c == 'F');
            i += static_cast<size_t>(n);
            break;
        case '\'':
        case '"': {
            // Only the same kind of quote closes the text, so the other kind can stand inside it.
            // A backslash has no special meaning between quotes.
            const size_t end = f.find(c, i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            out.append(f.substr(i + 1, end - i - 1));
            i = end + 1;
            break;
        }
        case '\\':
            if (i + 1 >= f.size()) return std::nullopt;
            out += f[i + 1];
            i += 2;
            break;
        case '%':
            // "%x" makes a lone specifier custom; "%%" and a trailing '%' are not valid.
            if (i + 1 >= f.size() || f[i + 1] == '%') return std::nullopt;
            // Skips just the '%'; the next round handles the specifier after it, so "%h" gives "5"
            // for five hours.
            ++i;
            break;
        default:
            // Separators are not literal by themselves: "hh:mm" is invalid because of the bare
            // ':', while "hh':'mm" works.
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Widening each int before multiplying keeps the sum inside int64, as even the largest day
    // count is about 1.9 × 10^17 ms. Components may be negative or exceed their usual range: 90
    // minutes become 01:30:00.
    const int64_t totalMs = (static_cast<int64_t>(days) * 3600 * 24 + static_cast<int64_t>(hours) * 3600 +
                             static_cast<int64_t>(minutes) * 60 + seconds) * 1000 + milliseconds;
    // This check must come before the multiplication below, which could otherwise overflow.
    if (totalMs > MaxMilliseconds || totalMs < -MaxMilliseconds)
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    _ticks = totalMs * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_add_overflow(_ticks, other._ticks, &result))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_sub_overflow(_ticks, other._ticks, &result))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // INT64_MIN has no positive counterpart in 64 bits, so negating it would be undefined
    // behaviour.
    if (_ticks == INT64_MIN) throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-_ticks);
}

TimeSpan TimeSpan::Duration() const {
    if (_ticks == INT64_MIN) throw OverflowException("The duration cannot be returned for TimeSpan.MinValue.");
    return TimeSpan(_ticks < 0 ? -_ticks : _ticks);
}

std::string TimeSpan::ToString() const { return ToString("c"); }

std::string TimeSpan::ToString(std::string_view format) const {
    // Negating as unsigned also covers INT64_MIN, whose magnitude 2^63 does not fit in an int64.
    const uint64_t mag = _ticks < 0 ? 0ULL - static_cast<uint64_t>(_ticks) : static_cast<uint64_t>(_ticks);
    const uint64_t days = mag / TicksPerDay;
    const uint64_t hours = mag / TicksPerHour % 24;
    const uint64_t minutes = mag / TicksPerMinute % 60;
    const uint64_t seconds = mag / TicksPerSecond % 60;
    const int64_t fraction = static_cast<int64_t>(mag % TicksPerSecond);
    std::string out;
    // One day, 2:03:04 and a half second gives "1.02:03:04.5000000". Days and fraction are left
    // out when zero, but a fraction that is shown keeps all seven digits.
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        if (_ticks < 0) out += '-';
        if (days != 0) {
            out += std::to_string(days);
            out += '.';
        }
        AppendPadded(out, hours, 2);
        out += ':';
        AppendPadded(out, minutes, 2);
        out += ':';
        AppendPadded(out, seconds, 2);
        if (fraction != 0) {
            out += '.';
            AppendPadded(out, static_cast<uint64_t>(fraction), 7);
        }
        return out;
    }
    // The same span gives "1:2:03:04.5" with "g" and "1:02:03:04.5000000" with "G", which shows
    // days and fraction even when they are zero.
    if (format == "g" || format == "G") {
        const bool full = format == "G";
        if (_ticks < 0) out += '-';
        if (full || days != 0) {
            out += std::to_string(days);
            out += ':';
        }
        AppendPadded(out, hours, full ? 2 : 1);
        out += ':';
        AppendPadded(out, minutes, 2);
        out += ':';
        AppendPadded(out, seconds, 2);
        if (full) {
            out += '.';
            AppendPadded(out, static_cast<uint64_t>(fraction), 7);
        } else if (fraction != 0) {
            out += '.';
            AppendFraction(out, fraction, 7, true);
        }
        return out;
    }
    // Any other single character is an unknown standard format.
    if (format.size() == 1) return ToString();
    // A negative span comes out like its positive counterpart here, so a caller who needs the sign
    // must add it.
    if (auto custom = FormatCustom(_ticks, format)) return *custom;
    return ToString();
}

}  // namespace Sys
