#pragma once
// Number helpers: the readable text of large counts ("12.35k", "1.5A"), digits into a caller's buffer without
// allocating, and small integer and float rules.

#include <functional>
#include <span>
#include <string>

class DoubleExtensions {
public:
    // Up to 1000 the whole number; above, four significant digits without trailing zeros and the suffix of its
    // power of a thousand: k, m, b, t, then A to Z, AA, AB and on. 0 and below give "0".
    static std::string ToReadableString(double d);
    // Level 0 "", 1 "k", 2 "m", 3 "b", 4 "t", 5 to 30 "A" to "Z", 31 "AA" ... 307 "KQ". Outside 0 to 307:
    // IndexOutOfRangeException.
    static const std::string& LevelToSuffix(int level);
};

class NumberToCharArrayExtentions {
public:
    // Writes the decimal digits of value (>= 0) into output from start on and returns their count; nothing
    // else of the buffer changes. A digit position outside the buffer is an IndexOutOfRangeException (and
    // nothing is written); a negative value is an ArgumentOutOfRangeException.
    static int ToCharsNonAlloc(int value, std::span<char> output, int start);
};

class IntExtensions {
public:
    static void Times(int count, const std::function<void(int)>& action) {
        for (int i = 0; i < count; ++i) action(i);
    }
    static bool IsEven(int value) { return (value & 1) == 0; }
};

class FloatExtension {
public:
    static inline float AdjustDecimal = 100000;
    // The product cut, away from zero, to five decimals after its first significant digit (after the point
    // when it is at least 1); 0 when either factor is 0.
    static float Multiplication(float value, float magnification);
};
