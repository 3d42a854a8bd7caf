#pragma once
// The application's small interface to an agent: requests whose callback gets
// the reply packet, and listeners for server pushes by message type.
//
// Threading: pump thread only. Callbacks and listeners run on the pump thread
// during `Connector::Update`, never inside the call that registered them.
//
// A listener is identified by the token `AddListener` returns; keep it to
// remove the listener again.
#include <cstdint>
#include <functional>
#include <utility>

#include "realtime/Agent.h"
#include "realtime/ErrorCode.h"
#include "realtime/PacketHelper.h"
#include "realtime/RealtimeProtocols.h"

namespace Skarn {

class AgentHelper {
public:
    // Called once with the agent, the reply packet and the reply header's
    // error: SUCCESS, or SYSTEM_ERROR when the server answered this request
    // with an error (the packet's body then carries whatever the server sent).
    using ResponseAction = std::function<void(Agent&, Packet&, Defines::ErrorCode)>;

    struct ListenerToken {
        std::int32_t descId = 0;
        std::int32_t msgIndex = 0;
        Network::PacketDispatcher::ListenerId id = 0;
        explicit operator bool() const { return id != 0; }
    };

    // Queues `packet` as a request of `agent`. False when the gate refused it:
    // `action` is then never called, so a caller that blocks input must
    // unblock here. An expired request does not call `action` either; its
    // expiry reaches the agent's custom-command error listeners.
    static bool Request(Agent& agent, Packet packet, ResponseAction action) {
        Agent* target = &agent;
        const std::int32_t seq = agent.InternalRequest(
            packet, [target, action = std::move(action)](Network::InternalPacket& reply) {
                if (action) action(*target, reply.getPacket(), reply.GetHeaderErrorCode());
            });
        return seq > 0;
    }

    template <typename T>
    static std::int32_t DescIdOf() {
        return RealtimeProtocols::ProtocolIdOf(T::descriptor()->file()->name());
    }
    template <typename T>
    static std::int32_t MsgIndexOf() {
        return RealtimeProtocols::MessageIndexOf(T::descriptor());
    }

    template <typename T>
    static bool ContainsListener(Agent& agent) {
        return agent.GetPacketDispatcher().ContainsListener(DescIdOf<T>(), MsgIndexOf<T>());
    }

    // Typed listener: the message parsed as T (decompressed first when
    // needed). A body that does not parse as T is logged and skipped. A null
    // listener registers nothing (the token is empty).
    template <typename T>
    static ListenerToken AddListener(Agent& agent, std::function<void(Agent&, const T&)> listener) {
        if (!listener) return {};
        Agent* target = &agent;
        return AddPacketListener<T>(agent, [target, listener = std::move(listener)](Network::InternalPacket& p) {
            auto message = PacketHelper::GetMessage<T>(p.getPacket());
            if (!message) {
                target->LvNetLogger(NetLogLevel::LV1, "[AgentHelper] body does not parse as " + T::descriptor()->name());
                return;
            }
            listener(*target, *message);
        });
    }

    // Packet listener for message type T, registered unchanged.
    template <typename T>
    static ListenerToken AddPacketListener(Agent& agent, Network::PacketDispatcher::Listener listener) {
        ListenerToken token{DescIdOf<T>(), MsgIndexOf<T>(), 0};
        token.id = agent.GetPacketDispatcher().AddListener(token.descId, token.msgIndex, std::move(listener));
        return token;
    }

    // False when the token names no registration.
    static bool RemoveListener(Agent& agent, const ListenerToken& token) {
        if (!token) return false;
        return agent.GetPacketDispatcher().RemoveListener(token.descId, token.msgIndex, token.id);
    }
};

}  // namespace Skarn
