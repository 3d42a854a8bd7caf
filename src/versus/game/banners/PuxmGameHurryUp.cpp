/*
 * Shows a banner for a limited time; a new call stops the pending hide before starting its own, so
 * an older timer cannot cut the latest showing short.
 */
#include "versus/game/banners/PuxmGameHurryUp.h"

namespace tavor {

void PuxmGameHurryUp::OnStart() {
    StopTask(_coTimeCheck);
    gameObject().SetActive(false);
}

void PuxmGameHurryUp::ShowHurryUp() {
    gameObject().SetActive(true);
    StopTask(_coTimeCheck);
    if (engine::TweenAlpha* tween = tcgHurryUp.Get()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    _coTimeCheck = StartTask(TimeCheck());
}

engine::Task PuxmGameHurryUp::TimeCheck() {
    co_await engine::WaitForSeconds(waitTime);
    gameObject().SetActive(false);
}

}  // namespace tavor
