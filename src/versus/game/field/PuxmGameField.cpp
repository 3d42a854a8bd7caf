/*
 * Runs one versus match on the client, from the ready signal through countdown and play to the end
 * state. Start registers the listeners, and from then on server signals drive the game state,
 * while two per-frame tasks watch for a late start and send pings. Opponent cells that arrive
 * before the game has started wait in _heldPushes until the countdown is done, and a give-up that
 * arrives outside play waits for the Play state. Outside services are reached through Doors(),
 * whose pointers and callbacks are tested before use because they may be unset.
 */
#include "versus/game/field/PuxmGameField.h"

#include <algorithm>
#include <utility>

#include "app/player/SaturatingInt.h"
#include "app/root/GlobalIndicator.h"
#include "board/game/PuxBoardServices.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/logging/CLog.h"
#include "foundation/values/Truncate.h"
#include "rules/records/PuxUpdateBreak.h"
#include "skills/effects/PuxEffectManager.h"
#include "skills/manager/PuxSkillManager.h"
#include "stage/hud/PuxPanelPlay.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

namespace {

bool IsWin(proto::ResultType type) {
    return type == proto::MULTI_RESULT_KO_WIN || type == proto::MULTI_RESULT_WIN;
}

}  // namespace

void PuxmGameField::DeclareRequired(RequiredHooks& hooks) const {
    // The base field's hooks are declared first. The hud and effects doors are not named here: the
    // code below runs without them and leaves out only their part.
    PuxGameField::DeclareRequired(hooks);
    hooks.Need("server", Doors().server)
        .Need("link", Doors().link)
        .Need("indicator", Doors().indicator)
        .Need("socketConnected", Doors().socketConnected)
        .Need("showRetryPopup", Doors().showRetryPopup)
        .Need("myUserNo", Doors().myUserNo)
        .Need("pressSpeechBubble", Doors().pressSpeechBubble)
        .Need("removeStoredEndListener", Doors().removeStoredEndListener)
        .Need("onMyResult", Doors().onMyResult)
        .Need("showStart", Doors().showStart)
        .Need("initGameWidgets", Doors().initGameWidgets)
        .Need("sizeBoard", Doors().sizeBoard)
        .Need("skills", Doors().skills)
        .Need("goToLobbyScene", Doors().goToLobbyScene)
        .Need("continueMultiGame", Doors().continueMultiGame)
        .Need("goToLobby", Doors().goToLobby)
        .Need("watchDeviceStatus", Doors().watchDeviceStatus)
        .Need("enemyGameBoard", enemyGameBoard.Get())
        .Need("panelPlay", panelPlay.Get());
}

const PuxmGameFieldDoors& PuxmGameField::Doors() const {
    // Stands in until doors are set, and is shared by all fields. Sounds, popups and tutorials are
    // called without a null test, so they need an object even here; the other doors stay empty and
    // are tested at each use.
    static const PuxmGameFieldDoors unset{.sounds = NoSounds(), .popups = NoPopups(), .tutorials = NoTutorials()};
    return _doors ? *_doors : unset;
}

// Null when there is no board or the board is of another class, so callers test the result.
PuxmGameBoard* PuxmGameField::puxmGameBoard() const { return dynamic_cast<PuxmGameBoard*>(GameBoard()); }

int PuxmGameField::HeldCells() const {
    int n = 0;
    // Counts the held cells still to be set, while HeldDrops counts those to be emptied: a held
    // push of 3 blocks and a vacated push of 2 give 3 here and 2 there.
    for (const HeldPush& push : _heldPushes) n += push.vacated ? 0 : static_cast<int>(push.cells.size());
    return n;
}

int PuxmGameField::HeldDrops() const {
    int n = 0;
    for (const HeldPush& push : _heldPushes) n += push.vacated ? static_cast<int>(push.cells.size()) : 0;
    return n;
}

bool PuxmGameField::IsPinging() const { return engine::Engine::Instance().tasks().IsRunning(_checkPingDispose); }

bool PuxmGameField::IsWatchingStart() const {
    return engine::Engine::Instance().tasks().IsRunning(_checkNotReceiveReady);
}

