/*
 * Plays a versus match from the lobby to the way back, one small step per frame. Update is a state
 * machine: before the end it acts by the current scene (versus button, start or friend battle,
 * then pills and skill), and after an end state it waits for the server's board requests before
 * LeaveTheResult takes over. Optional time stamps mark when each stage was first seen, and flags
 * keep taps from being repeated. Finish stops it for good by setting _done. OnSnapshotAsked runs
 * from a server message and feeds Update through _asksAfterEnd.
 */
#include "VersusPlayer.h"

#include <algorithm>

#include "HostParts.h"
#include "PillGesture.h"
#include "PillPlacer.h"
#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/RootParts.h"
#include "client/versus/VersusSceneBuilder.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "realtime/queue/Communicator.h"
#include "session/BrisaNet.h"
#include "tutorial/engine/TutorialManager.h"
#include "versus/game/banners/PuxmGameFinish.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/board/VersusCellText.h"
#include "versus/game/hud/PuxmGameBottomArea.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "versus/league/LeagueChange2.h"
#include "versus/lobby/PuxmGameResultMain.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmMainScene.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {

namespace {

// Time the lobby is left to settle before the versus button is tapped; TapVersusButton also adds
// it to its own limit.
constexpr double kVersusLobbySeconds = 1.0;
// How long the versus lobby may take to come (game time).
constexpr double kSceneSeconds = 10.0;
// How long a search may take to find a match, and the server's asks for the
// board after the end: wall-clock seconds, since they wait on the other
// player's host, which runs at its own pace.
constexpr double kMatchWallSeconds = 90.0;
constexpr double kAfterEndWallSeconds = 15.0;
// Board requests to see before moving on to the result; kAfterEndWallSeconds is the way out when
// fewer come.
constexpr int kAsksAfterEnd = 2;
// How long the result's buttons may take, then the way back (game time).
constexpr double kResultSeconds = 20.0;

using host_parts::Now;
using host_parts::WallNow;

using root_parts::PlayInfo;
using host_parts::TutorialRuns;

bool IsEndState(GameState state) {
    return state == GameState::Finish || state == GameState::TimesUp || state == GameState::OutEnemy ||
           state == GameState::NetworkError_Lose;
}

// Makes a board fit one log line: "ab\ncd\n" becomes "ab/cd". Only one newline is dropped at the
// end, so a second one would show as a last '/'.
std::string OneLine(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::replace(text.begin(), text.end(), '\n', '/');
    return text;
}

// The first active button of that name in the loaded scenes.
engine::Button* ButtonNamed(const std::string& name) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (button && button->gameObject().name() == name && button->gameObject().activeInHierarchy()) return button;
    }
    return nullptr;
}

}  // namespace

void VersusPlayer::Start() {
    Global* root = Global::GetInstance();
    if (!root) return;
    // The listener holds a Ref and not `this`, so a message that arrives after the component is
    // gone finds null and does nothing.
    _snapshotListener = root->Server().Subscribe<proto::MultiGameClientBlockMapMsgS>(
        [alive = engine::Ref<VersusPlayer>(this)](const proto::MultiGameClientBlockMapMsgS&) {
            if (VersusPlayer* self = alive.Get()) self->OnSnapshotAsked();
        });
}

void VersusPlayer::OnDestroy() {
    // 0 stands for no subscription, which is the case when Start found no Global.
    if (Global* root = Global::GetInstance(); root && _snapshotListener != 0) root->Server().Unsubscribe(_snapshotListener);
    _snapshotListener = 0;
}

// Takes the outcome by value because LeaveTheResult passes _outcome itself; the copy keeps the
// later move from working on its own source.
void VersusPlayer::Finish(std::string outcome) {
    _done = true;
    _outcome = std::move(outcome);
}

