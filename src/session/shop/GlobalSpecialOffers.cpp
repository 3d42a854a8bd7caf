/*
 * Files pushed offers into an array indexed by slot type and edits it as sales are bought or
 * deleted. StartListen routes pushes to OnSpecialOfferListSigS, which picks the slot through
 * SlotOf; the delete, count and icon methods then work on whatever is held, with or without a
 * subscription. They match a sale by product id and round together.
 */
#include "session/shop/GlobalSpecialOffers.h"

namespace tavor {

GlobalSpecialOffers::~GlobalSpecialOffers() { EndListen(); }

void GlobalSpecialOffers::StartListen(GameServerRequests& server) {
    // Without this a second start would lose the earlier subscription's id while its callback
    // still captures this object.
    EndListen();
    _server = &server;
    _subscription = server.Subscribe<proto::SpecialOfferListSigS>(
        [this](const proto::SpecialOfferListSigS& sig) { OnSpecialOfferListSigS(sig); });
}

void GlobalSpecialOffers::EndListen() {
    // Id 0 means no subscription, so a repeated call does nothing. The held offers stay.
    if (_server && _subscription != 0) _server->Unsubscribe(_subscription);
    _server = nullptr;
    _subscription = 0;
}

std::optional<ESpecialOfferType> GlobalSpecialOffers::SlotOf(const Offer& offer) {
    return SpecialOfferSlotFor(offer.displaytype(), offer.location());
}

void GlobalSpecialOffers::OnSpecialOfferListSigS(const proto::SpecialOfferListSigS& sig) {
    if (!sig.appendflag()) {
        for (auto& slot : _slots) slot.reset();
    }
    for (const Offer& offer : sig.offershop().products()) {
        // Filed before the pulse: a watcher that opens the slot's offer sees this one.
        if (const auto slot = SlotOf(offer)) _slots[static_cast<std::size_t>(*slot)] = offer;
        // An offer without a slot pulses too. The return to false makes the next offer's true a
        // change again.
        newOffer.SetValue(true);
        newOffer.SetValue(false);
    }
}

void GlobalSpecialOffers::DeleteSpecialOffers(std::string_view productId, std::int32_t saleRound) {
    for (auto& slot : _slots) {
        if (slot && slot->productid() == productId && slot->saleround() == saleRound) {
            slot.reset();
            return;
        }
    }
}

std::optional<GlobalSpecialOffers::Offer> GlobalSpecialOffers::CountPurchase(std::string_view productId,
                                                                             std::int32_t saleRound) {
    for (auto& slot : _slots) {
        if (!slot || slot->productid() != productId || slot->saleround() != saleRound) continue;
        slot->set_purchasedcount(slot->purchasedcount() + 1);
        // Copied before the reset, so the caller gets the offer even when its slot is emptied.
        // With 3 available and 2 purchased, the count becomes 3 and the slot is emptied.
        Offer counted = *slot;
        if (counted.purchasedcount() >= counted.availablecount()) slot.reset();
        return counted;
    }
    return std::nullopt;
}

void GlobalSpecialOffers::SetPopupClose(const std::string& productId, std::int32_t saleRound) {
    if (!_server) return;
    proto::SpecialOfferPopupCloseSigC sig;
    sig.set_productid(productId);
    sig.set_saleround(saleRound);
    _server->Send(sig);
}

bool GlobalSpecialOffers::HasSpecialOfferLobbyIcon(std::optional<ServerTime> serverNow,
                                                   std::chrono::seconds localUtcOffset,
                                                   const SoldOut& soldOut) const {
    const auto& icon = Get(ESpecialOfferType::Icon);
    if (!icon || !serverNow || icon->expiredat().empty()) return false;
    // An empty `soldOut` counts as not sold out.
    if (soldOut && soldOut(icon->productid(), icon->saleround())) return false;
    const auto end = ParseClockText(icon->expiredat(), localUtcOffset);
    // The end itself still counts as on sale.
    return end && *serverNow <= *end;
}

}  // namespace tavor
