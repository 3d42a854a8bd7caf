#pragma once
// The single-player result panel. It takes over when a play ends:
// - `Show`: on a tutorial stage it only leaves the room (blocker up until
//   the leave is answered); otherwise, once per result, it shows the panel,
//   force-closes an in-game item popup or pause menu on top, and runs the
//   show sequence: the tutorial's end events (each awaited), the dim layer,
//   then by end type the continue popup 0.5 s later (time or pills out with
//   continues left), the fail path (no continue left: at once; `Fail`: the
//   game-over picture for 2.5 s), or the clear picture and music 0.7 s
//   later with the clear follow-up 2.3 s later (hidden-stage reward, the
//   lobby after a hidden stage cleared before, `Result` on a bonus stage,
//   else the question-box reward popup or `LastBonus`);
// - the play state: entering `LastBonus` starts the last bonus, entering
//   `Result` ends it and opens the clear popup;
// - the result buttons (lobby, next, retry) that the result popups call:
//   one at a time, each leaving the realtime room first; a failed leave
//   leaves the panel as it was, so a button can be pressed again.
//
// Everything it does not own goes through PuxsPanelResultDoors.h.
//
// Threading and re-entrancy: main thread only. The show sequence and the
// delayed steps are tasks of this component: hiding the panel (its object)
// ends them. The clear follow-up is a timer kept in `disposeSimpleResult`,
// cancelled by `Hide` and by the next sequence. Leave answers arrive from
// the game-server facade's pump; an answer after the panel is gone does
// nothing. The state subscriptions end with the panel; a second `OnStart`
// replaces them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/play/SingleGameInfo.h"
#include "app/root/GlobalIndicator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Popups.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "stage/field/PuxsStageLink.h"
#include "stage/result/PuxPanelResult.h"
#include "stage/result/PuxsGameLastBonus.h"
#include "stage/result/PuxsPanelResultDoors.h"

namespace tavor {

class PuxsGameField;

// playInfo, link, indicator and progress are required, with the doors that
// `DeclareRequired` names; the other doors keep the default named beside them.
struct PuxsPanelResultServices {
    // The result's sounds and the music stopped before them.
    Sounds& sounds;
    // The input blocker while a button's move (a leave, a scene) runs.
    Popups& popups;
    // The lobby after a leave.
    Scenes& scenes;
    GlobalPlayInfo* playInfo = nullptr;
    // The room leave, and whether the link is up and logged in.
    PuxsStageLink* link = nullptr;
    LoadingIndicator* indicator = nullptr;
    // The single-player progress: cleared stage, new hidden stage, the last
    // main index, the next-stage hand-over.
    SingleGameInfo* progress = nullptr;
    PuxsPanelResultDoors doors{};
};

class PuxsPanelResult : public PuxPanelResult, public HookOwner {
public:
    static constexpr double kContinueDelay = 0.5;
    static constexpr double kGameOverShowSeconds = 2.5;
    static constexpr double kClearPictureDelay = 0.7;
    static constexpr double kClearFollowUpSeconds = 2.3;
    static constexpr double kFailMusicDelay = 3.0;
    static constexpr const char* kMessageFile = "Scene_Game_Single";

    // The panel's scene objects under `parent` (a root of the active scene
    // when null): the dim layer "SimpleResult" with its image, "GameOver",
    // "Clear" with its title text "Title", and "LastBonus" with the last
    // bonus. The panel still needs its services.
    static PuxsPanelResult* MakeWidget(const std::string& name, engine::Transform* parent = nullptr);

    PuxsPanelResult() = default;
    // A copy keeps the scene data; services, subscriptions and timers stay
    // with the original.
    PuxsPanelResult(const PuxsPanelResult& other);

    void SetServices(PuxsPanelResultServices services);
    // The installed services; until then silent ones with nothing set.
    const PuxsPanelResultServices& Services() const;

    std::string HookOwnerName() const override { return "PuxsPanelResult"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // ---- Scene data ----
    engine::Ref<engine::GameObject> simpleResult;
    engine::Ref<engine::GameObject> gameOverObj;
    engine::Ref<engine::Image> simpleResultImg;
    engine::Ref<engine::GameObject> _clearObj;
    engine::Ref<engine::Text> _textTitleOfClearObj;
    engine::Ref<PuxsGameLastBonus> lastBonus;

    // ---- Written by the result handling ----
    std::int32_t GetExp = 0;
    std::optional<proto::RewardData> QuestionBoxReward;

    // ---- Operations ----
    // The field must be the single-player field; another one binds nothing.
    void OnStart(PuxGameField& gameField) override;
    void OnGameReady() override;
    void Show() override;
    void Hide() override;
    void ShowFail(float showDelay, bool failEffectSound);
    void OnClick_Lobby();
    void OnClick_Next();
    void OnClick_Retry();
    void SetDimmedOfSimpleResult(bool on);
    void PlayResultBGM();

    PuxsGameField* gameField() const { return _gameField.Get(); }
    bool IsShown() const;
    // The dim layer is up (from the sequence's layer step until Hide).
    bool IsSimpleResultShown() const;
    bool IsFailed() const { return _isFailed; }
    bool OnClickButton() const { return onClickButton; }
    bool HasPendingClearFollowUp() const { return disposeSimpleResult.has_value(); }

protected:
    void OnDestroy() override;

private:
    engine::Task CoShowSequence();
    engine::Task CoDelay(double seconds, std::function<void()> action);
    void Delay(double seconds, std::function<void()> action);
    void OnClearFollowUp();
    void OnEnterLastBonus();
    void OnEnterResult();
    void ResetResultLook();
    void CancelClearFollowUp();
    void ShowTitle();
    void CloseTopItemOrPausePopups();
    void LeaveTutorialStage();
    void LeaveAfterClearedHiddenStage();
    void ShowIndicatorForButton();
    void LeaveRoom(std::function<void(PuxsStageLink::LeaveRoomResult)> onLeft);
    void AfterLobbyLeave();
    void AfterNextLeave();
    void AfterRetryLeave();
    // A failed leave: the button can be pressed again.
    void UnblockAfterFailedLeave(bool blockerShown);
    void GoToLobbyOrLastWorld();
    void PlaySound(const std::string& keyText, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play);
    void StopBgm();
    proto::CharacterCode MainCharacterCode() const;
    const MapInfo* CurrentMap() const;

    std::optional<PuxsPanelResultServices> _services;
    std::optional<engine::Subscription> disposeSimpleResult;
    bool _isFailed = false;
    engine::Ref<PuxsGameField> _gameField;
    bool onClickButton = false;
    std::vector<engine::Subscription> _stateSubscriptions;
    // Leave answers that arrive after the panel is gone do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
