#pragma once
// The popups through which the player gains game friends: the received
// friend requests (accept or decline each) and the candidates found through
// the linked platform account (open one, share an invitation link).
//
// Threading: main thread only. Answers arrive on the main thread; an answer
// that comes after its popup is gone is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Friends.pb.h"
#include "app/Error.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Account.h"
#include "roles/BusyIndicator.h"
#include "roles/Boxes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {


// What the request popups share: the common sounds, the small indicator
// (on while a request waits; the back key does nothing while it shows), the
// error box and a "Popup_Friends" text.
struct FriendRequestCommon {
    Sounds& sounds;
    BusyIndicator& indicator;
    // The error box of a failed request.
    Boxes& boxes;
    // The notices' and the invite's texts (Popup_Friends).
    Texts& texts;
};

struct FriendReceivedListServices {
    FriendRequestCommon common;
    std::function<void(std::function<void(const Error&, const std::vector<proto::FriendRequestData>*)>)> loadPending{};
    std::function<void(std::int64_t userNo, const std::string& requestId, std::function<void(const Error&)>)> accept{};
    std::function<void(std::int64_t userNo, const std::string& requestId, std::function<void(const Error&)>)> decline{};
    // The analytics record of an accepted invitation, then the queue flushed.
    std::function<void()> trackAcceptInvite{};
    // An OK message box with the text (dimmed, depth 20).
    std::function<void(const std::string& text)> showNotice{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

inline constexpr float kFriendRequestCellSize = 130.0f;

class FriendReceivedListSlotView : public MonoBehaviourUI {
public:
    FriendReceivedListSlotView() = default;
    FriendReceivedListSlotView(const FriendReceivedListSlotView& other);

    engine::Ref<ProfileIcon> profileIcon;
    engine::Ref<engine::Button> btnAccept;
    engine::Ref<engine::Button> btnDecline;
    engine::Ref<engine::Text> txtNickname;

    void SetData(const proto::FriendRequestData& data, int dataIndex, std::function<void(int)> onFriendAccept,
                 std::function<void(int)> onFriendDecline, std::function<void()> clickSound);
    std::int64_t targetUserNo() const { return _targetUserNo; }

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    int _dataIndex = 0;
    std::int64_t _targetUserNo = 0;
    std::function<void(int)> _onFriendAccept;
    std::function<void(int)> _onFriendDecline;
    std::function<void()> _clickSound;
    std::vector<engine::Subscription> _buttons;
};

class PopupFriendReceivedList : public PopupBase, public IRecyclingListSource, public HookOwner {
public:
    PopupFriendReceivedList() = default;
    PopupFriendReceivedList(const PopupFriendReceivedList& other);

    engine::Ref<engine::GameObject> objEmpty;
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Ref<RecyclingList> scroller;

    void SetServices(FriendReceivedListServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupFriendReceivedList"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;
    void OnFriendAccept(int index);
    void OnFriendDecline(int index);

    bool bDirtyFriendReceivedList() const { return _bDirtyFriendReceivedList; }
    const std::vector<proto::FriendRequestData>& requestList() const { return _requestList; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void RefreshUI(float position);
    void RemoveScrollListAt(int index);
    // The request of row `index`, or none when the row is gone.
    std::optional<proto::FriendRequestData> EntryAt(int index) const;
    void Answer(int index, bool accepted, const Error& error);

    std::optional<FriendReceivedListServices> _services;
    std::vector<proto::FriendRequestData> _requestList;
    bool _bDirtyFriendReceivedList = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

struct FriendSuggestedListServices {
    using Candidates = std::vector<proto::HalvernFriendCandidateData>;
    FriendRequestCommon common;
    // Whether the platform account is linked.
    Account& account;
    std::function<void(std::function<void(const Error&, const Candidates*)>)> loadCandidates{};
    // The friend store's suggested-friend signal (changes after subscribing).
    std::function<engine::Subscription(std::function<void(bool)>)> watchSuggested{};
    // The candidate popup (dimmed, depth 20); `closed` when it closes.
    std::function<void(const proto::HalvernFriendCandidateData& candidate, std::function<void()> closed)>
        openCandidate{};
    std::function<void(std::function<void(const Error&, const std::string* url)>)> inviteUrl{};
    // The device's share sheet.
    std::function<void(const std::string& text)> share{};
    // ---- Optional ----
    // The account-link popup; `done` gets true once linked.
    std::function<void(std::function<void(bool linked)> done)> openLinkHalvern{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class FriendSuggestedListSlotView : public MonoBehaviourUI {
public:
    FriendSuggestedListSlotView() = default;
    FriendSuggestedListSlotView(const FriendSuggestedListSlotView& other);

    engine::Ref<ProfileIcon> appIcon;
    engine::Ref<engine::Button> btnSelelct;
    engine::Ref<engine::Text> txtNickName;
    engine::Ref<engine::Text> txtAppName;

    void SetData(const proto::HalvernFriendCandidateData& data, int dataIndex,
                 std::function<void(int)> onSelelctInvitation, std::function<void()> clickSound);

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    int _dataIndex = 0;
    std::function<void(int)> _onSelelctInvitation;
    std::function<void()> _clickSound;
    bool _bound = false;
    engine::Subscription _button;
};

class PopupFriendSuggestedList : public PopupBase, public IRecyclingListSource, public HookOwner {
public:
    // Candidate answers that mean "no candidates": shown empty, no message.
    static constexpr int kRecommendFriendsNotFound = 6011;
    static constexpr int kAllRecommendFriendsDidNotMeetTheConditions = 6012;

    PopupFriendSuggestedList() = default;
    PopupFriendSuggestedList(const PopupFriendSuggestedList& other);

    engine::Ref<engine::Button> btnInviteURL;
    engine::Ref<engine::GameObject> objEmpty;
    engine::Ref<engine::GameObject> objEmptyFriend;
    engine::Ref<engine::Button> btnLoginHalvern;
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Ref<RecyclingList> scroller;

    void SetServices(FriendSuggestedListServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupFriendSuggestedList"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;
    void OnSelelctInvitation(int index);
    void OnClickInviteURL();

    const std::vector<proto::HalvernFriendCandidateData>& friendList() const { return _friendList; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnAwake() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool Linked() const { return _services && _services->account.IsHalvernLinked(); }
    void RequestHalvernFriendCandidate();
    void OnResponseHalvernFriendCandidate(const Error& error, const FriendSuggestedListServices::Candidates* list);
    void RefreshUI(float position);
    void CheckEmpty(bool empty, bool linked);
    void OnSuggestedFriendState();

    std::optional<FriendSuggestedListServices> _services;
    std::vector<proto::HalvernFriendCandidateData> _friendList;
    // The candidate whose popup is open, by user number: the entry a sent
    // request removes, wherever it now stands in the list.
    std::optional<std::int64_t> _targetUserNo;
    engine::Subscription _suggested;
    std::vector<engine::Subscription> _buttons;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
