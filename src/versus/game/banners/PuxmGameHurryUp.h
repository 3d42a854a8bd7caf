#pragma once
// The hurry-up banner of the versus game: shown with its alpha tween
// restarted, hidden `waitTime` seconds later; shown again meanwhile, it
// restarts and stays `waitTime` from the latest call.
//
// Threading: main thread only; the timer is this widget's task.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Task.h"

namespace tavor {

class PuxmGameHurryUp final : public engine::Component {
public:
    engine::Ref<engine::TweenAlpha> tcgHurryUp;
    float waitTime = 2.0f;

    // Hides the banner.
    void OnStart();
    void ShowHurryUp();
    bool IsShown() const { return gameObject().activeSelf(); }

private:
    engine::Task TimeCheck();

    engine::TaskHandle _coTimeCheck;
};

}  // namespace tavor
