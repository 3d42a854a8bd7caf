#pragma once
// The attribution service as the login road, the account link and the store
// purchases use it.
// No attribution package is built into this client, so the wrapper only
// records what it was asked and sends nothing of its own; it hands the
// opt-out to the game server through the sender the client installs.
//
// Threading: main thread only. Process-wide (`Inst`; `ResetForTests` starts afresh).
#include <functional>
#include <string>
#include <vector>

#include "User.pb.h"
#include "foundation/Singleton.h"

namespace tavor {

class AttributionWrapper : public Singleton<AttributionWrapper> {
public:
    using OptOutSender =
        std::function<void(const com::ostrum::brisa::kvend::common::model::protocol::SetOptOutMsg& message)>;

    bool IsInitialized() const { return _initialized; }
    // Starts the service; a second call changes nothing.
    void Init();
    int InitCount() const { return _initCount; }

    // The game server's copy of the player's tracking choice; unset: the
    // choice is not sent.
    void SetOptOutSender(OptOutSender sender) { _optOutSender = std::move(sender); }
    // Nothing until the service is started. Then switches it on or off and
    // sends `SetOptOutMsg` with the opt-out preference and the back-end user
    // id (this client has no attribution or advertising ids: empty).
    void SetEnabled(bool enabled, const std::string& baasUserId);
    bool IsEnabled() const { return _enabled; }
    // The event of a platform-account link (1 linked, 0 unlinked); not sent
    // when the player opted out or data protection applies.
    void SendVexaLinkEvent(int linked);
    const std::vector<int>& LinkEvents() const { return _linkEvents; }
    // The event of a store purchase, its revenue in US dollars; kept back
    // like the link event.
    void SendPurchaseEvent(double usdPrice);
    const std::vector<double>& PurchaseEvents() const { return _purchaseEvents; }

private:
    bool _initialized = false;
    bool _enabled = true;
    int _initCount = 0;
    OptOutSender _optOutSender;
    std::vector<int> _linkEvents;
    std::vector<double> _purchaseEvents;
};

}  // namespace tavor
