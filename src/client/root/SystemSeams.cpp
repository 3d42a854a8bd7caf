/*
 * Fills the system manager's hooks with small lambdas that forward to the Android activity, the
 * analytics wrappers, the platform account and the login object. The login-backed hooks look up
 * their parts when called, not when installed, so a management client that appears later is seen
 * without wiring again. Pages take one path to the system browser, through a check that accepts
 * https addresses alone.
 */
#include "client/root/SystemSeams.h"

#include "stage/rewards/PuxRewardManager.h"

#include <string>
#include <variant>

#include "client/login/ClientLogin.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/bridge/AndroidActivity.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/analytics/UlmeterManager.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/management/ServiceManagement.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/system/DeepLink.h"
#include "ui/system/ServicePopups.h"

namespace tavor {

namespace {

using platform::AndroidActivity;

// The activity's text answer; empty for any other answer (none included).
std::string ActivityText(const char* method) {
    const platform::NativeResult answer = platform::CallNativeStatic(AndroidActivity::kClass, method);
    // get_if yields null when the variant holds another type, so a mismatch becomes an empty
    // string instead of the exception std::get would throw.
    const auto* text = std::get_if<std::string>(&answer);
    return text != nullptr ? *text : std::string();
}

// Read anew on each hook call. The result is null both without a login and while the login has no
// management client, so callers need one check.
const ServiceManagement* Management(const ClientLogin* login) {
    return login != nullptr ? login->management.get() : nullptr;
}

}  // namespace

void OpenInSystemBrowser(std::string_view url) {
    const std::optional<ParsedUrl> page = ParseAbsoluteUrl(url);
    if (!page || !EqualsIgnoreAsciiCase(page->scheme, "https") || page->host.empty()) {
        engine::Debug::LogWarning("system browser: refused, not an https address: " + WithoutQuery(url));
        return;
    }
    engine::Debug::Log("system browser: opened " + WithoutQuery(url));
    platform::CallNativeStatic(AndroidActivity::kClass, AndroidActivity::kOpenUrl, {std::string(url)});
}

void AddSystemSeams(SystemServices& services, const ClientLogin* login) {
    services.getInviteToken = [] { return ActivityText(AndroidActivity::kGetInviteToken); };
    services.resetInviteToken = [] { platform::CallNativeStatic(AndroidActivity::kClass, AndroidActivity::kResetInviteToken); };
    services.getDeepLink = [] { return ActivityText(AndroidActivity::kGetDeepLink); };
    services.resetDeepLink = [] { platform::CallNativeStatic(AndroidActivity::kClass, AndroidActivity::kResetDeepLink); };
    services.openUrl = [](const std::string& url) { OpenInSystemBrowser(url); };

    services.analyticsStart = [] { UlmeterManager::start(); };
    services.analyticsStop = [] { UlmeterManager::stop(); };
    services.trackFunnelEvent = [](std::string_view step) {
        // A step name without a sequence value is logged and nothing is tracked.
        if (const auto type = SequenceValueOf(step)) {
            UlmeterWrapper::Inst().TrackSequentialEvent(*type);
        } else {
            engine::Debug::LogWarning("analytics: no funnel step " + std::string(step));
        }
    };

    services.backEndUserId = [] { return SocialHalvern::Inst().GetUserInfo().BaaSUserId; };
    services.sdkLanguage = [] { return SocialHalvern::Inst().GetLanguage(); };
    services.userCountry = [] { return SocialHalvern::Inst().GetCountry(); };

    services.clearReceivedRewardList = [login] {
        // With no login or no reward manager there is no list to clear, and the call does nothing.
        if (login != nullptr && login->rewardManager) login->rewardManager->ClearReceivedRewardList();
    };

    services.serviceState = [login] {
        const ServiceManagement* management = Management(login);
        return management != nullptr ? management->State : ServiceStates::Unavailable;
    };
    services.maintenance = [login] {
        const ServiceManagement* management = Management(login);
        // A missing management client and an unset maintenance notice both give a default
        // MaintenanceInfo; the caller cannot tell them apart from this hook.
        return management != nullptr ? management->Maintenance.value_or(MaintenanceInfo{}) : MaintenanceInfo{};
    };
    services.installUrl = [login] {
        const ServiceManagement* management = Management(login);
        return management != nullptr ? management->InstallUrl : std::string();
    };
}

void RegisterSystemBoxTemplates(engine::Resources& resources) {
    RegisterServicePopupTemplates(resources);
}

}  // namespace tavor
