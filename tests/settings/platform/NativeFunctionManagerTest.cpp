#include "settings/platform/NativeFunctionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "platform/account/KestraNativeStandIn.h"
#include "settings/platform/PopupWebview.h"

namespace tavor {
namespace {

using platform::DeviceFunctionsStandIn;

class NativeFunctionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        NativeFunctionManager::ResetForTests();
        native = std::make_shared<platform::KestraNativeStandIn>();
        platform::SetNativeCode(native);
    }
    void TearDown() override {
        platform::SetNativeCode(nullptr);
        NativeFunctionManager::ResetForTests();
        engine::Engine::ResetForTests();
    }
    DeviceFunctionsStandIn& device() { return native->device; }
    // The safe area is worked out from this resolution, so set it before asking for the rectangle.
    static void SetScreen(int w, int h) { engine::Engine::Instance().screen().SetResolution(w, h); }

    std::shared_ptr<platform::KestraNativeStandIn> native;
};

TEST_F(NativeFunctionManagerTest, PushStateIsAskedOnlyWithACallback) {
    NativeFunctionManager::EnablePushNotification(nullptr);
    EXPECT_EQ(device().CountOf("EnablePushNotification"), 0);
    device().pushEnabled = false;
    // The optional tells "callback not run" apart from "answered false"; a plain bool starting at
    // false would pass without any answer.
    std::optional<bool> answer;
    NativeFunctionManager::EnablePushNotification([&](bool enabled) { answer = enabled; });
    ASSERT_TRUE(answer.has_value());  // before the call returned
    EXPECT_FALSE(*answer);
    EXPECT_EQ(device().CountOf("EnablePushNotification"), 1);
}

TEST_F(NativeFunctionManagerTest, FullScreenReachesTheHelperOnceWithTheActivity) {
    NativeFunctionManager::EnableFullScreen();
    // The repeated call must not reach the device, so the count stays at 1.
    NativeFunctionManager::EnableFullScreen();
    ASSERT_EQ(device().CountOf("EnableFullScreen"), 1);
    const auto& call = device().calls.back();
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(call.args[0]), native->activity.currentActivity);
}

TEST_F(NativeFunctionManagerTest, SafeAreaFromTheInsets) {
    SetScreen(1080, 2280);
    device().cutoutJson = R"({"left":0,"top":80,"right":0,"bottom":40})";
    const engine::Rect bounds = NativeFunctionManager::GetCutoutBounds();
    // The bounds carry the raw insets: width holds the right inset and height the bottom one, so
    // 40 here is not the height of a cutout.
    EXPECT_EQ((std::vector<float>{bounds.x, bounds.y, bounds.width, bounds.height}),
              (std::vector<float>{0, 80, 0, 40}));
    const engine::Rect safe = NativeFunctionManager::GetSafeArea();
    // The insets are taken off the screen: width 1080 - 0 - 0 = 1080, height 2280 - 80 - 40 =
    // 2160, starting at y = 80.
    EXPECT_EQ((std::vector<float>{safe.x, safe.y, safe.width, safe.height}), (std::vector<float>{0, 80, 1080, 2160}));
    // No answer, or an unreadable one: the whole screen.
    for (const char* answer : {"", "not json", "[1,2]"}) {
        device().cutoutJson = answer;
        const engine::Rect whole = NativeFunctionManager::GetSafeArea();
        EXPECT_EQ((std::vector<float>{whole.x, whole.y, whole.width, whole.height}),
                  (std::vector<float>{0, 0, 1080, 2280}))
            << answer;
    }
}

TEST_F(NativeFunctionManagerTest, ShareSendsPlainTextWithAnEmptySubject) {
    NativeFunctionManager::ShareMessage("Join me: https://invite.test/abc");
    ASSERT_EQ(device().chooser.size(), 1u);
    // Expected fields in order: action, MIME type, subject, text and chooser title. The message
    // travels as the text and the subject stays empty.
    EXPECT_EQ(device().chooser[0], (DeviceFunctionsStandIn::Share{"android.intent.action.SEND", "text/plain", "",
                                                                  "Join me: https://invite.test/abc", "Share"}));
    EXPECT_EQ(device().started, std::vector<std::string>{"chooser:1"});
}

