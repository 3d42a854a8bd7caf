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
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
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
    GlobalMyInfo* myInfo = nullptr;
    // The mailbox exchanges (shared by the popup, its mail and its rows).
    std::shared_ptr<MailboxRequests> mailbox{};
    // The server clock (UTC now); none before it is set.
    std::function<std::optional<ServerTime>()> serverClock{};
    // Unscaled application seconds (the clock of the heart due times).
    std::function<double()> unscaledTime{};
    // The master `SystemBaseData.heartUnlimitedStage`; none without the
    // master data or its system table.
    std::function<std::optional<std::int32_t>()> heartUnlimitedStage{};
    // The main index of the player's highest stage; none before any.
    std::function<std::optional<std::int32_t>()> highestStageMainIndex{};
    // The plain text of a label of a message file.
    std::function<std::string(MS_FILE_TYPE file, std::string_view label)> text{};
    // Seconds from UTC of the device's clock (an expiry without a zone is
    // local time).
    std::function<std::int64_t()> localUtcOffsetSeconds{};
    // Watches the game server's re-login flag: `onChange` runs for each
    // change (never for the value at subscription).
    std::function<engine::Subscription(std::function<void(bool reloggedIn)> onChange)> watchRelogin{};
    // The support inquiry of the platform account.
    std::function<bool()> hasUnreadInquiry{};
    std::function<void()> setReadInquiry{};
    std::function<void(std::int64_t userNo, const std::string& nickname)> openInquiryPage{};
    // Asks for every kind of notification dot again.
    std::function<void()> refreshAllBadges{};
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
    // Analytics: a coin, heart or doctor-medal change (PropertyType, reason,
    // quantity, balance, detail), a diamond gain (reason, detail), a game
    // item gain (reason, item id, quantity), and the queue sent.
    std::function<void(std::int32_t type, std::int32_t reason, std::int32_t quantity, std::int32_t balance,
                       const std::string& detail)>
        trackPropertyEvent{};
    std::function<void(std::int32_t reason, const std::string& detail)> trackDiamondsEvent{};
    std::function<void(std::int32_t reason, std::int32_t itemId, std::int32_t quantity)> trackItemEvent{};
    std::function<void()> flushEvents{};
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
    std::string Text(MS_FILE_TYPE file, std::string_view label) const {
        return text ? text(file, label) : std::string(label);
    }
    // Message and error boxes, dimmed at depth 20.
    void ShowMessage(const std::string& message) const { ShowMessage(message, {}); }
    // `onClose` runs once the box is closed.
    void ShowMessage(const std::string& message, std::function<void()> onClose) const;
    void ShowError(std::int32_t code) const;
};

// The text of `label` of `file`; the text-lookup check reads its calls.
inline std::string MailText(const MailServices& services, MS_FILE_TYPE file, std::string_view label) {
    return services.Text(file, label);
}

}  // namespace tavor
