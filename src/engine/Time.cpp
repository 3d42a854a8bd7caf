#include "engine/Time.h"

#include <cmath>

namespace tavor::engine {

void Time::Sum::Add(double x) {
    const double y = x - carry;
    const double t = value + y;
    carry = (t - value) - y;
    value = t;
}

void Time::SetTimeScale(double scale) {
    _timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0;
}

void Time::SetFixedDeltaTime(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    _fixedBase = fixedTime();
    _fixedSteps = 0;
    _fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    _maximumDeltaTime = seconds;
}

void Time::BeginFrame(double unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    ++_frame;
    _unscaledDeltaTime = unscaledDelta;
    double scaled = unscaledDelta * _timeScale;
    if (scaled > _maximumDeltaTime) scaled = _maximumDeltaTime;
    _deltaTime = scaled;
    _time.Add(scaled);
    _unscaledTime.Add(unscaledDelta);
}

int Time::FixedStepsDue() const {
    // Steps are counted in units of the step length; the epsilon (relative to
    // one step) absorbs rounding in the frame sum.
    const double ahead = (_time.value - fixedTime()) / _fixedDeltaTime;
    if (!(ahead > -1e-6)) return 0;
    const double steps = std::floor(ahead + 1e-6);
    // maximumDeltaTime bounds how far a frame moves time, so this stays
    // small; the clamp guards against a step length changed to something tiny.
    if (steps > 1e6) return 1000000;
    return static_cast<int>(steps);
}

void Time::BeginFixedStep() {
    ++_fixedSteps;
    _inFixedStep = true;
}

void Time::EndFixedStep() { _inFixedStep = false; }

}  // namespace tavor::engine
