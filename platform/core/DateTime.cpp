/*
 * Represents a moment as a count of 100 ns ticks since the start of year 1 plus a kind, and does
 * calendar arithmetic, Unix time conversion and text formatting on that count. Calendar fields
 * become ticks through the checked helpers at the top, and GetDate turns ticks back into fields.
 * Arithmetic proves that a result is in range before it builds the value, and keeps the kind. The
 * current time comes from a replaceable source guarded by a mutex. Formatting expands a one-letter
 * format into a custom pattern, then interprets that pattern, falling back to a default layout
 * when it is not valid.
 */
#include "platform/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>

#include "platform/core/Exception.h"
#include "platform/core/TimeZone.h"

namespace Sys {

namespace {

// Days before each month, with the year's length last. Entry m - 1 is the start of month m and
// entry m its end, so March has 90 - 59 = 31 days.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t MaxMillis = 315'537'897'600'000;  // days from year 1 to 10000, in milliseconds
// The first second of year 1 and the last second of year 9999, counted from 1970.
constexpr int64_t MinUnixSeconds = -62'135'596'800;
constexpr int64_t MaxUnixSeconds = 253'402'300'799;

// Indexed by the DayOfWeek value, so Sunday has to stay first.
constexpr const char* DayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* DayAbbrev[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
constexpr const char* MonthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1900 is not a leap year, 2000 is.
bool Leap(int year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Counts the days of the full years before the date, adding leap days by the 4, 100 and 400 rules,
// then the days within the year. For 2000-03-01, y is 1999: 729635 + 499 - 19 + 4 = 730119, plus
// 60 for January and February, gives day 730179. The month is checked first because it indexes the
// table.
int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    const int* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1])
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    const int64_t y = year - 1;
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Hour 24 and second 60 are refused, so the result always stays below one day and can be added to
// a date without reaching the next.
int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

// The width is a minimum and excludes the sign: -5 at width 2 gives "-05", and 2024 at width 3
// stays "2024".
void AppendPadded(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

int RepeatCount(std::string_view f, size_t i) {
    size_t j = i;
    while (j < f.size() && f[j] == f[i]) ++j;
    return static_cast<int>(j - i);
}

// An offset of 540 minutes gives "+9", "+09" or "+09:00" for token lengths 1, 2 and 3 or more. The
// sign is written before the hours are split off, so -30 minutes still shows as "-00:30".
void AppendOffset(std::string& out, TimeSpan offset, int tokenLen) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    out += minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    const int64_t hours = minutes / 60;
    if (tokenLen <= 1) {
        out += std::to_string(hours);
    } else {
        AppendPadded(out, hours, 2);
        if (tokenLen >= 3) {
            out += ':';
            AppendPadded(out, minutes % 60, 2);
        }
    }
}

// An empty result means the letter is unknown. Literal text is quoted because the formatter would
// otherwise read letters in it as fields, such as the M in GMT.
std::string_view ExpandStandard(char c) {
    switch (c) {
    case 'd': return "yyyy/MM/dd";
    case 'D': return "yyyy'年'M'月'd'日'";
    case 't': return "H:mm";
    case 'T': return "H:mm:ss";
    case 'f': return "yyyy'年'M'月'd'日' H:mm";
    case 'F': return "yyyy'年'M'月'd'日' H:mm:ss";
    case 'g': return "yyyy/MM/dd H:mm";
    case 'G': return "yyyy/MM/dd H:mm:ss";
    case 'M': case 'm': return "M'月'd'日'";
    case 'Y': case 'y': return "yyyy'年'M'月'";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r': case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    default: return {};
    }
}

}  // namespace

// ---- Clock -----------------------------------------------------------------------------------------------

namespace {
// Function-local statics are built on first use, so the clock also works while other files'
// globals are being initialised.
std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}
std::function<DateTime()>& ClockSource() {
    static std::function<DateTime()> source;
    return source;
}
}  // namespace

// An empty function brings back the system clock.
void Clock::SetUtcNow(std::function<DateTime()> source) {
    std::lock_guard lock(ClockMutex());
    ClockSource() = std::move(source);
}

void Clock::ResetForTests() { SetUtcNow(nullptr); }

