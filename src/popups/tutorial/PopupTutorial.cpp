/*
 * Shows the rich text labelled with the tutorial id; without an id the message keeps its previous
 * text.
 */
#include "popups/tutorial/PopupTutorial.h"

#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void PopupTutorial::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    // Points the copy at its own text object instead of the template's.
    messageText = Remap(map, messageText);
}

void PopupTutorial::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    _tutorialId = args != nullptr ? args->TutorialId : std::string();
    if (messageText && !_tutorialId.empty()) {
        messageText->text = reward_looks::RichText("Tutorial_Explain", _tutorialId, messageText->fontSize);
    }
}

}  // namespace tavor
