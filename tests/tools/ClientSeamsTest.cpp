// The running client's hooks to the device, the Android activity, the SDK
// wrappers and its own screens, seen from outside: the client host against
// the development server in-process, as a player's device would run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "TapPlayer.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/device/DeviceInfo.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "platform/http/HttpClient.h"
#include "realtime/queue/Communicator.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/services/CrashReporter.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/BrisaNet.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "ui/indicator/Indicator.h"
#include "ui/popup/PopupManager.h"
#include "ui/system/ServicePopups.h"
#include "world/lobby/LobbyWorld.h"
#include "support/DevGameServer.h"
#include "support/DevManagementServer.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

class ClientSeamsTest : public LoginRoadFixture {
protected:
    static constexpr const char* kDeviceId = "device-7f3a";

    void SetUp() override {
        LoginRoadFixture::SetUp();
        platform::FixedDeviceInfo::Facts facts;
        facts.uniqueDeviceId = kDeviceId;
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
        platform::SetNativeCode(native);
    }
    // The management server's requests to `path`.
    static std::vector<test::ReceivedRequest> RequestsTo(DevServer& server, const std::string& path) {
        std::vector<test::ReceivedRequest> found;
        for (const auto& request : server.Management()->Http().Requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }
    // Whether the root's indicator shows the small spinner now.
    static bool MiniIndicatorShown() {
        const Global* root = Global::GetInstance();
        const auto* indicator = root ? dynamic_cast<const Indicator*>(root->Indicator().indicator()) : nullptr;
        return indicator != nullptr && indicator->IsShow() && indicator->indicatorType == INDICATOR_TYPE::MINI;
    }

    // Whether an update box is open on the popup stack.
    static bool UpdateBoxOpen() {
        const PopupManager* stack = PopupManager::GetInstance();
        if (!stack) return false;
        for (const auto& handle : stack->Handles()) {
            if (handle->Visible && dynamic_cast<PopupClientVersionUpdate*>(handle->Popup.Get())) return true;
        }
        return false;
    }

    std::shared_ptr<platform::KestraNativeStandIn> native = std::make_shared<platform::KestraNativeStandIn>();
};

// The management server and the game server learn the same device, and the
// launching reply's contents version becomes the client's.
TEST_F(ClientSeamsTest, TheLaunchingRequestAndTheGameLoginCarryTheDevicesIdAndTheContentsVersionIsTaken) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevManagementScript script = server.Management()->Script();
    script.contentsVersion = "7-3";
    server.Management()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());

    const auto launching = RequestsTo(server, "/management/launching");
    ASSERT_EQ(launching.size(), 1u);
    EXPECT_EQ(launching[0].Param("deviceId"), std::optional<std::string>(kDeviceId));
    EXPECT_EQ(server.Game()->Stats().lastLoginDeviceId, kDeviceId);
    const auto& current = Global::Inst().Contents().CurrentVersion();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->Chapters, "7");
    EXPECT_EQ(current->Characters, "3");
}

// A machine whose locale names no language is an English device without a
// country: the game login says so and the first start asks for no language.
TEST_F(ClientSeamsTest, ALocaleWithoutALanguageStartsAsAnEnglishDevice) {
    platform::SetDeviceInfo(nullptr);  // the machine's own facts
    const ScopedEnv locale("LC_ALL", "C.UTF-8");
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_EQ(server.Game()->Stats().lastLoginDeviceLanguage, "en") << "the language alone, no trailing hyphen";
    EXPECT_EQ(Global::Inst().Languages().GetGameLanguage(), "en-US");
    EXPECT_FALSE(Logged("screen PopupSelectCountry: pick game-language")) << "no language list: " << All();
    // The locale names no country either: the agreement asks for one.
    EXPECT_TRUE(Logged("screen PopupSelectCountry: pick US")) << All();
}

