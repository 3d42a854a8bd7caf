#pragma once
// The reconnect command: sends `ReconnectReq` (the stored authentication
// data and every logged-in user) on the reconnect updater's own request
// queue, and applies the `ReconnectRes`.
//
// Threading: pump thread only.
#include <cstdint>

#include "realtime/wire/InternalPacket.h"

namespace Skarn::Internal {
class Core;
}

namespace Skarn::Network {

class PacketManager;

class ReconnectHandler {
public:
    ReconnectHandler(Internal::Core& core, PacketManager& packetManager) : core(core), packetManager(packetManager) {}

    // Attempts left = `autoReconnectCount` when at least 1, else -1 (none).
    void Reset();
    void CancelReconnect() { RemainReconnectTryCount = -1; }
    // Queues the `ReconnectReq` (no callback; the reply reaches `Receive`
    // through the updater's dispatch).
    void Reconnect();
    // Applies a `ReconnectRes`: on success the session and every user agent
    // write their request in flight again, the reconnect events are raised,
    // the users' room state is restored and normal operation resumes; on a
    // failure (or a body that does not parse) the connection is closed
    // without reconnecting.
    void Receive(InternalPacket& internalPacket);

    std::int32_t GetRemainReconnectTryCount() const { return RemainReconnectTryCount; }
    void SetRemainReconnectTryCount(std::int32_t value) { RemainReconnectTryCount = value; }
    // 1 for the first attempt of a disconnect.
    std::int32_t AttemptNumber() const;

private:
    Internal::Core& core;
    PacketManager& packetManager;
    std::int32_t RemainReconnectTryCount = -1;
};

}  // namespace Skarn::Network
