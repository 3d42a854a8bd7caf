/*
 * Runs the account operations against two asynchronous partners, the platform account facade and
 * the game server. Each operation fills a request or calls the facade, then finishes in a callback
 * that turns the outcome into an error code, applies local effects such as preferences, hooks or a
 * device reset, and answers the caller last. The callbacks share one immutable set of services
 * with the manager instead of pointing back to it. An empty caller callback is accepted
 * throughout, and the local effects still happen without it.
 */
#include "session/account/AccountManager.h"

#include <utility>

#include "User.pb.h"
#include "assets/text/Utf16.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "proto/messages/ReplyErrors.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The sign-in service is a reference and so cannot be missing, which is why it is not declared
// here.
void AccountManager::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("account", account)
        .Need("setMainSnsType", setMainSnsType)
        .Need("disableAttribution", disableAttribution)
        .Need("optOutCrashReports", optOutCrashReports)
        .Need("sendLinkEvent", sendLinkEvent);
}

AccountManager::AccountManager(GameServerRequests& server, Services services)
    : _server(server), _services(std::make_shared<const Services>(std::move(services))) {}

void AccountManager::LinkHalvernAccount(LinkHalvernAccountResult onDone) { Link(false, std::move(onDone)); }

void AccountManager::SwitchOrLinkHalvernAccount(LinkHalvernAccountResult onDone) { Link(true, std::move(onDone)); }

// Both public entry points end here and share one completion; they differ only in the facade call
// that starts the work.
void AccountManager::Link(bool orSwitch, LinkHalvernAccountResult onDone) {
    auto onLinked = [services = _services, cb = std::move(onDone)](ErrorCode code) {
        // A failed link changes nothing locally: no opt-out, no link event, and the caller gets
        // the code with an empty country.
        if (code != proto::NONE) {
            if (cb) cb(Error(code), std::string());
            return;
        }
        // Read only now, because the link or switch may have changed the account record, and the
        // age flag and user id must belong to the new one.
        const HalvernUserInfo user = services->account->GetUserInfo();
        // The opt-outs come before the link event below, so a child's tracking is turned off
        // before that event goes out.
        if (user.isUnderSixteenYearsOld) {
            // Children are opted out of tracking for good (the preference
            // outlives the run).
            Configuration::SetOptOut(true);
            if (services->disableAttribution) services->disableAttribution(user.baaSUserId);
            if (services->optOutCrashReports) services->optOutCrashReports();
        }
        if (services->sendLinkEvent) services->sendLinkEvent(1);
        if (cb) cb(Error(proto::NONE), services->account->GetHalvernAccountCountry());
    };
    if (orSwitch) {
        _services->account->SwitchByHalvernAccount(std::move(onLinked));
    } else {
        _services->account->LinkHalvernAccount(std::move(onLinked));
    }
}

void AccountManager::RequestSetHalvernAccountInfo(AccountResult onDone) {
    proto::SetHalvernAccountInfoReq req;
    req.set_halvernaccountid(_services->account->GetUserInfo().halvernAccountId);
    req.set_usercountry(_services->account->GetCountry());
    req.set_eulatype(AdvancedPlayerPrefs::GetString(PrefKeys::UserAgreement));
    // Cleared before sending, so a lost reply or a run that ends early leaves it false. A failure
    // does not restore the earlier value, even if that was true.
    AdvancedPlayerPrefs::SetBool(PrefKeys::SyncHalvernAccountInfo, false);
    _server.Request<proto::SetHalvernAccountInfoRes>(
        req,
        [services = _services, cb = std::move(onDone)](std::optional<proto::SetHalvernAccountInfoRes> res) {
            const ErrorCode code = ReplyError(res);
            // A missing reply also yields a code other than NONE, so inside this branch the
            // optional holds a value and can be dereferenced.
            if (code == proto::NONE) {
                AdvancedPlayerPrefs::SetBool(PrefKeys::SyncHalvernAccountInfo, true);
                if (services->setMainSnsType) services->setMainSnsType(res->mainsns());
            }
            if (cb) cb(Error(code));
        },
        true);
}

