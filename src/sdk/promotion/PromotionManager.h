#pragma once
// The front of the promotion and notice-banner SDK: `PromotionManager`'s
// static calls go to the shared `Promotion`, on this platform the Android
// binding, which calls the SDK's bridge class through the native bridge and
// hands each call's callback to `CallbackRouter`; the SDK's answers come
// back to the router by callback key.
//
// Namespace `promotion`: the SDK's own names (Phase, Result) stay apart.
//
// Threading: main thread only. Answers never arrive inside the call that
// caused them (the native bridge posts them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavor::promotion {

enum class Phase : std::int32_t { ALPHA = 0, BETA = 1, STAGING = 2, SANDBOX = 3, RELEASE = 4 };
std::string PhaseName(Phase phase);

struct Result {
    Result() = default;
    Result(bool s, std::string m) : success(s), message(std::move(m)) {}
    bool success = true;
    std::string message;
};

struct NewsIndexStatus {
    std::string templateId;
    std::string name;
    std::int32_t contentCountOfTotal = 0;
    std::int32_t contentCountOfNew = 0;
    std::int32_t contentCountOfUnreadNew = 0;
};

struct PromotionStatus {
    std::vector<NewsIndexStatus> newsIndex;
};

// The common base under which callbacks are kept.
class PromotionCallback {
public:
    virtual ~PromotionCallback() = default;
};

class InitializeCallback : public PromotionCallback {
public:
    virtual void onInitializeSuccess() = 0;
    virtual void onInitializeError(std::int32_t errorCode, const std::string& errorMessage) = 0;
};

class TriggerCallback : public PromotionCallback {
public:
    virtual void onTriggerMessage(std::int32_t code, const std::string& message) = 0;
    virtual void onTriggerError(std::int32_t errorCode, const std::string& errorMessage) = 0;
};

class PromotionStatusCallback : public PromotionCallback {
public:
    virtual void onSuccess(const PromotionStatus& promotionStatus) = 0;
    virtual void onError(std::int32_t errorCode, const std::string& errorMessage) = 0;
};

// The platform front; its own bodies do nothing.
class Promotion {
public:
    virtual ~Promotion() = default;
    virtual void initialize(const std::string& appId, const std::string& appVersion, const std::string& userKey,
                            Phase phase, std::shared_ptr<InitializeCallback> callback);
    virtual void triggerChannel(const std::string& placement, const std::string& language,
                                std::shared_ptr<TriggerCallback> callback);
    virtual void getPromotionStatus(const std::string& placement, const std::string& language,
                                    std::shared_ptr<PromotionStatusCallback> callback);
    virtual void sendTrackingToken(const std::string& token);
    virtual void sendTrackingDeeplink(const std::string& deeplink);
    virtual Result registerUIConfigurationFile(const std::string& filename);
    virtual Result registerUIConfiguration(const std::string& json);
    virtual Result registerWebUIEventHandlerClass(const std::string& className);
};

class Promotion_Android final : public Promotion {
public:
    static constexpr const char* METHOD_INITIALIZE = "initialize";
    static constexpr const char* METHOD_TRIGGER_CHANNEL = "triggerChannel";
    static constexpr const char* METHOD_GET_PROMOTION_STATUS = "getPromotionStatus";
    static constexpr const char* METHOD_SEND_TRACKING_TOKEN = "sendTrackingToken";
    static constexpr const char* METHOD_SEND_TRACKING_DEEPLINK = "sendTrackingDeeplink";
    static constexpr const char* METHOD_REGISTER_UI_CONFIGURATION_FILE = "registerUIConfigurationFile";
    static constexpr const char* METHOD_REGISTER_UI_CONFIGURATION = "registerUIConfiguration";
    static constexpr const char* METHOD_REGISTER_WEB_UI_EVENT_HANDLER_CLASS = "registerWebUIEventHandlerClass";

    void initialize(const std::string& appId, const std::string& appVersion, const std::string& userKey, Phase phase,
                    std::shared_ptr<InitializeCallback> callback) override;
    void triggerChannel(const std::string& placement, const std::string& language,
                        std::shared_ptr<TriggerCallback> callback) override;
    void getPromotionStatus(const std::string& placement, const std::string& language,
                            std::shared_ptr<PromotionStatusCallback> callback) override;
    void sendTrackingToken(const std::string& token) override;
    void sendTrackingDeeplink(const std::string& deeplink) override;
    Result registerUIConfigurationFile(const std::string& filename) override;
    Result registerUIConfiguration(const std::string& json) override;
    Result registerWebUIEventHandlerClass(const std::string& className) override;

    // A register answer {"success", "message"}: a missing "success" reads as
    // false, a missing "message" as the empty text.
    static Result ReadResult(const std::string& answer);
};

struct PromotionManager {
    static constexpr const char* TrackingTokenKey = "DRPT";

    static Promotion& sharedInstance();
    static void initialize(const std::string& appId, const std::string& appVersion, const std::string& userKey,
                           Phase phase, std::shared_ptr<InitializeCallback> callback);
    static void triggerChannel(const std::string& placement, const std::string& language,
                               std::shared_ptr<TriggerCallback> callback);
    // Without a callback only logs that one is required.
    static void getPromotionStatus(const std::string& placement, const std::string& language,
                                   std::shared_ptr<PromotionStatusCallback> callback);
    static void sendTrackingToken(const std::string& token);
    static void sendTrackingDeeplink(const std::string& deeplink);
    static Result registerUIConfigurationFile(const std::string& filename);
    static Result registerUIConfiguration(const std::string& json);
    static Result registerAndroidWebUIEventHandlerClass(const std::string& className);
    // Always fails on this platform.
    static Result registeriOSWebUIEventHandlerClass(const std::string& className);
    static std::string getVersion() { return "1.5.0"; }
};

}  // namespace tavor::promotion
