#pragma once
// The tutorial controller of the single-player stage: the scripted lessons
// chosen by event id (the first stage played by the tutorial itself, the
// stage-ready popup's lesson, the pill-pass lesson, the first rainbow pill,
// the full skill gauge and the unlocking of in-game item slots); every other
// tutorial of the stage gets the in-game default scenario.
//
// While a tutorial of condition IngamePlaying runs, the game server is told
// that play is paused (GamePause true at the begin, false at the end).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/sound/SoundKeys.h"
#include "foundation/ServicesSlot.h"
#include "roles/Analytics.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "tutorial/controllers/GameLogicTutorialController.h"

namespace tavor {

class PuxsGameActiveItemSlot;
class PuxsGameField;
class UITutorial_ItemSlot;

// What the stage controller needs of the client around it.
struct StageTutorialDoors {
    // Roles first; the hooks start empty. The auto-play music and the slot
    // unlock effect; the full-screen loading indicator.
    Sounds& sounds;
    BusyIndicator& indicator;
    // The auto-play funnel step, and an item event for each slot a tutorial
    // unlocked, each flushed.
    Analytics& analytics;
    // GamePause, one way.
    std::function<void(bool isPause)> sendGamePause{};
    // Whether the player is still in a game room.
    std::function<bool()> isJoinedRoom{};
    // The start button of the open stage-ready popup; none when it is not open.
    std::function<engine::Button*()> stageReadyStartButton{};
    // Opens the in-game item popup for a slot (not dimmed, default depth);
    // onClosed runs once it has opened and closed again.
    std::function<void(PuxsGameActiveItemSlot& slot, std::function<void()> onClosed)> openActiveItemPopup{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class AdventureTutorialController : public GameLogicTutorialController, public HookOwner {
public:
    static constexpr std::int32_t kAutoPlayFunnelStep = 10;

    // Templates laid out with the controller's view.
    engine::Ref<engine::GameObject> missionGridTemplate;
    engine::Ref<engine::GameObject> remainingGridTemplate;
    engine::Ref<engine::GameObject> comboTemplate;
    engine::Ref<UITutorial_ItemSlot> itemSlotTemplate;
    // The backdrop of the auto-play lessons.
    engine::Ref<engine::GameObject> autoPlayingBG;

    void SetDoors(StageTutorialDoors doors) { _doors.emplace(std::move(doors)); }
    std::string HookOwnerName() const override { return "AdventureTutorialController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _doors, "doors"); }

    engine::GameObject* RemainingGridEffect();
    engine::GameObject* MissionGridEffect();
    engine::GameObject* ComboEffect();

    void Init(engine::GameObject* gameHandler) override;
    engine::Task BeginTutorial(TutorialInfo& tutorialInfo) override;
    engine::Task EndTutorial(TutorialInfo& tutorialInfo) override;
    void LoadTutorialScenarios(TutorialInfo& tutorialInfo) override;
    void ClearEffect() override;
    void ShowEffectByNeedConditionType(proto::TutorialNeedActionConditionType needCondition) override;

    PuxsGameField* StageField() const { return _gameField.Get(); }
    // A free item-slot picture of the pool, or a new one under parent.
    UITutorial_ItemSlot* GetItemSlot(engine::Transform* parent, proto::ItemCode itemCode);
    const std::vector<PuxsGameActiveItemSlot*>& JustUnlockedSlots() const { return justUnlockedActItemSlotList; }

protected:
    void OnDestroy() override;

private:
    void TutorialBasicRule_1(TutorialInfo& info);
    void TutorialBasicRule_2(TutorialInfo& info);
    void TutorialAfterBasicRuleTutorial(TutorialInfo& info);
    void TutorialPassRule(TutorialInfo& info);
    void TutorialFirstRainbowPill(TutorialInfo& info);
    void TutorialSkillMax(TutorialInfo& info);
    void TutorialOpenIngameItemSlot(TutorialInfo& info, std::int32_t unlockedSlotNum);
    // A step waiting 0 s whose begin marks the cells.
    int Mark(Point from, Point to, float scaleX, float scaleY);
    int ShowBackdrop(bool show);
    int Speech(TutorialInfo& info, int& next, std::function<void()> before = nullptr, std::function<void()> after = nullptr);
    void AllSpeech(TutorialInfo& info, int& next);
    engine::GameObject* CopyOf(engine::Ref<engine::GameObject>& copy, const engine::Ref<engine::GameObject>& from);

    std::optional<StageTutorialDoors> _doors;
    engine::Ref<engine::GameObject> remainingGridEffect;
    engine::Ref<engine::GameObject> missionGridEffect;
    engine::Ref<engine::GameObject> comboEffect;
    engine::Ref<PuxsGameField> _gameField;
    std::vector<PuxsGameActiveItemSlot*> justUnlockedActItemSlotList;
    std::vector<engine::Ref<UITutorial_ItemSlot>> uiItemSlotPool;
    std::vector<UITutorial_ItemSlot*> lockSlots;
};

}  // namespace tavor
