#include "realtime/queue/ReconnectCommunicationUpdater.h"

#include <memory>
#include <utility>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"
#include "realtime/queue/NormalCommunicationUpdater.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Network {

namespace proto = com::velgrin::skarn::common::protocol;
namespace iproto = com::velgrin::skarn::internal::protocol;

namespace {
template <typename T>
bool Is(const InternalPacket& packet, std::int32_t descId) {
    return packet.getHeader().DescId() == descId &&
           packet.getHeader().MsgIndex() == RealtimeProtocols::MessageIndexOf(T::descriptor());
}
}  // namespace

ReconnectCommunicationUpdater::ReconnectCommunicationUpdater(Internal::Core& core)
    : core(core),
      reconnectPacketManager(core, [this](InternalPacket& packet) { Dispatch(packet); }),
      reconnectHandler(core, reconnectPacketManager) {}

bool ReconnectCommunicationUpdater::NeedReconnect() const { return needReconnect; }

void ReconnectCommunicationUpdater::Touch() { lastReconnect = core.Now(); }

void ReconnectCommunicationUpdater::OnDisconnect(const std::string& reason) {
    auto& communicator = core.communicator();
    if (communicator.ExchangeForceDisconnect(false)) return;
    communicator.SetConnecting(false);
    if (reconnectHandler.GetRemainReconnectTryCount() < 0) reconnectHandler.Reset();
    const std::int32_t remain = reconnectHandler.GetRemainReconnectTryCount();
    if (remain < 1) {
        // Attempts used up: the disconnect the application sees at last.
        auto& session = core.agentManager().GetSessionAgent();
        session.SetAuthenticated(false);
        session.InternalSocketClose(communicator.ConnectSeq(), reason);
        communicator.SetNormalCommunicationUpdater();
        return;
    }
    const auto& config = core.config();
    const double now = core.Now();
    // Counted when the attempt is scheduled: the ping step numbers it from the
    // count when it starts it.
    reconnectHandler.SetRemainReconnectTryCount(remain - 1);
    needReconnect = true;
    // The first attempt of a disconnect is due at once.
    lastReconnect = remain == config.autoReconnectCount ? now - config.autoReconnectDelay : now;
    ReconnectMsg = "AutoReconnect - OnDisconnect : " + reason;
}

void ReconnectCommunicationUpdater::OnConnect(std::int32_t connectSeq) {
    auto packet = NormalCommunicationUpdater::MakeInternalConnect(core.communicator().IsConnected(), connectSeq);
    Touch();
    reconnectPacketManager.Receive(std::move(packet));
}

void ReconnectCommunicationUpdater::ReceivePacket(InternalPacket& internalPacket) {
    // Only an attempt's traffic is activity. While an attempt is merely
    // scheduled, what arrives is left over from the lost connection and must
    // not move the attempt's due time.
    if (!needReconnect) lastReconnect = core.Now();
    reconnectPacketManager.Receive(std::move(internalPacket));
}

void ReconnectCommunicationUpdater::Dispatch(InternalPacket& internalPacket) {
    if (Is<iproto::InternalConnect>(internalPacket, RealtimeProtocols::kInternalProtoId)) {
        reconnectHandler.Reconnect();
    } else if (Is<proto::ReconnectRes>(internalPacket, RealtimeProtocols::kBaseProtoId)) {
        reconnectHandler.Receive(internalPacket);
    } else {
        core.LvNetLogger(NetLogLevel::LV4, "AutoReconnect - ignore : " +
                                               core.MessageName(internalPacket.getHeader().DescId(),
                                                                internalPacket.getHeader().MsgIndex()));
    }
}

void ReconnectCommunicationUpdater::TimeoutCheck() {
    const double now = core.Now();
    // Only an attempt under way can time out; a scheduled one is waiting for
    // its delay.
    if (needReconnect || !lastReconnect || now - *lastReconnect <= core.config().autoReconnectTimeout) return;
    // Once per silence: the close this starts is applied after this step, and
    // must not be counted a second time by the next check.
    lastReconnect = now;
    core.LvNetLogger(NetLogLevel::LV4, "AutoReconnect - Timeout.");
    auto& communicator = core.communicator();
    if (communicator.IsConnected()) {
        communicator.Close();
    } else {
        // Through the communicator: the silent attempt ends here, once; a
        // close it raises later is not counted again.
        communicator.onDisconnect(ReasonTimeoutDisconnect);
    }
}

void ReconnectCommunicationUpdater::SendPing() {
    if (!needReconnect) return;
    if (!ReconnectMsg.empty()) core.LvNetLogger(NetLogLevel::LV4, std::exchange(ReconnectMsg, std::string()));
    const auto& config = core.config();
    const double now = core.Now();
    if (lastReconnect && now - *lastReconnect < config.autoReconnectDelay) return;
    // Taken before the attempt starts: an attempt that fails at once
    // schedules the next one (when its close is applied), and that must stand.
    needReconnect = false;
    lastReconnect = now;
    auto& communicator = core.communicator();
    if (config.flushOnAutoReconnect) communicator.FlushNetworkQueue();
    const std::int32_t attempt = reconnectHandler.AttemptNumber();
    core.LvNetLogger(NetLogLevel::LV4, "AutoReconnect - " + std::to_string(attempt));
    auto& session = core.agentManager().GetSessionAgent();
    session.OnReconnectStart(attempt);
    session.Reconnect();
}

void ReconnectCommunicationUpdater::DispatchException(const Socket::SocketException& exception) {
    auto& communicator = core.communicator();
    if (communicator.IsConnected()) {
        communicator.Close();
    } else {
        communicator.onDisconnect(exception.what());  // ends the attempt once (see TimeoutCheck)
    }
}

}  // namespace Skarn::Network
