/*
 * Carries analytics calls to the SDK's Android class over the native bridge and converts values to
 * and from the text forms used there. A call passes from UlmeterManager through UlmeterPlugin to
 * the single UlmeterAndroid instance, which makes the bridge call. Enums travel as class-qualified
 * names and purchases as JSON; client info comes back as JSON and is parsed into a struct. The
 * instance reads the current activity when it is first built and hands it over in init.
 */
#include "sdk/analytics/UlmeterManager.h"

#include <array>
#include <charconv>
#include <variant>

#include <nlohmann/json.hpp>

#include "foundation/logging/CLog.h"
#include "platform/bridge/AndroidActivity.h"
#include "platform/bridge/NativeCode.h"

namespace tavor {
namespace {

using platform::CallNativeStatic;
using platform::NativeArg;

// Drops the bridge's answer, so the methods built on it report nothing back; getClientInfo calls
// the bridge directly because it needs the reply.
void Call(std::string_view method, const std::vector<NativeArg>& args = {}) {
    CallNativeStatic(UlmeterAndroid::kSdkClass, method, args);
}

// The shortest text that reads back as the same double.
std::string ShortestDouble(double value) {
    // Large enough for any double: the longest shortest form, such as -2.2250738585072014e-308,
    // has 24 characters. to_chars writes no terminator, so the string is built from the end
    // pointer it returns. The output ignores the locale, so 4.99 keeps its point everywhere.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

// Copies one value if the key exists and holds the expected kind; otherwise the field keeps the
// value it had. Checking the kind first keeps get from throwing on a mismatch.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    // Chosen at compile time, so each field type builds just the branch that suits it.
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) field = it->get<std::string>();
    } else {
        // Strict about kind: 5 is taken, while 5.0 and "5" are left out.
        if (it->is_number_integer()) field = it->get<T>();
    }
}

}  // namespace

// The enum's number is the index, so the table must follow the enum's order. A negative number
// wraps to a huge index, so the one bound check covers both ends and gives an empty name.
std::string_view UlmeterPhaseName(UlmeterPhase phase) {
    static constexpr std::array<std::string_view, 3> names = {"SANDBOX", "ALPHA", "REAL"};
    const auto i = static_cast<std::size_t>(phase);
    return i < names.size() ? names[i] : std::string_view();
}

std::string_view LoginTypeName(LoginType type) {
    // Looked up by position as in UlmeterPhaseName: number 2 gives PLATFORM_LOGIN. Inserting a
    // name in the middle would shift all later ones.
    static constexpr std::array<std::string_view, 8> names = {
        "NONE", "GUEST_LOGIN", "PLATFORM_LOGIN", "MESSENGER_LOGIN", "FACEBOOK_LOGIN", "GOOGLE_LOGIN",
        "STORE_LOGIN", "OTHER_LOGIN"};
    const auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : std::string_view();
}

std::string PurchaseInfo::ToJson() const {
    // Written by hand: the price's text is fixed here, not by the library.
    const auto text = [](const std::string& value) { return nlohmann::json(value).dump(); };
    // `text` adds the quotes and escapes, so a product name holding a quote mark still gives valid
    // JSON; it throws if a string is not valid UTF-8. The price and time go in as bare numbers,
    // for example "price":4.99, and the keys keep this order.
    return "{\"store\":" + text(store) + ",\"status\":" + text(status) + ",\"order_no\":" + text(order_no) +
           ",\"product_id\":" + text(product_id) + ",\"product_type\":" + text(product_type) +
           ",\"price\":" + ShortestDouble(price) + ",\"currency\":" + text(currency) +
           ",\"product_name\":" + text(product_name) + ",\"product_desc\":" + text(product_desc) +
           ",\"txn_time\":" + std::to_string(txn_time) + "}";
}

