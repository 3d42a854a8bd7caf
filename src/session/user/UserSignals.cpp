/*
 * Keeps the user-level listeners in step with login and logout, and reads the reason of a forced
 * close out of the connection's payload.
 */
#include "session/user/UserSignals.h"

#include "User.pb.h"
#include "proto/messages/MessageConventions.h"

namespace tavor {

namespace {
constexpr std::int32_t kUserProtocolId = 13;
}

UserSignals::~UserSignals() {
    for (const WalletListener& listener : _walletListeners) listener.agent->Unsubscribe(listener.id);
}

void UserSignals::OnLoginRequested(GameServerRequests& agent) {
    // An agent that already has a subscriber is left unrecorded, so the destructor removes only
    // listeners added here.
    if (agent.HasSubscriber<proto::SyncPropertySig>()) return;
    const auto id = agent.Subscribe<proto::SyncPropertySig>(
        [this](const proto::SyncPropertySig& sig) { _myInfo.OnSyncPropertySig(sig); });
    _walletListeners.push_back({&agent, id});
}

void UserSignals::OnGameLogin(GameServerRequests& agent) {
    _myInfo.EndListen();
    _myInfo.StartListen();
    _notices.ClearAllNotifications();
    _notices.StartListen(agent);
}

void UserSignals::OnLogout() { _myInfo.EndListen(); }

proto::ErrorCode ForcedCloseErrorCode(bool forced, Skarn::Payload& payload) {
    if (!forced) return proto::NETWORK_ERROR;
    // The packet is found by protocol id and by the message's position in its proto file, so
    // reordering that file changes the lookup.
    Skarn::Packet* packet = payload.findPacket(kUserProtocolId, proto::NetworkSigS::descriptor()->index());
    if (packet == nullptr) return proto::NETWORK_ERROR;
    if (packet->isCompress() && !packet->decompress()) return proto::NETWORK_ERROR;
    const auto sig = ParseMessage<proto::NetworkSigS>(packet->GetBytes());
    return sig ? sig->error() : proto::NETWORK_ERROR;
}

}  // namespace tavor
