/*
 * Connects the process-wide tutorial manager to the running client. `StartTutorialManager` fills
 * an unfilled manager with the callbacks built by `Services()`, then hands it the current login's
 * table and stores that login for practice-map requests. From then on control runs both ways: the
 * manager calls the callbacks to read game state, change scenes and make controllers, while
 * screens report through the free functions and the door classes further down. Those look the
 * manager up on each call and do nothing, or give a neutral answer, while there is none. The
 * stored login is a bare pointer and is not owned, so the login has to outlive its use here.
 */
#include "client/tutorial/Tutorials.h"

#include <map>
#include <utility>

#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "engine/Engine.h"
#include "session/BrisaNet.h"
#include "session/user/TutorialRewardRequests.h"
#include "assets/sound/SoundManager.h"
#include "foundation/logging/CLog.h"
#include "engine/tasks/TaskRunner.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "world/event/base/WorldProgressState.h"
#include "stage/field/PuxsGameField.h"
#include "tutorial/controllers/BaseTutorialController.h"
#include "tutorial/runner/TutorialLayout.h"
#include "client/characters/Characters.h"
#include "client/tutorial/TutorialScreenActions.h"
#include "client/tutorial/TutorialStory.h"
#include "ui/popup/PopupHooks.h"
#include "ui/system/SystemManager.h"
#include "world/lobby/LobbyWorld.h"

