#pragma once
// The root of the versus game scene: it runs the ready and start handshake
// with the game server, sets the play session's state at each step of a
// match, keeps the game's ping going from the start signal to the end
// signal, listens for the versus pushes while it is enabled, watches for a
// start that never comes, turns the end signal into the end states, writes
// the opponent's reported cells into the mini-map and closes popups on the
// back key.
//
// Cells of the opponent that arrive before the count-down has ended (and
// before the in-game widgets are up) are held and written when play begins,
// push by push in arrival order, so that a cell vacated after it was filled
// stays empty and one filled after it was vacated stays filled.
//
// Threading: main thread only. Pushes arrive from the game-server facade's
// pump; the watchdog and the ping count frame time; the state listeners run
// inside the state change that triggers them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "app/root/GameServerRequests.h"
#include "board/field/PuxGameField.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/TaskRunner.h"
#include "versus/game/PuxmGameFieldDoors.h"

namespace tavor {

class PuxmGameBoard;
class PuxmGameBoardMiniMap;
class PuxmPanelPlay;
class PuxmMatchingArea;
class PuxPanelPlay;

class PuxmGameField : public PuxGameField {
public:
    static constexpr float SKILL_TRAIL_DELAY = 0.35f;
    static constexpr float PING_CHECK_TIME = 2.0f;
    static constexpr float CHECK_READY_TIME = 17.0f;
    // The count-down without a ready sequence: then play, the end kept from
    // before the start, and the first pill.
    static constexpr double kBareCountDownSeconds = 3.0;

    PuxmGameField() = default;
    PuxmGameField(const PuxmGameField& other) : PuxGameField(other) {}

    void SetDoors(PuxmGameFieldDoors doors) { _doors = std::move(doors); }
    const PuxmGameFieldDoors& Doors() const { return _doors; }
    std::string HookOwnerName() const override { return "PuxmGameField"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // ---- Scene objects ----
    engine::Ref<PuxmGameBoardMiniMap> enemyGameBoard;
    engine::Ref<PuxPanelPlay> panelPlay;
    engine::Ref<PuxmMatchingArea> gameMatchingArea;
    engine::Ref<engine::GameObject> characterCamera;
    engine::Ref<engine::GameObject> objGameEndDimmed;
    engine::Ref<engine::Transform> effectArea;

    bool IsGameStart() const { return _isGameStart; }
    PuxmGameBoard* puxmGameBoard() const;

    // ---- Steps ----
    // The base field's start, the mini-map's and the board's game ready with
    // the match's map; my pieces and the mini-map stay hidden until play.
    void InitBoard();
    void DisablePanelPlay();
    // (Re)starts the start watchdog.
    void ReadyCheck();
    // The server's start signal (null: start without it).
    void OnGameStart(const proto::GameStartSig* msg);
    // The start sequence.
    void OnGameStart();
    void InitGameStart();
    void PingCheck();
    void AddListener();
    void RemoveListener();
    void OnMultiReady_FromServer();
    void OnGameEndSig_FromServer(const proto::MultiGameEndSigS& msg);
    void EventPrevKey() override;

    // ---- The opponent's board ----
    void OnMultiGameBroadCastSig_FromServer(const proto::MultiGameBroadCastSigS& msg);
    void OnMultiGameBlockDropMsg_FromServer(const proto::MultiGameBlockDropMsgS1_2& msg);
    void OnMultiGameClientBlockMsg();
    // Writes cells into the mini-map, vacated ones first (a stable sort by
    // type, so equal types keep their arrival order), then one upload.
    void SetEnemyBoard(std::vector<proto::BlockInfo>& cells);
    // The opponent's break: one hit per cell on the mini-map and the shown
    // virus count; either player's gauges.
    void OnBreakBlockSig_FromServer(const proto::MultiGameBreakBlockSigS& msg);

    // ---- For hosts and tests ----
    // The held cells and vacated cells, counted over the held pushes.
    int HeldCells() const;
    int HeldDrops() const;
    std::int32_t PingsSent() const { return _pingsSent; }
    bool IsPinging() const;
    bool IsWatchingStart() const;

    // ---- Disconnect and continue (PuxmGameFieldContinue.cpp) ----
    // The continue reply and the opponent's drop-out, and the state listener
    // that takes a match lost before play to the lobby.
    void AddContinueListeners();
    // The players' cards and the opponent's board of a continued match.
    void MultiGameContinue(std::span<const proto::MatchingInfo> cards, std::shared_ptr<const MapInfo> opponentMap);
    void OnMultiGameUserDisconnect(const proto::MultiGameUserDisconnectSigS& msg);

protected:
    void Awake() override { OnCreate(); }
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Send(const google::protobuf::Message& message);
    template <class T, class Handler>
    void Listen(Handler handler);
    void OnHeldEndState(GameState state);
    void ShowEndState(GameState state, proto::GameEndType type);
    engine::Task BareCountDown(std::function<void()> onDone);
    engine::Task WatchStart();
    engine::Task PingTicks();

    PuxmGameFieldDoors _doors;
    bool _matchingOutEnemy = false;
    proto::GameEndType _gameEndType = proto::GAME_END_TYPE_NONE;
    engine::Subscription _checkGamePlayDispose;
    engine::TaskHandle _checkPingDispose;
    float _pingTime = 0.0f;
    // The opponent's pushes held before play, in arrival order.
    struct HeldPush {
        bool vacated = false;
        std::vector<proto::BlockInfo> cells;
    };
    std::vector<HeldPush> _heldPushes;
    engine::TaskHandle _checkNotReceiveReady;
    float _checkReadyTime = 0.0f;
    bool _isGameStart = false;
    std::int32_t _pingsSent = 0;
    std::vector<GameServerRequests::SubscriptionId> _listeners;
    // The cells being written (kept so a steady frame reuses its room).
    std::vector<proto::BlockInfo> _cells;
    void OnReconnectToLobbyState(GameState state);
    engine::Subscription _reconnectToLobbyDispose;
};

}  // namespace tavor
