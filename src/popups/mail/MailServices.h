#pragma once
// What the mailbox, its mail and its rows need of the application: the
// player data, the request API, the clocks, texts, sound, the small loading
// indicator, analytics and the platform account's support inquiry. One
// struct shared by the popup, every `MailInfo` and every row; the popup
// declares the hooks it cannot work without.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "User.pb.h"
#include "assets/text/MsFileType.h"
#include "engine/tasks/Lifetime.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Analytics.h"
#include "roles/NotificationBadges.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "social/links/SocialFriendCache.h"
#include "app/play/UserData.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMyInfo;
class MailboxRequests;
class PopupManager;

struct MailServices {
    Sounds& sounds;
    // The small loading indicator, on while the mailbox waits for the server.
    BusyIndicator& indicator;
    // The game server's relogin flag: the popup reacts to each change.
    Connection& connection;
    Texts& texts;
    // Coin, heart, doctor-medal, diamond and game-item gains, then the flush.
    Analytics& analytics;
    // The server clock (mail expiry), the unscaled seconds (the heart due
    // times) and the device's offset from UTC (an expiry without a zone is
    // local time).
    Clock& clock;
    // Every badge again once the mailbox has closed.
    NotificationBadges& badges;
    GlobalMyInfo* myInfo = nullptr;
    // The mailbox exchanges (shared by the popup, its mail and its rows).
    std::shared_ptr<MailboxRequests> mailbox{};
    // The master `SystemBaseData.heartUnlimitedStage`; none without the
    // master data or its system table.
    std::function<std::optional<std::int32_t>()> heartUnlimitedStage{};
    // The main index of the player's highest stage; none before any.
    std::function<std::optional<std::int32_t>()> highestStageMainIndex{};
    // The support inquiry of the platform account.
    std::function<bool()> hasUnreadInquiry{};
    std::function<void()> setReadInquiry{};
    std::function<void(std::int64_t userNo, const std::string& nickname)> openInquiryPage{};
    // The scout screen, when open below, shows the scout tickets now held
    // (mail may have brought some).
    std::function<void()> updateScoutTicketCount{};

    // ---- Optional ----
    // The shared character display placed for the mailbox, and put back.
    std::function<void()> placeCharacterDisplay{};
    std::function<void()> restoreCharacterDisplay{};
    // A character arrived by mail (the buddy screen's list, when open,
    // reloads); unset: nothing.
    std::function<void()> characterArrived{};
    // The social event of a friend mail (activity, friendship, friend's
    // social id, friends through several channels); unset: nothing.
    std::function<void(std::int32_t activity, FriendshipType friendship, const std::string& snsUserId, bool multiple)>
        trackSocialEvent{};
    // A text as rich text at a font size; unset: as it stands.
    std::function<std::string(const std::string& text, int fontSize)> richText{};
    // The social friend caches (the friend mails' pictures); unset: empty.
    social::SocialFriendCache socialFriends{};
    // The heart confirmation for a friend (user number, nickname, friendship,
    // social id, friends through several channels); `done` gets whether the
    // heart went. Unset: a mail sends nothing back.
    std::function<void(std::int64_t userNo, const std::string& nickname, FriendshipType friendship,
                       const std::string& snsUserId, bool multiple, std::function<void(bool sent)> done)>
        openSendHeart{};
    // The popup stack (the scene's singleton when unset).
    PopupManager* stack = nullptr;

    void DeclareRequired(RequiredHooks& hooks) const;
    PopupManager* Stack() const;
    // Message and error boxes, dimmed at depth 20.
    void ShowMessage(const std::string& message) const { ShowMessage(message, {}); }
    // `onClose` runs once the box is closed.
    void ShowMessage(const std::string& message, std::function<void()> onClose) const;
    void ShowError(std::int32_t code) const;
};

}  // namespace tavor
