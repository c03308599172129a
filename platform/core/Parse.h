#pragma once
// Invariant number parsing with the runtime's rules, and the runtime's wrapping int arithmetic.
//
// Integers: optional white space (tab, LF, VT, FF, CR, space) around, an optional leading '+' or '-', then
// ASCII digits only. No group separators, no decimal point. A value beyond the type fails (TryParse false,
// Parse OverflowException); any other bad text fails (Parse: FormatException).
//
// Floating values: white space around, a leading sign, digits with ',' group separators anywhere after the
// first digit of the integer part, an optional '.' with digits, an optional exponent (e or E, sign, digits);
// at least one digit before or after the point. Also "NaN", "Infinity" and "-Infinity"/"+Infinity" (any
// case). The result is correctly rounded to the type; a value too large gives ±infinity, too small ±0.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Sys {

bool TryParseInt32(std::string_view text, int32_t& result) noexcept;
// Element `index` (from 0) of a comma-separated list of whole numbers, empty elements counted ("1,,2" has
// three); none when the list has no such element or it is no whole number.
std::optional<int32_t> ListElementInt32(std::string_view list, int32_t index) noexcept;
bool TryParseInt64(std::string_view text, int64_t& result) noexcept;
int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);

bool TryParseDouble(std::string_view text, double& result) noexcept;
bool TryParseSingle(std::string_view text, float& result) noexcept;
double ParseDouble(std::string_view text);  // FormatException on bad text
float ParseSingle(std::string_view text);

// Two's complement arithmetic on int32, as the runtime's unchecked int: wraps instead of overflowing.
constexpr int32_t WrapAdd(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace Sys
