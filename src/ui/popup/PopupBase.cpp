/*
 * Gives dialogs their default button, back-key and blocker behaviour. Awake ties the buttons to
 * virtual handlers; the default handlers and the back key's fallback go through CloseWith, which
 * hands the result to the popup stack. The blocker share is taken from that same stack.
 */
#include "ui/popup/PopupBase.h"

#include "assets/sound/SoundManager.h"
#include "engine/TypeName.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

std::string PopupClassName(const std::type_info& type) {
    // A dotted name keeps what follows its last dot: "tavor.PopupMsgBox" gives "PopupMsgBox". A
    // name without a dot is returned whole.
    std::string name = engine::TypeNameOf(type);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The copied references still point at the source's buttons until OnCopied remaps them.
PopupBase::PopupBase(const PopupBase& other)
    : MonoBehaviourUI(other),
      exitButton(other.exitButton),
      okButton(other.okButton),
      cancelButton(other.cancelButton) {}

void PopupBase::OnCopied(const engine::CopyMap& map) {
    exitButton = Remap(map, exitButton.Get());
    okButton = Remap(map, okButton.Get());
    cancelButton = Remap(map, cancelButton.Get());
}

std::string PopupBase::PopupName() const { return PopupClassName(typeid(*this)); }

void PopupBase::Awake() {
    engine::Ref<PopupBase> self(this);
    auto wire = [&](const engine::Ref<engine::Button>& button, void (PopupBase::*handler)()) {
        if (!button) return;
        button->onClick
            .Subscribe([self, handler] {
                // The call through the member pointer is virtual, so a derived popup's override
                // runs.
                if (self) (self.Get()->*handler)();
            })
            .AddTo(lifetime());
    };
    wire(exitButton, &PopupBase::OnExitButtonClicked);
    wire(okButton, &PopupBase::OnOkButtonClicked);
    wire(cancelButton, &PopupBase::OnCancelButtonClicked);
    OnAwake();
}

void PopupBase::OnDestroy() { _blocker.Release(); }

void PopupBase::Close(std::any returnValue) {
    if (PopupManager* stack = PopupManager::GetInstance()) stack->Close(this, std::move(returnValue));
}

void PopupBase::ShowBlocker() {
    if (_blocker.IsHeld()) return;
    if (PopupManager* stack = PopupManager::Inst()) _blocker = stack->AcquireBlocker();
}

void PopupBase::HideBlocker() { _blocker.Release(); }

engine::Task PopupBase::OnInit(const PopupParam& param) {
    (void)param;
    co_return;
}

void PopupBase::CloseWith(POPUP_RESULT_ID result) {
    // The std::any holds a POPUP_RESULT_ID, so a reader must cast to that type, not to int.
    Close(result);
    PlayButtonSound();
}

void PopupBase::OnExitButtonClicked() { CloseWith(POPUP_RESULT_ID::EXIT); }
void PopupBase::OnOkButtonClicked() { CloseWith(POPUP_RESULT_ID::OK); }
void PopupBase::OnCancelButtonClicked() { CloseWith(POPUP_RESULT_ID::CANCEL); }

bool PopupBase::Counts(const engine::Ref<engine::Button>& button) {
    // Only the button's own active flag is tested; an inactive parent does not rule it out.
    return button && button->gameObject().activeSelf() && button->interactable;
}

bool PopupBase::OnBackButtonClicked() {
    // Going through the click handlers gives the back key any overridden behaviour. With cancel
    // hidden and exit usable, exit is pressed.
    if (Counts(cancelButton)) {
        OnCancelButtonClicked();
    } else if (Counts(exitButton)) {
        OnExitButtonClicked();
    } else if (Counts(okButton)) {
        OnOkButtonClicked();
    } else {
        CloseWith(POPUP_RESULT_ID::BACK);
    }
    return true;
}

void PopupBase::PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->PlaySound(SOUND_COMMON::SFX_Button_Out01, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }
}

}  // namespace tavor
