#pragma once
// The single object through which the client deals with tutorials: screens
// report where the player is (the trigger condition), what just happened in
// play (need-action flags with counts and points) and which screen family
// shows (the content type); they ask whether a tutorial runs (`OnTutorial`)
// or was done (`IsClearTutorial`). The manager owns the selection loop that
// starts tutorials and the current controller; the table itself is built at
// login by the client and handed over (`SetTutorials`).
//
// Popups over a tutorial: a popup the player must answer while a tutorial may
// run opens at `POPUP_DEPTH.OVER_THE_TUTORIAL` (55) rather than `DEFAULT`
// (20); the scenario runner holds its next step while such a popup is open.
//
// Threading and re-entrancy: main thread only. The selection loop, the
// action and the controllers' tasks are tasks of the manager's component, so
// `ResetManager` (and the manager's destruction) stops them all. Setting a
// condition notifies its observers inside the call. The services run on the
// main thread and may call back into the manager, except `makeController`,
// which must not destroy the current controller.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/TutorialTable.h"
#include "app/scene/SceneType.h"
#include "engine/GameObject.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoSingleton.h"
#include "foundation/RequiredHooks.h"
#include "foundation/containers/Point.h"
#include "ui/popup/PopupTypes.h"
#include "proto/rules/StageIds.h"

namespace tavor {

class TutorialBase;
class TutorialStoryCutscene;

// Trigger conditions (wire values of `TutorialEventConditionType`).
using TutorialEventConditionType = std::int32_t;
// Need-action kinds (wire values of `TutorialNeedActionConditionType`).
using TutorialNeedActionConditionType = std::int32_t;
// Tutorial ids (wire values of `TutorialEventKey`).
using TutorialEventKey = std::int32_t;

// A controller made for one screen family, and the screen's root object that
// `Init` receives (none when that screen is not loaded).
struct TutorialControllerMade {
    TutorialBase* controller = nullptr;
    engine::GameObject* gameHandler = nullptr;
};

// What the manager needs of the client around it. Hooks marked required are
// declared to the seam check; the others may stay empty (then the step does
// nothing, as the comment says).
struct TutorialManagerServices {
    // ---- Player and session (required) ----
    std::function<bool()> isConnected;     // the game-server socket is up
    std::function<bool()> isLoggedIn;      // the realtime user agent is logged in
    std::function<bool()> isSceneLoading;  // the scene flow is loading a scene
    std::function<bool()> isGamePaused;    // the play session's game state is Pause (12)
    // The player's highest stage map; none before the first clear.
    std::function<std::optional<StageId>()> highestStage;
    // ---- Stage of the current condition (empty: no such source) ----
    std::function<std::optional<StageId>()> boardStage;       // the board on screen
    std::function<std::optional<StageId>()> stageReadyStage;  // the open stage-ready popup
    // The stage selected in the crossover event world, when it has a world.
    std::function<std::optional<StageId>()> eventWorldStage;

    // ---- Controllers (required) ----
    // Makes the controller for a content under `canvas`; a null controller
    // when the family has none.
    std::function<TutorialControllerMade(TutorialContentType, engine::GameObject& canvas)> makeController;

    // ---- Actions (empty: the action does nothing) ----
    std::function<void()> loadLobbyScene;
    // Asks the realtime user agent to leave the game room; `onResult` runs once
    // with the answer's result (0: left).
    std::function<void(std::function<void(std::int32_t result)> onResult)> leaveRoom;
    // Readies the stage of that map id (the row's action value): the play
    // session takes the map, its equipped items are emptied, and the stage is
    // readied in place when the stage scene shows (the task ends when that
    // has ended), else the music stops and the stage scene loads.
    std::function<engine::Task(std::string mapId)> loadAdventureStage;
    std::function<bool()> isStageSceneCurrent;  // the current main scene is the stage scene
    // Opens the stage-ready popup of the player's stage with that id (over
    // the world map when it is loaded, else over the stage field); nothing
    // for an id without stage data.
    std::function<void(std::string stageId)> openStageReadyPopup;
    std::function<void()> loadMultiGameScene;
    std::function<void()> loadMultiLobbyScene;
    std::function<void()> loadScoutScene;
    std::function<void()> loadBuddyScene;
    std::function<void()> openSnsPopup;
    // Loads and shows the cutscene asset of the entry; the task ends when the
    // cutscene scene has closed.
    std::function<engine::Task(std::string assetName, std::int32_t eventId)> playCutscene;
    // Starts the world music again when the world map is loaded (after a
    // cut-scene other than the main story's).
    std::function<void()> playWorldMusic;

