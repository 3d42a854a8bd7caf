#pragma once
// The base of the user agent's command handlers: an error reply or an expired
// request of the command raises the agent's error event with the command id.
// `UserCommandHandlerOf` fixes the command's request and response (or push)
// messages of base.proto, which the agent's error routing matches.
//
// Threading: pump thread only.
#include <optional>
#include <string>

#include "realtime/agents/Agent.h"
#include "realtime/agents/UserDefines.h"
#include "realtime/commands/CommandHandler.h"
#include "realtime/wire/InternalPacket.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::User {

class UserAgent;

class UserCommandHandler : public CommandHandler {
public:
    UserCommandHandler(Internal::Core& core, UserAgent& userAgent);

    void OnError(Skarn::Defines::ErrorCode errorCode) override;
    virtual Defines::Commands GetCommand() const = 0;

protected:
    // The body parsed as T. A body that does not parse is reported as a
    // system error of this command (state untouched, callback dropped).
    template <typename T>
    std::optional<T> Read(Network::InternalPacket& packet) {
        auto message = PacketHelper::GetMessage<T>(packet.getPacket());
        if (!message) ReportUnreadable(T::descriptor()->name());
        return message;
    }
    void ReportUnreadable(const std::string& messageName);
    void Trace(const std::string& text);

    UserAgent& userAgent;
};

template <typename Request, typename Response, Defines::Commands Command>
class UserCommandHandlerOf : public UserCommandHandler {
public:
    using UserCommandHandler::UserCommandHandler;
    std::int32_t GetRequestPacketIndex() const override { return RealtimeProtocols::MessageIndexOf(Request::descriptor()); }
    std::int32_t GetResponsePacketIndex() const override { return RealtimeProtocols::MessageIndexOf(Response::descriptor()); }
    Defines::Commands GetCommand() const override { return Command; }
};

// A command that is a server push: registers itself, when made, as the agent's
// listener for the push and hands each one that parses to `OnPush`. A push
// whose header carries an error goes to `OnError` instead (error routing).
// Its request is the push itself unless the command answers with another
// message (`Request`).
template <typename Push, Defines::Commands Command, typename Request = Push>
class UserPushHandler : public UserCommandHandlerOf<Request, Push, Command> {
public:
    UserPushHandler(Internal::Core& core, UserAgent& userAgent);

protected:
    virtual void OnPush(const Push& push) = 0;
};

}  // namespace Skarn::User

namespace Skarn::User {

template <typename Push, Defines::Commands Command, typename Request>
UserPushHandler<Push, Command, Request>::UserPushHandler(Internal::Core& core, UserAgent& userAgent)
    : UserCommandHandlerOf<Request, Push, Command>(core, userAgent) {
    Agent& agent = this->agent;
    agent.GetPacketDispatcher().AddListener(RealtimeProtocols::ProtocolIdOf(Push::descriptor()),
                                            RealtimeProtocols::MessageIndexOf(Push::descriptor()),
                                            [this](Network::InternalPacket& packet) {
                                                if (auto push = this->template Read<Push>(packet)) OnPush(*push);
                                            });
}

}  // namespace Skarn::User
