/*
 * Turns integers and floating values into text by standard formats such as "N2" or custom patterns
 * such as "#,##0.00". A value first becomes a Number, a run of decimal digits with a scale and
 * sign, so that rounding and layout work on decimal digits and not on binary fractions.
 * ParseStandard then decides the route: a letter with an optional precision goes to the fixed,
 * scientific, general, percent or hex writers, and other texts go to FormatCustom. The writers
 * round a Number before they lay it out, and the sign is decided after that rounding.
 */
#include "platform/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace Sys {

namespace {

// value = 0.DIGITS × 10^scale; digits hold no trailing zeros, and none at all for zero.
struct Number {
    // 1234.5 is "12345" with scale 4, 0.05 is "5" with scale -1, and 1200 is "12" with scale 4.
    std::string digits;
    int scale = 0;
    bool negative = false;
};

constexpr int MaxPrecision = 999;
constexpr int DoubleCustomDigits = 15;
constexpr int FloatCustomDigits = 7;

void TrimTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    // Zero has one form, no digits and scale 0; the negative flag survives, which lets a double
    // print as "-0".
    if (n.digits.empty()) n.scale = 0;
}

// Reads the "d.ddde±x" text of std::to_chars into a Number.
Number FromScientific(std::string_view text, bool negative) {
    Number n;
    n.negative = negative;
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') n.digits += text[i];
    }
    int exponent = 0;
    // std::from_chars accepts a '-' but not a '+', so a plus sign is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // Strip leading zeros (only for zero itself, which to_chars writes as 0e+00).
    size_t lead = 0;
    while (lead < n.digits.size() && n.digits[lead] == '0') ++lead;
    n.digits.erase(0, lead);
    // One digit stands before the point in the text but none in a Number, hence the extra one:
    // "1.2345e+03" gives "12345" with scale 4.
    n.scale = exponent + 1;
    TrimTrailingZeros(n);
    return n;
}

// Every digit of the exact binary value (a double has at most 767 significant decimal digits).
Number ExactDigits(double value) {
    // The longest text is one digit, the point, 770 decimals and a five-character exponent, 777
    // characters in all.
    char buf[800];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 770);
    return FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), std::signbit(value));
}

// Gives the fewest digits that read back as the same F. The type matters: 0.1f yields "1" as a
// float, but a long tail of digits if widened to double first.
template <class F>
Number ShortestDigits(F value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), std::signbit(value));
}

Number IntegerDigits(uint64_t magnitude, bool negative) {
    Number n;
    n.negative = negative;
    if (magnitude != 0) {
        n.digits = std::to_string(magnitude);
        // The scale must be taken before the trailing zeros go, as it is what remembers them.
        n.scale = static_cast<int>(n.digits.size());
        TrimTrailingZeros(n);
    }
    return n;
}

// Keeps `pos` leading digits, rounding halves away from zero; a value that rounds to zero becomes zero.
void RoundNumber(Number& n, int pos) {
    // A negative position means the value is less than a tenth of the last kept place, so it
    // cannot round up and becomes zero.
    if (pos < 0) pos = -1;
    const int size = static_cast<int>(n.digits.size());
    if (pos >= size) return;
    int i = pos;
    // Nines before the cut are dropped and the digit ahead of them is raised: "1996" cut to 3
    // digits becomes "2", which with scale 4 is 2000. Position 0 can also round up: 0.7 without
    // decimals becomes "1" with scale 1.
    if (pos >= 0 && n.digits[static_cast<size_t>(pos)] >= '5') {
        while (i > 0 && n.digits[static_cast<size_t>(i) - 1] == '9') --i;
        if (i > 0) {
            ++n.digits[static_cast<size_t>(i) - 1];
        } else {
            ++n.scale;
            // Every digit was a 9: the number becomes 1 followed by zeros. (Assigned as one character: g++ 12
            // at -O3 warns falsely about an overlapping copy for a string literal here.)
            n.digits.assign(1, '1');
            i = 1;
        }
    } else if (pos < 0) {
        i = 0;
    }
    n.digits.resize(static_cast<size_t>(i));
    TrimTrailingZeros(n);
}

