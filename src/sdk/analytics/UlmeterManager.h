#pragma once
// The front of the analytics SDK, whose working half is native code: three
// pass-through layers. `UlmeterManager` is what the game calls,
// `UlmeterPlugin` the platform layer, `UlmeterAndroid` the Android binding,
// which makes one static call per operation on the SDK's class through the
// native bridge (`platform::CallNativeStatic`). Events and profiles arrive
// already written as JSON text; nothing here checks or converts what the SDK
// does, and no failure is reported back.
//
// Enumeration constants of the SDK (the phase, the login type) travel as
// their member names; the purchase record as its JSON text.
//
// Threading: main thread only; every call runs synchronously into the
// native code.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/analytics/UlmeterStandIn.h"

namespace tavor {

enum class UlmeterPhase : std::int32_t { SANDBOX = 0, ALPHA = 1, REAL = 2 };

enum class LoginType : std::int32_t {
    NONE = 0,
    GUEST_LOGIN = 1,
    PLATFORM_LOGIN = 2,
    MESSENGER_LOGIN = 3,
    FACEBOOK_LOGIN = 4,
    GOOGLE_LOGIN = 5,
    STORE_LOGIN = 6,
    OTHER_LOGIN = 7,
};

std::string_view UlmeterPhaseName(UlmeterPhase phase);
std::string_view LoginTypeName(LoginType type);

// A purchase as the SDK records it; the field order is that of its JSON form.
struct PurchaseInfo {
    std::string store;
    std::string status;
    std::string order_no;
    std::string product_id;
    std::string product_type;
    double price = 0;
    std::string currency;
    std::string product_name;
    std::string product_desc;
    std::int64_t txn_time = 0;

    // Compact, fields in order; the price in the shortest text that reads
    // back as the same double.
    std::string ToJson() const;
};

// The SDK's facts about the device and the app, read by field name; what
// the answer lacks stays empty or 0.
struct UlmeterClientInfo {
    std::string sdkVersion;
    std::string applicationIdentifier;
    std::string applicationVersion;
    std::int32_t platformType = 0;
    std::string platformVersion;
    std::string terminalIdentifier;
    std::string deviceName;
    std::string countryCode;
    std::string languageCode;
    std::int32_t networkStatus = 0;
    std::int32_t loginType = 0;
    std::string providerKey;
    std::string mobileCountryCode;
    std::string mobileNetworkCode;
    std::string marketCode;
    std::string clientTimestamp;

    // An empty or unreadable text gives the all-empty record.
    static UlmeterClientInfo FromJson(std::string_view text);
};

// The Android binding. The shared instance takes the app's current activity
// when it is made and keeps it for the life of the process.
class UlmeterAndroid {
public:
    static constexpr const char* kSdkClass = platform::UlmeterBridge::kClass;
    static constexpr const char* kPhaseClass = "com.dazodarora.common.android.ulmeter.UlmeterManager$UlmeterPhase";
    static constexpr const char* kLoginTypeClass =
        "com.dazodarora.common.android.ulmeter.UlmeterManager$LoginType";

    static UlmeterAndroid& sharedInstance();

    void enableDebuggingLog(bool enable);
    void setPhase(UlmeterPhase phase);
    void init(const std::string& appId, bool trackAllUser, bool trackPurchase);
    void setUserId(const std::string& userId, LoginType loginType);
    void start();
    void stop();
    void sendProfile(const std::string& jsonProfile, bool isUpdate);
    void trackCustomEvent(const std::string& eventName, const std::string& jsonEvent);
    void flushCustomEvents();
    void trackSequentialEvent(const std::string& sequenceValue);
    void flushSequentialEvents();
    void flushAllEvents();
    void trackPurchase(const PurchaseInfo& purchaseInfo);
    UlmeterClientInfo getClientInfo();
    // Nothing on this platform.
    void dumpUlmeterInfo() {}

    const std::string& currentActivity() const { return _currentActivity; }

private:
    UlmeterAndroid();
    std::string _currentActivity;
};

// The platform layer: each operation is UlmeterAndroid's of the same name.
struct UlmeterPlugin {
    static void enableDebuggingLog(bool enable);
    static void setPhase(UlmeterPhase phase);
    static void init(const std::string& appId, bool trackAllUser, bool trackPurchase);
    static void setUserId(const std::string& userId, LoginType loginType);
    static void start();
    static void stop();
    static void sendProfile(const std::string& jsonProfile, bool isUpdate);
    static void trackCustomEvent(const std::string& eventName, const std::string& jsonEvent);
    static void flushCustomEvents();
    static void trackSequentialEvent(const std::string& sequenceValue);
    static void flushSequentialEvents();
    static void flushAllEvents();
    static void trackPurchase(const PurchaseInfo& purchaseInfo);
    static UlmeterClientInfo getClientInfo();
    static void dumpUlmeterInfo();
};

// The game's front: each operation is UlmeterPlugin's of the same name;
// `init` first writes its debug line.
struct UlmeterManager {
    static void enableDebuggingLog(bool enable);
    static void setPhase(UlmeterPhase phase);
    static void init(const std::string& appId, bool trackAllUser, bool trackPurchase);
    static void setUserId(const std::string& userId, LoginType loginType);
    static void start();
    static void stop();
    static void sendProfile(const std::string& jsonProfile, bool isUpdate);
    static void trackCustomEvent(const std::string& eventName, const std::string& jsonEvent);
    static void flushCustomEvents();
    static void trackSequentialEvent(const std::string& sequenceValue);
    static void flushSequentialEvents();
    static void flushAllEvents();
    static void trackPurchase(const PurchaseInfo& purchaseInfo);
    static UlmeterClientInfo getClientInfo();
    static void dumpUlmeterInfo();
};

}  // namespace tavor
