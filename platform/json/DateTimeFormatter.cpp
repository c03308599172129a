/*
 * Converts date-times to and from ISO 8601 style JSON strings. Writing goes through one routine
 * that fills a raw buffer, shared by the plain string function and the JSON formatter, and the
 * kind picks the ending: "Z" for UTC, an offset for local, nothing for unspecified. Parsing walks
 * a cursor from left to right and may stop after the year, month or day. Text with an offset is
 * converted to UTC and then to local time, so the instant is kept but not the offset that was
 * written.
 */
#include "platform/json/DateTimeFormatter.h"

#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace Json {

namespace {

using Sys::TimeSpan;

// Fills from the right, which gives leading zeros: 7 at width 2 becomes "07". Digits beyond the
// width are dropped, and no terminator is written.
char* PutDigits(char* p, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return p + width;
}

// Returns the length and adds no terminator. The longest result is 33 characters: 19 for date and
// time, 8 for the fraction, 6 for the offset; callers must provide at least that.
std::size_t FormatTo(char* out, const Sys::DateTime& value) {
    char* p = out;
    int year = 0, month = 0, day = 0;
    value.GetDate(year, month, day);
    p = PutDigits(p, year, 4);
    *p++ = '-';
    p = PutDigits(p, month, 2);
    *p++ = '-';
    p = PutDigits(p, day, 2);
    *p++ = 'T';
    p = PutDigits(p, value.Hour(), 2);
    *p++ = ':';
    p = PutDigits(p, value.Minute(), 2);
    *p++ = ':';
    p = PutDigits(p, value.Second(), 2);
    // The part below a second, in ticks. A nonzero one is written with all seven digits, so
    // 5,000,000 ticks become ".5000000".
    const auto fraction = static_cast<int>(value.Ticks() % TimeSpan::TicksPerSecond);
    if (fraction != 0) {
        *p++ = '.';
        p = PutDigits(p, fraction, 7);
    }
    switch (value.Kind()) {
    case Sys::DateTimeKind::Utc: *p++ = 'Z'; break;
    case Sys::DateTimeKind::Local: {
        const std::int64_t offset = Sys::TimeZone::GetUtcOffset(value).Ticks();
        // Split from the absolute value so that the sign appears once: -330 minutes become
        // "-05:30".
        const std::int64_t minutes = (offset < 0 ? -offset : offset) / TimeSpan::TicksPerMinute;
        *p++ = offset < 0 ? '-' : '+';
        p = PutDigits(p, static_cast<int>(minutes / 60), 2);
        *p++ = ':';
        p = PutDigits(p, static_cast<int>(minutes % 60), 2);
        break;
    }
    case Sys::DateTimeKind::Unspecified: break;
    }
    return static_cast<std::size_t>(p - out);
}

// Reads forward over text it does not own, which must outlive it. A failed Take or Digits leaves
// the position unchanged.
class Cursor {
public:
    explicit Cursor(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}
    bool AtEnd() const { return _p == _end; }
    bool Take(char c) {
        if (_p < _end && *_p == c) {
            ++_p;
            return true;
        }
        return false;
    }
    // On failure value may already hold part of the number, so callers use it only after true.
    bool Digits(int width, int& value) {
        if (_end - _p < width) return false;
        value = 0;
        for (int i = 0; i < width; ++i) {
            if (_p[i] < '0' || _p[i] > '9') return false;
            value = value * 10 + (_p[i] - '0');
        }
        _p += width;
        return true;
    }
    // Fraction digits after the point: the first seven as ticks, the rest checked and ignored.
    bool Fraction(std::int64_t& ticks) {
        int count = 0;
        ticks = 0;
        while (_p < _end && *_p >= '0' && *_p <= '9') {
            if (count < 7) ticks = ticks * 10 + (*_p - '0');
            ++count;
            ++_p;
        }
        // Scales short fractions up to ticks: ".25" reads 25, then five more factors of ten give
        // 2,500,000.
        for (int i = count; i < 7; ++i) ticks *= 10;
        // A point without digits after it is refused.
        return count > 0;
    }

private:
    const char* _p;
    const char* _end;
};

// The month is checked before DaysInMonth is called with it.
bool ValidDate(int year, int month, int day) {
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= Sys::DateTime::DaysInMonth(year, month);
}

}  // namespace

