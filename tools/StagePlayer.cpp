#include "StagePlayer.h"

#include <memory>

#include "HostParts.h"
#include "PillGesture.h"
#include "PillPlacer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "app/root/GlobalIndicator.h"
#include "app/stores/GlobalBonusStage.h"
#include "client/RootParts.h"
#include "events/stage/PopupEventEventStage.h"
#include "session/events/PuxEventManager.h"
#include "tutorial/engine/TutorialManager.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "client/stage/StageSceneBuilder.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "popups/stage/results/PopupGameResultClear.h"
#include "popups/stage/results/PopupGameResultClear_BonusStage.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "tutorial/runner/TutorialListViews.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "popups/stage/results/PopupGameResultFail.h"
#include "settings/startup/PopupDataDownload.h"
#include "proto/messages/EnumNames.h"
#include "stage/board/PuxsGameBoard.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "stage/field/PuxsGameField.h"
#include "shop/screens/PopupShop.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/v2/SceneLoader.h"
#include "world/event/astrine/AstrineEventEntryIconController.h"
#include "world/event/astrine/AstrineEventWorld.h"
#include "world/event/astrine/AstrineEventWorldScene.h"
#include "world/event/base/WorldCameraHandler.h"
#include "world/event/base/WorldMyThumbnail.h"
#include "world/event/base/WorldStageBase.h"

namespace tavor {

namespace {

constexpr double kStageLobbySeconds = 1.0;
// How long the map may take to show the stage's node and take taps.
constexpr double kMapSeconds = 10.0;
// How long the player looks at the ready popup before pressing start.
constexpr double kReadySeconds = 0.5;
// Game seconds the tap script may take from the lobby to an event stage's play.
constexpr double kEventStageStartSeconds = 120.0;
// How long the lobby may take to replay an end (game time).
constexpr double kReplaySeconds = 30.0;
// The map character stands on a node: within this of its centre.
constexpr float kOnTheNode = 1.0f;

using root_parts::PlayInfo;
using host_parts::Now;

const SingleGameInfo* Single() {
    Global* root = Global::GetInstance();
    const auto* info = root ? dynamic_cast<const GlobalMyInfo*>(root->MyInfo()) : nullptr;
    return info ? &info->singleGameInfo : nullptr;
}

// The map's node of a stage, among the nodes in use.
const LobbyStageBase* NodeOf(const std::string& stage) {
    for (const LobbyStageBase* node : engine::FindObjectsOfType<LobbyStageBase>()) {
        const auto& data = node->StageData();
        if (data && data->mapInfo && data->mapInfo->id == stage) return node;
    }
    return nullptr;
}

std::int32_t StarsShown(const LobbyStageBase& node) {
    std::int32_t shown = 0;
    for (const engine::GameObject* star : node.starObj) shown += star && star->activeInHierarchy() ? 1 : 0;
    return shown;
}

// The event world once its scene is in, set up and takes taps: no chapter
// loading, no indicator, the player's marker placed, no play's update
// replaying.
AstrineEventWorld* ReadyEventWorld() {
    SceneLoader* loader = SceneLoader::GetInstance();
    if (!loader || loader->IsLoading() ||
        loader->CurrentScene() != SceneLoader::SceneName(SCENE_TYPE_V2::AstrineEventWorld))
        return nullptr;
    auto* scene = engine::FindObjectOfType<AstrineEventWorldScene>();
    auto* world = engine::FindObjectOfType<AstrineEventWorld>();
    if (!scene || !scene->Initialized() || !world || world->IsLoadingChapter() || !world->MyThumbnail()) return nullptr;
    if (Global::Inst().Indicator().IsShow()) return nullptr;
    return world;
}

bool InEventWorld() {
    SceneLoader* loader = SceneLoader::GetInstance();
    return loader && loader->CurrentScene() == SceneLoader::SceneName(SCENE_TYPE_V2::AstrineEventWorld);
}

// The event world's node of a stage, among the nodes in use.
WorldStageBase* EventNodeOf(const std::string& stage) {
    for (WorldStageBase* node : engine::FindObjectsOfType<WorldStageBase>()) {
        if (node->Stage().mapid() == stage) return node;
    }
    return nullptr;
}

std::int32_t StarsShown(const WorldStageBase& node) {
    std::int32_t shown = 0;
    for (const auto& star : node._stars) shown += star && star->gameObject().activeInHierarchy() ? 1 : 0;
    return shown;
}

std::int32_t MissionsCleared(const WorldStageBase& node) {
    std::int32_t cleared = 0;
    for (const auto& mission : node.Stage().missionlist()) cleared += mission.cleared() ? 1 : 0;
    return cleared;
}

// A finger's tap on a node of the event world: down and up at its place on
// the screen.
bool TapEventNode(const AstrineEventWorld& world, const WorldStageBase& node) {
    WorldCameraHandler* handler = world.WorldCamera();
    const engine::Camera* camera = handler ? handler->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return false;
    const engine::Vector3 at = camera->WorldToScreenPoint(node.transform().position());
    auto& input = engine::Engine::Instance().input();
    input.InjectPointer({engine::PointerPhase::Down, 1, at.x, at.y});
    input.InjectPointer({engine::PointerPhase::Up, 1, at.x, at.y});
    return true;
}

// The popup on top of the stack once it shows and takes taps; null otherwise.
PopupBase* TopPopup() {
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack || stack->IsBlocking() || stack->Handles().empty() || !stack->Handles().back()->Visible) return nullptr;
    return stack->Handles().back()->Popup.Get();
}

// The popup on top once its show is done, whatever holds the stack's blocker.
PopupBase* ShownPopup() {
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack || stack->Handles().empty() || !stack->Handles().back()->Visible) return nullptr;
    return stack->Handles().back()->Popup.Get();
}

