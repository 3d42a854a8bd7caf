#include "VersusPlayer.h"

#include <algorithm>
#include <chrono>

#include "PillGesture.h"
#include "PillPlacer.h"
#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/scenes/VersusSceneBuilder.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "tutorial/engine/TutorialManager.h"
#include "versus/game/PuxmGameBoard.h"
#include "versus/game/PuxmGameBoardMiniMap.h"
#include "versus/game/VersusCellText.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {

namespace {

constexpr double kLobbySeconds = 1.0;
// How long the versus lobby may take to come (game time).
constexpr double kSceneSeconds = 10.0;
// How long a search may take to find a match, and the server's asks for the
// board after the end: wall-clock seconds, since they wait on the other
// player's host, which runs at its own pace.
constexpr double kMatchWallSeconds = 90.0;
constexpr double kAfterEndWallSeconds = 15.0;
constexpr int kAsksAfterEnd = 2;

double Now() { return engine::Engine::Instance().time().time(); }

double WallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

GlobalPlayInfo* Play() {
    Global* root = Global::GetInstance();
    return root ? root->PlayInfo() : nullptr;
}

bool TutorialRuns() {
    const TutorialManager* manager = TutorialManager::GetInstance();
    return manager && manager->OnTutorial();
}

bool IsEndState(GameState state) {
    return state == GameState::Finish || state == GameState::TimesUp || state == GameState::OutEnemy ||
           state == GameState::NetworkError_Lose;
}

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
    _snapshotListener = root->Server().Subscribe<proto::MultiGameClientBlockMapMsgS>(
        [alive = engine::Ref<VersusPlayer>(this)](const proto::MultiGameClientBlockMapMsgS&) {
            if (VersusPlayer* self = alive.Get()) self->OnSnapshotAsked();
        });
}

void VersusPlayer::OnDestroy() {
    if (Global* root = Global::GetInstance(); root && _snapshotListener != 0) root->Server().Unsubscribe(_snapshotListener);
    _snapshotListener = 0;
}

void VersusPlayer::Finish(std::string outcome) {
    _done = true;
    _outcome = std::move(outcome);
}

void VersusPlayer::Update() {
    Global* root = Global::GetInstance();
    GlobalPlayInfo* play = Play();
    if (!root || !play || _done) return;
    InjectDue();
    const SCENE_TYPE scene = root->Scene().CurrentMainScene();
    if (_ended) {
        if (WallNow() - *_endedAt >= kAfterEndWallSeconds) Finish(_outcome);
        return;
    }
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
            if (!_lobbySince) _lobbySince = Now();
            if (Now() - *_lobbySince >= kLobbySeconds) TapVersusButton();
            break;
        case SCENE_TYPE::PuxmMainScene:
            if (!_versusLobbySince) _versusLobbySince = WallNow();
            TapStart();
            break;
        case SCENE_TYPE::PuxmGameScene:
            if (play->gameState.Value() == GameState::Play) PlayPill();
            break;
        default: break;
    }
}

void VersusPlayer::TapVersusButton() {
    if (_tappedVersus) {
        if (Now() - *_lobbySince >= kLobbySeconds + kSceneSeconds) {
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
        if (WallNow() - *_versusLobbySince >= kMatchWallSeconds) {
            engine::Debug::Log("versus: no match in time");
            Finish("no match");
        }
        return;
    }
    if (engine::Button* start = ButtonNamed("btnStart"); start && start->Click()) {
        _tappedStart = true;
        engine::Debug::Log("versus: tapped start");
    }
}

void VersusPlayer::InjectDue() {
    auto& input = engine::Engine::Instance().input();
    while (_next < _gesture.size() && Now() - _gestureStart + 1e-9 >= _gesture[_next].t) {
        const PuxGestureStep& step = _gesture[_next++];
        input.InjectPointer({step.phase, 1, step.x, step.y});
    }
}

void VersusPlayer::PlayPill() {
    if (_next < _gesture.size()) return;
    VersusSceneParts* parts = VersusSceneParts::Current();
    PuxmGameBoard* board = parts ? parts->Board() : nullptr;
    PuxGameBaseObj* spawn = board ? board->SpawnBlockObj() : nullptr;
    const BlockPtr pill = spawn ? spawn->Block() : nullptr;
    if (!pill) return;
    // Pill views are pooled: a pill is known by its block.
    const bool sameAsLast = pill.get() == _lastPill;
    if (sameAsLast && pill->blockState.MoveType() != PuxGameBlockState::MOVE_TYPE::SPAWN) return;
    if (!BoardAtRest(board->gameLogic)) return;
    const std::optional<play::PlayMove> move = play::ChooseMove(board->gameLogic, *pill);
    if (!move) {
        if (!sameAsLast) engine::Debug::Log("versus: no room for pill " + std::to_string(_pills + 1));
        _lastPill = pill.get();
        return;
    }
    if (!sameAsLast) ++_pills;
    _lastPill = pill.get();
    _gesture = PillGesture(*pill, *move,
                           {[parts](float column, float row) { return parts->CellCentre(column, row); },
                            parts->LauncherPoint()});
    _next = 0;
    _gestureStart = Now();
    engine::Debug::Log("pill " + std::to_string(_pills) + ": column " + std::to_string(move->column) + " row " +
                       std::to_string(move->row) + " rotation " + std::to_string(RotationDegrees(move->rotation)));
}

void VersusPlayer::OnSnapshotAsked() {
    if (!_ended) return;
    VersusSceneParts* parts = VersusSceneParts::Current();
    if (!parts || !parts->Board() || !parts->MiniMap()) return;
    _lastBoard = OneLine(parts->Board()->CellText());
    _lastMiniMap = OneLine(MiniMapCellText(*parts->MiniMap()));
    engine::Debug::Log("versus: board " + _lastBoard);
    engine::Debug::Log("versus: mini-map " + _lastMiniMap);
    if (++_asksAfterEnd >= kAsksAfterEnd) Finish(_outcome);
}

}  // namespace tavor
