/*
 * Calls Android's static native methods and turns their loosely typed answers into booleans, text
 * and screen rectangles. Most device calls go through one helper class, and an answer of an
 * unexpected type becomes a neutral value. The manager layer on top combines the cut-out insets
 * with the screen size and uses installed service hooks for review, quit and the package id. The
 * shared state is those hooks and a flag that limits the full-screen request to one.
 */
#include "settings/platform/NativeFunctionManager.h"

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/bridge/AndroidActivity.h"
#include "platform/bridge/DeviceFunctions.h"

namespace tavor {

namespace {

using platform::CallNativeStatic;
using platform::DeviceFunctions;
using platform::NativeResult;

// An answer of another type reads as false, so callers cannot tell it from a genuine no.
bool AsBool(const NativeResult& result) { return std::holds_alternative<bool>(result) && std::get<bool>(result); }

std::string AsText(const NativeResult& result) {
    return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : std::string();
}

NativeResult Helper(std::string_view method, const std::vector<platform::NativeArg>& args = {}) {
    return CallNativeStatic(DeviceFunctions::kClass, method, args);
}

}  // namespace

// ---- NativeFunctionAndroid ----

std::string NativeFunctionAndroid::CurrentActivity() {
    return AsText(CallNativeStatic(platform::AndroidActivity::kClass, platform::AndroidActivity::kCurrentActivity));
}

bool NativeFunctionAndroid::EnablePushNotification() { return AsBool(Helper("EnablePushNotification")); }

void NativeFunctionAndroid::OpenSettingPushNotification() { Helper("OpenSettingPushNotification"); }

void NativeFunctionAndroid::RegisterLocalNotificatoin(const std::string& title, const std::string& body,
                                                      const std::string& timeZone, std::int32_t milliseconds) {
    Helper("RegisterLocalNotificatoin", {title, body, timeZone, milliseconds});
}

void NativeFunctionAndroid::CancelAllLocalNotifications() { Helper("CancelAllLocalNotifications"); }

// The chooser is created first and comes back as text, then the current activity is asked to start
// it. An empty answer ends the share before anything is started.
void NativeFunctionAndroid::ShareMessage(const std::string& text) {
    const std::string chooser =
        AsText(CallNativeStatic(DeviceFunctions::kIntentClass, DeviceFunctions::kCreateChooser,
                                {std::string(DeviceFunctions::kActionSend), std::string("text/plain"), std::string(),
                                 text, std::string("Share")}));
    if (chooser.empty()) return;
    CallNativeStatic(platform::AndroidActivity::kClass, DeviceFunctions::kStartActivity, {CurrentActivity(), chooser});
}

bool NativeFunctionAndroid::HasCutout() { return AsBool(Helper("HasCutout", {CurrentActivity()})); }

NativeFunctionAndroid::DisplayCutout NativeFunctionAndroid::ParseDisplayCutout(std::string_view json) {
    DisplayCutout cutout;
    if (json.empty()) return cutout;
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // takes the same warning path as an array would. Empty input has already returned zero insets
    // without a warning.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        engine::Debug::LogWarning("display cut-out: the answer is not a JSON object");
        return cutout;
    }
    // The range is checked in 64 bits before narrowing: 96 stays 96, while 96.5, a missing key or
    // 3000000000 gives 0.
    const auto field = [&doc](const char* name) -> std::int32_t {
        const auto it = doc.find(name);
        if (it == doc.end() || !it->is_number_integer()) return 0;
        const auto v = it->get<std::int64_t>();
        return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<std::int32_t>(v);
    };
    cutout.left = field("left");
    cutout.top = field("top");
    cutout.right = field("right");
    cutout.bottom = field("bottom");
    return cutout;
}

NativeFunctionAndroid::DisplayCutout NativeFunctionAndroid::GetDisplayCutout() {
    return ParseDisplayCutout(AsText(Helper("GetCutoutBounds", {CurrentActivity()})));
}

bool NativeFunctionAndroid::IsAvailableDisplayCutoutAPI() { return AsBool(Helper("IsAvailableDisplayCutoutAPI")); }

void NativeFunctionAndroid::EnableFullScreen() {
    if (bEnableFullScreenOnce) return;
    // Set before the call, so the request is not repeated whatever comes of it; ResetForTests
    // clears the flag.
    bEnableFullScreenOnce = true;
    Helper("EnableFullScreen", {CurrentActivity()});
}

void NativeFunctionAndroid::OpenUrl(const std::string& url) {
    CallNativeStatic(platform::AndroidActivity::kClass, platform::AndroidActivity::kOpenUrl, {url});
}

// ---- NativeFunctionManager ----

NativeFunctionManager::Services NativeFunctionManager::_services;

void NativeFunctionManager::EnablePushNotification(const std::function<void(bool enabled)>& callback) {
    if (!callback) return;
    // The callback runs before this function returns; without one the device is not asked at all.
    callback(NativeFunctionAndroid::EnablePushNotification());
}

void NativeFunctionManager::ShowRequestReviewAppstore() {
    const std::string id = _services.packageId ? _services.packageId() : std::string();
    NativeFunctionAndroid::OpenUrl(StorePagePrefix + id);
}

void NativeFunctionManager::ShowRequestReview() {
    if (_services.showRequestReview) _services.showRequestReview();
}

engine::Rect NativeFunctionManager::GetCutoutBounds() {
    const auto c = NativeFunctionAndroid::GetDisplayCutout();
    // The rectangle carries four insets here: width holds the right inset and height the bottom
    // one, not a size.
    return {static_cast<float>(c.left), static_cast<float>(c.top), static_cast<float>(c.right),
            static_cast<float>(c.bottom)};
}

// Expects insets in the layout GetCutoutBounds gives. On a 1080 x 2400 screen, insets of 0, 80, 0
// and 40 give x 0, y 80, width 1080 and height 2280; zero insets give the full screen.
engine::Rect NativeFunctionManager::SafeAreaOf(const engine::Rect& insets, float width, float height) {
    return {insets.x, insets.y, width - (insets.x + insets.width), height - (insets.y + insets.height)};
}

engine::Rect NativeFunctionManager::GetSafeArea() {
    const auto& screen = engine::Engine::Instance().screen();
    return SafeAreaOf(GetCutoutBounds(), static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

void NativeFunctionManager::ApplicationQuit() {
    // An installed hook replaces the engine's own quit, so it has to end the application itself.
    if (_services.applicationQuit) {
        _services.applicationQuit();
    } else {
        engine::Engine::Instance().application().Quit();
    }
}

void NativeFunctionManager::ResetForTests() {
    _services = {};
    NativeFunctionAndroid::bEnableFullScreenOnce = false;
}

}  // namespace tavor
