/*
 * Fixes the signatures through which user events reach application code, and derives the matching
 * multicast event type from each callback type. Event<F> unpacks the parameters of a std::function
 * into a MulticastDelegate, so a callback type is the one place that sets what its event carries.
 * The interface methods repeat those parameters by hand and have to be changed along with them.
 * Most events lead with a result code of their own type; reconnect, match timeout and notice have
 * none, and the two error events carry an ErrorCode instead.
 */
#pragma once
// The user agent's events: one callback type and one one-method interface per
// event, all taking the user agent first. `IUserListener` combines the twenty.
//
// Threading: every event is raised on the pump thread, during
// `Connector::Update`, except the logout event of `Logout` while logged out,
// which is raised inside that call.
#include <functional>
#include <string>

#include "realtime/ErrorCode.h"
#include "realtime/MulticastDelegate.h"
#include "realtime/agents/UserDefines.h"
#include "realtime/wire/Payload.h"

namespace Skarn::User {
// Declared in its own namespace block so that the Interface namespace below can name it
// unqualified. References to an incomplete type are enough for the signatures here.
class UserAgent;
}

namespace Skarn::User::Interface {

using DelUserOnLogin = std::function<void(UserAgent&, Skarn::Defines::ResultCodeLogin result, const std::string& serviceName,
                                          const std::string& channelId, const std::string& message, const Payload& payload,
                                          bool isRelogined, const std::string& roomId, const Payload& roomPayload)>;
using DelUserOnReconnect = std::function<void(UserAgent&, const std::string& serviceName, const std::string& channelId,
                                              const Payload& payload, bool isRejoinedRoom, const std::string& roomId,
                                              const Payload& roomPayload)>;
using DelUserOnMatchRoom =
    std::function<void(UserAgent&, Skarn::Defines::ResultCodeMatchRoom result, const std::string& roomId, const Payload& payload)>;
using DelUserOnCreateRoom =
    std::function<void(UserAgent&, Skarn::Defines::ResultCodeCreateRoom result, const std::string& roomId, const Payload& payload)>;
using DelUserOnJoinRoom =
    std::function<void(UserAgent&, Skarn::Defines::ResultCodeJoinRoom result, const std::string& roomId, const Payload& payload)>;
using DelUserOnNamedRoom =
    std::function<void(UserAgent&, Skarn::Defines::ResultCodeNamedRoom result, const std::string& roomName, const Payload& payload)>;
using DelUserOnMatchPartyStart =
    std::function<void(UserAgent&, Skarn::Defines::ResultCodeMatchPartyStart result, const Payload& payload)>;
using DelUserOnMatchPartyCancel = std::function<void(UserAgent&, Skarn::Defines::ResultCodeMatchPartyCancel result)>;
using DelUserOnMatchUserStart =
    std::function<void(UserAgent&, Skarn::Defines::ResultCodeMatchUserStart result, const Payload& payload)>;
using DelUserOnMatchUserDone = std::function<void(UserAgent&, Skarn::Defines::ResultCodeMatchUserDone result, bool created,
                                                  const std::string& roomId, const Payload& payload)>;
using DelUserOnMatchUserTimeout = std::function<void(UserAgent&)>;
using DelUserOnMatchUserCancel = std::function<void(UserAgent&, Skarn::Defines::ResultCodeMatchUserCancel result)>;
using DelUserOnLeaveRoom = std::function<void(UserAgent&, Skarn::Defines::ResultCodeLeaveRoom result, bool force,
                                              const std::string& roomId, const Payload& payload)>;
using DelUserOnMoveChannel = std::function<void(UserAgent&, Skarn::Defines::ResultCodeMoveChannel result, bool force,
                                                const std::string& channelId, const Payload& payload)>;
using DelUserOnMoveService = std::function<void(UserAgent&, Skarn::Defines::ResultCodeMoveService result, bool force,
                                                const std::string& serviceName, const std::string& channelId,
                                                const std::string& userType, const Payload& payloadService,
                                                const Payload& payloadChannel)>;
using DelUserOnSnapshot = std::function<void(UserAgent&, Skarn::Defines::ResultCodeSnapshot result, const Payload& payload)>;
using DelUserOnErrorCommand = std::function<void(UserAgent&, Skarn::Defines::ErrorCode errorCode, Defines::Commands command)>;
using DelUserOnErrorCustomCommand =
    std::function<void(UserAgent&, Skarn::Defines::ErrorCode errorCode, const std::string& command)>;
using DelUserOnLogout =
    std::function<void(UserAgent&, Skarn::Defines::ResultCodeLogout result, bool force, const Payload& payload)>;
using DelUserOnNotice = std::function<void(UserAgent&, const std::string& message)>;

// The multicast event that holds handlers of a callback type.
template <typename F>
struct EventOf;
// Matches only a std::function that returns void. The primary template has no definition, so
// another kind of type fails to compile instead of yielding a wrong event. References and const
// are kept: DelUserOnNotice gives MulticastDelegate<UserAgent&, const std::string&>, so raising
// the event does not by itself require a copy of the message.
template <typename... Args>
struct EventOf<std::function<void(Args...)>> {
    using type = MulticastDelegate<Args...>;
};
// Saves writing typename and ::type at each use. F cannot be deduced through this alias, so the
// callback type has to be named, as in Event<DelUserOnLogin>.
template <typename F>
using Event = typename EventOf<F>::type;

class IUserOnLogin {
public:
    virtual ~IUserOnLogin() = default;
    // Three strings stand side by side, then come two payloads split by the flag and the room id.
    // Mixing up service, channel and message, or the two payloads, still compiles, so check the
    // order when forwarding.
    virtual void OnLogin(UserAgent& userAgent, Skarn::Defines::ResultCodeLogin result, const std::string& serviceName,
                         const std::string& channelId, const std::string& message, const Payload& payload, bool isRelogined,
                         const std::string& roomId, const Payload& roomPayload) = 0;
};
class IUserOnReconnect {
public:
    virtual ~IUserOnReconnect() = default;
    // Follows the order of OnLogin without the result and the message, and with isRejoinedRoom in
    // the place of isRelogined. With no result code, an implementation cannot read a failure from
    // the arguments.
    virtual void OnReconnect(UserAgent& userAgent, const std::string& serviceName, const std::string& channelId,
                             const Payload& payload, bool isRejoinedRoom, const std::string& roomId,
                             const Payload& roomPayload) = 0;
};
class IUserOnMatchRoom {
public:
    virtual ~IUserOnMatchRoom() = default;
    // Match, create and join share this shape, but each has its own result code type, so a class
    // that handles them together needs three overrides that may pass on to one helper.
    virtual void OnMatchRoom(UserAgent& userAgent, Skarn::Defines::ResultCodeMatchRoom result, const std::string& roomId,
                             const Payload& payload) = 0;
};
class IUserOnCreateRoom {
public:
    virtual ~IUserOnCreateRoom() = default;
    virtual void OnCreateRoom(UserAgent& userAgent, Skarn::Defines::ResultCodeCreateRoom result, const std::string& roomId,
                              const Payload& payload) = 0;
};
class IUserOnJoinRoom {
public:
    virtual ~IUserOnJoinRoom() = default;
    virtual void OnJoinRoom(UserAgent& userAgent, Skarn::Defines::ResultCodeJoinRoom result, const std::string& roomId,
                            const Payload& payload) = 0;
};
class IUserOnNamedRoom {
public:
    virtual ~IUserOnNamedRoom() = default;
    // Passes a room name where the match, create and join events pass a room id. Both are strings,
    // so a helper shared with those events would take the name for an id without a compile error.
    virtual void OnNamedRoom(UserAgent& userAgent, Skarn::Defines::ResultCodeNamedRoom result, const std::string& roomName,
                             const Payload& payload) = 0;
};
class IUserOnMatchUserStart {
public:
    virtual ~IUserOnMatchUserStart() = default;
    // Carries no room id; in the user match events the room id comes with OnMatchUserDone.
    virtual void OnMatchUserStart(UserAgent& userAgent, Skarn::Defines::ResultCodeMatchUserStart result,
                                  const Payload& payload) = 0;
};
class IUserOnMatchPartyStart {
public:
    virtual ~IUserOnMatchPartyStart() = default;
    // The party events consist of this one and the cancel. The header declares no party form of
    // the done and timeout events, so code that follows a party match has no such method to
    // override.
    virtual void OnMatchPartyStart(UserAgent& userAgent, Skarn::Defines::ResultCodeMatchPartyStart result,
                                   const Payload& payload) = 0;
};
class IUserOnMatchPartyCancel {
public:
    virtual ~IUserOnMatchPartyCancel() = default;
    virtual void OnMatchPartyCancel(UserAgent& userAgent, Skarn::Defines::ResultCodeMatchPartyCancel result) = 0;
};
class IUserOnMatchUserDone {
public:
    virtual ~IUserOnMatchUserDone() = default;
    // The created flag sits between the result and the room id, unlike in OnMatchRoom, so the two
    // handlers are not interchangeable.
    virtual void OnMatchUserDone(UserAgent& userAgent, Skarn::Defines::ResultCodeMatchUserDone result, bool created,
                                 const std::string& roomId, const Payload& payload) = 0;
};
class IUserOnMatchUserTimeout {
public:
    virtual ~IUserOnMatchUserTimeout() = default;
    // A timeout is an event of its own, with nothing but the agent as argument. A listener that
    // tracks a pending match has to clear its state here as well as in the done and cancel
    // handlers.
    virtual void OnMatchUserTimeout(UserAgent& userAgent) = 0;
};
class IUserOnMatchUserCancel {
public:
    virtual ~IUserOnMatchUserCancel() = default;
    virtual void OnMatchUserCancel(UserAgent& userAgent, Skarn::Defines::ResultCodeMatchUserCancel result) = 0;
};
class IUserOnSnapshot {
public:
    virtual ~IUserOnSnapshot() = default;
    virtual void OnSnapshot(UserAgent& userAgent, Skarn::Defines::ResultCodeSnapshot result, const Payload& payload) = 0;
};
class IUserOnErrorCommand {
public:
    virtual ~IUserOnErrorCommand() = default;
    // Both error events name their method OnError. A class that declares only one of them hides
    // the other and, when it derives from IUserListener, stays abstract.
    virtual void OnError(UserAgent& userAgent, Skarn::Defines::ErrorCode errorCode, Defines::Commands command) = 0;
};
class IUserOnErrorCustomCommand {
public:
    virtual ~IUserOnErrorCustomCommand() = default;
    virtual void OnError(UserAgent& userAgent, Skarn::Defines::ErrorCode errorCode, const std::string& command) = 0;
};
class IUserOnLogout {
public:
    virtual ~IUserOnLogout() = default;
    // Because Logout can raise this event before it returns, a handler may run in the middle of
    // the caller's own code. Callers should have their state ready before they call Logout, and
    // should not hold a non-recursive lock that the handler also takes.
    virtual void OnLogout(UserAgent& userAgent, Skarn::Defines::ResultCodeLogout result, bool force,
                          const Payload& payload) = 0;
};
class IUserOnLeaveRoom {
public:
    virtual ~IUserOnLeaveRoom() = default;
    // Here, as in the logout and the two move events, the force flag directly follows the result.
    virtual void OnLeaveRoom(UserAgent& userAgent, Skarn::Defines::ResultCodeLeaveRoom result, bool force,
                             const std::string& roomId, const Payload& payload) = 0;
};
class IUserOnMoveChannel {
public:
    virtual ~IUserOnMoveChannel() = default;
    virtual void OnMoveChannel(UserAgent& userAgent, Skarn::Defines::ResultCodeMoveChannel result, bool force,
                               const std::string& channelId, const Payload& payload) = 0;
};
class IUserOnMoveService {
public:
    virtual ~IUserOnMoveService() = default;
    // The most error-prone signature to forward: service, channel and user type are adjacent
    // strings, and the service payload comes directly before the channel payload. An exchange
    // within either group compiles silently.
    virtual void OnMoveService(UserAgent& userAgent, Skarn::Defines::ResultCodeMoveService result, bool force,
                               const std::string& serviceName, const std::string& channelId, const std::string& userType,
                               const Payload& payloadService, const Payload& payloadChannel) = 0;
};
class IUserOnNotice {
public:
    virtual ~IUserOnNotice() = default;
    // Has neither a result nor a payload; the text is the whole event.
    virtual void OnNotice(UserAgent& userAgent, const std::string& message) = 0;
};

// Adds no members of its own, so a concrete class has to override all twenty methods. Code that
// wants a single event can implement that one interface instead. Calling OnError through this type
// is ambiguous, since two bases declare it; cast to the wanted base first. A class that also
// inherits one of these interfaces directly would hold that base twice, because the inheritance is
// not virtual.
class IUserListener : public IUserOnLogin,
                      public IUserOnReconnect,
                      public IUserOnMatchRoom,
                      public IUserOnCreateRoom,
                      public IUserOnJoinRoom,
                      public IUserOnNamedRoom,
                      public IUserOnMatchUserStart,
                      public IUserOnMatchPartyStart,
                      public IUserOnMatchPartyCancel,
                      public IUserOnMatchUserDone,
                      public IUserOnMatchUserTimeout,
                      public IUserOnMatchUserCancel,
                      public IUserOnSnapshot,
                      public IUserOnErrorCommand,
                      public IUserOnErrorCustomCommand,
                      public IUserOnLogout,
                      public IUserOnLeaveRoom,
                      public IUserOnMoveChannel,
                      public IUserOnMoveService,
                      public IUserOnNotice {};

}  // namespace Skarn::User::Interface