void VersusPlayer::Update() {
    Global* root = Global::GetInstance();
    GlobalPlayInfo* play = PlayInfo();
    if (!root || !play || _done) return;
    // Comes before the checks for the end, a tutorial and the scene, so the hand's due input is
    // served also in frames where those return early.
    InjectDue();
    const SCENE_TYPE scene = root->Scene().CurrentMainScene();
    if (_ended) {
        if (!_resultSince) {
            const auto* finish = engine::FindObjectOfType<PuxmGameFinish>();
            const bool sequenceOver = !finish || !finish->IsRunningSequence();
            // Two ways on: enough board requests with the finish sequence over, or the time limit.
            // Ended at wall second 100 with the second request at 104 and the sequence over at
            // 106, the result starts at 106; with one request only, it starts at 115.
            if ((_asksAfterEnd >= kAsksAfterEnd && sequenceOver) || WallNow() - *_endedAt >= kAfterEndWallSeconds)
                _resultSince = Now();
            return;
        }
        LeaveTheResult(scene);
        return;
    }
    // Looked at before the tutorial check, so a running tutorial cannot hide the end of the game.
    // The outcome is set here, but _done is not, as the result is still to be left.
    if (scene == SCENE_TYPE::PuxmGameScene && IsEndState(play->gameState.Value())) {
        _ended = true;
        _endedAt = WallNow();
        _outcome = GameStateName(play->gameState.Value());
        engine::Debug::Log("versus: ended " + _outcome);
        return;
    }
    if (TutorialRuns()) return;
    switch (scene) {
        case SCENE_TYPE::LobbyScene:
            if (FriendBattleInLobby()) break;
            if (!_lobbySince) _lobbySince = Now();
            if (Now() - *_lobbySince >= kVersusLobbySeconds) TapVersusButton();
            break;
        case SCENE_TYPE::PuxmMainScene:
            // Stamped before the friend-battle branch and only once; TapStart reads it without
            // testing it.
            if (!_versusLobbySince) _versusLobbySince = WallNow();
            if (FriendBattleInVersusLobby()) break;
            TapStart();
            break;
        case SCENE_TYPE::PuxmGameScene:
            if (play->gameState.Value() != GameState::Play) break;
            // Must be set before CutWhenDue, which reads it unchecked. It marks the first frame
            // seen in Play and is not moved by later state changes.
            if (!_playSince) _playSince = Now();
            CutWhenDue();
            TapSkillWhenReady();
            if (!_holdPills) PlayPill();
            break;
        default: break;
    }
}

// On the result: once its buttons show, the lobby button (through the
// promotion display when the league changed); a failed leave's message box
// is logged and closed, and the button tapped again. Done once the versus
// lobby is back, or when the game left the versus scene by another way.
void VersusPlayer::LeaveTheResult(SCENE_TYPE scene) {
    // One limit for the whole way back, counted from _resultSince. Running out of it still reports
    // the game's own outcome, since only the return failed.
    if (Now() - *_resultSince >= kResultSeconds) {
        engine::Debug::Log("versus: the result's way back did not come in time");
        Finish(_outcome);
        return;
    }
    if (PopupManager* stack = scene == SCENE_TYPE::PuxmGameScene ? PopupManager::GetInstance() : nullptr) {
        if (auto* box = stack->GetActivePopup<PopupMsgBox>()) {
            const engine::Text* title = box->titleText.Get();
            engine::Debug::Log("versus: message box " + (title ? title->text : std::string("(untitled)")));
            // Clearing the flag is what makes the lobby button be tapped again once the box is
            // gone. It is cleared only if OK took the click; otherwise the box is handled again
            // next frame.
            if (box->okButton && box->okButton->Click()) _tappedResultLobby = false;
            return;
        }
    }
    if (_tappedResultLobby) {
        // Back once the versus lobby's load is done.
        const Global* root = Global::GetInstance();
        // The scene value alone is not enough: nothing may still be loading and the lobby's object
        // must exist before the player reports that it is back.
        if (scene != SCENE_TYPE::PuxmMainScene || !root || root->Scene().LoadingScene != SCENE_TYPE::NONE ||
            !engine::FindObjectOfType<PuxmMainScene>()) {
            return;
        }
        engine::Debug::Log("versus: back in the versus lobby");
        Finish(_outcome);
        return;
    }
    // The lobby button was not tapped, yet the game scene is gone: there is no result left to
    // leave.
    if (scene != SCENE_TYPE::PuxmGameScene) {
        Finish(_outcome);
        return;
    }
    auto* result = engine::FindObjectOfType<PuxmGameResultMain>();
    // Waits for the result's button group to show, and holds still while a leave is under way so
    // it is not asked for twice.
    if (!result || !result->objBtn || !result->objBtn->activeInHierarchy() || result->IsLeaving()) return;
    if (!result->IsPromotion()) {
        if (result->btnLobby && result->btnLobby->Click()) {
            _tappedResultLobby = true;
            engine::Debug::Log("versus: tapped the result's lobby button");
        }
        return;
    }
    engine::Button* confirm = result->promotionConfirmBtn.Get();
    if (confirm && confirm->gameObject().activeInHierarchy()) {
        // The confirm button is pressed only at a scale of exactly 1; at any other scale it is
        // left for a later frame. Its click counts as the lobby tap, so the wait for the versus
        // lobby follows.
        if (confirm->transform().localScale.x == 1.0f && confirm->Click()) {
            _tappedResultLobby = true;
            engine::Debug::Log("versus: tapped the result's lobby button");
        }
        return;
    }
    // Reached only while the confirm button is not showing: the promotion button comes first and
    // confirm is looked for in later frames.
    if (result->promotionBtn && result->promotionBtn->Click()) engine::Debug::Log("versus: tapped the promotion button");
}

