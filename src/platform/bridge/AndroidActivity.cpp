/*
 * Answers activity calls by comparing the method name: the getters return copies of public fields,
 * while the resets and `openUrl` change them and end in the shared empty result.
 */
#include "platform/bridge/AndroidActivity.h"

#include "engine/Debug.h"

namespace tavor::platform {

NativeResult ActivityStandIn::Call(std::string_view method, const std::vector<NativeArg>& args) {
    if (method == AndroidActivity::kGetInviteToken) return inviteToken;
    if (method == AndroidActivity::kGetDeepLink) return deepLink;
    if (method == AndroidActivity::kCurrentActivity) return currentActivity;
    if (method == AndroidActivity::kResetInviteToken) {
        inviteToken.clear();
    } else if (method == AndroidActivity::kResetDeepLink) {
        deepLink.clear();
    } else if (method == AndroidActivity::kOpenUrl) {
        // `std::get` throws on the wrong alternative, so the type is tested first; a call without
        // a text address records nothing.
        if (!args.empty() && std::holds_alternative<std::string>(args[0])) {
            openedUrls.push_back(std::get<std::string>(args[0]));
        }
    } else {
        engine::Debug::LogWarning("activity stand-in: no method " + std::string(method));
    }
    return std::monostate{};
}

}  // namespace tavor::platform
