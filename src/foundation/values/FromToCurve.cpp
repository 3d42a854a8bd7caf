/*
 * Maps time to a value through a shape curve and plays that mapping frame by frame. The public
 * task methods all forward to one private coroutine, differing in the clock reading, the direction
 * and which callback slot they fill. That coroutine keeps its own running time and calls Evaluate
 * once per frame.
 */
#include "foundation/values/FromToCurve.h"

#include <algorithm>

namespace tavor {

FromToCurve FromToCurve::Default() {
    return FromToCurve{engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 1.0f, 1.0f};
}

FromToCurve FromToCurve::DefaultLinear() {
    return FromToCurve{engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 1.0f, 1.0f};
}

float FromToCurve::Evaluate(float time) const {
    // The zero test avoids a division by zero. With from 10, to 20, duration 2 and time 0.5 the
    // shape is read at 0.25; a linear shape then gives 12.5.
    float s = duration == 0.0f ? 1.0f : time / duration;
    return from + (to - from) * curve.Evaluate(s);
}

// Static, with the curve passed by value, so the coroutine frame owns its copy and does not depend
// on the caller's object after a suspension; the clock stays a reference.
engine::Task FromToCurve::Routine(FromToCurve self, const engine::Time& clock, bool scaled, bool reverse,
                                  ValueCallback callback, ProgressCallback progressCallback, EndCallback end) {
    if (!callback && !progressCallback) {
        co_return;
    }
    float elapsed = 0.0f;
    for (;;) {
        // The test comes before time is added, so the step that passes the duration still reports
        // a value. Duration 1 with frames of 0.5 reports at 0.5, 1.0 and 1.5, then ends on the
        // fourth step.
        if (elapsed > self.duration) {
            if (end) end();
            co_return;
        }
        elapsed += static_cast<float>(scaled ? clock.deltaTime() : clock.unscaledDeltaTime());
        // Not clamped: in the example above the last reverse step evaluates the shape at -0.5, so
        // the final value rests on how the curve behaves outside its keys.
        float t = reverse ? self.duration - elapsed : elapsed;
        if (callback) {
            callback(self.Evaluate(t));
        } else {
            float progress = self.duration == 0.0f ? 1.0f : std::min(elapsed / self.duration, 1.0f);
            if (reverse) progress = 1.0f - progress;
            progressCallback(progress, self.Evaluate(t));
        }
        co_await engine::NextFrame();
    }
}

// The empty braces leave the progress slot unset; the overloads taking a ProgressCallback leave
// the value slot unset instead, which is how the coroutine tells them apart.
engine::Task FromToCurve::Routine(const engine::Time& clock, ValueCallback callback, EndCallback end) const {
    return Routine(*this, clock, true, false, std::move(callback), {}, std::move(end));
}
engine::Task FromToCurve::Routine(const engine::Time& clock, ProgressCallback callback, EndCallback end) const {
    return Routine(*this, clock, true, false, {}, std::move(callback), std::move(end));
}
engine::Task FromToCurve::UnscaledRoutine(const engine::Time& clock, ValueCallback callback, EndCallback end) const {
    return Routine(*this, clock, false, false, std::move(callback), {}, std::move(end));
}
engine::Task FromToCurve::UnscaledRoutine(const engine::Time& clock, ProgressCallback callback,
                                          EndCallback end) const {
    return Routine(*this, clock, false, false, {}, std::move(callback), std::move(end));
}
engine::Task FromToCurve::RoutineReserve(const engine::Time& clock, ValueCallback callback, EndCallback end) const {
    return Routine(*this, clock, true, true, std::move(callback), {}, std::move(end));
}
engine::Task FromToCurve::RoutineReserve(const engine::Time& clock, ProgressCallback callback,
                                         EndCallback end) const {
    return Routine(*this, clock, true, true, {}, std::move(callback), std::move(end));
}
engine::Task FromToCurve::UnscaledRoutineReserve(const engine::Time& clock, ValueCallback callback,
                                                 EndCallback end) const {
    return Routine(*this, clock, false, true, std::move(callback), {}, std::move(end));
}
engine::Task FromToCurve::UnscaledRoutineReserve(const engine::Time& clock, ProgressCallback callback,
                                                 EndCallback end) const {
    return Routine(*this, clock, false, true, {}, std::move(callback), std::move(end));
}

}  // namespace tavor