void PuxmGameField::Send(const google::protobuf::Message& message) {
    if (Doors().server) Doors().server->Send(message);
}

// ---- Start ----------------------------------------------------------------------------------

void PuxmGameField::Start() {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) {
        CLog::ERR("versus field: no play session; the match does not start");
        return;
    }
    _isGameStart = false;
    if (!info->isFriendBattle) {
        InitBoard();
        DisablePanelPlay();
    }
    // WaitMultiContinuePlay is left standing because OnGameEndSig_FromServer tests for it to
    // refresh the result list.
    if (info->gameState.Value() != GameState::WaitMultiContinuePlay) info->SetGameState(GameState::Loading);
    info->gameEndType.SetValue(proto::GAME_END_TYPE_NONE);
    _matchingOutEnemy = false;
    ReadyCheck();
    if (info->isFriendBattle) {
        // The friend battle matches inside the scene: its matching screen
        // sets the board up when the match is made.
        MonoBehaviourUI::SetObjectActive(characterCamera, false);
        ShowFriendBattleMatching();
        proto::UserMatchingReq request;
        request.set_gamemode(proto::GAME_MODE_MULTI);
        Send(request);
    } else {
        info->multiMatchingStatus = proto::MATCHING_STATUS_USER_READY;
        proto::MultiGameUserReadySigC ready;
        ready.set_gamemode(proto::GAME_MODE_MULTI);
        Send(ready);
        // The match ended before this scene listened.
        if (info->multiGameEnd.endresult_size() > 0) OnGameStart(nullptr);
    }
    AddListener();
    Doors().tutorials.SetEventCondition(proto::TUTORIAL_EVENT_CONDITION_TYPE_MULTI_INGAME_ENTER);
    // Lets OnHeldEndState bring out a held give-up once the state reaches Play. The subscription
    // is kept apart from the server listeners and lasts until OnDestroy.
    _checkGamePlayDispose = info->gameState.Subscribe([this](const GameState& state) { OnHeldEndState(state); });
}

void PuxmGameField::ShowFriendBattleMatching() {
    PuxmMatchingArea* area = gameMatchingArea.Get();
    if (!area) {
        CLog::ERR("versus field: no matching screen; the friend battle gets no board");
        return;
    }
    area->gameObject().SetActive(true);
    area->ShowMatchingWait();
    // The callback is stored in the matching area, so it holds a handle instead of this: a call
    // after the field is gone does nothing.
    area->friendBattleMatchingRes_Callback = [alive = engine::Ref<PuxmGameField>(this)] {
        if (PuxmGameField* self = alive.Get()) {
            self->InitBoard();
            self->DisablePanelPlay();
        }
    };
}

void PuxmGameField::InitBoard() {
    OnStartField();
    GlobalPlayInfo* info = PlayInfo();
    PuxmGameBoardMiniMap* mini = enemyGameBoard.Get();
    if (mini) mini->OnStart();
    std::shared_ptr<MapInfo> map;
    // A copy of the session's map, so that sizing and filling the boards work on it and not on
    // PuxMapData. Both boards are given this same copy.
    if (info && info->PuxMapData) map = std::make_shared<MapInfo>(*info->PuxMapData);
    if (map && Doors().sizeBoard) Doors().sizeBoard(*map);
    if (PuxmGameBoard* board = puxmGameBoard()) {
        // The player's board is readied even without map data, with a null map; the mini-map is
        // skipped in that case.
        board->OnGameReady(map);
        board->HideAllPieces();
        if (Doors().hud) Doors().hud->EnemyConditionInit();
    }
    if (mini && map) {
        mini->OnGameReady(map);
        MonoBehaviourUI::SetObjectActive(mini->imageMiniMap.Get() ? &mini->imageMiniMap.Get()->gameObject() : nullptr,
                                         false);
    }
}

void PuxmGameField::DisablePanelPlay() {
    if (PuxPanelPlay* panel = panelPlay.Get()) {
        // The panel stays hidden until InitGameStart turns it on again.
        panel->ShowFinishLine(false);
        panel->gameObject().SetActive(false);
    }
}

