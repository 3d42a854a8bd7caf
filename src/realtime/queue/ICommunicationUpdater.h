#pragma once
// What a disconnect, a received message, a time-out check and a ping tick
// mean: normal operation, or automatic reconnection.
//
// Threading: pump thread only. `OnConnect` and `OnDisconnect` run when the
// pump applies the socket's events (README.md), never on the socket's threads.
#include <cstdint>
#include <string>

#include "realtime/socket/ISkarnSocket.h"
#include "realtime/wire/InternalPacket.h"

namespace Skarn::Network {

class ICommunicationUpdater {
public:
    virtual ~ICommunicationUpdater() = default;
    virtual void Reset() = 0;
    virtual void OnConnect(std::int32_t connectSeq) = 0;
    virtual void OnDisconnect(const std::string& reason) = 0;
    virtual void ReceivePacket(InternalPacket& internalPacket) = 0;
    virtual void TimeoutCheck() = 0;
    virtual void SendPing() = 0;
    virtual void DispatchException(const Socket::SocketException& exception) = 0;
    // Stops any automatic reconnection under way (normal updater: nothing).
    virtual void CancelReconnect() {}
};

}  // namespace Skarn::Network