bool IsZero(const Number& n) { return n.digits.empty(); }

// Positions outside the stored digits read as '0'. This supplies both the trimmed trailing zeros
// and the zeros after the point of a small value: 0.05 has scale -1, so its first decimal is index
// -1.
char DigitAt(const Number& n, int index) {
    return index >= 0 && index < static_cast<int>(n.digits.size()) ? n.digits[static_cast<size_t>(index)] : '0';
}

// The integer part of n (already rounded), optionally grouped by three.
void AppendIntegerPart(std::string& out, const Number& n, bool grouped) {
    if (n.scale <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < n.scale; ++i) {
        out += DigitAt(n, i);
        // Counts the integer digits still to come; for 1234567 it is 6 after the 1 and 3 after the
        // 4, which is where the commas go.
        const int left = n.scale - 1 - i;
        if (grouped && left > 0 && left % 3 == 0) out += ',';
    }
}

void AppendDecimals(std::string& out, const Number& n, int decimals) {
    if (decimals <= 0) return;
    out += '.';
    for (int i = 0; i < decimals; ++i) out += DigitAt(n, n.scale + i);
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool positiveSign) {
    out += letter;
    if (exponent < 0) out += '-';
    else if (positiveSign) out += '+';
    // Widened before the negation so that the smallest int does not overflow.
    std::string digits = std::to_string(exponent < 0 ? -static_cast<int64_t>(exponent) : exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// Expects the number as already rounded, so that -0.001 with two decimals reads "0.00" and not
// "-0.00".
std::string Signed(const Number& n, std::string body) {
    if (n.negative && !IsZero(n)) body.insert(body.begin(), '-');
    return body;
}

std::string FormatFixed(Number n, int decimals, bool grouped) {
    // The digits to keep are those before the point plus the decimals: 1234.567 with two decimals
    // keeps 4 + 2 digits and gives "1234.57".
    RoundNumber(n, n.scale + decimals);
    std::string out;
    AppendIntegerPart(out, n, grouped);
    AppendDecimals(out, n, decimals);
    return Signed(n, out);
}

std::string FormatScientific(Number n, int decimals, char letter) {
    RoundNumber(n, decimals + 1);
    std::string out;
    out += DigitAt(n, 0);
    if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i) out += DigitAt(n, i);
    }
    // Zero has scale 0, which would otherwise show as exponent -1.
    AppendExponent(out, IsZero(n) ? 0 : n.scale - 1, letter, 3, true);
    return Signed(n, out);
}

// General form of already-rounded digits; scientific when the point lies beyond maxDigits or before 10^-5.
std::string FormatGeneral(const Number& n, int maxDigits, char letter) {
    std::string out;
    if (IsZero(n)) return "0";
    const int count = static_cast<int>(n.digits.size());
    // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes "1E-05".
    if (n.scale > maxDigits || n.scale < -3) {
        out += n.digits[0];
        if (count > 1) {
            out += '.';
            out.append(n.digits, 1);
        }
        AppendExponent(out, n.scale - 1, letter, 2, true);
    } else {
        AppendIntegerPart(out, n, false);
        if (count > n.scale) {
            out += '.';
            // A negative scale is the number of zeros between the point and the first digit.
            for (int i = n.scale < 0 ? n.scale : 0; i < 0; ++i) out += '0';
            out.append(n.digits, static_cast<size_t>(n.scale > 0 ? n.scale : 0));
        }
    }
    return Signed(n, out);
}

// ---- custom patterns ------------------------------------------------------------------------------------

