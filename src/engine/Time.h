#pragma once
// The engine clock. One `Time` is owned by the frame loop; nothing here reads
// the wall clock: time moves only when the loop calls `BeginFrame`.
//
// Threading: main thread only. No call ever calls back.
//
// Arithmetic: scaled and unscaled times are compensated sums of the frame
// deltas, and fixed time is an integer step count times the step length, so
// neither drifts over long runs. Comparisons against due times use
// `kTimeEpsilon` so that, for example, 0.02-s steps over 1.0 s give exactly 50.
#include <cstdint>

namespace tavor::engine {

// Slack used when comparing elapsed time with a due time (seconds).
inline constexpr double kTimeEpsilon = 1e-9;

class Time {
public:
    // Frames begun so far (0 before the first `BeginFrame`).
    int64_t frame() const { return _frame; }
    // This frame's scaled step, capped at `maximumDeltaTime`; inside a fixed
    // step it reads `fixedDeltaTime`, as fixed-update code expects.
    double deltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    // This frame's step as handed to `BeginFrame`, unaffected by time scale.
    double unscaledDeltaTime() const { return _unscaledDeltaTime; }
    double timeScale() const { return _timeScale; }
    // Negative or non-finite scales are taken as 0 (time stands still).
    void SetTimeScale(double scale);
    // Scaled seconds since start; inside a fixed step it reads `fixedTime`.
    double time() const { return _inFixedStep ? fixedTime() : _time.value; }
    // Unscaled seconds since start (sum of unscaled deltas).
    double unscaledTime() const { return _unscaledTime.value; }
    // Unscaled seconds since start; advances with every frame's unscaled
    // delta (there is no wall clock behind it).
    double realtimeSinceStartup() const { return _unscaledTime.value; }

    double fixedDeltaTime() const { return _fixedDeltaTime; }
    // Non-positive or non-finite lengths are ignored. Fixed time already run
    // is kept; later steps use the new length.
    void SetFixedDeltaTime(double seconds);
    // Scaled time reached by the fixed steps run so far.
    double fixedTime() const { return _fixedBase + static_cast<double>(_fixedSteps) * _fixedDeltaTime; }
    bool inFixedStep() const { return _inFixedStep; }

    double maximumDeltaTime() const { return _maximumDeltaTime; }
    // Non-positive or non-finite values are ignored.
    void SetMaximumDeltaTime(double seconds);

    // Loop side. Starts a frame: frame++, sets the deltas and advances the
    // times. Negative or non-finite deltas count as 0.
    void BeginFrame(double unscaledDelta);
    // How many fixed steps the elapsed scaled time asks for now (0 or more).
    // Bounded by maximumDeltaTime / fixedDeltaTime (+1) per frame.
    int FixedStepsDue() const;
    // Around each fixed step: Begin advances fixedTime by one step and makes
    // deltaTime/time read the fixed values until End.
    void BeginFixedStep();
    void EndFixedStep();

private:
    // Kahan-compensated running sum.
    struct Sum {
        double value = 0;
        double carry = 0;
        void Add(double x);
    };

    int64_t _frame = 0;
    double _deltaTime = 0;
    double _unscaledDeltaTime = 0;
    double _timeScale = 1.0;
    Sum _time;
    Sum _unscaledTime;
    double _fixedDeltaTime = 0.02;
    double _fixedBase = 0;   // fixed time when the step length last changed
    int64_t _fixedSteps = 0; // steps run since then
    bool _inFixedStep = false;
    double _maximumDeltaTime = 1.0 / 3.0;
};

}  // namespace tavor::engine
