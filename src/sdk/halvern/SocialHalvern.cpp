// The account side of the facade; the store side is SocialHalvernStore.cpp.
#include "sdk/halvern/SocialHalvern.h"

#include <cstdio>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/WallClock.h"
#include "sdk/halvern/PushMessaging.h"

namespace tavor {
namespace {

using kestra::KestraError;
using Type = kestra::KestraError::KestraErrorType;

// "yyyyMMdd HHmmss" in the device's local time.
std::string LocalStamp() {
    // Month, day and time fields are zero-padded to two digits, so 9:07:03 ends the stamp with
    // "090703" and not "973".
    const platform::CivilTime t = platform::LocalCivilTime();
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02u%02u %02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace

// _alive holds the address of this facade in a shared_ptr, and the handlers made by Guarded hold a
// weak_ptr to it. They lock it before they run, so an SDK answer that arrives after destruction
// finds nothing to lock and does nothing.
SocialHalvern::SocialHalvern()
    : _alive(std::make_shared<SocialHalvern*>(this)),
      // Not owning: the facade is the handler; the SDK holds it weakly, so it
      // lapses with this member.
      _eventHandler(static_cast<kestra::KestraEventHandler*>(this), [](kestra::KestraEventHandler*) {}) {}

SocialHalvern::~SocialHalvern() = default;

// ---- queries ----

std::shared_ptr<kestra::BaaSUser> SocialHalvern::CurrentBaasUser() const {
    return kestra::KestraSDK::GetCurrentBaaSUser();
}

std::shared_ptr<kestra::HalvernAccount> SocialHalvern::LinkedAccount() const {
    // Two different states give nullptr here: no signed-in back-end user, and a user with no
    // platform account linked. A caller that must tell them apart has to ask CurrentBaasUser()
    // itself.
    const auto user = CurrentBaasUser();
    return user ? user->HalvernAccount : nullptr;
}

bool SocialHalvern::IsLinkedHalvern() const { return LinkedAccount() != nullptr; }

bool SocialHalvern::IsValidHalvernAccount() const {
    const auto account = LinkedAccount();
    // An unlinked user counts as valid. Only a linked account whose id is missing or empty gives
    // false, and OnBaaSAuthUpdate relies on that to hold back the start-up answer.
    return !account || !account->HalvernAccountId.value_or("").empty();
}

const UserInfo& SocialHalvern::GetUserInfo() {
    // The member is recomputed on each call from the current user and today's local date. The
    // returned reference is to that same member, so a later call also changes what an earlier
    // caller still holds.
    CurrentUserInfo.Update(CurrentBaasUser(), AccountAge::LocalToday());
    return CurrentUserInfo;
}

std::string SocialHalvern::GetCountry() const {
    const auto user = CurrentBaasUser();
    // A missing user and a user without a country both read as an empty string; the other text
    // getters follow the same rule.
    return user ? user->Country.value_or("") : "";
}

std::string SocialHalvern::GetNickname() const {
    const auto user = CurrentBaasUser();
    return user ? user->Nickname.value_or("") : "";
}

std::string SocialHalvern::GetHalvernAccountCountry() const {
    const auto account = LinkedAccount();
    return account ? account->Country.value_or("") : "";
}

std::string SocialHalvern::GetHalvernAccountLanguage() const {
    const auto account = LinkedAccount();
    return account ? account->Language.value_or("") : "";
}

std::string SocialHalvern::GetLanguage() const { return kestra::KestraSDK::GetLanguage().value_or(""); }

std::string SocialHalvern::GetImageUrlAvvo() const {
    const auto account = LinkedAccount();
    if (!account || !account->Avvo) return "";
    return account->Avvo->GetImageUrl().value_or("");
}

// ---- setters that save to the back end ----

void SocialHalvern::SaveCurrentUser() {
    // The answer is not read; nothing is retried.
    if (const auto user = CurrentBaasUser()) user->Save([](kestra::KestraErrorResult) {});
}

void SocialHalvern::SetLanguage(const std::string& languageCode) {
    // The SDK takes the language even with no back-end user; the save that follows is then skipped
    // by SaveCurrentUser.
    kestra::KestraSDK::SetLanguage(languageCode);
    SaveCurrentUser();
}

std::string SocialHalvern::LanguageCodeOf(MS_LANG_TYPE language) {
    // The position in this table is the numeric value of the enum, so the order must follow
    // MS_LANG_TYPE. Value 1 gives "ja-JP"; -1 or 11 lies outside the eleven entries and gives
    // "en-US".
    static const char* const codes[] = {"ko-KR", "ja-JP", "en-US", "zh-CN", "zh-TW", "fr-FR",
                                        "de-DE", "it-IT", "pt-PT", "es-ES", "es-MX"};
    const auto index = static_cast<std::int32_t>(language);
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(codes))) return "en-US";
    return codes[index];
}

// Sets the SDK language without saving the back-end user, unlike the overload that takes a string.
void SocialHalvern::SetLanguage(MS_LANG_TYPE language) { kestra::KestraSDK::SetLanguage(LanguageCodeOf(language)); }

void SocialHalvern::SetCountry(const std::string& countryCode) {
    // Without a back-end user there is nothing to set.
    const auto user = CurrentBaasUser();
    if (!user) return;
    // The field is written before the save, because SaveCurrentUser fetches the current user again
    // and sends what it then holds.
    user->Country = countryCode;
    SaveCurrentUser();
}

void SocialHalvern::SetNickname(const std::string& nickname) {
    const auto user = CurrentBaasUser();
    if (!user) return;
    user->Nickname = nickname;
    SaveCurrentUser();
}

// ---- start-up sign-in and account events ----

void SocialHalvern::InitLogin(std::weak_ptr<HalvernInitialize> listener) {
    // The listener and its flag are in place before Init hands over the event handler, so the
    // first authentication event finds them. The flag is kept apart from the weak pointer because
    // a listener that has expired looks the same as one that was never given.
    halvernInitCallback = std::move(listener);
    _hasInitListener = true;
    kestra::KestraSDK::Init(_eventHandler, true);
    _tokenSubscription = PushMessaging::Inst().TokenReceived.Subscribe(Guarded<const std::string&>(
        [](SocialHalvern& self, const std::string& token) { self.OnTokenReceived(token); }));
    _messageSubscription = PushMessaging::Inst().MessageReceived.Subscribe(Guarded<const std::string&>(
        [](SocialHalvern& self, const std::string& message) { self.OnMessageReceived(message); }));
}

void SocialHalvern::OnBaaSAuthStart() { _hasUnreadInquiry = false; }

void SocialHalvern::OnBaaSAuthUpdate(const std::shared_ptr<kestra::BaaSUser>&) {
    // Answers a start-up sign-in that is still waiting, sends a push token that arrived earlier,
    // then reports the success to OnHalvernError.
    _hasUnreadInquiry = false;
    // A linked user without an account id is not usable yet; a later update
    // answers.
    if (!IsValidHalvernAccount()) return;
    if (_hasInitListener) {
        _hasInitListener = false;
        // The flag is lowered and the listener taken out before the call, so start-up is answered
        // once, by the first usable update or the first error. A listener that calls InitLogin
        // again from inside the callback keeps its new registration.
        auto listener = std::exchange(halvernInitCallback, {}).lock();
        if (listener) listener->OnHalvernInitialized(ErrorCode::NONE);
    }
    // A token can arrive before sign-in has finished; OnTokenReceived only stores it, and this is
    // where it is sent.
    if (bReceivedPushToken) RegisterPushToken();
    if (OnHalvernError) OnHalvernError(ErrorCode::NONE);
    // Set after both callbacks, so code they run still reads the earlier value from Initialized().
    _initialized = true;
}

void SocialHalvern::OnAuthError(const KestraError& error) {
    // Both kinds of authentication error end here. The code is converted once, so the start-up
    // listener and OnHalvernError get the same one: a KESTRA_ERROR with 401 reaches both as
    // VRK_NOT_AUTHENTICATED.
    const ErrorCode code = ConvertErrorCode(error);
    if (_hasInitListener) {
        _hasInitListener = false;
        if (auto listener = std::exchange(halvernInitCallback, {}).lock()) listener->OnHalvernInitialized(code);
    }
    _hasUnreadInquiry = false;
    _initialized = false;
    if (OnHalvernError) OnHalvernError(code);
}

void SocialHalvern::OnBaaSAuthError(const KestraError& error) {
    // Before the listener runs: it may start a purchase at once.
    purchasePhase = EPurchasePhase::None;
    OnAuthError(error);
}

// Leaves purchasePhase as it is, unlike a back-end authentication error, which resets it.
void SocialHalvern::OnHalvernAccountAuthError(const KestraError& error) { OnAuthError(error); }

// ---- re-authentication ----

void SocialHalvern::OnAuthenticated(const kestra::KestraErrorResult& error, const ResultCallback& callback) {
    if (!callback) return;
    if (error) {
        // The state changes before the callback runs, so the caller already reads the new value
        // from Initialized().
        _initialized = false;
        callback(ConvertErrorCode(error));
    } else {
        _initialized = true;
        callback(ErrorCode::NONE);
    }
}

void SocialHalvern::RetryAuthenticate(ResultCallback callback) {
    // Only the error decides the outcome. The user in the answer is ignored, since the other
    // methods fetch the current user from the SDK when they need it.
    kestra::KestraSDK::RetryBaaSAuth(
        Guarded<std::shared_ptr<kestra::BaaSUser>, kestra::KestraErrorResult>(
            [callback = std::move(callback)](SocialHalvern& self, std::shared_ptr<kestra::BaaSUser>,
                                             kestra::KestraErrorResult error) {
                self.OnAuthenticated(error, callback);
            }));
}

void SocialHalvern::AuthorizeByHalvernAccount(ResultCallback callback) {
    // Authorizes without linking: the account in the answer is dropped. LinkHalvernAccount makes
    // the same SDK call but passes the account on to LinkToCurrentUser.
    kestra::KestraSDK::AuthorizeByHalvernAccount(
        scopes, {},
        Guarded<std::shared_ptr<kestra::HalvernAccount>, kestra::KestraErrorResult>(
            [callback = std::move(callback)](SocialHalvern& self, std::shared_ptr<kestra::HalvernAccount>,
                                             kestra::KestraErrorResult error) {
                self.OnAuthenticated(error, callback);
            }));
}

// ---- link and switch ----

void SocialHalvern::LinkHalvernAccount(ResultCallback callback) {
    // Linking takes two SDK calls, authorize and then link. The flag stays up across both and is
    // lowered either in the failure branch below or in OnLinkHalvernAccount.
    _isRunningLinkHalvern = true;
    kestra::KestraSDK::AuthorizeByHalvernAccount(
        scopes, {},
        Guarded<std::shared_ptr<kestra::HalvernAccount>, kestra::KestraErrorResult>(
            [callback = std::move(callback)](SocialHalvern& self, std::shared_ptr<kestra::HalvernAccount> account,
                                             kestra::KestraErrorResult error) mutable {
                // An answer with neither error nor account is a failure too, reported as
                // VRK_NOT_AUTHENTICATED because there is no SDK error to convert.
                if (error || !account) {
                    self._isRunningLinkHalvern = false;
                    if (callback) callback(error ? ConvertErrorCode(error) : ErrorCode::VRK_NOT_AUTHENTICATED);
                    return;
                }
                self.LinkToCurrentUser(account, std::move(callback));
            }));
}

void SocialHalvern::LinkToCurrentUser(const std::shared_ptr<kestra::HalvernAccount>& account, ResultCallback callback) {
    // The callback waits in this member until OnLinkHalvernAccount takes it, so it must be stored
    // before either path below can reach that method.
    _cachedResultAction = std::move(callback);
    const auto user = CurrentBaasUser();
    if (!user) {
        // A made-up 401 sends the missing user down the normal failure path: the running flag is
        // lowered and the caller gets VRK_NOT_AUTHENTICATED.
        OnLinkHalvernAccount(KestraError{Type::KESTRA_ERROR, 401, std::nullopt});
        return;
    }
    user->LinkHalvernAccount(account, Guarded<kestra::KestraErrorResult>(
                                          [](SocialHalvern& self, kestra::KestraErrorResult error) {
                                              self.OnLinkHalvernAccount(error);
                                          }));
}

void SocialHalvern::OnLinkHalvernAccount(const kestra::KestraErrorResult& error) {
    _isRunningLinkHalvern = false;
    // Emptied before the call, so a callback that starts another link can store its own without it
    // being wiped here.
    ResultCallback callback = std::exchange(_cachedResultAction, nullptr);
    if (!callback) return;
    if (error) {
        callback(ConvertErrorCode(error));
        return;
    }
    // Written before the callback runs, so the caller can already read the link date. A failed
    // link returns above and leaves the stored date alone.
    AdvancedPlayerPrefs::SetString(PrefKeys::VexaLinkDate, LocalStamp());
    callback(ErrorCode::NONE);
}

void SocialHalvern::SwitchByHalvernAccount(ResultCallback callback) {
    // Lowered at the start, so the result of an earlier switch cannot be taken for this one; it
    // rises again only when the SDK names a new user id.
    _isSwitchedByHalvernAccount = false;
    const auto user = CurrentBaasUser();
    if (!user) return;
    user->SwitchByHalvernAccount(
        scopes, {},
        Guarded<std::optional<std::string>, std::optional<std::string>, std::shared_ptr<kestra::HalvernAccount>,
                kestra::KestraErrorResult>(
            [callback = std::move(callback)](SocialHalvern& self, std::optional<std::string>,
                                             std::optional<std::string> newUserId,
                                             std::shared_ptr<kestra::HalvernAccount> account,
                                             kestra::KestraErrorResult error) mutable {
                if (!callback) return;
                // Process cancel -1: the account belongs to no other user;
                // link it to this one.
                const bool linkInstead = error && error->ErrorType == Type::PROCESS_CANCEL && error->ErrorCode == -1;
                // The order of these checks matters. A real error ends here, while process cancel
                // -1 carries on so that the account can be linked below.
                if (error && !linkInstead) {
                    callback(ConvertErrorCode(error));
                    return;
                }
                // Success needs a non-empty new user id; without one the answer is handled as a
                // possible link.
                if (!error && !newUserId.value_or("").empty()) {
                    self._isSwitchedByHalvernAccount = true;
                    callback(ErrorCode::NONE);
                    return;
                }
                if (!account) {
                    // Nothing to switch to and nothing to link: the caller
                    // still gets an answer.
                    callback(ErrorCode::UNKNOWN);
                    return;
                }
                // Reached after process cancel -1, and also when there is no error but no new user
                // id either. From here the outcome is that of a link: the link date is stored on
                // success and IsSwitchedByHalvernAccount() stays false.
                self.LinkToCurrentUser(account, std::move(callback));
            }));
}

void SocialHalvern::ResetAccount(ResultCallback callback) {
    // The SDK call gives no result to wait for, so the callback is answered with NONE straight
    // away.
    kestra::KestraSDK::ResetDeviceAccount();
    if (callback) callback(ErrorCode::NONE);
}

void SocialHalvern::ResetDeviceAccount() { kestra::KestraSDK::ResetDeviceAccount(); }

// ---- inquiry, avatar editor, push token ----

void SocialHalvern::CheckInquiryStatus(InquiryCallback callback) {
    kestra::InquiryStatus::Check(Guarded<std::optional<kestra::InquiryStatus>, kestra::KestraErrorResult>(
        [callback = std::move(callback)](SocialHalvern& self, std::optional<kestra::InquiryStatus> status,
                                         kestra::KestraErrorResult error) {
            // Updated before the callback is looked at, so HasUnreadInquiry() is right even when
            // nobody waits for the answer. A failed check or a missing status lowers it.
            self._hasUnreadInquiry = !error && status && status->IsHavingUnreadComments;
            if (!callback) return;
            if (error) {
                callback(ConvertPurchaseErrorCode(error), false);
            } else {
                callback(ErrorCode::NONE, self._hasUnreadInquiry);
            }
        }));
}

void SocialHalvern::OpenAvvoStudioPage(ResultCallback callback) {
    kestra::HalvernAccount::OpenAvvoStudio(Guarded<kestra::KestraErrorResult>(
        [callback = std::move(callback)](SocialHalvern&, kestra::KestraErrorResult error) {
            // ConvertErrorCode turns an empty error into NONE, so success needs no branch of its
            // own.
            if (callback) callback(ConvertErrorCode(error));
        }));
}

void SocialHalvern::OnTokenReceived(const std::string& token) {
    // A newer token replaces one that has not been registered yet. Nothing is sent here: the flag
    // makes the next valid OnBaaSAuthUpdate register it.
    receivedToken = token;
    bReceivedPushToken = true;
}

void SocialHalvern::RegisterPushToken() {
    // Without a stored token there is nothing to send, and the flag is left as it was.
    if (receivedToken.empty()) return;
    kestra::PushNotificationChannel::RegisterDeviceToken(
        receivedToken, Guarded<kestra::KestraErrorResult>([](SocialHalvern& self, kestra::KestraErrorResult error) {
            // A failed registration is tried again at the next valid update.
            if (!error) self.bReceivedPushToken = false;
        }));
}

void SocialHalvern::RegisterPushToken(const std::string& token) {
    // Uses its own flag and leaves receivedToken alone, so it does not disturb the stored token's
    // registration. A failure lowers the flag again, which lets the caller try once more.
    if (bPendingPush) return;
    bPendingPush = true;
    kestra::PushNotificationChannel::RegisterDeviceToken(
        token, Guarded<kestra::KestraErrorResult>([](SocialHalvern& self, kestra::KestraErrorResult error) {
            if (error) self.bPendingPush = false;
        }));
}

// ---- the account-side error table ----

ErrorCode SocialHalvern::ConvertErrorCode(const kestra::KestraErrorResult& error) {
    if (!error) return ErrorCode::NONE;
    // The type is looked at first; the number refines it only for KESTRA_ERROR and
    // INVALID_VEXA_USER. For example, KESTRA_ERROR with 409 means linked with another user, while
    // KESTRA_ERROR with 500 gives UNKNOWN.
    switch (error->ErrorType) {
        // The store table reads the same type as a cancelled purchase or a missing receipt, so the
        // two tables cannot stand in for each other.
        case Type::PROCESS_CANCEL: return ErrorCode::VRK_HALVERN_ACCOUNT_NOT_LINKED;
        case Type::USER_CANCEL: return ErrorCode::USER_CANCELED;
        case Type::NETWORK_ERROR: return ErrorCode::VRK_NETWORK_ERROR;
        case Type::KESTRA_ERROR:
            switch (error->ErrorCode) {
                case 400: return ErrorCode::VRK_INVALID_DEVICE_CLOCK;
                case 401: return ErrorCode::VRK_NOT_AUTHENTICATED;
                case 403: return ErrorCode::VRK_HALVERN_ACCOUNT_ALREADY_LINKED;
                case 409: return ErrorCode::VRK_HALVERN_ACCOUNT_ALREADY_LINKED_WITH_OTHER_USER;
                default: return ErrorCode::UNKNOWN;
            }
        case Type::INVALID_VEXA_TOKEN: return ErrorCode::VRK_NOT_AUTHENTICATED;
        case Type::VEXA_EULA_UPDATE: return ErrorCode::VRK_EULA_UPDATE;
        case Type::INVALID_VEXA_USER:
            return error->ErrorCode == 400 ? ErrorCode::VRK_INVALID_VEXA_USER : ErrorCode::UNKNOWN;
        // Named without a code of its own, it leaves the switch and gets UNKNOWN below, as would a
        // value outside the enum.
        case Type::MISMATCHED_VEXA_USER: break;
    }
    return ErrorCode::UNKNOWN;
}

}  // namespace tavor
