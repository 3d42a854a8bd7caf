/*
 * Picks which tutorial runs and carries it from trigger to closing action. Setters called from
 * outside only record state: the trigger condition, the need-action flags, counts and points, and
 * the content type. One endless task, `UpdateTutorial`, reads that state in passes over the table,
 * starts an eligible entry on a controller of the current screen family, waits for it to end and
 * then runs `DoAction`. Replays skip the first entry's controller: they start its action directly
 * and arm follow-up entries, which the loop then finds. `SetServices` and `SetTutorials` supply
 * the client hooks and the entries, and without a table the loop finds nothing to start.
 */
#include "tutorial/engine/TutorialManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "proto/rules/TutorialWindows.h"
#include "tutorial/engine/TutorialStoryCutscene.h"
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

namespace {

// Every member of `TutorialEventConditionType`, in ascending value: the walk
// order over the whole table.
constexpr TutorialEventConditionType kConditions[] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  12,  13,
    14, 15, 16, 17, 18, 19, 100, 101, 102, 103, 1000};
// The group of this condition is walked in each pass after the current condition's group, and a
// change of condition does not cut it short.
constexpr TutorialEventConditionType kAlways = gameproto::TUTORIAL_EVENT_CONDITION_TYPE_ALWAYS;
constexpr TutorialEventConditionType kWorldMapStay = gameproto::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_MAP_STAY;
// Also the shortest time `LeaveRoomThenLoadLobby` takes after asking, because the answer is looked
// at only when this wait ends.
constexpr double kLeaveRoomRetrySeconds = 5.0;

// An empty hook reads as false. An unset `isSceneLoading` therefore never holds a wait, while an
// unset `isConnected` or `isLoggedIn` counts as not connected.
bool Call(const std::function<bool()>& hook) { return hook && hook(); }

// An empty hook gives the same result as a hook that has no stage to report.
std::optional<StageId> Call(const std::function<std::optional<StageId>()>& hook) {
    return hook ? hook() : std::nullopt;
}

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

bool IsInGameCondition(TutorialEventConditionType condition) {
    return condition == gameproto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING ||
           condition == gameproto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_AFTER_READY_GO ||
           condition == gameproto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_BEFORE_READY_GO;
}

}  // namespace

// Passes the hooks as they stand at the time of the call, so the services must be set before this
// runs for them to count as present.
void TutorialManagerServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("isConnected", isConnected)
        .Need("isLoggedIn", isLoggedIn)
        .Need("isSceneLoading", isSceneLoading)
        .Need("isGamePaused", isGamePaused)
        .Need("highestStage", highestStage)
        .Need("boardStage", boardStage)
        .Need("stageReadyStage", stageReadyStage)
        .Need("eventWorldStage", eventWorldStage)
        .Need("makeController", makeController)
        .Need("loadLobbyScene", loadLobbyScene)
        .Need("leaveRoom", leaveRoom)
        .Need("loadAdventureStage", loadAdventureStage)
        .Need("isStageSceneCurrent", isStageSceneCurrent)
        .Need("openStageReadyPopup", openStageReadyPopup)
        .Need("loadMultiGameScene", loadMultiGameScene)
        .Need("loadMultiLobbyScene", loadMultiLobbyScene)
        .Need("loadScoutScene", loadScoutScene)
        .Need("loadBuddyScene", loadBuddyScene)
        .Need("openSnsPopup", openSnsPopup)
        .Need("playCutscene", playCutscene)
        .Need("playWorldMusic", playWorldMusic)
        .Need("openReplayPopup", openReplayPopup)
        .Need("requestPracticeMap", requestPracticeMap)
        .Need("preparePracticeMatch", preparePracticeMatch)
        .Need("showErrorOverTutorial", showErrorOverTutorial)
        .Need("loadScene", loadScene);
}

TutorialManager::~TutorialManager() = default;

void TutorialManager::SetServices(TutorialManagerServices services) { _services = std::move(services); }

// A new table takes over the hidden state already held here, so the order of this call and
// `SetHideTutorial` does not matter. Null is accepted and detaches the table.
void TutorialManager::SetTutorials(TutorialTable* table) {
    _tutorials = table;
    if (_tutorials != nullptr) _tutorials->SetTutorialsHidden(_hideTutorial);
}

// The list is empty both when nothing is completed and when there is no table, so a caller cannot
// tell the two apart from it.
std::vector<std::int32_t> TutorialManager::ClearedTutorialEvenIdList() const {
    return _tutorials != nullptr ? _tutorials->CompletedList() : std::vector<std::int32_t>{};
}

