/*
 * Drives a nickname entry panel: start-up wires the buttons and sets the first state, and each
 * update compares the field's focus with the last one seen to detect a selection.
 */
#include "settings/hub/CreateNickname.h"

namespace tavor {

void CreateNickname::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    nickname = Remap(map, nickname.Get());
    explain = Remap(map, explain.Get());
    okButton = Remap(map, okButton.Get());
    nextButton = Remap(map, nextButton.Get());
    prevButton = Remap(map, prevButton.Get());
    profileObj = Remap(map, profileObj.Get());
    nicknameInput = Remap(map, nicknameInput.Get());
    nicknamePlaceholder = Remap(map, nicknamePlaceholder.Get());
    firstThumbNail = Remap(map, firstThumbNail.Get());
}

void CreateNickname::Start() {
    const engine::Ref<CreateNickname> self(this);
    const auto bind = [&](const engine::Ref<engine::Button>& button, void (CreateNickname::*action)()) {
        if (!button) return;
        button->onClick
            .Subscribe([self, action] {
                // The panel is looked up at each click, and a null result makes the click do
                // nothing.
                if (CreateNickname* panel = self.Get()) (panel->*action)();
            })
            .AddTo(lifetime());
    };
    bind(nextButton, &CreateNickname::OnClick_Next);
    bind(okButton, &CreateNickname::OnClick_OK);
    bind(prevButton, &CreateNickname::OnClick_Prev);
    // Starts from the field's present focus, so a field already focused is not taken as newly
    // selected and cleared by the first update.
    _inputFocused = nicknameInput && nicknameInput->isFocused();
    SetObjectActive(profileObj, false);
    if (explain) explain->text.clear();
    if (firstThumbNail) firstThumbNail->SetIsOn(true);
}

void CreateNickname::Update() {
    engine::InputField* field = nicknameInput.Get();
    if (!field) return;
    const bool focused = field->isFocused();
    // A selection is the field's gaining the focus.
    if (focused && !_inputFocused) field->SetText({});
    // Stored after the comparison, so the text is cleared once per gain of focus: of three updates
    // seeing unfocused, focused, focused, only the second clears it.
    _inputFocused = focused;
    SetObjectActive(nicknamePlaceholder, !focused);
}

void CreateNickname::OnClick_Prev() {
    if (explain) explain->text.clear();
    SetObjectActive(profileObj, false);
}

}  // namespace tavor