bool PressButton(engine::Button* button) { return button && button->Click(); }

using host_parts::TutorialRuns;

}  // namespace

void StagePlayer::Start() {
    // The notices the promotion SDK shows over the map (past stage 10) are
    // closed as a player closes them; the lobby's entry checks wait for that.
    if (auto* native = dynamic_cast<platform::KestraNativeStandIn*>(platform::NativeCode()))
        native->promotion.closeShown = true;
    WatchPopups();
    _subscriptions.items.push_back(PuxsGameField::OnGameEnded().Subscribe([this](const PuxsGameField::GameEnded& e) {
        if (!_entered || _result) return;
        _result = e.result;
        const proto::GameResult& r = e.result;
        const GlobalPlayInfo* play = PlayInfo();
        const std::string score = std::to_string(play ? play->User[0].totalScore.Value() : 0);
        if (r.error() != proto::NONE) {
            _outcome = "error " + std::to_string(r.error());
            engine::Debug::Log("stage: result " + _outcome);
        } else if (r.gameendtype() == proto::GAME_END_TYPE_CLEAR) {
            _outcome = "cleared, " + std::to_string(r.star()) + " stars, score " + score;
            engine::Debug::Log("stage: result " + EnumName(r.gameendtype()) + ", " + std::to_string(r.star()) +
                               " stars");
        } else {
            _outcome = EnumName(r.gameendtype()) + ", score " + score;
            engine::Debug::Log("stage: result " + EnumName(r.gameendtype()));
        }
    }));
}

void StagePlayer::OnDestroy() { _subscriptions.items.clear(); }

void StagePlayer::WatchPopups() {
    if (_watchingPopups) return;
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack) return;
    _watchingPopups = true;
    _subscriptions.items.push_back(stack->OnShowEvent().Subscribe([](PopupBase* popup) {
        if (popup) engine::Debug::Log("popup shown " + popup->PopupName());
    }));
    _subscriptions.items.push_back(stack->OnCloseEvent().Subscribe([](PopupBase* popup) {
        if (popup) engine::Debug::Log("popup closed " + popup->PopupName());
    }));
}

