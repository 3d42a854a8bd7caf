#pragma once
// Native code that answers the analytics and promotion SDKs' classes only,
// for tests that run without the platform SDK's stand-in. Installs itself
// while it lives.
#include <memory>

#include "platform/analytics/UlmeterStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "platform/promotion/PromotionBridge.h"

namespace tavor::test {

class SdkNativeStandIn final : public platform::INativeCode {
public:
    platform::UlmeterStandIn analytics;
    platform::PromotionStandIn promotion;

    platform::NativeResult CallStatic(std::string_view className, std::string_view method,
                                      const std::vector<platform::NativeArg>& args) override {
        if (className == platform::UlmeterBridge::kClass) return analytics.Handle(method, args);
        if (className == platform::PromotionBridge::kClass) return promotion.Handle(method, args);
        return std::monostate{};
    }

    // Made and installed as the process's native code; uninstalled by
    // `Uninstall`.
    static std::shared_ptr<SdkNativeStandIn> Install() {
        auto native = std::make_shared<SdkNativeStandIn>();
        platform::SetNativeCode(native);
        return native;
    }
    static void Uninstall() { platform::SetNativeCode(nullptr); }
};

}  // namespace tavor::test
