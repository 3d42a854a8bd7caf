/*
 * Forwards the root's request API to the user session of `BrisaNet`, looking the facade up on each
 * call, so nothing here holds a pointer that could outlive it.
 */
#include "client/root/ClientGameServer.h"

#include <utility>

#include "session/BrisaNet.h"

namespace tavor {

void ClientGameServer::Send(const google::protobuf::Message& message) {
    if (BrisaNet* net = BrisaNet::GetInstance()) net->User().Send(message);
}

void ClientGameServer::Request(const google::protobuf::Message& request, std::string_view responseType,
                               ResponseCallback onResponse, bool blocking) {
    if (BrisaNet* net = BrisaNet::GetInstance()) {
        net->User().Request(request, responseType, std::move(onResponse), blocking);
    } else if (onResponse) {
        // This answer comes before `Request` returns, not in a later frame, so a caller must have
        // the state its callback touches ready before it asks.
        onResponse(std::nullopt);
    }
}

GameServerRequests::SubscriptionId ClientGameServer::Subscribe(std::string_view messageType, PushHandler handler) {
    return BrisaNet::Inst()->User().Subscribe(messageType, std::move(handler));
}

void ClientGameServer::Unsubscribe(SubscriptionId id) {
    if (BrisaNet* net = BrisaNet::GetInstance()) net->User().Unsubscribe(id);
}

bool ClientGameServer::HasSubscriber(std::string_view messageType) const {
    BrisaNet* net = BrisaNet::GetInstance();
    return net != nullptr && net->User().HasSubscriber(messageType);
}

}  // namespace tavor
