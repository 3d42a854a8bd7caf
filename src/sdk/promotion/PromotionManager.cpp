/*
 * Carries the game's promotion calls to the platform SDK and turns its register answers into
 * Result values. PromotionManager's static calls go to one shared Promotion_Android, which packs
 * its arguments and calls the SDK's bridge class by method name. Calls with a callback first store
 * it in CallbackRouter and send the returned key along, so the answer can find its way back later.
 * The register calls instead read a JSON text from the bridge call's own return value.
 */
#include "sdk/promotion/PromotionManager.h"

#include <array>

#include <nlohmann/json.hpp>

#include "foundation/logging/CLog.h"
#include "platform/bridge/NativeCode.h"
#include "platform/promotion/PromotionBridge.h"
#include "sdk/promotion/CallbackRouter.h"

namespace tavor::promotion {
namespace {

// Names the Java-side class in one place for the whole binding. Callers that expect no direct
// answer drop the returned value.
platform::NativeResult Bridge(const char* method, const std::vector<platform::NativeArg>& args) {
    return platform::CallNativeStatic(platform::PromotionBridge::kClass, method, args);
}

// The answer is read at once from the return value, so no callback key is involved. When the
// bridge hands back something other than a string, get_if gives null and the empty text takes its
// place, which ReadResult turns into a failed Result with no message.
Result RegisterCall(const char* method, const std::string& argument) {
    const auto answer = Bridge(method, {argument});
    const auto* text = std::get_if<std::string>(&answer);
    return Promotion_Android::ReadResult(text != nullptr ? *text : std::string());
}

}  // namespace

// The SDK is given the phase as text, so the order of the names must follow the numbers in Phase:
// SANDBOX is 3 and picks the fourth entry. A number outside the table comes back in decimal, for
// example 7 as "7".
std::string PhaseName(Phase phase) {
    static constexpr std::array<const char*, 5> names = {"ALPHA", "BETA", "STAGING", "SANDBOX", "RELEASE"};
    // A negative phase becomes a huge unsigned number here, so the single upper bound check below
    // covers it too: -1 fails the check and is returned as "-1".
    const auto i = static_cast<std::size_t>(phase);
    return i < names.size() ? names[i] : std::to_string(static_cast<std::int32_t>(phase));
}

// ---- Promotion: nothing of its own ----

void Promotion::initialize(const std::string&, const std::string&, const std::string&, Phase,
                           std::shared_ptr<InitializeCallback>) {}
// The base drops the callback without calling it, so a caller waiting on this body would get no
// answer.
void Promotion::triggerChannel(const std::string&, const std::string&, std::shared_ptr<TriggerCallback>) {}
void Promotion::getPromotionStatus(const std::string&, const std::string&, std::shared_ptr<PromotionStatusCallback>) {}
void Promotion::sendTrackingToken(const std::string&) {}
void Promotion::sendTrackingDeeplink(const std::string&) {}
// A default Result has success true, so the base register calls report success although they do
// nothing; a failed bridge answer, by contrast, reads as false.
Result Promotion::registerUIConfigurationFile(const std::string&) { return {}; }
Result Promotion::registerUIConfiguration(const std::string&) { return {}; }
Result Promotion::registerWebUIEventHandlerClass(const std::string&) { return {}; }

// ---- Promotion_Android ----

void Promotion_Android::initialize(const std::string& appId, const std::string& appVersion, const std::string& userKey,
                                   Phase phase, std::shared_ptr<InitializeCallback> callback) {
    // The callback must be registered before the bridge call, because its key is one of the
    // arguments. After the move the router holds the callback and this method keeps nothing.
    const std::int32_t key = CallbackRouter::registerCallback(std::move(callback));
    Bridge(METHOD_INITIALIZE, {appId, appVersion, userKey, PhaseName(phase), key});
}

void Promotion_Android::triggerChannel(const std::string& placement, const std::string& language,
                                       std::shared_ptr<TriggerCallback> callback) {
    const std::int32_t key = CallbackRouter::registerCallback(std::move(callback));
    Bridge(METHOD_TRIGGER_CHANNEL, {placement, language, key});
}

void Promotion_Android::getPromotionStatus(const std::string& placement, const std::string& language,
                                           std::shared_ptr<PromotionStatusCallback> callback) {
    // The key goes last, after the call's own arguments, as in initialize and triggerChannel.
    const std::int32_t key = CallbackRouter::registerCallback(std::move(callback));
    Bridge(METHOD_GET_PROMOTION_STATUS, {placement, language, key});
}

void Promotion_Android::sendTrackingToken(const std::string& token) { Bridge(METHOD_SEND_TRACKING_TOKEN, {token}); }

void Promotion_Android::sendTrackingDeeplink(const std::string& deeplink) {
    Bridge(METHOD_SEND_TRACKING_DEEPLINK, {deeplink});
}

Result Promotion_Android::registerUIConfigurationFile(const std::string& filename) {
    return RegisterCall(METHOD_REGISTER_UI_CONFIGURATION_FILE, filename);
}

Result Promotion_Android::registerUIConfiguration(const std::string& json) {
    return RegisterCall(METHOD_REGISTER_UI_CONFIGURATION, json);
}

Result Promotion_Android::registerWebUIEventHandlerClass(const std::string& className) {
    return RegisterCall(METHOD_REGISTER_WEB_UI_EVENT_HANDLER_CLASS, className);
}

Result Promotion_Android::ReadResult(const std::string& answer) {
    // With exceptions switched off, text that is not valid JSON, the empty text included, gives a
    // discarded value. That value is not an object, so the failed Result below is returned.
    const nlohmann::json json = nlohmann::json::parse(answer, nullptr, false);
    Result result(false, "");
    if (!json.is_object()) return result;
    // The type is checked before get, which would throw on a mismatch. So {"success": 1} stays
    // false, and {"success": true, "message": 5} gives true with an empty message.
    if (const auto it = json.find("success"); it != json.end() && it->is_boolean()) result.success = it->get<bool>();
    if (const auto it = json.find("message"); it != json.end() && it->is_string()) {
        result.message = it->get<std::string>();
    }
    return result;
}

// ---- PromotionManager ----

Promotion& PromotionManager::sharedInstance() {
    // Built on the first call and kept for the rest of the process. Callers see it as a Promotion,
    // so their calls reach the Android bodies through the virtual methods.
    static Promotion_Android instance;
    return instance;
}

void PromotionManager::initialize(const std::string& appId, const std::string& appVersion, const std::string& userKey,
                                  Phase phase, std::shared_ptr<InitializeCallback> callback) {
    sharedInstance().initialize(appId, appVersion, userKey, phase, std::move(callback));
}

void PromotionManager::triggerChannel(const std::string& placement, const std::string& language,
                                      std::shared_ptr<TriggerCallback> callback) {
    sharedInstance().triggerChannel(placement, language, std::move(callback));
}

void PromotionManager::getPromotionStatus(const std::string& placement, const std::string& language,
                                          std::shared_ptr<PromotionStatusCallback> callback) {
    // The answer has no other way out than the callback, so nothing is sent without one. This
    // check lives here and not in the binding; a call made directly on sharedInstance skips it.
    if (!callback) {
        CLog::DSC("callback is required for calling 'getPromotionStatus'");
        return;
    }
    sharedInstance().getPromotionStatus(placement, language, std::move(callback));
}

void PromotionManager::sendTrackingToken(const std::string& token) { sharedInstance().sendTrackingToken(token); }

void PromotionManager::sendTrackingDeeplink(const std::string& deeplink) {
    sharedInstance().sendTrackingDeeplink(deeplink);
}

Result PromotionManager::registerUIConfigurationFile(const std::string& filename) {
    return sharedInstance().registerUIConfigurationFile(filename);
}

Result PromotionManager::registerUIConfiguration(const std::string& json) {
    return sharedInstance().registerUIConfiguration(json);
}

Result PromotionManager::registerAndroidWebUIEventHandlerClass(const std::string& className) {
    return sharedInstance().registerWebUIEventHandlerClass(className);
}

// Fails without touching the shared instance or the bridge; the class name is ignored.
Result PromotionManager::registeriOSWebUIEventHandlerClass(const std::string&) {
    return Result(false, "Method registeriOSWebUIEventHandlerClass is for iOS env");
}

}  // namespace tavor::promotion