namespace tavor {

namespace {

struct ConditionName {
    const char* name;
    std::int32_t value;
};

// The numbers go to the manager as they stand and are not contiguous, so a name's place in the
// table says nothing about its value. Values 0 to 3 are also the range
// `ManagerPanelTutorial::CurEventConditionType` lets through to the stage panel, so renumbering
// those entries changes what the panel sees.
constexpr ConditionName kConditionNames[] = {
    {"None", 0},
    {"IngamePlaying", 1},
    {"IngameAfterReadyGo", 2},
    {"IngameBeforeReadyGo", 3},
    {"WorldMapStay", 4},
    {"WorldAfterStageClearDrama", 5},
    {"WorldBeforeStageClearDrama", 6},
    {"StageReadyOpen", 7},
    {"MultiLobbyStay", 8},
    {"MultiIngameEnter", 9},
    {"MultiIngamePlaying", 10},
    {"ScoutSceneStay", 11},
    {"BuddySceneStay", 12},
    {"FriendPopupOpen", 13},
    {"IngameEnd", 14},
    {"WorldMapEnter", 15},
    {"EventStageEnter", 16},
    {"AstrineEnter", 17},
    {"AstrineStay", 18},
    {"FlagIngameClear", 101},
    {"FlagFriendLink", 102},
    {"Always", 1000},
};

// The map is built on first use, so a registration made during another source file's static
// initialization still finds it ready.
std::map<TutorialContentType, TutorialControllerFactory>& Factories() {
    static std::map<TutorialContentType, TutorialControllerFactory> factories;
    return factories;
}

// The login whose requests the practice map goes through.
ClientLogin*& TutorialLogin() {
    static ClientLogin* login = nullptr;
    return login;
}

// The popup stack's question "does a tutorial run", for the process.
engine::Subscription& RunningHook() {
    static engine::Subscription handle;
    return handle;
}

// Copies the three numbers out of the map, so the result stays valid after the caller releases its
// map. Null becomes "no stage", which lets callers pass an empty shared pointer's `get()` without
// a check of their own.
std::optional<StageId> StageOf(const MapInfo* map) {
    if (map == nullptr) return std::nullopt;
    return StageId{static_cast<std::int32_t>(map->mapType), map->mainIndex, map->subIndex};
}

using root_parts::MyInfo;

bool Connected() { return Roles().connection.IsConnected(); }

bool UserLoggedIn() { return Roles().connection.IsConnectedAndLoggedIn(); }

// The registered factory has the first say. The base controller stands in for a missing entry, for
// an empty factory and also for a factory that returned no controller, so a factory can decline a
// canvas by leaving `controller` null.
TutorialControllerMade MakeController(TutorialContentType content, engine::GameObject& canvas) {
    if (auto it = Factories().find(content); it != Factories().end() && it->second) {
        TutorialControllerMade made = it->second(canvas);
        if (made.controller != nullptr) return made;
    }
    // The fallback object hangs under the canvas it was asked for. Only `controller` is set in the
    // result; its other members keep their defaults.
    engine::GameObject* object = engine::Engine::Instance().CreateObject("baseTutorialController", &canvas.transform());
    TutorialControllerMade made;
    auto* controller = object->AddComponent<BaseTutorialController>();
    BuildTutorialLayout(*controller, CharacterModelServices());
    made.controller = controller;
    return made;
}

// The callbacks capture no root, play info or popup; they look these up when called. The set can
// therefore be built before those objects exist, and it keeps working when a scene change replaces
// them. A missing object reads as false or as no stage.
TutorialManagerServices Services() {
    TutorialManagerServices s;
    s.isConnected = Connected;
    s.isLoggedIn = UserLoggedIn;
    s.isSceneLoading = [] {
        Global* root = Global::GetInstance();
        return root != nullptr && root->Scene().LoadingScene != SCENE_TYPE::NONE;
    };
    s.isGamePaused = [] {
        Global* root = Global::GetInstance();
        const GlobalPlayInfo* play = root != nullptr ? root->PlayInfo() : nullptr;
        return play != nullptr && play->gameState.Value() == GameState::Pause;
    };
    s.highestStage = []() -> std::optional<StageId> {
        const GlobalMyInfo* info = MyInfo();
        if (info == nullptr) return std::nullopt;
        const std::shared_ptr<const MapInfo> map = info->singleGameInfo.GetHighestStageMapInfo();
        return StageOf(map.get());
    };
    s.boardStage = []() -> std::optional<StageId> {
        Global* root = Global::GetInstance();
        const GlobalPlayInfo* play = root != nullptr ? root->PlayInfo() : nullptr;
        return play != nullptr ? StageOf(play->PuxMapData.get()) : std::nullopt;
    };
    s.stageReadyStage = []() -> std::optional<StageId> {
        const PopupStageReady* popup = engine::FindObjectOfType<PopupStageReady>();
        return popup != nullptr && popup->GetMapInfo() ? StageOf(&*popup->GetMapInfo()) : std::nullopt;
    };
    s.eventWorldStage = []() -> std::optional<StageId> {
        // The world id is asked first, so a selected map counts as the event stage only while an
        // event world is set.
        if (WorldProgressState::WorldID().empty()) return std::nullopt;
        return StageOf(WorldProgressState::SelectedMapInfo().get());
    };
    s.makeController = MakeController;
    s.loadLobbyScene = [] {
        if (Global* root = Global::GetInstance()) root->Scene().GoToScene(SCENE_TYPE::LobbyScene);
    };
    s.leaveRoom = [](std::function<void(std::int32_t)> onResult) {
        if (BrisaNet* net = BrisaNet::GetInstance()) {
            net->LeaveRoom([onResult = std::move(onResult)](Skarn::Defines::ResultCodeLeaveRoom code) {
                onResult(static_cast<std::int32_t>(code));
            });
        }
    };
    s.isStageSceneCurrent = [] {
        Global* root = Global::GetInstance();
        return root != nullptr && root->Scene().CurMainSceneProperty().Value() == SCENE_TYPE::PuxsGameScene;
    };
    // The stage of the action's map, readied in place on the stage scene or
    // loaded from another; an unknown map loads nothing.
    s.loadAdventureStage = [](std::string mapId) -> engine::Task {
        // `mapId` is taken by value, so the coroutine's frame keeps its own copy across the wait
        // below. The lambda has no captures that could go out of scope while it is suspended.
        Global* root = Global::GetInstance();
        GlobalPlayInfo* play = root != nullptr ? root->PlayInfo() : nullptr;
        std::shared_ptr<const MapInfo> map = root != nullptr ? root->Master().GetMapInfo(mapId) : nullptr;
        if (play == nullptr || map == nullptr) {
            CLog::ERR("tutorial: no stage ", mapId, " to load");
            co_return;
        }
        // The map and the emptied item list are set before either branch, so both the field
        // readied in place and a newly loaded stage scene start from them.
        play->PuxMapData = map;
        play->equippedItem.clear();
        PuxsGameField* field = engine::FindObjectOfType<PuxsGameField>();
        // Both conditions count: a field found while another main scene is current does not take
        // the in-place path, and neither does the stage scene without its field.
        if (root->Scene().CurrentMainScene() == SCENE_TYPE::PuxsGameScene && field != nullptr) {
            const engine::TaskHandle ready = field->SendReadySingleStage(mapId, {});
            // Checks the ready task again and again until the runner no longer lists it as
            // running. It learns that the task ended, not whether it succeeded.
            auto wait = engine::WaitWhile([ready] { return engine::Engine::Instance().tasks().IsRunning(ready); });
            co_await wait;
        } else {
            if (SoundManager* sound = SoundManager::Inst()) sound->Stop(SOUND_DATA_TYPE::BGM);
            root->Scene().GoToScene(SCENE_TYPE::PuxsGameScene);
        }
        // In place, this runs only after the ready task has ended. On the other path it follows
        // the `GoToScene` call directly, with no wait for the scene.
        if (GlobalMyInfo* info = MyInfo()) info->singleGameInfo.isGoToNextStage = false;
    };
    // The versus game only for a match the matching screen has taken (its
    // state and map set); a practice match whose map never came stays put.
    s.loadMultiGameScene = [] {
        Global* root = Global::GetInstance();
        const GlobalPlayInfo* play = root != nullptr ? root->PlayInfo() : nullptr;
        // A non-null `play` also proves `root` non-null, which the `GoToScene` call below relies
        // on.
        if (play == nullptr || play->gameState.Value() != GameState::Matching || !play->PuxMapData) {
            CLog::ERR("tutorial: no match to play in the versus game");
            return;
        }
        root->Scene().GoToScene(SCENE_TYPE::PuxmGameScene);
    };
    s.loadMultiLobbyScene = [] {
        if (Global* root = Global::GetInstance()) root->Scene().GoToScene(SCENE_TYPE::PuxmMainScene);
    };
    s.openStageReadyPopup = [](std::string stageId) {
        GlobalMyInfo* info = MyInfo();
        if (info == nullptr) return;
        const auto stage = info->singleGameInfo.GetStageData(stageId);
        if (!stage) return;
        if (!stage->mapInfo) return;
        // The lobby is tried first and the stage field only when no lobby world is found. With
        // neither present, no popup opens.
        if (LobbyWorld* world = engine::FindObjectOfType<LobbyWorld>()) {
            world->OpenStageReadyPopup(*stage->mapInfo, true);
        } else if (PuxsGameField* field = engine::FindObjectOfType<PuxsGameField>()) {
            field->OpenStageReadyPopup(stage->mapInfo);
        }
    };
    // These two run last on the same struct, so an entry they assign replaces one set above.
    AddStoryServices(s);
    AddScreenActions(s);
    return s;
}

}  // namespace

TutorialManagerServices ClientTutorialManagerServices() { return Services(); }

void StartTutorialManager(ClientLogin& login) {
    TutorialManager* manager = TutorialManager::Inst();
    if (manager == nullptr) return;
    // An empty `makeController` marks a manager that has not been filled yet. `Services()` must
    // keep setting it, or each login would install the services, the scene following and the popup
    // hook again.
    const bool fresh = !manager->Services().makeController;
    if (fresh) {
        manager->SetServices(Services());
        if (Global* root = Global::GetInstance()) manager->FollowScenes(root->Scene().CurSceneProperty());
        // The hook looks the manager up at each question instead of capturing the pointer, and
        // answers false when there is none.
        RunningHook() = PopupHooks::tutorialRunning.Install([] {
            const TutorialManager* live = LiveTutorialManager();
            return live != nullptr && live->OnTutorial();
        });
    }
    // Runs on every login, unlike the block above, because the table and the requests belong to
    // the login and the previous one's must not stay in use.
    manager->SetTutorials(login.tutorials.get());
    TutorialLogin() = &login;
    SetTutorialStoryLogin(&login);
}

void RequestPracticeMap(const std::string& mapId, std::function<void(const std::string& mapData)> onMap,
                        std::function<void()> onFailed) {
    ClientLogin* login = TutorialLogin();
    // In this case `onFailed` runs before the function returns and `onMap` is never called, so the
    // caller's state must be ready before it asks.
    if (login == nullptr || !login->rewards) {
        CLog::ERR("tutorial: no login to ask for the practice map ", mapId);
        if (onFailed) onFailed();
        return;
    }
    login->rewards->StartMultiTutorial(mapId, std::move(onMap), std::move(onFailed));
}

TutorialManager* LiveTutorialManager() { return TutorialManager::GetInstance(); }

bool TutorialSessionReady() { return UserLoggedIn(); }

// The match is exact, including case. "None" is a known name with value 0, which differs from the
// empty result of an unknown name.
std::optional<std::int32_t> TutorialConditionByName(std::string_view name) {
    for (const ConditionName& c : kConditionNames) {
        if (name == c.name) return c.value;
    }
    return std::nullopt;
}

// Reporting "None" sets the manager's condition to 0, whereas a misspelt name leaves the current
// condition as it was, without a log line.
void ReportTutorialCondition(std::string_view name) {
    TutorialManager* manager = LiveTutorialManager();
    const std::optional<std::int32_t> condition = TutorialConditionByName(name);
    if (manager != nullptr && condition) manager->SetCurEventConditionType(*condition);
}

// A second registration for the same content replaces the first. It takes effect at the next
// controller made; one already made is untouched.
void RegisterTutorialController(TutorialContentType content, TutorialControllerFactory factory) {
    Factories()[content] = std::move(factory);
}

void AddTutorialResetStep(SystemServices& services) {
    services.resetTutorialManager = [] {
        if (TutorialManager* manager = LiveTutorialManager()) manager->ResetManager();
    };
}

// ---- Need-actions met at a point ----

void ReportNeedActionAt(std::int32_t kind, bool on, engine::Vector2 at) {
    if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on, engine::Vector3(at.x, at.y, 0.0f));
}

