#include "realtime/agents/UserAgent.h"

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/commands/user/ClientStateHandler.h"
#include "realtime/commands/user/CreateRoomHandler.h"
#include "realtime/commands/user/ForceLeaveRoomHandler.h"
#include "realtime/commands/user/ForceLogoutHandler.h"
#include "realtime/commands/user/JoinRoomHandler.h"
#include "realtime/commands/user/LeaveRoomHandler.h"
#include "realtime/commands/user/LoginHandler.h"
#include "realtime/commands/user/LogoutHandler.h"
#include "realtime/commands/user/MatchPartyCancelHandler.h"
#include "realtime/commands/user/MatchPartyStartHandler.h"
#include "realtime/commands/user/MatchRoomHandler.h"
#include "realtime/commands/user/MatchUserCancelHandler.h"
#include "realtime/commands/user/MatchUserDoneHandler.h"
#include "realtime/commands/user/MatchUserStartHandler.h"
#include "realtime/commands/user/MatchUserTimeoutHandler.h"
#include "realtime/commands/user/MoveChannelHandler.h"
#include "realtime/commands/user/MoveChannelNoticeHandler.h"
#include "realtime/commands/user/MoveServiceHandler.h"
#include "realtime/commands/user/MoveServiceNoticeHandler.h"
#include "realtime/commands/user/NamedRoomHandler.h"
#include "realtime/commands/user/NoticeHandler.h"
#include "realtime/commands/user/SnapShotHandler.h"
#include "realtime/queue/Communicator.h"