DateTime Clock::SystemUtcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

// The source's value is only relabelled as UTC, not converted, so a source has to supply UTC
// ticks.
DateTime Clock::UtcNow() {
    std::function<DateTime()> source;
    {
        std::lock_guard lock(ClockMutex());
        source = ClockSource();
    }
    // Called outside the lock so that a source may itself read the clock or set a new one.
    if (source) return DateTime::SpecifyKind(source(), DateTimeKind::Utc);
    return SystemUtcNow();
}

// ---- DateTime --------------------------------------------------------------------------------------------

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    // Both limits are allowed. Code that uses the three-argument constructor has to ensure this
    // range itself.
    if (ticks < MinTicks || ticks > MaxTicks)
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
    if (millisecond < 0 || millisecond >= 1000)
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive.");
    _ticks = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) +
             millisecond * TimeSpan::TicksPerMillisecond;
}

// Changes the label only; the ticks stay the same, with no time zone conversion.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) noexcept { return DateTime(value._ticks, kind, 0); }
DateTime DateTime::MinValue() noexcept { return DateTime(MinTicks, DateTimeKind::Unspecified, 0); }
DateTime DateTime::MaxValue() noexcept { return DateTime(MaxTicks, DateTimeKind::Unspecified, 0); }

DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Now() { return TimeZone::UtcToLocal(Clock::UtcNow()); }
DateTime DateTime::Today() { return Now().Date(); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    const int* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
    return days[month] - days[month - 1];
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    return Leap(year);
}

// Peels off whole 400-year (146097 days), 100-year (36524), 4-year (1461) and 1-year (365) blocks
// from the zero-based day number; what remains is the zero-based day of the year.
void DateTime::GetDate(int& year, int& month, int& day) const noexcept {
    int64_t n = _ticks / TimeSpan::TicksPerDay;
    const int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = n / 36524;
    // The last day of a 400-year block, such as 2000-12-31, has remainder 146096, which divides to
    // 4; it still belongs to the fourth century, index 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    const int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    // The same correction for 31 December of a leap year: day 1460 of its block divides to 4.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    // The fourth year of a block is a leap year, except in a century's last block unless that
    // century is the fourth. For 1900, y1 is 3, y4 is 24 and y100 is 2, so it is not.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? DaysToMonth366 : DaysToMonth365;
    // n is below the year's length, the last table entry, so the search stops by month 12. In a
    // common year n = 59 passes 31 and 59 and gives 1 March.
    int m = 1;
    while (n >= days[m]) ++m;
    month = m;
    day = static_cast<int>(n - days[m - 1] + 1);
}

int DateTime::Year() const noexcept {
    int y, m, d;
    GetDate(y, m, d);
    return y;
}

int DateTime::Month() const noexcept {
    int y, m, d;
    GetDate(y, m, d);
    return m;
}

int DateTime::Day() const noexcept {
    int y, m, d;
    GetDate(y, m, d);
    return d;
}

int DateTime::DayOfYear() const noexcept {
    int y, m, d;
    GetDate(y, m, d);
    return (Leap(y) ? DaysToMonth366 : DaysToMonth365)[m - 1] + d;
}

DateTime DateTime::Date() const noexcept {
    // Ticks are never negative, so the remainder is the time of day.
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind, 0);
}

