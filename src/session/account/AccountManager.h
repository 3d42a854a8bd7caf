#pragma once
// The account operations of the settings, profile and account-link screens
// and of the game login: linking or switching the platform account, recording
// the link on the game server, another player's profile, the nickname, the
// deactivation of the account and the push-notification switch.
//
// Every game-server request goes out with the input blocker, and every
// caller gets exactly one answer: an `Error` (NONE for success) built by the
// shared reply rule (no reply: INVALID_RESPONSE; a reply's error: that code),
// plus the operation's data. The one exception is a link or switch that the
// account facade itself never answers.
//
// Threading and re-entrancy: main thread only. Answers come from the request
// API's pump or the account facade's callbacks, never from inside the call
// that starts the operation, except the local nickname checks, which answer
// at once. A reply that arrives after this object is gone still reaches its
// caller: the answers hold their own copy of the services. The request API
// and the facade must outlive every operation in flight.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Error.h"
#include "app/root/GameServerRequests.h"
#include "foundation/RequiredHooks.h"
#include "roles/Account.h"
#include "session/account/ProfileInfo.h"

namespace tavor {

// The current platform account as the account operations read it.
struct HalvernUserInfo {
    std::string baaSUserId;
    std::string halvernAccountId;  // empty while no account is linked
    bool isUnderSixteenYearsOld = false;
};

// What the operations need of the platform account facade.
class HalvernAccountFacade {
public:
    // NONE on success, else the facade's converted code.
    using LinkCallback = std::function<void(ErrorCode code)>;

    virtual ~HalvernAccountFacade() = default;
    // Links a platform account to the current back-end user.
    virtual void LinkHalvernAccount(LinkCallback onDone) = 0;
    // Moves the device to the account's back-end user, or links the account.
    virtual void SwitchByHalvernAccount(LinkCallback onDone) = 0;
    // The account record, refreshed by a successful link or switch.
    virtual HalvernUserInfo GetUserInfo() const = 0;
    // The linked platform account's country.
    virtual std::string GetHalvernAccountCountry() const = 0;
    // The back-end user's country.
    virtual std::string GetCountry() const = 0;
    // The SDK forgets the device's back-end account.
    virtual void ResetDeviceAccount() = 0;
};

using AccountResult = std::function<void(const Error& error)>;
using EditNicknameResult = std::function<void(const Error& error, const std::string& nickname)>;
using LinkHalvernAccountResult = std::function<void(const Error& error, const std::string& country)>;
using ProfileResult = std::function<void(const Error& error, const std::optional<ProfileInfo>& profile)>;

class AccountManager final : public HookOwner {
public:
    static constexpr std::size_t kNicknameMaxUnits = 16;  // UTF-16 code units

    // All required.
    struct Services {
        // Whether the game is signed in to each social network.
        Account& signIn;
        HalvernAccountFacade* account = nullptr;
        // The main social link the game server answered ("ZINNET" or other).
        std::function<void(std::string_view mainSns)> setMainSnsType{};
        // Turns the attribution service off for the back-end user (it tells
        // the game server of the opt-out); the crash reports stop tracking;
        // the attribution event of an account link (`1`).
        std::function<void(const std::string& baaSUserId)> disableAttribution{};
        std::function<void()> optOutCrashReports{};
        std::function<void(int linkEvent)> sendLinkEvent{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    AccountManager(GameServerRequests& server, Services services);

    std::string HookOwnerName() const override { return "AccountManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services->DeclareRequired(hooks); }

    void LinkHalvernAccount(LinkHalvernAccountResult onDone);
    void SwitchOrLinkHalvernAccount(LinkHalvernAccountResult onDone);
    // Records the linked account on the game server. The preference
    // "tavor.vexa-account-info" is false from the send until a success, so
    // that the next game login records the link again.
    void RequestSetHalvernAccountInfo(AccountResult onDone);
    // The main social link argument is not read.
    void LoadProfile(std::int64_t userNo, std::string_view mainSnsType, ProfileResult onDone);
    // 1 to 16 UTF-16 code units go to the server; none gives
    // NICKNAME_LESS_THAN_MIN_LENGTH and more NICKNAME_GREATER_THAN_MAX_LENGTH,
    // at once and without sending. Success answers the server's stored form.
    void EditNickname(std::string_view nickname, EditNicknameResult onDone);
    // The SDK's device account is reset only after the server's success.
    void DeactivateAccount(AccountResult onDone);
    // The preference "tavor.push-notification" changes only on success.
    void SetEnablePushNotification(bool enable, AccountResult onDone);
    // The preference, true when never set.
    static bool EnablePushNotification();

private:
    void Link(bool orSwitch, LinkHalvernAccountResult onDone);

    GameServerRequests& _server;
    std::shared_ptr<const Services> _services;
};

}  // namespace tavor
