#pragma once
// The counters behind the red notification dots, and the location of the
// player in the client with the rules that read it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// One counter, from 0, for NOTIFICATION_TYPE_SHOP .. _SCOUT (1..7) and
// _NAVIGATION (10); the other types have none.
class NotificationCounters {
public:
    static bool HasCounter(std::int32_t type);

    // The counter of a type; 0 for a type without one.
    std::int32_t Count(std::int32_t type) const;

    // A dot bound to the type shows while its counter is above 0.
    bool ShowsDot(std::int32_t type) const { return Count(type) > 0; }

    // Applies an answer: nothing for no answer or an error; otherwise each
    // entry in order sets its type's counter (types without one skipped); the
    // mailbox counter is 1 while the support inquiry has an unread answer.
    // Returns whether the answer was applied.
    bool Apply(const proto::NotificationBadgeRes* response, bool inquiryHasUnreadAnswer);

private:
    std::array<std::int32_t, 11> _counts{};
};

// The occasions on which the notification-badge store asks for counters.
enum class NotificationOccasion {
    // The whole list, then the inquiry check.
    LobbyStarted,
    VersusLobbyStarted,
    MailboxClosed,
    // The inquiry check alone.
    SettingsClosed,
    LobbyInquiryRefresh,
    // NOTIFICATION_TYPE_MAILBOX.
    StatusBarMailboxClosed,
    ContentRewardReceived,
    DailyLoginBonusReceived,
    // NOTIFICATION_TYPE_NAVIGATION.
    HiddenStageRewardReceived,
    // MISSION, MAILBOX, SHOP.
    ShopClosed,
    SpecialOfferPurchased,
    SpecialOfferPopupsClosed,
    LobbyBonusStagePopupClosed,
    // FRIENDS, MISSION, MAILBOX.
    FriendsPopupClosed,
    FriendRequestHandled,
    MissionShortcutTaken,
    // MISSION, MAILBOX, SCOUT.
    ScoutClosed,
    // MISSION, MAILBOX.
    MissionsPopupClosed,
    LobbyLoginBonusPopupClosed,
    // FRIENDS, MAILBOX.
    HeartShopHeartsReceived,
};

// What one occasion asks: the types of one NotificationBadgeReq, in request
// order (empty: no request), and whether the inquiry check follows it (which,
// when it succeeds, asks for NOTIFICATION_TYPE_MAILBOX).
struct NotificationRequestPlan {
    std::vector<proto::NotificationType> types;
    bool inquiryCheck = false;
};
NotificationRequestPlan NotificationRequestFor(NotificationOccasion occasion);

// The whole list: SHOP, MISSION, FRIENDS, SCOUT, NAVIGATION.
const std::vector<proto::NotificationType>& AllNotificationTypes();

// ---- Player location --------------------------------------------------------

enum class LocationScene { Lobby, SinglePlayer, VersusLobby, VersusGame, Other };

struct OpenPopups {
    bool stageReady = false;
    bool scout = false;
    bool characterList = false;
    bool eventStageOrVirusRemoval = false;
};

// The location worked out again when a screen closes.
proto::UserLocationCode RecomputeLocation(LocationScene scene, const OpenPopups& open);

// The held location. Set returns the value to send as UserLocationSigC: only
// a change to a different value is sent.
class UserLocation {
public:
    std::optional<proto::UserLocationCode> Set(proto::UserLocationCode location);
    proto::UserLocationCode Current() const { return _current; }

private:
    proto::UserLocationCode _current = proto::LOCATION_NONE;
};

// A friend-battle invitation is declined unless the location is WORLD or
// MULTI and no friend-battle request popup is open.
bool AcceptsFriendBattleInvite(proto::UserLocationCode location, bool requestPopupOpen);

// The single-player top bar's mailbox button is disabled in SHOP and SINGLE.
bool MailboxButtonEnabled(proto::UserLocationCode location);

// ---- Special offers, rich event, matching -----------------------------------

enum class ESpecialOfferType { Icon, WorldMap, MultiLobby };

// The slot a pushed offer is filed into; none when it fits no slot.
std::optional<ESpecialOfferType> SpecialOfferSlotFor(std::int32_t displayType, std::int32_t location);

// Picking a closed rich-event world opens the admission purchase for
// PAID_ONLY and BOTH.
bool OpensAdmissionPurchase(std::int32_t admissionType);

// The versus board resends its matching status for USER_MATCHING_INFO and
// USER_READY; for -1 (no matching) and GAME_START it asks to continue instead.
bool VersusBoardResendsMatchingStatus(std::int32_t heldStatus);

}  // namespace tavor
