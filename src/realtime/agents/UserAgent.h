#pragma once
// One user of the account on the connection: a service (by name) and a sub id
// within it. Logs the user in and out, keeps the user's state (logged in,
// channel, user type, room), answers the server's client-state check, takes
// forced logouts, room, channel and service moves, notices and matchmaking
// outcomes, and raises the user events. Made by `Connector::CreateUserAgent`.
//
// Requests are queued on the agent's request queue (one in flight at a time)
// and refused by the request gate unless the session is connected and
// authenticated and, for every request but `LoginReq`, the user is logged in;
// a refused operation returns false, sends nothing and reports nothing.
//
// Threading: every operation, event and one-shot callback runs on the pump
// thread; events fire during `Connector::Update`, except the logout event of
// `Logout` while logged out, which fires inside that call.
//
// One-shot callbacks run once, right after the matching event, with the same
// values; an error reply or an expired request raises only the error event
// and drops the callback.
#include <optional>
#include <string>

#include "realtime/agents/Agent.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/agents/ListenerRegistry.h"
#include "realtime/agents/UserDefines.h"
#include "realtime/wire/Payload.h"

namespace Skarn::User {

class UserAgent : public Agent {
public:
    explicit UserAgent(Internal::Core& core);

    // Appends the listener's twenty methods to the twenty events until the
    // returned handle ends (keep it beside the listener); the agent going
    // first leaves the handle with nothing to do.
    Registration AddUserListener(Interface::IUserListener& listener);

    // Sets channel and user type at once, then asks the server.
    bool Login(const std::string& userType, const std::string& channelId, Payload payload = {},
               Interface::DelUserOnLogin onLogin = nullptr);
    // Logged out already: raises the logout event (success, not forced, empty
    // payload) and the callback at once, sends nothing and returns true.
    bool Logout(Interface::DelUserOnLogout onLogout = nullptr);

    bool CreateRoom(const std::string& roomType, Payload payload = {}, Interface::DelUserOnCreateRoom onCreateRoom = nullptr);
    bool NamedRoom(const std::string& roomType, const std::string& roomName, bool isParty, Payload payload = {},
                   Interface::DelUserOnNamedRoom onNamedRoom = nullptr);
    // Sent whether or not the agent is in a room; the server decides.
    bool LeaveRoom(Interface::DelUserOnLeaveRoom onLeaveRoom);
    bool LeaveRoom(Payload payload, Interface::DelUserOnLeaveRoom onLeaveRoom);

    bool MatchUserStart(const std::string& roomType, Payload payload = {},
                        Interface::DelUserOnMatchUserStart onMatchUserStart = nullptr);
    bool MatchUserCancel(const std::string& roomType, Interface::DelUserOnMatchUserCancel onMatchUserCancel = nullptr);

    // State queries.
    bool IsLoggedIn() const override;
    bool IsJoinedRoom() const;
    // Absent when not in a room; "" after a login reply without a rejoined room.
    std::optional<std::string> GetRoomId() const;
    std::string GetChannelId() const;
    std::string GetUserType() const;

    // Library-internal state writes.
    void SetLogin(bool loggedIn);
    void SetChannelId(const std::string& channelId);
    void SetUserType(const std::string& userType);
    void SetJoinRoom(bool joined, std::optional<std::string> roomId);
    // Logged out, out of any room, no channel (logout, forced logout, and the
    // connection's close or forced close).
    void ResetLoginState();
    // The session agent's hook for a closed or force-closed connection.
    void OnSocketClosed() override;
    // Automatic reconnection: the user type and channel to name in the
    // reconnect request while logged in.
    std::optional<ReconnectUser> GetReconnectUser() const override;
    // The server restored this user: raises the reconnect event, then takes
    // the rejoined room as the room state. Login and channel stay as they
    // are: the user never left them while the connection was being restored,
    // and a `Disconnect` made meanwhile must not be undone.
    void OnReconnected(const std::string& serviceName, const std::string& channelId, const Payload& payload,
                       bool rejoined, const std::string& roomId, const Payload& roomPayload) override;

    void CallCustomErrorListener(Skarn::Defines::ErrorCode errorCode, const std::string& msgName) override;

    // The typed push listeners registered by callback (see AgentHelper.h).
    ListenerRegistry& GetListenerRegistry() { return listenerRegistry; }

    // Events, in declaration order; handlers run in the order added.
    Interface::Event<Interface::DelUserOnLogin> onLoginListeners;
    Interface::Event<Interface::DelUserOnReconnect> onReconnectListeners;
    Interface::Event<Interface::DelUserOnMatchRoom> onMatchRoomListeners;
    Interface::Event<Interface::DelUserOnCreateRoom> onCreateRoomListeners;
    Interface::Event<Interface::DelUserOnJoinRoom> onJoinRoomListeners;
    Interface::Event<Interface::DelUserOnNamedRoom> onNamedRoomListeners;
    Interface::Event<Interface::DelUserOnMatchPartyStart> onMatchPartyStartListeners;
    Interface::Event<Interface::DelUserOnMatchPartyCancel> onMatchPartyCancelListeners;
    Interface::Event<Interface::DelUserOnMatchUserStart> onMatchUserStartListeners;
    Interface::Event<Interface::DelUserOnMatchUserDone> onMatchUserDoneListeners;
    Interface::Event<Interface::DelUserOnMatchUserTimeout> onMatchUserTimeoutListeners;
    Interface::Event<Interface::DelUserOnMatchUserCancel> onMatchUserCancelListeners;
    Interface::Event<Interface::DelUserOnLeaveRoom> onLeaveRoomListeners;
    Interface::Event<Interface::DelUserOnMoveChannel> onMoveChannelListeners;
    Interface::Event<Interface::DelUserOnMoveService> onMoveServiceListeners;
    Interface::Event<Interface::DelUserOnSnapshot> onSnapshotListeners;
    Interface::Event<Interface::DelUserOnErrorCommand> onErrorCommandListeners;
    Interface::Event<Interface::DelUserOnErrorCustomCommand> onErrorCustomCommandListeners;
    Interface::Event<Interface::DelUserOnLogout> onLogoutListeners;
    Interface::Event<Interface::DelUserOnNotice> onNoticeListeners;

private:
    std::string channelId;
    std::string userType;
    bool isLoggedIn = false;
    bool isJoinedRoom = false;
    std::optional<std::string> roomId;
    ListenerRegistry listenerRegistry;
    Registration sendEnableRegistration;
    Registration socketCloseRegistration;
};

}  // namespace Skarn::User
