#pragma once
// The buttons that link and unlink the messenger (`ZinnetButton`) and
// Facebook (`FacebookButton`). A link is the adapter's login; once the game
// connection is logged in (checked at once and after each 1 s wait, 17
// checks at most, then the wait ends silently with the adapter linked) the
// player's social friends are reported to the game server. A failed report
// logs the adapter out again, and the button then shows the real state
// (refreshed after that logout). An unlink first has the server forget the
// friends, then logs the adapter out.
//
// The owner's result callback runs when the success box after a link or
// unlink closed with any result but NONE (a forced close counts).
//
// Threading: main thread only; answers of the adapters and the friend
// requests arrive in the frame pump.
#include <functional>
#include <memory>
#include <string>

#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"

namespace tavor::social {

// A social network's account as the buttons use it.
class ISocialAccount {
public:
    virtual ~ISocialAccount() = default;
    virtual bool IsLoggedIn() = 0;
    virtual void Login(std::function<void(ErrorCode)> callback) = 0;
    // `callback` may be empty.
    virtual void Logout(std::function<void(ErrorCode)> callback) = 0;
};

class SnsLinkButton : public engine::Component {
public:
    static constexpr int kMaxWaitChecks = 17;
    static constexpr const char* RetryTokenCountKey = "tavor.sns.rety-token-count";

    struct Services {
        // The adapters; unset: the messenger and Facebook singletons.
        std::shared_ptr<ISocialAccount> zinnet;
        std::shared_ptr<ISocialAccount> facebook;
        // The friend report and deletion (FriendsManager); required.
        std::function<void(SnsType, std::function<void(const Error&, std::int32_t count)>)> syncSnsFriends;
        std::function<void(SnsType, std::function<void(const Error&)>)> deleteSnsFriends;
        // The game connection is up and its user agent logged in; required.
        std::function<bool()> gameLoggedIn;
        // The tutorial condition FlagFriendLink; required.
        std::function<void()> friendLinkCondition;

        void DeclareRequired(RequiredHooks& hooks) const;
    };
    static void SetServices(Services services);
    static const Services& GetServices();

    engine::Ref<engine::GameObject> objLoggedIn;
    engine::Ref<engine::GameObject> objLoggedOut;
    engine::Ref<engine::Text> txtStatus;
    engine::Ref<engine::Button> button;
    std::function<void()> onResult;
    bool bInteractable = true;

    void RefreshStatus();
    void SetInteractable(bool interactable);
    void OnClickLogin();
    void Login();
    void Logout();
    void OnResponseSyncSnsFriends(const Error& error, std::int32_t count);
    void OnResponseDeleteSnsFriends(const Error& error);
    void ShowPopupSuccess(const std::string& message);
    engine::Task CoSyncSnsFriends();

    // Game-connection checks the last wait made.
    int WaitChecks() const { return _waitChecks; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnCopied(const engine::CopyMap& map) override;

    virtual SnsType Type() const = 0;
    virtual std::string Label(const char* zinnetLabel) const = 0;  // the network's form of a label
    virtual const char* InvalidTokenKey() const = 0;
    virtual void SendLinkEvent(bool linked) const = 0;
    // The messenger shows the busy indicator after the frame, Facebook before.
    virtual bool IndicatorBeforeFrame() const = 0;
    // The messenger force-closes every open message box first.
    virtual bool ClosesMessageBoxes() const = 0;

private:
    ISocialAccount& Account() const;
    bool Linked() const;
    void ShowConfirm(const char* title, const std::string& message, std::function<void()> onOk);
    void ResetTokenFlags() const;

    int _waitChecks = 0;
};

class ZinnetButton final : public SnsLinkButton {
public:
    static constexpr const char* InvalidTokenPrefKey = "tavor.sns.invalid-token-zinnet";

protected:
    SnsType Type() const override { return SnsType::ZINNET; }
    std::string Label(const char* zinnetLabel) const override { return zinnetLabel; }
    const char* InvalidTokenKey() const override { return InvalidTokenPrefKey; }
    void SendLinkEvent(bool linked) const override;
    bool IndicatorBeforeFrame() const override { return false; }
    bool ClosesMessageBoxes() const override { return true; }
};

class FacebookButton final : public SnsLinkButton {
public:
    static constexpr const char* InvalidTokenPrefKey = "tavor.sns.invalid-token-facebook";

protected:
    SnsType Type() const override { return SnsType::FACEBOOK; }
    std::string Label(const char* zinnetLabel) const override;
    const char* InvalidTokenKey() const override { return InvalidTokenPrefKey; }
    void SendLinkEvent(bool linked) const override;
    bool IndicatorBeforeFrame() const override { return true; }
    bool ClosesMessageBoxes() const override { return false; }
};

}  // namespace tavor::social
