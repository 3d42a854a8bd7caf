#pragma once
// One player's profile: picture and worn badge, nickname, the linked
// messenger or Facebook name, when the player was last seen, the
// single-player and versus figures and the owned badges (3 a row). On
// another player's profile it offers a heart and, for a friend not linked
// through a social network, the removal of the friend.
//
// Opened with `Args`; closes with OK after a removal, CANCEL when the profile
// cannot be loaded, FORCE after a re-login that came before the reply.
//
// Threading: main thread only. Answers arrive from the request API's pump;
// an answer that comes after the popup is gone is dropped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Error.h"
#include "characters/badges/BadgeIcon.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Account.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "proto/rules/ServerClockText.h"
#include "session/account/ProfileInfo.h"
#include "social/friends/FriendInfo.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

// The last-access text key of an elapsed time and its argument (none for
// the keys without one).
struct LastAccessText {
    std::string key;
    std::optional<std::int64_t> argument;
    bool operator==(const LastAccessText&) const = default;
};
LastAccessText LastAccessTextOf(std::chrono::seconds elapsed);

struct UserProfileServices {
    using OnProfile = std::function<void(const Error& error, const std::optional<ProfileInfo>& profile)>;
    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    BusyIndicator& indicator;
    // The game server's relogin flag: the popup reacts to each change.
    Connection& connection;
    // The "Popup_Friends" texts (the last access).
    Texts& texts;
    // The player's number and picture (live values).
    PlayerData& player;
    // The error boxes.
    Boxes& boxes;
    // The server clock and the device's offset from UTC (the last access;
    // before the clock is known the label stays empty).
    Clock& clock;
    // The player's main network comes first among the channels.
    Account& account;
    std::function<void(std::int64_t userNo, OnProfile done)> loadProfile{};
    std::function<void(std::int64_t userNo, std::function<void(const Error& error)> done)> unfriend{};
    // The friend store: the friend removed, and its heart cooling down.
    std::function<void(std::int64_t userNo)> removeFriendLocal{};
    std::function<void(std::int64_t userNo)> setHeartCooldown{};
    // The profile's channels with the player's social name and picture
    // address on each, from the adapters' caches (empty when unknown).
    std::function<social::ProfileFriendships(const ProfileInfo& profile)> friendships{};

    // The send-heart confirmation; `done` gets true when it closed with OK.
    std::function<void(std::int64_t userNo, const std::string& nickname, FriendshipType friendship,
                       const std::string& snsUserId, bool multiple, std::function<void(bool ok)> done)>
        openSendHeart{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

// A row of up to three badges.
class ProfileBadgeRowView : public MonoBehaviourUI {
public:
    ProfileBadgeRowView() = default;
    ProfileBadgeRowView(const ProfileBadgeRowView& other)
        : MonoBehaviourUI(other), icons(other.icons), buttons(other.buttons) {}
    std::vector<engine::Ref<BadgeIcon>> icons;
    std::vector<engine::Ref<engine::Button>> buttons;
    void SetData(const std::vector<proto::UserBadgeData>& badges, std::function<void(proto::BadgeType)> onPress);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::vector<engine::Subscription> _presses;
};

class PopupUserProfile : public PopupBase, public IRecyclingListSource, public HookOwner {
public:
    static constexpr int Column = 3;
    static constexpr float kBadgeRowHeight = 170.0f;

    struct Args {
        std::int64_t UserNo = 0;
    };

    // ---- Set in the template ----
    engine::Ref<ProfileIcon> profileIcon;
    engine::Ref<engine::Text> txtNickname;
    engine::Ref<engine::Text> txtSnsNickname;
    // Index 0 the messenger, 1 Facebook.
    std::vector<engine::Ref<engine::GameObject>> imgIconSns;
    engine::Ref<engine::Text> txtLastAccess;
    engine::Ref<engine::Text> txtTotalStar;
    engine::Ref<engine::Text> txtStage;
    engine::Ref<engine::Text> txtMmrPoints;
    engine::Ref<engine::Text> txtHighestMmrPoints;
    engine::Ref<engine::Text> txtLeagueGrade;
    engine::Ref<engine::Text> txtStreakWins;
    engine::Ref<engine::Text> txtLastSeasonMmr;
    engine::Ref<engine::Button> btnSendHeart;
    engine::Ref<engine::Button> btnRemoveFriend;
    engine::Ref<RecyclingList> badgeScroller;
    engine::Ref<engine::GameObject> badgeRowTemplate;
    engine::Ref<engine::GameObject> txtEmptyBadge;

    PopupUserProfile() = default;
    PopupUserProfile(const PopupUserProfile& other);

    void SetServices(UserProfileServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupUserProfile"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    void SetData(std::int64_t userNo);
    void RefreshUI(const ProfileInfo& profile);
    void SetSnsInfo(const ProfileInfo& profile);
    void SetLastAccessTime(const std::string& text);
    void OnClickSendHeart();
    void OnClickRemoveFriend();

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

    // ---- State (tests, openers) ----
    bool IsReservedChangedUI = false;
    const std::vector<proto::UserBadgeData>& badgeList() const { return _badgeList; }
    FriendshipType friendshipType() const { return _friendshipType; }
    bool isMultipleFriendship() const { return _isMultipleFriendship; }
    bool bReceivedProfileRequest() const { return _bReceivedProfileRequest; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ResetView();
    void OnResponseLoadProfile(const Error& error, const std::optional<ProfileInfo>& profile);
    void WatchRelogin();
    bool IsMine() const;

    std::optional<UserProfileServices> _services;
    std::vector<proto::UserBadgeData> _badgeList;
    std::int64_t _targetUserNo = 0;
    std::string _targetNickname;
    FriendshipType _friendshipType = FriendshipType::NONE;
    std::string _zinnetUserId;
    bool _isMultipleFriendship = false;
    bool _bReceivedProfileRequest = false;
    engine::Subscription _reloginWatch;
    std::vector<engine::Subscription> _buttons;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
