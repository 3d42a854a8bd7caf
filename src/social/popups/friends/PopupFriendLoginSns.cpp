/*
 * Links the two social-account buttons to the friend store: their results end in one shared pulse
 * that signals it, and showing the popup has both buttons refresh their status first.
 */
#include "social/popups/friends/PopupFriendLoginSns.h"

namespace tavor {

PopupFriendLoginSns::PopupFriendLoginSns(const PopupFriendLoginSns& other)
    : PopupBase(other),
      HookOwner(other),
      btnZinnet(other.btnZinnet),
      btnFacebook(other.btnFacebook),
      _services(other._services) {}

void PopupFriendLoginSns::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnZinnet = Remap(map, btnZinnet);
    btnFacebook = Remap(map, btnFacebook);
}

void PopupFriendLoginSns::OnAwake() {
    const std::function<void()> pulse = [this] {
        // Services are looked up when a result arrives, not when the callback is set, so they may
        // be installed after OnAwake; until then a result signals nothing.
        if (_services) _services->account.SignalUpdateLinkSns();
    };
    if (social::ZinnetButton* zinnet = btnZinnet.Get()) zinnet->onResult = pulse;
    if (social::FacebookButton* facebook = btnFacebook.Get()) facebook->onResult = pulse;
}

void PopupFriendLoginSns::OnShow(const PopupParam&) {
    if (social::ZinnetButton* zinnet = btnZinnet.Get()) zinnet->RefreshStatus();
    if (social::FacebookButton* facebook = btnFacebook.Get()) facebook->RefreshStatus();
}

bool PopupFriendLoginSns::OnBackButtonClicked() {
    // Returning true here swallows the key without reaching the base popup's handling.
    if (_services && _services->indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

}  // namespace tavor
