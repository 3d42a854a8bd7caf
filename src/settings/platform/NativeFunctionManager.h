#pragma once
// The one way from the game to what the device offers beyond the engine:
// push state and settings, local notifications, the share sheet, the store
// page, the display cut-out and safe area, full screen, the system browser
// and quitting. `NativeFunctionManager` is the platform-neutral front; each
// operation forwards to `NativeFunctionAndroid`, which calls the
// application's Android helper class and Android's share intent through the
// native bridge (platform/bridge/DeviceFunctions.h names the methods).
//
// Rectangles are (x, y, width, height). The cut-out bounds carry the insets
// as (left, top, right, bottom); the safe area is a real rectangle.
//
// Threading: main thread only; every call reaches the native side
// synchronously, and the push-state callback runs before
// `EnablePushNotification` returns.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Rect.h"
#include "platform/device/LocalNotifications.h"
#include "ui/screen/CutoutInfo.h"

namespace tavor {

class NativeFunctionAndroid {
public:
    struct DisplayCutout {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // Full screen has been asked for in this run.
    static inline bool bEnableFullScreenOnce = false;

    static bool EnablePushNotification();
    static void OpenSettingPushNotification();
    static void RegisterLocalNotificatoin(const std::string& title, const std::string& body,
                                          const std::string& timeZone, std::int32_t milliseconds);
    static void CancelAllLocalNotifications();
    static void ShareMessage(const std::string& text);
    static bool HasCutout();
    // The helper's JSON answer; an empty or unreadable one is no cut-out.
    static DisplayCutout GetDisplayCutout();
    static bool IsAvailableDisplayCutoutAPI();
    static void EnableFullScreen();
    static void OpenUrl(const std::string& url);
    // Reads "left", "top", "right", "bottom"; a missing or unreadable field
    // reads 0.
    static DisplayCutout ParseDisplayCutout(std::string_view json);
    static std::string CurrentActivity();
};

class NativeFunctionManager {
public:
    static constexpr const char* StorePagePrefix = "market://details?id=";

    // What the front needs besides the helper class.
    struct Services {
        std::function<std::string()> packageId;  // the application's package
        std::function<void()> showRequestReview;  // the review prompt
        std::function<void()> applicationQuit;
    };
    static void SetServices(Services services) { _services = std::move(services); }

    static void EnablePushNotification(const std::function<void(bool enabled)>& callback);
    static void OpenSettingPushNotification() { NativeFunctionAndroid::OpenSettingPushNotification(); }
    static void RegisterLocalNotificatoin(const std::string& title, const std::string& body,
                                          const std::string& timeZone, std::int32_t milliseconds) {
        NativeFunctionAndroid::RegisterLocalNotificatoin(title, body, timeZone, milliseconds);
    }
    static void CancelAllLocalNotifications() { NativeFunctionAndroid::CancelAllLocalNotifications(); }
    static void ShareMessage(const std::string& text) { NativeFunctionAndroid::ShareMessage(text); }
    static void ShowRequestReviewAppstore();
    static void ShowRequestReview();
    static bool HasCutout() { return NativeFunctionAndroid::HasCutout(); }
    static engine::Rect GetCutoutBounds();
    // From the insets and the engine's screen size.
    static engine::Rect GetSafeArea();
    static engine::Rect SafeAreaOf(const engine::Rect& insets, float width, float height);
    static bool IsAvailableDisplayCutoutAPI() { return NativeFunctionAndroid::IsAvailableDisplayCutoutAPI(); }
    static void EnableFullScreen() { NativeFunctionAndroid::EnableFullScreen(); }
    static void OpenUrl(const std::string& url) { NativeFunctionAndroid::OpenUrl(url); }
    static void ApplicationQuit();

    static void ResetForTests();

private:
    static Services _services;
};

// The screen layout's cut-out facts over the helper class.
class NativeCutoutInfo final : public ICutoutInfo {
public:
    bool HasCutout() const override { return NativeFunctionManager::HasCutout(); }
    std::optional<engine::Rect> GetCutoutBounds() const override { return NativeFunctionManager::GetCutoutBounds(); }
    bool HasDisplayCutoutInterface() const override { return NativeFunctionManager::IsAvailableDisplayCutoutAPI(); }
    void EnableFullScreen() override { NativeFunctionManager::EnableFullScreen(); }
};

// The root's local notifications over the helper class.
class NativeLocalNotifications final : public platform::ILocalNotifications {
public:
    void CancelAllLocalNotifications() override { NativeFunctionManager::CancelAllLocalNotifications(); }
    void EnablePushNotification(std::function<void(bool enabled)> answer) override {
        NativeFunctionManager::EnablePushNotification(answer);
    }
    void RegisterLocalNotification(const std::string& title, const std::string& body, const std::string& timeZone,
                                   std::int32_t delayMilliseconds) override {
        NativeFunctionManager::RegisterLocalNotificatoin(title, body, timeZone, delayMilliseconds);
    }
};

}  // namespace tavor
