/*
 * Plays a pooled particle system and reports its end by a timed wait, not by watching the
 * particles. Play and PlayThenFree hand their callback to WaitThenEnd, which keeps one wait per
 * handle: a replay that starts a new wait stops the earlier one, whose callback then does not run.
 * PlayTrailParticle uses no wait and leaves the end to the trail.
 */
#include "skills/effects/PoolableParticle.h"

#include <utility>

#include "engine/tasks/Task.h"

namespace tavor {

namespace {

void End(PoolableBase* freeFirst, const std::function<void()>& onEnd) {
    // Freed before the callback, so an onEnd that asks the pool for an effect can already be given
    // this object.
    if (freeFirst) freeFirst->SetIsUsing(false);
    if (onEnd) onEnd();
}

engine::Task Wait(double seconds, std::function<void()> onEnd, PoolableBase* freeFirst) {
    if (seconds > 0) co_await engine::WaitForSeconds(seconds);
    End(freeFirst, onEnd);
}

}  // namespace

void WaitThenEnd(engine::Component& owner, engine::TaskHandle& wait, double seconds, std::function<void()> onEnd,
                 PoolableBase* freeFirst) {
    if (wait.valid()) owner.StopTask(wait);
    // Emptied before End, because onEnd may start a new wait in this same handle; clearing it
    // afterwards would lose that wait.
    wait = {};
    if (seconds <= 0 || !owner.gameObject().activeInHierarchy()) {
        End(freeFirst, onEnd);
        return;
    }
    wait = owner.StartTask(Wait(seconds, std::move(onEnd), freeFirst));
}

void PoolableParticle::OnCopied(const engine::CopyMap& map) {
    PoolableEffect::OnCopied(map);
    // The copied reference still names the template's system; Remap points it at the copy's own.
    particleSystem = Remap(map, particleSystem);
}

void PoolableParticle::Play(std::function<void()> onEnd) {
    engine::ParticleSystem* system = particleSystem.Get();
    if (!system) {
        if (onEnd) onEnd();
        return;
    }
    system->Play(true);
    if (system->main.loop) return;
    // With overrideDuration set and duration 1.5, a system whose own duration is 5 ends after 1.5
    // seconds.
    WaitThenEnd(*this, _wait, overrideDuration ? static_cast<double>(duration) : system->main.duration,
                std::move(onEnd));
}

void PoolableParticle::PlayThenFree(std::function<void()> then) {
    engine::ParticleSystem* system = particleSystem.Get();
    if (!system) {
        End(this, then);
        return;
    }
    system->Play(true);
    if (system->main.loop) return;
    WaitThenEnd(*this, _wait, overrideDuration ? static_cast<double>(duration) : system->main.duration,
                std::move(then), this);
}

void PoolableParticle::PlayTrailParticle(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime,
                                         float animTime, float slop, TrailEnd onEnd) {
    engine::ParticleSystem* system = particleSystem.Get();
    if (!system) {
        RunTrailEnd(std::move(onEnd));
        return;
    }
    system->Play(true);
    // The trail's end calls onEnd here, so duration and overrideDuration play no part.
    PlayTrail(startPos, endPos, waitTime, animTime, std::move(onEnd), slop);
}

}  // namespace tavor