void StagePlayer::Update() {
    WatchPopups();
    Global* root = Global::GetInstance();
    if (!root || _done || _stage.empty()) return;
    if (_stopped) {
        InjectDue();
        return;
    }
    if (DeclineTheTutorialReplay()) return;
    const SCENE_TYPE scene = root->Scene().CurrentMainScene();
    if (AnswerTheBoxes(scene)) return;
    if (!_entered) {
        // A tutorial's steps are the tutorial player's to answer.
        if (TutorialRuns()) return;
        // A player past the data download whose bundles are not cached
        // meets its screen at the login.
        if (AnswerTheDownload(ShownPopup())) return;
        if (IsEventStageStage()) {
            WaitForTheEventStage(scene);
            return;
        }
        if (_readySince) {
            PressStart();
            return;
        }
        // A second in the lobby (or the event world) first: its entry checks
        // run as they would.
        if (ReadyEventWorld()) {
            if (!_worldSince) _worldSince = Now();
            if (Now() - *_worldSince >= kStageLobbySeconds) TapEventStage();
        } else if (scene != SCENE_TYPE::LobbyScene) {
            _lobbySince.reset();
        } else if (!_lobbySince) {
            _lobbySince = Now();
        } else if (Now() - *_lobbySince >= kStageLobbySeconds) {
            if (IsEventWorldStage()) {
                TapTheEntryIcon();
            } else {
                TapStageOrEnter();
            }
        }
        return;
    }
    if (_ended) {
        FollowTheEnd(scene);
        return;
    }
    GlobalPlayInfo* play = PlayInfo();
    if (!play || scene != SCENE_TYPE::PuxsGameScene) return;
    // The continue offer comes before the end is sent: it is declined.
    if (DeclineTheOffer()) return;
    if (play->gameState.Value() == GameState::GameEnd) {
        _ended = true;
        // A pill chosen for while the play ended was never launched: the
        // count is the board's own, as the server heard it.
        if (StageSceneParts* parts = StageSceneParts::Current(); parts && parts->Board()) {
            _hand.pills = parts->Board()->UsePillCount();
        }
        _endType = EnumName(play->gameEndType.Value());
        engine::Debug::Log("stage: GameEndSig sent (" + _endType + ")");
        return;
    }
    InjectDue();
    // The lesson moves the pills itself while it runs.
    if (TutorialRuns()) return;
    if (_hand.Busy()) return;
    // A full gauge is used before the next pill; no pill while it plays out.
    StageSceneParts* parts = StageSceneParts::Current();
    if (parts && parts->Board() && _skillPress.Step(*parts->Board(), Now(), _hand.pills)) return;
    if (play->gameState.Value() == GameState::Play) PlayPill();
}

void StagePlayer::FollowTheEnd(SCENE_TYPE scene) {
    if (_fromEventWorld && _result && InEventWorld()) {
        FollowInTheEventWorld();
        return;
    }
    if (scene == SCENE_TYPE::LobbyScene) {
        if (Global::Inst().Scene().LoadingScene != SCENE_TYPE::NONE) return;
        if (_result && !_done) {
            if (!_backSince) {
                _backSince = Now();
                ExpectTheReplay();
            }
            // The data download a lesson opens over the map is answered as a
            // player would; a notice over the map (a crossway opened) holds
            // the replay until closed. The map's sequence keeps the stack's
            // blocker up beneath both.
            if (!_replaySteps.empty() && !AnswerTheDownload(ShownPopup()) && !TutorialRuns()) CloseOnTop(ShownPopup());
            WatchTheReplay();
            // Back means the map takes taps again (its focus done, its
            // indicator down), or the bound has passed.
            if (!_backLogged && (MapTakesTaps() || Now() - *_backSince >= kMapSeconds)) {
                _backLogged = true;
                engine::Debug::Log("stage: back in the lobby");
            }
            if (_backLogged && _replaySteps.empty()) {
                _done = true;
            } else if (Now() - *_backSince >= kReplaySeconds) {
                for (const std::string& step : _replaySteps) {
                    engine::Debug::LogError("stage: lobby replay: missing " + step);
                    _missing.push_back(step);
                }
                _replaySteps.clear();
                _done = true;
            }
        }
        return;
    }
    if (!_result || scene != SCENE_TYPE::PuxsGameScene) return;
    if (_result->error() != proto::NONE) {
        auto* box = dynamic_cast<PopupMsgErrorBox*>(TopPopup());
        if (!_pressed && box && PressButton(box->okButton.Get())) {
            _pressed = true;
            engine::Debug::Log("stage: error box OK");
        }
        return;
    }
    // A result is left by its exit (the lobby); anything else that opens
    // over the end (rewards, badges) is closed as a player would.
    if (DeclineTheOffer()) return;
    PopupBase* top = TopPopup();
    if (FollowTheEventStagePopup(top)) return;
    if (!top || top == _lastPressed.Get()) return;
    const bool result = dynamic_cast<PopupGameResultClear*>(top) || dynamic_cast<PopupGameResultClear_BonusStage*>(top) ||
                        dynamic_cast<PopupGameResultFail*>(top);
    if (!result) {
        CloseOnTop(top);
        return;
    }
    if (!PressButton(top->exitButton.Get())) return;
    _lastPressed = top;
    _resultLeft = true;
    engine::Debug::Log("stage: exit on " + top->PopupName());
}

