#pragma once
// Colours from hexadecimal texts and from 0-255 channel values.
#include <optional>
#include <string_view>

#include "engine/animation/Math.h"

namespace tavor {

struct ColorUtils {
    // Every "0x", then every "#", is removed anywhere in the text; the first
    // three character pairs of what remains are red, green and blue in hex
    // (either case, blanks around a pair's digits allowed); opacity is 255
    // unless exactly 8 characters remain, then it is the fourth pair. Each
    // channel is divided by 255. None when fewer than 6 characters remain or
    // a pair is not a hexadecimal number.
    static std::optional<engine::Color> Color(std::string_view hex);
    // Each channel divided by 255, opacity 1; nothing clamped.
    static constexpr engine::Color Color(int r, int g, int b) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
    }
    // Each of the four divided by 255; nothing clamped.
    static constexpr engine::Color Color(int r, int g, int b, int a) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
};

}  // namespace tavor
