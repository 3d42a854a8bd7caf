/*
 * Queues an entry's speech lines as consecutive steps, with no callbacks of their own, until the
 * cursor finds none left.
 */
#include "tutorial/controllers/BaseTutorialController.h"

namespace tavor {

void BaseTutorialController::Init(engine::GameObject* emptyObj) {
    TutorialBase::Init(emptyObj);
    ContentType = TutorialContentType::None;
}

void BaseTutorialController::LoadTutorialScenarios(TutorialInfo& tutorialInfo) {
    int next = 0;
    while (ShowSpeechBubbleGuide(tutorialInfo, next, nullptr, nullptr) != -1) {
    }
}

}  // namespace tavor
