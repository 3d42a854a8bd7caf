#pragma once
// The two popups that send one friend request: to a candidate of the linked
// platform account (PopupFriendSuggestedRequest) and to the player whose
// invitation link opened the app (PopupInviteTokenFriendRequest).
//
// Threading: main thread only. Answers arrive on the main thread; an answer
// that comes after its popup is gone is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Friends.pb.h"
#include "app/Error.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "session/social/FriendRequests.h"
#include "social/popups/friends/PopupFriendRequests.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

struct FriendInviteServices {
    FriendRequestCommon common;
    std::function<void(FriendRequestType type, std::int64_t userNo, std::function<void(const Error&)> done)>
        sendRequest{};
    // The analytics record of a sent in-game invitation, then the queue flushed.
    std::function<void()> trackSendInviteIngame{};
    // The friend store's suggested-friend signal.
    std::function<void()> signalSuggested{};
    // The error box and the "Friend_Send_Success" box at `depth` (dimmed);
    // `closed` (when set) runs when the box closes.
    std::function<void(const Error& error, POPUP_DEPTH depth, std::function<void()> closed)> showErrorAt{};
    std::function<void(POPUP_DEPTH depth, std::function<void()> closed)> showSendSuccess{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

// The request step both popups share: indicator, request, analytics and
// signal on success.
class FriendInviteSender {
public:
    FriendInviteSender() = default;
    // A copy answers for itself: its own liveness, the same services.
    FriendInviteSender(const FriendInviteSender& other) : _services(other._services) {}
    FriendInviteSender& operator=(const FriendInviteSender&) = delete;

    void SetServices(FriendInviteServices services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const FriendInviteServices* Services() const { return _services ? &*_services : nullptr; }
    void DeclareRequired(RequiredHooks& hooks) const { DeclareInstalled(hooks, _services); }
    // `onError` gets a refused request; `onSent` runs after a success (the
    // analytics record, the signal and the success sound done). Without
    // services or their request hook the request is refused.
    void Send(FriendRequestType type, std::int64_t userNo, std::function<void(const Error&)> onError,
              std::function<void()> onSent);

private:
    std::optional<FriendInviteServices> _services;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class PopupFriendSuggestedRequest : public PopupBase, public HookOwner {
public:
    struct Args {
        proto::HalvernFriendCandidateData Info;
    };

    engine::Ref<engine::Button> btnSendRequest;
    engine::Ref<ProfileIcon> appIcon;
    engine::Ref<engine::Text> txtNickname;
    engine::Ref<engine::Text> txtAppName;
    engine::Ref<ProfileIcon> profileIcon;

    PopupFriendSuggestedRequest() = default;
    PopupFriendSuggestedRequest(const PopupFriendSuggestedRequest& other);

    void SetServices(FriendInviteServices services) { _sender.SetServices(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupFriendSuggestedRequest"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _sender.DeclareRequired(hooks); }

    void OnShow(const PopupParam& param) override;
    void SetData(const proto::HalvernFriendCandidateData& info);
    void OnClickSendRequest();
    bool OnBackButtonClicked() override;
    std::int64_t targetUserNo() const { return _targetUserNo; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    FriendInviteSender _sender;
    std::int64_t _targetUserNo = 0;
    engine::Subscription _button;
};

class PopupInviteTokenFriendRequest : public PopupBase, public HookOwner {
public:
    struct Args {
        std::int64_t UserNo = 0;
        std::string Nickname;
        std::string Thumbnail;
    };

    engine::Ref<engine::Button> btnSendRequest;
    engine::Ref<engine::Text> txtNickname;
    engine::Ref<ProfileIcon> profileIcon;

    PopupInviteTokenFriendRequest() = default;
    PopupInviteTokenFriendRequest(const PopupInviteTokenFriendRequest& other);

    void SetServices(FriendInviteServices services) { _sender.SetServices(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupInviteTokenFriendRequest"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _sender.DeclareRequired(hooks); }

    void OnShow(const PopupParam& param) override;
    void SetData(const Args& args);
    void OnClickSendRequest();
    std::int64_t targetUserNo() const { return _targetUserNo; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    FriendInviteSender _sender;
    std::int64_t _targetUserNo = 0;
    engine::Subscription _button;
};

}  // namespace tavor