// The data-download screen: its continue once it takes the tap (the size
// checked), then, once the download is done and its finished panel shows,
// its close.
bool StagePlayer::AnswerTheDownload(PopupBase* top) {
    auto* screen = dynamic_cast<PopupDataDownload*>(top);
    if (!screen) return false;
    if (screen->IsContinueEnabled() && PressButton(screen->_continueButton.Get())) {
        engine::Debug::Log("stage: continue on " + screen->PopupName());
        return true;
    }
    CloseOnTop(screen);
    return true;
}

bool StagePlayer::CloseOnTop(PopupBase* top) {
    if (!top || top == _lastPressed.Get()) return false;
    engine::Button* button = top->exitButton ? top->exitButton.Get() : top->okButton.Get();
    if (!PressButton(button)) return false;
    _lastPressed = top;
    engine::Debug::Log("stage: closed " + top->PopupName());
    return true;
}

// What the lobby replays of the end: a first clear's stars on its node, the
// next node lit and the map character on it; after every end the entry
// checks.
void StagePlayer::ExpectTheReplay() {
    _replaySteps.clear();
    _nextStage.clear();
    _stars = _result ? _result->star() : 0;
    const bool cleared = _result && _result->error() == proto::NONE &&
                         _result->gameendtype() == proto::GAME_END_TYPE_CLEAR;
    const SingleGameInfo* single = Single();
    const SingleGameInfo::StagePtr stage = single ? single->GetStageData(_stage) : nullptr;
    // An event stage has no node on the lobby's map.
    if (cleared && !_clearedBefore && !_fromEventStage && stage && stage->mapInfo && !stage->mapInfo->nextId.empty()) {
        _nextStage = stage->mapInfo->nextId.front();
        _replaySteps = {"node " + _stage + " shows " + std::to_string(_stars) + " stars", "node " + _nextStage + " lit",
                        "marker on " + _nextStage};
    }
    _replaySteps.push_back("entry checks done");
}

void StagePlayer::WatchTheReplay() {
    if (_replaySteps.empty()) return;
    LobbyWorld* world = engine::FindObjectOfType<LobbyWorld>();
    LobbyWorldMap* map = world ? world->worldMap : nullptr;
    if (!map) return;
    const std::string& step = _replaySteps.front();
    bool seen = false;
    if (step == "entry checks done") {
        const engine::TaskHandle checks = world->coWaitForRunningEvent;
        seen = checks.valid() && !engine::Engine::Instance().tasks().IsRunning(checks);
    } else if (step.ends_with(" stars")) {
        const LobbyStageBase* node = NodeOf(_stage);
        seen = node && StarsShown(*node) == _stars;
    } else if (step.ends_with(" lit")) {
        const LobbyStageBase* node = NodeOf(_nextStage);
        seen = node && node->HasCurrentEffect() && node->GetState() != LobbyStageBase::State::Disabled;
    } else {
        const LobbyStageBase* node = NodeOf(_nextStage);
        const LobbyCharacter* marker = map->character;
        seen = node && marker && marker->IsShow() &&
               (marker->transform().position() - node->transform().position()).magnitude() < kOnTheNode;
    }
    if (!seen) return;
    engine::Debug::Log("stage: lobby replay: " + step);
    _replaySteps.erase(_replaySteps.begin());
}

