/*
 * Lets the player pick one of several character cards and confirm the choice through installed
 * services. Showing the picker fills the cards and switches the first one on; a card's toggle then
 * reports its code back to the picker, which refreshes the model, skill, text and sound for it.
 * The confirm button hands the last reported code to the `chooseDoctor` service, and its callbacks
 * either hide the picker or leave it open for another try. The callbacks given to services hold a
 * weak liveness token, because they may run after their object is gone.
 */
#include "tutorial/runner/TutorialCharacterSelect.h"

#include <utility>

#include "assets/sound/SoundKeys.h"
#include "characters/scout/result/ScoutResult.h"
#include "engine/GameObject.h"
#include "popups/rewards/RewardCharacterView.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

namespace {

// The local static is built on first use, so installing services doesn't depend on the
// initialization order of other globals.
ServicesSlot<TutorialCharacterSelectServices>& PickerServicesSlot() {
    static ServicesSlot<TutorialCharacterSelectServices> slot;
    return slot;
}

}  // namespace

// ---- Card ----

void TutorialCharacterCard::Awake() {
    if (!toggleSelect) return;
    _toggleWatch = toggleSelect->onValueChanged.Subscribe([this](const bool& on) {
        // Switching off is ignored, so moving from one card to another reports only the newly
        // chosen one.
        if (!on) return;
        if (tws) {
            tws->SetEnabled(true);
            tws->ResetToBeginning();
            tws->PlayForward();
        }
        if (_onSelect) _onSelect(_character);
    });
}

void TutorialCharacterCard::OnCopied(const engine::CopyMap& map) {
    toggleSelect = Remap(map, toggleSelect);
    tws = Remap(map, tws);
    imgCharacter = Remap(map, imgCharacter);
}

// Must run before the card's toggle is switched on: until `_onSelect` is set, a selection goes
// nowhere.
void TutorialCharacterCard::SetData(proto::CharacterCode characterCode, TutorialCharacterSelect* characterSelect) {
    if (tws) tws->SetEnabled(false);
    _character = characterCode;
    engine::Ref<TutorialCharacterSelect> select(characterSelect);
    _onSelect = [select](proto::CharacterCode code) {
        if (select) select->SelectCharacter(code);
    };
    const TutorialCharacterSelectServices* hooks = TutorialCharacterSelect::Services();
    if (!hooks || !hooks->thumbnail) return;
    hooks->thumbnail(characterCode, [this, alive = std::weak_ptr<bool>(_alive), characterCode](engine::Sprite sprite) {
        // The token is tested before any member is touched. The code comparison drops late
        // replies: if the card asked for 2 and was then refilled with 3, the sprite for 2 is
        // discarded.
        if (alive.expired() || characterCode != _character || !imgCharacter) return;
        imgCharacter->sprite = std::move(sprite);
    });
}

// ---- Picker ----

void TutorialCharacterSelect::SetServices(TutorialCharacterSelectServices services) {
    PickerServicesSlot().Install(std::move(services));
}
void TutorialCharacterSelect::ClearServices() { PickerServicesSlot().Clear(); }
const TutorialCharacterSelectServices* TutorialCharacterSelect::Services() { return PickerServicesSlot().Get(); }

// Copies the layout references only. Button subscriptions are left out because their handlers
// capture the source's `this`; the copy makes its own in `Awake`.
TutorialCharacterSelect::TutorialCharacterSelect(const TutorialCharacterSelect& other)
    : Component(other),
      btnOK(other.btnOK),
      btnYes(other.btnYes),
      btnNo(other.btnNo),
      animCharacterSelect(other.animCharacterSelect),
      rewardCharacter(other.rewardCharacter),
      tutorialCharacterCard(other.tutorialCharacterCard),
      skillInfo(other.skillInfo),
      selectedCharacter(other.selectedCharacter) {}

void TutorialCharacterSelect::OnCopied(const engine::CopyMap& map) {
    btnOK = Remap(map, btnOK);
    btnYes = Remap(map, btnYes);
    btnNo = Remap(map, btnNo);
    animCharacterSelect = Remap(map, animCharacterSelect);
    rewardCharacter = Remap(map, rewardCharacter);
    for (auto& card : tutorialCharacterCard) card = Remap(map, card);
    skillInfo = Remap(map, skillInfo);
    selectedCharacter = Remap(map, selectedCharacter);
}

void TutorialCharacterSelect::Play(const std::string& key) const {
    if (const TutorialCharacterSelectServices* s = Services()) s->sounds.Effect(key);
}

