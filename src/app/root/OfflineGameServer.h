#pragma once
// The request API with no game server behind it: one-way messages go
// nowhere, every request is answered with nothing (as a request that could
// not be sent) on the next frame, in order, and no push ever comes. The root
// uses it until the game-server session is given to it.
//
// Threading and re-entrancy as GameServerRequests: main thread only; the
// answers run in the engine's task pass, never inside `Request`.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <memory>
#include <string_view>

#include "app/root/GameServerRequests.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

class OfflineGameServer final : public GameServerRequests {
public:
    OfflineGameServer();
    ~OfflineGameServer() override;
    OfflineGameServer(const OfflineGameServer&) = delete;
    OfflineGameServer& operator=(const OfflineGameServer&) = delete;

    void Send(const google::protobuf::Message& message) override;
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message& request, std::string_view responseType,
                 ResponseCallback onResponse, bool blocking) override;
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view messageType, PushHandler handler) override;
    void Unsubscribe(SubscriptionId id) override;
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view messageType) const override;

    std::size_t PendingRequests() const { return _state->pending.size(); }

private:
    struct State {
        std::deque<ResponseCallback> pending;
    };
    void EnsurePump();

    std::shared_ptr<State> _state = std::make_shared<State>();
    engine::TaskHandle _pump;
    std::weak_ptr<const bool> _runnerAlive;
    engine::TaskRunner* _runner = nullptr;
    std::map<SubscriptionId, std::string> _subscriptions;  // handlers are never called
    SubscriptionId _nextId = 1;
};

}  // namespace tavor
