/*
 * Edits the player's nickname in a popup: the field is filled from the player's data, a filter
 * screens typed text, and OK checks the whole text before handing it to the editNickname hook. The
 * answer reaches OnEditNickname, which either shows the error and leaves the popup open, or closes
 * it, stores the returned name and reports success. OnAwake must run before any typing, since it
 * installs the filter and the pattern both checks use. A task that wakes each frame saves the text
 * when focus is lost and puts it back when focus returns.
 */
#include "settings/hub/PopupCreateNickname.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <any>
#include <utility>

#include "app/Error.h"
#include "assets/text/Utf16.h"
#include "settings/hub/SettingHubServices.h"

namespace tavor {

namespace {

constexpr const char* kTitle = "Settings_Nickname";

using setting_hub::S;

// An empty text counts as blank. Testing single UTF-16 units is enough, because Unicode has no
// white space above U+FFFF.
bool IsBlank(const std::u16string& text) {
    for (const char16_t unit : text) {
        if (!u_isUWhiteSpace(unit)) return false;
    }
    return true;
}

}  // namespace

void PopupCreateNickname::DeclareRequired(RequiredHooks& hooks) const {
    const SettingHubServices& s = S();
    hooks.Need("editNickname", s.editNickname)
        .Need("storeNickname", s.storeNickname);
}

void PopupCreateNickname::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    idInput = Remap(map, idInput);
}

// The flag drops before the base teardown, so a late editNickname answer sees false even while the
// object's memory still exists.
void PopupCreateNickname::OnDestroy() {
    *_alive = false;
    PopupBase::OnDestroy();
}

void PopupCreateNickname::OnAwake() {
    if (engine::InputField* field = idInput.Get()) {
        field->interactable = true;
        field->SetTextWithoutNotify(S().player.Nickname());
        field->validateInput = [this](const std::string& before, const std::string& typed) {
            return FilterTyped(before, typed);
        };
    }
    // Until this runs the list is empty and IsEmojiCharacter matches nothing.
    emojiPatterns.emplace_back(kEmojiPattern);
}

void PopupCreateNickname::OnEnable() {
    if (engine::InputField* field = idInput.Get()) {
        field->SetTextWithoutNotify(S().player.Nickname());
        // Two watches would share bSavedNickname and prevInputText, so the old one stops first.
        if (_focusWatch.valid()) StopTask(_focusWatch);
        _focusWatch = StartTask(CoWatchFocus());
    }
}

// bSavedNickname makes each half run once per focus change: save on the first unfocused frame,
// restore on the first focused one.
engine::Task PopupCreateNickname::CoWatchFocus() {
    for (;;) {
        if (engine::InputField* field = idInput.Get()) {
            if (field->isFocused() && bSavedNickname) {
                field->SetText(prevInputText);
                bSavedNickname = false;
            } else if (!field->isFocused() && !bSavedNickname) {
                prevInputText = field->text();
                bSavedNickname = true;
            }
        }
        co_await engine::NextFrame();
    }
}

void PopupCreateNickname::OnShow(const PopupParam& param) {
    const Args* args = std::any_cast<Args>(&param);
    if (engine::InputField* field = idInput.Get()) {
        field->SetTextWithoutNotify(S().player.Nickname());
        // Keeps the focus watch from restoring text saved before this showing.
        prevInputText = field->text();
    }
    SetButtonType(args ? args->ButtonType : ButtonType::Single);
}

void PopupCreateNickname::SetButtonType(ButtonType type) {
    bFirstInputNickname = type == ButtonType::Single;
    if (okButton) SetObjectActive(&okButton->gameObject(), true);
    if (cancelButton) SetObjectActive(&cancelButton->gameObject(), type == ButtonType::Multi);
}

// Each kept unit joins `text` at once, so the length limit counts it: with 15 units before and
// "ab" typed, "a" becomes the 16th and "b" is dropped.
std::string PopupCreateNickname::FilterTyped(const std::string& before, const std::string& typed) const {
    std::u16string text = qir::Utf8ToUtf16(before);
    for (const char16_t unit : qir::Utf8ToUtf16(typed)) {
        const char16_t kept = OnValidateInput(text, static_cast<int>(text.size()), unit);
        if (kept != 0) text.push_back(kept);
    }
    return qir::Utf16ToUtf8(text);
}

char16_t PopupCreateNickname::OnValidateInput(const std::u16string& text, int charIndex, char16_t addedChar) const {
    (void)charIndex;
    if (text.size() > kMaxUnits - 1) return 0;
    const std::int8_t category = u_charType(addedChar);
    // Units arrive singly, so refusing surrogates keeps out every character above U+FFFF, not just
    // emoji.
    if (U16_IS_SURROGATE(addedChar) || category == U_SURROGATE || category == U_NON_SPACING_MARK) return 0;
    if (!emojiPatterns.empty() && IsEmojiCharacter(qir::Utf16ToUtf8(std::u16string(1, addedChar)))) return 0;
    return addedChar;
}

bool PopupCreateNickname::IsEmojiCharacter(const std::string& s) const {
    const icu::UnicodeString subject = icu::UnicodeString::fromUTF8(s);
    for (const std::string& pattern : emojiPatterns) {
        UErrorCode status = U_ZERO_ERROR;
        icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern), subject, 0, status);
        // A pattern that does not compile is skipped and so refuses nothing.
        if (U_FAILURE(status)) continue;
        if (matcher.find(status) && U_SUCCESS(status)) return true;
    }
    return false;
}

void PopupCreateNickname::ShowPopupInvaildNickname(const std::string& message) {
    S().Message(MS_FILE_TYPE::Popup_Setting, kTitle, message);
}

void PopupCreateNickname::OnOkButtonClicked() {
    const SettingHubServices& s = S();
    const std::string nickname = idInput ? idInput->text() : std::string();
    if (IsBlank(qir::Utf8ToUtf16(nickname))) {
        ShowPopupInvaildNickname(s.texts.Text(MS_FILE_TYPE::Popup_Setting, "Settings_EnterNickname"));
        return;
    }
    // Unlike the typing filter, this sees whole characters, so a surrogate pair such as U+1F600 is
    // matched as one symbol.
    if (IsEmojiCharacter(nickname)) {
        if (engine::InputField* field = idInput.Get()) field->SetText({});
        ShowPopupInvaildNickname(s.texts.Text(MS_FILE_TYPE::Popup_Setting, "Setting_InvaildNickname"));
        return;
    }
    if (!s.editNickname) return;
    s.Indicator(true);
    s.editNickname(nickname, [this, alive = std::weak_ptr<bool>(_alive)](const Error& error, const std::string& name) {
        const auto live = alive.lock();
        if (!live || !*live) {
            // This request raised the indicator, so it must come down even when the popup is gone.
            S().Indicator(false);
            return;
        }
        OnEditNickname(error, name);
    });
}

void PopupCreateNickname::OnEditNickname(const Error& error, const std::string& nickname) {
    const SettingHubServices& s = S();
    s.Indicator(false);
    if (error.Type() != ErrorCode::NONE) {
        s.ErrorBox(error);
        return;
    }
    // The base version is named explicitly: this class's override would send the nickname again.
    PopupBase::OnOkButtonClicked();
    if (s.storeNickname) s.storeNickname(nickname);
    s.Message(MS_FILE_TYPE::Popup_Setting, kTitle,
              s.texts.Text(MS_FILE_TYPE::Popup_Setting, bFirstInputNickname ? "Settings_CreateNickname" : "Setting_UpdateNickname"));
}

}  // namespace tavor
