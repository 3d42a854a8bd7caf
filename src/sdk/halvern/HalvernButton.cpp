/*
 * Switches between a linked and an unlinked look by SocialHalvern's state and runs the link popup
 * from the unlinked button. A tap opens PopupLinkHalvern with a shared outcome slot; once it
 * closes, OnLinkPopupClosed reads the slot, handles a new link, refreshes the looks and tells the
 * owner. Awake, each enable and a language change refresh the looks too.
 */
#include "sdk/halvern/HalvernButton.h"

#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "sdk/halvern/SnsLinks.h"
#include "sdk/halvern/SocialHalvern.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {
namespace {

// Ignores a null object and one already in the wanted state, so repeated refreshes cause no
// needless activation changes.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Deletes the link's friends, then logs it out; a failed deletion keeps it.
void RemoveLink(const std::shared_ptr<ISnsLinks>& links, SnsType type) {
    if (!links->IsLoggedIn(type)) return;
    // The weak pointer keeps a pending deletion from prolonging the life of the links object; if
    // that is gone by the answer, no logout follows.
    links->DeleteSnsFriends(type, [weak = std::weak_ptr<ISnsLinks>(links), type](ErrorCode error) {
        if (error != ErrorCode::NONE) return;
        if (auto alive = weak.lock()) alive->Logout(type);
    });
}

}  // namespace

void HalvernButton::Awake() {
    if (btnLinkedHalvern) btnLinkedHalvern->onClick.Subscribe([] {}).AddTo(lifetime());
    if (btnUnlinkedHalvern) {
        btnUnlinkedHalvern->onClick.Subscribe([this] { OnClickHalvern(); }).AddTo(lifetime());
    }
    RefreshHalvernStatus();
}

void HalvernButton::OnEnable() { RefreshHalvernStatus(); }

void HalvernButton::Start() {
    Localization::Inst().AddLanguageChangeListener([this] { RefreshHalvernStatus(); }).AddTo(lifetime());
}

void HalvernButton::SetInteractable(bool interactable) {
    if (btnLinkedHalvern) btnLinkedHalvern->interactable = interactable;
    if (btnUnlinkedHalvern) btnUnlinkedHalvern->interactable = interactable;
}

void HalvernButton::RefreshHalvernStatus() {
    // Both looks are needed: with either one missing, the buttons' visibility is left alone as
    // well.
    if (!objUnlinked || !objLinked) return;
    const bool linked = SocialHalvern::Inst().IsLinkedHalvern();
    SetShown(objUnlinked.Get(), !linked);
    SetShown(objLinked.Get(), linked);
    if (btnLinkedHalvern) SetShown(&btnLinkedHalvern->gameObject(), linked);
    if (btnUnlinkedHalvern) SetShown(&btnUnlinkedHalvern->gameObject(), !linked);
}

void HalvernButton::OnClickHalvern() {
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    // Starts as None, so a popup that closes without a connection reports None.
    auto outcome = std::make_shared<EHalvernLoginResult>(EHalvernLoginResult::None);
    stack->Open<PopupLinkHalvern>(
        PopupLinkHalvern::Args{targetMessageType, outcome},
        [self = engine::Ref<HalvernButton>(this), outcome](PopupHandle&) {
            // The control may have gone with its screen while the popup was up.
            if (self) self->OnLinkPopupClosed(*outcome);
        });
}

void HalvernButton::OnLinkPopupClosed(EHalvernLoginResult result) {
    // A Switched outcome skips the thank-you box and the child check; it only refreshes and is
    // reported.
    if (result == EHalvernLoginResult::Linked) {
        ShowPopupLinkHalvernSuccess();
        CheckLegalRequestUser();
    }
    // Done before the owner is told, so its callback already finds the new look.
    RefreshHalvernStatus();
    if (onHalvernResult) onHalvernResult(result);
}

void HalvernButton::ShowPopupLinkHalvernSuccess() {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args args;
    args.MessageFile = MS_FILE_TYPE::Popup_Login;
    args.Message = kLinkSuccessLabel;
    args.Style = PopupMsgBox::Style::Ok;
    stack->Open<PopupMsgBox>(args);
}

void HalvernButton::CheckLegalRequestUser() {
    if (!SocialHalvern::Inst().IsLegalRequestUser()) return;
    const auto links = SnsLinks();
    if (!links) return;
    // The two removals run independently: neither waits for the other, and a failure in one does
    // not hold back the other.
    RemoveLink(links, SnsType::ZINNET);
    RemoveLink(links, SnsType::FACEBOOK);
}

}  // namespace tavor
