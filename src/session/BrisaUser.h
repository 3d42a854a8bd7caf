#pragma once
// The game's one user of the game server: owns the realtime user agent of
// the service "game" once the game login has run, listens to its events, and
// carries every screen's requests (`Request`, with the input blocker and a
// typed reply), one-way messages (`Send`) and push subscriptions. Made and
// owned by `BrisaNet`, which pumps it.
//
// Requests: one is in flight at a time (the agent's queue). A request that
// cannot be handed to the agent (no user agent, the connection down, the
// session not authenticated, the user logged out, a body too large to frame)
// takes its blocker down at once and gets its callback with nothing at the
// start of the next pump, without waiting on the network. A reply takes the
// blocker down, goes to the callback and is reported (its `error`, when not
// NONE). A reply the server marked as an error reaches the callback as
// nothing. A request that expires (sent three times, 20 s apart) never calls
// back: it ends in the time-out error box, whose OK restarts the game.
//
// Threading and re-entrancy: main thread only. Callbacks, push handlers and
// the agent's events run inside `BrisaNet`'s pump, never inside `Request`,
// `Send`, `Subscribe` or `Unsubscribe`. A push handler removed while a push
// is being delivered is not called for it.
//
// Credentials: the login request carries no secret; the id token travels
// only in the session authentication (BrisaNet) and is never logged.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "Multi.pb.h"
#include "User.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/scene/SceneType.h"
#include "realtime/ErrorCode.h"
#include "realtime/MulticastDelegate.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/agents/SessionDefines.h"
#include "realtime/agents/UserAgent.h"
#include "session/SessionUi.h"
#include "session/login/MasterDataLoader.h"
#include "session/user/FriendBattleRequests.h"
#include "session/user/UserSignals.h"

namespace Skarn {
class Connector;
}

namespace tavor {

class GlobalMyInfo;
class GlobalPlayInfo;

namespace gameproto = com::ostrum::brisa::kvend::common::model::protocol;

// The platform account as the session needs it (the account SDK's current
// back-end user and its store facts).
struct PlatformAccount {
    std::string baasUserId;
    std::string idToken;  // the credential; never logged
    std::string halvernAccountId;
    std::string market;
    std::string country;   // empty: the device country is sent
    std::string language;
    std::int32_t totalVCBalance = 0;
    std::int32_t freeVCBalance = 0;
};

// The session authentication's answer and the game login's answer; either
// may be missing.
using OnGameLogin = std::function<void(const std::optional<gameproto::SessionAuthenticateRes>& auth,
                                       const std::optional<gameproto::GameLoginRes>& login)>;

class BrisaUser final : public GameServerRequests, private Skarn::User::Interface::IUserListener {
public:
    static constexpr const char* SessionUserType = "BrisaUserType";

    // The invitation popup's record.
    struct FriendBattleInvitation {
        std::string thumbNail;
        std::int64_t friendUserNo = 0;
        std::string strNickName;
        std::string friendshipType;
        std::string snsUserId;
        gameproto::UserBadgeData badgeData;
    };

    struct RoomHooks {
        // The play session and the player data; null: the room events skip
        // what needs them.
        std::function<GlobalPlayInfo*()> playInfo;
        std::function<GlobalMyInfo*()> myInfo;
        // The main scene switch, by scene.
        std::function<void(SCENE_TYPE)> goToScene;
        // A sound effect, once, by its key text.
        std::function<void(const std::string& keyText)> playEffect;
        // The player's messenger and Facebook links, as answers carry them.
        std::function<SocialLinks()> socialLinks;
        // The invitation popup: open, open one (false: cannot be shown), and
        // close it with CANCEL.
        std::function<bool()> isFriendBattleRequestOpen;
        std::function<bool(const FriendBattleInvitation&)> openFriendBattleRequest;
        std::function<void()> closeFriendBattleRequest;
        // The friend-battle popup is open.
        std::function<bool()> isFriendBattlePopupOpen;
        // Optional: the player accepted a challenge whose outcome has not come
        // yet (reading clears the mark). A failing outcome that is dropped then
        // still takes down the accepting side's input blocker; unset: never.
        std::function<bool()> takeAcceptedChallenge;
    };