void TutorialCharacterSelect::Awake() {
    if (btnOK) {
        _buttons.push_back(btnOK->onClick.Subscribe([this] {
            if (animCharacterSelect) animCharacterSelect->SetTrigger("selectOk");
            Play(SoundKeyText(SOUND_COMMON::Click_1));
            Play(SoundKeyText(SOUND_TUTORIAL_MAIN_CHAR_SEL::Tutorial_Pick_In));
        }));
    }
    if (btnNo) {
        _buttons.push_back(btnNo->onClick.Subscribe([this] {
            if (animCharacterSelect) animCharacterSelect->SetTrigger("selectNo");
            Play(SoundKeyText(SOUND_COMMON::Click_1));
            Play(SoundKeyText(SOUND_TUTORIAL_MAIN_CHAR_SEL::Tutorial_Pick_Out));
        }));
    }
    if (btnYes) _buttons.push_back(btnYes->onClick.Subscribe([this] { OnYes(); }));
}

void TutorialCharacterSelect::OnYes() {
    Play(SoundKeyText(SOUND_COMMON::Click_1));
    const TutorialCharacterSelectServices* s = Services();
    // Leaves before the button is disabled; otherwise no callback would ever enable it again.
    if (!s || !s->chooseDoctor) return;
    // Blocks a second confirmation while the first is pending; both callbacks lift the block.
    if (btnYes) btnYes->interactable = false;
    const std::weak_ptr<bool> alive = _alive;
    s->chooseDoctor(
        _selectCharacter,
        [this, alive](proto::CharacterCode) {
            if (alive.expired()) return;
            gameObject().SetActive(false);
            // Enabled again although the picker is now hidden, so that the next showing starts
            // with a usable button.
            if (btnYes) btnYes->interactable = true;
        },
        [this, alive] {
            if (alive.expired()) return;
            if (btnYes) btnYes->interactable = true;
        });
}

void TutorialCharacterSelect::ShowTutorialCharacterSelect() {
    gameObject().SetActive(true);
    for (std::size_t i = 0; i < tutorialCharacterCard.size(); ++i) {
        if (tutorialCharacterCard[i]) {
            // Codes follow the slot position: slot 0 gets code 1, slot 2 gets code 3. An empty
            // slot still uses up its code.
            tutorialCharacterCard[i]->SetData(static_cast<proto::CharacterCode>(i + 1), this);
        }
    }
    // Comes after the loop, since the selection needs the handler that `SetData` installs. Without
    // a first card or its toggle, the previously stored code stays in place.
    if (!tutorialCharacterCard.empty() && tutorialCharacterCard[0] && tutorialCharacterCard[0]->toggleSelect) {
        engine::Toggle& first = *tutorialCharacterCard[0]->toggleSelect;
        // Switched on afresh, so the card's selection runs even when it was on.
        first.SetIsOnWithoutNotify(false);
        first.SetIsOn(true);
    }
    Play(SoundKeyText(SOUND_TUTORIAL_MAIN_CHAR_SEL::Tutorial_Open_Popup));
}

void TutorialCharacterSelect::SelectCharacter(proto::CharacterCode characterCode) {
    _selectCharacter = characterCode;
    // The cast yields null both for a missing reference and for a component without this
    // interface, so either case skips the display.
    if (auto* display = dynamic_cast<IRewardCharacterDisplay*>(rewardCharacter.Get())) {
        RewardCharacterRecord record;
        record.code = characterCode;
        record.rank = 1;
        record.rankUpGauge = 0;
        record.costume = proto::COSTUME_TYPE_NONE;
        display->SetResultCharacter(record, true, false);
    }
    if (skillInfo) skillInfo->SetSkillInfo(characterCode);
    const TutorialCharacterSelectServices* s = Services();
    if (s && s->placeMainModel) s->placeMainModel(characterCode);
    if (selectedCharacter && s) {
        const std::string name =
            s->texts.Text(MS_FILE_TYPE::Glossary_Characters, reward_looks::CharacterNameLabel(characterCode));
        std::string line = s->texts.Text(MS_FILE_TYPE::Tutorial_Explain, "Character_Pick_Complete");
        // Replaces only the first placeholder, whose length is 3: "{0} joins" with the name "Ann"
        // becomes "Ann joins". A text without it is shown unchanged.
        if (const auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, name);
        selectedCharacter->text = line;
    }
    Play(SoundKeyText(SOUND_TUTORIAL_MAIN_CHAR_SEL::Tutorial_Pick));
}

}  // namespace tavor
