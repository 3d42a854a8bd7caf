// The client host against the development server in-process, with the test
// as the player: the back key through the engine's input, taps on the
// popups' buttons. The back key closes the top popup and, on the login
// scene with nothing open, offers the exit box; a server error's box shows
// its code and labels in the player's language; a failed bundle opens the
// restart box.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "TapPlayer.h"
#include "DevServer.h"
#include "MessageSources.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/values/TextFormat.h"
#include "platform/device/DeviceInfo.h"
#include "platform/PlatformUtil.h"
#include "platform/http/HttpClient.h"
#include "realtime/queue/Communicator.h"
#include "sdk/login/AuthenticationController.h"
#include "session/BrisaNet.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
namespace devgame = test::devgame;


class BoxesRoadTest : public LoginRoadFixture {
protected:
    // Game time passes (the stack swallows the back key for 1 s after a
    // popup began to open).
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += kFrameSeconds) host->RunFrame(kFrameSeconds);
    }
    void WaitOutTheGuard() { Wait(PopupManager::BackKeyGuardSeconds + kFrameSeconds); }
    void PressBack() {
        engine::Engine::Instance().input().InjectBackKey();
        host->RunFrame(kFrameSeconds);
    }
    // From here on the test is the only player: the host's own player, which
    // taps OK on every box, leaves.
    static void DismissHostPlayer() {
        auto& engine = engine::Engine::Instance();
        if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());
    }
    static PopupManager* Stack() { return PopupManager::GetInstance(); }
    static bool Shows(const engine::Ref<engine::Button>& button) {
        return button && button->gameObject().activeSelf();
    }
    static std::string Rich(MS_FILE_TYPE file, const std::string& label, const engine::Ref<engine::Text>& field) {
        return Localization::Inst().GetText(file, label).GetRichText(field->fontSize);
    }
    // A login stopped at tap to start with nothing open (killed at the wallet
    // read the last time).
    ::testing::AssertionResult PauseTheLogin() {
        AdvancedPlayerPrefs::SetBool(AuthenticationController::LoadFlagKey, true);
        if (!RunUntil([&] { return Logged("login: paused"); })) {
            return ::testing::AssertionFailure() << "the login did not pause\n" << All();
        }
        if (OpenPopups() != 0) return ::testing::AssertionFailure() << OpenPopups() << " popups open\n" << All();
        return ::testing::AssertionSuccess();
    }
};

// The client runs as an Android phone, where the root hands the back key to
// the popup stack: it closes the top popup (after the stack's one-second
// guard), the way its buttons would; on another platform the key does
// nothing.
TEST_F(BoxesRoadTest, TheBackKeyClosesTheTopPopup) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(PauseTheLogin());
    DismissHostPlayer();
    auto& app = engine::Engine::Instance().application();
    ASSERT_EQ(app.platform(), engine::RuntimePlatform::Android);
    ASSERT_TRUE(platform::PlatformUtil::IsAndroid());

    // Two boxes as a screen opens them: an OK/Cancel one under an OK one.
    std::vector<std::optional<POPUP_RESULT_ID>> results(2);
    for (std::size_t i = 0; i < 2; ++i) {
        PopupMsgBox::Args args;
        args.MessageFile = MS_FILE_TYPE::None;
        args.Message = "box " + std::to_string(i);
        args.Style = i == 0 ? PopupMsgBox::Style::OkCancel : PopupMsgBox::Style::Ok;
        Stack()->Open<PopupMsgBox>(std::move(args),
                                   [&results, i](PopupHandle& handle) { results[i] = handle.ResultId(); });
    }
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 2 && Top<PopupMsgBox>(); }, 100)) << All();

    PressBack();
    Wait(0.2);
    EXPECT_EQ(OpenPopups(), 2u) << "swallowed within a second of the last opening";

    WaitOutTheGuard();
    PressBack();
    Wait(0.2);
    ASSERT_EQ(OpenPopups(), 1u);
    EXPECT_EQ(results[1], POPUP_RESULT_ID::OK) << "the only button of the top box";
    EXPECT_FALSE(results[0].has_value());

    app.SetPlatform(engine::RuntimePlatform::Linux);
    PressBack();
    Wait(0.2);
    EXPECT_EQ(OpenPopups(), 1u) << "not on a desktop platform";

    app.SetPlatform(engine::RuntimePlatform::Android);
    PressBack();
    Wait(0.2);
    EXPECT_EQ(OpenPopups(), 0u);
    EXPECT_EQ(results[0], POPUP_RESULT_ID::CANCEL) << "the back key taps Cancel when it shows";
    EXPECT_FALSE(app.IsQuitRequested());
}

