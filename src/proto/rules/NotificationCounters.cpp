/*
 * Keeps the red-dot counters and answers small client questions from fixed tables: which counters
 * an occasion asks for, where the player is, and what that location permits. A plan from
 * NotificationRequestFor names the types to request, and the answer comes back through Apply into
 * one array that Count reads. UserLocation holds the other piece of state, the last location set.
 * The remaining functions are pure, so their results depend on their arguments alone.
 */
#include "proto/rules/NotificationCounters.h"

namespace tavor {

bool NotificationCounters::HasCounter(std::int32_t type) {
    // This test also guards the index into _counts, whose last slot is 10. Types 8 and 9 would fit
    // the array but are refused, as are 0 and negative numbers.
    return (type >= proto::NOTIFICATION_TYPE_SHOP && type <= proto::NOTIFICATION_TYPE_SCOUT) ||
           type == proto::NOTIFICATION_TYPE_NAVIGATION;
}

std::int32_t NotificationCounters::Count(std::int32_t type) const {
    return HasCounter(type) ? _counts[static_cast<std::size_t>(type)] : 0;
}

// Types the answer does not list keep their earlier counters, so a request for a few types leaves
// the others alone. When a type is listed twice, the later entry wins.
bool NotificationCounters::Apply(const proto::NotificationBadgeRes* response, bool inquiryHasUnreadAnswer) {
    if (response == nullptr || response->error() != proto::NONE) return false;
    for (const auto& entry : response->notificationbadgelist()) {
        const std::int32_t type = entry.notificationtype();
        if (!HasCounter(type)) continue;
        const bool mailbox = type == proto::NOTIFICATION_TYPE_MAILBOX;
        // The condition groups as (mailbox && inquiryHasUnreadAnswer). With an unread answer a
        // mailbox entry of 5, or of 0, is stored as 1, while a shop entry of 3 stays 3.
        _counts[static_cast<std::size_t>(type)] = mailbox && inquiryHasUnreadAnswer ? 1 : entry.count();
    }
    return true;
}

// MAILBOX is not in this list; the plans that use the list also set the inquiry check, which asks
// for it.
const std::vector<proto::NotificationType>& AllNotificationTypes() {
    static const std::vector<proto::NotificationType> all = {
        proto::NOTIFICATION_TYPE_SHOP, proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_FRIENDS,
        proto::NOTIFICATION_TYPE_SCOUT, proto::NOTIFICATION_TYPE_NAVIGATION};
    return all;
}

NotificationRequestPlan NotificationRequestFor(NotificationOccasion occasion) {
    using O = NotificationOccasion;
    constexpr auto shop = proto::NOTIFICATION_TYPE_SHOP;
    constexpr auto mission = proto::NOTIFICATION_TYPE_MISSION;
    constexpr auto mailbox = proto::NOTIFICATION_TYPE_MAILBOX;
    constexpr auto friends = proto::NOTIFICATION_TYPE_FRIENDS;
    constexpr auto scout = proto::NOTIFICATION_TYPE_SCOUT;
    switch (occasion) {
        case O::LobbyStarted:
        case O::VersusLobbyStarted:
        case O::MailboxClosed:
            return {AllNotificationTypes(), true};
        case O::SettingsClosed:
        case O::LobbyInquiryRefresh:
            return {{}, true};
        case O::StatusBarMailboxClosed:
        case O::ContentRewardReceived:
        case O::DailyLoginBonusReceived:
            return {{mailbox}, false};
        case O::HiddenStageRewardReceived:
            return {{proto::NOTIFICATION_TYPE_NAVIGATION}, false};
        case O::ShopClosed:
        case O::SpecialOfferPurchased:
        case O::SpecialOfferPopupsClosed:
        case O::LobbyBonusStagePopupClosed:
            return {{mission, mailbox, shop}, false};
        case O::FriendsPopupClosed:
        case O::FriendRequestHandled:
        case O::MissionShortcutTaken:
            return {{friends, mission, mailbox}, false};
        case O::ScoutClosed:
            return {{mission, mailbox, scout}, false};
        case O::MissionsPopupClosed:
        case O::LobbyLoginBonusPopupClosed:
            return {{mission, mailbox}, false};
        case O::HeartShopHeartsReceived:
            return {{friends, mailbox}, false};
    }
    // Each listed occasion returns above, so only a value outside the enumeration gets here, and
    // it requests nothing.
    return {};
}

proto::UserLocationCode RecomputeLocation(LocationScene scene, const OpenPopups& open) {
    switch (scene) {
        case LocationScene::Lobby:
        case LocationScene::SinglePlayer:
            // The order is the priority: with both stageReady and scout set, the result is
            // SINGLE_READY.
            if (open.stageReady) return proto::SINGLE_READY;
            if (open.scout) return proto::SCOUT;
            if (open.characterList) return proto::BUDDY;
            if (open.eventStageOrVirusRemoval) return proto::EVENT;
            return scene == LocationScene::Lobby ? proto::WORLD : proto::SINGLE;
        // The versus lobby does not look at stageReady or eventStageOrVirusRemoval.
        case LocationScene::VersusLobby:
            if (open.scout) return proto::SCOUT;
            if (open.characterList) return proto::BUDDY;
            return proto::MULTI;
        case LocationScene::VersusGame:
            return proto::MULTI_GAME_PLAY;
        default:
            return proto::WORLD;
    }
}

std::optional<proto::UserLocationCode> UserLocation::Set(proto::UserLocationCode location) {
    if (location == _current) return std::nullopt;
    // The value is held before the caller sends it, so setting the same location again returns
    // nothing, even if the first was not sent.
    _current = location;
    return location;
}

bool AcceptsFriendBattleInvite(proto::UserLocationCode location, bool requestPopupOpen) {
    return (location == proto::WORLD || location == proto::MULTI) && !requestPopupOpen;
}

bool MailboxButtonEnabled(proto::UserLocationCode location) {
    return location != proto::SHOP && location != proto::SINGLE;
}

std::optional<ESpecialOfferType> SpecialOfferSlotFor(std::int32_t displayType, std::int32_t location) {
    // An icon offer is settled by its display type, whatever its location.
    if (displayType == proto::SPECIAL_OFFER_DISPLAY_ICON) return ESpecialOfferType::Icon;
    if (location == proto::SPECIAL_OFFER_LOCATION_WORLD_MAP) return ESpecialOfferType::WorldMap;
    if (location == proto::SPECIAL_OFFER_LOCATION_MULTI_LOBBY) return ESpecialOfferType::MultiLobby;
    return std::nullopt;
}

bool OpensAdmissionPurchase(std::int32_t admissionType) {
    return admissionType == proto::RICH_EVENT_ADMISSION_TYPE_PAID_ONLY ||
           admissionType == proto::RICH_EVENT_ADMISSION_TYPE_BOTH;
}

bool VersusBoardResendsMatchingStatus(std::int32_t heldStatus) {
    return heldStatus == proto::MATCHING_STATUS_USER_MATCHING_INFO || heldStatus == proto::MATCHING_STATUS_USER_READY;
}

}  // namespace tavor
