#pragma once
// The controllers of the scout screen (content ScoutTutorial) and the buddy
// screen (content BuddyTutorial). Their steps come from the entry's lines;
// an image-tip entry shows its tip whatever its id. Scout 10062 has no steps;
// other scout entries show their lines over the dim layer. Buddy 10071 is
// the scripted equip walkthrough: rings on the equip cards while the lines
// run, a tap on the first assistant slot, the pick of the first assistant
// (code 1000) from the list, then the back button.
//
// Threading: main thread only.
#include <array>
#include <cstdint>

#include "engine/Object.h"
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

class BuddyPopup;
class ScoutPopup;

class ScoutTutorialController final : public TutorialBase {
public:
    ScoutTutorialController() = default;
    ScoutTutorialController(const ScoutTutorialController&) = default;

    engine::Ref<ScoutPopup> scoutPopup;

    void Init(engine::GameObject* scoutScene) override;

protected:
    void LoadTutorialScenarios(TutorialInfo& tutorialInfo) override;
};

class BuddyTutorialController final : public TutorialBase {
public:
    static constexpr std::int32_t kFirstAssistant = 1000;
    static constexpr float kRingSize = 200.0f;

    BuddyTutorialController() = default;
    BuddyTutorialController(const BuddyTutorialController& other);

    // The highlight ring, copied twice per walkthrough.
    engine::Ref<engine::GameObject> ringTemplate;
    engine::Ref<BuddyPopup> buddyPopup;
    engine::Ref<engine::Button> lobbyButton;
    engine::Ref<engine::Button> scoutButton;

    void Init(engine::GameObject* buddyObj) override;
    void TutorialEquipSubCharacter(TutorialInfo& tutorialInfo);
    void ScrollLock(bool on);
    // The rings of the walkthrough while they live.
    engine::GameObject* Ring(std::size_t i) const { return i < _rings.size() ? _rings[i].Get() : nullptr; }

protected:
    void LoadTutorialScenarios(TutorialInfo& tutorialInfo) override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::array<engine::Ref<engine::GameObject>, 2> _rings;
};

}  // namespace tavor