// Rounds to whole milliseconds, halves away from zero: 1.5 ms adds 2 and -1.5 ms subtracts 2,
// while 0.4 ms adds nothing. Finer steps need AddTicks.
DateTime DateTime::AddRounded(double value, int64_t scaleMs) const {
    const double millis = value * static_cast<double>(scaleMs) + (value >= 0 ? 0.5 : -0.5);
    // Also refuses NaN, before the cast that would be undefined for it.
    if (!(millis > -static_cast<double>(MaxMillis) && millis < static_cast<double>(MaxMillis)))
        throw ArgumentOutOfRangeException("Value to add was out of range.");
    // The bound above also keeps this product within 64 bits; AddTicks then checks the resulting
    // date.
    return AddTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddDays(double value) const { return AddRounded(value, 86'400'000); }
DateTime DateTime::AddHours(double value) const { return AddRounded(value, 3'600'000); }
DateTime DateTime::AddMinutes(double value) const { return AddRounded(value, 60'000); }
DateTime DateTime::AddSeconds(double value) const { return AddRounded(value, 1'000); }
DateTime DateTime::AddMilliseconds(double value) const { return AddRounded(value, 1); }

DateTime DateTime::AddTicks(int64_t value) const {
    // Both operands are bounded by the tick range, so a failed check is the only overflow case.
    if (value > MaxTicks - _ticks || value < MinTicks - _ticks)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(_ticks + value, _kind, 0);
}

DateTime DateTime::Subtract(TimeSpan value) const {
    const int64_t t = value.Ticks();
    // Compared without negating t, since negating the smallest 64-bit value would overflow.
    if (t < _ticks - MaxTicks || t > _ticks - MinTicks)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(_ticks - t, _kind, 0);
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException("Months value must be between +/-120000.");
    int y, m, d;
    GetDate(y, m, d);
    // Months counted from January of the current year as 0; negative values fall in earlier years.
    int i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        // C++ division truncates towards zero, so negative counts need their own formulas. January
        // minus one month has i = -1, giving month 12 and year - 1; i = -12 gives month 1, also of
        // the previous year.
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    if (y < 1 || y > 9999)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    const int days = DaysInMonth(y, m);
    // 31 January plus one month becomes the last day of February, so adding and then subtracting a
    // month need not return the starting date. The time of day is kept.
    if (d > days) d = days;
    return DateTime(DateToTicks(y, m, d) + _ticks % TimeSpan::TicksPerDay, _kind, 0);
}

DateTime DateTime::AddYears(int years) const {
    // This limit also keeps the product within the 120000 months that AddMonths accepts. 29
    // February moves to the 28th when the target year is not a leap year.
    if (years < -10000 || years > 10000) throw ArgumentOutOfRangeException("Years value must be between +/-10000.");
    return AddMonths(years * 12);
}

// A value of unspecified kind is converted from UTC here but from local time in ToUniversalTime,
// so its kind should be set before converting.
DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return TimeZone::UtcToLocal(*this);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    return TimeZone::LocalToUtc(*this);
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    // Checked before multiplying, so the tick product cannot overflow.
    if (seconds < MinUnixSeconds || seconds > MaxUnixSeconds)
        throw ArgumentOutOfRangeException("Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc, 0);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
    // The extra 999 admits the milliseconds of the last second of year 9999.
    if (milliseconds < MinUnixSeconds * 1000 || milliseconds > MaxUnixSeconds * 1000 + 999)
        throw ArgumentOutOfRangeException(
            "Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc, 0);
}

// A value of unspecified kind is taken as local time.
int64_t DateTime::ToUnixTimeSeconds() const {
    // Ticks are never negative, so the division rounds down.
    return ToUniversalTime()._ticks / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

// Dividing both counts before subtracting rounds towards the past: one tick before the epoch gives
// -1, not 0.
int64_t DateTime::ToUnixTimeMilliseconds() const {
    return ToUniversalTime()._ticks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

std::string DateTime::ToString() const { return ToString("G"); }

namespace {

// The custom pattern, or nullopt when it is not valid.
std::optional<std::string> FormatCustom(const DateTime& dt, std::string_view f) {
    int year = dt.Year(), month = dt.Month(), day = dt.Day();
    const int hour = dt.Hour();
    // Ranges from 0 to 9,999,999, hence the limit of seven fraction digits below.
    const int64_t fraction = dt.Ticks() % TimeSpan::TicksPerSecond;
    std::string out;
    // Each case moves i past what it consumed; a new case that did not would loop forever.
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        const int n = RepeatCount(f, i);
        switch (c) {
        case 'y':
            // For the year 2005, "y" gives 5, "yy" gives 05 and "yyyyy" gives 02005.
            if (n <= 2) AppendPadded(out, year % 100, n);
            else AppendPadded(out, year, n);
            i += static_cast<size_t>(n);
            break;
        case 'M':
            if (n <= 2) AppendPadded(out, month, n);
            else out += (n == 3 ? MonthAbbrev : MonthNames)[month - 1];
            i += static_cast<size_t>(n);
            break;
        case 'd':
            if (n <= 2) AppendPadded(out, day, n);
            else out += (n == 3 ? DayAbbrev : DayNames)[static_cast<int>(dt.DayOfWeek())];
            i += static_cast<size_t>(n);
            break;
        case 'H':
            // Runs longer than two count as two, here and for minutes and seconds.
            AppendPadded(out, hour, n < 2 ? n : 2);
            i += static_cast<size_t>(n);
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n < 2 ? n : 2);
            i += static_cast<size_t>(n);
            break;
        case 'm':
            AppendPadded(out, dt.Minute(), n < 2 ? n : 2);
            i += static_cast<size_t>(n);
            break;
        case 's':
            AppendPadded(out, dt.Second(), n < 2 ? n : 2);
            i += static_cast<size_t>(n);
            break;
        case 'f':
        case 'F': {
            if (n > 7) return std::nullopt;
            std::string digits;
            AppendPadded(digits, fraction, 7);
            // Cuts without rounding. The padding to seven digits must come first: 500,000 ticks is
            // "0500000", so "ff" gives 05.
            digits.resize(static_cast<size_t>(n));
            if (c == 'F') {
                while (!digits.empty() && digits.back() == '0') digits.pop_back();
                // An all-zero "F" fraction also drops the decimal point before it.
                if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += digits;
            i += static_cast<size_t>(n);
            break;
        }
        case 't':
            out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
            i += static_cast<size_t>(n);
            break;
        case 'g':
            out += "A.D.";
            i += static_cast<size_t>(n);
            break;
        // An unspecified kind prints the local offset here, whereas K prints nothing for it.
        case 'z': {
            const TimeSpan offset =
                dt.Kind() == DateTimeKind::Utc ? TimeSpan::Zero() : TimeZone::GetUtcOffset(dt);
            AppendOffset(out, offset, n);
            i += static_cast<size_t>(n);
            break;
        }
        case 'K':
            if (dt.Kind() == DateTimeKind::Utc) out += 'Z';
            else if (dt.Kind() == DateTimeKind::Local) AppendOffset(out, TimeZone::GetUtcOffset(dt), 3);
            ++i;
            break;
        // Only the same quote character closes the literal, so the other kind can appear inside
        // it. An unclosed quote makes the whole pattern invalid.
        case '\'':
        case '"': {
            std::string literal;
            size_t j = i + 1;
            // Inside quotes a backslash escapes the next character.
            for (; j < f.size() && f[j] != c; ++j) {
                if (f[j] == '\\') {
                    if (++j >= f.size()) return std::nullopt;
                }
                literal += f[j];
            }
            if (j >= f.size()) return std::nullopt;
            out += literal;
            i = j + 1;
            break;
        }
        case '\\':
            if (i + 1 >= f.size()) return std::nullopt;
            out += f[i + 1];
            i += 2;
            break;
        // Dropped from the output. It makes a lone field possible: "%d" is two characters long, so
        // it gives the day number instead of the standard "d" date.
        case '%':
            if (i + 1 >= f.size() || f[i + 1] == '%') return std::nullopt;
            ++i;
            break;
        default:
            out += c;
            ++i;
            break;
        }
    }
    return out;
}

}  // namespace

// A bad format gives the default layout instead of an error, so a caller cannot tell from the
// result that its pattern was refused.
std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) format = "G";
    DateTime value = *this;
    if (format.size() == 1) {
        const std::string_view pattern = ExpandStandard(format[0]);
        // Ends after one more call, because the default "G" is a known letter.
        if (pattern.empty()) return ToString();
        // The RFC 1123 form is always in UTC; a local value is converted first.
        if ((format[0] == 'r' || format[0] == 'R') && _kind == DateTimeKind::Local) value = ToUniversalTime();
        format = pattern;
    }
    if (auto text = FormatCustom(value, format)) return *text;
    // Uses the original value, and the fixed pattern is valid, so the empty string is never
    // actually returned.
    return FormatCustom(*this, "yyyy/MM/dd H:mm:ss").value_or(std::string());
}

}  // namespace Sys