void PuxmGameField::ReadyCheck() {
    // The old watcher is stopped first, since two of them would add to the same _checkReadyTime
    // and the wait would end early.
    StopTask(_checkNotReceiveReady);
    _checkReadyTime = 0.0f;
    _checkNotReceiveReady = StartTask(WatchStart());
}

// Adds up frame time until CHECK_READY_TIME is reached and then acts once. The retry popup is
// offered only when the socket is down; with a live connection the wait just ends, and a start
// signal that comes later is still accepted by OnGameStart.
engine::Task PuxmGameField::WatchStart() {
    for (;;) {
        co_await engine::NextFrame();
        _checkReadyTime += static_cast<float>(engine::Engine::Instance().time().deltaTime());
        if (_checkReadyTime < CHECK_READY_TIME) continue;
        CLog::WRN("versus field: no start signal within ", CHECK_READY_TIME, " s");
        if (Doors().indicator && Doors().indicator->IsShow()) Doors().indicator->Hide();
        if (Doors().socketConnected && !Doors().socketConnected() && Doors().showRetryPopup) Doors().showRetryPopup();
        _checkReadyTime = 0.0f;
        co_return;
    }
}

void PuxmGameField::OnGameStart(const proto::GameStartSig* msg) {
    GlobalPlayInfo* info = PlayInfo();
    // A null msg comes from Start, when the match had ended before the scene listened. The game is
    // then set up as usual, but no pings are started and multiMatchingStatus is left alone.
    if (!info) return;
    const GameState state = info->gameState.Value();
    // A repeated start signal during countdown or play is ignored; otherwise it would throw the
    // state back to CountDown and set the match up again.
    if (state == GameState::CountDown || state == GameState::Play) return;
    info->SetGameState(GameState::CountDown);
    if (Doors().skills && Doors().skills->Counters().samePillColorCount > 0)
        Doors().sounds.Effect(SOUND_GAME_PUX::Skill_Supporter_Active);
    if (msg) {
        PingCheck();
        StopTask(_checkNotReceiveReady);
        info->multiMatchingStatus = -1;
    }
    OnGameStart();
}

