/*
 * Builds the scenario step that opens the tip popup and waits for it to close. The step's two
 * callbacks and the popup's close callback share one heap flag, which stays valid after this
 * function has returned.
 */
#include "tutorial/runner/TutorialTipStep.h"

#include <memory>
#include <string>

#include "tutorial/runner/TutorialTipArgs.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

bool IsTipPopupEntry(const TutorialInfo& tutorialInfo) {
    return tutorialInfo.baseData.tutorialtype() == proto::TUTORIAL_TYPE_POPUP_IMAGE;
}

ScenarioData TutorialTipPopupStep(const TutorialInfo& tutorialInfo) {
    const std::string key =
        tutorialInfo.detailList.empty() ? std::string() : tutorialInfo.detailList.front().tutorialmsgkey();
    // Starts true for an empty key, so the wait is over although beforeEvent opens nothing.
    auto closed = std::make_shared<bool>(key.empty());
    ScenarioData step;
    step.beforeEvent = [key, closed] {
        if (key.empty()) return;
        PopupManager* stack = PopupManager::GetInstance();
        if (stack == nullptr) {
            *closed = true;
            return;
        }
        stack->Open(kTutorialTipPopupName, PopupParam(PopupTutorialArgs{key}),
                    [closed](PopupHandle&) { *closed = true; }, true, POPUP_DEPTH::DEFAULT);
    };
    step.waitForEvent = [closed](bool& success) {
        // Success is reported on every poll; the return value alone tells whether the popup has
        // closed.
        success = true;
        return *closed;
    };
    return step;
}

}  // namespace tavor
