#pragma once
// A shape curve: keys of (time, value, in-slope, out-slope), evaluated by
// cubic Hermite interpolation between neighbouring keys. Outside its keys the
// curve follows its wrap modes (clamp by default: the end key's value).
// An infinite slope on either side of a segment holds the left key's value
// over that segment (a step).
//
// Plain value: copying copies the keys. No threading concerns.
#include <vector>

namespace tavor::engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

enum class WrapMode {
    Clamp,     // hold the end key's value
    Loop,      // repeat the key range
    PingPong,  // repeat it forwards and backwards
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time (stable for equal times).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Two keys with slope (value1 − value0) / (time1 − time0) on both.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Two keys with slopes 0: 3t² − 2t³ between 0 and 1.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys; the key's value for one key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    // Inserts in time order; returns the key's index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    int length() const { return static_cast<int>(keys_.size()); }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace tavor::engine
