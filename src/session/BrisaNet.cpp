#include "session/BrisaNet.h"

#include <utility>

#include "app/root/GameServerConnection.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "app/time/UnScaledTime.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/images/RemoteRawImage.h"
#include "assets/sound/SoundManager.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/DeviceSystemInfo.h"
#include "proto/messages/GameProtocolFiles.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "ui/popup/login/LoginRefusal.h"
#include "ui/system/SystemManager.h"

namespace tavor {

using Skarn::Defines::ResultCodeAuth;
using Skarn::Defines::ResultCodeConnect;

// One run of SessionLoginWithGameLogin; `onLogin` runs at most once.
struct BrisaNet::Chain {
    std::string accountId;
    std::string idToken;
    // The callers waiting for this login: the first, and those that asked
    // for the same login while it was on its way.
    std::vector<OnGameLogin> onLogin;
    bool ended = false;
    void End(const std::optional<gameproto::SessionAuthenticateRes>& auth,
             const std::optional<gameproto::GameLoginRes>& login) {
        if (ended) return;
        ended = true;
        for (auto& callback : std::exchange(onLogin, {}))
            if (callback) callback(auth, login);
    }
};

Skarn::ConnectorConfig BrisaNet::GameConnectorConfig() {
    Skarn::ConnectorConfig config;
    config.pingInterval = 3;
    config.pingDisconnectCount = 5;
    config.defaultReqestTimeout = 20;
    config.defaultRetryCount = 2;
    config.autoReconnectCount = 0;
    config.autoReconnectDelay = 0;
    config.autoReconnectTimeout = 15;
    config.flushOnAutoReconnect = true;
    return config;
}

int BrisaNet::RegisterProtocols() { return RegisterGameProtocols(); }

void BrisaNetServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("account", account)
        .Need("onNetworkDisconnect", onNetworkDisconnect)
        .Need("onForceNetworkDisconnect", onForceNetworkDisconnect)
        .Need("myInfo", myInfo)
        .Need("notices", notices)
        .Need("synchronizeServerClock", synchronizeServerClock)
        .Need("restoreSceneAfterReconnect", restoreSceneAfterReconnect)
        .Need("returnToLobby", returnToLobby)
        .Need("restartListening", restartListening)
        .Need("afterLogin", afterLogin)
        .Need("saveMasterData", saveMasterData)
        .Need("onMasterDataLoaded", onMasterDataLoaded)
        .Need("rooms.socialLinks", rooms.socialLinks)
        .Need("rooms.isFriendBattleRequestOpen", rooms.isFriendBattleRequestOpen)
        .Need("rooms.openFriendBattleRequest", rooms.openFriendBattleRequest)
        .Need("rooms.closeFriendBattleRequest", rooms.closeFriendBattleRequest)
        .Need("rooms.isFriendBattlePopupOpen", rooms.isFriendBattlePopupOpen);
}

