#pragma once
// A scripted, in-process game server behind the request API.
//
// - Records every message sent, one-way and requests alike, in order.
// - Requests queue up and are answered one at a time, oldest first, only
//   when the test says so (`AnswerNext`, `AnswerAll`, `AnswerNextWith`). The
//   reply comes from the script (a FIFO of replies) or, when the script is
//   empty, from the handler; with neither the request stays in flight.
//   A reply is a body, nothing (the callback runs without a response) or
//   withheld (the request stays in flight and blocks the ones behind it, as
//   a server that never answers; `AnswerNextWith` can still answer it).
// - Pushes go to the subscribers of their type, in subscription order.
//
// Callbacks run only inside `AnswerNext*`, `AnswerAll` and `Push*`, never
// inside the request-API calls. A callback may send, request, subscribe and
// unsubscribe. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/root/GameServerRequests.h"

namespace tavor::test {

class FakeGameServer final : public GameServerRequests {
public:
    struct SentMessage {
        std::string type;          // full protobuf name
        std::vector<std::uint8_t> body;
        bool oneWay = false;
        bool blocking = false;     // requests only
        std::string responseType;  // requests only

        template <class T>
        std::optional<T> As() const {
            if (type != T::descriptor()->full_name()) return std::nullopt;
            return ParseMessage<T>(std::span<const std::uint8_t>(body));
        }
    };

    struct Reply {
        enum class Kind { Body, Nothing, Withhold };
        Kind kind = Kind::Nothing;
        std::vector<std::uint8_t> body;

        static Reply Of(const google::protobuf::Message& message);
        static Reply Raw(std::vector<std::uint8_t> bytes);
        static Reply None();
        static Reply Withheld();
    };

    using Handler = std::function<Reply(const SentMessage& request)>;

    // ---- Request API ----
    void Send(const google::protobuf::Message& message) override;
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message& request, std::string_view responseType,
                 ResponseCallback onResponse, bool blocking) override;
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view messageType, PushHandler handler) override;
    void Unsubscribe(SubscriptionId id) override;
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view messageType) const override;

    // ---- Inspection ----
    const std::vector<SentMessage>& Sent() const { return _sent; }
    std::vector<SentMessage> OneWay() const;
    std::vector<SentMessage> Requests() const;
    std::size_t PendingRequests() const { return _pending.size(); }
    std::size_t SubscriberCount(std::string_view messageType) const;

    // ---- Answers ----
    void ScriptReply(Reply reply) { _script.push_back(std::move(reply)); }
    void SetHandler(Handler handler) { _handler = std::move(handler); }
    // Answers the request in flight from the script or the handler. True
    // when a callback ran; false with nothing pending, nothing to answer
    // with, or a withheld reply.
    bool AnswerNext();
    // AnswerNext until it answers nothing or `maxReplies` were given.
    std::size_t AnswerAll(std::size_t maxReplies = 1000);
    // Answers the request in flight with `reply` (withheld: nothing happens).
    bool AnswerNextWith(Reply reply);

    // ---- Pushes ----
    // Returns how many handlers were called.
    std::size_t Push(const google::protobuf::Message& message);
    std::size_t PushRaw(std::string_view messageType, std::vector<std::uint8_t> body);

private:
    struct Pending {
        SentMessage request;
        ResponseCallback callback;
        bool withheld = false;
    };
    struct Subscriber {
        std::string type;
        std::shared_ptr<PushHandler> handler;
    };

    bool Deliver(Reply reply);

    std::vector<SentMessage> _sent;
    std::deque<Pending> _pending;
    std::deque<Reply> _script;
    Handler _handler;
    std::map<SubscriptionId, Subscriber> _subscribers;  // id order = subscription order
    SubscriptionId _nextId = 1;
};

}  // namespace tavor::test
