/*
 * Follows the running tutorial from its manager down to the speech bubble and presses it, giving
 * up at the first link that is absent.
 */
#include "client/versus/VersusBackKeyParts.h"

#include "client/tutorial/Tutorials.h"
#include "engine/ui/Button.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

bool PressSpeechBubble() {
    TutorialManager* manager = LiveTutorialManager();
    TutorialBase* controller = manager ? manager->CurTutorialController() : nullptr;
    TutorialSpeechBubbleGuide* bubble = controller ? controller->SpeechBubbleGuide.Get() : nullptr;
    if (!bubble || !bubble->IsShow()) return false;
    engine::Button* area = bubble->ClickArea.Get();
    // The button's own answer is passed on.
    return area && area->Click();
}

}  // namespace tavor
