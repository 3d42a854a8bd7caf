#pragma once
// A simple nickname entry panel: it only manages its input field and sends
// nothing. Selecting the field (its gaining the focus) clears it; the field's
// placeholder shows only while the field has no focus. The previous button
// clears the explanation and hides the profile panel; the next and OK
// buttons have no action of their own.
//
// Threading: main thread only.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class CreateNickname : public MonoBehaviourUI {
public:
    engine::Ref<engine::Text> nickname;
    engine::Ref<engine::Text> explain;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> prevButton;
    engine::Ref<engine::GameObject> profileObj;
    engine::Ref<engine::InputField> nicknameInput;
    // The input field's placeholder text.
    engine::Ref<engine::GameObject> nicknamePlaceholder;
    engine::Ref<engine::Toggle> firstThumbNail;

    void OnClick_Next() {}
    void OnClick_Prev();
    void OnClick_OK() {}

protected:
    void Start() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool _inputFocused = false;
};

}  // namespace tavor