namespace Skarn::User {

namespace proto = com::velgrin::skarn::common::protocol;
namespace iproto = com::velgrin::skarn::internal::protocol;
using namespace Command;

namespace {
template <typename T>
Registration ListenOnSession(Session::SessionAgent& session, Network::PacketDispatcher::Listener listener) {
    return session.GetPacketDispatcher().Listen(RealtimeProtocols::ProtocolIdOf(T::descriptor()),
                                                RealtimeProtocols::MessageIndexOf(T::descriptor()), std::move(listener));
}
}  // namespace

UserAgent::UserAgent(Internal::Core& core) : Agent(core) {
    AddCommandHandler(std::make_unique<LoginHandler>(core, *this));
    AddCommandHandler(std::make_unique<CreateRoomHandler>(core, *this));
    AddCommandHandler(std::make_unique<JoinRoomHandler>(core, *this));
    AddCommandHandler(std::make_unique<MatchRoomHandler>(core, *this));
    AddCommandHandler(std::make_unique<NamedRoomHandler>(core, *this));
    AddCommandHandler(std::make_unique<MatchPartyStartHandler>(core, *this));
    AddCommandHandler(std::make_unique<MatchPartyCancelHandler>(core, *this));
    AddCommandHandler(std::make_unique<MatchUserStartHandler>(core, *this));
    AddCommandHandler(std::make_unique<MatchUserDoneHandler>(core, *this));
    AddCommandHandler(std::make_unique<MatchUserTimeoutHandler>(core, *this));
    AddCommandHandler(std::make_unique<MatchUserCancelHandler>(core, *this));
    AddCommandHandler(std::make_unique<LeaveRoomHandler>(core, *this));
    AddCommandHandler(std::make_unique<MoveChannelHandler>(core, *this));
    AddCommandHandler(std::make_unique<MoveServiceHandler>(core, *this));
    AddCommandHandler(std::make_unique<SnapShotHandler>(core, *this));
    AddCommandHandler(std::make_unique<LogoutHandler>(core, *this));
    AddCommandHandler(std::make_unique<ForceLogoutHandler>(core, *this));
    AddCommandHandler(std::make_unique<ForceLeaveRoomHandler>(core, *this));
    AddCommandHandler(std::make_unique<MoveChannelNoticeHandler>(core, *this));
    AddCommandHandler(std::make_unique<MoveServiceNoticeHandler>(core, *this));
    AddCommandHandler(std::make_unique<ClientStateHandler>(core, *this));
    AddCommandHandler(std::make_unique<NoticeHandler>(core, *this));

    // The communicator outlives the agents: these handles end with the agent.
    sendEnableRegistration = core.communicator().EventTrigger().SetPacketManagerSendEnable.Subscribe(
        [this](bool enable) { packetManager.SetSendEnable(enable); });

    // A closed connection logs every user out, so the request gate admits no
    // game request of this agent until the next login reply. The session
    // resets the user agents when the pump applies the socket's close (and on
    // a forced close); this second reset, when the close is dispatched, also
    // clears a login reply dispatched between the two.
    auto& session = core.agentManager().GetSessionAgent();
    socketCloseRegistration =
        ListenOnSession<iproto::InternalSocketClose>(session, [this](Network::InternalPacket&) { ResetLoginState(); });

    SetAccountId(session.GetAccountId());
}

Registration UserAgent::AddUserListener(Interface::IUserListener& listener) {
    using namespace Interface;
    auto* l = &listener;
    std::vector<Registration> parts;
    auto add = [&parts](auto& event, auto handler) { parts.push_back(event.Subscribe(std::move(handler))); };
    add(onLoginListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeLogin r, const std::string& s, const std::string& c,
                            const std::string& m, const Payload& p, bool re, const std::string& room, const Payload& rp) {
        l->OnLogin(a, r, s, c, m, p, re, room, rp);
    });
    add(onReconnectListeners, [l](UserAgent& a, const std::string& s, const std::string& c, const Payload& p, bool re,
                                const std::string& room, const Payload& rp) { l->OnReconnect(a, s, c, p, re, room, rp); });
    add(onMatchRoomListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeMatchRoom r, const std::string& room,
                                const Payload& p) { l->OnMatchRoom(a, r, room, p); });
    add(onCreateRoomListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeCreateRoom r, const std::string& room,
                                 const Payload& p) { l->OnCreateRoom(a, r, room, p); });
    add(onJoinRoomListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeJoinRoom r, const std::string& room,
                               const Payload& p) { l->OnJoinRoom(a, r, room, p); });
    add(onNamedRoomListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeNamedRoom r, const std::string& room,
                                const Payload& p) { l->OnNamedRoom(a, r, room, p); });
    add(onMatchPartyStartListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeMatchPartyStart r, const Payload& p) {
        l->OnMatchPartyStart(a, r, p);
    });
    add(onMatchPartyCancelListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeMatchPartyCancel r) {
        l->OnMatchPartyCancel(a, r);
    });
    add(onMatchUserStartListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeMatchUserStart r, const Payload& p) {
        l->OnMatchUserStart(a, r, p);
    });
    add(onMatchUserDoneListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeMatchUserDone r, bool created,
                                      const std::string& room, const Payload& p) {
        l->OnMatchUserDone(a, r, created, room, p);
    });
    add(onMatchUserTimeoutListeners, [l](UserAgent& a) { l->OnMatchUserTimeout(a); });
    add(onMatchUserCancelListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeMatchUserCancel r) {
        l->OnMatchUserCancel(a, r);
    });
    add(onLeaveRoomListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeLeaveRoom r, bool force, const std::string& room,
                                const Payload& p) { l->OnLeaveRoom(a, r, force, room, p); });
    add(onMoveChannelListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeMoveChannel r, bool force, const std::string& c,
                                  const Payload& p) { l->OnMoveChannel(a, r, force, c, p); });
    add(onMoveServiceListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeMoveService r, bool force, const std::string& s,
                                  const std::string& c, const std::string& t, const Payload& ps, const Payload& pc) {
        l->OnMoveService(a, r, force, s, c, t, ps, pc);
    });
    add(onSnapshotListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeSnapshot r, const Payload& p) {
        l->OnSnapshot(a, r, p);
    });
    add(onErrorCommandListeners, [l](UserAgent& a, Skarn::Defines::ErrorCode e, Defines::Commands c) {
        static_cast<IUserOnErrorCommand*>(l)->OnError(a, e, c);
    });
    add(onErrorCustomCommandListeners, [l](UserAgent& a, Skarn::Defines::ErrorCode e, const std::string& c) {
        static_cast<IUserOnErrorCustomCommand*>(l)->OnError(a, e, c);
    });
    add(onLogoutListeners, [l](UserAgent& a, Skarn::Defines::ResultCodeLogout r, bool force, const Payload& p) {
        l->OnLogout(a, r, force, p);
    });
    add(onNoticeListeners, [l](UserAgent& a, const std::string& m) { l->OnNotice(a, m); });
    LvNetLogger(NetLogLevel::LV4, "[User][AddUserListener]");
    return Registration::All(std::move(parts));
}

