/*
 * Reads a shape curve at a scaled time and plays it over successive frames. The public task forms
 * all forward to one private coroutine, filling in either the value or the progress callback. That
 * coroutine holds its own copy of the curve settings, so the original may change or go away
 * meanwhile, but it keeps `clock` by reference, which must outlive the task.
 */
#include "foundation/values/WeightCurve.h"

#include <algorithm>

namespace tavor {

WeightCurve WeightCurve::Default() {
    return WeightCurve{engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 1.0f, 0.0f};
}

WeightCurve WeightCurve::DefaultLinear() {
    return WeightCurve{engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 1.0f, 0.0f};
}

float WeightCurve::Evaluate(float time) const {
    if (!curve) return offset;
    return curve->Evaluate(speed * time) * weight + offset;
}

engine::Task WeightCurve::Routine(WeightCurve self, const engine::Time& clock, bool scaled, ValueCallback callback,
                                  ProgressCallback progressCallback, EndCallback end) {
    if (!callback && !progressCallback) {
        co_return;
    }
    const float span = self.speed == 0.0f ? 1.0f : 1.0f / self.speed;
    float elapsed = 0.0f;
    for (;;) {
        // The end is tested before time is added, so the step that passes the span still reports a
        // value and `end` follows one step later. With speed 1 and frames of 0.6 s, callbacks come
        // at 0.6 and 1.2, then `end`.
        if (elapsed > span) {
            if (end) end();
            co_return;
        }
        elapsed += static_cast<float>(scaled ? clock.deltaTime() : clock.unscaledDeltaTime());
        if (callback) {
            callback(self.Evaluate(elapsed));
        } else {
            // Progress is capped at 1, but the value is read at the uncapped time.
            progressCallback(std::min(elapsed / span, 1.0f), self.Evaluate(elapsed));
        }
        co_await engine::NextFrame();
    }
}

engine::Task WeightCurve::Routine(const engine::Time& clock, ValueCallback callback, EndCallback end) const {
    return Routine(*this, clock, true, std::move(callback), {}, std::move(end));
}
engine::Task WeightCurve::Routine(const engine::Time& clock, ProgressCallback callback, EndCallback end) const {
    return Routine(*this, clock, true, {}, std::move(callback), std::move(end));
}
engine::Task WeightCurve::UnscaledRoutine(const engine::Time& clock, ValueCallback callback, EndCallback end) const {
    return Routine(*this, clock, false, std::move(callback), {}, std::move(end));
}
engine::Task WeightCurve::UnscaledRoutine(const engine::Time& clock, ProgressCallback callback,
                                          EndCallback end) const {
    return Routine(*this, clock, false, {}, std::move(callback), std::move(end));
}

}  // namespace tavor
