#pragma once
// The nickname entry: the first nickname (only OK) or a change (OK and
// cancel). Typing stops at 16 UTF-16 units and refuses surrogates,
// non-spacing marks, and anything the refused-character patterns match
// (Unicode Other and Other-symbol categories, the enclosing keycap); OK
// checks the text again and sends it; the popup closes with OK only when the
// server accepts, and then the player's nickname is the server's text.
//
// Threading: main thread only; the answer comes from the request API's pump
// and is dropped when the popup is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/InputField.h"
#include "foundation/RequiredHooks.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class Error;

class PopupCreateNickname : public PopupBase, public HookOwner {
public:
    enum class ButtonType : int { Single = 0, Multi = 1 };
    struct Args {
        PopupCreateNickname::ButtonType ButtonType = PopupCreateNickname::ButtonType::Single;
    };
    static constexpr std::size_t kMaxUnits = 16;
    static constexpr const char* kEmojiPattern = "[\\p{C}]|[\\p{So}]|[\\u20E3]";

    engine::Ref<engine::InputField> idInput;

    std::string HookOwnerName() const override { return "PopupCreateNickname"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

    // The unit to insert, or 0 to refuse it (`text` is the text before).
    char16_t OnValidateInput(const std::u16string& text, int charIndex, char16_t addedChar) const;
    // Any refused-character pattern matches somewhere in `s` (UTF-8).
    bool IsEmojiCharacter(const std::string& s) const;
    void SetButtonType(ButtonType type);
    void ShowPopupInvaildNickname(const std::string& message);
    void OnEditNickname(const Error& error, const std::string& nickname);

    bool IsFirstInput() const { return bFirstInputNickname; }
    const std::vector<std::string>& EmojiPatterns() const { return emojiPatterns; }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    engine::Task CoWatchFocus();
    std::string FilterTyped(const std::string& before, const std::string& typed) const;

    std::string prevInputText;
    bool bSavedNickname = false;
    bool bFirstInputNickname = true;
    std::vector<std::string> emojiPatterns;
    engine::TaskHandle _focusWatch;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