void PuxmGameField::OnGameStart() {
    InitGameStart();
    Doors().sounds.Play(SOUND_GAME_PUXM::Game_BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    if (Doors().indicator && Doors().indicator->IsShow()) Doors().indicator->Hide();
    // Runs when the countdown is over, whether showStart or BareCountDown did the waiting. It
    // holds a handle because the field may be destroyed in the meantime.
    auto onDone = [alive = engine::Ref<PuxmGameField>(this)] {
        PuxmGameField* self = alive.Get();
        if (!self || !self->PlayInfo()) return;
        GlobalPlayInfo& info = *self->PlayInfo();
        if (PuxPanelPlay* panel = self->panelPlay.Get()) {
            panel->gameObject().SetActive(true);
            panel->OnGameReady(*self);
        }
        if (PuxmGameHud* hud = self->Doors().hud) {
            if (PuxSkillManager* skills = self->Doors().skills) hud->SetEnemyCondition(skills->FindLowerMostLine(false, false));
            hud->RegenInfoInit();
        }
        // This change is what OnHeldEndState waits for, so a give-up held since before play comes
        // out from here.
        info.SetGameState(GameState::Play);
        // The opponent's held pushes, in arrival order.
        std::vector<HeldPush> held = std::move(self->_heldPushes);
        // A moved-from vector is only sure to be valid, not empty, so it is cleared; HeldCells and
        // HeldDrops then count zero.
        self->_heldPushes.clear();
        for (HeldPush& push : held) {
            // A vacated push names cells that blocks have left. Their reported types were kept
            // while waiting, and only now does NONE replace them.
            if (push.vacated)
                for (proto::BlockInfo& cell : push.cells) cell.set_blocktype(proto::BLOCK_TYPE_NONE);
            self->SetEnemyBoard(push.cells);
        }
    };
    if (Doors().showStart) {
        Doors().showStart(std::move(onDone));
    } else {
        StartTask(BareCountDown(std::move(onDone)));
    }
}

// Takes the place of showStart when that door is unset. After the wait it runs the same onDone,
// and then does two more steps itself: it handles an end already stored in the session and lets
// the board spawn pills.
engine::Task PuxmGameField::BareCountDown(std::function<void()> onDone) {
    co_await engine::WaitForSeconds(kBareCountDownSeconds);
    onDone();
    GlobalPlayInfo* info = PlayInfo();
    if (!info) co_return;
    // An end that came before the field listened is handled now.
    if (info->multiGameEnd.endresult_size() > 0 && !info->IsGameEndState()) {
        // Copied because the handler assigns its msg to multiGameEnd on a give-up; the copy keeps
        // what it reads apart from what it writes.
        const proto::MultiGameEndSigS end = info->multiGameEnd;
        OnGameEndSig_FromServer(end);
    }
    if (PuxmGameBoard* board = puxmGameBoard()) board->SetAllowedSpawnOfPill();
}

void PuxmGameField::InitGameStart() {
    BindSkillManager();
    if (Doors().initGameWidgets) Doors().initGameWidgets();
    if (PuxmMatchingArea* area = gameMatchingArea.Get()) area->gameObject().SetActive(false);
    if (PlayInfo() && PlayInfo()->isFriendBattle) MonoBehaviourUI::SetObjectActive(characterCamera, true);
    MonoBehaviourUI::SetObjectActive(objGameEndDimmed, false);
    if (PuxPanelPlay* panel = panelPlay.Get()) panel->gameObject().SetActive(true);
    // From here on the opponent's pushes go straight to the mini-map, even while the countdown
    // still runs and the state is not yet Play.
    _isGameStart = true;
}

void PuxmGameField::BindSkillManager() {
    PuxSkillManager* skills = Doors().skills;
    PuxmGameBoard* board = puxmGameBoard();
    // Either one missing is logged by name, and the match goes on without skills.
    if (!skills || !board) {
        CLog::ERR("versus field: ", skills ? "no board" : "no skill manager", "; no skill acts in this match");
        return;
    }
    skills->InitSkillManager(*board);
}

void PuxmGameField::PingCheck() {
    // The first ping goes out at once, and PingTicks sends the later ones. Stopping the old task
    // below keeps a second call from doubling the rate.
    Send(proto::MultiGamePingSigC());
    ++_pingsSent;
    _pingTime = 0.0f;
    StopTask(_checkPingDispose);
    _checkPingDispose = StartTask(PingTicks());
}

// Has no exit of its own: OnGameEndSig_FromServer stops it, or PingCheck before starting a new
// one.
engine::Task PuxmGameField::PingTicks() {
    for (;;) {
        co_await engine::NextFrame();
        _pingTime += static_cast<float>(engine::Engine::Instance().time().deltaTime());
        if (_pingTime < PING_CHECK_TIME) continue;
        Send(proto::MultiGamePingSigC());
        ++_pingsSent;
        // Set to zero, not reduced by the interval, so one long frame gives one ping and no burst:
        // a frame of 2.5 intervals sends a single ping and the rest is dropped.
        _pingTime = 0.0f;
    }
}

// ---- Listeners ------------------------------------------------------------------------------

void PuxmGameField::AddListener() {
    if (!Doors().server) {
        CLog::WRN("versus field: no game server; the versus signals are not heard");
        return;
    }
    // Earlier subscriptions are dropped first, so that calling this again does not make one signal
    // run its handler twice.
    RemoveListener();
    Listen<proto::MultiGameUserReadySigS>([](PuxmGameField& f, const auto&) { f.OnMultiReady_FromServer(); });
    Listen<proto::GameStartSig>([](PuxmGameField& f, const proto::GameStartSig& m) { f.OnGameStart(&m); });
    Listen<proto::MultiGameBreakBlockSigS>(
        [](PuxmGameField& f, const proto::MultiGameBreakBlockSigS& m) { f.OnBreakBlockSig_FromServer(m); });
    Listen<proto::MultiGameBroadCastSigS>(
        [](PuxmGameField& f, const proto::MultiGameBroadCastSigS& m) { f.OnMultiGameBroadCastSig_FromServer(m); });
    // The stored end listener goes just before the field's own is added, handing the end signal
    // over to this field.
    if (Doors().removeStoredEndListener) Doors().removeStoredEndListener();
    Listen<proto::MultiGameEndSigS>(
        [](PuxmGameField& f, const proto::MultiGameEndSigS& m) { f.OnGameEndSig_FromServer(m); });
    Listen<proto::MultiGameBlockDropMsgS1_2>([](PuxmGameField& f, const proto::MultiGameBlockDropMsgS1_2& m) {
        f.OnMultiGameBlockDropMsg_FromServer(m);
    });
    Listen<proto::MultiGameClientBlockMapMsgS>(
        [](PuxmGameField& f, const proto::MultiGameClientBlockMapMsgS&) { f.OnMultiGameClientBlockMsg(); });
    AddSkillListeners();
    AddContinueListeners();
}

void PuxmGameField::RemoveListener() {
    if (Doors().server) {
        for (GameServerRequests::SubscriptionId id : _listeners) Doors().server->Unsubscribe(id);
    }
    // Cleared even without a server, so that no later call tries to unsubscribe old ids.
    _listeners.clear();
}

void PuxmGameField::OnDisable() {
    RemoveListener();
    PuxGameField::OnDisable();
}

void PuxmGameField::OnDestroy() {
    // Covers a field that is destroyed without OnDisable. After OnDisable the list is already
    // empty and this does nothing.
    RemoveListener();
    _checkGamePlayDispose.Dispose();
    PuxGameField::OnDestroy();
}

void PuxmGameField::OnMultiReady_FromServer() {
    if (GlobalPlayInfo* info = PlayInfo()) info->multiMatchingStatus = proto::MATCHING_STATUS_GAME_START;
}

// ---- End ------------------------------------------------------------------------------------

void PuxmGameField::OnGameEndSig_FromServer(const proto::MultiGameEndSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    // Stopped ahead of every branch, so a give-up that is only held back below ends the pings too.
    StopTask(_checkPingDispose);
    const proto::MatchingEndInfo* mine = nullptr;
    const proto::MatchingEndInfo* theirs = nullptr;
    for (const proto::MatchingEndInfo& entry : msg.endresult()) {
        // Index 0 is this player and 1 the opponent; a negative index means the user is neither.
        // The handlers below rely on the same numbering.
        const int index = info->GetUserIndex(entry.userno());
        if (index < 0) {
            CLog::WRN("versus field: end result for user ", entry.userno(), ", who is neither player, skipped");
            continue;
        }
        // The result is copied into the session, and mine and theirs point at that copy, not into
        // msg. OnHeldEndState reads it from there after this signal is gone.
        info->User[static_cast<std::size_t>(index)].multiResultData = entry;
        (index == 0 ? mine : theirs) = &info->User[static_cast<std::size_t>(index)].multiResultData;
    }
    if (mine && Doors().onMyResult) Doors().onMyResult(*mine, theirs, IsWin(mine->resulttype()));
    // Must be tested before ShowEndState, which replaces the state.
    if (info->gameState.Value() == GameState::WaitMultiContinuePlay) {
        if (PuxmGameBoard* board = puxmGameBoard()) board->UpdatedResultList(0.0f);
    }
    if (msg.gameendtype() == proto::GAME_END_TYPE_GIVEUP) {
        info->multiGameEnd = msg;
        // Outside Play the give-up is only noted, and OnHeldEndState shows it when play begins.
        // The session keeps the whole signal as well, which is where BareCountDown looks for it.
        if (info->gameState.Value() != GameState::Play) {
            _matchingOutEnemy = true;
            _gameEndType = proto::GAME_END_TYPE_GIVEUP;
            return;
        }
        info->gameEndType.SetValue(proto::GAME_END_TYPE_GIVEUP);
        // Both players can receive a give-up, so this player's own result decides whose it was.
        // Without an entry for this player it counts as the opponent leaving.
        const bool lost = mine && mine->resulttype() == proto::MULTI_RESULT_LOSE;
        ShowEndState(lost ? GameState::NetworkError_Lose : GameState::OutEnemy, proto::GAME_END_TYPE_GIVEUP);
        return;
    }
    // Unlike a give-up, these ends are shown at once in whatever state the game is: a time-over as
    // TimesUp, the others as Finish.
    info->gameEndType.SetValue(msg.gameendtype());
    ShowEndState(msg.gameendtype() == proto::GAME_END_TYPE_TIMEOVER ? GameState::TimesUp : GameState::Finish,
                 msg.gameendtype());
}

// The board shows the end state's banner.
void PuxmGameField::ShowEndState(GameState state, proto::GameEndType /*type*/) {
    if (GlobalPlayInfo* info = PlayInfo()) info->SetGameState(state);
}

void PuxmGameField::OnHeldEndState(GameState state) {
    // Called with the game's state changes, but acts only on reaching Play with a give-up on hold.
    if (state != GameState::Play || !_matchingOutEnemy) return;
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    // Cleared first, so one held give-up is shown once even if Play is reached again later.
    _matchingOutEnemy = false;
    info->gameEndType.SetValue(_gameEndType);
    // OnGameEndSig_FromServer stored this result before it put the give-up on hold.
    const bool lost = info->User[0].multiResultData.resulttype() == proto::MULTI_RESULT_LOSE;
    ShowEndState(lost ? GameState::NetworkError_Lose : GameState::OutEnemy, _gameEndType);
}

// ---- Back key -------------------------------------------------------------------------------

void PuxmGameField::EventPrevKey() {
    // Without a tutorial the key closes whatever popup is on top. During one, message and error
    // boxes are closed first, even when offline. Anything further needs a connected and logged-in
    // link; then the speech bubble may take the press, and if it does not, a tutorial popup on top
    // is closed. Other popups stay open during a tutorial.
    const VersusTopPopup top = Doors().popups.TopPopup();
    auto close = [this] { Doors().popups.CloseTopPopup(POPUP_RESULT_ID::FORCE); };
    if (!Doors().tutorials.IsRunning()) {
        if (top != VersusTopPopup::None) close();
        return;
    }
    if (top == VersusTopPopup::MessageBox || top == VersusTopPopup::ErrorBox) {
        close();
        return;
    }
    if (!Doors().link || !Doors().link->IsConnected() || !Doors().link->IsLoggedIn()) return;
    if (Doors().pressSpeechBubble && Doors().pressSpeechBubble()) return;
    if (top == VersusTopPopup::Tutorial) close();
}

// ---- The opponent's board -------------------------------------------------------------------

void PuxmGameField::OnMultiGameBroadCastSig_FromServer(const proto::MultiGameBroadCastSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    // Only cells of the opponent, index 1, belong on the mini-map; the player's own and empty
    // lists are dropped.
    if (!info || info->GetUserIndex(msg.userno()) != 1 || msg.blocklist_size() == 0) return;
    if (info->gameState.Value() == GameState::Play || _isGameStart) {
        // _cells is a buffer kept between signals. The copy is needed because SetEnemyBoard sorts
        // its argument in place and msg is const.
        _cells.assign(msg.blocklist().begin(), msg.blocklist().end());
        SetEnemyBoard(_cells);
        return;
    }
    _heldPushes.push_back({false, {msg.blocklist().begin(), msg.blocklist().end()}});
}

void PuxmGameField::OnMultiGameBlockDropMsg_FromServer(const proto::MultiGameBlockDropMsgS1_2& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info || info->GetUserIndex(msg.userno()) != 1 || msg.blocklist_size() == 0) return;
    if (info->gameState.Value() == GameState::Play || _isGameStart) {
        _cells.assign(msg.blocklist().begin(), msg.blocklist().end());
        // A drop message lists cells that blocks have left, so whatever type it reports is
        // replaced by NONE before the cells are set.
        for (proto::BlockInfo& cell : _cells) cell.set_blocktype(proto::BLOCK_TYPE_NONE);
        SetEnemyBoard(_cells);
        return;
    }
    // The true flag marks cells to be emptied; their types stay as reported until the countdown's
    // onDone replaces them.
    _heldPushes.push_back({true, {msg.blocklist().begin(), msg.blocklist().end()}});
}

