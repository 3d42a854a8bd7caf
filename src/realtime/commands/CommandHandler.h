#pragma once
// One base-protocol command of an agent: the request it sends, the response
// or notice it handles, and its reaction to an error reply or a time-out.
//
// A handler is found by (file id, msg index) of its messages; the defaults
// say both live in base.proto. Threading: pump thread only.
#include <cstdint>

#include "realtime/ErrorCode.h"
#include "realtime/queue/PacketManager.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Internal {
class Core;
}

namespace Skarn {

class Agent;
class Packet;

class CommandHandler {
public:
    CommandHandler(Internal::Core& core, Agent& agent) : core(core), agent(agent) {}
    virtual ~CommandHandler() = default;

    virtual std::int32_t GetRequestPacketIndex() const = 0;
    virtual std::int32_t GetResponsePacketIndex() const = 0;
    // `TIMEOUT` for an expired request, `SYSTEM_ERROR` for an error reply.
    virtual void OnError(Defines::ErrorCode errorCode) = 0;

    // File ids of the request and the response (base.proto unless overridden).
    virtual std::int32_t GetRequestDescId() const { return RealtimeProtocols::kBaseProtoId; }
    virtual std::int32_t GetResponseDescId() const { return RealtimeProtocols::kBaseProtoId; }

    // The agent's request; the seq, or -1 when the gate refused it.
    std::int32_t Request(const Packet& packet, Network::PacketManager::ResponseCallback callback);

protected:
    Internal::Core& core;
    Agent& agent;
};

}  // namespace Skarn