// Builds the canvas and the blocker as children of the manager, so they share its lifetime. The
// blocker starts inactive and follows `SetBlock`; the canvas is switched on and off by the
// selection loop.
void TutorialManager::Awake() {
    engine::GameObject* canvas = engine::GameObject::Create("tutorialCanvas");
    canvas->transform().SetParent(&transform());
    _tutorialCanvas = engine::Ref<engine::GameObject>(canvas);
    engine::GameObject* blocker = engine::GameObject::Create("blocker");
    blocker->transform().SetParent(&transform());
    blocker->SetActive(false);
    _blocker = engine::Ref<engine::GameObject>(blocker);
    _prevEventConditionDic.clear();
    // Both callbacks capture `this`, so their subscriptions are kept in `_subscriptions`, which
    // `OnDestroy` empties.
    _subscriptions.push_back(_prevEventConditionType.SubscribeChanges(
        [this](const TutorialEventConditionType& c) { PreviousConditionChanged(c); }));
    _subscriptions.push_back(
        _curEventConditionType.SubscribeChanges([this](const TutorialEventConditionType& c) { SetCurMapInfo(c); }));
}

// Tutorials are shown again from here on, so a `SetHideTutorial(true)` made before `Start` does
// not last. Stopping all tasks before starting the loop keeps a single loop running.
void TutorialManager::Start() {
    _hideTutorial = false;
    if (_tutorials != nullptr) _tutorials->SetTutorialsHidden(false);
    StopAllTasks();
    _loop = StartTask(UpdateTutorial());
}

void TutorialManager::OnDestroy() {
    // Dropped before the base class tears down, so that no property or scene change calls into a
    // manager that is going away.
    _subscriptions.clear();
    MonoSingleton<TutorialManager>::OnDestroy();
}

// The need-action flags, counts and points, the remembered previous conditions and `_curMapInfo`
// all survive a reset, as do changes made to entries such as `forceToStart`.
void TutorialManager::ResetManager() {
    DestroyController();
    // A task stopped below in the middle of an action never reaches its own `SetBlock(false)`, so
    // the blocker has to be lowered here.
    SetBlock(false);
    SetOnTutorial(false);
    // Observers of the condition run inside this call, before the tasks are stopped.
    SetCurEventConditionType(0);
    StopAllTasks();
    _loop = StartTask(UpdateTutorial());
}

void TutorialManager::SetBlock(bool on) {
    if (engine::GameObject* blocker = _blocker.Get()) blocker->SetActive(on);
}

// Reads the blocker's own active flag, and answers false before `Awake` has made the blocker.
bool TutorialManager::IsBlocking() const {
    const engine::GameObject* blocker = _blocker.Get();
    return blocker != nullptr && blocker->activeSelf();
}

// ---- Trigger condition ----

void TutorialManager::SetCurEventConditionType(TutorialEventConditionType conditionType) {
    // Must be read before either property is written, because it feeds both
    // `_prevEventConditionType` and the per-condition record below.
    const TutorialEventConditionType previous = _curEventConditionType.Value();
    // Written first, so the table's `ConditionLeft` for the old condition runs while
    // `CurEventConditionType` still returns it. The map info is refreshed only by the next write.
    _prevEventConditionType.SetValue(previous);
    _curEventConditionType.SetValue(conditionType);
    // Keeps one pair per condition, holding what came before it. Starting from 0, setting 3 stores
    // (3, 0) and setting 7 stores (7, 3); going back to 3 overwrites the first pair with (3, 7)
    // instead of adding another.
    auto it = std::find_if(_prevEventConditionDic.begin(), _prevEventConditionDic.end(),
                           [conditionType](const auto& p) { return p.first == conditionType; });
    if (it == _prevEventConditionDic.end()) {
        _prevEventConditionDic.emplace_back(conditionType, previous);
    } else {
        it->second = previous;
    }
}

TutorialEventConditionType TutorialManager::GetPrevEventConditionType(
    TutorialEventConditionType eventConditionType) const {
    auto it = std::find_if(_prevEventConditionDic.begin(), _prevEventConditionDic.end(),
                           [eventConditionType](const auto& p) { return p.first == eventConditionType; });
    return it == _prevEventConditionDic.end() ? eventConditionType : it->second;
}