    struct Hooks {
        SessionUi* ui = nullptr;  // null: nothing is shown
        std::function<std::optional<PlatformAccount>()> account;
        // A successful game login answer (error NONE), for the player data.
        std::function<void(const gameproto::GameLoginRes&)> handleLoginResponse;
        // The user-level signals' listeners; null: none are filed.
        UserSignals* signals = nullptr;
        // Runs `work` at the start of the next pump.
        std::function<void(std::function<void()> work)> defer;
        // The master-data store; unset: a login completes with its reply and
        // no master data is fetched.
        std::function<void(const gameproto::MasterDataRes& part)> saveMaster = nullptr;
        // The master data is complete, before the login's caller hears of it
        // (stage tables, tutorials, characters), with the login reply.
        std::function<void(const gameproto::GameLoginRes& login)> onMasterDataLoaded = nullptr;
        // A login outside the login scene (no master data is fetched).
        std::function<bool()> isRelogin = nullptr;
        // The play state is at the end of a game (GameEnd or Result).
        std::function<bool()> atGameEnd = nullptr;
        // The boxes of a refused game login (the code of its answer), each
        // restarting the game when closed.
        std::function<void(int code)> onLoginResultError = nullptr;
        // The server logged the user out by force: the connection-closed box,
        // whose OK quits the application.
        std::function<void()> onForcedLogout = nullptr;
        // At each game login, before the login request goes out: the stores
        // that listen for pushes end and start their listening on this user.
        std::function<void(GameServerRequests& user)> restartListening = nullptr;
        // What rooms, matchmaking and friend battles read and show.
        RoomHooks rooms = {};
        // At the logout, before the agent logs out: the stores end their
        // push listening.
        std::function<void()> onLogout = nullptr;
    };

    BrisaUser(Skarn::Connector& connector, Hooks hooks);
    ~BrisaUser() override;
    BrisaUser(const BrisaUser&) = delete;
    BrisaUser& operator=(const BrisaUser&) = delete;

