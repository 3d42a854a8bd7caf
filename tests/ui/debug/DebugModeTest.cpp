// The developer start screen on the engine stand-in: the platform SDK's
// retries gate the start button, the secure-socket preference, the device's
// facts, and the account reset of developer builds.
#include "ui/debug/DebugMode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "ui/UiFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

class DebugModeTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        prefs = std::make_shared<platform::MemoryPreferenceStore>();
        platform::SetPreferences(prefs);
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
        engine().application().SetVersion("1.4.2");
        engine().scenes().RegisterScene("LoginScene", [](engine::Scene&) {});
    }
    void TearDown() override {
        platform::SetPreferences(nullptr);
        platform::SetDeviceInfo(nullptr);
        UiFixture::TearDown();
    }

    template <class T>
    T* Child(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create(name, &parent->transform())->AddComponent<T>();
    }
    // The screen with every control, woken and started.
    void Open(bool secureSocketOn) {
        engine::GameObject* go = Inactive("DebugMode");
        screen = go->AddComponent<DebugMode>();
        screen->managementDropdown = Child<engine::Dropdown>(go, "management");
        screen->gameserverdropdown = Child<engine::Dropdown>(go, "gameserver");
        screen->managementInputField = Child<engine::InputField>(go, "managementInput");
        screen->gameserverInputField = Child<engine::InputField>(go, "gameserverInput");
        for (auto* text : {&screen->appVersionText, &screen->countryText, &screen->languageText, &screen->udidText,
                           &screen->osVersionText}) {
            *text = Child<engine::Text>(go, "text");
        }
        screen->startButton = Child<engine::Button>(go, "start");
        screen->resetButton = Child<engine::Button>(go, "reset");
        screen->btnDirectLogin = Child<engine::Button>(go, "direct");
        screen->skipTutorial = Child<engine::Toggle>(go, "skip");
        screen->useLocalAsset = Child<engine::Toggle>(go, "local");
        screen->secureSocket = Child<engine::Toggle>(go, "secure");
        screen->secureSocket->SetIsOnWithoutNotify(secureSocketOn);
        DebugModeServices s;
        s.initLogin = [this](DebugModeServices::Receiver r) { Ask("initLogin", std::move(r)); };
        s.authorizeByHalvernAccount = [this](DebugModeServices::Receiver r) { Ask("authorize", std::move(r)); };
        s.retryAuthenticate = [this](DebugModeServices::Receiver r) { Ask("retry", std::move(r)); };
        s.resetAccount = [this] { calls.push_back("resetAccount"); };
        s.hasDisplayCutoutInterface = [] { return true; };
        s.enableFullScreen = [this] { calls.push_back("fullScreen"); };
        screen->SetServices(std::move(s));
        go->SetActive(true);
        Frame();
    }
    void Ask(const std::string& what, DebugModeServices::Receiver r) {
        calls.push_back(what);
        receiver = std::move(r);
    }
    void Answer(std::int32_t code) {
        ASSERT_TRUE(receiver);
        auto r = std::move(receiver);
        receiver = nullptr;
        r(code);
    }
    std::optional<std::string> Secure() const { return prefs->GetString(DebugMode::SecureSocketKey); }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs;
    DebugMode* screen = nullptr;
    DebugModeServices::Receiver receiver;
    std::vector<std::string> calls;
};

TEST_F(DebugModeTest, TheStartButtonWaitsForTheSdksSuccessThroughItsRetries) {
    Open(true);
    EXPECT_FALSE(screen->startButton->IsInteractable());
    Answer(9000);
    Answer(17);
    EXPECT_FALSE(screen->startButton->IsInteractable());
    Answer(0);
    EXPECT_TRUE(screen->startButton->IsInteractable());
    EXPECT_THAT(calls, ElementsAre("initLogin", "fullScreen", "authorize", "retry"));

    screen->startButton->Click();
    ASSERT_TRUE(engine().RunUntil([this] { return engine().scenes().GetActiveScene().name() == "LoginScene"; }, 30));
}

