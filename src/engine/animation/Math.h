/*
 * Aggregates of floats or bytes with inline arithmetic, so they can be used in constant
 * expressions apart from the magnitudes. The vectors carry operators, while Color offers a lerp
 * instead and Color32 converts into Color. No operation checks its input: NaN, infinity and
 * out-of-range channels pass through.
 */
#pragma once
// Small value types of the engine: float vectors and colours.
//
// Plain values; no threading concerns.
#include <cmath>
#include <cstdint>

namespace tavor::engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    // Exact comparison, component by component without tolerance: 0.1f + 0.2f may differ from a
    // literal, and a vector holding NaN is unequal to itself.
    constexpr bool operator==(const Vector2&) const = default;
    // The squares are formed in float, so components beyond about 1.8e19 overflow and the result
    // is infinity.
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
    constexpr bool operator==(const Vector4&) const = default;
};

// Four float channels, each nominally 0..1 (nothing clamps them).
struct Color {
    // The defaults give transparent black, the same value as clear(), not opaque black.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Leaving out alpha makes the colour opaque, unlike default construction.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // Channel by channel, t not clamped.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        // Extrapolates outside 0..1: a channel going from 0.2 to 0.6 with t = 1.5 gives 0.8.
        // Easing curves that overshoot can therefore push channels out of their nominal range.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    constexpr bool operator==(const Color&) const = default;
};

// Four 8-bit channels; 255 reads as 1.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}

    // Implicit, so a Color32 can be passed where a Color is expected. It is a plain division
    // without gamma conversion: 128 becomes about 0.502. There is no conversion back here.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace tavor::engine