// The user number is captured as well as sent, because the profile is built from the reply
// together with the number that was asked for.
void AccountManager::LoadProfile(std::int64_t userNo, std::string_view /*mainSnsType*/, ProfileResult onDone) {
    proto::ProfileReq req;
    req.set_userno(userNo);
    req.set_islinkedfacebook(_services->signIn.IsSnsLoggedIn(SnsType::FACEBOOK));
    req.set_islinkedzinnet(_services->signIn.IsSnsLoggedIn(SnsType::ZINNET));
    _server.Request<proto::ProfileRes>(
        req,
        [userNo, cb = std::move(onDone)](std::optional<proto::ProfileRes> res) {
            // The reply serves only the caller here, so without a callback it is not even read.
            if (!cb) return;
            const ErrorCode code = ReplyError(res);
            if (code != proto::NONE) {
                cb(Error(code), std::nullopt);
                return;
            }
            cb(Error(code), ReadProfileRes(userNo, *res));
        },
        true);
}

void AccountManager::EditNickname(std::string_view nickname, EditNicknameResult onDone) {
    // The limit counts UTF-16 units, not bytes or visible characters. An emoji outside the basic
    // plane takes 4 bytes in UTF-8 but 2 units here, so eight of them make 16 and pass, while nine
    // make 18 and are refused.
    const std::size_t units = qir::Utf8ToUtf16(nickname).size();
    if (units == 0 || units > kNicknameMaxUnits) {
        if (onDone) {
            onDone(Error(units == 0 ? proto::NICKNAME_LESS_THAN_MIN_LENGTH : proto::NICKNAME_GREATER_THAN_MAX_LENGTH),
                   std::string());
        }
        return;
    }
    proto::EditNicknameReq req;
    req.set_nickname(std::string(nickname));
    _server.Request<proto::EditNicknameRes>(
        req,
        [cb = std::move(onDone)](std::optional<proto::EditNicknameRes> res) {
            if (!cb) return;
            const ErrorCode code = ReplyError(res);
            // The name comes from the reply and not from the argument, so a caller should display
            // this one. On an error it is empty.
            cb(Error(code), code == proto::NONE ? res->nickname() : std::string());
        },
        true);
}

void AccountManager::DeactivateAccount(AccountResult onDone) {
    proto::DeactivateAccountReq req;
    req.set_baasuserid(_services->account->GetUserInfo().baaSUserId);
    _server.Request<proto::DeactivateAccountRes>(
        req,
        [services = _services, cb = std::move(onDone)](std::optional<proto::DeactivateAccountRes> res) {
            const ErrorCode code = ReplyError(res);
            // The reset runs before the caller is told, so a caller that moves on at once already
            // finds the device account forgotten. On an error the device keeps its account and the
            // call can be repeated.
            if (code == proto::NONE) services->account->ResetDeviceAccount();
            if (cb) cb(Error(code));
        },
        true);
}

void AccountManager::SetEnablePushNotification(bool enable, AccountResult onDone) {
    proto::SetEnablePushNotificationReq req;
    req.set_enable(enable);
    _server.Request<proto::SetEnablePushNotificationRes>(
        req,
        [enable, cb = std::move(onDone)](std::optional<proto::SetEnablePushNotificationRes> res) {
            const ErrorCode code = ReplyError(res);
            // The requested value is captured and stored, as the reply is used only for its error
            // code. After a failure the preference still holds the old setting, so a screen can
            // read it again to put its switch back.
            if (code == proto::NONE) AdvancedPlayerPrefs::SetBool(PrefKeys::PUSH_NOTIFICATION, enable);
            if (cb) cb(Error(code));
        },
        true);
}

bool AccountManager::EnablePushNotification() {
    return AdvancedPlayerPrefs::GetBool(PrefKeys::PUSH_NOTIFICATION, true);
}

}  // namespace tavor
