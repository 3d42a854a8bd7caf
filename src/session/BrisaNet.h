#pragma once
// The client's one connection to the game server: a scene object that lives
// across scene changes (`BrisaNet::Inst()`). It registers the game's
// protocol files, owns the realtime connector with the game's settings,
// pumps it once per frame, and offers the steps of a game-server session:
// connect (TLS), authenticate the session with the platform account's id
// token, log the game user in (`BrisaUser`), log out, leave a room, and the
// re-login that network recovery uses. `BrisaSession` hands every lost
// connection to network recovery with a game error code.
//
// The game-server address is taken only from `Configuration` (the built-in
// settings and the management server), never from how the app was launched.
//
// Threading and re-entrancy: main thread only. Every callback runs inside the
// pump (`Update`, once per frame), never inside the call that started it;
// the pump first runs the work deferred by the previous calls, then the
// connector's `Update`. Destroying the object closes the connection silently
// and no callback runs afterwards.
//
// Credentials: the id token and the session password word are never logged;
// the connector's own log handlers discard every text.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "User.pb.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/render/Texture.h"
#include "foundation/MonoSingleton.h"
#include "foundation/RequiredHooks.h"
#include "realtime/Connector.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/agents/UserDefines.h"
#include "realtime/socket/SkarnTcpClient.h"
#include "session/BrisaSession.h"
#include "session/BrisaUser.h"
#include "session/PopupSessionUi.h"
#include "session/SessionUi.h"
#include "session/user/UserSignals.h"

namespace tavor {

struct BrisaNetServices {
    using SocketFactory =
        std::function<std::shared_ptr<Skarn::Socket::ISkarnSocket>(Skarn::Socket::CurrentSocketEvents events)>;

    // Boxes, blocker, indicator and restart; null: the popup stack's.
    SessionUi* ui = nullptr;
    // The platform account's current back-end user; none: signed out.
    std::function<std::optional<PlatformAccount>()> account;
    // Network recovery: a lost connection with its game code, and a forced
    // disconnect.
    std::function<void(gameproto::ErrorCode code, bool force)> onNetworkDisconnect;
    std::function<void()> onForceNetworkDisconnect;
    // A successful game login answer (error NONE), for the player data;
    // unset: `myInfo` is filled from it (a re-login outside the login scene).
    // A re-login whose answer says the device is new runs neither this nor
    // `afterLogin`: the game restarts instead.
    // optional: the default fills the player data from the answer, as the client needs
    std::function<void(const gameproto::GameLoginRes&)> handleLoginResponse;
    // The player data and the server-notice store, both required: their
    // user-level signal listeners follow the logins and logouts, and a
    // reconnect resynchronises the player data's unconfirmed requests. Both
    // must outlive the facade.
    GlobalMyInfo* myInfo = nullptr;
    GlobalServerNotification* notices = nullptr;
    // After a successful reconnect: the server-clock synchronisation, then
    // the restore of the scene by the login answer.
    std::function<void()> synchronizeServerClock;
    std::function<void(const gameproto::GameLoginRes&)> restoreSceneAfterReconnect;
    // The leave-room time-out box was closed: back to the lobby unless it is
    // the main scene already.
    std::function<void()> returnToLobby;
    // At each game login, before the login request: the push listening of
    // the stores restarts on the user (the special offers among them).
    std::function<void(GameServerRequests& user)> restartListening;
    // At the logout: the stores end that listening (optional).
    std::function<void()> onLogout;
    // After each successful login answer, a recovery re-login included, once
    // the player data has taken it: what follows every login (purchases
    // verified again, the platform-account record sent again).
    std::function<void(const gameproto::GameLoginRes& login, bool isRelogin)> afterLogin;
    // The master-data store; required (unset, a first login would fetch no
    // master data).
    std::function<void(const gameproto::MasterDataRes& part)> saveMasterData;
    // The master data is complete, before the login's caller hears of it.
    std::function<void(const gameproto::GameLoginRes& login)> onMasterDataLoaded;
    // A refused game login's box (code of its answer); unset: the login
    // refusal screens. A forced logout's box; unset: the system manager's
    // connection-closed box that quits.
    std::function<void(int code)> onLoginResultError;
    // optional: the default, the system manager's box that quits, is the client's
    std::function<void()> onForcedLogout;
    // Rooms, matchmaking and friend battles: the play session, player data,
    // scene switch and sound are taken from the root and the sound manager
    // when unset; the social links and the friend-battle popups are required.
    BrisaUser::RoomHooks rooms;
    // The socket of each connection; unset: TLS (plain only where the
    // configuration allows it) with `socketSettings`.
    SocketFactory makeSocket;
    Skarn::Socket::SkarnSocketSettings socketSettings;

    // Every member the facade has no default of its own for.
    void DeclareRequired(RequiredHooks& hooks) const;
};

class BrisaNet final : public MonoSingleton<BrisaNet>, public HookOwner {
public:
    static constexpr const char* ServiceId = "game";
    // The connector's settings for the game.
    static Skarn::ConnectorConfig GameConnectorConfig();
    // Registers every game protocol file under its id (a taken id keeps its
    // first file). Returns how many are registered under their own id.
    static int RegisterProtocols();

