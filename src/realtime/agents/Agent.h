#pragma once
// The common base of the session agent and the user agents: one logical
// conversation with the server. It stamps outgoing packets with its service
// id, sub id and file id, owns its request queue, listener table and command
// handlers, expands MultiMessages and routes time-outs and error replies to
// its command handlers.
//
// Threading: pump thread only (README.md), internal packets of socket events
// included: the pump makes them when it applies the socket's events.
//
// Subclasses: add command handlers and set service name and sub id in their
// constructor; implement `CallCustomTimeoutListener`.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "realtime/ErrorCode.h"
#include "realtime/LogLevel.h"
#include "realtime/commands/CommandManager.h"
#include "realtime/queue/PacketDispatcher.h"
#include "realtime/queue/PacketManager.h"
#include "realtime/wire/InternalPacket.h"
#include "realtime/wire/Packet.h"
#include "realtime/wire/Payload.h"

namespace Skarn::Internal {
class Core;
}

namespace Skarn {

class Agent {
public:
    explicit Agent(Internal::Core& core);
    virtual ~Agent() = default;
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    void SetAccountId(const std::string& accountId);
    void SetSubId(const std::string& subId);
    void SetServiceName(const std::string& name) { serviceName = name; }
    // The name the service map gives the id; throws `InvalidServeiceId`.
    void SetServiceName(std::int32_t serviceId);

    const std::string& GetServiceName() const { return serviceName; }
    const std::string& GetAccountId() const { return accountId; }
    const std::string& GetSubId() const { return subId; }
    const std::string& GetUserId() const { return userId; }
    // The service map's id for the agent's name; throws `InvalidServiceName`.
    std::int32_t GetServiceId() const;

    // Stamps the packet and queues it as a request. Returns the seq, or -1
    // when the gate refused it (the callback is then never called). Throws
    // `InvalidServiceName` or `FrameSizeException`; nothing is queued then.
    std::int32_t InternalRequest(Packet& packet, Network::PacketManager::ResponseCallback responseCallback);
    // Stamps the packet and writes it one-way at once; whether it was written.
    bool Send(Packet& packet);
    // A received or synthesized message for this agent.
    void Receive(Network::InternalPacket internalPacket);
    void ResendWaitingRequest();

    template <typename T>
    T& AddCommandHandler(std::unique_ptr<T> handler) {
        return commandManager.AddCommandHandler(std::move(handler));
    }
    template <typename T>
    T* GetCommandHandler() const {
        return commandManager.GetCommandHandler<T>();
    }
    const CommandManager& GetCommandManager() const { return commandManager; }

    // An expired request of a library message: the handler of that request
    // gets TIMEOUT. False when no handler matches.
    bool OnTimeout(std::int32_t descId, std::int32_t msgIndex);
    // An expired request of any other file.
    void OnCustomTimeout(const std::string& command) { CallCustomTimeoutListener(command); }
    // An error reply of a library message: the handler of that response gets
    // the code. False when no handler matches.
    bool OnErrorCommand(std::int32_t descId, std::int32_t msgIndex, Defines::ErrorCode errorCode);

    // Raises the agent's custom-command error listeners: a request of another
    // file expired (TIMEOUT), or a message of another file that no request
    // waits for carries an error in its header (SYSTEM_ERROR).
    virtual void CallCustomErrorListener(Defines::ErrorCode errorCode, const std::string& msgName) = 0;
    void CallCustomTimeoutListener(const std::string& msgName) {
        CallCustomErrorListener(Defines::ErrorCode::TIMEOUT, msgName);
    }
    // User agents: logged in on the current connection.
    virtual bool IsLoggedIn() const { return false; }
    // User agents: the socket closed; forget login and room state.
    virtual void OnSocketClosed() {}

    // What an automatic reconnect request names for a logged-in user.
    struct ReconnectUser {
        std::string userType;
        std::string channelId;
    };
    // User agents: the user to restore when logged in, else nothing.
    virtual std::optional<ReconnectUser> GetReconnectUser() const { return std::nullopt; }
    // User agents: the server restored the user after an automatic reconnect:
    // raise the reconnect events, then take `rejoined` / `roomId` as the room
    // state.
    virtual void OnReconnected(const std::string& /*serviceName*/, const std::string& /*channelId*/,
                               const Payload& /*payload*/, bool /*rejoined*/, const std::string& /*roomId*/,
                               const Payload& /*roomPayload*/) {}

    void LvNetLogger(NetLogLevel level, const std::string& text);

    Network::PacketManager& GetPacketManager() { return packetManager; }
    Network::PacketDispatcher& GetPacketDispatcher() { return packetDispatcher; }
    Internal::Core& GetCore() { return core; }

protected:
    void GenerateUserID();
    // The dispatch function of the packet manager.
    void DispatchPacket(Network::InternalPacket& internalPacket);
    void SingleDispatch(Network::InternalPacket& internalPacket);
    void Stamp(Packet& packet) const;

    Internal::Core& core;
    Network::PacketDispatcher packetDispatcher;
    CommandManager commandManager;
    Network::PacketManager packetManager;
    std::string accountId;
    std::string serviceName;
    std::string subId;
    std::string userId;
};

}  // namespace Skarn