engine::Task TutorialManager::SetCurEventConditionTypeAndWaitForOneFrame(TutorialEventConditionType conditionType) {
    SetCurEventConditionType(conditionType);
    SetBlock(true);
    // Gives the selection loop a frame to notice the new condition while input is still blocked.
    co_await engine::NextFrame();
    SetBlock(false);
    auto running = engine::WaitWhile([this] { return OnTutorial(); });
    // Returns at once when no tutorial was started. Otherwise it resumes after `OnTutorial` drops,
    // which the loop does only once the entry's action has ended.
    if (OnTutorial()) co_await running;
}

void TutorialManager::PreviousConditionChanged(TutorialEventConditionType condition) {
    if (_tutorials != nullptr) _tutorials->ConditionLeft(condition);
}

void TutorialManager::SetCurMapInfo(TutorialEventConditionType type) {
    std::optional<StageId> stage;
    switch (StageSourceFor(type)) {
        case TutorialStageSource::BoardInPlay: stage = Call(_services.boardStage); break;
        case TutorialStageSource::HighestStage: stage = Call(_services.highestStage); break;
        case TutorialStageSource::StageReadyPopup: stage = Call(_services.stageReadyStage); break;
        case TutorialStageSource::None: break;
    }
    // A source without a stage leaves the last known one in place, so `WindowPasses` may compare
    // against a stage recorded under an earlier condition.
    if (stage) _curMapInfo = stage;
}

// ---- Need actions ----

bool TutorialManager::NeedSlotValid(TutorialNeedActionConditionType actionCondition) {
    // Valid kinds are 0 to 16. Every access by kind to the need-action arrays depends on this
    // check, since the kind may come from table data.
    return actionCondition >= 0 && actionCondition < kNeedActionSlots;
}

// Raising a flag also counts one more occurrence, while lowering it leaves the count alone: on,
// off, on adds 2.
void TutorialManager::SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on) {
    if (!NeedSlotValid(actionCondition)) return;
    _onActionConditions[actionCondition] = on;
    std::int32_t& count = _countActionConditions[actionCondition];
    // The count stops at the largest 32-bit value, because incrementing past it would be signed
    // overflow.
    if (on && count < std::numeric_limits<std::int32_t>::max()) ++count;
}

// Replaces the count outright instead of adding to it, and does so even when `on` is false.
void TutorialManager::SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on,
                                           std::int32_t count) {
    if (!NeedSlotValid(actionCondition)) return;
    _onActionConditions[actionCondition] = on;
    _countActionConditions[actionCondition] = count;
}

void TutorialManager::SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on, Point point) {
    if (!NeedSlotValid(actionCondition)) return;
    // The cell is stored before the flag goes up, so whoever sees the flag finds the matching
    // cell. The occurrence is counted by the two-argument overload.
    _cellPointActionConditions[actionCondition] = point;
    SetNeedConditionData(actionCondition, on);
}

void TutorialManager::SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on,
                                           engine::Vector3 point) {
    if (!NeedSlotValid(actionCondition)) return;
    // World points and cells are kept in separate arrays, so this does not disturb a cell stored
    // for the same kind.
    _pointActionConditions[actionCondition] = point;
    SetNeedConditionData(actionCondition, on);
}

engine::Task TutorialManager::SetNeedConditionDataAndWaitForOneFrame(TutorialNeedActionConditionType actionCondition,
                                                                     bool on) {
    SetNeedConditionData(actionCondition, on);
    // The loop copies the flags at the start of a pass, so a flag raised now is seen by a later
    // pass. Unlike the condition counterpart, this wait does not raise the blocker.
    co_await engine::NextFrame();
    auto running = engine::WaitWhile([this] { return OnTutorial(); });
    if (OnTutorial()) co_await running;
}

void TutorialManager::ResetOnValueOfNeedConditionData() {
    for (std::int32_t i = 0; i < kNeedActionSlots; ++i) _onActionConditions[i] = false;
}

// ---- Content type ----

TutorialContentType TutorialManager::ContentOfScene(SCENE_TYPE sceneType) {
    // A scene that is not listed maps to `None`, which makes `OnSceneChanged` destroy a controller
    // that belongs to any listed family.
    switch (sceneType) {
        case SCENE_TYPE::LobbyScene: return TutorialContentType::LobbyTutorial;
        case SCENE_TYPE::BuddyPopup: return TutorialContentType::BuddyTutorial;
        case SCENE_TYPE::ScoutPopup: return TutorialContentType::ScoutTutorial;
        case SCENE_TYPE::PuxsGameScene: return TutorialContentType::SingleGameTutorial;
        case SCENE_TYPE::PuxmMainScene: return TutorialContentType::MultiLobbyTutorial;
        case SCENE_TYPE::PuxmGameScene: return TutorialContentType::MultiGameTutorial;
        default: return TutorialContentType::None;
    }
}

