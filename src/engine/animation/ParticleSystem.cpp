/*
 * Public calls go through Apply, which records the call and runs a Do step on this system and, if
 * asked, on those below. The Do steps change the state, the emitting flag and the clock;
 * LateUpdate then advances them each frame. One number, the time until the newest particle dies,
 * stands for all live particles.
 */
#include "engine/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/animation/CallRecord.h"

namespace tavor::engine {

namespace {

// Negative, NaN and infinite values become 0; used as the speed, that halts the clock.
double Seconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

void ParticleSystem::Record(ParticleSystemCall::Kind kind, bool withChildren, bool fromParent) {
    AppendCall(_calls, ParticleSystemCall{kind, withChildren, fromParent, Engine::Instance().time().frame()});
}

// Refills one shared list, so the returned reference holds its contents only until the next call.
// The Do steps that Apply runs inside its loop must not call this on the same system.
const std::vector<ParticleSystem*>& ParticleSystem::Children() const {
    _children.clear();
    gameObject().AppendComponentsInChildren(_children, true);
    std::erase(_children, const_cast<ParticleSystem*>(this));
    return _children;
}

template <class Step>
void ParticleSystem::Apply(ParticleSystemCall::Kind kind, bool withChildren, bool activeOnly, Step step) {
    // Recorded before the step runs, so a Play on an inactive system appears in the record
    // although DoPlay ignores it.
    Record(kind, withChildren, false);
    step(*this);
    if (!withChildren) return;
    for (ParticleSystem* c : Children()) {
        if (activeOnly && !c->isActiveAndEnabled()) continue;
        c->Record(kind, true, true);
        step(*c);
    }
}

void ParticleSystem::Play(bool withChildren) {
    // An inactive system cannot play.
    Apply(ParticleSystemCall::Kind::Play, withChildren, true, [](ParticleSystem& p) { p.DoPlay(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    Apply(ParticleSystemCall::Kind::Stop, withChildren, false, [behavior](ParticleSystem& p) { p.DoStop(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    Apply(ParticleSystemCall::Kind::Pause, withChildren, false, [](ParticleSystem& p) { p.DoPause(); });
}

void ParticleSystem::Clear(bool withChildren) {
    Apply(ParticleSystemCall::Kind::Clear, withChildren, false, [](ParticleSystem& p) { p.DoClear(); });
}

void ParticleSystem::DoPlay() {
    if (!isActiveAndEnabled()) return;
    // Resuming keeps the time and the emitting flag, so a system paused while its last particles
    // ran out goes on from there.
    if (_state == State::Paused) {
        _state = State::Playing;
        return;
    }
    if (_state == State::Playing) return;
    _state = State::Playing;
    _emitting = true;
    _time = 0.0;
}

void ParticleSystem::DoStop(ParticleSystemStopBehavior behavior) {
    _state = State::Stopped;
    _emitting = false;
    _time = 0.0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) _particlesLeft = 0.0;
}

void ParticleSystem::DoPause() {
    if (_state == State::Playing) _state = State::Paused;
}

void ParticleSystem::DoClear() {
    _particlesLeft = 0.0;
    // A system that only had particles left has nothing more to play.
    if (_state == State::Playing && !_emitting) _state = State::Stopped;
}

// A paused emitter counts as alive, and so does a stopped system whose particles are still running
// out.
bool ParticleSystem::SelfAlive() const {
    return (_state != State::Stopped && _emitting) || _particlesLeft > 0.0;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (SelfAlive()) return true;
    if (!withChildren) return false;
    const auto& children = Children();
    return std::any_of(children.begin(), children.end(), [](const ParticleSystem* c) { return c->SelfAlive(); });
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) DoPlay();
}

void ParticleSystem::OnDisable() { DoStop(ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::LateUpdate() {
    if (_state == State::Paused) return;
    const Time& clock = Engine::Instance().time();
    const double speed = Seconds(main.simulationSpeed);
    const double step = (main.useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime()) * speed;
    const double lifetime = Seconds(main.startLifetime);
    const double duration = std::isfinite(main.duration) && main.duration > 0 ? main.duration : 0.0;
    if (_state == State::Playing && _emitting) {
        _time += step;
        if (main.loop) {
            // Keeps the remainder: with a duration of 5, a time of 5.2 wraps to 0.2.
            if (duration > 0) _time = std::fmod(_time, duration);
            _particlesLeft = lifetime;
        } else if (_time >= duration - kTimeEpsilon) {
            // Credits the part of the step after the end. With duration 5, lifetime 2 and a time
            // of 5.3, since is 0.3 and 1.7 seconds remain.
            const double since = std::max(0.0, _time - duration);  // emission ended that long ago
            _time = duration;
            _emitting = false;
            _particlesLeft = std::max(0.0, lifetime - since);
        } else {
            _particlesLeft = lifetime;
        }
    } else {
        // Also runs for a stopped system, which is how particles left by StopEmitting die out.
        _particlesLeft = std::max(0.0, _particlesLeft - step);
    }
    // Snapping to exactly 0 lets the equality test below end the system.
    if (_particlesLeft <= kTimeEpsilon) _particlesLeft = 0.0;
    if (_state == State::Playing && !_emitting && _particlesLeft == 0.0) _state = State::Stopped;
}

}  // namespace tavor::engine
