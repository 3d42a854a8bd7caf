#pragma once
// Two panels of the friends popup: the social bar (the main social
// account's link button and the doors to the social login, the suggested
// friends and the received requests) and the player's own card (nickname,
// versus points, stars and picture; the picture opens the own profile).
//
// Threading: main thread only. The profile answer runs on the main thread;
// one that comes after the card is gone is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Account.h"
#include "roles/NotificationBadges.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "session/account/ProfileInfo.h"
#include "social/links/SnsLinkButton.h"
#include "ui/popup/PopupTypes.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

struct FriendControlSnsServices {
    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    // The main network picks the link button (the messenger's before the
    // player's store); an under-age account gets none; a finished link
    // signals the friends' store.
    Account& account;
    // After the received requests closed with a result: the badges of
    // friends, missions and mailbox, in that order, in one request.
    NotificationBadges& badges;
    // The social login popup (depth 20).
    std::function<void()> openLoginSns{};
    // The suggested friends and invitations; `closed` when it closes.
    std::function<void(std::function<void()> closed)> openSuggested{};
    // The received requests; `closed` gets the popup's dirty flag and result.
    std::function<void(std::function<void(bool dirty, POPUP_RESULT_ID result)> closed)> openReceived{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class FriendControlSns : public MonoBehaviourUI, public HookOwner {
public:
    FriendControlSns() = default;
    FriendControlSns(const FriendControlSns& other);

    // The main account's link button; the other one is hidden.
    engine::Ref<social::ZinnetButton> objZinnet;
    engine::Ref<social::FacebookButton> objFacebook;
    engine::Ref<engine::Button> btnLoginOthers;
    engine::Ref<engine::Button> btnSendInvitation;
    engine::Ref<engine::Button> btnReceviedRequest;

    void SetServices(FriendControlSnsServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "FriendControlSns"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void SetData();
    void ResetUI() { SetData(); }
    void SetFriendshipType(SnsType main);
    void OnClickLoginOthers();
    void OnClickSendInvitation();
    void OnClickReceivedRequest();

protected:
    void OnEnable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool UnderAge() const {
        return _services && _services->account.IsLegalRequestUser();
    }
    void Sound() const;

    std::optional<FriendControlSnsServices> _services;
    bool _bound = false;
    std::vector<engine::Subscription> _buttons;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

struct FriendPlayerInfoServices {
    using OnProfile = std::function<void(const Error& error, const std::optional<ProfileInfo>& profile)>;
    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    // The player's number, nickname and picture.
    PlayerData& player;
    // The player's own profile (own user number, main account in lower case).
    std::function<void(OnProfile done)> loadOwnProfile{};
    // The equipped badge, none when none is worn.
    std::function<std::optional<proto::UserBadgeData>()> myBadge{};
    // The player profile popup (dimmed, depth 20).
    std::function<void(std::int64_t userNo)> openProfile{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class FriendPlayerInfo : public MonoBehaviourUI, public HookOwner {
public:
    FriendPlayerInfo() = default;
    FriendPlayerInfo(const FriendPlayerInfo& other);

    engine::Ref<engine::Text> txtNickname;
    engine::Ref<engine::Text> txtMMRPoint;
    engine::Ref<engine::Text> txtTotalStar;
    engine::Ref<ProfileIcon> profileIcon;
    engine::Ref<engine::Button> btnProfile;

    void SetServices(FriendPlayerInfoServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "FriendPlayerInfo"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void RefreshUI();
    void SetData(std::int64_t userNo, std::int32_t totalStarCount, std::int32_t mmrPoint, std::int32_t leagueGrade,
                 const std::string& nickName);
    void OnClickProfileIcon();
    void RefreshRank(std::int32_t) {}
    std::int64_t targetUserNo() const { return _targetUserNo; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::optional<FriendPlayerInfoServices> _services;
    std::int64_t _targetUserNo = -1;
    engine::Subscription _button;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
