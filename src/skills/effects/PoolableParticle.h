#pragma once
// The pooled particle effect. `Play` plays its particle system with the
// systems below it; a looping system never ends (the object stays in use
// until a caller frees it); any other ends after `duration` seconds of
// scaled time when `overrideDuration` is set, else after the system's own
// duration. Without a system, or when its object is not active in the
// hierarchy (nothing can run on it), `onEnd` runs at once.
//
// Threading: main thread only. `onEnd` runs in the engine's task pass, or
// inside `Play` for an effect that ends at once (a zero duration included).
#include <functional>

#include "engine/animation/Math.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/Object.h"
#include "engine/tasks/TaskRunner.h"
#include "skills/effects/PoolableEffect.h"

namespace tavor {

class PoolableParticle : public PoolableEffect {
public:
    PoolableParticle() = default;
    PoolableParticle(const PoolableParticle& other)
        : PoolableEffect(other),
          particleSystem(other.particleSystem),
          overrideDuration(other.overrideDuration),
          duration(other.duration) {}

    void Play(std::function<void()> onEnd);
    // Play, and at its end the effect leaves use first, then `then` runs
    // (the effect manager's plays: no wrapping callback to make).
    void PlayThenFree(std::function<void()> then);
    // Plays the system, then moves along the trail; the trail's end calls
    // `onEnd`. Without a system only `onEnd`, at once.
    void PlayTrailParticle(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime, float animTime,
                           float slop, TrailEnd onEnd);

    void SetOverrideDuration(bool value) { overrideDuration = value; }
    void SetDuration(float value) { duration = value; }
    engine::ParticleSystem* ParticleSystem() const { return particleSystem.Get(); }

    engine::Ref<engine::ParticleSystem> particleSystem;
    bool overrideDuration = false;
    float duration = 0.0f;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::TaskHandle _wait;
};

// Runs `onEnd` after `seconds` of scaled time on `owner` (at once for 0 or
// less, or when nothing can run on the owner); a wait still running is
// stopped first. The kinds' plays share it. `freeFirst`, when set, leaves use
// just before `onEnd`.
void WaitThenEnd(engine::Component& owner, engine::TaskHandle& wait, double seconds, std::function<void()> onEnd,
                 PoolableBase* freeFirst = nullptr);

}  // namespace tavor