// On the login scene with nothing open the back key offers to quit: Cancel
// (or the back key again) stays, OK ends the host's run.
TEST_F(BoxesRoadTest, OnTheLoginSceneTheBackKeyOffersTheExitBox) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(PauseTheLogin());
    DismissHostPlayer();
    auto& app = engine::Engine::Instance().application();
    auto exitBox = [&]() -> PopupMsgBox* {
        if (!RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 100)) return nullptr;
        PopupMsgBox* box = Top<PopupMsgBox>();
        EXPECT_EQ(OpenPopups(), 1u);
        EXPECT_EQ(box->messageText->text, Rich(MS_FILE_TYPE::Scene_Lobby, "ApplicationQuit", box->messageText));
        EXPECT_TRUE(Shows(box->okButton));
        EXPECT_TRUE(Shows(box->cancelButton));
        return box;
    };

    // The login's last screen opened a moment ago: the stack's guard first.
    WaitOutTheGuard();
    PressBack();
    PopupMsgBox* box = exitBox();
    ASSERT_NE(box, nullptr) << All();
    ASSERT_TRUE(box->cancelButton->Click());
    Wait(0.2);
    EXPECT_EQ(OpenPopups(), 0u);

    WaitOutTheGuard();
    PressBack();
    ASSERT_NE(exitBox(), nullptr) << All();
    WaitOutTheGuard();
    PressBack();
    Wait(0.2);
    EXPECT_EQ(OpenPopups(), 0u) << "the back key on the exit box is its Cancel";
    EXPECT_FALSE(app.IsQuitRequested());
    EXPECT_EQ(Global::Inst().Scene().CurrentScene(), SCENE_TYPE::LoginScene);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Controller()->loadingState(), AuthenticationController::LoadingState::Pause);

    WaitOutTheGuard();
    PressBack();
    box = exitBox();
    ASSERT_NE(box, nullptr) << All();
    ASSERT_TRUE(box->okButton->Click());
    const std::int64_t budget = host->options().frames;
    EXPECT_LT(host->Run(), budget) << "the run ends at the quit, not at its frame budget";
    EXPECT_TRUE(app.HasQuit());
}

// The texts a language's player reads, from the message sources the built
// text files come from; none when the source lacks the label or language.
std::optional<std::string> AuthoredText(const std::string& file, const std::string& label,
                                        const std::string& language) {
    const auto sources = MessageSources();
    const auto source = sources.find(file);
    if (source == sources.end()) return std::nullopt;
    std::ifstream in(source->second);
    if (!in) return std::nullopt;
    const nlohmann::json set = nlohmann::json::parse(in, nullptr, false);
    if (!set.is_object() || !set.contains("texts")) return std::nullopt;
    for (const auto& text : set["texts"]) {
        if (text.value("label", "") != label || !text.contains("text")) continue;
        const auto& byLanguage = text["text"];
        if (byLanguage.contains(language) && byLanguage[language].is_string()) {
            return byLanguage[language].get<std::string>();
        }
    }
    return std::nullopt;
}

struct ErrorBoxRow {
    const char* name;
    const char* deviceLanguage;
    const char* deviceCountry;
    const char* textLanguage;  // the message sources' language key
};
void PrintTo(const ErrorBoxRow& row, std::ostream* out) { *out << row.name; }

class BoxesRoadErrorBoxTest : public BoxesRoadTest, public ::testing::WithParamInterface<ErrorBoxRow> {};