// Back in the event world the played node replays its change: the stage
// cleared with a star per cleared mission, the next node lit and the
// player's marker on it; a play that cleared nothing new replays nothing.
void StagePlayer::FollowInTheEventWorld() {
    AstrineEventWorld* world = ReadyEventWorld();
    if (!_backSince) {
        _backSince = Now();
        _replaySteps.clear();
        _nextStage.clear();
        const bool cleared = _result->error() == proto::NONE && _result->gameendtype() == proto::GAME_END_TYPE_CLEAR;
        const std::shared_ptr<const MapInfo> map = Global::Inst().Master().GetMapInfo(_stage);
        if (cleared && !_clearedBefore) {
            _replaySteps.push_back("node " + _stage + " cleared");
            if (map && !map->nextId.empty()) {
                _nextStage = map->nextId.front();
                _replaySteps.push_back("node " + _nextStage + " lit");
                _replaySteps.push_back("marker on " + _nextStage);
            }
        }
    }
    if (world && !world->UpdatedStage() && !_replaySteps.empty()) {
        const std::string& step = _replaySteps.front();
        bool seen = false;
        std::string shown = step;
        if (step.ends_with(" cleared")) {
            const WorldStageBase* node = EventNodeOf(_stage);
            seen = node && node->Stage().clear() && MissionsCleared(*node) > 0 && StarsShown(*node) == MissionsCleared(*node);
            if (seen) shown += ", " + std::to_string(StarsShown(*node)) + " stars";
        } else if (step.ends_with(" lit")) {
            const WorldStageBase* node = EventNodeOf(_nextStage);
            seen = node && node->_activeEffect && node->_activeEffect->activeSelf();
        } else {
            const WorldStageBase* node = EventNodeOf(_nextStage);
            seen = node && world->MyThumbnail()->Stage() == node;
        }
        if (seen) {
            engine::Debug::Log("stage: world replay: " + shown);
            _replaySteps.erase(_replaySteps.begin());
        }
    }
    if (world && !world->UpdatedStage() && _replaySteps.empty()) {
        engine::Debug::Log("stage: back in the event world");
        _done = true;
    } else if (Now() - *_backSince >= kReplaySeconds) {
        for (const std::string& step : _replaySteps) {
            engine::Debug::LogError("stage: world replay: missing " + step);
            _missing.push_back(step);
        }
        if (!world) {
            engine::Debug::LogError("stage: world replay: missing the world ready");
            _missing.push_back("the world ready");
        }
        _replaySteps.clear();
        _done = true;
    }
}

bool StagePlayer::IsEventWorldStage() const {
    const std::shared_ptr<const MapInfo> map = Global::Inst().Master().GetMapInfo(_stage);
    return map && map->IsEventWorld();
}

// A stage of the event world is played from there: in the lobby the player
// taps the event's entry icon once it shows (once), then waits for the world.
void StagePlayer::TapTheEntryIcon() {
    if (_iconTapped) {
        if (Now() - *_lobbySince >= kStageLobbySeconds + 2 * kMapSeconds) {
            engine::Debug::Log("stage: the event world did not load in time");
            _done = true;
            _outcome = "the event world did not load";
        }
        return;
    }
    auto* icon = engine::FindObjectOfType<AstrineEventEntryIconController>();
    if (MapTakesTaps() && icon && icon->IsShown() && icon->_entryButton && icon->_entryButton->Click()) {
        _iconTapped = true;
        engine::Debug::Log("stage: tapped the event entry icon");
    } else if (Now() - *_lobbySince >= kStageLobbySeconds + kMapSeconds) {
        engine::Debug::Log("stage: the event entry icon did not show in time");
        _done = true;
        _outcome = "the event entry icon did not show";
    }
}