void ManagerNeedActionEffects::NeedActionMet(std::int32_t condition, float worldX, float worldY) {
    ReportNeedActionAt(condition, true, {worldX, worldY});
}

// Has no part in the tutorial: the call is only passed along. `_others` is not owned and must
// outlive this object.
void ManagerNeedActionEffects::FireAssistantSkills(std::int32_t rewardType) {
    if (_others) _others->FireAssistantSkills(rewardType);
}

// ---- The board's door ----

bool ManagerBoardTutorial::OnTutorial() const {
    const TutorialManager* manager = LiveTutorialManager();
    return manager != nullptr && manager->OnTutorial();
}
void ManagerBoardTutorial::ResetOnValueOfNeedConditionData() {
    if (TutorialManager* manager = LiveTutorialManager()) manager->ResetOnValueOfNeedConditionData();
}
// 0 is the value of "None" in the condition table.
void ManagerBoardTutorial::ClearEventCondition() {
    if (TutorialManager* manager = LiveTutorialManager()) manager->SetCurEventConditionType(0);
}
void ManagerBoardTutorial::SetNeedConditionData(std::int32_t kind, bool on) {
    if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on);
}
void ManagerBoardTutorial::SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count) {
    if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on, count);
}
void ManagerBoardTutorial::SetNeedConditionData(std::int32_t kind, bool on, Point cell) {
    if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on, cell);
}

