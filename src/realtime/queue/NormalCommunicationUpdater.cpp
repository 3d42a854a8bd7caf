/*
 * Gives socket and pump events their meaning while no automatic reconnection is running. The end
 * of a connect attempt, good or bad, becomes an internal packet for the session agent, while the
 * loss of an established connection goes to that agent as a socket close. Received packets pass
 * straight to the agent they belong to. SendPing and TimeoutCheck share the ping count: one raises
 * it, the other closes the socket once it is too high, and Reset brings it back to 0.
 */
#include "realtime/queue/NormalCommunicationUpdater.h"

#include "internal.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Network {

namespace iproto = com::velgrin::skarn::internal::protocol;

InternalPacket NormalCommunicationUpdater::MakeInternalConnect(bool result, std::int32_t connectSeq) {
    iproto::InternalConnect message;
    message.set_result(result);
    Header header(RealtimeProtocols::kInternalProtoId, RealtimeProtocols::MessageIndexOf(iproto::InternalConnect::descriptor()));
    header.MutableBaseHeader().set_service_id(-1);
    // The connect sequence number takes the place of a request seq, so the result can be tied to
    // its attempt.
    header.MutableBaseHeader().set_seq(connectSeq);
    return InternalPacket(std::move(header),
                          Packet(RealtimeProtocols::kInternalProtoId, header.MsgIndex(), message.SerializeAsString()));
}

// The result is read from the socket now, so a connect event applied after the connection is
// already gone reports a failure.
void NormalCommunicationUpdater::OnConnect(std::int32_t connectSeq) {
    // A seq that is not positive: queued as a push for the session agent.
    core.agentManager().GetSessionAgent().Receive(MakeInternalConnect(core.communicator().IsConnected(), connectSeq));
}

void NormalCommunicationUpdater::OnDisconnect(const std::string& reason) {
    auto& communicator = core.communicator();
    // The exchange uses the flag up, so it silences one disconnect and the next is reported again.
    if (communicator.ExchangeForceDisconnect(false)) return;  // reported already
    const std::int32_t connectSeq = communicator.ConnectSeq();
    // A drop during a connect is a failed attempt, not a lost session, and takes the same path as
    // OnConnect with a false result. The flag is cleared before the agent hears of it.
    if (communicator.ExchangeConnecting(false)) {
        core.agentManager().GetSessionAgent().Receive(MakeInternalConnect(false, connectSeq));
        return;
    }
    core.agentManager().GetSessionAgent().InternalSocketClose(connectSeq, reason);
}

void NormalCommunicationUpdater::ReceivePacket(InternalPacket& internalPacket) {
    core.agentManager().FindAgent(internalPacket)->Receive(std::move(internalPacket));
}

void NormalCommunicationUpdater::TimeoutCheck() {
    auto& communicator = core.communicator();
    communicator.TimeoutAction();
    // The comparison is strict: with pingDisconnectCount 3, three unanswered pings are tolerated
    // and the check after the fourth closes the socket.
    if (core.agentManager().IsAuthenticate() && GetPingSendCount() > core.config().pingDisconnectCount) {
        core.Logger(LogLevel::Warn, "[Ping] " + std::to_string(GetPingSendCount()) +
                                        " pings without an answer; closing the socket");
        communicator.Close();
    }
}

void NormalCommunicationUpdater::SendPing() {
    const auto& config = core.config();
    if (!core.agentManager().IsAuthenticate() || config.pingInterval == 0) return;
    const double now = core.Now();
    // The first ping goes out at once, as no time is stored yet. With an interval of 5 and a ping
    // at 100.0, a tick at 104.9 returns here and one at 105.0 sends.
    if (PingSendTime && now - *PingSendTime < static_cast<double>(config.pingInterval)) return;
    core.agentManager().GetSessionAgent().Ping();
    PingSendTime = now;
    ++PingSendCount;
}

void NormalCommunicationUpdater::DispatchException(const Socket::SocketException& exception) {
    auto& communicator = core.communicator();
    // Closing a live socket raises a close event, which brings the disconnect. Without a
    // connection the end is reported directly, with the exception's text as the reason.
    if (communicator.IsConnected()) {
        communicator.Close();
    } else {
        communicator.onDisconnect(exception.what());
    }
}

}  // namespace Skarn::Network