void VersusPlayer::TapVersusButton() {
    if (_tappedVersus) {
        // The limit counts from the first lobby frame and not from the tap: a lobby first seen at
        // 5 is tapped from 6 on and given up at 16.
        if (Now() - *_lobbySince >= kVersusLobbySeconds + kSceneSeconds) {
            engine::Debug::Log("versus: the versus lobby did not come in time");
            Finish("the versus lobby did not come");
        }
        return;
    }
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    if (menu && menu->btnMulti && menu->btnMulti->Click()) {
        _tappedVersus = true;
        engine::Debug::Log("versus: tapped the versus button");
    }
}

void VersusPlayer::TapStart() {
    if (_tappedStart) {
        // Counted from arrival in the versus lobby, so a start tapped 20 seconds after arriving
        // leaves 70 for the search.
        if (WallNow() - *_versusLobbySince >= kMatchWallSeconds) {
            engine::Debug::Log("versus: no match in time");
            Finish("no match");
        }
        return;
    }
    // The lobby's start sequence (the league answer, a season change's
    // popup) comes first: the battle button shows once it has ended.
    const auto* lobby = engine::FindObjectOfType<PuxmMainScene>();
    if (lobby && !lobby->IsReady()) {
        // A season change's popup: OK once its count has ended.
        LeagueChange2* change = lobby->objLeagueChange.Get();
        // Null until the count has ended, so OK is not pressed early; the start button has to wait
        // meanwhile.
        engine::Button* ok = change && change->CountEnded() ? change->okButton.Get() : nullptr;
        if (ok && ok->gameObject().activeInHierarchy() && ok->Click()) engine::Debug::Log("versus: tapped OK");
        return;
    }
    if (!lobby) return;
    if (engine::Button* start = ButtonNamed(PuxmLobbyMainArea::BattleButtonName); start && start->Click()) {
        _tappedStart = true;
        engine::Debug::Log("versus: tapped start");
    }
}

void VersusPlayer::CutWhenDue() {
    // Without a _cutAfter the connection is left alone. With 5 and Play first seen at 12, the cut
    // comes at 17, once per game.
    if (_cut || !_cutAfter || Now() - *_playSince < *_cutAfter) return;
    BrisaNet* net = BrisaNet::GetInstance();
    if (!net) return;
    // Set only when there is a connection object to close, so a frame without one is tried again.
    _cut = true;
    // The socket's close flows as a dropped connection's does.
    net->GetConnector().core().communicator().Close();
    engine::Debug::Log("versus: connection cut");
}

// Taps whenever the button is active and interactable, so a skill that becomes ready again is used
// again, unless _holdSkills is set.
void VersusPlayer::TapSkillWhenReady() {
    if (_holdSkills) return;
    auto* bottom = engine::FindObjectOfType<PuxmGameBottomArea>();
    PuxmGameCharacterSkill* skill = bottom ? bottom->mainGameSkill.Get() : nullptr;
    engine::Button* button = skill ? skill->btnSkill.Get() : nullptr;
    if (!button || !button->interactable || !button->gameObject().activeInHierarchy()) return;
    if (button->Click()) engine::Debug::Log("versus: tapped the skill button");
}

void VersusPlayer::InjectDue() { _hand.InjectDue(Now()); }

void VersusPlayer::PlayPill() {
    VersusSceneParts* parts = VersusSceneParts::Current();
    PuxmGameBoard* board = parts ? parts->Board() : nullptr;
    if (!board) return;
    // The parts are looked up anew for every call. The lambda keeps the raw pointer, so it is good
    // only as long as those parts live.
    _hand.Play(*board,
               {[parts](float column, float row) { return parts->CellCentre(column, row); }, parts->LauncherPoint()},
               "versus: no room for pill", Now());
}

void VersusPlayer::OnSnapshotAsked() {
    // Requests during the game are not counted, as only those after the end let Update move on to
    // the result.
    if (!_ended) return;
    VersusSceneParts* parts = VersusSceneParts::Current();
    // Both the board and the mini-map must be there; otherwise nothing is stored and the request
    // does not count.
    if (!parts || !parts->Board() || !parts->MiniMap()) return;
    _lastBoard = OneLine(parts->Board()->CellText());
    _lastMiniMap = OneLine(MiniMapCellText(*parts->MiniMap()));
    engine::Debug::Log("versus: board " + _lastBoard);
    engine::Debug::Log("versus: mini-map " + _lastMiniMap);
    ++_asksAfterEnd;
}

}  // namespace tavor
