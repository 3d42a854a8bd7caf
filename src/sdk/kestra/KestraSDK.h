#pragma once
// The public face of the platform SDK's managed half: start-up, the back-end
// sign-in retries, authorization with the platform account, and the native
// getters and setters. The component lives on the scene object "KestraSDK",
// the address of the native half's callback messages (method
// "NativeBridgeCallback"); it survives scene changes.
//
// Off a phone platform (PlatformUtil::IsMobile false) the SDK is inert:
// operations send nothing and never call back, getters return none, 0 or
// false, arriving messages are ignored. `Init` still sets up the component.
//
// Threading: main thread only. Callbacks and events arrive in the frame pump
// (the component drains the native messages each Update), never inside the
// call that issued the command, except `RefreshReceipt` and the local
// refusal of `BaaSUser::LinkHalvernAccount`, which answer at once.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "sdk/kestra/NativeBridgeImpl.h"

namespace tavor::kestra {

class KestraSDK : public engine::Component {
public:
    static constexpr const char* kObjectName = platform::KestraNativeStandIn::kReceiverObject;
    using RefreshReceiptResult = std::function<void(KestraErrorResult error)>;

    KestraSDK() = default;
    KestraSDK(const KestraSDK&) = delete;

    // The component: the first present, else one added to the object
    // "KestraSDK" (made when missing, kept across scene changes).
    static KestraSDK& Setup();
    static KestraSDK& Instance();

    static void Init(std::weak_ptr<KestraEventHandler> eventHandler, bool immediateLogin = true);
    static void RetryBaaSAuth(BaaSUser::AuthorizationResult callback);
    static void RetryBaaSAuth(const std::string& deviceAccount, const std::string& devicePassword,
                              BaaSUser::AuthorizationResult callback);
    static std::shared_ptr<BaaSUser> GetCurrentBaaSUser();
    static std::shared_ptr<HalvernAccount> GetCurrentHalvernAccount();
    static void AuthorizeByHalvernAccount(const std::vector<std::string>& scope,
                                          const std::map<std::string, std::string>& profileSource,
                                          HalvernAccount::AuthorizationResult callback);
    // Android only.
    static void AuthorizeByHalvernAccount2(const std::vector<std::string>& scope,
                                           const std::map<std::string, std::string>& profileSource,
                                           HalvernAccount::AuthorizationResult callback);
    static void RetryPendingAuthorizationByHalvernAccount2(HalvernAccount::AuthorizationResult callback);
    // Empties both live records at once, then tells the native half.
    static void ResetDeviceAccount();

    // None (no language) is refused with std::invalid_argument on every
    // platform: a programming error, nothing reaches the native half.
    static void SetLanguage(const std::optional<std::string>& language);
    static std::optional<std::string> GetLanguage();
    static std::optional<std::string> GetTimeZone();
    static std::optional<std::string> GetTargetedOS();
    static std::optional<std::string> GetRuntimeOSVersion();
    static std::optional<std::string> GetMarket();
    static std::optional<std::string> GetDeviceName();
    static std::optional<std::string> GetAppVersion();
    static std::optional<std::string> GetSDKVersion();
    static std::optional<std::string> GetHalvernAccountFAQURL();
    static std::optional<std::string> GetCapabilities();
    static std::int32_t GetTimeZoneOffsetMin();
    static std::int32_t GetReadTimeout();
    static std::int32_t GetRequestTimeout();
    static void SetReadTimeout(std::int32_t value);
    static void SetRequestTimeout(std::int32_t value);
    static bool IsSandbox();
    static void EnableCommunicationStatistics();
    static std::int64_t GetTotalRequestDataSize();
    static std::int64_t GetTotalResponseDataSize();
    // Answers at once with no error; nothing reaches the native half.
    static void RefreshReceipt(RefreshReceiptResult callback);

    // The receiver of the native half's messages.
    void NativeBridgeCallback(const std::string& message);

    // Drops the remembered component (tests; the engine is reset with it).
    static void ResetForTests();

protected:
    void OnAttached() override;
    void Update() override;

private:
    static KestraSDK*& Remembered();
};

}  // namespace tavor::kestra
