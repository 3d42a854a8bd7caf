#pragma once
// Asking friends for a heart: the friends of the player's main social
// account (one page of 500), each row with a request button that is off for
// a friend already asked. A request is tracked first when the player has a
// highest single-play stage; a good answer tells the friend on the social
// account, marks the row asked and redraws the list in place.
//
// Threading: main thread only. Answers after the popup is gone are dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Error.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "social/friends/FriendInfo.h"
#include "social/popups/friends/PopupFriendRequests.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

struct FriendHeartRequestServices {
    using Friends = std::vector<social::SnsFriendInfo>;

    FriendRequestCommon common;
    // The main social account's friends, page 0 of 500.
    std::function<void(std::function<void(const Error&, const Friends*)> done)> loadFriends{};
    std::function<void(std::int64_t userNo, FriendshipType friendship, const std::string& snsUserId,
                       std::function<void(const Error&)> done)>
        giveMeHeart{};
    // ---- Optional ----
    // The request's note to the friend on the main social account.
    std::function<void(std::int64_t userNo, const std::string& snsUserId)> notifyOnSns{};
    // The player has a highest single-play stage (unset: no).
    std::function<bool()> hasHighestStage{};
    // The analytics record of a heart request, flushed.
    std::function<void(FriendshipType friendship, const std::string& snsUserId, bool multiple)> trackRequest{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("loadFriends", loadFriends).Need("giveMeHeart", giveMeHeart);
    }
};

class FriendHeartRequestSlotView : public MonoBehaviourUI {
public:
    static constexpr std::int32_t kSnsNameShown = 9;

    engine::Ref<ProfileIcon> profileIcon;
    engine::Ref<engine::Button> btnSendRequest;
    engine::Ref<engine::Text> txtNickName;
    engine::Ref<engine::Text> txtSnsNickName;
    engine::Ref<engine::GameObject> objZinnet;
    engine::Ref<engine::GameObject> objFacebook;
    engine::Ref<engine::GameObject> objHalvern;

    FriendHeartRequestSlotView() = default;
    FriendHeartRequestSlotView(const FriendHeartRequestSlotView& other);

    void SetData(const social::SnsFriendInfo& info, int dataIndex, std::function<void(int)> onRequest);
    void SetSnsInfo(const std::string& thumbnail, const std::string& snsPicture, FriendshipType friendship);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    int _dataIndex = 0;
    std::function<void(int)> onSelelctInvitation;
    engine::Subscription _button;
};

class PopupFriendHeartRequest : public PopupBase, public IRecyclingListSource, public HookOwner {
public:
    static constexpr float kCellSize = 130.0f;
    static constexpr std::int32_t kPageSize = 500;

    engine::Ref<engine::GameObject> objEmpty;
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Ref<RecyclingList> scroller;

    PopupFriendHeartRequest() = default;
    PopupFriendHeartRequest(const PopupFriendHeartRequest& other);

    void SetServices(FriendHeartRequestServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupFriendHeartRequest"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;
    const std::vector<social::SnsFriendInfo>& scrollInfos() const { return _scrollInfos; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void RequestFriendList();
    void OnResponseFriendList(const Error& error, const std::vector<social::SnsFriendInfo>* friends);
    void CheckEmpty(bool empty);
    void OnClickGiveMeHeart(int index);
    void RequestGiveMeHeart(int index, std::int64_t userNo, FriendshipType friendship, const std::string& snsUserId,
                            bool multiple);
    void OnResponseGiveMeHeart(int index, const Error& error);

    std::optional<FriendHeartRequestServices> _services;
    std::vector<social::SnsFriendInfo> _scrollInfos;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
