/*
 * Turns text into integers and floating values through two templates, ParseInteger and
 * ParseFloating, which the public functions wrap. Both strip white space first, then take a sign,
 * then the number, and both write the caller's result only on success, so a failed Try call leaves
 * it as it was. The Parse forms turn a failure into an exception. Floating text is first rebuilt
 * without its sign and group separators, because std::from_chars takes neither a leading '+' nor
 * commas.
 */
#include "platform/core/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Exception.h"

namespace Sys {

namespace {

bool IsWhite(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view StripWhite(std::string_view s) noexcept {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Keeps overflow apart from bad text, since ParseIntegerOrThrow raises a different exception for
// each; the Try functions treat both as false.
enum class IntResult { Ok, Format, Overflow };

template <class T>
IntResult ParseInteger(std::string_view text, T& result) noexcept {
    std::string_view s = StripWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return IntResult::Format;
    using U = std::make_unsigned_t<T>;
    // The negative range reaches one further than the positive one: for int32 the limit is
    // 2147483648 after '-', otherwise 2147483647. The unsigned type can hold both.
    const U limit = negative ? static_cast<U>(std::numeric_limits<T>::max()) + 1 : std::numeric_limits<T>::max();
    U value = 0;
    bool overflow = false;
    for (char c : s) {
        if (c < '0' || c > '9') return IntResult::Format;
        const U digit = static_cast<U>(c - '0');
        // Tests before multiplying, so value never passes the limit. For int32 with limit
        // 2147483647 and value 214748364, digit 7 gives (limit - 7) / 10 = 214748364 and is
        // accepted, while digit 8 gives 214748363 and overflows.
        if (value > (limit - digit) / 10) overflow = true;  // keep scanning: a later bad character is a format error
        else value = value * 10 + digit;
    }
    if (overflow) return IntResult::Overflow;
    // Negating in the unsigned type also works for the minimum: 0 - 2147483648 wraps to
    // 2147483648, which converts to INT32_MIN. Negating a signed value could not get there.
    result = negative ? static_cast<T>(0 - value) : static_cast<T>(value);
    return IntResult::Ok;
}

template <class T>
T ParseIntegerOrThrow(std::string_view text) {
    T value{};
    switch (ParseInteger(text, value)) {
    case IntResult::Ok: return value;
    case IntResult::Overflow: throw OverflowException("Value was either too large or too small for the type.");
    default: throw FormatException("The input string was not in a correct format.");
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class F>
bool ParseFloating(std::string_view text, F& result) noexcept {
    std::string_view s = StripWhite(text);
    // Compared with the sign still on, so "-NaN" does not match here and later fails for want of
    // digits.
    if (EqualsIgnoreCase(s, "NaN")) {
        result = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity")) {
        result = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    // Rebuild a plain "digits.digitsE±digits" text for from_chars.
    std::string clean;
    clean.reserve(body.size());
    size_t i = 0;
    bool digits = false;
    // Counts as if the number were written 0.ddd × 10^n: "123.4" gives 3 and "0.001" gives -2.
    // Leading zeros of the integer part do not count.
    int64_t leadingExponent = 0;  // rough decimal exponent of the first significant digit, for out-of-range
    bool seenNonZero = false;
    // A comma is skipped wherever a digit has come before it, with no check of group sizes: "1,,2"
    // reads as 12, but ",1" fails.
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || (body[i] == ',' && digits))) {
        if (body[i] != ',') {
            if (body[i] != '0') seenNonZero = true;
            if (seenNonZero) ++leadingExponent;
            clean += body[i];
            digits = true;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean += '.';
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            if (!seenNonZero) {
                if (body[i] != '0') seenNonZero = true;
                else --leadingExponent;
            }
            clean += body[i++];
            digits = true;
        }
    }
    // Rejects an empty text, a lone sign and a lone point before the exponent is looked at, so
    // "e5" is no number.
    if (!digits) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) exponent += body[j++];
        const size_t first = j;
        while (j < body.size() && body[j] >= '0' && body[j] <= '9') exponent += body[j++];
        if (j == first) return false;
        clean += exponent;
        i = j;
        // The exponent's sign decides overflow against underflow when from_chars gives up.
        int64_t e = 0;
        // Stopping once e reaches 100000 keeps a very long exponent from overflowing the int64,
        // and such a value already decides the direction.
        for (size_t k = first; k < j && e < 100000; ++k) e = e * 10 + (body[k] - '0');
        leadingExponent += (exponent[1] == '-') ? -e : e;
    }
    if (i != body.size()) return false;
    F value{};
    const auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (r.ptr != clean.data() + clean.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves value unchanged when out of range, so the estimate picks the result:
        // "1e400" gives 1 + 400 = 401 and infinity, "0.001e-400" gives -2 - 400 = -402 and zero.
        value = (seenNonZero && leadingExponent > 0) ? std::numeric_limits<F>::infinity() : F(0);
    } else if (r.ec != std::errc()) {
        return false;
    }
    // The sign goes on last, so "-0" and a negative underflow both give -0.0.
    result = negative ? -value : value;
    return true;
}

}  // namespace

bool TryParseInt32(std::string_view text, int32_t& result) noexcept {
    return ParseInteger(text, result) == IntResult::Ok;
}
std::optional<int32_t> ListElementInt32(std::string_view list, int32_t index) noexcept {
    if (index < 0) return std::nullopt;
    for (int32_t i = 0;; ++i) {
        const std::size_t comma = list.find(',');
        if (i == index) {
            int32_t value = 0;
            // With no comma left, comma is npos and substr takes the whole rest, so the last
            // element needs no special case. In "1,,2" index 1 is an empty text, which fails to
            // parse and gives nullopt.
            if (!TryParseInt32(list.substr(0, comma), value)) return std::nullopt;
            return value;
        }
        if (comma == std::string_view::npos) return std::nullopt;
        list.remove_prefix(comma + 1);
    }
}

bool TryParseInt64(std::string_view text, int64_t& result) noexcept {
    return ParseInteger(text, result) == IntResult::Ok;
}
int32_t ParseInt32(std::string_view text) { return ParseIntegerOrThrow<int32_t>(text); }
int64_t ParseInt64(std::string_view text) { return ParseIntegerOrThrow<int64_t>(text); }

bool TryParseDouble(std::string_view text, double& result) noexcept { return ParseFloating(text, result); }
bool TryParseSingle(std::string_view text, float& result) noexcept { return ParseFloating(text, result); }

double ParseDouble(std::string_view text) {
    double value = 0;
    if (!ParseFloating(text, value)) throw FormatException("The input string was not in a correct format.");
    return value;
}

float ParseSingle(std::string_view text) {
    float value = 0;
    if (!ParseFloating(text, value)) throw FormatException("The input string was not in a correct format.");
    return value;
}

}  // namespace Sys
