#pragma once
// The attribution service: starts the install-attribution client once with
// the product's app token and app secret (production environment, its log
// dropped), keeps the client's device id and, once the client answers, the
// Google advertising id; sends the purchase and account-link events; follows
// the player's data-sharing choice and tells the game server of it.
//
// Events need a started client and neither the stored opt-out nor the GDPR
// flag ("tavor.opt-out", "tavor.gdpr"); otherwise they are dropped.
//
// The client is injected; by default a recording one (no attribution package
// is built into this client). The app secret goes to the client only.
//
// Threading: main thread only. Process-wide (`Inst`; `ResetForTests` starts
// afresh).
#include <functional>
#include <memory>
#include <string>

#include "User.pb.h"
#include "foundation/Singleton.h"
#include "platform/analytics/AttributionClient.h"

namespace tavor {

class AttributionWrapper : public Singleton<AttributionWrapper> {
public:
    using OptOutSender =
        std::function<void(const com::ostrum::brisa::kvend::common::model::protocol::SetOptOutMsg& message)>;

    // Tokens of the four measured events, issued by the attribution service.
    static constexpr const char* PurchaseEventToken = "p4rc7h";
    static constexpr const char* VexaLinkEventToken = "vx1lnk";
    static constexpr const char* ZinnetLinkEventToken = "zn2lnk";
    static constexpr const char* FBLinkEventToken = "fb3lnk";

    AttributionWrapper();

    // Before Init; null puts a fresh recording client back.
    void SetClient(std::shared_ptr<platform::IAttributionClient> client);
    platform::IAttributionClient& Client() { return *_client; }

    // The game server's copy of the player's tracking choice; unset: the
    // choice is not sent.
    void SetOptOutSender(OptOutSender sender) { _optOutSender = std::move(sender); }

    // Starts the client; callers test `IsInitialized` first, and a second
    // call changes nothing.
    void Init();
    bool IsInitialized() const { return IsInitialized_; }

    // Nothing until started. Then switches the client and sends
    // `SetOptOutMsg` with the opt-out as stored now (not the argument), the
    // given back-end id and the three device ids (empty when unknown).
    void SetEnabled(bool enabled, const std::string& baasUserId);
    // Passes the offline switch unless the opt-out or the GDPR flag is set.
    void SetOfflineMode(bool enabled);

    void SendPurchaseEvent(double price);  // US dollars
    void SendVexaLinkEvent(bool isLinked);
    void SendZinnetLinkEvent(bool isLinked);
    void SendFBLinkEvent(bool isLinked);

    const std::string& attributionAdId() const { return attributionAdId_; }
    const std::string& idfa() const { return idfa_; }
    const std::string& googleAdId() const { return *googleAdId_; }

private:
    bool MayTrack() const;
    void SendLinkEvent(const char* token, const char* key, bool isLinked);

    std::shared_ptr<platform::IAttributionClient> _client;
    OptOutSender _optOutSender;
    bool IsInitialized_ = false;
    std::string attributionAdId_;
    std::string idfa_;
    // Shared with the advertising-id answer, which may come after a reset.
    std::shared_ptr<std::string> googleAdId_ = std::make_shared<std::string>();
};

}  // namespace tavor
