#pragma once
// The analytics SDK's Android class as the game reaches it (`kClass`, static
// methods through the native bridge), and `UlmeterStandIn`, which answers it
// where there is no phone: it keeps every call in order and logs what the
// SDK would send, one line each: "analytics <EVENT> <json>" for a custom
// event, "analytics step <name>" for a funnel step, "analytics profile
// <json>" (or "analytics profile update <json>"), "analytics user <id>",
// "analytics purchase <json>". "getUlmeterClientInfo" answers `clientInfo`.
//
// Threading: main thread only (native code called by the main thread).
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/NativeCode.h"

namespace tavor::platform {

struct UlmeterBridge {
    static constexpr const char* kClass = "com.dazodarora.common.android.ulmeter.UlmeterManager";
};

class UlmeterStandIn {
public:
    struct Call {
        std::string method;
        std::vector<NativeArg> args;
    };
    // The client facts as JSON text; empty: the SDK gives none.
    std::string clientInfo;

    NativeResult Handle(std::string_view method, const std::vector<NativeArg>& args);

    const std::vector<Call>& Calls() const { return _calls; }
    // The methods called, in order.
    std::vector<std::string> Methods() const;
    // The texts of the first argument of each call of `method`, in order
    // (event names, steps, profiles, user ids).
    std::vector<std::string> FirstTexts(std::string_view method) const;
    // The bodies of the custom events named `eventName`, in order.
    std::vector<std::string> Events(std::string_view eventName) const;
    // What a player's road sent, in order: "step <name>", "user <id>",
    // "profile" (the whole one) and "profile update".
    std::vector<std::string> Steps() const;
    void Clear() { _calls.clear(); }

private:
    std::vector<Call> _calls;
};

}  // namespace tavor::platform