    // ---- GameServerRequests ----
    void Send(const google::protobuf::Message& message) override;
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message& request, std::string_view responseType,
                 ResponseCallback onResponse, bool blocking) override;
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view messageType, PushHandler handler) override;
    void Unsubscribe(SubscriptionId id) override;
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view messageType) const override;

    // ---- Login ----
    // Takes the session authentication's result and answer payload: ends the
    // chain at once (true: the login request was queued) or logs the game
    // user in with a `GameLoginReq`; `onLogin` then gets the authentication
    // answer and the login answer. A refused authentication (any result but
    // AUTH_SUCCESS) ends the chain with the authentication answer alone: the
    // session is not authenticated, so no game message may follow it.
    bool Login(Skarn::Defines::ResultCodeAuth result, const Skarn::Payload& authPayload, OnGameLogin onLogin);
    // Logs the user out (nothing without a user agent) and forgets the agent.
    void Logout(Skarn::User::Interface::DelUserOnLogout onLogout);
    // The user agent of "game"; null before the first login and after a logout.
    Skarn::User::UserAgent* UserAgent() const { return userAgent; }
    // The answers of the last login, kept for a chain that finds the user
    // logged in already.
    const std::optional<gameproto::SessionAuthenticateRes>& SessionAuthData() const { return sessionAuthData; }
    const std::optional<gameproto::GameLoginRes>& LoginMsg() const { return loginMsg; }

    // Forgets that the master data was loaded (a restart of the game) and
    // drops a load in progress.
    void ResetMasterData();
    // `setMasterData`: the master data of this run is complete.
    bool IsMasterDataLoaded() const;

    // The error box that ends in a restart of the game: code 7 for a
    // time-out, else 9999.
    void RestartGame(Skarn::Defines::ErrorCode code);

    // The login request as sent (tests and diagnostics).
    gameproto::GameLoginReq BuildGameLoginReq() const;

    // ---- Rooms and matchmaking (BrisaUserRooms.cpp) ----
    static constexpr const char* RoomTypeSingle = "single";
    static constexpr const char* RoomTypeMulti = "multi";
    static constexpr const char* RoomTypeFriendBattle = "friendbattle";

    using OnReadySingleStage = std::function<void(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeCreateRoom,
                                                  const std::string& roomId, const Skarn::Payload& payload)>;
    // Creates the single-player room with a `StageReadyReq` for the stage and
    // the items (none, or an empty list: no items). False when the agent
    // refused (no callback then).
    bool ReadySingleStage(const std::string& stageMapId, const std::vector<gameproto::UseItemData>* items,
                          OnReadySingleStage onReady);
    // Starts matchmaking with a `UserMatchingReq` of the play session's game
    // mode. Each callback given replaces the kept one; a null one keeps it.
    bool OnMatchMake(const std::string& roomType, std::function<void(bool)> onMatchCancelPossible,
                     std::function<void()> onMatchTimeOutCallback, std::function<void()> onMatchErrorCallback);
    // Cancels matchmaking; `onMatchCancel` always replaces the kept one.
    bool OnMatchCancel(const std::string& roomType, std::function<void()> onMatchCancel);
    // Enters a friend battle's named room (versus mode) and marks the play
    // session as a friend battle.
    bool NamedFriendBattleJoinRoom(const std::string& roomName);
    // Room entries the game itself does not make. A named room: in versus
    // mode a "multi" room with a `UserMatchingReq` of the play session's game
    // mode; in any other mode a room without type or payload.
    bool NamedAutoJoinRoom(gameproto::GameMode mode, const std::string& roomName);
    // A new room: in versus mode a "multi" room with a `UserMatchingReq` of
    // the play session's game mode; in single mode a "single" room with the
    // `StageReadyReq` of `ReadySingleStage` (the listener's room events
    // answer it). Other modes, or no user agent: nothing (false). The
    // matching point is not sent.
    bool AutoJoinRoom(gameproto::GameMode mode, std::int32_t matchingPoint, const std::string& stageMapId,
                      const std::vector<gameproto::UseItemData>* items);

    // ---- Friend-battle and versus pushes ----
    // The lobby's start: files the two friend-battle handlers, each unless
    // one is filed for its type already.
    void ListenFriendBattlePushes();
    // The versus scenes: files the end-of-game handler unless filed.
    void ListenMultiGameEnd();
    // The versus game field listens itself: the store-only handler goes.
    void UnlistenMultiGameEnd();
    void OnReceiveFriendBattleSigS1_1(const gameproto::ReceiveFriendBattleSigS1_1& invitation);
    void OnFriendBattleInfoSigS(const gameproto::FriendBattleInfoSigS& outcome);
    void OnMultiGameEnd(const gameproto::MultiGameEndSigS& end);

