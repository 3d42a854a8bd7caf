#pragma once
// The user-level server signals the client handles, and when their listeners
// are filed on the game user agent:
// - `SyncPropertySig` (the wallet): one listener per agent, added right after
//   the realtime login request is issued unless the agent has one; the
//   logout leaves it.
// - `NickChangedByAdminSig` (the player data's nickname-change reason):
//   renewed at every game login, ended at the logout.
// - `NoticeSigS` (service notices): at every game login the pending notices
//   are emptied and the listener renewed; the logout leaves it.
// - `NetworkSigS` has no listener: the connection listener reads it from the
//   payload of a forced close (`ForcedCloseErrorCode`).
//
// Threading and re-entrancy: main thread only. The stores and every agent
// handed in must outlive this object, which removes the wallet listeners it
// added when it ends.
#include <vector>

#include "Result.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalServerNotification.h"
#include "realtime/wire/Payload.h"

namespace tavor {

class UserSignals {
public:
    UserSignals(GlobalMyInfo& myInfo, GlobalServerNotification& notices) : _myInfo(myInfo), _notices(notices) {}
    ~UserSignals();
    UserSignals(const UserSignals&) = delete;
    UserSignals& operator=(const UserSignals&) = delete;

    // Right after the realtime login request went out on the agent.
    void OnLoginRequested(GameServerRequests& agent);
    // At each game login (the player data's own listener comes from its
    // services' user agent).
    void OnGameLogin(GameServerRequests& agent);
    void OnLogout();

private:
    struct WalletListener {
        GameServerRequests* agent;
        GameServerRequests::SubscriptionId id;
    };
    GlobalMyInfo& _myInfo;
    GlobalServerNotification& _notices;
    std::vector<WalletListener> _walletListeners;
};

// The result code of a closed connection: NETWORK_ERROR, or for a forced
// close whose payload holds a `NetworkSigS` (the pair 13, 61) its `error` as
// sent; NETWORK_ERROR again when that entry does not decode.
com::ostrum::brisa::kvend::common::model::protocol::ErrorCode ForcedCloseErrorCode(bool forced,
                                                                                   Skarn::Payload& payload);

}  // namespace tavor
