#pragma once
#include "engine/animation/Math.h"

namespace tavor {

// Vectors of one repeated number.
struct VectorUtil {
    static constexpr engine::Vector2 Two(float v) { return {v, v}; }
    static constexpr engine::Vector3 Three(float v) { return {v, v, v}; }
    static constexpr engine::Vector4 Four(float v) { return {v, v, v, v}; }
};

}  // namespace tavor
