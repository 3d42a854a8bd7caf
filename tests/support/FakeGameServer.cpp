/*
 * Stands in for a server by encoding each message at once and holding a request's callback until
 * the test releases it. A request is logged in `_sent` and queued in `_pending`; the answering
 * methods choose a reply and hand it to `Deliver`, which acts on the front of the queue and needs
 * it to be non-empty. Pushes bypass that queue and go straight to the subscriber map.
 */
#include "support/FakeGameServer.h"

#include <utility>

namespace tavor::test {

FakeGameServer::Reply FakeGameServer::Reply::Of(const google::protobuf::Message& message) {
    return Raw(EncodeMessage(message));
}

FakeGameServer::Reply FakeGameServer::Reply::Raw(std::vector<std::uint8_t> bytes) {
    Reply reply;
    reply.kind = Kind::Body;
    reply.body = std::move(bytes);
    return reply;
}

FakeGameServer::Reply FakeGameServer::Reply::None() { return Reply{}; }

FakeGameServer::Reply FakeGameServer::Reply::Withheld() {
    Reply reply;
    reply.kind = Kind::Withhold;
    return reply;
}

void FakeGameServer::Send(const google::protobuf::Message& message) {
    _sent.push_back({message.GetDescriptor()->full_name(), EncodeMessage(message), true, false, {}});
}

void FakeGameServer::Request(const google::protobuf::Message& request, std::string_view responseType,
                             ResponseCallback onResponse, bool blocking) {
    SentMessage sent{request.GetDescriptor()->full_name(), EncodeMessage(request), false, blocking,
                     std::string(responseType)};
    // The log keeps its own copy, so the request can still be inspected after its queue entry is
    // gone.
    _sent.push_back(sent);
    _pending.push_back({std::move(sent), std::move(onResponse), false});
}

GameServerRequests::SubscriptionId FakeGameServer::Subscribe(std::string_view messageType, PushHandler handler) {
    // Ids are not reused, so one collected by a running push cannot come to mean a later
    // subscriber.
    const SubscriptionId id = _nextId++;
    _subscribers.emplace(id, Subscriber{std::string(messageType), std::make_shared<PushHandler>(std::move(handler))});
    return id;
}

void FakeGameServer::Unsubscribe(SubscriptionId id) { _subscribers.erase(id); }

bool FakeGameServer::HasSubscriber(std::string_view messageType) const { return SubscriberCount(messageType) > 0; }

std::size_t FakeGameServer::SubscriberCount(std::string_view messageType) const {
    std::size_t count = 0;
    for (const auto& [id, subscriber] : _subscribers) {
        if (subscriber.type == messageType) ++count;
    }
    return count;
}

std::vector<FakeGameServer::SentMessage> FakeGameServer::OneWay() const {
    std::vector<SentMessage> out;
    for (const auto& m : _sent) {
        if (m.oneWay) out.push_back(m);
    }
    return out;
}

std::vector<FakeGameServer::SentMessage> FakeGameServer::Requests() const {
    std::vector<SentMessage> out;
    for (const auto& m : _sent) {
        if (!m.oneWay) out.push_back(m);
    }
    return out;
}

bool FakeGameServer::AnswerNext() {
    // Checked before the script is touched, so a scripted reply is not used up while nothing can
    // be answered.
    if (_pending.empty() || _pending.front().withheld) return false;
    if (!_script.empty()) {
        Reply reply = std::move(_script.front());
        _script.pop_front();
        return Deliver(std::move(reply));
    }
    if (_handler) return Deliver(_handler(_pending.front().request));
    return false;
}

// The limit ends the loop when each callback sends a new request that is answered in turn. With
// two requests and the script Body, Withhold it returns 1.
std::size_t FakeGameServer::AnswerAll(std::size_t maxReplies) {
    std::size_t answered = 0;
    while (answered < maxReplies && AnswerNext()) ++answered;
    return answered;
}

// Looks at neither the withheld mark nor the script, so it can release a blocked queue.
bool FakeGameServer::AnswerNextWith(Reply reply) {
    if (_pending.empty()) return false;
    return Deliver(std::move(reply));
}

bool FakeGameServer::Deliver(Reply reply) {
    if (reply.kind == Reply::Kind::Withhold) {
        // The request keeps its place at the front, which makes `AnswerNext` stop there.
        _pending.front().withheld = true;
        return false;
    }
    // Off the queue before the callback runs: the callback may queue more.
    Pending pending = std::move(_pending.front());
    _pending.pop_front();
    // A request without a callback still counts as answered.
    if (!pending.callback) return true;
    if (reply.kind == Reply::Kind::Body) {
        // The span views `reply.body`, which ends with this call; a callback must copy what it
        // keeps.
        pending.callback(std::span<const std::uint8_t>(reply.body));
    } else {
        pending.callback(std::nullopt);
    }
    return true;
}

std::size_t FakeGameServer::Push(const google::protobuf::Message& message) {
    return PushRaw(message.GetDescriptor()->full_name(), EncodeMessage(message));
}

std::size_t FakeGameServer::PushRaw(std::string_view messageType, std::vector<std::uint8_t> body) {
    // Handlers may change the map, so the ids are collected first. A subscriber added during the
    // push is not called for it.
    std::vector<SubscriptionId> ids;
    for (const auto& [id, subscriber] : _subscribers) {
        if (subscriber.type == messageType) ids.push_back(id);
    }
    std::size_t called = 0;
    for (const SubscriptionId id : ids) {
        const auto it = _subscribers.find(id);
        if (it == _subscribers.end()) continue;  // removed by an earlier handler of this push
        const auto handler = it->second.handler;  // keeps the handler alive if it unsubscribes itself
        if (*handler) (*handler)(std::span<const std::uint8_t>(body));
        ++called;
    }
    return called;
}

}  // namespace tavor::test
