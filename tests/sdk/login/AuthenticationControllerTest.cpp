// The login controller's start on its own: the long-lived managers made from
// their templates, the start-up services and their privacy gate, and the
// first failure row (no network). The road beyond runs in the host's login
// road test against the development server.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/services/AchievementManager.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "support/SdkNativeStandIn.h"
#include "sdk/services/CrashReporter.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "ui/system/SystemManager.h"

namespace tavor {
namespace {

// Boxes closed with OK at once; their codes kept.
class RecordingUi final : public SessionUi {
public:
    void ShowBlocker() override {}
    void HideBlocker() override {}
    void HideIndicator() override {}
    // The code is stored before the handler runs, so a handler that opens another box at once
    // still leaves the codes in the order the boxes were shown. The number between the error and
    // the handler is ignored here.
    void ShowErrorBox(const Error& error, int, CloseHandler onClose) override {
        errors.push_back(error.Code());
        if (onClose) onClose(SessionBoxResult::OK);
    }
    void ShowMessageBox(const SessionMessageBox&, CloseHandler onClose) override {
        if (onClose) onClose(SessionBoxResult::OK);
    }
    void RestartGame() override {}
    std::vector<int> errors;
};

// Fixture for a login controller with the network down. The managers come from templates that
// count how often they are used, so a test can compare what was made with what was found again.
// The process-wide services are reset on both sides of a test, because gtest builds a new fixture
// object per test but leaves singletons as they were.
class AuthenticationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        native = test::SdkNativeStandIn::Install();
        Reset();
        // The store lives in memory and belongs to this fixture object, so an agreement stored by
        // one test is not seen by the next.
        platform::SetPreferences(prefs);
        auto& resources = engine::Engine::Instance().resources();
        resources.RegisterTemplate("Test/SystemManager", [this](engine::Transform* parent) {
            ++made["system"];
            // The object gets a neutral name on purpose: when a test later reads another name from
            // it, that name was given after the template made it.
            engine::GameObject* object = engine::Engine::Instance().CreateObject("template", parent);
            object->AddComponent<SystemManager>();
            return object;
        });
        for (const char* name : {"effects", "characters"}) {
            // The name is captured by value. It is a pointer to a string literal, so it stays
            // valid after the loop variable is gone, while this must outlive the registered
            // template.
            resources.RegisterTemplate(std::string("Test/") + name, [this, name](engine::Transform* parent) {
                ++made[name];
                return engine::Engine::Instance().CreateObject("template", parent);
            });
        }
    }
    void TearDown() override {
        test::SdkNativeStandIn::Uninstall();
        Reset();
        platform::SetPreferences(nullptr);
    }
    std::shared_ptr<test::SdkNativeStandIn> native;
    // Runs before the test as well as after it, so a singleton started elsewhere in the process
    // cannot make an IsInitialized check pass by itself. Global is not among the things reset, so
    // a test that touches it takes it down itself.
    static void Reset() {
        UlmeterWrapper::ResetForTests();
        AttributionWrapper::ResetForTests();
        CrashReporter::ResetForTests();
        AchievementManager::ResetForTests();
        Configuration::Reset();
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }

