#pragma once
// The promotion SDK's Android bridge as the game reaches it: static methods
// of `kClass` called through the native bridge, answers posted as JSON texts
// to the receiver object `kReceiverObject` (NativeMessages), one method per
// kind of answer.
//
// `PromotionStandIn` answers them where there is no phone: initialisation
// succeeds, a channel answers with its code in `channelCodes` (1001, shown,
// when not listed) and then removes its callback, the status lists `news`
// and the three register calls succeed. With `closeShown` a shown channel
// is closed at once, as its player would close the SDK's screen: a second
// answer, `kClosedCode`, comes before the removal. Each call is kept, and
// each answer logged ("promotion initialized, key 0", "promotion NEWS:
// 1001, key 1", "promotion NEWS: 1002, key 1 (closed)").
//
// Threading: main thread only (native code called by the main thread);
// answers are posted, so they arrive in a later pump, never inside the call.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/bridge/NativeCode.h"

namespace tavor::platform {

struct PromotionBridge {
    static constexpr const char* kClass = "com.dazodarora.drestle.promotion.PromotionBridge";
    static constexpr const char* kReceiverObject = "DrestleCallbackRouter";
};

class PromotionStandIn {
public:
    struct Call {
        std::string method;
        std::vector<NativeArg> args;
    };
    // The code a shown channel answers with, and the one of its close.
    static constexpr std::int32_t kShownCode = 1001;
    static constexpr std::int32_t kClosedCode = 1002;

    std::map<std::string, std::int32_t> channelCodes;
    // The news index that "getPromotionStatus" answers with.
    nlohmann::ordered_json news = nlohmann::ordered_json::array();
    // With answering off calls are only kept.
    bool answering = true;
    // A shown channel is closed by its player right after it shows; off, it
    // stays shown and its callback hears no more.
    bool closeShown = false;

    NativeResult Handle(std::string_view method, const std::vector<NativeArg>& args);
    const std::vector<Call>& Calls() const { return _calls; }
    // The callback keys that the calls of `method` carried, in order.
    std::vector<std::int32_t> KeysOf(std::string_view method) const;

private:
    std::vector<Call> _calls;
};

}  // namespace tavor::platform
