/*
 * Plain float values passed by copy: the arithmetic operators return new values, and only += and
 * -= change their operand. Equality compares components exactly, so computed results are better
 * compared with a tolerance, as Mathf::Approximately does for single floats. Functions that need a
 * square root are not constexpr, while construction and basic arithmetic are.
 */
#pragma once
// Small value types of the engine: vectors, colours and rectangles, with the float arithmetic the game uses.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; compare it with a squared limit, such as
    // 25 for a length of 5.
    float SqrMagnitude() const { return x * x + y * y; }
    // The vector scaled to length 1; a (near) zero vector stays zero.
    Vector2 Normalized() const {
        float m = Magnitude();
        // The threshold avoids dividing by a length of zero or nearly so. (3, 4) has length 5 and
        // gives (0.6, 0.8).
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d{target.x - current.x, target.y - current.y};
        float m = d.Magnitude();
        // Returning the target itself makes repeated steps land on it exactly, without overshoot.
        // The zero test matters when maxDelta is negative, where the first test fails and the
        // division below would be by zero. From (0, 0) to (3, 4) with maxDelta 2, the result is
        // (1.2, 1.6).
        if (m <= maxDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
    }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected, with z becoming 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    constexpr Vector2 XY() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        // Scales the whole offset once: from z 0 to z 10 with maxDelta 4 the factor is 0.4, giving
        // z 4.
        return current + d * (maxDelta / m);
    }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// An RGBA colour with float channels from 0 to 1.
struct Color {
    // Alpha starts at 1, so a default colour is opaque black, not Clear().
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 8-bit channels (0-255 each).
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Tints channel by channel, alpha included, without clamping: two alphas of 0.5 give 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // The minimum edges are inside and the maximum edges outside, so of two rectangles spanning x
    // 0 to 10 and 10 to 20, only the second holds x 10. A zero or negative size contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

namespace Mathf {
constexpr float PI = 3.14159265358979f;
// The upper bound is applied last and wins if the bounds are swapped: Clamp(5, 8, 3) gives 3.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
// Never extrapolates, since t is clamped: from 10 to 20, t 0.25 gives 12.5 and t 2 gives 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Steps of 3 from 0 to 10 give 3, 6, 9 and then exactly 10. A negative maxDelta moves away from
// the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude: around 1000 it is about 0.001. The tiny
    // second term keeps it above zero, so that 0 and 0 pass the strict comparison. Against 0 the
    // test is very tight, and 1e-7 does not match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8);
}
// Rounding down makes negative input wrap upwards: Repeat(-1, 4) is -1 + 4 = 3, and Repeat(9, 4)
// is 1. The clamp catches rounding that strays outside the range. The length must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
}  // namespace Mathf

}  // namespace Engine
