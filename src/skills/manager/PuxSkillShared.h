#pragma once
// Small pieces the skill manager's sources share.
//
// Threading: main thread only.
#include <cstdint>

#include "engine/Transform.h"
#include "engine/animation/Math.h"

namespace tavor::skill_shared {

// Values of a stage's rule.playType: limited by time, or by the pills moved.
inline constexpr std::int32_t kPlayTypeTime = 1;
inline constexpr std::int32_t kPlayTypeCapsules = 2;

// The world position of `t` on the board's plane.
inline engine::Vector2 WorldOf(const engine::Transform& t) {
    const engine::Vector3 p = t.position();
    return {p.x, p.y};
}

}  // namespace tavor::skill_shared