void PuxmGameField::SetEnemyBoard(std::vector<proto::BlockInfo>& cells) {
    PuxmGameBoardMiniMap* mini = enemyGameBoard.Get();
    // Without a mini-map the push is lost, not held. With one, the caller's vector is reordered,
    // so pass a list whose order no longer matters.
    if (!mini) return;
    // Stable: of two reports of one cell in one push, the later stands.
    std::stable_sort(cells.begin(), cells.end(), [](const proto::BlockInfo& a, const proto::BlockInfo& b) {
        return a.blocktype() < b.blocktype();
    });
    for (const proto::BlockInfo& cell : cells) {
        mini->SetBlock(Point(cell.posx(), cell.posy()), cell.blocktype(), cell.statusinfolist(), cell.colortype1(),
                       cell.colortype2(), cell.hp());
    }
    // Once after the whole push, not for each cell.
    mini->ApplyTexture();
}

void PuxmGameField::OnMultiGameClientBlockMsg() {
    // The signal's content is not read; its arrival alone asks for a snapshot of this player's
    // board.
    if (PuxmGameBoard* board = puxmGameBoard()) board->SendSnapshot();
}

void PuxmGameField::OnBreakBlockSig_FromServer(const proto::MultiGameBreakBlockSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    const int index = info->GetUserIndex(msg.userno());
    if (index < 0) return;
    const proto::BreakBlockBroadcastInfo& gauges = msg.broadcastinfo();
    // The opponent's breaks are replayed on the mini-map, while this player's own only go to the
    // debug panel. The gauges at the end are updated for either player.
    if (index == 1) {
        if (PuxmGameBoardMiniMap* mini = enemyGameBoard.Get()) {
            // A plain match break: the effect manager plays the block's own
            // break effect over the mini-map cell.
            PuxUpdatePriority order;
            const PuxUpdateBreak matchBreak(order, PuxUpdateBreak::BREAK_TYPE::Match);
            for (const proto::BlockInfo& cell : msg.blocklist()) {
                // Cells outside the mini-map are skipped one by one, and the rest of the list
                // still counts: with a width of 7, x runs from 0 to 6.
                if (cell.posx() < 0 || cell.posx() >= mini->GetMapWidth() || cell.posy() < 0 ||
                    cell.posy() >= mini->GetMapHeight()) {
                    continue;
                }
                StatusInfoList statuses = cell.statusinfolist();
                mini->BreakBlock(0, Point(cell.posx(), cell.posy()), cell.blocktype(), statuses, cell.colortype1(),
                                 cell.hp());
                // The effect needs a place on screen, so a cell without a transform still breaks
                // in the model but shows no effect.
                engine::RectTransform* at = mini->GetRectTransformOfBlock(cell.posx(), cell.posy());
                if (Doors().effects && at) {
                    Doors().effects->BreakBlock(&at->transform(), cell.blocktype(), cell.colortype1(), &matchBreak);
                }
            }
            mini->ApplyTexture();
        }
        // The signal carries the number remaining, so it replaces the old count instead of being
        // subtracted.
        info->User[1].displayVirusCount.SetValue(gauges.remainingcurrentviruscount());
    } else if (Doors().hud) {
        Doors().hud->DebugGains(gauges.attackgauge(), gauges.gainskillgauge());
    }
    UserData& user = info->User[static_cast<std::size_t>(index)];
    CharacterInfo& main = user.characterInfo[0];
    // In a tutorial the gauge takes the total from the signal; otherwise the gain is added to the
    // local value: 40 with a gain of 2.5 becomes 42.5.
    if (Doors().tutorials.IsRunning()) {
        main.sp.SetValue(static_cast<float>(gauges.skillgauge()));
    } else {
        main.sp.SetValue(main.sp.Value() + gauges.gainskillgauge());
    }
    // The attack gauge value is a gain and is added in a tutorial too, unlike the skill gauge
    // above.
    user.attackPoint.SetValue(SaturatingAdd(user.attackPoint.Value(), gauges.attackgauge()));
}

}  // namespace tavor
