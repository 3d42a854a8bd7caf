#pragma once
// The calls the game makes on the application's Android activity through the
// native bridge (`CallNativeStatic` on `kClass`): the friend-invite token
// and the deep link the activity was opened with (each read, then reset once
// used), and a page in the system browser. Each takes no argument but
// `openUrl` (the address).
//
// `ActivityStandIn` answers them where there is no phone: the token and the
// link are empty until a test sets them, a reset empties them, and every
// address handed to `openUrl` is kept in order.
//
// Threading: main thread only (native code called by the main thread).
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/NativeCode.h"

namespace tavor::platform {

struct AndroidActivity {
    static constexpr const char* kClass = "tavor.GameActivity";
    static constexpr const char* kGetInviteToken = "getInviteToken";
    static constexpr const char* kResetInviteToken = "resetInviteToken";
    static constexpr const char* kGetDeepLink = "getDeepLink";
    static constexpr const char* kResetDeepLink = "resetDeepLink";
    static constexpr const char* kOpenUrl = "openUrl";
    // The handle of the current activity, as text (SDKs that start with it).
    static constexpr const char* kCurrentActivity = "currentActivity";
};

class ActivityStandIn {
public:
    std::string inviteToken;
    std::string deepLink;
    std::string currentActivity = "activity:main";
    // What `openUrl` was given, in order.
    std::vector<std::string> openedUrls;

    // An unknown method answers nothing.
    NativeResult Call(std::string_view method, const std::vector<NativeArg>& args);
};

}  // namespace tavor::platform