    // ---- Replay ----
    // Opens the replay question (`TutorialReplayPopup`, dimmed, depth 20)
    // and hands its close result to `onResult`.
    std::function<void(bool closeAllButThis, std::function<void(POPUP_RESULT_ID result)> onResult)> openReplayPopup;
    // Asks for the practice versus map with the input blocker; `onMap` runs
    // only for an answer with a map (an error shows its own box above the
    // tutorial).
    std::function<void(std::string mapId, std::function<void(std::string mapData)> onMap)> requestPracticeMap;
    // Puts the practice match into the play session: the player and the
    // practice opponent, and the map read from `mapData`. False, with the
    // session's map dropped, when the bytes give no map.
    std::function<bool(const std::string& mapData)> preparePracticeMatch;
    // The error box with that code above the tutorial (depth 55).
    std::function<void(std::int32_t errorCode)> showErrorOverTutorial;
    std::function<void(SCENE_TYPE scene)> loadScene;

    void DeclareRequired(RequiredHooks& hooks) const;
};

class TutorialManager final : public MonoSingleton<TutorialManager>, public HookOwner {
public:
    static constexpr std::int32_t kNeedActionSlots = kNeedActionKinds;  // 17

    TutorialManager() = default;
    TutorialManager(const TutorialManager&) = delete;
    ~TutorialManager() override;

    // The instance: the stored one, else one found in the loaded scenes, else
    // a new one (kept across scene changes).
    static TutorialManager* Inst() { return MonoSingleton<TutorialManager>::Inst(); }

