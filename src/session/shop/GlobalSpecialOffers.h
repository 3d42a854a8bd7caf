#pragma once
// The special offers the game server pushes (`SpecialOfferListSigS`), at
// most one for each of three slots: the lobby's offer icon, the world map
// and the versus lobby.
//
// A push without `appendFlag` first drops every offer held. Its offers are
// taken in order: an icon offer goes to `Icon`; any other goes to
// `WorldMap` or `MultiLobby` by its location, or is dropped; an offer replaces the one
// in its slot. Each offer taken pulses `newOffer` (true, then false) once it
// is in its slot.
//
// One store for the whole client: the root holds it in its special-offer
// slot (a root store, hooked and started with the others).
//
// Threading and re-entrancy: main thread only. Subscribers of `newOffer`
// run inside the push's handling. The request API given to `StartListen`
// must outlive the listening (`EndListen`, also run by the destructor).
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Shop.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/root/GlobalBase.h"
#include "engine/tasks/Observable.h"
#include "proto/rules/NotificationCounters.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class GlobalSpecialOffers final : public GlobalBase {
public:
    using Offer = proto::SpecialOfferBundleProductData;
    // The sale (productId, saleRound) whose purchase limit the player reached.
    using SoldOut = std::function<bool(std::string_view productId, std::int32_t saleRound)>;

    GlobalSpecialOffers() = default;
    ~GlobalSpecialOffers() override;
    GlobalSpecialOffers(const GlobalSpecialOffers&) = delete;
    GlobalSpecialOffers& operator=(const GlobalSpecialOffers&) = delete;

    // Listens on `server` (ending an earlier listening first): at every login.
    void StartListen(GameServerRequests& server);
    void EndListen();
    bool IsListening() const { return _server != nullptr; }

    void OnSpecialOfferListSigS(const proto::SpecialOfferListSigS& sig);

    // The slot an offer goes to, or none (dropped).
    static std::optional<ESpecialOfferType> SlotOf(const Offer& offer);

    const std::optional<Offer>& Get(ESpecialOfferType slot) const { return _slots[static_cast<std::size_t>(slot)]; }
    void Clear(ESpecialOfferType slot) { _slots[static_cast<std::size_t>(slot)].reset(); }
    // The slot's offer, or null when it is empty.
    const Offer* GetSpeicalOffer(ESpecialOfferType slot) const {
        const auto& held = Get(slot);
        return held ? &*held : nullptr;
    }
    bool HasSpecialOffers(ESpecialOfferType slot) const { return Get(slot).has_value(); }
    void DeleteSpecialOffers(ESpecialOfferType slot) { Clear(slot); }
    // Empties the first slot, in slot order, holding that sale; nothing when
    // none does.
    void DeleteSpecialOffers(std::string_view productId, std::int32_t saleRound);

    // A purchase of the sale credited with no offer view to count it (the
    // retry after a login): the first slot holding the sale counts it, and
    // is emptied once the offer is used up or when it has no limit, as the
    // shop's offer panel drops it. Gives the offer as counted; none when no
    // slot holds the sale.
    std::optional<Offer> CountPurchase(std::string_view productId, std::int32_t saleRound);

    // The player left an offer's popup: `SpecialOfferPopupCloseSigC` one way,
    // while listening (nothing otherwise).
    void SetPopupClose(const std::string& productId, std::int32_t saleRound);

    // The icon offer is shown while its sale is not sold out and the server
    // clock is not past its end. An offer without an end, with an end that
    // does not read, or with no server clock yet is not shown. A text
    // without a zone is device-local, `localUtcOffset` east of UTC.
    bool HasSpecialOfferLobbyIcon(std::optional<ServerTime> serverNow, std::chrono::seconds localUtcOffset,
                                  const SoldOut& soldOut) const;

    engine::ReactiveProperty<bool> newOffer{false};

private:
    std::array<std::optional<Offer>, 3> _slots;
    GameServerRequests* _server = nullptr;
    GameServerRequests::SubscriptionId _subscription = 0;
};

}  // namespace tavor
