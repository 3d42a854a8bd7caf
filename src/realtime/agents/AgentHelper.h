#pragma once
// The application's small interface to an agent: requests whose callback gets
// the reply packet, and listeners for server pushes by message type.
//
// Threading: pump thread only. Callbacks and listeners run on the pump thread
// during `Connector::Update`, never inside the call that registered them.
//
// Two ways to name a push listener for removal:
// - a callable (lambda, std::function): `AddListener` returns a token; keep it
//   to remove the listener again;
// - on a user agent, a member function of an object (or a free function):
//   the agent's registry keys it by (message type, object, method), so a
//   freshly made binding of the same object and method removes it, and one
//   method may listen to several message types, each removed on its own.
//
// Delivery runs over a snapshot of the agent's listeners, so a listener that
// removes itself (or another) while a message is delivered still gets that
// message, and so does every listener behind it.
#include <cstdint>
#include <functional>
#include <utility>

#include "realtime/ErrorCode.h"
#include "realtime/agents/Agent.h"
#include "realtime/agents/ListenerRegistry.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn {

class AgentHelper {
public:
    // Called once with the agent, the reply packet and the reply header's
    // error: SUCCESS, or SYSTEM_ERROR when the server answered this request
    // with an error (the packet's body then carries whatever the server sent).
    using ResponseAction = std::function<void(Agent&, Packet&, Defines::ErrorCode)>;

    using ListenerToken = Skarn::ListenerToken;

    // Queues `packet` as a request of `agent`. False when the gate refused it:
    // `action` is then never called, so a caller that blocks input must
    // unblock here. An expired request does not call `action` either; its
    // expiry reaches the agent's custom-command error listeners. Without an
    // action nothing waits for the reply: an error reply then reaches those
    // listeners too.
    static bool Request(Agent& agent, Packet packet, ResponseAction action) {
        Network::PacketManager::ResponseCallback callback;
        if (action) {
            callback = [target = &agent, action = std::move(action)](Network::InternalPacket& reply) {
                action(*target, reply.getPacket(), reply.GetHeaderErrorCode());
            };
        }
        return agent.InternalRequest(packet, std::move(callback)) > 0;
    }

    // The reply parsed as `TRes`: `reply` is null when the reply's header
    // carries an error (SYSTEM_ERROR) or its body does not parse as `TRes`
    // (then also SYSTEM_ERROR). Same gate and expiry rules as above.
    template <typename TRes>
    static bool Request(Agent& agent, Packet packet,
                        std::function<void(Agent&, const TRes* reply, Defines::ErrorCode)> action) {
        if (!action) return Request(agent, std::move(packet), ResponseAction());
        return Request(agent, std::move(packet), [action = std::move(action)](Agent& a, Packet& p, Defines::ErrorCode e) {
            if (e != Defines::ErrorCode::SUCCESS) {
                action(a, nullptr, e);
                return;
            }
            auto reply = PacketHelper::GetMessage<TRes>(p);
            if (!reply) {
                a.LvNetLogger(NetLogLevel::LV1, "[AgentHelper] reply does not parse as " + TRes::descriptor()->name());
                action(a, nullptr, Defines::ErrorCode::SYSTEM_ERROR);
                return;
            }
            action(a, &*reply, e);
        });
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

    // Member-function listener of a user agent for the message type of its
    // second parameter. A null object or method registers nothing. False when
    // the same (message type, object, method) is already registered on this
    // agent; the earlier registration stays.
    template <typename Obj, typename T>
    static bool AddListener(User::UserAgent& agent, Obj* object, void (Obj::*method)(User::UserAgent&, const T&)) {
        if (object == nullptr || method == nullptr) return false;
        return AddKeyed<T>(agent, ListenerKey::Bound(object, method),
                           [object, method](User::UserAgent& a, const T& m) { (object->*method)(a, m); });
    }
    // Free-function listener; same rules.
    template <typename T>
    static bool AddListener(User::UserAgent& agent, void (*function)(User::UserAgent&, const T&)) {
        if (function == nullptr) return false;
        return AddKeyed<T>(agent, ListenerKey::Free(function), function);
    }

    // Removes the registration of (message type, object, method) from this
    // agent. False when there is none (never added, or removed already).
    template <typename Obj, typename T>
    static bool RemoveListener(User::UserAgent& agent, Obj* object, void (Obj::*method)(User::UserAgent&, const T&)) {
        return RemoveKeyed<T>(agent, ListenerKey::Bound(object, method));
    }
    template <typename T>
    static bool RemoveListener(User::UserAgent& agent, void (*function)(User::UserAgent&, const T&)) {
        return RemoveKeyed<T>(agent, ListenerKey::Free(function));
    }

    // This very (object, method) listens for its message type on the agent.
    template <typename Obj, typename T>
    static bool ContainsListener(User::UserAgent& agent, Obj* object, void (Obj::*method)(User::UserAgent&, const T&)) {
        return agent.GetListenerRegistry().Contains(T::descriptor(), ListenerKey::Bound(object, method));
    }

private:
    template <typename T>
    static bool AddKeyed(User::UserAgent& agent, ListenerKey key, std::function<void(User::UserAgent&, const T&)> call) {
        auto& registry = agent.GetListenerRegistry();
        if (registry.Contains(T::descriptor(), key)) {
            agent.LvNetLogger(NetLogLevel::LV1, "[AgentHelper] listener already registered for " + T::descriptor()->name());
            return false;
        }
        User::UserAgent* target = &agent;
        const ListenerToken token = AddPacketListener<T>(agent, [target, call = std::move(call)](Network::InternalPacket& p) {
            auto message = PacketHelper::GetMessage<T>(p.getPacket());
            if (!message) {
                target->LvNetLogger(NetLogLevel::LV1, "[AgentHelper] body does not parse as " + T::descriptor()->name());
                return;
            }
            call(*target, *message);
        });
        registry.Add(T::descriptor(), std::move(key), token);
        return true;
    }
    template <typename T>
    static bool RemoveKeyed(User::UserAgent& agent, const ListenerKey& key) {
        if (key.IsNull()) return false;
        const ListenerToken token = agent.GetListenerRegistry().Remove(T::descriptor(), key);
        if (!token) return false;
        agent.GetPacketDispatcher().RemoveListener(token.descId, token.msgIndex, token.id);
        return true;
    }
};

}  // namespace Skarn