void TutorialManager::SetContentType(TutorialContentType contentType) { _curTutorialContent = contentType; }

void TutorialManager::SetContentType(SCENE_TYPE sceneType) { _curTutorialContent = ContentOfScene(sceneType); }

void TutorialManager::OnSceneChanged(SCENE_TYPE sceneType) {
    // The content type has to be updated first, because the check below compares the controller
    // with it.
    SetContentType(sceneType);
    TutorialBase* controller = _curTutorialController.Get();
    if (controller != nullptr && controller->ContentType != _curTutorialContent) DestroyController();
}

void TutorialManager::FollowScenes(const engine::ReadOnlyReactiveProperty<SCENE_TYPE>& currentScene) {
    _subscriptions.push_back(currentScene.Subscribe([this](const SCENE_TYPE& scene) {
        // Skips a repeat of the scene last handled. `_followedScene` starts empty rather than at
        // some scene value, so the first scene delivered always gets through.
        if (_followedScene == scene) return;
        _followedScene = scene;
        OnSceneChanged(scene);
    }));
}

void TutorialManager::DestroyController() {
    // Destroys the controller's whole game object, not just the component. The reference is then
    // cleared so that `CurTutorialController` returns null straight away.
    if (TutorialBase* controller = _curTutorialController.Get()) engine::Destroy(&controller->gameObject());
    _curTutorialController.Reset();
}

// ---- Queries ----

bool TutorialManager::IsClearTutorial(TutorialEventKey eventId) const {
    // While tutorials are hidden every id counts as done, even with no table or an unknown id.
    // Without a table and not hidden, nothing does.
    if (_hideTutorial) return true;
    return _tutorials != nullptr && _tutorials->IsClearTutorial(eventId);
}

TutorialInfo* TutorialManager::GetTutorialInfo(TutorialEventKey eventKey) const {
    return _tutorials != nullptr ? _tutorials->GetTutorialInfo(eventKey) : nullptr;
}

// Searches the groups in the order of `kConditions` and returns the first auto-play entry whose
// lower stage bound has this main index, or null. An index of 0 matches entries without a lower
// bound.
TutorialInfo* TutorialManager::FineAutoPlayTutorialByStageLvCondition(std::int32_t mainIdxOfStage) const {
    if (_tutorials == nullptr) return nullptr;
    for (const TutorialEventConditionType condition : kConditions) {
        for (TutorialInfo* entry : _tutorials->Group(condition)) {
            if (entry->baseData.tutorialtype() == gameproto::TUTORIAL_TYPE_AUTO_PLAY &&
                BoundMainIndex(entry->beginStageCondition) == mainIdxOfStage) {
                return entry;
            }
        }
    }
    return nullptr;
}

TutorialBase* TutorialManager::CurTutorialController() const { return _curTutorialController.Get(); }

// The flag is kept here for `IsClearTutorial` and passed on to the table. A tutorial that is
// already running is not stopped.
void TutorialManager::SetHideTutorial(bool hide) {
    _hideTutorial = hide;
    if (_tutorials != nullptr) _tutorials->SetTutorialsHidden(hide);
}

// ---- Changes to entries ----

void TutorialManager::ForceToStartTutorial(TutorialEventKey eventId) {
    // A forced entry skips both `RulesPass` and the need-action check in the loop, but it still
    // starts only when its condition's group is walked. An unknown id is ignored.
    if (TutorialInfo* entry = GetTutorialInfo(eventId)) entry->forceToStart = true;
}

// Changes only the entry's own fields, which `RulesPass` reads on the next pass; the table's
// completed list is not touched here.
void TutorialManager::ResetClearValueOfTutorial(TutorialEventKey eventId, std::int32_t clearCount) {
    if (TutorialInfo* entry = GetTutorialInfo(eventId)) {
        entry->isClear = false;
        entry->clearCount = clearCount;
    }
}

// ---- Cut-scene and replay ----

TutorialStoryCutscene* TutorialManager::CurStoryCutscene() const { return _curStoryCutscene.Get(); }

void TutorialManager::SetCurStoryCutscene(TutorialStoryCutscene* cutscene) {
    _curStoryCutscene = engine::Ref<TutorialStoryCutscene>(cutscene);
}

