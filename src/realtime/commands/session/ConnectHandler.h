#pragma once
// `CONNECT`: opens the socket with a fresh (negative) connect sequence number
// and reports the internal connect result to the listeners and the attempt's
// one-shot callback.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/InstantListener.h"
#include "realtime/commands/session/SessionCommandHandler.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/ISkarnSocket.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Session {

class ConnectHandler final : public SessionCommandHandler {
public:
    ConnectHandler(Internal::Core& core, SessionAgent& session) : SessionCommandHandler(core, session) {
        AgentHelper::AddPacketListener<iproto::InternalConnect>(
            session, [this](Network::InternalPacket& packet) { OnConnectResult(packet); });
    }
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<iproto::InternalConnect>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<iproto::InternalConnect>(); }
    std::int32_t GetRequestDescId() const override { return RealtimeProtocols::kInternalProtoId; }
    std::int32_t GetResponseDescId() const override { return RealtimeProtocols::kInternalProtoId; }
    Defines::Commands GetCommand() const override { return Defines::Commands::CONNECT; }

    bool Attempt(Interface::DelSessionOnConnect onConnect) {
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Connect] called");
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Connect] " + ip + ":" + std::to_string(port));
        auto& communicator = core.communicator();
        if (communicator.IsConnecting() || communicator.IsConnected()) {
            const auto code = communicator.IsConnecting() ? Skarn::Defines::ResultCodeConnect::CONNECT_ALREADY_REQUEST
                                                          : Skarn::Defines::ResultCodeConnect::CONNECT_ALREADY_CONNECTED;
            sessionAgent.onConnectListeners.Invoke(sessionAgent, code);
            if (onConnect) onConnect(sessionAgent, code);
            return false;
        }
        const std::int32_t seq = --connect_seq;
        connectInstantListener.AddInstantHandler(seq, std::move(onConnect));
        // A forced-close mark whose socket event never came must not swallow
        // the close of this new connection.
        communicator.SetForceDisconnect(false);
        if (iSkarnSocket) {
            communicator.Connect(seq, ip, port, iSkarnSocket);
        } else {
            communicator.Connect(seq, ip, port);
        }
        return true;
    }

    std::string ip;
    std::int32_t port = 0;
    std::shared_ptr<Socket::ISkarnSocket> iSkarnSocket;
    std::int32_t connect_seq = -1;

private:
    void OnConnectResult(Network::InternalPacket& packet) {
        iproto::InternalConnect message;
        const bool ok = PacketHelper::Parse(packet.getBytes(), message) && message.result();
        const std::int32_t seq = packet.Seq();
        Skarn::Defines::ResultCodeConnect code = Skarn::Defines::ResultCodeConnect::CONNECT_SUCCESS;
        if (!ok) {
            sessionAgent.endedConnectSeq = seq;
            core.communicator().Clear();
            code = Skarn::Defines::ResultCodeConnect::CONNECT_FAIL;
        }
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Connect] seq " + std::to_string(seq) + " result " +
                                                       std::to_string(static_cast<int>(code)));
        sessionAgent.onConnectListeners.Invoke(sessionAgent, code);
        connectInstantListener.CallInstantListener(seq, sessionAgent, code);
    }

    Network::InstantListener<SessionAgent&, Skarn::Defines::ResultCodeConnect> connectInstantListener;
};

}  // namespace Skarn::Session
