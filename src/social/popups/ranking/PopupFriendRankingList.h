#pragma once
// The full-screen friends leaderboard: the friend list's two boards, each
// fetched through the friend store at most once per showing (again after a
// failed fetch), reloaded when the store's friend list changes. Its own
// show-full button closes it with OK.
//
// Threading: main thread only. Answers and signals arrive on the main
// thread; an answer that comes after the popup is gone is dropped.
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
#include "roles/Sounds.h"
#include "social/popups/friends/FriendRankingList.h"
#include "social/ranking/RankInfo.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

struct FriendRankingPopupServices {
    using OnError = std::function<void(const Error& error)>;
    using Request = std::function<void(OnError done)>;
    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    BusyIndicator& indicator;
    // The error boxes.
    Boxes& boxes;
    // ---- The friend store ----
    Request requestSingle{};
    Request requestMulti{};
    std::function<std::vector<social::SingleFriendRankInfo>()> singleBoard{};
    std::function<std::vector<social::MultiFriendRankInfo>()> multiBoard{};
    // Passes on the changes of the changed-friend-list flag after subscribing.
    std::function<engine::Subscription(std::function<void(bool)> onChange)> watchUpdatedFriendList{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class PopupFriendRankingList : public PopupBase, public HookOwner {
public:
    PopupFriendRankingList() = default;
    PopupFriendRankingList(const PopupFriendRankingList& other);

    // ---- Set in the layout ----
    engine::Ref<FriendRankingList> friendRankingList;

    void SetServices(FriendRankingPopupServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupFriendRankingList"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    void SetData() {}
    void OnChangedRankingMode(ERankingMode mode);
    void OnClickShowExtention();
    bool OnBackButtonClicked() override;

    // ---- State (tests) ----
    bool bReceivedSingleRanking() const { return _bReceivedSingleRanking; }
    bool bReceivedMultiRanking() const { return _bReceivedMultiRanking; }
    ERankingMode curRankingMode() const { return _curRankingMode; }

protected:
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowBoard(ERankingMode mode);
    void Request(ERankingMode mode);
    void OnResponse(ERankingMode mode, const Error& error);
    void Refresh(ERankingMode mode, bool bForceUpdate);

    std::optional<FriendRankingPopupServices> _services;
    bool _bReceivedSingleRanking = false;
    bool _bReceivedMultiRanking = false;
    ERankingMode _curRankingMode = ERankingMode::Single;
    engine::Subscription _disposeUpdatedFriendList;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
