#pragma once
// A particle system as state on the engine clock: whether it emits, how
// long its particles live on, and what it was told to do.
//
// Playing, it emits for `main.duration` seconds (over and over with
// `main.loop`); each particle lives `main.startLifetime` seconds, so a
// system that stopped emitting stays alive that long after its last
// emission. A non-looping system is playing until its last particles are
// gone, then stopped. The clock is the frame's scaled delta (unscaled with
// `main.useUnscaledTime`) × `main.simulationSpeed`, taken in LateUpdate.
//
// Play: a stopped system starts from time 0, a paused one resumes, a
// playing one goes on; one not active in the hierarchy does not play. Stop: no more emission; StopEmitting lets the live
// particles run out, StopEmittingAndClear removes them. Clear removes the
// live particles (an emitting system makes new ones as it goes on). Each
// call with `withChildren` also reaches every particle system below this
// object (Play only those active in the hierarchy).
//
// Enabling the component with `main.playOnAwake` plays it (this system
// only: children have their own); disabling it stops and clears it.
//
// Records: every Play, Stop, Pause and Clear that reached this system is
// appended to `calls()`, marked when it came from a parent's call; the list
// keeps the newest kRecordedCalls (engine/animation/CallRecord.h). Plays
// and stops done by enabling and disabling are not records.
//
// Copies (Instantiate) take the settings; they start stopped with an empty
// record. The room of the record (and of the lookup of the systems below)
// is made with the system, so a pooled copy's first play allocates nothing.
//
// Threading: main thread only. No call calls back.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/CallRecord.h"
#include "engine/animation/Math.h"

namespace tavor::engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleSystemCall {
    enum class Kind { Play, Stop, Pause, Clear };
    Kind kind = Kind::Play;
    bool withChildren = true;
    bool fromParent = false;
    int64_t frame = 0;
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        double duration = 5.0;
        bool loop = true;
        float startLifetime = 5.0f;
        Color startColor = Color::white();
        // Radians about the view axis.
        float startRotation = 0.0f;
        float startSize = 1.0f;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
    };

    ParticleSystem() { Reserve(); }
    ParticleSystem(const ParticleSystem& other) : Component(other), main(other.main) { Reserve(); }

    MainModule main;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped; }
    bool isEmitting() const { return _state == State::Playing && _emitting; }
    // Emitting or with live particles (or, with children, any system below).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current emission cycle.
    double time() const { return _time; }

    const std::vector<ParticleSystemCall>& calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };

    // Room for the records and for the lookup of the systems below.
    void Reserve() {
        _calls.reserve(kRecordedCalls);
        _children.reserve(kReservedChildren);
    }
    static constexpr std::size_t kReservedChildren = 4;
    void Record(ParticleSystemCall::Kind kind, bool withChildren, bool fromParent);
    // Records and runs `step` here and, with children, on the systems below
    // (`activeOnly`: those active in the hierarchy).
    template <class Step>
    void Apply(ParticleSystemCall::Kind kind, bool withChildren, bool activeOnly, Step step);
    void DoPlay();
    void DoStop(ParticleSystemStopBehavior behavior);
    void DoPause();
    void DoClear();
    // The systems below this object (including inactive ones), in a list
    // kept for the next call.
    const std::vector<ParticleSystem*>& Children() const;
    bool SelfAlive() const;

    State _state = State::Stopped;
    bool _emitting = false;
    double _time = 0.0;
    double _particlesLeft = 0.0;  // until the last particle made so far dies
    std::vector<ParticleSystemCall> _calls;
    mutable std::vector<ParticleSystem*> _children;
};

}  // namespace tavor::engine
