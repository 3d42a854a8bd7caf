/*
 * Turns button clicks into popups and text lookups for developers. Each component subscribes its
 * handlers in Start through the shared OnClick helper, and the handlers read the input fields at
 * click time, so edits count on the next press. A missing control, popup stack or unreadable entry
 * ends the action early and leaves the shown text as it was.
 */
#include "ui/debug/QuirewrightDebugPanel.h"

#include <algorithm>
#include <charconv>

#include "app/AsciiCase.h"
#include "assets/text/Localization.h"
#include "proto/messages/EnumNames.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

// Drops both characters of a Windows line end: "Shop\r\nTitle" becomes "ShopTitle".
std::string WithoutLineBreaks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }), text.end());
    return text;
}

// An unset button is skipped. The handlers capture a bare `this`, so the subscription must go into
// the component's own lifetime, which OnDestroy ends.
template <class F>
void OnClick(engine::Lifetime& lifetime, const engine::Ref<engine::Button>& button, F f) {
    if (button) lifetime.Add(button->onClick.Subscribe([f](const engine::Unit&) { f(); }));
}

PopupMsgBox::Args DebugBoxArgs() {
    PopupMsgBox::Args args;
    args.TitleFile = MS_FILE_TYPE::None;
    args.Title = QuirewrightDebugPanel::Title;
    args.Style = PopupMsgBox::Style::Ok;
    return args;
}

}  // namespace

// ---- QuirewrightDebugPanel ----

void QuirewrightDebugPanel::Start() {
    OnClick(_subscriptions, msgBoxButton, [this] { OpenMessageBox(); });
    OnClick(_subscriptions, errorBoxButton, [this] { OpenErrorBox(); });
    OnClick(_subscriptions, hideButton, [this] { HideControls(); });
}

void QuirewrightDebugPanel::OpenMessageBox() {
    if (PopupManager* stack = PopupManager::Inst()) {
        stack->Open<PopupMsgBox>(DebugBoxArgs(), {}, true, POPUP_DEPTH::DEFAULT);
    }
}

void QuirewrightDebugPanel::OpenErrorBox() {
    if (PopupManager* stack = PopupManager::Inst()) {
        stack->Open<PopupMsgErrorBox>(DebugBoxArgs(), {}, true, POPUP_DEPTH::DEFAULT);
    }
}

void QuirewrightDebugPanel::HideControls() {
    if (engine::GameObject* go = controls.Get()) go->SetActive(false);
}

// ---- QuirewrightDebug_InputKey ----

void QuirewrightDebug_InputKey::Start() { OnClick(_subscriptions, button, [this] { ShowText(); }); }

void QuirewrightDebug_InputKey::ShowText() {
    if (!labelField || !fileField || !text) return;
    const std::string label = WithoutLineBreaks(labelField->text());
    // The error popup mode ignores what fileField holds, yet the guard above still requires the
    // field to be set.
    const std::string file = isErrorPopup ? std::string(ErrorFile) : WithoutLineBreaks(fileField->text());
    text->text = Localization::Inst().GetRichText(file, label, text->fontSize);
}

// ---- QuirewrightDebug_Skill ----

std::optional<proto::CharacterCode> QuirewrightDebug_Skill::ParseCharacterCode(std::string_view name) {
    const auto* type = google::protobuf::GetEnumDescriptor<proto::CharacterCode>();
    const std::string wanted = AsciiLower(name);
    for (int i = 0; i < type->value_count(); ++i) {
        // Walks by position and then takes the number, because enum numbers may have gaps and need
        // not match positions.
        const int number = type->value(i)->number();
        if (AsciiLower(EnumMemberName(*type, number)) == wanted) return static_cast<proto::CharacterCode>(number);
    }
    return std::nullopt;
}

void QuirewrightDebug_Skill::Awake() {
    if (modeDropdown) {
        modeDropdown->ClearOptions();
        // The order matters: ShowSkill treats index 0 as single mode and every other index as
        // multi.
        modeDropdown->AddOptions({"Single", "Multi"});
    }
}

void QuirewrightDebug_Skill::Start() { OnClick(_subscriptions, button, [this] { ShowSkill(); }); }

void QuirewrightDebug_Skill::ShowSkill() {
    if (!characterField || !modeDropdown || !text) return;
    const auto character = ParseCharacterCode(characterField->text());
    if (!character || *character == proto::CHARACTER_CODE_NONE) return;
    const bool single = modeDropdown->value() == 0;
    std::optional<int> rank;
    if (!single) {
        // The rank field is needed only here, so single mode works without one.
        if (!rankField) return;
        const std::string& typed = rankField->text();
        int value = 0;
        const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
        // The whole entry must be a number that fits an int: "12" passes, while "12a", " 12" and
        // an empty field are refused.
        if (error != std::errc() || end != typed.data() + typed.size()) return;
        rank = value;
    }
    const proto::GameMode mode = single ? proto::GAME_MODE_SINGLE : proto::GAME_MODE_MULTI;
    // A source that was set replaces the text service entirely; an empty rank stands for the
    // player's own.
    if (_source) {
        text->text = _source(mode, *character, *text, rank);
    } else if (Localization* texts = Localization::GetInstance()) {
        text->text = rank ? texts->GetSkillText(mode, *character, *text, *rank) : texts->GetSkillText(mode, *character, *text);
    }
}

// ---- QuirewrightDebugToggle ----

void QuirewrightDebugToggle::Start() {
    OnClick(_subscriptions, button, [] { EnableDebug = !EnableDebug; });
}

}  // namespace tavor