void BrisaNet::SetServices(BrisaNetServices value) {
    services = std::move(value);
    if (services.ui == nullptr) services.ui = &popupUi;
    // The signals first: they end the listeners they filed on the user.
    signals.reset();
    user.reset();
    if (services.myInfo && services.notices) signals = std::make_unique<UserSignals>(*services.myInfo, *services.notices);
    auto handleLoginResponse = services.handleLoginResponse;
    if (!handleLoginResponse && services.myInfo) {
        handleLoginResponse = [myInfo = services.myInfo](const gameproto::GameLoginRes& res) {
            myInfo->SetLoginData(res, IsRelogin(), PlaySessionTookBoxKey());
        };
    }
    // A re-login answered for an account that moved to another device takes
    // nothing of the answer: the game restarts.
    handleLoginResponse = [inner = std::move(handleLoginResponse), after = services.afterLogin,
                           ui = services.ui](const gameproto::GameLoginRes& res) {
        const bool relogin = IsRelogin();
        if (res.isnewdevice() && relogin) {
            ui->RestartGame();
            return;
        }
        if (inner) inner(res);
        if (after) after(res, relogin);
    };
    BrisaUser::Hooks hooks{
        .ui = services.ui,
        .account = services.account,
        .handleLoginResponse = std::move(handleLoginResponse),
        .signals = signals.get(),
        .defer = [this](std::function<void()> work) { Defer(std::move(work)); },
        .saveMaster = services.saveMasterData,
        .onMasterDataLoaded = services.onMasterDataLoaded,
        .isRelogin = IsRelogin,
        .atGameEnd = AtGameEnd,
        .onLoginResultError = services.onLoginResultError
                                  ? services.onLoginResultError
                                  : [](int code) { LoginRefusal::OnLoginResultError(static_cast<ErrorCode>(code)); },
        .onForcedLogout = services.onForcedLogout ? services.onForcedLogout
                                                  : [] {
                                                        if (auto* s = SystemManager::Inst()) s->PopupApplicationQuit();
                                                    },
        .restartListening = services.restartListening,
        .rooms = RoomHooksWithDefaults(),
        .onLogout = services.onLogout,
    };
    user = std::make_unique<BrisaUser>(*connector, std::move(hooks));
}