    // The services of a scene that sets every template; the network is down,
    // so the sequence stops at its first step.
    AuthenticationServices Services() {
        AuthenticationServices services;
        services.ui = &ui;
        // An unreachable network is the first thing the sequence meets. A test that needs more
        // than the start-up services has to replace this function before calling Open.
        services.networkReachable = [] { return false; };
        services.systemManager = "Test/SystemManager";
        services.puxEffectManager = "Test/effects";
        services.puxCharacterManager = "Test/characters";
        // Notes which object was handed over instead of clearing anything, so a test can see both
        // the number of calls and the target.
        services.clearCharacterManager = [this](engine::GameObject& manager) { cleared.push_back(manager.name()); };
        services.appVersion = "9.9.9";
        return services;
    }
    // A login scene's controller, woken and started.
    AuthenticationController* Open(AuthenticationServices services) {
        engine::GameObject* object = engine::Engine::Instance().CreateObject("AuthenticationController");
        // The object is switched off before the component is added, so the controller does not
        // wake without its services. Switching it on after SetServices wakes it, and the one frame
        // that follows lets its start run. Adding the component to an active object would break
        // this order.
        object->SetActive(false);
        auto* controller = object->AddComponent<AuthenticationController>();
        controller->SetServices(std::move(services));
        object->SetActive(true);
        engine::Engine::Instance().RunFrames(1);
        return controller;
    }
    // Looks for a part of the text, so a message may carry more words around the expected ones.
    bool Logged(const std::string& text) const {
        for (const auto& entry : engine::Debug::Entries()) {
            if (entry.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    RecordingUi ui;
    // Counts by short key: "system", "effects" or "characters". A template that was never used has
    // no entry at all, so comparing the whole map also catches an unexpected one.
    std::map<std::string, int> made;
    std::vector<std::string> cleared;
};

TEST_F(AuthenticationControllerTest, MakesTheMissingManagersOnceAndClearsTheCharacterManagerOnReturn) {
    Open(Services());
    EXPECT_EQ(made, (std::map<std::string, int>{{"system", 1}, {"effects", 1}, {"characters", 1}}));
    ASSERT_NE(SystemManager::Inst(), nullptr);
    // The template named its object "template", so this name shows that the object is renamed
    // after it is made.
    EXPECT_EQ(SystemManager::Inst()->gameObject().name(), "SystemManager");
    EXPECT_TRUE(cleared.empty());

    // The next login scene finds them all: only the character manager is touched.
    Open(Services());
    EXPECT_EQ(made, (std::map<std::string, int>{{"system", 1}, {"effects", 1}, {"characters", 1}}));
    // The engine is not reset between the two openings, so the managers of the first are still
    // there. One entry means the clearing ran on the second opening and not on the first, where
    // the manager had just been made.
    EXPECT_EQ(cleared, (std::vector<std::string>{"PuxCharacterManager"}));
    // The counter sees just the objects made through the template. Counting the components in the
    // engine also finds a duplicate that came about in another way.
    EXPECT_EQ(engine::FindObjectsOfType<SystemManager>().size(), 1u);
}

TEST_F(AuthenticationControllerTest, AMissingTemplateIsReportedAndNothingIsMade) {
    AuthenticationServices services = Services();
    // Two different gaps in one run: a name that no template was registered under, and an empty
    // name. Neither leads to an object, and the unregistered name must also appear in the log
    // together with the manager it was meant for.
    services.puxEffectManager = "Test/none";
    services.systemManager.clear();
    Open(std::move(services));
    // Uses count and not the index operator, which would insert a zero entry while asking.
    EXPECT_EQ(made.count("effects"), 0u);
    EXPECT_EQ(made.count("system"), 0u);
    EXPECT_EQ(SystemManager::GetInstance(), nullptr);
    EXPECT_TRUE(Logged("no template \"Test/none\" for the PuxEffectManager"));
}

TEST_F(AuthenticationControllerTest, NoNetworkShowsBoxNineAndPauses) {
    AuthenticationController* controller = Open(Services());
    // Comparing the whole list shows that exactly one box came up. RecordingUi has answered it
    // with OK by now, and the controller is still expected to be paused.
    EXPECT_EQ(ui.errors, (std::vector<int>{ErrorCode::NETWORK_ERROR}));
    EXPECT_EQ(controller->loadingState(), AuthenticationController::LoadingState::Pause);
    // Analytics always, the achievements service once, and the splash event.
    EXPECT_TRUE(UlmeterWrapper::Inst().IsInitialized());
    EXPECT_EQ(native->analytics.Steps(), (std::vector<std::string>{"step SPLASH"}));
    EXPECT_TRUE(AchievementManager::Inst().IsInitialized());
}

// Each login sequence starts from an empty single-player progress: the
// state of the run before is gone before the login rebuilds it.
TEST_F(AuthenticationControllerTest, StartResetsTheSinglePlayerProgress) {
    // The progress is a reference into the object that Global holds, so the checks have to come
    // before Global::Destroy.
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(myInfo, nullptr);
    SingleGameInfo& progress = myInfo->singleGameInfo;
    // Each field is moved away from the value expected after the start, for example the coins to 3
    // where 0 is expected and the first-enter flag to false where true is expected. A field the
    // reset left out would therefore show up.
    progress.highestStage = std::make_shared<SingleGameInfo::StageData>();
    progress.worldInfo[2].set_worldindex(2);
    progress.worldCoin = 3;
    progress.stagePlayed = true;
    progress.isFirstEnterWorldmapAfterLogin = false;

    Open(Services());

    EXPECT_EQ(progress.highestStage, nullptr);
    EXPECT_TRUE(progress.worldInfo.empty());
    EXPECT_EQ(progress.worldCoin, 0);
    EXPECT_FALSE(progress.stagePlayed);
    EXPECT_TRUE(progress.isFirstEnterWorldmapAfterLogin);
    // Reset does not cover Global, so without these two calls the player info used here would
    // still be there for later tests.
    Global::Destroy();
    Global::SetServices({});
}

// Scene start switches to full screen only where the cut-out interface exists.
TEST_F(AuthenticationControllerTest, FullScreenOnlyWithTheCutOutInterface) {
    for (const bool available : {true, false}) {
        int enabled = 0;
        AuthenticationServices services = Services();
        services.hasDisplayCutoutInterface = [available] { return available; };
        services.enableFullScreen = [&enabled] { ++enabled; };
        AuthenticationController* controller = Open(std::move(services));
        EXPECT_EQ(enabled, available ? 1 : 0) << "cut-out interface " << available;
        // Calling the check directly must pass the same gate again: the count goes from 1 to 2
        // with the interface and stays at 0 without it.
        controller->CheckFullScreenMode_AOS();
        EXPECT_EQ(enabled, available ? 2 : 0) << "cut-out interface " << available;
        // Drops this round's controller, whose service refers to the local counter, before that
        // counter goes out of scope.
        engine::Engine::ResetForTests();
    }
}

// Attribution and crash reports start only with the agreement stored and
// neither privacy switch set.
struct GateRow {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits or underscores, as gtest demands.
    const char* name;
    bool agreementStored;
    bool gdpr;
    bool optOut;
    bool starts;
};
// gtest finds this by argument lookup and prints the row's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const GateRow& row, std::ostream* out) { *out << row.name; }

class AuthenticationControllerGateTest : public AuthenticationControllerTest,
                                         public ::testing::WithParamInterface<GateRow> {};

TEST_P(AuthenticationControllerGateTest, StartsTheReportServicesOnlyWhenAllowed) {
    const GateRow& row = GetParam();
    // The agreement and both switches must be set before Open, because the gate is read while the
    // controller starts. SetUp has already reset Configuration, so nothing set here is lost.
    if (row.agreementStored) AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    Configuration::SetGDPR(row.gdpr);
    Configuration::SetOptOut(row.optOut);
    Open(Services());
    EXPECT_EQ(AttributionWrapper::Inst().IsInitialized(), row.starts);
    EXPECT_EQ(CrashReporter::Inst().IsInitialized(), row.starts);
    // Analytics is expected in all four rows: it does not depend on the gate.
    EXPECT_TRUE(UlmeterWrapper::Inst().IsInitialized());
    if (!row.starts) return;
    auto* client = dynamic_cast<platform::RecordingCrashReporter*>(&CrashReporter::Inst().Client());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Settings().appVersion, "9.9.9");
    EXPECT_EQ(client->Settings().releaseStage, Configuration::CrashReportEnvironmentStage);
}

// Each refusing row differs from "Agreed" in a single flag, so a failure points to the one
// condition that was not honoured.
INSTANTIATE_TEST_SUITE_P(Rows, AuthenticationControllerGateTest,
                         ::testing::Values(GateRow{"Agreed", true, false, false, true},
                                           GateRow{"NotAgreed", false, false, false, false},
                                           GateRow{"Gdpr", true, true, false, false},
                                           GateRow{"OptedOut", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AgreementVersionTest, ChangesByTheTermsOrByAPrivacyVersionOfTwoOrMore) {
    struct Case {
        const char* serverEula;
        const char* serverPrivacy;
        const char* storedEula;
        const char* storedPrivacy;
        bool changed;
    };
    // With equal terms the privacy version decides: 2 against 1 is a change, 1 against 0 is not,
    // and an empty or non-numeric server value such as "x" is not either. Terms 1.1 against 1.0
    // are a change even with equal privacy versions. The pair 12 and 2 guards against ordering the
    // versions as text, where "12" sorts before "2".
    const Case cases[] = {
        {"1.0", "3", "1.0", "3", false}, {"1.1", "0", "1.0", "0", true}, {"1.0", "", "", "", true},
        {"1.0", "2", "1.0", "1", true},  {"1.0", "1", "1.0", "0", false}, {"1.0", "x", "1.0", "2", false},
        {"1.0", "", "1.0", "5", false},  {"1.0", "12", "1.0", "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serverEula) + "/" + c.serverPrivacy + " vs " + c.storedEula + "/" +
                     c.storedPrivacy);
        EXPECT_EQ(AuthenticationController::IsAgreementVersionChanged(c.serverEula, c.serverPrivacy, c.storedEula,
                                                                      c.storedPrivacy),
                  c.changed);
    }
}

}  // namespace
}  // namespace tavor