// Gives a default-constructed struct for empty text, malformed JSON or JSON that is not an object,
// so callers need no error handling but cannot tell a failed answer from an empty one.
UlmeterClientInfo UlmeterClientInfo::FromJson(std::string_view text) {
    UlmeterClientInfo info;
    if (text.empty()) return info;
    // The false argument turns parse exceptions off; bad input yields a discarded value, which
    // fails the is_object test below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return info;
    // Each read stands alone: a missing or mistyped key leaves that one field at its default and
    // the rest still load. The keys are case-sensitive and unknown ones are ignored.
    Read(json, "sdkVersion", info.sdkVersion);
    Read(json, "applicationIdentifier", info.applicationIdentifier);
    Read(json, "applicationVersion", info.applicationVersion);
    Read(json, "platformType", info.platformType);
    Read(json, "platformVersion", info.platformVersion);
    Read(json, "terminalIdentifier", info.terminalIdentifier);
    Read(json, "deviceName", info.deviceName);
    Read(json, "countryCode", info.countryCode);
    Read(json, "languageCode", info.languageCode);
    Read(json, "networkStatus", info.networkStatus);
    Read(json, "loginType", info.loginType);
    Read(json, "providerKey", info.providerKey);
    Read(json, "mobileCountryCode", info.mobileCountryCode);
    Read(json, "mobileNetworkCode", info.mobileNetworkCode);
    Read(json, "marketCode", info.marketCode);
    Read(json, "clientTimestamp", info.clientTimestamp);
    return info;
}

// ---- UlmeterAndroid ----

UlmeterAndroid::UlmeterAndroid() {
    // Asked once, in the constructor; a later change of activity does not reach this copy. An
    // answer that is not a string leaves the member as it was initialised.
    const auto activity = CallNativeStatic(platform::AndroidActivity::kClass,
                                           platform::AndroidActivity::kCurrentActivity);
    if (const auto* text = std::get_if<std::string>(&activity)) _currentActivity = *text;
}

UlmeterAndroid& UlmeterAndroid::sharedInstance() {
    // Built on first use, so the first call through any forwarding method also triggers the
    // activity query. The language guarantees a single construction.
    static UlmeterAndroid instance;
    return instance;
}

void UlmeterAndroid::enableDebuggingLog(bool enable) { Call("enableDebuggingLog", {enable}); }

void UlmeterAndroid::setPhase(UlmeterPhase phase) {
    // The enum is passed as text made of its class name, a dot and the member name, so ALPHA
    // becomes kPhaseClass followed by ".ALPHA".
    Call("setPhase", {std::string(kPhaseClass) + "." + std::string(UlmeterPhaseName(phase))});
}

void UlmeterAndroid::init(const std::string& appId, bool trackAllUser, bool trackPurchase) {
    // Arguments are matched by position: the stored activity comes first, then the caller's three
    // values in order.
    Call("init", {_currentActivity, appId, trackAllUser, trackPurchase});
}

void UlmeterAndroid::setUserId(const std::string& userId, LoginType loginType) {
    // The login type uses the same class-dot-name form as the phase; the user id goes as plain
    // text.
    Call("setUserId", {userId, std::string(kLoginTypeClass) + "." + std::string(LoginTypeName(loginType))});
}

void UlmeterAndroid::start() { Call("start"); }
void UlmeterAndroid::stop() { Call("stop"); }
void UlmeterAndroid::sendProfile(const std::string& jsonProfile, bool isUpdate) {
    Call("sendProfile", {jsonProfile, isUpdate});
}
void UlmeterAndroid::trackCustomEvent(const std::string& eventName, const std::string& jsonEvent) {
    Call("trackCustomEvent", {eventName, jsonEvent});
}
void UlmeterAndroid::flushCustomEvents() { Call("flushCustomEvents"); }
void UlmeterAndroid::trackSequentialEvent(const std::string& sequenceValue) {
    Call("trackSequentialEvent", {sequenceValue});
}
void UlmeterAndroid::flushSequentialEvents() { Call("flushSequentialEvents"); }
void UlmeterAndroid::flushAllEvents() { Call("flushAllEvents"); }
// The whole purchase crosses the bridge as one JSON string, not as separate arguments.
void UlmeterAndroid::trackPurchase(const PurchaseInfo& purchaseInfo) { Call("trackPurchase", {purchaseInfo.ToJson()}); }

UlmeterClientInfo UlmeterAndroid::getClientInfo() {
    // The native object's "toJsonString" answer comes back as the call's text.
    const auto answer = CallNativeStatic(kSdkClass, "getUlmeterClientInfo", {});
    // get_if gives null when the answer holds something other than a string; that case becomes
    // empty text, which FromJson turns into defaults.
    const auto* text = std::get_if<std::string>(&answer);
    return UlmeterClientInfo::FromJson(text != nullptr ? *text : std::string());
}

// ---- UlmeterPlugin ----