TEST_F(DebugModeTest, TheListsTheDeviceFactsAndTheHiddenControls) {
    Open(true);
    EXPECT_THAT(screen->managementDropdown->options(),
                ElementsAre("Dev", "Test_B", "Test_A", "Alpha", "Beta", "Alpha1", "Alpha2", "Real", "Custom"));
    EXPECT_THAT(screen->gameserverdropdown->options(), ElementsAre("Use_Management", "Custom"));
    EXPECT_EQ(screen->appVersionText->text, "1.4.2");
    EXPECT_EQ(screen->countryText->text, "US");
    EXPECT_EQ(screen->languageText->text, "en-US");
    EXPECT_EQ(screen->udidText->text, "fixed-device-id");
    EXPECT_FALSE(screen->osVersionText->text.empty());
    for (engine::Component* hidden : std::initializer_list<engine::Component*>{
             screen->skipTutorial.Get(), screen->useLocalAsset.Get(), screen->resetButton.Get(),
             screen->btnDirectLogin.Get()}) {
        EXPECT_FALSE(hidden->gameObject().activeSelf()) << hidden->gameObject().name();
    }
    EXPECT_TRUE(screen->startButton->gameObject().activeSelf());
}

TEST_F(DebugModeTest, TheSecureSocketSwitchIsStoredAndRestored) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool editorState;
        bool shown;
    } cases[] = {
        {"none stored, on", std::nullopt, true, true},
        {"none stored, off", std::nullopt, false, false},
        {"stored False wins", std::string("False"), true, false},
        {"stored True wins", std::string("True"), false, true},
    };
    for (const auto& c : cases) {
        prefs = std::make_shared<platform::MemoryPreferenceStore>();
        platform::SetPreferences(prefs);
        if (c.stored) prefs->SetString(DebugMode::SecureSocketKey, *c.stored);
        Open(c.editorState);
        EXPECT_EQ(screen->secureSocket->isOn(), c.shown) << c.name;
        EXPECT_EQ(Secure(), c.shown ? "True" : "False") << c.name;
        screen->secureSocket->Click();
        EXPECT_EQ(Secure(), c.shown ? "False" : "True") << c.name << ": the switch rewrites it";
        engine().Destroy(&screen->gameObject());
        Frame();
    }
}

TEST_F(DebugModeTest, TheAccountResetExistsOnlyInADeveloperBuild) {
    Open(true);
    calls.clear();
    screen->ResetAccount();
#ifdef TAVOR_DEBUG_BUILD
    EXPECT_EQ(prefs->GetInt(DebugMode::FirstLoginKey), 1);
    EXPECT_THAT(calls, ElementsAre("resetAccount"));
#else
    EXPECT_FALSE(prefs->HasKey(DebugMode::FirstLoginKey));
    EXPECT_TRUE(calls.empty());
#endif
}

TEST_F(DebugModeTest, DeletingTheGamePreferencesRemovesOnlyTheFirstLoginAndAgreementKeys) {
    for (const char* key : {"tavor.first-login", "tavor.user-agreement", "tavor.un"}) prefs->SetInt(key, 1);
    DebugMode::DeleteGamePreferences();
    EXPECT_FALSE(prefs->HasKey("tavor.first-login"));
    EXPECT_FALSE(prefs->HasKey("tavor.user-agreement"));
    EXPECT_TRUE(prefs->HasKey("tavor.un"));
}

TEST_F(DebugModeTest, AnSdkAnswerAfterTheScreenIsGoneIsDropped) {
    Open(true);
    engine().Destroy(&screen->gameObject());
    Frame();
    calls.clear();
    Answer(5);
    EXPECT_TRUE(calls.empty()) << "no retry for a gone screen";
}

}  // namespace
}  // namespace tavor::test