void TutorialManager::OpenReplayTutorialPopup(TutorialInfo& tutorialInfo, std::function<void()> okAction,
                                              std::function<void()> exitAction, bool closeAllButThis,
                                              SCENE_TYPE scene) {
    if (!_services.openReplayPopup) return;
    // Only the id is kept for the callback, and the entry is looked up again when the player
    // answers. With the `Ref` to the manager, this covers a manager or table that changed while
    // the popup was open.
    const TutorialEventKey eventId = tutorialInfo.baseData.eventid();
    engine::Ref<TutorialManager> self(this);
    _services.openReplayPopup(closeAllButThis, [self, eventId, scene, ok = std::move(okAction),
                                                exit = std::move(exitAction)](POPUP_RESULT_ID result) {
        if (result == POPUP_RESULT_ID::EXIT) {
            if (exit) exit();
            return;
        }
        // Any result other than OK or EXIT closes the question without running either callback.
        if (result != POPUP_RESULT_ID::OK) return;
        // Runs before the manager and the entry are checked, so the caller's step happens even if
        // the replay can no longer start.
        if (ok) ok();
        TutorialManager* manager = self.Get();
        TutorialInfo* entry = manager != nullptr ? manager->GetTutorialInfo(eventId) : nullptr;
        if (entry != nullptr) manager->Replay(*entry, scene);
    });
}

void TutorialManager::ArmFollowUp(TutorialEventKey eventId, std::function<void()> then) {
    TutorialInfo* follow = GetTutorialInfo(eventId);
    if (follow == nullptr) return;
    follow->forceToStart = true;
    // With its action off, `DoAction` returns at once for this entry, and the loop goes straight
    // on to the one-time callback that stands in for it.
    follow->doAction = false;
    follow->oneTimeAfterDoAction = [this, eventId, then = std::move(then)] {
        // Restores the entry's normal action before running `then`, so the replacement holds for
        // one run. The loop empties the callback slot as it calls it.
        if (TutorialInfo* entry = GetTutorialInfo(eventId)) entry->doAction = true;
        if (then) then();
    };
}

void TutorialManager::Replay(TutorialInfo& entry, SCENE_TYPE scene) {
    const TutorialEventKey eventId = entry.baseData.eventid();
    switch (eventId) {
        case gameproto::TUTORIAL_EVENT_KEY_AUTO_BASIC_PLAY:
            // Makes the loop walk the group of the replayed entry's condition. The entry's own
            // steps are not shown again: its action is started directly below.
            SetCurEventConditionType(entry.baseData.eventconditiontype());
            ForceToStartTutorial(gameproto::TUTORIAL_EVENT_KEY_AUTO_BASIC_PLAY_2);
            // The third entry of the chain ends in the lobby instead of performing its own action.
            ArmFollowUp(gameproto::TUTORIAL_EVENT_KEY_AUTO_BASIC_PLAY_3, [this] { Call(_services.loadLobbyScene); });
            StartTask(DoAction(entry));
            break;
        case gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS:
        case gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS_PRE:
            SetCurEventConditionType(entry.baseData.eventconditiontype());
            // Each variant forces its own second part, so the `PRE` entry continues with the `PRE`
            // follow-up.
            ForceToStartTutorial(eventId == gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS
                                     ? gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS_2
                                     : gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS_2_PRE);
            StartTask(DoAction(entry));
            break;
        case gameproto::TUTORIAL_EVENT_KEY_AUTO_MULTI_PLAY:
            if (!_services.requestPracticeMap) break;
            // The reply arrives later, so the callback holds a `Ref` and the event id rather than
            // raw pointers, and does nothing once the manager is gone.
            _services.requestPracticeMap(entry.baseData.doactionvalue(),
                                         [self = engine::Ref<TutorialManager>(this), eventId, scene](std::string map) {
                                             if (TutorialManager* manager = self.Get()) {
                                                 manager->ReplayVersus(eventId, scene, map);
                                             }
                                         });
            break;
        default: break;
    }
}

void TutorialManager::ReplayVersus(TutorialEventKey eventId, SCENE_TYPE scene, const std::string& mapData) {
    TutorialInfo* entry = GetTutorialInfo(eventId);
    if (entry == nullptr) return;
    // A reply whose map does not read starts nothing: no earlier map is played.
    if (!_services.preparePracticeMatch || !_services.preparePracticeMatch(mapData)) {
        // A missing `preparePracticeMatch` hook ends here as well, just like map data that gives
        // no map.
        if (_services.showErrorOverTutorial) _services.showErrorOverTutorial(gameproto::INVALID_RESPONSE);
        return;
    }
    StartTask(DoAction(*entry));
    // After the follow-up tutorial the player returns to the scene passed in when the replay was
    // asked for.
    ArmFollowUp(gameproto::TUTORIAL_EVENT_KEY_AUTO_MULTI_PLAY_2, [this, scene] {
        if (_services.loadScene) _services.loadScene(scene);
    });
}