TEST_F(NativeFunctionManagerTest, NotificationsAndStorePageGoToTheirMethods) {
    NativeFunctionManager::Services services;
    // The package id is supplied by the test and ends up in the id parameter of the store address
    // checked below.
    services.packageId = [] { return "com.velgrin.tavor"; };
    NativeFunctionManager::SetServices(std::move(services));
    NativeLocalNotifications notifications;
    notifications.RegisterLocalNotification("Hearts", "Full", "UTC", 90000);
    notifications.CancelAllLocalNotifications();
    NativeFunctionManager::ShowRequestReviewAppstore();
    // The name is matched as a string against the recorded call, so its spelling must stay letter
    // for letter the same as the recorded one.
    ASSERT_EQ(device().CountOf("RegisterLocalNotificatoin"), 1);
    EXPECT_EQ(device().calls[0].args,
              (std::vector<platform::NativeArg>{std::string("Hearts"), std::string("Full"), std::string("UTC"), 90000}));
    EXPECT_EQ(device().CountOf("CancelAllLocalNotifications"), 1);
    EXPECT_EQ(native->activity.openedUrls, std::vector<std::string>{"market://details?id=com.velgrin.tavor"});
}

TEST_F(NativeFunctionManagerTest, WebViewMarginsGrowForACutout) {
    SetScreen(1080, 1920);
    device().hasCutout = true;
    engine::GameObject* go = engine::GameObject::Create("PopupWebview");
    auto* web = go->AddComponent<PopupWebview>();
    // Margins are set before Init because Init derives the underscored values from them: 10 x 1.5
    // = 15.
    web->marginLeft = 10;
    web->marginBottom = 7;
    web->Init();
    EXPECT_EQ(web->_marginTop, 45);
    EXPECT_EQ(web->_marginLeft, 15);
    EXPECT_EQ(web->_marginBottom, 10);  // 1.5 x 7, truncated
    // Only the second popup's Init sees the change; with no cutout its untouched top margin stays
    // 0.
    device().hasCutout = false;
    auto* plain = engine::GameObject::Create("Other")->AddComponent<PopupWebview>();
    plain->Init();
    EXPECT_EQ(plain->_marginTop, 0);
}

TEST_F(NativeFunctionManagerTest, WebViewLoadsAFreshViewAndGoesBackThenCloses) {
    engine::GameObject* go = engine::GameObject::Create("PopupWebview");
    auto* web = go->AddComponent<PopupWebview>();
    web->Init();
    EXPECT_FALSE(web->CanGoBack());
    web->OnGoBack();  // no view: nothing
    // The space must become %20 while the existing %26 stays as it is; escaping the percent sign
    // again would change the nickname.
    web->Load("https://cs.test/faq/index?nickname=x%26y&note=a b");
    auto* view = dynamic_cast<platform::RecordingWebView*>(web->View());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->started && view->visible);
    EXPECT_TRUE(view->options.enableWKWebView);
    EXPECT_EQ(view->loaded, std::vector<std::string>{"https://cs.test/faq/index?nickname=x%26y&note=a%20b"});
    // Loading straight on the view adds a second history entry without going through the popup,
    // which is what makes CanGoBack true.
    view->LoadURL("https://cs.test/next");  // the player follows a link
    EXPECT_TRUE(web->CanGoBack());
    web->OnGoBack();
    EXPECT_EQ(view->Current(), "https://cs.test/faq/index?nickname=x%26y&note=a%20b");
    web->OnGoBack();  // at the start: closes
    EXPECT_FALSE(go->activeSelf());
    // The object turns inactive at once, but the view is checked as gone only after a frame, so
    // the raw view pointer is not used from here on.
    engine::Engine::Instance().RunFrames(1);
    EXPECT_EQ(web->View(), nullptr);
}

}  // namespace
}  // namespace tavor
