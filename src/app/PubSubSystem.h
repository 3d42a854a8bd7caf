#pragma once
// The in-process message bus: one process-wide table from message type to the
// (target, handler) pairs registered for exactly that type, in registration
// order. Publishing calls every handler of the type named at publication
// (never those of its base types) synchronously, before Publish returns.
//
// Handler identity: a bound member function is (target, member function), a
// free function is (null, function), so the same handler can be registered
// twice (it then runs twice) and one RemoveListener drops every registration
// of it. A closure has no such identity: each registration returns a key that
// RemoveListener takes, and its target is the owner named at registration.
// Targets are compared as the pointers given, so register and remove through
// the same pointer (normally `this`).
//
// Threading: main thread only; no lock.
// Re-entrancy: a handler may publish, register and remove handlers (its own
// included) while a publish runs. A publish walks the handlers registered
// when it began; a handler removed meanwhile is not called by it, and one
// added meanwhile is first called by the next publish. Anything a handler
// throws ends the walk (later handlers are not called) and reaches the
// publisher; the table stays whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "app/BusMessages.h"

namespace tavor {

class PubSubSystem {
public:
    // What tells one handler from another.
    struct HandlerKey {
        enum class Kind : std::uint8_t { Member, Free, Closure };
        Kind kind = Kind::Closure;
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> function{};

        bool operator==(const HandlerKey&) const = default;
    };

    // A type-erased handler: `accepts` is the message type it can take;
    // `invoke` is called only with messages of that type.
    struct Listener {
        HandlerKey key;
        std::type_index accepts = typeid(void);
        std::function<void(const Message&)> invoke;
    };

    template <class T, class Owner>
    static void AddListener(Owner* target, void (Owner::*method)(const T&)) {
        CheckMessageType<T>();
        AddListener(typeid(T), Listener{MemberKey(target, method), typeid(T), [target, method](const Message& m) {
                                            (target->*method)(static_cast<const T&>(m));
                                        }});
    }
    template <class T, class Owner>
    static void AddListener(const Owner* target, void (Owner::*method)(const T&) const) {
        CheckMessageType<T>();
        AddListener(typeid(T), Listener{MemberKey(target, method), typeid(T), [target, method](const Message& m) {
                                            (target->*method)(static_cast<const T&>(m));
                                        }});
    }
    template <class T>
    static void AddListener(void (*function)(const T&)) {
        CheckMessageType<T>();
        AddListener(typeid(T), Listener{FreeKey(function), typeid(T), [function](const Message& m) {
                                            function(static_cast<const T&>(m));
                                        }});
    }
    // A closure owned by `target` (may be null). Returns the key to remove it by.
    template <class T>
    static HandlerKey AddListener(const void* target, std::function<void(const T&)> handler) {
        CheckMessageType<T>();
        HandlerKey key = ClosureKey(target);
        AddListener(typeid(T), Listener{key, typeid(T), [handler = std::move(handler)](const Message& m) {
                                            handler(static_cast<const T&>(m));
                                        }});
        return key;
    }

    // The untyped form behind the typed ones: appends the listener to the
    // list of `messageType`. A listener whose `accepts` differs from
    // `messageType` is skipped when that type is published. An empty
    // `invoke` is not registered.
    static void AddListener(std::type_index messageType, Listener listener);

    template <class T, class Owner>
    static void RemoveListener(Owner* target, void (Owner::*method)(const T&)) {
        RemoveListener(typeid(T), MemberKey(target, method));
    }
    template <class T, class Owner>
    static void RemoveListener(const Owner* target, void (Owner::*method)(const T&) const) {
        RemoveListener(typeid(T), MemberKey(target, method));
    }
    template <class T>
    static void RemoveListener(void (*function)(const T&)) {
        RemoveListener(typeid(T), FreeKey(function));
    }
    template <class T>
    static void RemoveListener(const HandlerKey& key) {
        RemoveListener(typeid(T), key);
    }
    // Removes every registration of `key` under `messageType`.
    static void RemoveListener(std::type_index messageType, const HandlerKey& key);

    // Empties the whole table.
    static void RemoveAllListeners();
    // Removes, under every type, each handler whose target is that object.
    static void RemoveAllListeners(const void* target);

    template <class T>
    static void Publish(const T& message) {
        CheckMessageType<T>();
        Publish(typeid(T), message);
    }

    // Handlers registered under exactly `messageType`.
    static std::size_t ListenerCount(std::type_index messageType);
    template <class T>
    static std::size_t ListenerCount() {
        return ListenerCount(typeid(T));
    }

private:
    template <class T>
    static constexpr void CheckMessageType() {
        static_assert(std::is_base_of_v<Message, T>, "bus messages derive from Message");
    }

    template <class F>
    static void StoreFunction(HandlerKey& key, F function) {
        static_assert(sizeof(F) <= sizeof(key.function), "function pointer does not fit the handler key");
        std::memcpy(key.function.data(), &function, sizeof(F));
    }
    template <class Owner, class M>
    static HandlerKey MemberKey(const Owner* target, M method) {
        HandlerKey key;
        key.kind = HandlerKey::Kind::Member;
        key.target = target;
        StoreFunction(key, method);
        return key;
    }
    template <class F>
    static HandlerKey FreeKey(F function) {
        HandlerKey key;
        key.kind = HandlerKey::Kind::Free;
        StoreFunction(key, function);
        return key;
    }
    static HandlerKey ClosureKey(const void* target);

    static void Publish(std::type_index messageType, const Message& message);
};

}  // namespace tavor