// ---- Selection loop and actions ----

bool TutorialManager::Connected() const { return Call(_services.isConnected) && Call(_services.isLoggedIn); }

bool TutorialManager::WindowPasses(const TutorialInfo& entry) const {
    // A main index of 0 means no bound on that side. With neither side bounded the entry passes
    // without asking for any stage.
    const bool bounded = BoundMainIndex(entry.beginStageCondition) != 0 || BoundMainIndex(entry.endStageCondition) != 0;
    if (!bounded) return true;
    const std::optional<StageId> highest = Call(_services.highestStage);
    // The event world's stage takes precedence. Failing that, an entry for staying on the world
    // map uses the highest stage if there is one, and everything else uses the stage recorded for
    // the condition.
    std::optional<StageId> reference = Call(_services.eventWorldStage);
    if (!reference) {
        reference = _curMapInfo;
        if (entry.baseData.eventconditiontype() == kWorldMapStay && highest) reference = highest;
    }
    return StageWindowPasses(entry.beginStageCondition, entry.endStageCondition, reference, highest.has_value());
}

bool TutorialManager::RulesPass(const TutorialInfo& entry) const {
    const TutorialInfo* previous = entry.prevTutorialInfo;
    // The pointer may be null, so whether the previous entry exists and whether it is cleared are
    // passed separately, leaving the decision on a missing one to `PrerequisitePasses`.
    if (!PrerequisitePasses(entry.baseData.privevent(), previous != nullptr, previous != nullptr && previous->isClear)) {
        return false;
    }
    if (!WindowPasses(entry)) return false;
    return RepeatRulePasses(entry.isClear, entry.baseData.firstevent(), entry.clearCount);
}

bool TutorialManager::CheckNeedActoinCondition(bool on, const TutorialInfo& tutorialInfo) const {
    const TutorialNeedActionConditionType type = tutorialInfo.baseData.needactioncondition();
    if (type == 0) return true;
    // A kind outside the arrays is never met, and never read as an index.
    if (!NeedSlotValid(type)) {
        const std::int32_t id = tutorialInfo.baseData.eventid();
        // The loop asks again on every pass, so reported ids are remembered to log each entry once
        // instead of every frame. The list is mutable because this method is const.
        if (std::find(_badNeedReported.begin(), _badNeedReported.end(), id) != _badNeedReported.end()) return false;
        _badNeedReported.push_back(id);
        engine::Debug::LogError("TutorialManager: tutorial " + std::to_string(tutorialInfo.baseData.eventid()) +
                                " names need action " + std::to_string(type) + ", outside 0-16; it is never met");
        return false;
    }
    if (!on) return false;
    const std::int32_t lower = tutorialInfo.baseData.needactionconditionlower();
    const std::int32_t higher = tutorialInfo.baseData.needactionconditionhigher();
    // A 0 at either end switches the count check off, and the raised flag alone is enough.
    if (lower == 0 || higher == 0) return true;
    const std::int32_t count = _countActionConditions[type];
    // Both ends are included: with bounds 2 and 4, counts 2, 3 and 4 pass while 1 and 5 fail.
    return lower <= count && count <= higher;
}

// Tries three sources in turn: the current controller if its family fits, one already present in
// the loaded scenes, and finally a new one made under the canvas. Returns false when none of them
// gives a controller.
bool TutorialManager::FindTutorialController(TutorialContentType contentType) {
    if (TutorialBase* current = _curTutorialController.Get(); current != nullptr && current->ContentType == contentType) {
        return true;
    }
    DestroyController();
    for (TutorialBase* found : engine::FindObjectsOfType<TutorialBase>()) {
        if (found->ContentType == _curTutorialContent) {
            _curTutorialController = engine::Ref<TutorialBase>(found);
            return true;
        }
    }
    engine::GameObject* canvas = _tutorialCanvas.Get();
    if (canvas != nullptr && _services.makeController) {
        const TutorialControllerMade made = _services.makeController(_curTutorialContent, *canvas);
        if (made.controller != nullptr) {
            // Stored before `Init` runs, so code called from `Init` already sees it as the current
            // controller.
            _curTutorialController = engine::Ref<TutorialBase>(made.controller);
            made.controller->Init(made.gameHandler);
        }
    }
    return static_cast<bool>(_curTutorialController);
}

