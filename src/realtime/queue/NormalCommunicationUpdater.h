#pragma once
// Normal operation: received messages go to their agents, request time-outs
// are checked, pings go out every `pingInterval` seconds once the session is
// authenticated, and the socket is closed when more than
// `pingDisconnectCount` pings went out with no byte received since.
//
// Threading: pump thread only (see ICommunicationUpdater.h).
#include <cstdint>
#include <optional>

#include "realtime/queue/ICommunicationUpdater.h"

namespace Skarn::Internal {
class Core;
}

namespace Skarn::Network {

class NormalCommunicationUpdater final : public ICommunicationUpdater {
public:
    explicit NormalCommunicationUpdater(Internal::Core& core) : core(core) {}

    // Ping count back to 0 (every chunk of received bytes does it).
    void Reset() override { PingSendCount = 0; }
    void OnConnect(std::int32_t connectSeq) override;
    void OnDisconnect(const std::string& reason) override;
    void ReceivePacket(InternalPacket& internalPacket) override;
    void TimeoutCheck() override;
    void SendPing() override;
    void DispatchException(const Socket::SocketException& exception) override;

    std::int32_t GetPingSendCount() const { return PingSendCount; }

    // The internal packet an ended connect attempt becomes.
    static InternalPacket MakeInternalConnect(bool result, std::int32_t connectSeq);

private:
    Internal::Core& core;
    // Clock reading of the last ping; none before the first.
    std::optional<double> PingSendTime;
    std::int32_t PingSendCount = 0;
};

}  // namespace Skarn::Network
