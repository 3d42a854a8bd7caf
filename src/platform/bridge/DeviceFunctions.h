#pragma once
// The application's own Android helper class for what the engine does not
// offer (push state and settings, local notifications, the display cut-out,
// full screen) and Android's share intent, as the game calls them through
// the native bridge; and `DeviceFunctionsStandIn`, which answers them where
// there is no phone.
//
// Helper methods (`kClass`): "EnablePushNotification" () -> bool,
// "OpenSettingPushNotification" (), "RegisterLocalNotificatoin" (title,
// body, time zone, milliseconds), "CancelAllLocalNotifications" (),
// "HasCutout" (activity) -> bool, "GetCutoutBounds" (activity) -> JSON text
// {"left","top","right","bottom"}, "IsAvailableDisplayCutoutAPI" () -> bool,
// "EnableFullScreen" (activity).
// Share (`kIntentClass`): "createChooser" (action, type, subject, text,
// title) -> the chooser's handle, empty when none; the activity's
// "startActivity" (activity, chooser) shows it.
//
// Threading: main thread only (native code called by the main thread).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/NativeCode.h"

namespace tavor::platform {

struct DeviceFunctions {
    static constexpr const char* kClass = "com.velgrin.tavor.NativeFunctionAndroid";
    static constexpr const char* kIntentClass = "android.content.Intent";
    static constexpr const char* kActionSend = "android.intent.action.SEND";
    static constexpr const char* kCreateChooser = "createChooser";
    static constexpr const char* kStartActivity = "startActivity";
};

class DeviceFunctionsStandIn {
public:
    struct Call {
        std::string method;
        std::vector<NativeArg> args;
    };
    struct Share {
        std::string action, type, subject, text, title;
        friend bool operator==(const Share&, const Share&) = default;
    };

    bool pushEnabled = true;
    bool hasCutout = false;
    bool cutoutApi = false;
    // The JSON text "GetCutoutBounds" answers; empty: no cut-out.
    std::string cutoutJson;

    // Every helper call, in order.
    std::vector<Call> calls;
    // Share sheets asked for and shown.
    std::vector<Share> chooser;
    std::vector<std::string> started;

    NativeResult CallHelper(std::string_view method, const std::vector<NativeArg>& args);
    NativeResult CallIntent(std::string_view method, const std::vector<NativeArg>& args);
    // The activity's "startActivity".
    void StartActivity(const std::vector<NativeArg>& args);
    int CountOf(std::string_view method) const;
};

}  // namespace tavor::platform
