#pragma once
// Automatic reconnection. Made current by the communicator on a disconnect
// while the session is authenticated, `autoReconnectCount` > 0 and a user
// agent is logged in. It reopens the socket to the last address up to
// `autoReconnectCount` times, `autoReconnectDelay` seconds apart (the first at
// once), each attempt failing after `autoReconnectTimeout` seconds without
// activity; on the new socket it sends `ReconnectReq` and, on success,
// restores the users and resumes normal operation. When the attempts are used
// up the session agent gets the socket-close notice of a normal disconnect.
//
// While current: no pings, no request time-outs, and every received message
// goes to this updater's own request queue; anything but the connect result
// and the `ReconnectRes` is logged and dropped. A message counts as activity
// (it holds off `autoReconnectTimeout`) only while an attempt is under way; one
// that arrives while the next attempt is merely scheduled is left over from
// the lost connection and does not postpone that attempt.
//
// The communicator makes it at start-up, with the normal updater; its request
// queue is the second in the communicator's list, after the session agent's.
//
// Threading: pump thread only, like every updater (ICommunicationUpdater.h);
// its clock reads happen there too.
#include <cstdint>
#include <optional>
#include <string>

#include "realtime/commands/session/ReconnectHandler.h"
#include "realtime/queue/ICommunicationUpdater.h"
#include "realtime/queue/PacketManager.h"

namespace Skarn::Internal {
class Core;
}

namespace Skarn::Network {

class ReconnectCommunicationUpdater final : public ICommunicationUpdater {
public:
    static constexpr const char* ReasonAutoReconnectFormat = "AutoReconnect - OnDisconnect : {0}";
    static constexpr const char* ReasonTimeoutDisconnect = "Time Out";

    explicit ReconnectCommunicationUpdater(Internal::Core& core);

    void Reset() override { reconnectHandler.Reset(); }
    void CancelReconnect() override { reconnectHandler.CancelReconnect(); }
    void OnConnect(std::int32_t connectSeq) override;
    void OnDisconnect(const std::string& reason) override;
    void ReceivePacket(InternalPacket& internalPacket) override;
    void TimeoutCheck() override;
    void SendPing() override;
    void DispatchException(const Socket::SocketException& exception) override;

    ReconnectHandler& GetReconnectHandler() { return reconnectHandler; }
    PacketManager& GetPacketManager() { return reconnectPacketManager; }
    bool NeedReconnect() const;

private:
    void Dispatch(InternalPacket& internalPacket);
    void Touch();

    Internal::Core& core;
    bool needReconnect = false;
    std::string ReconnectMsg;
    std::optional<double> lastReconnect;  // none until the first disconnect here
    PacketManager reconnectPacketManager;
    ReconnectHandler reconnectHandler;
};

}  // namespace Skarn::Network
