#pragma once
// The friends hub: the player's card, the notable friends, the friends
// leaderboard with its single-player and versus tabs, and the social bar.
// It decides when each board is fetched (through the friend store), keeps
// which tab's board arrived, follows the store's change signals and the
// connection's re-login, and reports the player's location and the tutorial
// condition.
//
// Threading: main thread only. Answers and signals arrive on the main
// thread; an answer that comes after the popup is gone is dropped.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/Error.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "social/friends/FriendInfo.h"
#include "social/popups/friends/FriendNotableList.h"
#include "social/popups/friends/FriendPanels.h"
#include "social/popups/friends/FriendRankingList.h"
#include "social/ranking/RankInfo.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

struct PopupFriendServices {
    using Watch = std::function<engine::Subscription(std::function<void(bool)> onChange)>;
    using OnError = std::function<void(const Error& error)>;
    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    BusyIndicator& indicator;
    // The game server's relogin flag: the popup reacts to each change.
    Connection& connection;
    // The error boxes.
    Boxes& boxes;
    // The condition FriendPopupOpen (13) while the popup shows, then the one
    // in place before it.
    Tutorials& tutorials;
    // ---- The friend store ----
    std::function<void(OnError done)> requestSingle{};
    std::function<void(OnError done)> requestMulti{};
    std::function<std::vector<social::SingleFriendRankInfo>()> singleBoard{};
    std::function<std::vector<social::MultiFriendRankInfo>()> multiBoard{};
    std::function<std::vector<social::FriendInfo>()> notableFriends{};
    std::function<std::int32_t()> mySingleRank{};
    std::function<std::int32_t()> myMultiRank{};
    // Each passes on the changes of its flag after subscribing.
    Watch watchUpdatedFriendList{};
    Watch watchUpdatedLinkSns{};
    // ---- The player and the screens ----
    // The player's location: Friend (12), and recomputed from the screens.
    std::function<void()> setLocationFriend{};
    std::function<void()> restoreLocation{};
    // The full-screen friend leaderboard (dimmed, depth 20).
    std::function<void()> openFriendRankingList{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class PopupFriend : public PopupBase, public HookOwner {
public:
    static constexpr std::int32_t kFriendPopupOpenCondition = 13;

    PopupFriend() = default;
    PopupFriend(const PopupFriend& other);

    // ---- Set in the layout ----
    engine::Ref<FriendNotableList> friendNotableList;
    engine::Ref<FriendPlayerInfo> friendPlayerInfo;
    engine::Ref<FriendRankingList> friendRankingList;
    engine::Ref<FriendControlSns> friendControlSns;

    void SetServices(PopupFriendServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupFriend"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    void OnChangedRankingMode(ERankingMode mode);
    void OnShowFriendListExtention();
    void OnExitButtonClicked() override;
    bool OnBackButtonClicked() override;

    // ---- State (tests) ----
    bool bReceivedSingleRanking() const { return _bReceivedSingleRanking; }
    bool bReceivedMultiRanking() const { return _bReceivedMultiRanking; }
    ERankingMode curRankingMode() const { return _curRankingMode; }

protected:
    void OnAwake() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ChangeSingleMode();
    void ChangeMultiMode();
    void RequestSingle();
    void RequestMulti();
    void RefreshSingleRankingList(bool bForceUpdate);
    void RefreshMultiRankingList(bool bForceUpdate);
    void RefreshRankingList();
    void RefreshNotiableList(bool bForceUpdate);
    void RefreshPlayerRank(std::int32_t rank);
    void SubscribeDisconnectedNetwork();
    void OnResponseLoadsingleFriendsLeaderboard(const Error& error);
    void OnResponseLoadMultiFriendsLeaderboard(const Error& error);
    void OnUpdatedFriendList();
    void OnUpdatedLinkSns();
    bool Failed(const Error& error);

    std::optional<PopupFriendServices> _services;
    bool _bReceivedSingleRanking = false;
    bool _bReceivedMultiRanking = false;
    ERankingMode _curRankingMode = ERankingMode::Single;
    engine::Subscription _disposeUpdatedFriendList;
    engine::Subscription _disposeUpdatedLinkSNS;
    engine::Subscription _disposeRelogin;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
