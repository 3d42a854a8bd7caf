#pragma once
// The challenged player's side of a friend battle: who challenges, and the
// accept or ignore answer (`ReceiveFriendBattleSigC`, 0 accepts, 1 ignores).
// The yes button puts up the input blocker before the answer goes out; the
// back key ignores.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

struct FriendBattleReqServices {
    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    // Sends the answer to `inviter` with the player's current links.
    std::function<void(std::int64_t inviter, bool accept)> answer{};
    // The picture of a friend: a social picture address or the game thumbnail.
    std::function<std::string(const std::string& friendshipType, const std::string& snsUserId,
                              const std::string& thumbnail)>
        picture{};
    // The global loading indicator as an input blocker.
    std::function<void()> showBlocker{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("answer", answer).Need("picture", picture).Need("showBlocker", showBlocker);
    }
};

class PopupFriendBattleReq : public PopupBase, public HookOwner {
public:
    struct Args {
        proto::UserBadgeData badgeData;
        std::int32_t characterCode = 0;
        std::string strNickName;
        std::int64_t friendUserNo = 0;
        std::string thumbNail;
        std::string friendshipType;
        std::string snsUserId;
    };

    engine::Ref<engine::Button> btnIgnore;
    engine::Ref<engine::Button> btnYes;
    engine::Ref<ProfileIcon> profile;
    engine::Ref<engine::Text> textNickName;

    PopupFriendBattleReq() = default;
    PopupFriendBattleReq(const PopupFriendBattleReq& other);

    void SetServices(FriendBattleReqServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupFriendBattleReq"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    void Init(const Args& args);
    bool OnBackButtonClicked() override;

    std::int64_t friendUserNo() const { return _friendUserNo; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnIgnore();
    void OnYes();

    std::optional<FriendBattleReqServices> _services;
    std::int64_t _friendUserNo = 0;
    bool _answered = false;
    std::vector<engine::Subscription> _buttons;
};

}  // namespace tavor
