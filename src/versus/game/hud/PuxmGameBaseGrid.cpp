/*
 * Restarts one tween per hit and keeps a single end task, so hits in quick succession prolong the
 * shake: one at 0.3 s moves the end to 0.8 s.
 */
#include "versus/game/hud/PuxmGameBaseGrid.h"

#include "engine/Engine.h"

namespace tavor {

void PuxmGameBaseGrid::ShakeBoard() {
    engine::TweenPosition* tween = shakeTween.Get();
    if (!tween) return;
    tween->ResetToBeginning();
    tween->PlayForward();
    StopTask(_coTimeCheck);
    _coTimeCheck = StartTask(CoShakeEnd());
}

bool PuxmGameBaseGrid::IsShaking() const { return engine::Engine::Instance().tasks().IsRunning(_coTimeCheck); }

engine::Task PuxmGameBaseGrid::CoShakeEnd() {
    auto wait = engine::WaitForSeconds(kShakeSeconds);
    co_await wait;
    if (engine::TweenPosition* tween = shakeTween.Get()) {
        // Stopping the tween mid-swing would leave the frame displaced, so its position is set
        // back by hand.
        tween->transform().localPosition = tween->from;
        tween->SetEnabled(false);
    }
}

}  // namespace tavor
