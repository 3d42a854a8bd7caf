/*
 * Answers requests without a server: Request queues the callback and makes sure that a pump task
 * runs, and the pump answers the queue on a later frame. The queue lives in a shared state that
 * the pump watches weakly, so it notices when the server is gone.
 */
#include "app/root/OfflineGameServer.h"

#include <utility>

#include "engine/Engine.h"

namespace tavor {
namespace {

// Answers what was asked before this frame's pass, then waits for more.
engine::Task Pump(std::weak_ptr<void> weakState, std::deque<GameServerRequests::ResponseCallback>* pending) {
    for (;;) {
        co_await engine::NextFrame();
        if (weakState.expired()) co_return;
        // Takes the whole queue first: a request made inside a callback lands in the emptied queue
        // and waits for the next frame, and `due` stays valid if a callback destroys the server.
        auto due = std::exchange(*pending, {});
        for (auto& callback : due) {
            if (callback) callback(std::nullopt);
            if (weakState.expired()) co_return;  // a callback ended the server
        }
    }
}

}  // namespace

OfflineGameServer::OfflineGameServer() = default;

OfflineGameServer::~OfflineGameServer() {
    if (_runner != nullptr && !_runnerAlive.expired()) _runner->Stop(_pump);
}

void OfflineGameServer::EnsurePump() {
    auto& runner = engine::Engine::Instance().tasks();
    // A handle counts only on the runner that issued it, so a replaced or dead runner gets a new
    // pump.
    if (_runner == &runner && !_runnerAlive.expired() && runner.IsRunning(_pump)) return;
    _runner = &runner;
    _runnerAlive = runner.AliveToken();
    _pump = runner.Start(Pump(std::weak_ptr<void>(_state), &_state->pending), this);
}

void OfflineGameServer::Send(const google::protobuf::Message&) {}

void OfflineGameServer::Request(const google::protobuf::Message&, std::string_view, ResponseCallback onResponse,
                                bool) {
    _state->pending.push_back(std::move(onResponse));
    EnsurePump();
}

GameServerRequests::SubscriptionId OfflineGameServer::Subscribe(std::string_view messageType, PushHandler) {
    const SubscriptionId id = _nextId++;
    _subscriptions.emplace(id, std::string(messageType));
    return id;
}

void OfflineGameServer::Unsubscribe(SubscriptionId id) { _subscriptions.erase(id); }

bool OfflineGameServer::HasSubscriber(std::string_view messageType) const {
    for (const auto& [id, type] : _subscriptions) {
        if (type == messageType) return true;
    }
    return false;
}

}  // namespace tavor
