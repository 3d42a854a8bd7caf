#pragma once
// The request API through which app code talks to the game server: one-way
// messages, requests answered one at a time in order, and pushes by type.
// The game-server facade implements it over the realtime session; tests use
// the scripted fake in tests/support.
//
// Bodies travel as the bytes that came off the wire, so that receivers which
// care about the encoding (the master-data store keeps map rows in wire
// order) can read them; the typed helpers below parse them for everyone else.
//
// Threading and re-entrancy:
// - Main thread only. Callbacks and push handlers run on the main thread,
//   from the implementation's per-frame pump, never from inside `Send`,
//   `Request`, `Subscribe` or `Unsubscribe` (no call calls back before it
//   returns).
// - Requests are queued: one is in flight at a time, and their callbacks run
//   in the order in which the requests were made. Each callback runs at most
//   once: with the reply body, or with nothing (the request could not be
//   sent, or the reply was an error). A request that gets no reply at all
//   expires into the time-out box, which restarts the game; its callback
//   never runs.
// - A push handler may subscribe or unsubscribe (itself included) while it
//   runs; a handler removed during a delivery is not called for that push.
//   After `Unsubscribe` returns the handler is never called again.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

#include "proto/messages/MessageConventions.h"

namespace tavor {

class GameServerRequests {
public:
    using Bytes = std::span<const std::uint8_t>;
    // The reply body, or nothing.
    using ResponseCallback = std::function<void(std::optional<Bytes> body)>;
    using PushHandler = std::function<void(Bytes body)>;
    using SubscriptionId = std::uint64_t;  // 0: none

    virtual ~GameServerRequests() = default;

    // Sends a message one-way: no sequence number, no reply awaited, never
    // sent again.
    virtual void Send(const google::protobuf::Message& message) = 0;

    // Queues a request whose reply is a `responseType` message (full protobuf
    // name). `blocking` shows the input blocker until the reply.
    virtual void Request(const google::protobuf::Message& request, std::string_view responseType,
                         ResponseCallback onResponse, bool blocking) = 0;

    // Handlers of pushed messages of one type (full protobuf name), called in
    // subscription order.
    virtual SubscriptionId Subscribe(std::string_view messageType, PushHandler handler) = 0;
    virtual void Unsubscribe(SubscriptionId id) = 0;
    virtual bool HasSubscriber(std::string_view messageType) const = 0;

    // Typed helpers: a body that does not decode as `Res` counts as nothing.
    template <class Res>
    void Request(const google::protobuf::Message& request, std::function<void(std::optional<Res>)> onResponse,
                 bool blocking) {
        Request(request, Res::descriptor()->full_name(),
                [cb = std::move(onResponse)](std::optional<Bytes> body) {
                    if (!cb) return;
                    cb(body ? ParseMessage<Res>(*body) : std::nullopt);
                },
                blocking);
    }

    // Pushes whose body does not decode are not delivered.
    template <class T>
    SubscriptionId Subscribe(std::function<void(const T&)> handler) {
        return Subscribe(T::descriptor()->full_name(), [cb = std::move(handler)](Bytes body) {
            if (auto message = ParseMessage<T>(body); message && cb) cb(*message);
        });
    }

    template <class T>
    bool HasSubscriber() const {
        return HasSubscriber(T::descriptor()->full_name());
    }
};

}  // namespace tavor