std::string FormatDateTime(const Sys::DateTime& value) {
    char buf[40];
    return std::string(buf, FormatTo(buf, value));
}

// Assigns value only on success. The text must be used up completely: whatever follows an accepted
// form makes the result false.
bool TryParseDateTime(std::string_view text, Sys::DateTime& value) {
    Cursor c(text);
    int year = 0, month = 1, day = 1;
    if (!c.Digits(4, year) || year < 1) return false;
    if (c.AtEnd()) {
        value = Sys::DateTime(year, 1, 1);
        return true;
    }
    if (!c.Take('-') || !c.Digits(2, month) || month < 1 || month > 12) return false;
    if (c.AtEnd()) {
        value = Sys::DateTime(year, month, 1);
        return true;
    }
    if (!c.Take('-') || !c.Digits(2, day) || !ValidDate(year, month, day)) return false;
    if (c.AtEnd()) {
        value = Sys::DateTime(year, month, day);
        return true;
    }
    int hour = 0, minute = 0, second = 0;
    if (!c.Take('T') || !c.Digits(2, hour) || !c.Take(':') || !c.Digits(2, minute) || !c.Take(':') ||
        !c.Digits(2, second) || hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    std::int64_t fraction = 0;
    // Without a point the fraction stays 0; with one, at least one digit must follow.
    if (c.Take('.') && !c.Fraction(fraction)) return false;
    const std::int64_t ticks = Sys::DateTime(year, month, day, hour, minute, second).Ticks() + fraction;
    // No zone in the text, so none is assumed.
    if (c.AtEnd()) {
        value = Sys::DateTime(ticks, Sys::DateTimeKind::Unspecified);
        return true;
    }
    if (c.Take('Z')) {
        if (!c.AtEnd()) return false;
        value = Sys::DateTime(ticks, Sys::DateTimeKind::Utc);
        return true;
    }
    const bool negative = c.Take('-');
    if (!negative && !c.Take('+')) return false;
    int offsetHours = 0, offsetMinutes = 0;
    if (!c.Digits(2, offsetHours) || !c.Take(':') || !c.Digits(2, offsetMinutes) || !c.AtEnd() ||
        offsetHours > 14 || offsetMinutes > 59) {
        return false;
    }
    std::int64_t offset = offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute;
    if (negative) offset = -offset;
    // Local clock minus offset is UTC: 12:00 at +02:00 is 10:00.
    const std::int64_t utc = ticks - offset;
    // The offset can push a date at either end of the calendar out of range:
    // 0001-01-01T00:00:00+01:00 would fall before the first tick, so this is checked before a
    // DateTime is built.
    if (utc < Sys::DateTime::MinTicks || utc > Sys::DateTime::MaxTicks) return false;
    value = Sys::TimeZone::UtcToLocal(Sys::DateTime(utc, Sys::DateTimeKind::Utc));
    return true;
}

void DateTimeFormatter::Serialize(JsonWriter& writer, const Sys::DateTime& value,
                                  const IJsonFormatterResolver&) const {
    // Room for the longest text of 33 characters and two quotes. Advance then counts only what was
    // really written.
    char* buf = writer.Reserve(44);  // written in place
    buf[0] = '"';
    const std::size_t n = FormatTo(buf + 1, value);
    buf[n + 1] = '"';
    writer.Advance(n + 2);
}

Sys::DateTime DateTimeFormatter::Deserialize(JsonReader& reader, const IJsonFormatterResolver&) const {
    reader.PeekToken();
    // Noted before the string is consumed, so the error names where the value starts.
    const std::size_t at = reader.Offset();
    std::string scratch;
    const std::string_view text = reader.ReadStringView(scratch);
    Sys::DateTime value;
    if (!TryParseDateTime(text, value)) reader.ThrowErrorAt(at, "not a date-time in an accepted form");
    return value;
}

}  // namespace Json