// ---- The stage panel's door ----

bool ManagerPanelTutorial::OnTutorial() const {
    const TutorialManager* manager = LiveTutorialManager();
    return manager != nullptr && manager->OnTutorial();
}
// Without a manager the subscriber hears false once, during this call, and gets an empty
// subscription. It is not attached to a manager made later, so it has to subscribe again then.
// `onValue` must not be empty, as it is called unchecked.
engine::Subscription ManagerPanelTutorial::SubscribeOnTutorial(std::function<void(bool)> onValue) {
    TutorialManager* manager = LiveTutorialManager();
    if (manager == nullptr) {
        onValue(false);
        return {};
    }
    return manager->OnTutorialObservable().Subscribe([onValue = std::move(onValue)](const bool& on) { onValue(on); });
}
// The manager's condition can lie outside what the panel handles, so anything beyond 0 to 3 reads
// as `None`. A current value of 2 comes back as the event with value 2, while 15 ("WorldMapEnter")
// comes back as `None`.
PanelTutorialEvent ManagerPanelTutorial::CurEventConditionType() const {
    const TutorialManager* manager = LiveTutorialManager();
    const std::int32_t current = manager != nullptr ? manager->CurEventConditionType() : 0;
    return current >= 0 && current <= 3 ? static_cast<PanelTutorialEvent>(current) : PanelTutorialEvent::None;
}
void ManagerPanelTutorial::SetCurEventConditionType(PanelTutorialEvent type) {
    if (TutorialManager* manager = LiveTutorialManager()) {
        manager->SetCurEventConditionType(static_cast<std::int32_t>(type));
    }
}
void ManagerPanelTutorial::ResetClearValueOfTutorial(std::int32_t tutorialId, std::int32_t clearCount) {
    if (TutorialManager* manager = LiveTutorialManager()) manager->ResetClearValueOfTutorial(tutorialId, clearCount);
}
// An action is reported as a need-condition switched on, without a count; this door has no way to
// switch it off.
void ManagerPanelTutorial::SetNeedActionData(std::int32_t action) {
    if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(action, true);
}
void ManagerPanelTutorial::SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count) {
    if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on, count);
}
// Without a manager every tutorial reads as not cleared.
bool ManagerPanelTutorial::IsClearTutorial(std::int32_t tutorialId) const {
    const TutorialManager* manager = LiveTutorialManager();
    return manager != nullptr && manager->IsClearTutorial(tutorialId);
}

}  // namespace tavor
