#pragma once
// A shape curve scaled in time and value, and per-frame tasks that drive a
// callback with it. Same step order and contract as `FromToCurve`'s tasks,
// always forward, over a span of 1 / `speed` seconds (1 when `speed` is 0; a
// negative speed ends at the first step with only the end callback).
// `Routine` advances by scaled frame time, `UnscaledRoutine` by real frame
// time.
//
// Threading: main thread only.
#include <functional>
#include <optional>

#include "engine/animation/AnimationCurve.h"
#include "engine/tasks/Task.h"
#include "engine/Time.h"

namespace tavor {

struct WeightCurve {
    using ValueCallback = std::function<void(float value)>;
    using ProgressCallback = std::function<void(float progress, float value)>;
    using EndCallback = std::function<void()>;

    std::optional<engine::AnimationCurve> curve;  // may be absent
    float speed = 0.0f;                           // the shape is read at speed × elapsed seconds
    float weight = 0.0f;                          // value factor
    float offset = 0.0f;                          // value added

    // Ease-in-out, speed 1, weight 1, offset 0; a new curve each call.
    static WeightCurve Default();
    // Linear, speed 1, weight 1, offset 0; a new curve each call.
    static WeightCurve DefaultLinear();

    // `offset` without a curve; else curve(speed × time) × weight + offset.
    float Evaluate(float time) const;

    engine::Task Routine(const engine::Time& clock, ValueCallback callback, EndCallback end = {}) const;
    engine::Task Routine(const engine::Time& clock, ProgressCallback callback, EndCallback end = {}) const;
    engine::Task UnscaledRoutine(const engine::Time& clock, ValueCallback callback, EndCallback end = {}) const;
    engine::Task UnscaledRoutine(const engine::Time& clock, ProgressCallback callback, EndCallback end = {}) const;

private:
    static engine::Task Routine(WeightCurve self, const engine::Time& clock, bool scaled, ValueCallback callback,
                                ProgressCallback progressCallback, EndCallback end);
};

}  // namespace tavor