// Back from the background with a browser link pending: the page opens in
// the system browser, the link is used up, the analytics session stopped
// and started again, and network recovery checked the service (with the
// device's id) and the session.
TEST_F(ClientSeamsTest, ABrowserDeepLinkOpensTheSystemBrowserOnResume) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // The lobby's start-up tells the server that the player is on the world
    // map; that one-way message is in before the count is taken.
    ASSERT_TRUE(RunUntil([] {
        const auto* world = engine::FindObjectOfType<LobbyWorld>();
        return world != nullptr && world->IsOpenedDrestleNotice();
    })) << All();
    RunUntil([] { return false; }, 30);
    const int locationsBefore = server.Game()->Stats().userLocations;
    auto& app = engine::Engine::Instance().application();

    app.NotifyPause(true);
    RunUntil([] { return false; }, 5);
    native->activity.deepLink = "tovrask://browser?url=https%3A%2F%2Fsupport.example%2Fhelp%3Fq%3D1";
    app.NotifyPause(false);
    ASSERT_TRUE(RunUntil([&] { return !native->activity.openedUrls.empty() && Logged("recovery: logged in again"); }))
        << All();

    EXPECT_EQ(native->activity.openedUrls, (std::vector<std::string>{"https://support.example/help?q=1"}));
    EXPECT_TRUE(native->activity.deepLink.empty()) << "the link is reset once opened";
    const auto calls = native->analytics.Methods();
    const auto stop = std::find(calls.begin(), calls.end(), "stop");
    ASSERT_NE(stop, calls.end());
    EXPECT_NE(std::find(stop, calls.end(), "start"), calls.end());
    const auto states = RequestsTo(server, "/management/service-state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].Param("deviceId"), std::optional<std::string>(kDeviceId));
    // The location is one way: it reaches the server a little later.
    EXPECT_TRUE(RunUntil([&] { return server.Game()->Stats().userLocations == locationsBefore + 1; }, 200));

    // A link to anything but an https page opens nothing.
    app.NotifyPause(true);
    RunUntil([] { return false; }, 5);
    native->activity.deepLink = "tovrask://browser?url=http%3A%2F%2Fsupport.example%2Fhelp";
    app.NotifyPause(false);
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(native->activity.openedUrls.size(), 1u);
}

// The server cuts the connection in the lobby: the small spinner shows while
// recovery logs in again and is gone once it has.
TEST_F(ClientSeamsTest, ALostConnectionInTheLobbyShowsTheMiniIndicatorUntilTheReloginEnds) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    RunUntil([] { return false; }, 20);
    ASSERT_FALSE(MiniIndicatorShown());

    bool shown = false;
    ASSERT_EQ(server.Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); }, 20000, 0.002,
                         [&] { shown = shown || MiniIndicatorShown(); }))
        << All();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(MiniIndicatorShown());
    EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
}

// The special offers the server pushes after a login, a re-login included,
// reach the one store the root holds.
TEST_F(ClientSeamsTest, TheOffersPushedAfterAReloginReachTheRootsStore) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_EQ(server.Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); }, 20000, 0.002)) << All();
    auto* offers = dynamic_cast<GlobalSpecialOffers*>(Global::Inst().SpecialOffers());
    ASSERT_NE(offers, nullptr);
    ASSERT_TRUE(offers->IsListening());

    proto::SpecialOfferListSigS sig;
    auto* offer = sig.mutable_offershop()->add_products();
    offer->set_productid("offer-icon-1");
    offer->set_displaytype(proto::SPECIAL_OFFER_DISPLAY_ICON);
    const auto frames = server.Game()->Peer().Frames();
    ASSERT_FALSE(frames.empty());
    server.Game()->Peer().Push(frames.back().connection, sig, test::DevGameServer::GameServiceId);
    ASSERT_TRUE(RunUntil([&] { return offers->Get(ESpecialOfferType::Icon).has_value(); }, 200)) << All();
    EXPECT_EQ(offers->Get(ESpecialOfferType::Icon)->productid(), "offer-icon-1");
}

