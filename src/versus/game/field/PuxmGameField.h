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
#include <optional>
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
#include "versus/game/field/PuxmGameFieldDoors.h"
#include "versus/game/hud/PuxmGameHud.h"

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

    void SetDoors(PuxmGameFieldDoors doors) { _doors.emplace(std::move(doors)); }
    // The doors set; before SetDoors, doors with every door unset and no sounds.
    const PuxmGameFieldDoors& Doors() const;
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
    // A friend battle's matching screen in its waiting view; the match's
    // answer sets the board up.
    void ShowFriendBattleMatching();
    // (Re)starts the start watchdog.
    void ReadyCheck();
    // The server's start signal (null: start without it).
    void OnGameStart(const proto::GameStartSig* msg);
    // The start sequence.
    void OnGameStart();
    // The in-game widgets, after the skill manager is bound to my board
    // (its rows loaded, its per-game state reset).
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

    // ---- Attacks, new lines and skills ----
    // Lines into a board: an attack (shot from the attacker, lines on its
    // landing) or the server's regen lines (at once). Taken only in Play,
    // Skill and Pause; otherwise dropped whole.
    void OnNewLineSig_FromServer(const proto::MultiGameNewLineSigS& msg);
    // The guide of the coming lines; the behind side's attack gauge empties.
    void OnNewLineGuideSig_FromServer(const proto::newLinesGuideSigS& msg);
    void OnGameRegenMapAlert();
    // A skill of either player takes effect: its motion, then its rows on
    // the board it aims at (at once or when its shot lands), then the
    // acknowledgement.
    void OnSkillActiveSig_FromServer(const proto::SkillActiveSigS& msg);
    // My assistant's skill during play (the opponent's is ignored).
    void OnSkillSubSig_FromServer(const proto::SkillSubSigS& msg);
    void OnSkillEndSig_FromServer(const proto::SkillEndSigS& msg);
    // The opponent's skill changes drawn on the mini-map.
    void OnApplyEnemySkill_FromServer(const proto::MultiGameSkillSigS& msg);
    void OnApplyEnemySkill_FromServer1_3_5(const proto::MultiGameSkillSigS1_3_5& msg);
    // "AttackFull" and "SkillFull" fill my gauges.
    void OnDebugSig_FromServer(const proto::MultiGameDebugSigS& msg);
    // Shots fired and not yet landed.
    int ShotsInFlight() const { return _shotsInFlight; }
    // The client table's shot delay of a player's slot (0 without a row).
    float ShotDelay(int userIndex, int slot, bool skillShot) const;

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
    void BindSkillManager();
    engine::Task WatchStart();
    engine::Task PingTicks();
    void AddSkillListeners();
    engine::Vector3 EffectPos(int userIndex, PuxmGameHud::EffectPosType type) const;
    engine::Vector3 BoardPos(int userIndex) const;
    // A skill's shot hits `side`'s board: the shake, the hit pose, the sound.
    void SkillShotHit(MULTI_PLAYER_TYPE side);
    // Lands a shot on game time after `seconds`; `onLand` runs unless the
    // field is gone.
    void LandShot(float seconds, std::function<void()> onLand);
    engine::Task LandShotAfter(float seconds, std::function<void()> onLand);
    void PlayVersus(SOUND_GAME_PUXM key) const;
    void PlayLineSound(std::int32_t lines) const;
    void LinesLanded(int receiver, std::vector<proto::BlockInfo> cells, std::int32_t lines);

    std::optional<PuxmGameFieldDoors> _doors;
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
    int _shotsInFlight = 0;
    std::vector<GameServerRequests::SubscriptionId> _listeners;
    // The cells being written (kept so a steady frame reuses its room).
    std::vector<proto::BlockInfo> _cells;
    void OnReconnectToLobbyState(GameState state);
    engine::Subscription _reconnectToLobbyDispose;
};

template <class T, class Handler>
void PuxmGameField::Listen(Handler handler) {
    GameServerRequests* server = Doors().server;
    _listeners.push_back(server->Subscribe<T>([alive = engine::Ref<PuxmGameField>(this), handler](const T& msg) {
        if (PuxmGameField* self = alive.Get()) handler(*self, msg);
    }));
}

}  // namespace tavor
