/*
 * Gives application code two ways to receive session events: a std::function for one event, or an
 * interface whose method is overridden. SessionAgent::AddSessionListener joins the two by wrapping
 * an ISessionListener in one lambda per event, and these lambdas forward their arguments by
 * position. A callback type and its interface method therefore have to keep the same parameters in
 * the same order. Strings, lists and payloads arrive as const references, so a handler that needs
 * them after it returns should copy them.
 */
#pragma once
// The session agent's events: one callback type and one one-method interface
// per event, all taking the session agent first. `ISessionListener` combines
// the nine.
//
// Threading: every event is raised on the pump thread during
// `Connector::Update`; none is raised inside the call that caused it.
#include <functional>
#include <string>
#include <vector>

#include "realtime/ErrorCode.h"
#include "realtime/agents/SessionDefines.h"
#include "realtime/wire/Payload.h"

namespace Skarn::Session {

// A forward declaration is enough because the agent appears here only as a reference. A handler
// that calls the agent needs the full class definition.
class SessionAgent;

// One user that the server reports as logged in under the account.
class LoginedUserInfo {
public:
    // Takes four strings in a row, so swapped arguments still compile; keep the order service, sub
    // id, user type, channel. Taking them by value lets a caller move its strings in.
    LoginedUserInfo(std::string serviceName, std::string subId, std::string userType, std::string channelId)
        : ServiceName(std::move(serviceName)), SubId(std::move(subId)), UserType(std::move(userType)),
          ChannelId(std::move(channelId)) {}
    // Const members make an entry copyable but not assignable. A vector of entries can grow, but
    // erasing from its middle or sorting it does not compile, and moving an entry copies its
    // strings.
    const std::string ServiceName;
    const std::string SubId;
    const std::string UserType;
    const std::string ChannelId;
};

}  // namespace Skarn::Session

namespace Skarn::Session::Interface {

using DelSessionOnConnect = std::function<void(SessionAgent&, Skarn::Defines::ResultCodeConnect result)>;
using DelSessionOnReconnectStart = std::function<void(SessionAgent&, std::int32_t reconnectNo)>;
using DelSessionOnReconnectFinish = std::function<void(SessionAgent&, std::int32_t reconnectNo, const Payload& payload)>;
using DelSessionOnAuthentication =
    std::function<void(SessionAgent&, Skarn::Defines::ResultCodeAuth result,
                       const std::vector<LoginedUserInfo>& loginedUserInfoList, const std::string& message,
                       const Payload& payload)>;
using DelSessionOnChannelList = std::function<void(SessionAgent&, Skarn::Defines::ResultCodeChannelList result,
                                                   const std::vector<std::string>& channelIdList)>;
using DelSessionOnChannelInfo = std::function<void(SessionAgent&, Skarn::Defines::ResultCodeChannelInfo result,
                                                   const std::vector<Payload>& channelInfoList)>;
using DelSessionOnDisconnect =
    std::function<void(SessionAgent&, const std::string& reason, bool force, const Payload& payload)>;
using DelSessionOnErrorCommand =
    std::function<void(SessionAgent&, Skarn::Defines::ErrorCode errorCode, Defines::Commands commands)>;
using DelSessionOnErrorCustomCommand =
    std::function<void(SessionAgent&, Skarn::Defines::ErrorCode errorCode, const std::string& command)>;

class ISessionOnConnect {
public:
    virtual ~ISessionOnConnect() = default;
    // The matching callback type, DelSessionOnConnect, is also the type of the handler that
    // SessionAgent::Connect takes for a single attempt.
    virtual void OnConnect(SessionAgent& session, Skarn::Defines::ResultCodeConnect result) = 0;
};
class ISessionOnReconnectStart {
public:
    virtual ~ISessionOnReconnectStart() = default;
    virtual void OnReconnectStart(SessionAgent& session, std::int32_t reconnectNo) = 0;
};
class ISessionOnReconnectFinish {
public:
    virtual ~ISessionOnReconnectFinish() = default;
    virtual void OnReconnectFinish(SessionAgent& session, std::int32_t reconnectNo, const Payload& payload) = 0;
};
class ISessionOnAuthentication {
public:
    virtual ~ISessionOnAuthentication() = default;
    virtual void OnAuthentication(SessionAgent& session, Skarn::Defines::ResultCodeAuth result,
                                  const std::vector<LoginedUserInfo>& loginedUserInfoList, const std::string& message,
                                  const Payload& payload) = 0;
};
class ISessionOnChannelList {
public:
    virtual ~ISessionOnChannelList() = default;
    virtual void OnChannelList(SessionAgent& session, Skarn::Defines::ResultCodeChannelList result,
                               const std::vector<std::string>& channelIdList) = 0;
};
class ISessionOnChannelInfo {
public:
    virtual ~ISessionOnChannelInfo() = default;
    virtual void OnChannelInfo(SessionAgent& session, Skarn::Defines::ResultCodeChannelInfo result,
                               const std::vector<Payload>& channelInfoList) = 0;
};
class ISessionOnDisconnect {
public:
    virtual ~ISessionOnDisconnect() = default;
    virtual void OnDisconnect(SessionAgent& session, const std::string& reason, bool force, const Payload& payload) = 0;
};
class ISessionOnErrorCommand {
public:
    virtual ~ISessionOnErrorCommand() = default;
    // Shares its name with the custom-command OnError and differs only in the last parameter, an
    // enumerated command here and a message name there.
    virtual void OnError(SessionAgent& session, Skarn::Defines::ErrorCode errorCode, Defines::Commands commands) = 0;
};
class ISessionOnErrorCustomCommand {
public:
    virtual ~ISessionOnErrorCustomCommand() = default;
    virtual void OnError(SessionAgent& session, Skarn::Defines::ErrorCode errorCode, const std::string& command) = 0;
};

// A concrete listener must override all nine methods, since each base is pure virtual. An event
// added here breaks existing listeners at compile time, but nothing forces AddSessionListener to
// subscribe it, so change both together. OnError comes from two bases, so a call through this type
// is ambiguous until the pointer is cast to one of them.
class ISessionListener : public ISessionOnConnect,
                         public ISessionOnReconnectStart,
                         public ISessionOnReconnectFinish,
                         public ISessionOnAuthentication,
                         public ISessionOnChannelList,
                         public ISessionOnChannelInfo,
                         public ISessionOnDisconnect,
                         public ISessionOnErrorCommand,
                         public ISessionOnErrorCustomCommand {};

}  // namespace Skarn::Session::Interface
