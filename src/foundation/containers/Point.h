#pragma once
// A pair of 32-bit integers: board cells, cell sizes and fixed-point board
// positions. Arithmetic is component by component and wraps on overflow.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>

#include "engine/animation/Math.h"

namespace tavor {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    friend constexpr Point operator+(Point a, Point b) { return {Add(a.x, b.x), Add(a.y, b.y)}; }
    friend constexpr Point operator-(Point a, Point b) { return {Sub(a.x, b.x), Sub(a.y, b.y)}; }
    // Each float component is truncated toward zero first (NaN reads 0,
    // values beyond the 32-bit range read its nearest end).
    friend constexpr Point operator-(Point a, engine::Vector2 v) {
        return {Sub(a.x, Truncate(v.x)), Sub(a.y, Truncate(v.y))};
    }
    friend constexpr Point operator*(std::int32_t n, Point p) { return {Mul(n, p.x), Mul(n, p.y)}; }
    friend constexpr Point operator*(Point p, std::int32_t n) { return {Mul(p.x, n), Mul(p.y, n)}; }
    // Truncating division; a divisor of 0 gives (0, 0), and the smallest
    // value divided by −1 stays the smallest value.
    friend constexpr Point operator/(Point p, std::int32_t n) { return {Div(p.x, n), Div(p.y, n)}; }

    friend constexpr bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }

    // True only for another `Point` with equal components.
    template <class T>
    constexpr bool Equals(const T& other) const {
        if constexpr (std::is_same_v<std::remove_cvref_t<T>, Point>) {
            return *this == other;
        } else {
            return false;
        }
    }

    // (x << 16) + y, wrapping in 32 bits.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) << 16) + static_cast<std::uint32_t>(y));
    }

    // √(x² + y²), the sum formed in wrapping 32-bit integers first.
    float magnitude() const {
        std::int32_t sum = Add(Mul(x, x), Mul(y, y));
        return std::sqrt(static_cast<float>(sum));
    }

private:
    static constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t Div(std::int32_t a, std::int32_t b) {
        if (b == 0) return 0;
        if (b == -1) return Sub(0, a);  // wraps for the smallest value
        return a / b;
    }
    static constexpr std::int32_t Truncate(float v) {
        if (v != v) return 0;
        if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
        if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(v);
    }
};

}  // namespace tavor

template <>
struct std::hash<tavor::Point> {
    std::size_t operator()(const tavor::Point& p) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(p.GetHashCode()));
    }
};