engine::Task TutorialManager::ShowSkippedNotice(const TutorialInfo& entry) {
    if (_tutorials == nullptr) co_return;
    // Shared with the callback, which may outlive this task if the manager is reset while the
    // notice is open.
    auto closed = std::make_shared<bool>(false);
    _tutorials->ShowExceptionNoticeIfDue(entry, [closed] { *closed = true; });
    // The callback may already have run inside the call above, and then there is nothing to wait
    // for.
    if (*closed) co_return;
    auto wait = engine::WaitUntil([closed] { return *closed; });
    co_await wait;
}

engine::Task TutorialManager::UpdateTutorial() {
    for (;;) {
        const TutorialEventConditionType conditions[] = {CurEventConditionType(), kAlways};
        // The whole pass judges by this copy. If two entries need kind 4 and the first one uses
        // the flag up, the second still sees it raised in this pass; a flag raised during the pass
        // waits for the next one.
        const std::array<bool, kNeedActionSlots> snapshot = _onActionConditions;
        for (const TutorialEventConditionType condition : conditions) {
            if (_tutorials == nullptr) break;
            // The table is built once; its groups never change afterwards.
            const std::vector<TutorialInfo*>& list = _tutorials->Group(condition);
            for (std::size_t i = 0; i < list.size(); ++i) {
                TutorialInfo& entry = *list[i];
                // The waits below can last for a whole tutorial, and the condition may change
                // meanwhile. The rest of the old group is then dropped, and the new condition's
                // group is walked from the next pass.
                if (condition != kAlways && condition != CurEventConditionType()) break;
                const bool forced = entry.forceToStart;
                if (!forced && !RulesPass(entry)) continue;
                while (Call(_services.isSceneLoading)) co_await engine::NextFrame();
                const TutorialNeedActionConditionType need = entry.baseData.needactioncondition();
                const bool needOn = NeedSlotValid(need) && snapshot[need];
                // The check runs even for a forced entry, so a need action outside the arrays
                // still gets reported; being forced only overrides the result.
                if (!CheckNeedActoinCondition(needOn, entry) && !forced) continue;
                co_await ShowSkippedNotice(entry);
                // Without a controller the rest of the group is left for this pass. The
                // need-action flag has not been used up yet, so the entry can still start on a
                // later pass.
                if (!FindTutorialController(_curTutorialContent)) break;
                // Uses the flag up, so that one action of the player does not set off the same
                // entry again on the next pass.
                if (NeedSlotValid(need)) _onActionConditions[need] = false;
                if (engine::GameObject* canvas = _tutorialCanvas.Get(); canvas && !canvas->activeSelf()) {
                    canvas->SetActive(true);
                }
                // The slot is emptied before the call, so the callback runs once and may itself
                // store a new one.
                if (entry.oneTimeBeforeStart) std::exchange(entry.oneTimeBeforeStart, nullptr)();
                // A separate reference to this run's controller: a scene change may destroy it and
                // clear or replace the member during the waits, so it is tested again after each
                // of them.
                engine::Ref<TutorialBase> controller = _curTutorialController;
                controller->StartTutorial(entry);
                while (controller && controller->IsRunning()) co_await engine::NextFrame();
                // Keeps the controller's blocker up between the last step and the end of the
                // action, which may still be waiting for a connection or a scene load.
                if (controller) controller->SetBlocker(true);
                co_await DoAction(entry);
                if (entry.oneTimeAfterDoAction) std::exchange(entry.oneTimeAfterDoAction, nullptr)();
                if (controller) controller->SetBlocker(false);
                // Lowered only after the action, so tasks waiting on `OnTutorial` do not resume in
                // the middle of a scene change the tutorial started.
                SetOnTutorial(false);
            }
        }
        // Every pass ends by giving up the frame; without this, a pass with nothing to start would
        // repeat forever inside one frame.
        co_await engine::NextFrame();
        if (engine::GameObject* canvas = _tutorialCanvas.Get(); canvas && canvas->activeSelf()) canvas->SetActive(false);
    }
}