private:
    struct Subscriber {
        SubscriptionId id = 0;
        std::string type;
        const google::protobuf::Descriptor* descriptor = nullptr;
        PushHandler handler;
        bool active = true;
        Skarn::Registration onAgent;  // its listener on the user agent
    };

    void AttachUserAgent(Skarn::User::UserAgent& agent);
    // The login reply: the master data on a first login, else the caller.
    void OnLoginReply(Skarn::Defines::ResultCodeLogin code, std::optional<gameproto::GameLoginRes> response);
    void RequestMapMasterData();
    void Listen(const std::shared_ptr<Subscriber>& subscriber);
    void Refuse(ResponseCallback onResponse, bool blocking);
    void OnReply(const std::string& responseType, bool blocking, const ResponseCallback& onResponse,
                 Skarn::Packet& reply, Skarn::Defines::ErrorCode error);

    // ---- The user agent's events (the ones used; the rest do nothing) ----
    void OnLogin(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLogin result, const std::string& serviceName,
                 const std::string& channelId, const std::string& message, const Skarn::Payload& payload,
                 bool isRelogined, const std::string& roomId, const Skarn::Payload& roomPayload) override;
    void OnError(Skarn::User::UserAgent&, Skarn::Defines::ErrorCode errorCode,
                 Skarn::User::Defines::Commands command) override;
    void OnError(Skarn::User::UserAgent&, Skarn::Defines::ErrorCode errorCode, const std::string& command) override;
    void OnLogout(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLogout, bool force,
                  const Skarn::Payload&) override;
    void OnReconnect(Skarn::User::UserAgent&, const std::string&, const std::string&, const Skarn::Payload&, bool,
                     const std::string&, const Skarn::Payload&) override {}
    void OnMatchRoom(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeMatchRoom, const std::string&,
                     const Skarn::Payload&) override {}
    void OnCreateRoom(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeCreateRoom, const std::string&,
                      const Skarn::Payload&) override;
    void OnJoinRoom(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeJoinRoom, const std::string&,
                    const Skarn::Payload&) override;
    void OnNamedRoom(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeNamedRoom, const std::string&,
                     const Skarn::Payload&) override;
    void OnMatchUserStart(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeMatchUserStart,
                          const Skarn::Payload&) override;
    void OnMatchPartyStart(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeMatchPartyStart,
                           const Skarn::Payload&) override {}
    void OnMatchPartyCancel(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeMatchPartyCancel) override {}
    void OnMatchUserDone(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeMatchUserDone, bool, const std::string&,
                         const Skarn::Payload&) override;
    void OnMatchUserTimeout(Skarn::User::UserAgent&) override;
    void OnMatchUserCancel(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeMatchUserCancel) override;
    void OnSnapshot(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeSnapshot, const Skarn::Payload&) override {}
    void OnLeaveRoom(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLeaveRoom, bool, const std::string&,
                     const Skarn::Payload&) override;
    void OnMoveChannel(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeMoveChannel, bool, const std::string&,
                       const Skarn::Payload&) override {}
    void OnMoveService(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeMoveService, bool, const std::string&,
                       const std::string&, const std::string&, const Skarn::Payload&, const Skarn::Payload&) override {}
    void OnNotice(Skarn::User::UserAgent&, const std::string&) override {}

    void ShowRoomBox(const SessionMessageBox& box, SessionUi::CloseHandler onClose);
    // A `UserMatchingReq` of the play session's game mode (NONE without one).
    gameproto::UserMatchingReq MatchingOfPlaySession() const;
    void RefuseInvitation(std::int64_t inviter);

    Skarn::Connector& connector;
    Hooks hooks;
    // Kept from a matchmaking start to its end (see OnMatchMake).
    std::function<void(bool)> onMatchCancelPossible;
    std::function<void()> onMatchTimeOutCallback;
    std::function<void()> onMatchErrorCallback;
    std::function<void()> onMatchCancel;
    // The store-only end-of-game handler while filed (0: none).
    SubscriptionId multiGameEndListener = 0;
    Skarn::User::UserAgent* userAgent = nullptr;
    // The agent this object listens to (kept across logouts: the connector
    // keeps the agent), and that listening.
    Skarn::User::UserAgent* listenedAgent = nullptr;
    Skarn::Registration agentListener;
    std::map<SubscriptionId, std::shared_ptr<Subscriber>> subscribers;  // id order = subscription order
    SubscriptionId nextSubscription = 1;
    std::optional<gameproto::SessionAuthenticateRes> sessionAuthData;
    std::optional<gameproto::GameLoginRes> loginMsg;
    // The caller of the login in progress, until its master data is complete.
    OnGameLogin pendingLogin;
    std::unique_ptr<MasterDataLoader> masterData;
    // Read by callbacks the agent holds, which may outlive this object.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace tavor
