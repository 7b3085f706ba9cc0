/*
 * Plain value arithmetic: operators work channel by channel and return new values, and only += and
 * -= change their left side. Equality compares floats exactly, so two results reached by different
 * sums can differ in the last bit and test unequal. Conversions between two and three dimensions
 * are spelled out by the caller: going up sets z to 0, going down drops it.
 */
#pragma once
// Small value types shared by the rules and the presentation: positions in board units,
// cells, colours. Plain aggregates, no hidden state.
#include <cmath>
#include <cstdint>

namespace Core {

struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // s must be nonzero for a finite result; nothing is tested here.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vector2 never turns into a Vector3 unnoticed in a call or an assignment.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.f) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector2Int {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Channels are not clamped: a difference may be negative, which lets start + (end - start) * t
    // blend downwards as well as upwards.
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
};

constexpr float PI = 3.14159265358979323846f;

// t is not clamped, so values outside 0..1 extrapolate: Lerp(10, 20, 0.25) is 12.5 and Lerp(10,
// 20, 1.5) is 25.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace Core
