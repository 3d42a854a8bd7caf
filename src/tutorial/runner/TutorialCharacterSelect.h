#pragma once
// The first-doctor picker the lobby tutorial shows: one card per doctor
// (card i stands for code i + 1), the picked doctor's reward view, skill
// description, name line and 3D model, and the yes/no/OK buttons. Yes sends
// the choice to the game server; the view hides itself only after a
// successful answer, so the lobby tutorial waits for it to be hidden. A
// failed answer (shown by the request's error box over the tutorial) leaves
// the view open with yes enabled again.
//
// What it needs of the client comes through process-wide services (one
// picker at a time).
//
// Threading: main thread only. The answer may arrive in any later frame; an
// answer that arrives after the view is gone is dropped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "assets/text/MsFileType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class CharacterSkillInfo;
class TutorialCharacterSelect;

struct TutorialCharacterSelectServices {
    // Roles first; the hooks start empty. The picker's open, pick and
    // button effects.
    Sounds& sounds;
    // The chosen doctor's name and the line that names it.
    Texts& texts;
    // Sends the choice with the input blocker; exactly one of the callbacks
    // runs with the answer (the granted code, or a failure already shown).
    // Required.
    std::function<void(proto::CharacterCode code, std::function<void(proto::CharacterCode granted)> onChosen,
                       std::function<void()> onFailed)>
        chooseDoctor{};
    // The shared main 3D character shown at the stage-ready place.
    std::function<void(proto::CharacterCode code)> placeMainModel{};
    // A character's card thumbnail, delivered when loaded.
    std::function<void(proto::CharacterCode code, std::function<void(engine::Sprite)> done)> thumbnail{};

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("chooseDoctor", chooseDoctor); }
};

class TutorialCharacterCard final : public engine::Component {
public:
    TutorialCharacterCard() = default;
    TutorialCharacterCard(const TutorialCharacterCard& other)
        : Component(other), toggleSelect(other.toggleSelect), tws(other.tws), imgCharacter(other.imgCharacter) {}

    engine::Ref<engine::Toggle> toggleSelect;
    engine::Ref<engine::TweenScale> tws;
    engine::Ref<engine::Image> imgCharacter;

    void SetData(proto::CharacterCode characterCode, TutorialCharacterSelect* characterSelect);
    proto::CharacterCode Character() const { return _character; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::function<void(proto::CharacterCode)> _onSelect;
    proto::CharacterCode _character = proto::CHARACTER_CODE_NONE;
    engine::Subscription _toggleWatch;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class TutorialCharacterSelect final : public engine::Component {
public:
    static void SetServices(TutorialCharacterSelectServices services);
    static void ClearServices();
    // The installed services, or null.
    static const TutorialCharacterSelectServices* Services();

    TutorialCharacterSelect() = default;
    TutorialCharacterSelect(const TutorialCharacterSelect& other);

    engine::Ref<engine::Button> btnOK;
    engine::Ref<engine::Button> btnYes;
    engine::Ref<engine::Button> btnNo;
    engine::Ref<engine::Animator> animCharacterSelect;
    // A component that implements IRewardCharacterDisplay.
    engine::Ref<engine::Component> rewardCharacter;
    std::vector<engine::Ref<TutorialCharacterCard>> tutorialCharacterCard;
    CharacterSkillInfo* skillInfo = nullptr;
    engine::Ref<engine::Text> selectedCharacter;

    void ShowTutorialCharacterSelect();
    void SelectCharacter(proto::CharacterCode characterCode);
    proto::CharacterCode SelectedCharacter() const { return _selectCharacter; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnYes();
    void Play(const std::string& key) const;

    proto::CharacterCode _selectCharacter = proto::CHARACTER_CODE_NONE;
    std::vector<engine::Subscription> _buttons;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
