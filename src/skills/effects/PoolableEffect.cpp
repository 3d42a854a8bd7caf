/*
 * Moves a pooled object along a path, one step per frame, and runs its end step. PlayTrail stores
 * the timing and subscribes TrailStep, which waits, moves and finally calls RunTrailEnd; the kinds
 * also call that directly when they have no visual to play.
 */
#include "skills/effects/PoolableEffect.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"

namespace tavor {

void PoolableEffect::OnCopied(const engine::CopyMap& map) {
    PoolableBase::OnCopied(map);
    changeImg = Remap(map, changeImg);
    objActive = Remap(map, objActive);
}

void PoolableEffect::PlayTrail(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime, float animTime,
                               TrailEnd onEnd, float slop) {
    _waitTime = waitTime;
    _animTime = animTime;
    _onEnd = std::move(onEnd);
    _waited = 0.0;
    _moved = 0.0;
    // Hidden even for a zero wait, so that TrailStep finds it inactive and fires the sound once.
    if (engine::GameObject* shown = objActive.Get()) shown->SetActive(false);
    _path.InitData(startPos, endPos, slop);
    updateDisposable.Dispose();
    // A zero interval ticks once per frame, from the next frame on.
    updateDisposable = engine::Interval(engine::Engine::Instance().tasks(), 0.0, [this](std::int64_t) { TrailStep(); });
}

void PoolableEffect::TrailStep() {
    const double dt = engine::Engine::Instance().time().deltaTime();
    _waited += dt;
    // With a wait of 0.1 and steps of 0.04, the third tick (0.12) is the first to move, by 0.04.
    if (_waitTime >= _waited) return;
    if (engine::GameObject* shown = objActive.Get(); shown && !shown->activeSelf()) {
        if (delayTrailSound) delayTrailSound();
        shown->SetActive(true);
    }
    _moved += dt;
    const float t = static_cast<float>(_moved / _animTime);
    // Squaring makes the motion speed up: at half the time the path parameter is only 0.25.
    transform().SetPosition(_path.GetPosition(t * t));
    if (_animTime <= _moved) {
        // Subscription and end step are both let go first, since the end may start a new trail
        // here that sets them again.
        updateDisposable.Dispose();
        RunTrailEnd(std::exchange(_onEnd, TrailEnd()));
    }
}

void PoolableEffect::RunTrailEnd(TrailEnd onEnd) {
    if (onEnd.freeObject) SetIsUsing(false);
    if (onEnd.callBack) onEnd.callBack();
    if (onEnd.arrive) {
        // Checked after callBack, which may have destroyed the player.
        if (engine::Component* player = onEnd.player.Get()) onEnd.arrive(*player, onEnd.at, onEnd.code);
    }
}

}  // namespace tavor
