/*
 * Chooses which tag each shop button carries by asking the shared services about timed events.
 * Start, a one-second loop and SetUnexposed lead to the same evaluation, so a tag follows an
 * event's opening or closing without any message from it. While _unexposed is set, both tags stay
 * hidden and the events are not consulted.
 */
#include "ui/navigation/LobbyGNBNotificationBadge.h"

#include <utility>

#include "ui/navigation/PropertyInfoBar.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

namespace {

LobbyGNBNotificationBadge::Services& GnbBadgeServices() {
    static LobbyGNBNotificationBadge::Services services;
    return services;
}

}  // namespace

void LobbyGNBNotificationBadge::SetServices(Services services) { GnbBadgeServices() = std::move(services); }
const LobbyGNBNotificationBadge::Services& LobbyGNBNotificationBadge::GetServices() { return GnbBadgeServices(); }

void LobbyGNBNotificationBadge::Start() {
    _unexposed = false;
    Refresh();
}

void LobbyGNBNotificationBadge::OnEnable() { StartTask(Ticks()); }

engine::Task LobbyGNBNotificationBadge::Ticks() {
    for (;;) {
        // The wait comes first, so enabling alone does not refresh until a second has passed.
        co_await engine::WaitForSeconds(1.0);
        Refresh();
    }
}

void LobbyGNBNotificationBadge::Refresh() {
    const PropertyInfoBar* bar = GetComponentInParent<PropertyInfoBar>();
    // An inactive bar leaves the tags exactly as they were.
    if (!bar || !bar->isActiveAndEnabled()) return;
    if (_unexposed) {
        if (heartShopTag) heartShopTag->SetActive(false);
        if (diamondShopTag) diamondShopTag->SetActive(false);
        return;
    }
    EvaluateTags();
}

void LobbyGNBNotificationBadge::SetUnexposed(bool value) {
    _unexposed = value;
    if (value) {
        if (heartShopTag && heartShopTag->gameObject().activeSelf()) heartShopTag->SetActive(false);
        if (diamondShopTag && diamondShopTag->gameObject().activeSelf()) diamondShopTag->SetActive(false);
        return;
    }
    // Unlike Refresh, this does not check the bar's state, so the tags are evaluated even under an
    // inactive bar.
    EvaluateTags();
}

void LobbyGNBNotificationBadge::EvaluateTags() {
    EvaluateHeartTag();
    EvaluateDiamondTag();
}

bool LobbyGNBNotificationBadge::HeartEventOn(TagEvent kind, std::optional<ServerTime> now) const {
    const Services& s = GetServices();
    if (!s.highestClearedMainIndex || !s.unlimitedStage || !s.findEvent) return false;
    // Heart tags need the stage to be reached: with unlimitedStage 10, a player at 9 gets none and
    // one at 10 does.
    if (s.highestClearedMainIndex() < s.unlimitedStage()) return false;
    if (!now) return false;
    const PuxEvent* event = s.findEvent(kind);
    return event && event->IsOpen(now);
}

void LobbyGNBNotificationBadge::EvaluateHeartTag() {
    if (!heartShopTag) return;
    const Services& s = GetServices();
    const auto now = s.serverClock ? s.serverClock() : std::nullopt;
    // The order is the priority: with a discount and a bonus open together, the tag reads Sale.
    if (HeartEventOn(TagEvent::HeartDiscount, now)) {
        heartShopTag->SetTag(ReddotBase::TAG_TYPE::Sale);
    } else if (HeartEventOn(TagEvent::HeartBonus, now)) {
        heartShopTag->SetTag(ReddotBase::TAG_TYPE::Bonus);
    } else if (HeartEventOn(TagEvent::HeartTimeInterval, now)) {
        heartShopTag->SetTag(ReddotBase::TAG_TYPE::Event);
    } else {
        heartShopTag->SetActive(false);
    }
}

void LobbyGNBNotificationBadge::EvaluateDiamondTag() {
    if (!diamondShopTag) return;
    diamondShopTag->SetTag(ReddotBase::TAG_TYPE::Sale);
    const Services& s = GetServices();
    const auto now = s.serverClock ? s.serverClock() : std::nullopt;
    // Yields null without a clock, a lookup or an event, and also when the event found is not a
    // PuxEventSpotDiamond.
    const auto* event =
        now && s.findEvent ? dynamic_cast<const PuxEventSpotDiamond*>(s.findEvent(TagEvent::SpotDiamond)) : nullptr;
    // An unset isSavedPurchase counts as not bought, so the sale then depends on the event alone.
    const bool onSale = event && event->IsOpen(now) && !event->SoldOut &&
                        !(s.isSavedPurchase && s.isSavedPurchase(event->ProductId, event->EventId));
    if (!onSale) diamondShopTag->SetActive(false);
}

void LobbyGNBNotificationBadge::OnCopied(const engine::CopyMap& map) {
    heartShopTag = Remap(map, heartShopTag);
    diamondShopTag = Remap(map, diamondShopTag);
}

}  // namespace tavor