    // Sets the neighbours; before the first connection.
    void SetServices(BrisaNetServices services);

    std::string HookOwnerName() const override { return "BrisaNet"; }
    void DeclareRequired(RequiredHooks& hooks) const override { services.DeclareRequired(hooks); }

    bool IsConnected() const;
    bool IsAuthenticated() const;
    // The connector reports "game" logged in, for the current platform account.
    bool IsSessionLoggedIn() const;

    Skarn::Connector& GetConnector() { return *connector; }
    Skarn::Session::SessionAgent& SessionAgent() { return connector->GetSessionAgent(); }
    BrisaUser& User() { return *user; }

    engine::ReactiveProperty<bool> IsShowNetworkRetry{false};
    engine::ReactiveProperty<bool> IsReloggedIn{false};
    bool IsLoggedIn = false;
    bool GoToLobbyScene = false;
    bool ContinueMultiGame = false;

    using ConnectCallback = std::function<void(Skarn::Defines::ResultCodeConnect)>;
    using AuthCallback = std::function<void(Skarn::Defines::ResultCodeAuth, const Skarn::Payload&)>;
    using LeaveRoomCallback = std::function<void(Skarn::Defines::ResultCodeLeaveRoom)>;
    using ReconnectCallback = std::function<void(gameproto::ErrorCode)>;

    // Connected already: CONNECT_SUCCESS (no second socket). Otherwise the
    // address and port are stored and a connection attempt starts.
    void SessionConnect(const std::string& address, int port, ConnectCallback onConnect);
    static void SetTargetServerType(const std::string& address, int port);
    void SessionAuthenticate(const std::string& accountId, const std::string& idToken, AuthCallback onAuth);
    // Connect (to the configured game server) when needed, authenticate, log
    // the game user in; `onLogin` gets what came back, exactly once. Without
    // a configured address, or when a step fails, it gets neither answer; a
    // lost connection (whose requests the connector drops unanswered) ends
    // every chain under way that way too. When the user is logged in already
    // nothing is sent and it gets the answers of that login.
    void SessionLoginWithGameLogin(const std::string& accountId, const std::string& idToken, OnGameLogin onLogin);
    // The last chain ended because the connection was lost, and the loss went
    // to network recovery, whose box the player sees.
    bool LoginEndedByLostConnection() const { return loginLostConnection; }
    // Logs the game user out; on success the session is disconnected.
    // Logs the user out, then closes the connection; that close is not a
    // lost connection for recovery.
    void SessionLogout(Skarn::User::Interface::DelUserOnLogout onLogout);
    // Leaves the room: three attempts 5 s apart while connected and logged
    // in, then the time-out box. A running leave task is replaced.
    void LeaveRoom(LeaveRoomCallback onEnd);
    bool IsLeavingRoom() const;
    // Re-login for network recovery: 3018 when an answer is missing (a
    // refused authentication among them: it brings no login answer), 3017
    // when both came but the authentication answer carries an error, else 0.
    void Reconnect(ReconnectCallback onReconnect);
    // Downloads the picture at `url` through the image cache (https only);
    // the callback gets the texture, or an empty one when the download
    // failed.
    void DownloadTexture(const std::string& url, std::function<void(engine::Texture)> onTexture);

    // ---- Engine hooks ----
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Runs `work` at the start of the next pump.
    void Defer(std::function<void()> work);

private:
    struct Chain;
    void AuthenticateAndLogin(const std::shared_ptr<Chain>& chain, const std::string& accountId,
                              const std::string& idToken);
    void EndPendingChains(bool lostConnection);
    engine::Task LeaveRoomTask(LeaveRoomCallback onEnd);
    std::shared_ptr<Skarn::Socket::ISkarnSocket> MakeSocket();

    // How the player data takes a login answer: a re-login outside the login
    // scene keeps the wallet; the play session's pending key gain keeps the
    // box keys.
    static bool IsRelogin();
    static bool PlaySessionTookBoxKey();
    // The root's and the sound manager's defaults for the unset room hooks.
    BrisaUser::RoomHooks RoomHooksWithDefaults() const;
    // The play state is GameEnd or Result.
    static bool AtGameEnd();

    friend class BrisaSession;
    void OnSessionDisconnect(gameproto::ErrorCode code, bool force);
    void OnForceDisconnect();
    void OnAuthenticationError();

    BrisaNetServices services;
    // A logout closed the connection: its close is not handed to recovery.
    bool disconnectRequested = false;
    PopupSessionUi popupUi;
    std::unique_ptr<Skarn::Connector> connector;
    std::unique_ptr<BrisaUser> user;
    // Files its wallet listeners on `user`: ends before it.
    std::unique_ptr<UserSignals> signals;
    std::unique_ptr<BrisaSession> session;
    Skarn::Registration sessionListener;
    std::vector<std::function<void()>> deferred;
    // Chains not ended yet; the connector holds their callbacks, which a
    // lost connection drops.
    std::vector<std::shared_ptr<Chain>> pendingChains;
    bool loginLostConnection = false;
    engine::TaskHandle leaveTask;
};

}  // namespace tavor
