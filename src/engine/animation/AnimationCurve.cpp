/*
 * Evaluates a smooth curve through keys kept sorted by time. SetKeys sorts and AddKey inserts in
 * place, because Evaluate finds its segment by binary search. Times outside the keys are first
 * brought into range by Wrap, then the two neighbouring keys are blended with cubic Hermite
 * weights.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace tavor::engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Maps a time outside [start, end] into it by the given wrap mode.
float Wrap(float time, float start, float end, WrapMode mode) {
    float span = end - start;
    // Keys that all share one time also end here, since fmod by 0 gives NaN.
    if (mode == WrapMode::Clamp || !(span > 0.0f)) {
        return std::clamp(time, start, end);
    }
    float offset = std::fmod(time - start, span);
    // fmod keeps the sign of its first argument: with range 0 to 2, time -0.5 gives -0.5, moved to
    // 1.5.
    if (offset < 0.0f) offset += span;
    if (mode == WrapMode::Loop) {
        return start + offset;
    }
    // PingPong: every other span runs backwards.
    float cycles = std::floor((time - start) / span);
    // fabs makes odd negative spans count as backwards too. In range 0 to 2, time 2.5 has offset
    // 0.5 and maps to 1.5; time -0.5 has offset 1.5 and maps to 0.5.
    bool backwards = std::fmod(std::fabs(cycles), 2.0f) >= 1.0f;
    return backwards ? end - offset : start + offset;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float span = timeEnd - timeStart;
    float slope = span == 0.0f ? 0.0f : (valueEnd - valueStart) / span;
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

int AnimationCurve::AddKey(Keyframe key) {
    // Goes after keys of equal time, matching the stable sort in SetKeys.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key, ByTime);
    auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (keys_.size() == 1 || std::isnan(time)) return first.value;
    if (time < first.time) {
        time = Wrap(time, first.time, last.time, preWrapMode);
    } else if (time > last.time) {
        time = Wrap(time, first.time, last.time, postWrapMode);
    }
    // Written so that a NaN (from a wrap of an infinite time) reads the first key.
    if (!(time > first.time)) return first.value;
    if (!(time < last.time)) return last.value;

    // The segment [k0, k1] with k0.time <= time < k1.time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), ByTime);
    // The early returns leave time strictly between first and last, so `next` is neither begin nor
    // end and both keys exist.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float span = k1.time - k0.time;
    if (!(span > 0.0f)) return k1.value;
    // An infinite tangent makes a step: the value holds until k1, and the infinity stays out of
    // the sums below.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    // Tangents are slopes per unit of time, so span scales them to fit s. For a line from (0, 0)
    // to (2, 4), time 1 gives s = 0.5 and 0.5 + 2 - 0.5 = 2.
    float s = (time - k0.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace tavor::engine