// With the game server gone the re-login fails; the failure goes to the
// crash reports (started: the agreement is stored).
TEST_F(ClientSeamsTest, AFailedReloginIsReportedToTheCrashReports) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    ASSERT_TRUE(ReachTheLobby());
    auto* reports = dynamic_cast<platform::RecordingCrashReporter*>(&CrashReporter::Inst().Client());
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(reports->IsStarted());
    const auto failed = [&] {
        for (const auto& report : reports->Reports()) {
            if (report.message == "Failed to reconnect to server") return true;
        }
        return false;
    };

    ASSERT_EQ(server.Game()->DropConnections(), 1);
    server.Game()->Stop();
    ASSERT_TRUE(RunUntil(failed)) << All();
    EXPECT_FALSE(Logged("recovery: logged in again"));
}

// A mandatory update: the update box, whose OK opens the install page in the
// system browser and stays, so the login goes no further.
TEST_F(ClientSeamsTest, AMandatoryUpdateOpensTheInstallPageInTheSystemBrowser) {
    serverOptions.state = 300;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevManagementScript script = server.Management()->Script();
    script.installUrl = "https://store.example/apps/tavor";
    server.Management()->SetScript(script);
    UseBoxTaps("PopupClientVersionUpdate");
    StartHost();
    ASSERT_TRUE(RunUntil([&] { return !native->activity.openedUrls.empty(); })) << All();
    RunUntil([] { return false; }, 40);
    EXPECT_EQ(native->activity.openedUrls, (std::vector<std::string>{"https://store.example/apps/tavor"}));
    EXPECT_TRUE(Logged("screen PopupClientVersionUpdate: tap ok")) << All();
    EXPECT_TRUE(UpdateBoxOpen()) << "a mandatory update stays";
    EXPECT_FALSE(Logged("scene LobbyScene"));
    EXPECT_EQ(server.Game()->Stats().logins, 0);
    const auto steps = AnalyticsSteps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "step UPDATE"), steps.end());
}

// An optional update: the player may refuse it and play on, or take it and
// leave for the install page.
struct OptionalUpdateRow {
    const char* name;
    bool update;  // taps OK, else cancel
};
void PrintTo(const OptionalUpdateRow& row, std::ostream* out) { *out << row.name; }

class ClientSeamsUpdateTest : public ClientSeamsTest, public ::testing::WithParamInterface<OptionalUpdateRow> {};

TEST_P(ClientSeamsUpdateTest, AnOptionalUpdateIsThePlayersChoice) {
    const OptionalUpdateRow& row = GetParam();
    serverOptions.state = 201;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevManagementScript script = server.Management()->Script();
    script.installUrl = "https://store.example/apps/tavor";
    server.Management()->SetScript(script);
    StartHost();
    // This test answers the update box itself; the host's player the rest.
    TapPlayer* player = nullptr;
    PopupClientVersionUpdate* box = nullptr;
    ASSERT_TRUE(RunUntil([&] { return box != nullptr; }, 4000, 0.05, [&] {
        if (!player) {
            player = engine::Engine::Instance().FindObjectOfType<TapPlayer>();
            if (player) player->SetEnabled(false);
        }
        PopupManager* stack = PopupManager::GetInstance();
        if (!stack || stack->Handles().empty() || stack->IsBlocking()) return;
        const auto& top = stack->Handles().back();
        if (top->Visible) box = dynamic_cast<PopupClientVersionUpdate*>(top->Popup.Get());
    })) << All();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(box->IsUpdateMandatory());
    ASSERT_TRUE(box->cancelButton && box->cancelButton->gameObject().activeSelf()) << "an optional update offers cancel";
    ASSERT_TRUE((row.update ? box->okButton : box->cancelButton)->Click());
    player->SetEnabled(true);

    if (row.update) {
        RunUntil([] { return false; }, 100);
        EXPECT_EQ(native->activity.openedUrls, (std::vector<std::string>{"https://store.example/apps/tavor"}));
        EXPECT_TRUE(UpdateBoxOpen()) << "OK only opens the store page";
        EXPECT_FALSE(Logged("scene LobbyScene")) << "the player left for the update";
    } else {
        ASSERT_TRUE(ReachTheLobby());
        EXPECT_TRUE(native->activity.openedUrls.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ClientSeamsUpdateTest,
                         ::testing::Values(OptionalUpdateRow{"Refused", false}, OptionalUpdateRow{"Taken", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
