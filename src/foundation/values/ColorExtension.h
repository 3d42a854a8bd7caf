#pragma once
#include "engine/animation/Math.h"

namespace tavor {

struct ColorExtension {
    // The colour's red, green and blue with opacity `a`.
    static constexpr engine::Color Alpha(engine::Color color, float a) { return {color.r, color.g, color.b, a}; }
};

}  // namespace tavor
