#pragma once
// An animation clip as the engine sees it without pixels: a name, a length
// and whether it loops. Animator states and legacy animations take their
// lengths from clips.
//
// Plain value; no threading concerns.
#include <string>

namespace tavor::engine {

struct AnimationClip {
    std::string name{};
    double length = 0.0;  // seconds
    bool isLooping = false;

    bool operator==(const AnimationClip&) const = default;
};

}  // namespace tavor::engine
