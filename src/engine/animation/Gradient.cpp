/*
 * SetKeys sorts both key lists by time, and Evaluate samples each through the same template, then
 * joins colour and opacity. Sample relies on that order for its binary search.
 */
#include "engine/animation/Gradient.h"

#include <algorithm>

namespace tavor::engine {

namespace {

// The value at `time` from keys sorted by time; `get` reads a key's value.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Get get) {
    if (keys.empty()) return none;
    // Written so that a NaN time reads the first key.
    if (!(time > keys.front().time)) return get(keys.front());
    // From here the time lies strictly between the first and last key, so the search below finds a
    // key that has a predecessor.
    if (!(time < keys.back().time)) return get(keys.back());
    auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                 [](const Key& key, float t) { return key.time < t; });
    const Key& k1 = *next;
    if (mode == GradientMode::Fixed || k1.time == time) return get(k1);
    const Key& k0 = *(next - 1);
    float span = k1.time - k0.time;
    // Keys at 0.2 and 0.6 with time 0.3 give t = 0.25, a quarter of the way to the later key.
    float t = span > 0.0f ? (time - k0.time) / span : 1.0f;
    return get(k0) + (get(k1) - get(k0)) * t;
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{GradientColorKey(Color::white(), 0.0f), GradientColorKey(Color::white(), 1.0f)},
      alphaKeys_{GradientAlphaKey(1.0f, 0.0f), GradientAlphaKey(1.0f, 1.0f)} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, because the order of keys with equal times matters: the first is read at that time,
    // the last starts the blend after it.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    // Colour goes through Vector3 because Color lacks the arithmetic operators Sample needs.
    Vector3 rgb = Sample(colorKeys_, time, mode, Vector3(1, 1, 1), [](const GradientColorKey& key) {
        return Vector3(key.color.r, key.color.g, key.color.b);
    });
    float alpha = Sample(alphaKeys_, time, mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
    return Color(rgb.x, rgb.y, rgb.z, alpha);
}

}  // namespace tavor::engine
