/*
 * Carries game requests, one-way messages and pushes over the connector's user agent, and runs the
 * game user's login and logout. A login attaches the agent, sends the device and account facts,
 * and keeps the caller's callback in `pendingLogin` until the answer, and for a first login the
 * master data, has arrived. `userAgent` decides whether anything can be sent; `listenedAgent`
 * remembers where the push handlers are filed. Callbacks that the connector holds test a weak
 * pointer to `alive` before they touch the object.
 */
#include "session/BrisaUser.h"

#include <exception>
#include <utility>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/DeviceSystemInfo.h"
#include "foundation/logging/ErrorReport.h"
#include "foundation/prefs/PrefKeys.h"
#include "foundation/values/TextFormat.h"
#include "engine/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "proto/messages/EnumNames.h"
#include "proto/messages/MessageConventions.h"
#include "proto/messages/UserMessages.h"
#include "proto/messages/ReplyErrors.h"
#include "realtime/Connector.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/wire/PayloadHelper.h"
#include "realtime/wire/RealtimeProtocols.h"
#include "realtime/agents/UserAgent.h"

namespace tavor {

using RtError = Skarn::Defines::ErrorCode;
using Skarn::Defines::ResultCodeAuth;
using Skarn::Defines::ResultCodeLogin;
using UserCommands = Skarn::User::Defines::Commands;

namespace {

constexpr const char* kServiceName = "game";

GameServerRequests::Bytes BytesOf(const std::string& body) {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

// The reply's `error`, reported unless it is NONE; the reporter drops the
// codes on its ignore list.
void ReportResponse(const google::protobuf::Descriptor* type, GameServerRequests::Bytes body) {
    // An unknown type, a type without a result-code field or a body that does not parse ends the
    // report quietly, since there is no code to send.
    if (type == nullptr) return;
    const google::protobuf::FieldDescriptor* field = ResultCodeField(*type);
    if (field == nullptr) return;
    const google::protobuf::Message* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
    if (prototype == nullptr) return;
    std::unique_ptr<google::protobuf::Message> response(prototype->New());
    if (!ParseInto(*response, body)) return;
    const int code = response->GetReflection()->GetEnumValue(*response, field);
    if (code == gameproto::NONE) return;
    ErrorReport::Send(code, FormatText("response:{0} error:{1}", type->name(), EnumMemberName(*field->enum_type(), code)));
}

// A refused login whose answer names no error is still refused: its box and
// its caller get INVALID_LOGIN_RESPONSE, not a success code.
void MarkRefusal(ResultCodeLogin code, std::optional<gameproto::GameLoginRes>& response) {
    if (code != ResultCodeLogin::LOGIN_SUCCESS && response && response->error() == gameproto::NONE) {
        response->set_error(gameproto::INVALID_LOGIN_RESPONSE);
    }
}

}  // namespace

BrisaUser::BrisaUser(Skarn::Connector& connector, Hooks hooks) : connector(connector), hooks(std::move(hooks)) {}

BrisaUser::~BrisaUser() {
    *alive = false;
    // The loader's hooks capture `this`, so it goes first, while the members those hooks use still
    // exist. Subscribers are then switched off, because a push handler tests `active` before it
    // runs.
    masterData.reset();
    for (auto& [id, subscriber] : subscribers) subscriber->active = false;
}

// ---- Requests ----

void BrisaUser::Request(const google::protobuf::Message& request, std::string_view responseType,
                        ResponseCallback onResponse, bool blocking) {
    // Shown before sending; `OnReply` or `Refuse` hides it again, so a blocking request needs no
    // clean-up by its caller.
    if (blocking && hooks.ui) hooks.ui->ShowBlocker();
    bool queued = false;
    try {
        if (userAgent != nullptr) {
            std::weak_ptr<bool> weak = alive;
            auto action = [this, weak, type = std::string(responseType), blocking, onResponse](
                              Skarn::Agent&, Skarn::Packet& reply, RtError error) {
                if (weak.expired()) return;
                OnReply(type, blocking, onResponse, reply, error);
            };
            // The action holds its own copy of `onResponse`. The original is therefore still
            // usable by the refusal path below when nothing was queued.
            queued = Skarn::AgentHelper::Request(*userAgent, Skarn::Packet(request), std::move(action));
        }
    } catch (const std::exception&) {
        // An unframeable body or an unknown service: handled as a refusal.
        queued = false;
    }
    // Three cases meet here: no agent (before a login or after a logout), an exception while
    // framing, and an agent that did not take the request.
    if (!queued) Refuse(std::move(onResponse), blocking);
}

void BrisaUser::Refuse(ResponseCallback onResponse, bool blocking) {
    // The screen is never left frozen behind a request that will not go.
    if (blocking && hooks.ui) hooks.ui->HideBlocker();
    if (!onResponse) return;
    // With a `defer` hook the empty answer comes later, so a caller never sees its callback run
    // inside its own `Request`. Without the hook it runs at once, and the caller must be ready for
    // that.
    if (hooks.defer) {
        hooks.defer([cb = std::move(onResponse)] { cb(std::nullopt); });
    } else {
        onResponse(std::nullopt);
    }
}

void BrisaUser::OnReply(const std::string& responseType, bool blocking, const ResponseCallback& onResponse,
                        Skarn::Packet& reply, RtError error) {
    if (blocking && hooks.ui) hooks.ui->HideBlocker();
    // A transport error and a body that cannot be decompressed look the same to the caller: no
    // value. An error code set by the game is different, as it arrives inside a body that is
    // passed on.
    if (error != RtError::SUCCESS || !reply.decompress()) {
        if (onResponse) onResponse(std::nullopt);
        return;
    }
    // The reply's own message identity is not compared with the expected type.
    const std::string body = reply.GetBytes();
    // The caller handles the answer before its error is reported. `body` stays in scope for both
    // uses.
    if (onResponse) onResponse(BytesOf(body));
    ReportResponse(google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(responseType), BytesOf(body));
}

void BrisaUser::Send(const google::protobuf::Message& message) {
    // Nothing is queued for later: a message sent without an attached agent is dropped, and the
    // caller gets no sign of it.
    if (userAgent == nullptr) return;
    try {
        Skarn::Packet packet(message);
        userAgent->Send(packet);
    } catch (const std::exception&) {
        // A one-way message that cannot be framed is dropped.
    }
}

// ---- Pushes ----

GameServerRequests::SubscriptionId BrisaUser::Subscribe(std::string_view messageType, PushHandler handler) {
    // An empty handler is not stored, and 0 is returned in place of a subscription id.
    if (!handler) return 0;
    auto subscriber = std::make_shared<Subscriber>();
    subscriber->id = nextSubscription++;
    subscriber->type = std::string(messageType);
    subscriber->descriptor = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(subscriber->type);
    subscriber->handler = std::move(handler);
    // Before the first login there is no agent to file on; the subscriber only enters the map, and
    // `AttachUserAgent` files it later.
    if (listenedAgent != nullptr) Listen(subscriber);
    subscribers.emplace(subscriber->id, subscriber);
    return subscriber->id;
}

void BrisaUser::Unsubscribe(SubscriptionId id) {
    auto it = subscribers.find(id);
    if (it == subscribers.end()) return;
    // Cleared before the entry is erased, so a frame handler that still holds the subscriber sees
    // that it has ended. An unknown id changes nothing.
    it->second->active = false;
    it->second->onAgent.Reset();
    subscribers.erase(it);
}

bool BrisaUser::HasSubscriber(std::string_view messageType) const {
    // Compares the full type name and also counts subscribers that wait for their first agent.
    for (const auto& [id, subscriber] : subscribers) {
        if (subscriber->type == messageType) return true;
    }
    return false;
}

void BrisaUser::Listen(const std::shared_ptr<Subscriber>& subscriber) {
    // A type of an unregistered file is filed under desc id -1 and so hears
    // nothing the server sends under a registered id.
    const std::int32_t descId = Skarn::RealtimeProtocols::ProtocolIdOf(subscriber->descriptor);
    const std::int32_t msgIndex = Skarn::RealtimeProtocols::MessageIndexOf(subscriber->descriptor);
    // The frame handler holds the subscriber weakly, so the map entry decides its lifetime: once
    // that is erased, a late frame finds nothing to lock and is ignored.
    std::weak_ptr<Subscriber> weak = subscriber;
    subscriber->onAgent =
        listenedAgent->GetPacketDispatcher().Listen(descId, msgIndex, [weak](Skarn::Network::InternalPacket& frame) {
            auto live = weak.lock();
            if (!live || !live->active) return;
            Skarn::Packet& packet = frame.getPacket();
            // A push that cannot be decompressed is skipped; the handler is not told.
            if (!packet.decompress()) return;
            const std::string body = packet.GetBytes();
            // Kept alive by `live` even if the handler unsubscribes itself.
            live->handler(BytesOf(body));
        });
}

void BrisaUser::AttachUserAgent(Skarn::User::UserAgent& agent) {
    userAgent = &agent;
    // `Logout` clears `userAgent` but leaves `listenedAgent`. A later login on the same agent with
    // its listener still active thus needs only the pointer set above, and the push handlers are
    // not filed a second time.
    if (listenedAgent == &agent && agentListener.Active()) return;
    listenedAgent = &agent;
    agentListener = agent.AddUserListener(*this);
    // A different agent, or a listener that is no longer active, means filing all subscribers
    // again; each new registration takes the place of the one in `onAgent`.
    for (auto& [id, subscriber] : subscribers) Listen(subscriber);
}

// ---- Login and logout ----

gameproto::GameLoginReq BrisaUser::BuildGameLoginReq() const {
    // With no account hook, or nobody signed in, the request is still built, from a default
    // `PlatformAccount`.
    const PlatformAccount account = hooks.account ? hooks.account().value_or(PlatformAccount{}) : PlatformAccount{};
    const std::optional<platform::DeviceLocale> locale = platform::DeviceInfo().Locale();
    GameLoginFacts facts;
    facts.baasUserId = account.baasUserId;
    facts.halvernAccountId = account.halvernAccountId;
    facts.appStore = account.market;
    facts.appVersion = engine::Engine::Instance().application().version();
    facts.deviceId = DeviceSystemInfo::UniqueDeviceId();
    facts.deviceModel = DeviceSystemInfo::DeviceModel();
    // Language and country come from separate sources, so one can be empty while the other is
    // filled.
    facts.deviceLanguage = locale ? locale->language : "";
    facts.deviceCountry = DeviceSystemInfo::CountryCode().value_or("");
    facts.userCountry = account.country;
    facts.userLanguage = account.language;
    facts.utcOffsetSeconds = platform::DeviceInfo().LocalOffsetSeconds();
    facts.osVersion = DeviceSystemInfo::OSVersion();
    facts.eulaType = AdvancedPlayerPrefs::GetString(PrefKeys::UserAgreement, "");
    facts.totalDiamonds = account.totalVCBalance;
    facts.freeDiamonds = account.freeVCBalance;
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // facts.
    return tavor::BuildGameLoginReq(facts);
}

// Returns true only when a login request was queued. On each false return `onLogin`, if set, has
// already run inside this call, so the caller must not answer a second time.
bool BrisaUser::Login(ResultCodeAuth result, const Skarn::Payload& authPayload, OnGameLogin onLogin) {
    Skarn::Payload payload = authPayload;
    auto authentication = Skarn::PayloadHelper::GetMessage<gameproto::SessionAuthenticateRes>(payload);
    // Tested before `sessionAuthData` is overwritten, so the stored authentication and login
    // answers remain a pair from the same login.
    if (connector.IsLoggedIn(kServiceName, "")) {
        // Logged in already: the caller gets the answers of the login in
        // force rather than nothing.
        if (onLogin) onLogin(sessionAuthData, loginMsg);
        return false;
    }
    sessionAuthData = std::move(authentication);
    if (result != ResultCodeAuth::AUTH_SUCCESS) {
        // Refused (content, maintenance or a code of its own): the session
        // stays unauthenticated and its gate would drop the game login
        // unanswered, so the chain ends here and the caller takes the
        // refusal's way.
        if (onLogin) onLogin(sessionAuthData, std::nullopt);
        return false;
    }
    Skarn::Agent* existing = connector.GetUserAgent(kServiceName, "");
    // The cast gives null both for a missing agent and for one of another type; either way a new
    // user agent is created.
    auto* agent = dynamic_cast<Skarn::User::UserAgent*>(existing);
    if (agent == nullptr) agent = &connector.CreateUserAgent<Skarn::User::UserAgent>(kServiceName, "");
    // Attached before the hooks below run, because they receive this object and can send through
    // it only once `userAgent` is set.
    AttachUserAgent(*agent);

    // Each login starts with an empty notice list and one listener each.
    if (hooks.signals) hooks.signals->OnGameLogin(*this);
    if (hooks.restartListening) hooks.restartListening(*this);
    Skarn::Payload loginPayload;
    loginPayload.add(Skarn::Packet(BuildGameLoginReq()));
    std::weak_ptr<bool> weak = alive;
    // Stored before the request goes out, so that a reply finds it. It is a copy; the local
    // `onLogin` still serves the branch where nothing was queued.
    pendingLogin = onLogin;
    auto onReply = [this, weak](Skarn::User::UserAgent&, ResultCodeLogin code, const std::string&, const std::string&,
                                const std::string&, const Skarn::Payload& replyPayload, bool, const std::string&,
                                const Skarn::Payload&) {
        if (weak.expired()) return;
        Skarn::Payload copy = replyPayload;
        OnLoginReply(code, Skarn::PayloadHelper::GetMessage<gameproto::GameLoginRes>(copy));
    };
    bool queued = false;
    try {
        queued = agent->Login(SessionUserType, "", std::move(loginPayload), std::move(onReply));
    } catch (const std::exception&) {
        queued = false;
    }
    if (!queued) {
        // The connection went between the authentication and now: the chain
        // ends instead of waiting for a reply that cannot come.
        pendingLogin = nullptr;
        if (onLogin) onLogin(sessionAuthData, std::nullopt);
        return false;
    }
    if (hooks.signals) hooks.signals->OnLoginRequested(*this);
    return true;
}

void BrisaUser::OnLoginReply(ResultCodeLogin code, std::optional<gameproto::GameLoginRes> response) {
    // Emptied before it is called, so a callback that starts another login does not have its new
    // `pendingLogin` wiped afterwards.
    OnGameLogin onLogin = std::exchange(pendingLogin, nullptr);
    // A login refused at this level leaves `loginMsg` as it was; only the caller sees the refused
    // answer.
    if (code != ResultCodeLogin::LOGIN_SUCCESS) {
        MarkRefusal(code, response);
        if (onLogin) onLogin(sessionAuthData, response);
        return;
    }
    loginMsg = std::move(response);
    if (loginMsg && loginMsg->error() != gameproto::NONE && userAgent != nullptr) {
        // The game refused the player: no logged-in user is left behind, so
        // the next attempt logs in again instead of reusing the refusal.
        Logout(nullptr);
    }
    const bool relogin = hooks.isRelogin && hooks.isRelogin();
    // Four cases end the chain here: no answer, an answer with an error, a re-login, and no store
    // to save master data in. The rest wait for the loader.
    if (!loginMsg || loginMsg->error() != gameproto::NONE || relogin || !hooks.saveMaster) {
        // A re-login during play fetches no master data.
        if (onLogin) onLogin(sessionAuthData, loginMsg);
        return;
    }
    // Put back because the chain is not finished; the loader's completion takes it out again.
    pendingLogin = std::move(onLogin);
    // A `gamemode` of 0 away from the game's end goes straight to the master data. A `gamemode` of
    // 2, or 0 while `atGameEnd` is true, leaves the room first.
    const bool heldRoom = loginMsg->gamemode() != 0 || (hooks.atGameEnd && hooks.atGameEnd());
    if (!heldRoom || userAgent == nullptr) {
        RequestMapMasterData();
        return;
    }
    // The server still holds a room: leave it first; whatever the answer,
    // the master data follows.
    std::weak_ptr<bool> weak = alive;
    auto left = [this, weak](Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLeaveRoom, bool, const std::string&,
                             const Skarn::Payload&) {
        if (!weak.expired()) RequestMapMasterData();
    };
    // When the leave request is not taken, its callback cannot be counted on to continue the
    // login, so the master data is requested directly.
    if (!userAgent->LeaveRoom(left)) RequestMapMasterData();
}

void BrisaUser::RequestMapMasterData() {
    // Created on first use and kept, so later logins go through the same loader and whatever it
    // has already loaded.
    if (!masterData) {
        masterData = std::make_unique<MasterDataLoader>(
            *this, engine::Engine::Instance().tasks(),
            MasterDataLoader::Hooks{
                .save =
                    [this](const gameproto::MasterDataRes& part) {
                        if (hooks.saveMaster) hooks.saveMaster(part);
                    },
                .onComplete =
                    [this] {
                        // The hook runs before the login's caller, which can therefore rely on
                        // whatever the hook has prepared from the data.
                        if (hooks.onMasterDataLoaded && loginMsg) hooks.onMasterDataLoaded(*loginMsg);
                        OnGameLogin onLogin = std::exchange(pendingLogin, nullptr);
                        if (onLogin) onLogin(sessionAuthData, loginMsg);
                    },
                .onFailure = [this](int code, const std::string& text) {
                    // The waiting callback is cleared, since the restart takes the place of a
                    // login answer.
                    pendingLogin = nullptr;
                    ErrorReport::Send(code, text);
                    // In the login scene the restart pauses the login sequence.
                    if (hooks.ui) hooks.ui->RestartGame();
                },
            });
    }
    masterData->RequestMapMasterData();
}

void BrisaUser::ResetMasterData() {
    // Does nothing before the first master-data request, when no loader exists yet.
    if (masterData) masterData->ResetMasterData();
}

bool BrisaUser::IsMasterDataLoaded() const { return masterData && masterData->IsLoaded(); }

void BrisaUser::Logout(Skarn::User::Interface::DelUserOnLogout onLogout) {
    if (userAgent == nullptr) return;
    // Both hooks run while `userAgent` is still set. It is cleared before the agent is told, so a
    // request made from then on is refused, and a second `Logout` returns at the top.
    if (hooks.signals) hooks.signals->OnLogout();
    if (hooks.onLogout) hooks.onLogout();
    Skarn::User::UserAgent* agent = std::exchange(userAgent, nullptr);
    agent->Logout(std::move(onLogout));
}

// The agent's listener event, separate from `OnLoginReply`: this one feeds the player data or the
// refusal box, while the other advances the login chain and stores `loginMsg`.
void BrisaUser::OnLogin(Skarn::User::UserAgent&, ResultCodeLogin result, const std::string&, const std::string&,
                        const std::string&, const Skarn::Payload& payload, bool, const std::string&,
                        const Skarn::Payload&) {
    Skarn::Payload copy = payload;
    auto response = Skarn::PayloadHelper::GetMessage<gameproto::GameLoginRes>(copy);
    if (!response) return;
    // Without this, a refused login whose answer says `NONE` would pass the check below and be
    // handled as a success.
    MarkRefusal(result, response);
    if (response->error() != gameproto::NONE) {
        if (hooks.onLoginResultError) hooks.onLoginResultError(response->error());
        return;
    }
    if (hooks.handleLoginResponse) hooks.handleLoginResponse(*response);
}

void BrisaUser::OnLogout(Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLogout, bool force, const Skarn::Payload&) {
    // A logout the player asked for shows nothing here; only a forced one reaches the hook.
    if (force && hooks.onForcedLogout) hooks.onForcedLogout();
}

// ---- Failures ----

void BrisaUser::OnError(Skarn::User::UserAgent&, RtError errorCode, UserCommands command) {
    SessionUi* ui = hooks.ui;
    // A failed room entry is the one command error that leaves the game running: its box has no
    // follow-up.
    if (command == UserCommands::JOIN_ROOM) {
        if (ui) ui->ShowMessageBox(SessionMessageBox::Literal("No entry", "It's not open yet.", kPopupDepthDefault), nullptr);
        return;
    }
    if (command == UserCommands::LOGIN) {
        if (!ui) return;
        // A login `TIMEOUT` keeps its meaning, and any other code is shown as
        // `INTERNAL_SERVER_ERROR`. `RestartGame` differs here, showing `UNKNOWN` for the rest.
        const int code = errorCode == RtError::TIMEOUT ? gameproto::TIMEOUT : gameproto::INTERNAL_SERVER_ERROR;
        // Captures `ui` and not `this`, so closing the box does not depend on this object; the
        // `SessionUi` has to outlive the box. Any result other than `OK` leaves the game as it is.
        ui->ShowErrorBox(Error(code), kPopupDepthOverTheTutorial, [ui](SessionBoxResult closed) {
            if (closed == SessionBoxResult::OK) ui->RestartGame();
        });
        return;
    }
    RestartGame(errorCode);
}

void BrisaUser::OnError(Skarn::User::UserAgent&, RtError errorCode, const std::string&) { RestartGame(errorCode); }

void BrisaUser::RestartGame(RtError code) {
    SessionUi* ui = hooks.ui;
    if (!ui) return;
    // The failed step may have left the indicator up, so it is taken down before the box appears.
    ui->HideIndicator();
    const int shown = code == RtError::TIMEOUT ? gameproto::TIMEOUT : gameproto::UNKNOWN;
    ui->ShowErrorBox(Error(shown), kPopupDepthOverTheTutorial, [ui](SessionBoxResult closed) {
        if (closed == SessionBoxResult::OK) ui->RestartGame();
    });
}

}  // namespace tavor
