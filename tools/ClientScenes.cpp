/*
 * Answers login popups one at a time, at most one a frame. Update picks the top popup and records
 * its handle, then Answer chooses the tap by the popup's concrete type. The login's tap-to-start
 * pause is only logged.
 */
#include "ClientScenes.h"

#include "app/root/Global.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/UIAuthentication.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/login/PopupSelectCountry.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

void HostLoginPlayer::Update() {
    if (auto* screen = engine::Engine::Instance().FindObjectOfType<UIAuthentication>()) {
        const bool shown = screen->btnTapToStart && screen->btnTapToStart->gameObject().activeSelf();
        // Logs only on the change from hidden to shown: a button visible for three frames gives
        // one line, and another if it hides and shows again.
        if (shown && !_tapToStartShown) engine::Debug::Log("login: paused (tap to start)");
        _tapToStartShown = shown;
    }
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack || stack->Handles().empty() || stack->IsBlocking()) return;
    const std::shared_ptr<PopupHandle>& top = stack->Handles().back();
    if (!top->Visible || !top->Popup || top == _answered.lock()) return;
    // Recorded before the tap, since a click may change the stack that `top` refers into. A tap
    // that fails is therefore not repeated next frame.
    _answered = top;
    Answer(*top->Popup);
}

void HostLoginPlayer::Answer(PopupBase& popup) {
    const std::string name = popup.PopupName();
    auto tap = [&](const engine::Ref<engine::Button>& button, const std::string& answer) {
        engine::Debug::Log("screen " + name + ": " + answer);
        if (!button || !button->Click()) engine::Debug::LogWarning("screen " + name + ": the button does not answer");
    };
    if (auto* restore = dynamic_cast<PopupRestoreUserData*>(&popup)) {
        tap(restore->cancelButton, "new player");
    } else if (auto* agreement = dynamic_cast<PopupUserAgreement*>(&popup)) {
        tap(agreement->okButton, "accepted");
    } else if (auto* list = dynamic_cast<PopupSelectCountry*>(&popup)) {
        const std::string language = Global::Inst().Languages().GetGameLanguage();
        engine::Button* row = list->RowButton(language);
        // Without a row for the game language, the first entry is taken.
        if (!row && !list->Entries().empty()) row = list->RowButton(list->Entries().front().code);
        if (row) row->Click();
        // Read after the row click, so the log names the actual selection.
        const auto picked = list->GetSelectedData();
        tap(list->okButton, "picked " + (picked ? picked->code : std::string("nothing")));
    } else if (auto* box = dynamic_cast<PopupMsgBox*>(&popup)) {
        tap(box->okButton, "ok");
    }
}

}  // namespace tavor
