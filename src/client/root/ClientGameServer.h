#pragma once
// The root's request API over the game-server facade (`BrisaNet`) while it
// exists: the root is made before the facade and ends after it. Without the
// facade nothing is sent and a request is answered with nothing.
//
// Main thread only; responses and pushes arrive in the facade's per-frame
// pump.
#include <string_view>

#include "app/root/GameServerRequests.h"

namespace tavor {

class ClientGameServer final : public GameServerRequests {
public:
    void Send(const google::protobuf::Message& message) override;
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message& request, std::string_view responseType, ResponseCallback onResponse,
                 bool blocking) override;
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view messageType, PushHandler handler) override;
    void Unsubscribe(SubscriptionId id) override;
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view messageType) const override;
};

}  // namespace tavor