// In the event world the player taps the stage's node once the world takes
// taps; a stage without a node there ends the run.
void StagePlayer::TapEventStage() {
    AstrineEventWorld* world = ReadyEventWorld();
    WorldStageBase* node = world ? EventNodeOf(_stage) : nullptr;
    if (!node) {
        engine::Debug::Log("stage: no node to tap for " + _stage);
        _done = true;
        _outcome = "no node in the event world";
        return;
    }
    if (!TapEventNode(*world, *node)) return;
    engine::Debug::Log("stage: tapped the node of " + _stage);
    _fromEventWorld = true;
    _eventStageCleared = node->Stage().clear();
    _readySince = Now();
}

bool StagePlayer::IsEventStageStage() const {
    const std::shared_ptr<const MapInfo> map = Global::Inst().Master().GetMapInfo(_stage);
    return map && map->IsEventStage();
}

// The tap script starts the stage; the play is followed once its scene is up.
void StagePlayer::WaitForTheEventStage(SCENE_TYPE scene) {
    if (!_lobbySince) _lobbySince = Now();
    const GlobalPlayInfo* play = PlayInfo();
    if (scene == SCENE_TYPE::PuxsGameScene && play && play->PuxMapData && play->PuxMapData->GetMapID() == _stage) {
        _entered = true;
        _fromEventStage = true;
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        const auto* context = registry ? registry->GetEventContext<PuxEventEventStageContext>() : nullptr;
        for (const auto& round : context ? context->RoundInfos() : std::vector<PuxEventEventStageContext::RoundInfo>{})
            if (const auto found = round.StageMap.find(_stage); found != round.StageMap.end())
                _clearedBefore = found->second.clear();
        engine::Debug::Log("stage: entered " + _stage);
        return;
    }
    if (Now() - *_lobbySince >= kEventStageStartSeconds) {
        engine::Debug::Log("stage: the event stage was not started in time");
        _done = true;
        _outcome = "the event stage was not started";
    }
}

// After the end the event-stage popup comes back over the stage: once its
// replay has ended (its blocker down) the played stage's stars are logged;
// what follows is the tap script's.
bool StagePlayer::FollowTheEventStagePopup(PopupBase* top) {
    if (!_fromEventStage || !_resultLeft) return false;
    auto* popup = dynamic_cast<PopupEventEventStage*>(top);
    if (_eventStagePopupLogged || !popup || popup->Replays() == 0 || popup->IsBlocking() ||
        PopupManager::Inst()->IsBlocking())
        return true;
    const PuxEventEventStageContext* shown = popup->ShownContext();
    const PuxEventEventStageContext::RoundInfo* round = shown ? shown->CurrentRoundInfo() : nullptr;
    // The stars its button shows: the frame the clear effect left on.
    std::int32_t stars = -1;
    for (const auto& panel : popup->_stageInfos)
        for (const auto& base : panel ? panel->_bases : std::vector<engine::Ref<EventStageBase>>{}) {
            if (!base || base->_stageId != _stage || !base->_clearGrade) continue;
            const auto& frames = base->_clearGrade->_bases;
            for (std::size_t i = 0; i < frames.size(); ++i)
                if (frames[i] && frames[i]->activeSelf()) stars = static_cast<std::int32_t>(i);
        }
    engine::Debug::Log("stage: event-stage popup: " + _stage + " shows " + std::to_string(stars) + " stars, round " +
                       std::to_string(round ? round->Round : 0));
    _eventStagePopupLogged = true;
    return true;
}

// The continue offer on top: declined by its exit (once per offer), or left
// to the caller.
bool StagePlayer::DeclineTheOffer() {
    auto* offer = dynamic_cast<PopupGameResultContinue*>(TopPopup());
    if (offer && _leaveOffers) return true;
    if (!offer || offer == _lastPressed.Get()) return false;
    if (!PressButton(offer->exitButton.Get())) return false;
    _lastPressed = offer;
    engine::Debug::Log("stage: declined the continue on " + offer->PopupName());
    return true;
}

