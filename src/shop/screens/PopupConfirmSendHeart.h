#pragma once
// The confirmation with which the friend screens give one heart to a friend.
// The send button puts up the small indicator and sends the heart; a failure
// shows the error box and leaves the popup open for another try; a success
// is tracked (a heart sent, with the friendship), the friend is told on the
// player's main social account, and the popup closes with OK.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/Error.h"
#include "app/play/UserData.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

struct SendHeartServices {
    // Roles first; the hooks start empty.
    // The small spinner while a send waits for its reply.
    BusyIndicator& indicator;
    // The error box of a failed send.
    Boxes& boxes;
    // ---- Required ----
    // Gives one heart to `userNo`; `done` gets the reply's error.
    std::function<void(std::int64_t userNo, std::function<void(const Error& error)> done)> sendHeart{};
    // The message with `{0}` = the nickname, as shown.
    std::function<std::string(const std::string& nickname)> message{};
    // ---- Optional ----
    // The analytics record of a heart sent, flushed.
    std::function<void(FriendshipType friendship, const std::string& snsUserId, bool multiple)> trackSent{};
    // The heart's note to the friend on the player's main social account.
    std::function<void(const std::string& snsUserId)> notifyOnSns{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("sendHeart", sendHeart)
            .Need("message", message);
    }
};

class PopupConfirmSendHeart : public PopupBase, public HookOwner {
public:
    struct Args {
        std::int64_t UserNo = 0;
        std::string Nickname;
        FriendshipType Friendship = FriendshipType::NONE;
        std::string SnsUserId;
        bool IsMultipleFriendship = false;
    };

    engine::Ref<engine::Text> txtMessage;
    engine::Ref<engine::Button> btnSendHeart;
    std::int64_t targetUserNo = 0;

    PopupConfirmSendHeart() = default;
    PopupConfirmSendHeart(const PopupConfirmSendHeart& other);

    void SetServices(SendHeartServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupConfirmSendHeart"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    // Swallowed while a send waits for its reply.
    bool OnBackButtonClicked() override;
    // Whether a send waits for its reply.
    bool IsSending() const { return _sending; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Send();

    // Empty until the assembly installs them; the popup then sends nothing.
    std::optional<SendHeartServices> _services;
    FriendshipType _friendship = FriendshipType::NONE;
    std::string _snsUserId;
    bool _isMultipleFriendship = false;
    bool _sending = false;
    std::vector<engine::Subscription> _buttons;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
