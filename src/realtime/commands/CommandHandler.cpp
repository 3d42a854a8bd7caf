#include "realtime/commands/CommandHandler.h"

#include "realtime/agents/Agent.h"

namespace Skarn {

std::int32_t CommandHandler::Request(const Packet& packet, Network::PacketManager::ResponseCallback callback) {
    Packet copy = packet;
    return agent.InternalRequest(copy, std::move(callback));
}

}  // namespace Skarn
