#pragma once
// The reconnect command: sends `ReconnectReq` (the stored authentication
// data and every logged-in user) on the reconnect updater's own request
// queue, and applies the `ReconnectRes`.
//
// Threading: `Reset`, `CancelReconnect` and the attempt count may be used
// from the socket's thread (the updater's `OnDisconnect`); the count is
// atomic. `Reconnect` and `Receive` run on the pump thread.
#include <atomic>
#include <cstdint>

#include "realtime/InternalPacket.h"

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
    void CancelReconnect() { RemainReconnectTryCount.store(-1, std::memory_order_release); }
    // Queues the `ReconnectReq` (no callback; the reply reaches `Receive`
    // through the updater's dispatch).
    void Reconnect();
    // Applies a `ReconnectRes`: on success the session and every user agent
    // write their request in flight again, the reconnect events are raised,
    // the users' room state is restored and normal operation resumes; on a
    // failure (or a body that does not parse) the connection is closed
    // without reconnecting.
    void Receive(InternalPacket& internalPacket);

    std::int32_t GetRemainReconnectTryCount() const { return RemainReconnectTryCount.load(std::memory_order_acquire); }
    void SetRemainReconnectTryCount(std::int32_t value) { RemainReconnectTryCount.store(value, std::memory_order_release); }
    // 1 for the first attempt of a disconnect.
    std::int32_t AttemptNumber() const;

private:
    Internal::Core& core;
    PacketManager& packetManager;
    std::atomic<std::int32_t> RemainReconnectTryCount{-1};
};

}  // namespace Skarn::Network
