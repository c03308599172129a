/*
 * Turns numbers into short texts or digits and rounds float products. The readable text is cut out
 * of a scientific rendering of the number: its exponent picks both the shift of the mantissa and
 * the entry in a suffix table that is built once and shared by later calls.
 */
#include "app/common/ext/NumberExtensions.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/core/Exception.h"
#include "platform/core/NumberFormat.h"

namespace {
constexpr int SuffixCount = 308;

const std::array<std::string, SuffixCount>& Suffixes() {
    static const std::array<std::string, SuffixCount> suffixes = [] {
        std::array<std::string, SuffixCount> s{};
        size_t n = 0;
        for (const char* fixed : {"", "k", "m", "b", "t"}) s[n++] = fixed;
        constexpr std::string_view letters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // The leading blank stands for no first letter, so the first pass gives A to Z and the
        // next ones AA, AB and on. The letters would fill 707 entries; the check stops at 308, on
        // "KQ".
        for (char c : letters) {
            for (char x : letters.substr(1)) {
                if (n == SuffixCount) return s;
                std::string pair;
                if (c != ' ') pair.push_back(c);
                pair.push_back(x);
                s[n++] = std::move(pair);
            }
        }
        return s;
    }();
    return suffixes;
}
}  // namespace

const std::string& DoubleExtensions::LevelToSuffix(int level) {
    if (level < 0 || level >= SuffixCount) throw Sys::IndexOutOfRangeException("level " + std::to_string(level));
    return Suffixes()[static_cast<size_t>(level)];
}

std::string DoubleExtensions::ToReadableString(double d) {
    // Written as a negated test so that NaN also gives "0".
    if (!(d > 0)) return "0";
    if (d <= 1000) return std::to_string(static_cast<long long>(d));
    // The exponent is read after rounding, so 999999 becomes "1.000E006" and shows as "1m", not
    // "1000k".
    const std::string scientific = Sys::ToString(d, "0.000E000");  // "1.235E004"
    const size_t e = scientific.find('E');
    if (e == std::string::npos || e < 5 || scientific.size() < e + 4)
        throw Sys::FormatException("unexpected scientific text " + scientific);
    float mantissa = std::strtof(scientific.substr(0, 5).c_str(), nullptr);
    const int exponent = std::atoi(scientific.substr(e + 1, 3).c_str());
    // 12350 is "1.235E004": 4 % 3 shifts the mantissa once to 12.35, and 4 / 3 picks level 1, "k".
    for (int i = 0; i < exponent % 3; ++i) mantissa *= 10.0f;
    return Sys::ToString(mantissa, "###.###") + LevelToSuffix(exponent / 3);
}

int NumberToCharArrayExtentions::ToCharsNonAlloc(int value, std::span<char> output, int start) {
    if (value < 0) throw Sys::ArgumentOutOfRangeException("value must not be negative");
    // Zero is counted apart because its logarithm is not finite.
    const int digits = value == 0 ? 1 : static_cast<int>(std::log10(static_cast<double>(value))) + 1;
    if (start < 0 || static_cast<long long>(start) + digits > static_cast<long long>(output.size()))
        throw Sys::IndexOutOfRangeException("Index was outside the bounds of the array.");
    // Filled from the last position back, since the remainder yields the lowest digit first.
    for (int i = digits - 1; i >= 0; --i) {
        output[static_cast<size_t>(start + i)] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return digits;
}

float FloatExtension::Multiplication(float value, float magnification) {
    if (value == 0 || magnification == 0) return 0;
    const float product = value * magnification;
    double magnitude = std::fabs(static_cast<double>(product));
    // The power that brings the first significant digit before the point: 1000 for 0.00123, 1 from
    // 1 upwards.
    double power = 1;
    while (magnitude * power < 1) power *= 10;
    const double scale = power * AdjustDecimal;
    const double cut = std::ceil(magnitude * scale) / scale;
    return static_cast<float>(product < 0 ? -cut : cut);
}
