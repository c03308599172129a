#pragma once
// Number texts with the runtime's invariant rules: '.' decimal point, ',' group separator, groups of three.
//
// Standard formats: a letter and an optional precision of up to three digits ("D4", "N0", "X2", "F", "E3").
//   D[n]  integers only: at least n digits, zero-padded.           X[n]/x[n] integers only: hexadecimal of the
//   F[n]  n decimals (default 2).   N[n] the same with groups.      two's complement bits, at least n digits.
//   E[n]  d.ddd…E+ddd, n decimals (default 6).                      P[n] value × 100, n decimals, " %".
//   G[n]  n significant digits, scientific when the exponent is ≥ n or < -5 (then "E+dd"); "G" alone is the
//         default text.                                            R     round trip: the default text of a
//                                                                        double, the shortest float text.
// Any other text is a custom pattern: 0 # . , (groups; a ',' right before the point or the end divides by
// 1000) % ‰ E0 E+0 E-0 (scientific) '…' "…" \x, sections "positive;negative;zero".
//
// Rounding: standard formats on a double or float round its exact binary value at the last shown digit,
// halves away from zero (0.125 "F2" is 0.13, 1.005 "F2" is 1.00 because 1.005 is stored as 1.00499…).
// Custom patterns first cut a double to 15 and a float to 7 significant digits, then round the shown digits
// halves away from zero (1.005 "0.00" is 1.01), as the runtime does.
//
// Default texts: a double gives the shortest text that reads back to the same value, scientific ("1E+15",
// "1E-05") when the exponent is ≥ 15 (or beyond the digit count) or < -5; a float gives seven significant
// digits ("G7": 2.9999999f is "3"). NaN, "Infinity", "-Infinity" whatever the format. A result that rounds to
// zero shows no sign, except the round-trip text of -0.0 ("-0").
//
// Nothing here throws: an unknown standard letter, D or X on a floating value, or a precision over 999 give the
// default text, since formats come from master data.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Sys {

namespace Detail {
std::string FormatSigned(int64_t value, std::string_view format, int bytes);
std::string FormatUnsigned(uint64_t value, std::string_view format, int bytes);
}  // namespace Detail

template <class T>
concept FormattableInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
                             !std::same_as<T, wchar_t>;

template <FormattableInteger T>
std::string ToString(T value, std::string_view format = {}) {
    if constexpr (std::is_signed_v<T>) return Detail::FormatSigned(value, format, sizeof(T));
    else return Detail::FormatUnsigned(value, format, sizeof(T));
}

std::string ToString(double value, std::string_view format = {});
std::string ToString(float value, std::string_view format = {});

}  // namespace Sys
