/*
 * Evaluate clamps progress to 0..1 first, then picks one formula by enumerator, so the formulas
 * and the helpers behind them work on values inside that range. The bounce and elastic families
 * each rest on one out curve: the in form mirrors it, and the in-out form joins both halves
 * through InOutFrom. Nothing here keeps state.
 */
#include "engine/animation/Ease.h"

#include <cmath>
#include <numbers>

namespace tavor::engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the back eases (about 10 %).
constexpr float kBack = 1.70158f;
// InOutBack draws each half at half height, which would halve the overshoot too. The larger factor
// (about 2.595) brings it back to about 10 % of the whole range.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal curvature that meet at 1. The first rises from 0 to 1 at t = 1/2.75;
// each later one is shifted to its own low point (0.75, 0.9375, 0.984375) and climbs back to 1.
// The tests must stay in ascending order, since each relies on the earlier ones having failed.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The ends are returned as they are because the formula misses 1: at t = 1 it would give about
    // 1.0005.
    if (t <= 0.0f || t >= 1.0f) return t;
    // A sine of period 0.3 under a decay of 2^(-10t), settling on 1. The 0.75 shift makes the sine
    // -1 at t = 0, so the curve starts at 0.
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

// In-out from an out ease: the in half is the out ease mirrored.
template <class Out>
float InOutFrom(Out out, float t) {
    // With OutBounce, t = 0.25 gives (1 - 0.765625) / 2 = 0.117 and t = 0.75 gives 0.883; the
    // halves meet at 0.5.
    return t < 0.5f ? (1.0f - out(1.0f - 2.0f * t)) * 0.5f : (1.0f + out(2.0f * t - 1.0f)) * 0.5f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // NaN too
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        // Negative early on: t = 0.5 gives about -0.088.
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            return t < 0.5f ? u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f
                            : ((u - 2.0f) * (u - 2.0f) * ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOutFrom(OutBounce, t);
        case Ease::InElastic: return 1.0f - OutElastic(1.0f - t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutFrom(OutElastic, t);
    }
    // Reached only by a value that is no enumerator; it reads as linear.
    return t;
}

std::string_view ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
    }
    return "?";
}

}  // namespace tavor::engine