// The offer to replay the stage's lesson: declined by its exit, once per
// offer (the stage-ready popup follows).
bool StagePlayer::DeclineTheTutorialReplay() {
    auto* offer = dynamic_cast<TutorialReplayPopup*>(TopPopup());
    if (!offer || offer == _lastPressed.Get()) return false;
    if (!PressButton(offer->exitButton.Get())) return false;
    _lastPressed = offer;
    engine::Debug::Log("stage: declined the tutorial replay");
    return true;
}

// On the map the player taps the stage's node, once the lobby takes taps;
// a stage without a node there (the bonus stage, a locked hidden stage), or
// a map that is not ready in time, is entered as before.
bool StagePlayer::MapTakesTaps() {
    LobbyWorld* world = engine::FindObjectOfType<LobbyWorld>();
    LobbyWorldMap* map = world ? world->worldMap : nullptr;
    LobbyChapter* chapter = map ? map->CurrentChapter() : nullptr;
    return world && world->IsOpenedDrestleNotice() && chapter && chapter->IsInitComplete();
}

void StagePlayer::TapStageOrEnter() {
    if (!MapTakesTaps()) {
        if (Now() - *_lobbySince >= kStageLobbySeconds + kMapSeconds) {
            engine::Debug::Log("stage: the map took no taps in time");
            OpenReadyPopup();
        }
        return;
    }
    LobbyStageBase* node = nullptr;
    for (LobbyStageBase* candidate : engine::FindObjectsOfType<LobbyStageBase>()) {
        const auto& data = candidate->StageData();
        if (data && data->mapInfo && data->mapInfo->id == _stage) node = candidate;
    }
    engine::Button* button = node ? node->StageButton : nullptr;
    // A hidden stage has its node of its own kind.
    if (!node) {
        for (LobbyHiddenStageBase* hidden : engine::FindObjectsOfType<LobbyHiddenStageBase>()) {
            const auto& data = hidden->stageData;
            if (data && data->mapInfo && data->mapInfo->id == _stage) button = hidden->StageButton;
        }
    }
    if (button && button->Click()) {
        engine::Debug::Log("stage: tapped the node of " + _stage);
        _readySince = Now();
        return;
    }
    engine::Debug::Log("stage: no node to tap for " + _stage);
    OpenReadyPopup();
}

// A stage without a node on the map opens its ready popup as the lobby's
// offers do: with the map alone (the bonus stage once the day's plays came).
void StagePlayer::OpenReadyPopup() {
    _readySince = Now();
    Global& root = Global::Inst();
    PopupManager* stack = PopupManager::GetInstance();
    std::shared_ptr<const MapInfo> map = root.Master().GetMapInfo(_stage);
    if (!stack || !map) {
        engine::Debug::Log("stage: no stage " + _stage + " in the master data");
        return;
    }
    auto open = [map] {
        if (PopupManager* s = PopupManager::GetInstance())
            s->Open(PopupNameOf<PopupStageReady>(), PopupStageReady::Args{nullptr, nullptr, *map});
    };
    // The bonus stage's offer asks for the day's plays first.
    auto* bonus = dynamic_cast<GlobalBonusStage*>(root.BonusStage());
    if (map->mapType != proto::GAME_MAP_TYPE_BONUS_STAGE || !bonus) {
        open();
        return;
    }
    bonus->RequestBonusStageDailyProgress([open](proto::ErrorCode error) {
        if (error != proto::NONE) engine::Debug::Log("stage: the bonus stage's plays: error " + std::to_string(error));
        open();
    });
}