bool UserAgent::Login(const std::string& userType, const std::string& channelId, Payload payload,
                      Interface::DelUserOnLogin onLogin) {
    return GetCommandHandler<LoginHandler>()->Login(userType, channelId, std::move(payload), std::move(onLogin));
}

bool UserAgent::Logout(Interface::DelUserOnLogout onLogout) {
    return GetCommandHandler<LogoutHandler>()->Logout(std::move(onLogout));
}

bool UserAgent::CreateRoom(const std::string& roomType, Payload payload, Interface::DelUserOnCreateRoom onCreateRoom) {
    return GetCommandHandler<CreateRoomHandler>()->CreateRoom(roomType, std::move(payload), std::move(onCreateRoom));
}

bool UserAgent::NamedRoom(const std::string& roomType, const std::string& roomName, bool isParty, Payload payload,
                          Interface::DelUserOnNamedRoom onNamedRoom) {
    return GetCommandHandler<NamedRoomHandler>()->NamedRoom(roomType, roomName, isParty, std::move(payload),
                                                           std::move(onNamedRoom));
}

bool UserAgent::LeaveRoom(Interface::DelUserOnLeaveRoom onLeaveRoom) { return LeaveRoom(Payload(), std::move(onLeaveRoom)); }

bool UserAgent::LeaveRoom(Payload payload, Interface::DelUserOnLeaveRoom onLeaveRoom) {
    return GetCommandHandler<LeaveRoomHandler>()->LeaveRoom(std::move(payload), std::move(onLeaveRoom));
}

bool UserAgent::MatchUserStart(const std::string& roomType, Payload payload,
                               Interface::DelUserOnMatchUserStart onMatchUserStart) {
    return GetCommandHandler<MatchUserStartHandler>()->MatchUserStart(roomType, std::move(payload),
                                                                     std::move(onMatchUserStart));
}

bool UserAgent::MatchUserCancel(const std::string& roomType, Interface::DelUserOnMatchUserCancel onMatchUserCancel) {
    return GetCommandHandler<MatchUserCancelHandler>()->MatchUserCancel(roomType, std::move(onMatchUserCancel));
}

bool UserAgent::IsLoggedIn() const {
    return isLoggedIn;
}

bool UserAgent::IsJoinedRoom() const {
    return isJoinedRoom;
}

std::optional<std::string> UserAgent::GetRoomId() const {
    return roomId;
}

std::string UserAgent::GetChannelId() const {
    return channelId;
}

std::string UserAgent::GetUserType() const {
    return userType;
}

void UserAgent::SetLogin(bool loggedIn) {
    isLoggedIn = loggedIn;
}

void UserAgent::SetChannelId(const std::string& id) {
    channelId = id;
}

void UserAgent::SetUserType(const std::string& type) {
    userType = type;
}

void UserAgent::SetJoinRoom(bool joined, std::optional<std::string> room) {
    isJoinedRoom = joined;
    roomId = std::move(room);
}

void UserAgent::ResetLoginState() {
    isLoggedIn = false;
    isJoinedRoom = false;
    roomId.reset();
    channelId.clear();
}

void UserAgent::OnSocketClosed() { ResetLoginState(); }

std::optional<Agent::ReconnectUser> UserAgent::GetReconnectUser() const {
    if (!isLoggedIn) return std::nullopt;
    return ReconnectUser{userType, channelId};
}

void UserAgent::OnReconnected(const std::string& serviceName, const std::string& reportedChannelId,
                              const Payload& payload, bool rejoined, const std::string& rejoinedRoomId,
                              const Payload& roomPayload) {
    LvNetLogger(NetLogLevel::LV4, "[User][Reconnect] " + serviceName + " channel " + reportedChannelId +
                                      (rejoined ? " room " + rejoinedRoomId : std::string(" no room")));
    onReconnectListeners.Invoke(*this, serviceName, reportedChannelId, payload, rejoined, rejoinedRoomId, roomPayload);
    SetJoinRoom(rejoined, rejoinedRoomId);
}

void UserAgent::CallCustomErrorListener(Skarn::Defines::ErrorCode errorCode, const std::string& msgName) {
    onErrorCustomCommandListeners.Invoke(*this, errorCode, msgName);
}

}  // namespace Skarn::User
