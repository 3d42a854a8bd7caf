#pragma once
// Normal operation: received messages go to their agents, request time-outs
// are checked, pings go out every `pingInterval` seconds once the session is
// authenticated, and the socket is closed when more than
// `pingDisconnectCount` pings went out with no byte received since.
//
// Threading: see ICommunicationUpdater.h. The ping count is reset by the
// socket's receive thread, so it is atomic.
#include <atomic>
#include <cstdint>
#include <optional>

#include "realtime/ICommunicationUpdater.h"

namespace Skarn::Internal {
class Core;
}

namespace Skarn::Network {

class NormalCommunicationUpdater final : public ICommunicationUpdater {
public:
    explicit NormalCommunicationUpdater(Internal::Core& core) : core(core) {}

    // Ping count back to 0 (any thread).
    void Reset() override { PingSendCount.store(0, std::memory_order_release); }
    void OnConnect(std::int32_t connectSeq) override;
    void OnDisconnect(const std::string& reason) override;
    void ReceivePacket(InternalPacket& internalPacket) override;
    void TimeoutCheck() override;
    void SendPing() override;
    void DispatchException(const Socket::SocketException& exception) override;

    std::int32_t GetPingSendCount() const { return PingSendCount.load(std::memory_order_acquire); }

    // The internal packet an ended connect attempt becomes.
    static InternalPacket MakeInternalConnect(bool result, std::int32_t connectSeq);

private:
    Internal::Core& core;
    // Clock reading of the last ping; none before the first (pump thread).
    std::optional<double> PingSendTime;
    std::atomic<std::int32_t> PingSendCount{0};
};

}  // namespace Skarn::Network