    void SetServices(TutorialManagerServices services);
    const TutorialManagerServices& Services() const { return _services; }
    std::string HookOwnerName() const override { return "TutorialManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // ---- The table ----
    // The table built at login (not owned; it must outlive its use here).
    // Null until then: the loop finds no entries.
    void SetTutorials(TutorialTable* table);
    TutorialTable* Tutorials() const { return _tutorials; }
    // The completed ids (the server's list and every completion since).
    std::vector<std::int32_t> ClearedTutorialEvenIdList() const;

    // ---- Life ----
    // Destroys the controller, hides the blocker, lowers `OnTutorial`, sets
    // the condition to None and starts the selection loop afresh.
    void ResetManager();
    void SetBlock(bool on);
    bool IsBlocking() const;
    engine::GameObject* TutorialCanvas() const { return _tutorialCanvas.Get(); }

    // ---- Trigger condition ----
    TutorialEventConditionType CurEventConditionType() const { return _curEventConditionType.Value(); }
    void SetCurEventConditionType(TutorialEventConditionType conditionType);
    TutorialEventConditionType PrevEventConditionType() const { return _prevEventConditionType.Value(); }
    // The condition that was current when `eventConditionType` was last set
    // (the condition itself when it never was).
    TutorialEventConditionType GetPrevEventConditionType(TutorialEventConditionType eventConditionType) const;
    // Sets the condition with the blocker on for one frame, then waits while a
    // tutorial runs.
    engine::Task SetCurEventConditionTypeAndWaitForOneFrame(TutorialEventConditionType conditionType);
    engine::ReadOnlyReactiveProperty<TutorialEventConditionType> CurEventConditionObservable() const {
        return _curEventConditionType.AsReadOnly();
    }
    // The stage the current condition refers to, for the stage window.
    const std::optional<StageId>& CurMapInfo() const { return _curMapInfo; }

    // ---- Need actions ----
    void SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on);
    void SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on, std::int32_t count);
    void SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on, Point point);
    void SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on, engine::Vector3 point);
    engine::Task SetNeedConditionDataAndWaitForOneFrame(TutorialNeedActionConditionType actionCondition, bool on);
    // Every flag but the one of `Max` drops; counts and points stay.
    void ResetOnValueOfNeedConditionData();
    const std::array<bool, kNeedActionSlots>& OnActionConditions() const { return _onActionConditions; }
    const std::array<std::int32_t, kNeedActionSlots>& CountActionConditions() const { return _countActionConditions; }
    const std::array<engine::Vector3, kNeedActionSlots>& PointActionConditions() const { return _pointActionConditions; }
    const std::array<Point, kNeedActionSlots>& CellPointActionConditions() const { return _cellPointActionConditions; }

    // ---- Content type ----
    void SetContentType(TutorialContentType contentType);
    void SetContentType(SCENE_TYPE sceneType);
    static TutorialContentType ContentOfScene(SCENE_TYPE sceneType);
    TutorialContentType CurTutorialContent() const { return _curTutorialContent; }
    // The scene flow's current scene changed (distinct values): the content
    // follows it, and a controller of another family is destroyed at once.
    void OnSceneChanged(SCENE_TYPE sceneType);
    // Follows a scene flow's current scene (distinct values) for the manager's
    // lifetime.
    void FollowScenes(const engine::ReadOnlyReactiveProperty<SCENE_TYPE>& currentScene);

    // ---- Queries ----
    bool OnTutorial() const { return _onTutorial.Value(); }
    void SetOnTutorial(bool on) { _onTutorial.SetValue(on); }
    engine::ReadOnlyReactiveProperty<bool> OnTutorialObservable() const { return _onTutorial.AsReadOnly(); }
    bool IsClearTutorial(TutorialEventKey eventId) const;
    TutorialInfo* GetTutorialInfo(TutorialEventKey eventKey) const;
    TutorialInfo* FineAutoPlayTutorialByStageLvCondition(std::int32_t mainIdxOfStage) const;
    TutorialBase* CurTutorialController() const;
    bool HideTutorial() const { return _hideTutorial; }
    void SetHideTutorial(bool hide);

    // ---- Changes to entries ----
    void ForceToStartTutorial(TutorialEventKey eventId);
    void ResetClearValueOfTutorial(TutorialEventKey eventId, std::int32_t clearCount);

    // ---- Cut-scene and replay ----
    // The cut-scene on show, from its placement until its action ends.
    TutorialStoryCutscene* CurStoryCutscene() const;
    void SetCurStoryCutscene(TutorialStoryCutscene* cutscene);
    // Asks to replay the entry; on OK runs `okAction` and then arms and
    // starts the entry's chain (10010, 10050, 10080, 40010; others nothing
    // more); on EXIT runs `exitAction`. `scene` is where the versus replay
    // returns to.
    void OpenReplayTutorialPopup(TutorialInfo& tutorialInfo, std::function<void()> okAction,
                                 std::function<void()> exitAction, bool closeAllButThis, SCENE_TYPE scene);

    // ---- Selection loop, actions (the loop runs these itself) ----
    engine::Task UpdateTutorial();
    bool CheckNeedActoinCondition(bool on, const TutorialInfo& tutorialInfo) const;
    bool FindTutorialController(TutorialContentType contentType);
    engine::Task DoAction(TutorialInfo& tutorialInfo);

    // Runs a task of a controller on the manager's object (so it outlives
    // scene changes and stops with `ResetManager`).
    engine::TaskHandle StartManagedTask(engine::Task task);
    bool StopManagedTask(engine::TaskHandle handle);
    bool IsManagedTaskRunning(engine::TaskHandle handle) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetCurMapInfo(TutorialEventConditionType type);
    void PreviousConditionChanged(TutorialEventConditionType condition);
    void DestroyController();
    static bool NeedSlotValid(TutorialNeedActionConditionType actionCondition);
    bool WindowPasses(const TutorialInfo& entry) const;
    bool RulesPass(const TutorialInfo& entry) const;
    bool Connected() const;
    engine::Task LeaveRoomThenLoadLobby();
    engine::Task ShowSkippedNotice(const TutorialInfo& entry);
    void Replay(TutorialInfo& entry, SCENE_TYPE scene);
    void ReplayVersus(TutorialEventKey eventId, SCENE_TYPE scene, const std::string& mapData);
    // Makes the follow-up's action a one-time `then` (its action off until then).
    void ArmFollowUp(TutorialEventKey eventId, std::function<void()> then);

    TutorialManagerServices _services;
    TutorialTable* _tutorials = nullptr;
    engine::ReactiveProperty<bool> _onTutorial{false};
    engine::Ref<TutorialBase> _curTutorialController;
    bool _hideTutorial = false;
    engine::Ref<engine::GameObject> _tutorialCanvas;
    engine::Ref<engine::GameObject> _blocker;
    engine::Ref<TutorialStoryCutscene> _curStoryCutscene;

    engine::ReactiveProperty<TutorialEventConditionType> _curEventConditionType{0};
    engine::ReactiveProperty<TutorialEventConditionType> _prevEventConditionType{0};
    std::vector<std::pair<TutorialEventConditionType, TutorialEventConditionType>> _prevEventConditionDic;
    TutorialContentType _curTutorialContent = TutorialContentType::None;
    std::optional<StageId> _curMapInfo;

    std::array<bool, kNeedActionSlots> _onActionConditions{};
    std::array<std::int32_t, kNeedActionSlots> _countActionConditions{};
    std::array<engine::Vector3, kNeedActionSlots> _pointActionConditions{};
    std::array<Point, kNeedActionSlots> _cellPointActionConditions{};

    std::optional<SCENE_TYPE> _followedScene;
    // Entries whose need action lies outside the arrays, reported once each.
    mutable std::vector<std::int32_t> _badNeedReported;
    engine::TaskHandle _loop;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace tavor