engine::Task TutorialManager::LeaveRoomThenLoadLobby() {
    // Shared with every request sent, since a late answer may arrive after another request has
    // gone out or after this task was stopped.
    auto answer = std::make_shared<std::optional<std::int32_t>>();
    while (!answer->has_value()) {
        if (!Connected()) {
            co_await engine::NextFrame();
            continue;
        }
        if (_services.leaveRoom) {
            _services.leaveRoom([answer](std::int32_t result) {
                // Only the first answer counts; later ones from repeated requests are ignored.
                if (!answer->has_value()) *answer = result;
            });
        }
        // The request is repeated after each wait that brought no answer. An answer that comes
        // after 1 second is acted on when the 5 seconds are over.
        co_await engine::WaitForSeconds(kLeaveRoomRetrySeconds);
    }
    // Any result other than 0 ends the task without a scene change.
    if (**answer == 0) Call(_services.loadLobbyScene);
}

engine::Task TutorialManager::DoAction(TutorialInfo& tutorialInfo) {
    // Checked before waiting for the connection, so an entry whose action is off finishes at once
    // even when offline.
    if (!tutorialInfo.doAction) co_return;
    while (!Connected()) co_await engine::NextFrame();
    const gameproto::TutorialBaseData& row = tutorialInfo.baseData;
    switch (row.doaction()) {
        case gameproto::TUTORIAL_DO_ACTION_TYPE_LOAD_WORLD_MAP_SCENE:
            // A tutorial triggered during play happens inside a game room, which has to be left
            // before the lobby loads.
            if (IsInGameCondition(row.eventconditiontype())) {
                co_await LeaveRoomThenLoadLobby();
            } else {
                Call(_services.loadLobbyScene);
            }
            break;
        case gameproto::TUTORIAL_DO_ACTION_TYPE_LOAD_ADVENTURE_SCENE:
            if (_services.loadAdventureStage) co_await _services.loadAdventureStage(row.doactionvalue());
            // Until the stage scene is in; a load that never began (no such
            // map) holds nothing.
            SetBlock(true);
            while (!Call(_services.isStageSceneCurrent) && Call(_services.isSceneLoading)) co_await engine::NextFrame();
            SetBlock(false);
            break;
        case gameproto::TUTORIAL_DO_ACTION_TYPE_OPEN_STAGE_READY_POPUP:
            if (_services.openStageReadyPopup) _services.openStageReadyPopup(row.doactionvalue());
            break;
        case gameproto::TUTORIAL_DO_ACTION_TYPE_LOAD_MULTI_GAME_SCENE: Call(_services.loadMultiGameScene); break;
        case gameproto::TUTORIAL_DO_ACTION_TYPE_LOAD_MULTI_LOBBY_SCENE: Call(_services.loadMultiLobbyScene); break;
        case gameproto::TUTORIAL_DO_ACTION_TYPE_LOAD_SCOUT_SCENE: Call(_services.loadScoutScene); break;
        case gameproto::TUTORIAL_DO_ACTION_TYPE_LOAD_BUDDY_SCENE: Call(_services.loadBuddyScene); break;
        case gameproto::TUTORIAL_DO_ACTION_TYPE_OPEN_SNS_POPUP: Call(_services.openSnsPopup); break;
        case gameproto::TUTORIAL_DO_ACTION_TYPE_LOAD_CUTSCENE:
            SetBlock(true);
            // Written to the entry's row before the cut-scene plays, so `RulesPass` hands this
            // value to the repeat rule from now on, even if the task is stopped during playback.
            tutorialInfo.baseData.set_firstevent(1);
            if (_services.playCutscene) co_await _services.playCutscene(row.doactionvalue(), row.eventid());
            if (row.eventid() != gameproto::TUTORIAL_EVENT_KEY_CUTSCENE_MAIN_STORY) Call(_services.playWorldMusic);
            // The cut-scene has closed by now, so `CurStoryCutscene` must stop returning it.
            _curStoryCutscene.Reset();
            SetBlock(false);
            break;
        // An action kind without a case does nothing itself, but still goes through the wait for a
        // scene load that follows the switch.
        default: break;
    }
    while (Call(_services.isSceneLoading)) co_await engine::NextFrame();
}

// ---- Tasks run for the controllers ----

engine::TaskHandle TutorialManager::StartManagedTask(engine::Task task) { return StartTask(std::move(task)); }

// An invalid handle gives false without `StopTask` being called, so a controller may pass one it
// never filled.
bool TutorialManager::StopManagedTask(engine::TaskHandle handle) { return handle.valid() && StopTask(handle); }

bool TutorialManager::IsManagedTaskRunning(engine::TaskHandle handle) const {
    return handle.valid() && engine::Engine::Instance().tasks().IsRunning(handle);
}

}  // namespace tavor