// On the ready popup the player presses start, once it shows and its start
// button has loaded.
void StagePlayer::PressStart() {
    if (Now() - *_readySince >= kMapSeconds) {
        _done = true;
        _outcome = "the ready popup did not open";
        engine::Debug::Log("stage: the ready popup did not open in time");
        return;
    }
    auto* popup = dynamic_cast<PopupStageReady*>(TopPopup());
    if (!popup) {
        _readyShownSince.reset();
        return;
    }
    // An offer the lobby opened over the stage's popup (the bonus stage's)
    // is left by its exit.
    if (const auto& shown = popup->GetMapInfo(); shown && shown->GetMapID() != _stage) {
        _readyShownSince.reset();
        if (popup != _lastPressed.Get() && PressButton(popup->exitButton.Get())) {
            _lastPressed = popup;
            engine::Debug::Log("stage: left the offer of " + shown->GetMapID());
        }
        return;
    }
    // A moment on the popup first, so that a lesson it brings starts before start.
    if (!_readyShownSince) _readyShownSince = Now();
    if (Now() - *_readyShownSince < kReadySeconds) return;
    auto* plain = popup->gameObject().GetComponentInChildren<PopupStageReady_StartButton>();
    auto* bonus = popup->gameObject().GetComponentInChildren<PopupStageReady_StartButton_BonusStage>();
    const bool pressed =
        plain ? PressButton(plain->btnStart.Get())
              : bonus && (PressButton(bonus->btnFreeStart.Get()) || PressButton(bonus->btnPaidStart.Get()));
    if (!pressed) return;
    _entered = true;
    const SingleGameInfo* single = Single();
    const SingleGameInfo::StagePtr stage = single ? single->GetStageData(_stage) : nullptr;
    _clearedBefore = _fromEventWorld ? _eventStageCleared : stage && stage->stage.clear();
    engine::Debug::Log("stage: start on " + popup->PopupName());
}

bool StagePlayer::AnswerTheBoxes(SCENE_TYPE scene) {
    // Before the start was pressed the boxes are the lobby's.
    if (!_entered) return false;
    PopupBase* top = TopPopup();
    if (!top || top == _lastPressed.Get()) return false;
    // Up to the room's answer: the stage scene loads before the room is asked for.
    const GlobalPlayInfo* play = PlayInfo();
    const GameState state = play ? play->gameState.Value() : GameState::None;
    const bool beforeTheRoom = state == GameState::None || state == GameState::Loading || state == GameState::WaitingRoom;
    const bool onTheWay = !_ended && (scene != SCENE_TYPE::PuxsGameScene || beforeTheRoom);
    if (auto* box = dynamic_cast<PopupMsgBox*>(top)) {
        const std::optional<Error>& error = box->ShownError();
        const bool timeOut = error && error->Code() == static_cast<int>(proto::TIMEOUT);
        if (!onTheWay && !timeOut) return false;
        if (!PressButton(box->okButton.Get())) return false;
        _lastPressed = top;
        const std::string code = error ? error->DisplayCode() : "none";
        engine::Debug::Log("stage: box " + top->PopupName() + " code " + code + ": OK");
        // A box without an error asks the player on (too few hearts: its OK
        // opens the heart shop).
        if (!error) return true;
        _done = true;
        _outcome = std::string(timeOut ? "a time-out box" : "the start was refused") + ", code " + code;
        return true;
    }
    if (onTheWay && dynamic_cast<PopupShop*>(top)) {
        // Its close button, else the back key, as a player closes it.
        if (!PressButton(top->exitButton.Get()) && !top->OnBackButtonClicked()) return false;
        _lastPressed = top;
        engine::Debug::Log("stage: heart shop closed, no hearts to start with");
        _done = true;
        _outcome = "no hearts to start with";
        return true;
    }
    return false;
}

void StagePlayer::InjectDue() { _hand.InjectDue(Now()); }

void StagePlayer::PlayPill() {
    StageSceneParts* parts = StageSceneParts::Current();
    PuxsGameBoard* board = parts ? parts->Board() : nullptr;
    if (!board) return;
    _hand.Play(*board,
               {[parts](float column, float row) { return parts->CellCentre(column, row); }, parts->LauncherPoint()},
               "stage: no room for pill", Now());
}

}  // namespace tavor
