#pragma once
// The controller of screens without one of their own: it shows the entry's
// speech lines one after another.
//
// Threading: main thread only.
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

class BaseTutorialController final : public TutorialBase {
public:
    BaseTutorialController() = default;
    BaseTutorialController(const BaseTutorialController&) = default;

    void Init(engine::GameObject* emptyObj) override;

protected:
    void LoadTutorialScenarios(TutorialInfo& tutorialInfo) override;
};

}  // namespace tavor
