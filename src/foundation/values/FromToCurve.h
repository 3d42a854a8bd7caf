#pragma once
// A value that maps a time onto a number between two ends along a normalised
// shape curve, and per-frame tasks that drive a callback with it.
//
// Tasks are returned unstarted; the caller runs them on its component's task
// runner. A task works on a copy of the curve value taken when it is made, so
// later changes to the caller's curve do not affect it. Each step reads the
// frame time of the given clock (`deltaTime` for the scaled tasks,
// `unscaledDeltaTime` for the unscaled ones); the clock must outlive the task.
//
// Step order: the first step runs when the task is started and already adds
// one frame of time; the last value call comes at elapsed >= `duration`, and
// the end callback one frame later. A task given no value callback ends at its
// first step without calling the end callback.
//
// Threading: main thread only. Callbacks run inside the runner's task pass
// (the first one inside `TaskRunner::Start`).
#include <functional>

#include "engine/animation/AnimationCurve.h"
#include "engine/tasks/Task.h"
#include "engine/Time.h"

namespace tavor {

struct FromToCurve {
    using ValueCallback = std::function<void(float value)>;
    using ProgressCallback = std::function<void(float progress, float value)>;
    using EndCallback = std::function<void()>;

    engine::AnimationCurve curve;  // input 0..1 (time / duration), output 0..1
    float from = 0.0f;             // value at shape output 0
    float to = 0.0f;               // value at shape output 1
    float duration = 0.0f;         // seconds the shape spans

    // Ease-in-out (3t² − 2t³), from 0 to 1 over 1 s; a new curve each call.
    static FromToCurve Default();
    // Linear, from 0 to 1 over 1 s; a new curve each call.
    static FromToCurve DefaultLinear();

    // from + (to − from) × curve(time / duration); the shape is read at 1
    // when `duration` is 0. Nothing is clamped beyond what the curve does.
    float Evaluate(float time) const;

    // Forward on scaled frame time.
    engine::Task Routine(const engine::Time& clock, ValueCallback callback, EndCallback end = {}) const;
    engine::Task Routine(const engine::Time& clock, ProgressCallback callback, EndCallback end = {}) const;
    // Forward on real frame time.
    engine::Task UnscaledRoutine(const engine::Time& clock, ValueCallback callback, EndCallback end = {}) const;
    engine::Task UnscaledRoutine(const engine::Time& clock, ProgressCallback callback, EndCallback end = {}) const;
    // Reverse (from `to` back to `from`; progress runs 1 -> 0) on scaled time.
    engine::Task RoutineReserve(const engine::Time& clock, ValueCallback callback, EndCallback end = {}) const;
    engine::Task RoutineReserve(const engine::Time& clock, ProgressCallback callback, EndCallback end = {}) const;
    // Reverse on real frame time.
    engine::Task UnscaledRoutineReserve(const engine::Time& clock, ValueCallback callback,
                                        EndCallback end = {}) const;
    engine::Task UnscaledRoutineReserve(const engine::Time& clock, ProgressCallback callback,
                                        EndCallback end = {}) const;

private:
    // Exactly one of the two callbacks is used (the value one when both are set).
    static engine::Task Routine(FromToCurve self, const engine::Time& clock, bool scaled, bool reverse,
                                ValueCallback callback, ProgressCallback progressCallback, EndCallback end);
};

}  // namespace tavor