// Start of the section'th ';'-separated section (0-based), or nullopt when there are fewer sections. Quotes
// and escapes hide their ';'.
std::optional<size_t> FindSection(std::string_view f, int section) {
    size_t i = 0;
    if (section == 0) return 0;
    while (i < f.size()) {
        const char c = f[i++];
        if (c == '\'' || c == '"') {
            // Stops just after the closing quote; an unclosed quote hides the rest of the text.
            while (i < f.size() && f[i++] != c) {
            }
        } else if (c == '\\') {
            if (i < f.size()) ++i;
        } else if (c == ';') {
            if (--section == 0) {
                // An empty section stands for the first one.
                if (i < f.size() && f[i] != ';') return i;
                return 0;
            }
        }
    }
    return std::nullopt;
}

const std::string_view PerMille = "\xE2\x80\xB0";  // U+2030 in UTF-8

// Works in two passes over one section of the pattern. The first counts placeholders and finds the
// point, grouping, scaling and exponent, so that the number can be scaled and rounded; the second
// writes the text. Floating values arrive with exact digits and are cut to cutDigits significant
// digits first, so that binary noise does not show up in long patterns; 0 means no cut.
std::string FormatCustom(Number number, std::string_view f, int cutDigits) {
    if (cutDigits > 0) RoundNumber(number, cutDigits);
    const bool originallyNegative = number.negative;
    // Section offset 0 is the first section, also when the wanted one is missing or empty.
    size_t section = FindSection(f, IsZero(number) ? 2 : number.negative ? 1 : 0).value_or(0);

    int digitCount, decimalPos, firstDigit, lastDigit, thousandPos, thousandCount, scaleAdjust;
    bool scientific, thousandSeps;
    // Runs at most twice: it repeats only when rounding has made the number zero, and a zero
    // number leaves the loop.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT32_MAX;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        scaleAdjust = 0;
        size_t i = section;
        while (i < f.size() && f[i] != ';') {
            const char c = f[i++];
            switch (c) {
            case '#': ++digitCount; break;
            case '0':
                // For now firstDigit counts the placeholders before the first '0', and lastDigit
                // those up to and including the last '0'.
                if (firstDigit == INT32_MAX) firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0) decimalPos = digitCount;
                break;
            case ',':
                // A comma before the first placeholder or after the point has no effect. Commas
                // right at the end of the integer placeholders each divide by 1000, and one
                // between placeholders turns on grouping; "0,0," does both.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            // Scaling only moves the decimal point: 0.25 with "0%" becomes 25.
            case '%': scaleAdjust += 2; break;
            case '\'':
            case '"':
                while (i < f.size() && f[i++] != c) {
                }
                break;
            case '\\':
                if (i < f.size()) ++i;
                break;
            case 'E':
            case 'e':
                if ((i < f.size() && f[i] == '0') ||
                    (i + 1 < f.size() && (f[i] == '+' || f[i] == '-') && f[i + 1] == '0')) {
                    // The zeros of the exponent are consumed here so that they are not counted as
                    // digit placeholders.
                    ++i;
                    while (i < f.size() && f[i] == '0') ++i;
                    scientific = true;
                }
                break;
            default:
                if (f.substr(i - 1, PerMille.size()) == PerMille) {
                    scaleAdjust += 3;
                    i += PerMille.size() - 1;
                }
                break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // "0,," takes 6 off the scale, so 12345678 is written as "12".
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (!IsZero(number)) {
            number.scale += scaleAdjust;
            // An exponent pattern keeps one significant digit per placeholder; otherwise the cut
            // falls after the last decimal placeholder.
            const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            RoundNumber(number, pos);
            if (IsZero(number)) {
                // A value that has rounded to zero moves to the zero section, which needs its own
                // scan: 0.04 with "0.0;-0.0;none" gives "none". The scale is not adjusted again,
                // as the number is zero by then.
                const size_t zeroSection = FindSection(f, 2).value_or(0);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            number.scale = 0;
        }
        break;
    }

    // From here both are counted from the point: firstDigit is how many integer places must be
    // written, lastDigit minus the number of decimals that must be. "#,##0.00" gives 1 and -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the place about to be written, counted leftwards from the point, with 1 for
        // the units. adjust is positive when the number has more integer digits than the pattern
        // has places, and negative when places are left over.
        digPos = number.scale > decimalPos ? number.scale : decimalPos;
        adjust = number.scale - decimalPos;
    }

    // Positions (counted from the point) after which a group separator goes.
    std::vector<int> separators;
    if (thousandSeps) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        // Forced zeros are grouped too: 5 with "0,000" has one digit of its own but four written
        // places, giving "0,005".
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        for (int group = 3; group < numDigits; group += 3) separators.push_back(group);
    }
    int separatorIndex = static_cast<int>(separators.size()) - 1;
    auto maybeSeparator = [&](std::string& out) {
        // Separators are used from the largest position down, each one just after the digit to its
        // left.
        if (thousandSeps && digPos > 1 && separatorIndex >= 0 &&
            digPos == separators[static_cast<size_t>(separatorIndex)] + 1) {
            out += ',';
            --separatorIndex;
        }
    };

    std::string out;
    // The negative sign only in the first section, and never on a result that rounded to zero.
    if (originallyNegative && section == 0 && !IsZero(number)) out += '-';
    bool decimalWritten = false;
    size_t cur = 0;
    auto nextDigit = [&]() -> char { return cur < number.digits.size() ? number.digits[cur++] : '\0'; };
    auto hasDigit = [&]() { return cur < number.digits.size(); };
    size_t i = section;
    while (i < f.size() && f[i] != ';') {
        char c = f[i++];
        // Surplus integer digits all go out at the first placeholder or point: 12345 with "0-00"
        // gives "123-45", and 12 with ".00" gives "12.00".
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            while (adjust > 0) {
                const char d = nextDigit();
                // The digits run out early when trailing zeros were trimmed, as in 1200, so zeros
                // stand in.
                out += d ? d : '0';
                maybeSeparator(out);
                --digPos;
                --adjust;
            }
        }
        switch (c) {
        case '#':
        case '0': {
            char d;
            if (adjust < 0) {
                ++adjust;
                // A leftover place gives a zero only from the first '0' of the pattern on: 5 with
                // "000" is "005", but with "###" it is "5".
                d = digPos <= firstDigit ? '0' : '\0';
            } else {
                d = nextDigit();
                // After the last stored digit, integer places still get zeros, while decimals get
                // them only up to the last '0': 1.5 with "0.0#" gives "1.5".
                if (!d) d = digPos > lastDigit ? '0' : '\0';
            }
            if (d) {
                out += d;
                maybeSeparator(out);
            }
            --digPos;
            break;
        }
        case '.':
            if (digPos != 0 || decimalWritten) break;
            // The point is written only if a decimal is forced or a digit remains, so 2 with
            // "0.##" gives "2".
            if (lastDigit < 0 || (decimalPos < digitCount && hasDigit())) {
                out += '.';
                decimalWritten = true;
            }
            break;
        case '%': out += '%'; break;
        // The first pass has already turned commas into grouping or scaling.
        case ',': break;
        case '\'':
        case '"':
            while (i < f.size() && f[i] != c) out += f[i++];
            if (i < f.size()) ++i;
            break;
        case '\\':
            if (i < f.size()) out += f[i++];
            break;
        case 'E':
        case 'e': {
            bool positiveSign = false;
            int count = 0;
            if (scientific) {
                if (i < f.size() && f[i] == '0') {
                    ++count;
                } else if (i + 1 < f.size() && f[i] == '+' && f[i + 1] == '0') {
                    positiveSign = true;
                } else if (i + 1 < f.size() && f[i] == '-' && f[i + 1] == '0') {
                } else {
                    out += c;
                    break;
                }
                while (++i < f.size() && f[i] == '0') ++count;
                if (count > 10) count = 10;
                // The digits were laid out from the first placeholder, so the exponent makes up
                // for the integer places: 12345 with "0.00E+00" has scale 5 and one such place,
                // giving "1.23E+04".
                const int exponent = IsZero(number) ? 0 : number.scale - decimalPos;
                AppendExponent(out, exponent, c, count, positiveSign);
                // Only the first exponent mark is filled in; a later one is copied as text.
                scientific = false;
            } else {
                out += c;
                if (i < f.size() && (f[i] == '+' || f[i] == '-')) out += f[i++];
                while (i < f.size() && f[i] == '0') out += f[i++];
            }
            break;
        }
        default:
            if (f.substr(i - 1, PerMille.size()) == PerMille) {
                out.append(PerMille);
                i += PerMille.size() - 1;
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

// ---- standard formats -----------------------------------------------------------------------------------

struct Standard {
    char letter = 0;
    int precision = -1;  // -1: none given; MaxPrecision + 1: too large
};

// A letter followed by up to nine digits is a standard format; anything else is a custom pattern.
std::optional<Standard> ParseStandard(std::string_view f) {
    // The length limit keeps the precision to nine digits, which int64_t holds without overflow.
    if (f.empty() || f.size() > 10) return std::nullopt;
    const char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    Standard s{c, -1};
    if (f.size() > 1) {
        int64_t p = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (f[i] < '0' || f[i] > '9') return std::nullopt;
            p = p * 10 + (f[i] - '0');
        }
        // A precision above 999 is kept as 1000, a mark by which the callers fall back to the
        // default text.
        s.precision = p > MaxPrecision ? MaxPrecision + 1 : static_cast<int>(p);
    }
    return s;
}

std::string FormatHex(uint64_t bits, int precision, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // Runs at least once so that zero gives "0".
    do {
        out.insert(out.begin(), digits[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<int>(out.size()) < precision) out.insert(0, static_cast<size_t>(precision) - out.size(), '0');
    return out;
}

std::string FormatPercent(Number n, int decimals) {
    // Zero must keep scale 0, or its integer part would be written as "00".
    if (!IsZero(n)) n.scale += 2;
    return FormatFixed(n, decimals, true) + " %";
}

std::string FormatInteger(const Number& n, uint64_t bits, std::string_view format) {
    auto standard = ParseStandard(format);
    if (format.empty()) standard = Standard{'D', -1};
    if (!standard) return FormatCustom(n, format, 0);
    const auto [letter, precision] = *standard;
    // The empty format stands for plain 'D' without a precision, so this call and the one for
    // unknown letters cannot recurse further.
    if (precision > MaxPrecision) return FormatInteger(n, bits, {});
    switch (letter) {
    case 'D':
    case 'd':
    case 'R':
    case 'r': {
        // Puts back the zeros trimmed from the Number. The precision counts digits without the
        // sign: -42 with "D5" is "-00042".
        std::string digits = IsZero(n) ? "0" : n.digits + std::string(n.digits.size() < static_cast<size_t>(n.scale) ? static_cast<size_t>(n.scale) - n.digits.size() : 0, '0');
        if (static_cast<int>(digits.size()) < precision) digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return n.negative ? "-" + digits : digits;
    }
    case 'X':
    // Hex shows the bit pattern and not the sign and magnitude.
    case 'x': return FormatHex(bits, precision, letter == 'X');
    case 'F':
    case 'f': return FormatFixed(n, precision < 0 ? 2 : precision, false);
    case 'N':
    case 'n': return FormatFixed(n, precision < 0 ? 2 : precision, true);
    case 'E':
    case 'e': return FormatScientific(n, precision < 0 ? 6 : precision, letter);
    case 'P':
    case 'p': return FormatPercent(n, precision < 0 ? 2 : precision);
    case 'G':
    case 'g': {
        Number r = n;
        // Without a precision the limit is the integer's own digit count, so it never turns
        // scientific; 1234 with "G2" gives "1.2E+03".
        const int digits = static_cast<int>(r.scale);
        if (precision > 0) RoundNumber(r, precision);
        return FormatGeneral(r, precision > 0 ? precision : (digits > 0 ? digits : 1), letter == 'g' ? 'e' : 'E');
    }
    default: return FormatInteger(n, bits, {});
    }
}

template <class F>
std::string FormatFloating(F value, std::string_view format, bool isFloat) {
    // These must be handled first, since their text has no exponent for FromScientific to find.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const int defaultDigits = isFloat ? 7 : 15;
    auto defaultText = [&]() -> std::string {
        if (isFloat) {
            // A float shows at most 7 significant digits by default, so a third is "0.3333333";
            // 'R' gives the shortest text that reads back, "0.33333334".
            Number n = ExactDigits(static_cast<double>(value));
            RoundNumber(n, 7);
            return FormatGeneral(n, 7, 'E');
        }
        Number n = ShortestDigits(value);
        if (IsZero(n)) return n.negative ? "-0" : "0";
        const int count = static_cast<int>(n.digits.size());
        // The limit is at least 15 digits and grows if the shortest text needs more: 1e14 is
        // written out, 1e15 becomes "1E+15".
        return FormatGeneral(n, count > defaultDigits ? count : defaultDigits, 'E');
    };
    if (format.empty()) return defaultText();
    const auto standard = ParseStandard(format);
    if (!standard) return FormatCustom(ExactDigits(static_cast<double>(value)), format,
                                       isFloat ? FloatCustomDigits : DoubleCustomDigits);
    const auto [letter, precision] = *standard;
    if (precision > MaxPrecision) return defaultText();
    // Rounding starts from the exact binary value: 2.675 is stored slightly below that, so "F2"
    // gives "2.67".
    const Number exact = ExactDigits(static_cast<double>(value));
    switch (letter) {
    case 'F':
    case 'f': return FormatFixed(exact, precision < 0 ? 2 : precision, false);
    case 'N':
    case 'n': return FormatFixed(exact, precision < 0 ? 2 : precision, true);
    case 'E':
    case 'e': return FormatScientific(exact, precision < 0 ? 6 : precision, letter);
    case 'P':
    case 'p': return FormatPercent(exact, precision < 0 ? 2 : precision);
    case 'R':
    case 'r': {
        if (!isFloat) return defaultText();
        Number n = ShortestDigits(value);
        if (IsZero(n)) return n.negative ? "-0" : "0";
        const int count = static_cast<int>(n.digits.size());
        return FormatGeneral(n, count > 7 ? count : 7, 'E');
    }
    case 'G':
    case 'g': {
        // A precision of 0 counts as none given. The default text has a capital 'E', which is
        // lowered for 'g'.
        if (precision <= 0) {
            std::string text = defaultText();
            if (letter == 'g') {
                for (char& c : text)
                    if (c == 'E') c = 'e';
            }
            return text;
        }
        Number n = exact;
        RoundNumber(n, precision);
        return FormatGeneral(n, precision, letter == 'g' ? 'e' : 'E');
    }
    default: return defaultText();
    }
}

}  // namespace

namespace Detail {

std::string FormatSigned(int64_t value, std::string_view format, int bytes) {
    // Negated as unsigned, because the smallest int64_t has no positive counterpart.
    const uint64_t magnitude = value < 0 ? 0ULL - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint64_t bits = static_cast<uint64_t>(value);
    // Cuts the sign extension to the width of the source type, so -1 with 4 bytes is FFFFFFFF in
    // hex. Eight bytes are left out because shifting by 64 is undefined.
    if (bytes < 8) bits &= (1ULL << (bytes * 8)) - 1;
    return FormatInteger(IntegerDigits(magnitude, value < 0), bits, format);
}

std::string FormatUnsigned(uint64_t value, std::string_view format, int /*bytes*/) {
    return FormatInteger(IntegerDigits(value, false), value, format);
}

}  // namespace Detail

std::string ToString(double value, std::string_view format) { return FormatFloating(value, format, false); }
std::string ToString(float value, std::string_view format) { return FormatFloating(value, format, true); }

}  // namespace Sys