BrisaUser::RoomHooks BrisaNet::RoomHooksWithDefaults() const {
    BrisaUser::RoomHooks rooms = services.rooms;
    if (!rooms.playInfo) {
        rooms.playInfo = []() -> GlobalPlayInfo* {
            Global* root = Global::GetInstance();
            return root != nullptr ? root->PlayInfo() : nullptr;
        };
    }
    if (!rooms.myInfo) {
        rooms.myInfo = [myInfo = services.myInfo]() -> GlobalMyInfo* {
            if (myInfo != nullptr) return myInfo;
            Global* root = Global::GetInstance();
            return root != nullptr ? dynamic_cast<GlobalMyInfo*>(root->MyInfo()) : nullptr;
        };
    }
    if (!rooms.goToScene) {
        rooms.goToScene = [](SCENE_TYPE scene) {
            if (Global* root = Global::GetInstance()) root->Scene().GoToScene(scene);
        };
    }
    if (!rooms.playEffect) {
        rooms.playEffect = [](const std::string& keyText) {
            SoundManager::Inst()->PlaySound(keyText, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
        };
    }
    return rooms;
}

bool BrisaNet::PlaySessionTookBoxKey() {
    // The league-box keys the play session still has to add win over the
    // login's count.
    Global* root = Global::GetInstance();
    return root != nullptr && root->PlayInfo() != nullptr && root->PlayInfo()->getBoxKey != 0;
}

bool BrisaNet::AtGameEnd() {
    Global* root = Global::GetInstance();
    if (root == nullptr || root->PlayInfo() == nullptr) return false;
    const GameState state = root->PlayInfo()->gameState.Value();
    return state == GameState::GameEnd || state == GameState::Result;
}

bool BrisaNet::IsRelogin() {
    // A login outside the login scene (once a scene was entered) is a re-login.
    Global* root = Global::GetInstance();
    if (root == nullptr) return false;
    const SCENE_TYPE scene = root->Scene().CurrentScene();
    return scene != SCENE_TYPE::NONE && scene != SCENE_TYPE::LoginScene;
}

void BrisaNet::Awake() {
    RegisterProtocols();
    connector = std::make_unique<Skarn::Connector>(GameConnectorConfig(), UnscaledSecondsSinceStart);
    // The library's texts are neither shown nor kept.
    connector->Logger += [](Skarn::LogLevel, const std::string&) {};
    connector->LvNetLogger += [](Skarn::NetLogLevel, const std::string&) {};
    SetServices(std::move(services));
    session = std::make_unique<BrisaSession>(*this);
    sessionListener = connector->GetSessionAgent().AddSessionListener(*session);
}

void BrisaNet::Update() {
    std::vector<std::function<void()>> work = std::move(deferred);
    deferred.clear();
    for (auto& step : work) step();
    if (connector) connector->Update();
    // The process-wide connection state that screens watch.
    GameServerConnected().SetValue(IsConnected());
}

void BrisaNet::OnDisable() {
    if (connector && connector->IsConnected()) connector->CloseSocket();
}

void BrisaNet::OnDestroy() {
    GameServerConnected().SetValue(false);
    sessionListener.Reset();
    signals.reset();
    user.reset();
    connector.reset();
    MonoSingleton<BrisaNet>::OnDestroy();
}

void BrisaNet::Defer(std::function<void()> work) {
    if (work) deferred.push_back(std::move(work));
}

bool BrisaNet::IsConnected() const { return connector && connector->IsConnected(); }

bool BrisaNet::IsAuthenticated() const { return connector && connector->IsAuthenticate(); }

bool BrisaNet::IsSessionLoggedIn() const {
    if (!connector || !connector->IsLoggedIn(ServiceId, "")) return false;
    const auto account = services.account ? services.account() : std::nullopt;
    Skarn::Agent* agent = connector->GetUserAgent(ServiceId, "");
    return account && agent != nullptr && agent->GetAccountId() == account->baasUserId;
}

// ---- Connect and authenticate ----

void BrisaNet::SetTargetServerType(const std::string& address, int port) {
    Configuration::SetGameServerAddress(address);
    Configuration::SetGameServerPort(port);
}

std::shared_ptr<Skarn::Socket::ISkarnSocket> BrisaNet::MakeSocket() {
    if (services.makeSocket) return services.makeSocket(connector->CurrentSocketEvents());
    return std::make_shared<Skarn::Socket::SkarnTcpSocket>(connector->CurrentSocketEvents(),
                                                           Configuration::UseSecureSocket(), services.socketSettings);
}

void BrisaNet::SessionConnect(const std::string& address, int port, ConnectCallback onConnect) {
    if (IsConnected()) {
        if (onConnect) Defer([onConnect] { onConnect(ResultCodeConnect::CONNECT_SUCCESS); });
        return;
    }
    SetTargetServerType(address, port);
    disconnectRequested = false;
    connector->GetSessionAgent().Connect(address, port, MakeSocket(),
                                         [onConnect](Skarn::Session::SessionAgent&, ResultCodeConnect result) {
                                             if (onConnect) onConnect(result);
                                         });
}

void BrisaNet::SessionAuthenticate(const std::string& accountId, const std::string& idToken, AuthCallback onAuth) {
    gameproto::SessionAuthenticateReq request;
    request.set_idtoken(idToken);
    Skarn::Payload payload;
    payload.add(Skarn::Packet(request));
    // The credential is the token in the payload; the password field carries
    // the configured word.
    connector->GetSessionAgent().Authenticate(
        DeviceSystemInfo::UniqueDeviceId(), accountId, Configuration::SessionPassword(), std::move(payload),
        [onAuth](Skarn::Session::SessionAgent&, ResultCodeAuth result,
                 const std::vector<Skarn::Session::LoginedUserInfo>&, const std::string&,
                 const Skarn::Payload& response) {
            if (onAuth) onAuth(result, response);
        });
}

void BrisaNet::SessionLoginWithGameLogin(const std::string& accountId, const std::string& idToken,
                                         OnGameLogin onLogin) {
    std::erase_if(pendingChains, [](const std::shared_ptr<Chain>& pending) { return pending->ended; });
    // The same login already on its way (network recovery's, when the game
    // restarts meanwhile): its answer serves this caller too. A second
    // authentication of the connection would be refused and end both.
    for (const std::shared_ptr<Chain>& pending : pendingChains) {
        if (pending->accountId == accountId && pending->idToken == idToken) {
            pending->onLogin.push_back(std::move(onLogin));
            return;
        }
    }
    auto chain = std::make_shared<Chain>();
    chain->accountId = accountId;
    chain->idToken = idToken;
    chain->onLogin.push_back(std::move(onLogin));
    loginLostConnection = false;
    // Held here until it ends: a request the connector drops takes its
    // callback (and with it the chain) along.
    pendingChains.push_back(chain);
    if (!IsConnected()) {
        const Configuration::Endpoint endpoint = Configuration::GameServerEndpoint();
        if (!endpoint.ok()) {
            CLog::WRN("[BrisaNet] no game server: ", endpoint.error);
            Defer([chain] { chain->End(std::nullopt, std::nullopt); });
            return;
        }
        SessionConnect(endpoint.address, endpoint.port, [this, chain, accountId, idToken](ResultCodeConnect result) {
            if (result != ResultCodeConnect::CONNECT_SUCCESS) {
                chain->End(std::nullopt, std::nullopt);
                return;
            }
            AuthenticateAndLogin(chain, accountId, idToken);
        });
        return;
    }
    if (IsAuthenticated() && IsSessionLoggedIn()) {
        // Nothing to do: the caller gets the answers of the login in force
        // rather than waiting for one that never comes.
        Defer([this, chain] { chain->End(user->SessionAuthData(), user->LoginMsg()); });
        return;
    }
    AuthenticateAndLogin(chain, accountId, idToken);
}

void BrisaNet::AuthenticateAndLogin(const std::shared_ptr<Chain>& chain, const std::string& accountId,
                                    const std::string& idToken) {
    std::weak_ptr<Chain> weak = chain;
    SessionAuthenticate(accountId, idToken, [this, weak](ResultCodeAuth result, const Skarn::Payload& payload) {
        auto chain = weak.lock();
        if (!chain || chain->ended) return;
        user->Login(result, payload, [this, weak](const auto& auth, const auto& login) {
            auto live = weak.lock();
            if (!live) return;
            // The connection went before the login could be sent: its close
            // is on its way and ends the chain as a lost connection.
            if (!login && !IsConnected() && services.onNetworkDisconnect) return;
            live->End(auth, login);
        });
    });
}

void BrisaNet::EndPendingChains(bool lostConnection) {
    std::vector<std::shared_ptr<Chain>> pending = std::move(pendingChains);
    pendingChains.clear();
    for (auto& chain : pending) {
        if (chain->ended) continue;
        loginLostConnection = lostConnection;
        chain->End(std::nullopt, std::nullopt);
    }
}

void BrisaNet::OnAuthenticationError() {
    // The agent drops the answer callback of a failed authentication; the
    // chains waiting for it end here instead of waiting for ever.
    EndPendingChains(false);
}

void BrisaNet::OnSessionDisconnect(gameproto::ErrorCode code, bool force) {
    // The close drops every request in flight, and their callbacks with them.
    const bool ours = std::exchange(disconnectRequested, false) && !force;
    const bool toRecovery = !ours && services.onNetworkDisconnect;
    EndPendingChains(toRecovery);
    if (toRecovery) services.onNetworkDisconnect(code, force);
}

void BrisaNet::OnForceDisconnect() {
    if (services.onForceNetworkDisconnect) services.onForceNetworkDisconnect();
}

// ---- Logout, leave room, reconnect ----

void BrisaNet::SessionLogout(Skarn::User::Interface::DelUserOnLogout onLogout) {
    // A user agent that is logged out already answers inside the call; that
    // answer waits for the next pump like every other.
    auto inCall = std::make_shared<bool>(true);
    user->Logout([this, onLogout, inCall](Skarn::User::UserAgent& agent, Skarn::Defines::ResultCodeLogout result,
                                          bool force, const Skarn::Payload& payload) {
        auto finish = [this, onLogout, agentPtr = &agent, result, force, payload] {
            if (onLogout) onLogout(*agentPtr, result, force, payload);
            if (result == Skarn::Defines::ResultCodeLogout::LOGOUT_SUCCESS && connector) {
                // The close that follows is ours, not a lost connection.
                disconnectRequested = true;
                connector->GetSessionAgent().Disconnect(
                    [](Skarn::Session::SessionAgent&, const std::string&, bool, const Skarn::Payload&) {});
            }
        };
        if (*inCall) {
            Defer(std::move(finish));
        } else {
            finish();
        }
    });
    *inCall = false;
}

void BrisaNet::LeaveRoom(LeaveRoomCallback onEnd) {
    if (leaveTask.valid()) StopTask(leaveTask);
    leaveTask = StartTask(LeaveRoomTask(std::move(onEnd)));
}

bool BrisaNet::IsLeavingRoom() const { return engine::Engine::Instance().tasks().IsRunning(leaveTask); }

engine::Task BrisaNet::LeaveRoomTask(LeaveRoomCallback onEnd) {
    constexpr int kAttempts = 3;
    constexpr double kWaitSeconds = 5.0;
    auto answered = std::make_shared<bool>(false);
    SessionUi* ui = services.ui;
    // Shared by every attempt: the first answer ends the task, later ones
    // (an earlier attempt answered late) are ignored.
    auto handler = [answered, ui, onEnd](Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLeaveRoom result, bool,
                                         const std::string&, const Skarn::Payload&) {
        if (*answered) return;
        *answered = true;
        if (ui) ui->HideIndicator();
        if (onEnd) onEnd(result);
    };
    int attempts = 0;
    while (true) {
        while (!IsConnected() || user->UserAgent() == nullptr || !user->UserAgent()->IsLoggedIn()) {
            co_await engine::NextFrame();
        }
        user->UserAgent()->LeaveRoom(handler);
        // A network wait: it does not stretch with the game's time scale.
        co_await engine::WaitForSecondsRealtime(kWaitSeconds);
        if (*answered) co_return;
        if (++attempts >= kAttempts) break;
    }
    if (!ui) co_return;
    auto returnToLobby = services.returnToLobby;
    ui->ShowErrorBox(Error(static_cast<int>(gameproto::TIMEOUT)), kPopupDepthOverTheTutorial,
                     [returnToLobby](SessionBoxResult result) {
                         if (result != SessionBoxResult::NONE && returnToLobby) returnToLobby();
                     });
}

void BrisaNet::Reconnect(ReconnectCallback onReconnect) {
    const auto account = services.account ? services.account() : std::nullopt;
    const PlatformAccount signedIn = account.value_or(PlatformAccount{});
    SessionLoginWithGameLogin(signedIn.baasUserId, signedIn.idToken,
                              [this, onReconnect](const auto& auth, const auto& login) {
                                  gameproto::ErrorCode result = gameproto::NONE;
                                  if (!auth || !login) {
                                      result = gameproto::SESSION_AUTHENTICATION_ERROR;
                                  } else if (auth->error() != gameproto::NONE) {
                                      if (services.ui) services.ui->HideIndicator();
                                      result = gameproto::INVALID_LOGIN_RESPONSE;
                                  } else {
                                      IsShowNetworkRetry.SetValue(false);
                                      // Slot changes the lost connection left unanswered
                                      // are sent again, so client and server agree.
                                      if (services.myInfo) services.myInfo->Requests().Resync();
                                      if (services.synchronizeServerClock) services.synchronizeServerClock();
                                      if (services.restoreSceneAfterReconnect) services.restoreSceneAfterReconnect(*login);
                                  }
                                  if (onReconnect) onReconnect(result);
                              });
}

void BrisaNet::DownloadTexture(const std::string& url, std::function<void(engine::Texture)> onTexture) {
    // The cache may answer inside the call (a cached or unfetchable address):
    // the answer always waits for the next pump.
    RemoteRawImageCache::Inst().LoadImage(url, engine::Vector2{}, [this, url, onTexture](bool success) {
        engine::Texture texture = success ? RemoteRawImageCache::Inst().TryGetTexture(url) : engine::Texture{};
        Defer([onTexture, texture] {
            if (onTexture) onTexture(texture);
        });
    });
}

}  // namespace tavor