// The game server answers the login's content-reward check with 3007
// (logged in on another device): the error box shows the code through the
// code format of Base_Error, the code's text, and the default title and OK
// label, all in the player's language; OK restarts the game, which closes
// every box and, in the login scene, pauses the login at tap to start.
TEST_P(BoxesRoadErrorBoxTest, TheErrorBoxOfACodeSpeaksThePlayersLanguage) {
    const ErrorBoxRow& row = GetParam();
    const std::string language = row.textLanguage;
    const auto format = AuthoredText("Base_Error", "ErrorCode_CodeFormat", language);
    const auto message = AuthoredText("Base_Error", "ErrorCode_3007", language);
    const auto title = AuthoredText("Base_Common", "Notice", language);
    const auto ok = AuthoredText("Base_Common", "OK", language);
    ASSERT_TRUE(format) << "resources/messages/Base_Error.json lacks ErrorCode_CodeFormat in " << language;
    ASSERT_TRUE(message) << "resources/messages/Base_Error.json lacks ErrorCode_3007 in " << language;
    ASSERT_TRUE(title) << "resources/messages/Base_Common.json lacks Notice in " << language;
    ASSERT_TRUE(ok) << "resources/messages/Base_Common.json lacks OK in " << language;

    SetDevice(row.deviceLanguage, row.deviceCountry);
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevGameServerScript script;
    script.contentRewardError = devgame::DUPLICATED_LOGIN;
    server.Game()->SetScript(script);
    StartHost();
    // The host's player answers the new player's screens; the box is the test's.
    ASSERT_TRUE(RunUntil([&] { return Logged("screen PopupUserAgreement: tap Agree"); })) << All();
    DismissHostPlayer();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; })) << All();
    PopupMsgErrorBox* box = Top<PopupMsgErrorBox>();
    const std::shared_ptr<PopupHandle> shown = Stack()->Handles().back();
    EXPECT_TRUE(Logged("box: error 3007"));
    EXPECT_EQ(box->errorCodeText->text, FormatText(*format, "3007"));
    EXPECT_EQ(box->messageText->text, *message);
    EXPECT_EQ(box->titleText->text, *title);
    EXPECT_EQ(box->okText->text, *ok);
    EXPECT_TRUE(Shows(box->okButton));
    EXPECT_FALSE(Shows(box->cancelButton));
    EXPECT_FALSE(Shows(box->exitButton));

    ASSERT_TRUE(box->okButton->Click());
    ASSERT_NE(Controller(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Controller()->loadingState() == AuthenticationController::LoadingState::Pause; },
                         100))
        << All();
    EXPECT_EQ(OpenPopups(), 0u);
    EXPECT_EQ(shown->ResultId(), POPUP_RESULT_ID::FORCE) << "3007 restarts the game, which closes every box";
    EXPECT_FALSE(Logged("scene LobbyScene"));
}

INSTANTIATE_TEST_SUITE_P(Rows, BoxesRoadErrorBoxTest,
                         ::testing::Values(ErrorBoxRow{"English", "en", "US", "en"},
                                           ErrorBoxRow{"Japanese", "ja", "JP", "ja"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The content server's bundles for one platform: the client asks for the
// Android ones. Served for another platform, the asset-bundle loader's start
// fails and the restart box opens on the stack; the host's player taps OK,
// the game restarts and, in the login scene, the login pauses.
struct ContentRow {
    const char* name;
    const char* servedPlatform;
    bool reachesTheLobby;
};
void PrintTo(const ContentRow& row, std::ostream* out) { *out << row.name; }

class BoxesRoadContentTest : public BoxesRoadTest, public ::testing::WithParamInterface<ContentRow> {};

TEST_P(BoxesRoadContentTest, TheClientAsksForAndroidBundles) {
    const ContentRow& row = GetParam();
    serverOptions.contentFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
    serverOptions.platformName = row.servedPlatform;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    if (!row.reachesTheLobby) UseBoxTaps("PopupMsgErrorBox");
    StartHost();
    ASSERT_TRUE(RunUntil([&] { return Logged("scene LobbyScene") || Logged("login: paused"); })) << All();
    EXPECT_EQ(Logged("scene LobbyScene"), row.reachesTheLobby) << All();
    EXPECT_FALSE(Logged("no interface to open")) << All();
    if (row.reachesTheLobby) {
        // The loader starts on this platform's manifest and no restart box opens.
        EXPECT_FALSE(Logged("[AssetBundle Error] Initializing")) << All();
        EXPECT_FALSE(Logged("box: error 10")) << All();
        return;
    }
    EXPECT_TRUE(Logged("/content/Android/1/Android, Error: HTTP 404")) << All();
    const std::size_t answered = LineOf("screen PopupMsgErrorBox: tap ok");
    EXPECT_LT(LineOf("[AssetBundle Error] Initializing AssetBundleLoader failed"), answered) << All();
    EXPECT_LT(answered, LineOf("login: paused")) << All();
    EXPECT_EQ(OpenPopups(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, BoxesRoadContentTest,
                         ::testing::Values(ContentRow{"Android", "Android", true},
                                           ContentRow{"AnotherPlatform", "iOS", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
