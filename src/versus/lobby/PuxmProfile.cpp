/*
 * Puts nickname, badge and thumbnail into the card's views, either all at once from the installed
 * source or one by one through the setters.
 */
#include "versus/lobby/PuxmProfile.h"

namespace tavor {

void PuxmProfile::Start() {
    if (ProfileIcon* icon = profileIcon.Get()) icon->SetDefaultUI(profileType == ProfileType::MyInfo);
}

// A copy (a list row made from a template) points into its own objects.
void PuxmProfile::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    textUserName = Remap(map, textUserName);
    profileIcon = Remap(map, profileIcon);
}

// Does nothing for another player's card or before a source is set, so the views keep what they
// showed.
void PuxmProfile::SetUserInfo() {
    if (profileType != ProfileType::MyInfo || !_myCard) return;
    const MyCard card = _myCard();
    SetData(card.nickname);
    // The pointer leads into the local card and is valid only until this method returns; null
    // stands for no worn badge.
    SetBadgeIcon(card.badge ? &*card.badge : nullptr);
    if (ProfileIcon* icon = profileIcon.Get()) icon->SetGameCharacterThumbnail(card.thumbnail);
}

void PuxmProfile::SetData(const std::string& nickname) {
    if (engine::Text* text = textUserName.Get()) text->text = nickname;
}

void PuxmProfile::SetBadgeIcon(const proto::UserBadgeData* badge) {
    if (ProfileIcon* icon = profileIcon.Get()) icon->SetBadge(badge);
}

void PuxmProfile::SetThumbnail(const std::string& thumbnail) {
    if (ProfileIcon* icon = profileIcon.Get()) icon->SetGameCharacterThumbnail(thumbnail);
}

}  // namespace tavor