void UlmeterPlugin::enableDebuggingLog(bool enable) { UlmeterAndroid::sharedInstance().enableDebuggingLog(enable); }
// This layer keeps no state: its methods pass their arguments unchanged to the shared instance.
void UlmeterPlugin::setPhase(UlmeterPhase phase) { UlmeterAndroid::sharedInstance().setPhase(phase); }
void UlmeterPlugin::init(const std::string& appId, bool trackAllUser, bool trackPurchase) {
    UlmeterAndroid::sharedInstance().init(appId, trackAllUser, trackPurchase);
}
void UlmeterPlugin::setUserId(const std::string& userId, LoginType loginType) {
    UlmeterAndroid::sharedInstance().setUserId(userId, loginType);
}
void UlmeterPlugin::start() { UlmeterAndroid::sharedInstance().start(); }
void UlmeterPlugin::stop() { UlmeterAndroid::sharedInstance().stop(); }
void UlmeterPlugin::sendProfile(const std::string& jsonProfile, bool isUpdate) {
    UlmeterAndroid::sharedInstance().sendProfile(jsonProfile, isUpdate);
}
void UlmeterPlugin::trackCustomEvent(const std::string& eventName, const std::string& jsonEvent) {
    UlmeterAndroid::sharedInstance().trackCustomEvent(eventName, jsonEvent);
}
void UlmeterPlugin::flushCustomEvents() { UlmeterAndroid::sharedInstance().flushCustomEvents(); }
void UlmeterPlugin::trackSequentialEvent(const std::string& sequenceValue) {
    UlmeterAndroid::sharedInstance().trackSequentialEvent(sequenceValue);
}
void UlmeterPlugin::flushSequentialEvents() { UlmeterAndroid::sharedInstance().flushSequentialEvents(); }
void UlmeterPlugin::flushAllEvents() { UlmeterAndroid::sharedInstance().flushAllEvents(); }
void UlmeterPlugin::trackPurchase(const PurchaseInfo& purchaseInfo) {
    UlmeterAndroid::sharedInstance().trackPurchase(purchaseInfo);
}
UlmeterClientInfo UlmeterPlugin::getClientInfo() { return UlmeterAndroid::sharedInstance().getClientInfo(); }
void UlmeterPlugin::dumpUlmeterInfo() { UlmeterAndroid::sharedInstance().dumpUlmeterInfo(); }

// ---- UlmeterManager ----

void UlmeterManager::enableDebuggingLog(bool enable) { UlmeterPlugin::enableDebuggingLog(enable); }
void UlmeterManager::setPhase(UlmeterPhase phase) { UlmeterPlugin::setPhase(phase); }
void UlmeterManager::init(const std::string& appId, bool trackAllUser, bool trackPurchase) {
    // Logged before the call is forwarded, so the settings are on record even if the native side
    // then fails.
    CLog::DSC("Ulmeter INIT - APPID:", appId, " / TrackAllUser:", trackAllUser ? "True" : "False",
                " / TrackPurchase:", trackPurchase ? "True" : "False");
    UlmeterPlugin::init(appId, trackAllUser, trackPurchase);
}
void UlmeterManager::setUserId(const std::string& userId, LoginType loginType) {
    UlmeterPlugin::setUserId(userId, loginType);
}
void UlmeterManager::start() { UlmeterPlugin::start(); }
void UlmeterManager::stop() { UlmeterPlugin::stop(); }
void UlmeterManager::sendProfile(const std::string& jsonProfile, bool isUpdate) {
    UlmeterPlugin::sendProfile(jsonProfile, isUpdate);
}
void UlmeterManager::trackCustomEvent(const std::string& eventName, const std::string& jsonEvent) {
    UlmeterPlugin::trackCustomEvent(eventName, jsonEvent);
}
void UlmeterManager::flushCustomEvents() { UlmeterPlugin::flushCustomEvents(); }
void UlmeterManager::trackSequentialEvent(const std::string& sequenceValue) {
    UlmeterPlugin::trackSequentialEvent(sequenceValue);
}
void UlmeterManager::flushSequentialEvents() { UlmeterPlugin::flushSequentialEvents(); }
void UlmeterManager::flushAllEvents() { UlmeterPlugin::flushAllEvents(); }
void UlmeterManager::trackPurchase(const PurchaseInfo& purchaseInfo) { UlmeterPlugin::trackPurchase(purchaseInfo); }
// Asks the native side anew on each call; nothing is cached on the way, so a caller that needs
// several fields should keep the returned struct.
UlmeterClientInfo UlmeterManager::getClientInfo() { return UlmeterPlugin::getClientInfo(); }
void UlmeterManager::dumpUlmeterInfo() { UlmeterPlugin::dumpUlmeterInfo(); }

}  // namespace tavor
