#pragma once
// Developer components for inspecting texts on a device; none of the game's
// screens needs them. Their controls are set before they wake (as an editor
// would); each binds its buttons when it starts and drops them when
// destroyed.
//
// - QuirewrightDebugPanel: a message box and an error box titled "Debug"
//   (OK button, dimmed, default depth) on the popup stack, and a button that
//   hides the panel's controls.
// - QuirewrightDebug_InputKey: the rich text of a typed label in a typed
//   message file ("Base_Error" with `isErrorPopup`), at the text's font size;
//   line breaks typed into the fields are dropped. Nothing happens while a
//   field or the text is missing.
// - QuirewrightDebug_Skill: the skill text of a character typed by its member
//   name (any letter case): "Single" at the player's own rank, "Multi" at the
//   typed rank. An unknown name, None or an unreadable rank does nothing.
// - QuirewrightDebugToggle: flips the process-wide `EnableDebug` (nothing
//   else reads it). QuirewrightDebug: a button and a switch without effect.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "engine/ui/Button.h"
#include "engine/Component.h"
#include "engine/ui/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/tasks/Lifetime.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class QuirewrightDebugPanel : public engine::Component {
public:
    static constexpr const char* Title = "Debug";

    engine::Ref<engine::Button> msgBoxButton;
    engine::Ref<engine::Button> errorBoxButton;
    engine::Ref<engine::Button> hideButton;
    // What the hide button hides.
    engine::Ref<engine::GameObject> controls;

    void OpenMessageBox();
    void OpenErrorBox();
    void HideControls();

protected:
    void Start() override;
    void OnDestroy() override { _subscriptions.End(); }

private:
    engine::Lifetime _subscriptions;
};

class QuirewrightDebug_InputKey : public engine::Component {
public:
    static constexpr const char* ErrorFile = "Base_Error";

    engine::Ref<engine::InputField> labelField;
    engine::Ref<engine::InputField> fileField;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> text;
    bool isErrorPopup = false;

    void ShowText();

protected:
    void Start() override;
    void OnDestroy() override { _subscriptions.End(); }

private:
    engine::Lifetime _subscriptions;
};

class QuirewrightDebug_Skill : public engine::Component {
public:
    // The skill text of a game mode and character at the player's own rank
    // (no rank) or at a given one; unset: the text service's.
    using SkillTextSource = std::function<std::string(proto::GameMode, proto::CharacterCode, const engine::Text&,
                                                      std::optional<int> rank)>;

    engine::Ref<engine::InputField> characterField;
    engine::Ref<engine::InputField> rankField;
    engine::Ref<engine::Dropdown> modeDropdown;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> text;

    void SetSkillTextSource(SkillTextSource source) { _source = std::move(source); }
    void ShowSkill();
    // The character of a member name in any letter case; none for an unknown
    // name.
    static std::optional<proto::CharacterCode> ParseCharacterCode(std::string_view name);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { _subscriptions.End(); }

private:
    SkillTextSource _source;
    engine::Lifetime _subscriptions;
};

class QuirewrightDebugToggle : public engine::Component {
public:
    static inline bool EnableDebug = false;
    engine::Ref<engine::Button> button;

protected:
    void Start() override;
    void OnDestroy() override { _subscriptions.End(); }

private:
    engine::Lifetime _subscriptions;
};

class QuirewrightDebug : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    bool showMessageID = false;
    void OnClick() {}
};

}  // namespace tavor
