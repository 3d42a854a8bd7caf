/*
 * Serves two cases with one popup: the tutorial's invitation to link an account, and the reconnect
 * after a token became invalid. OnShow records the case in _currentPopup, and OnLinkResult, wired
 * to both buttons in OnAwake, acts on it.
 */
#include "settings/tutorial/PopupTutorialSnsConnect.h"

#include "engine/GameObject.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void PopupTutorialSnsConnect::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    messageText = Remap(map, messageText);
    btnZinnet = Remap(map, btnZinnet);
    btnFacebook = Remap(map, btnFacebook);
}

void PopupTutorialSnsConnect::OnAwake() {
    if (social::ZinnetButton* zinnet = btnZinnet.Get()) {
        zinnet->onResult = [this, zinnet] { OnLinkResult(zinnet, SnsType::ZINNET); };
    }
    if (social::FacebookButton* facebook = btnFacebook.Get()) {
        facebook->onResult = [this, facebook] { OnLinkResult(facebook, SnsType::FACEBOOK); };
    }
}

void PopupTutorialSnsConnect::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    const int size = messageText ? messageText->fontSize : 0;
    if (args != nullptr && args->popupType == EPopupType::RetryConnect) {
        _currentPopup = EPopupType::RetryConnect;
        if (messageText) messageText->text = reward_looks::RichText("Popup_Friends", "Friend_TokenExpire", size);
        // In the retry case a button shows only if its network's invalid-token flag is stored as
        // true; a missing flag reads as false and hides it.
        if (btnZinnet) {
            btnZinnet->gameObject().SetActive(AdvancedPlayerPrefs::GetBool(PrefKeys::SNS_INVALID_TOKEN_ZINNET, false));
        }
        if (btnFacebook) {
            btnFacebook->gameObject().SetActive(
                AdvancedPlayerPrefs::GetBool(PrefKeys::SNS_INVALID_TOKEN_FACEBOOK, false));
        }
        // Counts the retry showings: a missing value reads as 0, so the first one stores 1.
        AdvancedPlayerPrefs::SetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT,
                                    AdvancedPlayerPrefs::GetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT, 0) + 1);
        return;
    }
    _currentPopup = EPopupType::Tutorial;
    if (messageText) messageText->text = reward_looks::RichText("Tutorial_Explain", "Tutorial_FriendsInviteMsg", size);
}

void PopupTutorialSnsConnect::OnLinkResult(social::SnsLinkButton* button, SnsType network) {
    // The login state comes from the account service, not from the callback. Without services it
    // is false, so the tutorial popup stays open and a retry button stays pressable.
    const bool loggedIn = _services && _services->account.IsSnsLoggedIn(network);
    if (_currentPopup == EPopupType::RetryConnect) {
        button->SetInteractable(!loggedIn);
    } else if (loggedIn) {
        Close(POPUP_RESULT_ID::OK);
    }
}

}  // namespace tavor
