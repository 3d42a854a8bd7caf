/*
 * Records what the game asks of the device and answers from public fields: helper calls go to
 * `calls`, share texts to `chooser`, and the handle given to the activity to `started`.
 */
#include "platform/bridge/DeviceFunctions.h"

#include "engine/Debug.h"
#include "platform/bridge/NativeArgs.h"

namespace tavor::platform {

NativeResult DeviceFunctionsStandIn::CallHelper(std::string_view method, const std::vector<NativeArg>& args) {
    // Recorded before the name is looked at, so `CountOf` counts unknown methods too.
    calls.push_back({std::string(method), args});
    if (method == "EnablePushNotification") return pushEnabled;
    if (method == "HasCutout") return hasCutout;
    if (method == "IsAvailableDisplayCutoutAPI") return cutoutApi;
    if (method == "GetCutoutBounds") return cutoutJson;
    if (method == "OpenSettingPushNotification" || method == "RegisterLocalNotificatoin" ||
        method == "CancelAllLocalNotifications" || method == "EnableFullScreen") {
        return std::monostate{};
    }
    engine::Debug::LogWarning("device stand-in: no method " + std::string(method));
    return std::monostate{};
}

NativeResult DeviceFunctionsStandIn::CallIntent(std::string_view method, const std::vector<NativeArg>& args) {
    if (method != DeviceFunctions::kCreateChooser) return std::monostate{};
    chooser.push_back(
        {TextArgAt(args, 0), TextArgAt(args, 1), TextArgAt(args, 2), TextArgAt(args, 3), TextArgAt(args, 4)});
    // Taken after the push, so the number is one-based: the first share answers "chooser:1", the
    // second "chooser:2".
    return "chooser:" + std::to_string(chooser.size());
}

void DeviceFunctionsStandIn::StartActivity(const std::vector<NativeArg>& args) {
    // Argument 0 is the activity; a missing or non-text handle is recorded as empty text.
    started.push_back(TextArgAt(args, 1));
}

int DeviceFunctionsStandIn::CountOf(std::string_view method) const {
    int n = 0;
    for (const Call& call : calls) n += call.method == method ? 1 : 0;
    return n;
}

}  // namespace tavor::platform
