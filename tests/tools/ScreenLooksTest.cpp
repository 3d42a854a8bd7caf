// What the player sees around every screen, in the client host against the
// development server in-process: the loading indicator and its hold on the
// sound, the navigation bar's counters in the player's language, the shared
// pictures, and the restart box of a failed content download.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalResources.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundPanel.h"
#include "client/root/ClientLooks.h"
#include "engine/audio/AudioSource.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "support/DevGameServer.h"
#include "support/LoopbackHttpServer.h"
#include "ui/indicator/Indicator.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/widgets/icons/UiResources.h"
#include "assets/resources/ColorResource.h"
#include "assets/resources/ThreeDModelResources.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
namespace devgame = test::devgame;

// The bundle the failing content server never delivers.
constexpr const char* kFailingBundle = "text.sample";

class ScreenLooksTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        SetDevice("en", "US");
        // Frames of 20 ms game time, 6000 at the most a wait.
        frameLength = 0.02;
        frameBound = 6000;
    }

    // The host on the server's settings; with `content`, the listed bundle
    // comes from it.
    void StartHost(const test::LoopbackHttpServer* content = nullptr) {
        LoginRoadFixture::StartHost([&](ClientHostOptions& o) {
            if (content) {
                o.contentUrl = content->BaseUrl();
                o.bundles = {kFailingBundle};
            }
        });
    }
    // The sample content tree, except that the download of the failing
    // bundle answers 500, held back until ReleaseStalls when `held`.
    static void ServeFailingContent(test::LoopbackHttpServer& server, bool held) {
        const fs::path failing = fs::path("Android") / "1" / kFailingBundle;
        for (const auto& entry : fs::recursive_directory_iterator(TAVOR_SAMPLE_CONTENT_DIR)) {
            if (!entry.is_regular_file()) continue;
            const fs::path relative = entry.path().lexically_relative(TAVOR_SAMPLE_CONTENT_DIR);
            test::ScriptedReply reply;
            if (relative == failing) {
                reply.status = 500;
                reply.body = "content store down";
                reply.stall = held;
            } else {
                reply.body = ReadFile(entry.path());
            }
            server.Route("GET", "/" + relative.generic_string(), reply);
        }
    }

    // The error box on top of the stack once it shows.
    static PopupMsgErrorBox* ShownErrorBox() {
        PopupManager* stack = PopupManager::GetInstance();
        if (!stack || stack->Handles().empty()) return nullptr;
        const auto& top = stack->Handles().back();
        return top->Visible ? dynamic_cast<PopupMsgErrorBox*>(top->Popup.Get()) : nullptr;
    }
    static Indicator* TheIndicator() {
        return dynamic_cast<Indicator*>(Global::Inst().Indicator().indicator());
    }
    static bool FullIndicatorShows() {
        Indicator* indicator = TheIndicator();
        return indicator && indicator->IsShow() && indicator->fullLoading->activeSelf();
    }
    // Every sound control of the sound panel is muted.
    static bool SoundMuted() {
        SoundPanel* panel = SoundManager::Inst()->soundPanel();
        if (!panel || !panel->_bgmControl->audioSource()->mute) return false;
        for (const auto& effect : panel->_effectControls) {
            if (!effect->audioSource()->mute) return false;
        }
        return true;
    }
    static std::string CounterText(ControllerType type) {
        PropertyInfoBar* bar = NavigationBar();
        GNBPropertyUIControllerBase* counter = bar ? bar->GetPropertyUIController(type) : nullptr;
        return counter && counter->_propertyText ? counter->_propertyText->text : "(no counter)";
    }
    static devgame::UserPropertyData Wallet(std::int32_t coins, std::int32_t diamonds) {
        devgame::UserPropertyData wallet;
        wallet.set_coins(coins);
        wallet.set_diamonds(diamonds);
        wallet.set_freediamonds(diamonds);
        return wallet;
    }
};

// The root's indicator is the full one: a scene switch shows its full view
// over a muted game, and the scene coming up hides it and gives the sound
// back.
TEST_F(ScreenLooksTest, TheFullIndicatorMutesSoundUntilTheNextSceneIsUp) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_NE(TheIndicator(), nullptr) << "the root's indicator is the full one";
    int fullFrames = 0, fullAndAudible = 0;
    const auto watch = [&] {
        if (FullIndicatorShows()) {
            ++fullFrames;
            fullAndAudible += SoundMuted() ? 0 : 1;
        }
    };
    ASSERT_TRUE(RunUntil([&] {
        watch();
        return Logged("scene LobbyScene");
    })) << All();
    // Frames into the lobby's load: the full view shows from the switch on.
    EXPECT_GT(fullFrames, 0);
    EXPECT_EQ(fullAndAudible, 0) << "a full indicator always mutes";
    RunUntil([&] {
        watch();
        return !TheIndicator()->IsShow();
    });
    EXPECT_FALSE(TheIndicator()->IsShow());
    EXPECT_FALSE(SoundManager::Inst()->soundPanel()->_bgmControl->audioSource()->mute) << "hiding gives sound back";
    EXPECT_FALSE(SoundMuted());
}

// The wallet the server holds reaches the lobby's navigation bar written in
// the platform SDK's language.
struct WalletRow {
    const char* name;
    const char* deviceLanguage;
    const char* deviceCountry;
    const char* platformLanguage;
    const char* coins;
    const char* diamonds;
    const char* changedCoins;
    const char* changedDiamonds;
};
void PrintTo(const WalletRow& row, std::ostream* out) { *out << row.name; }

class ScreenLooksWalletTest : public ScreenLooksTest, public ::testing::WithParamInterface<WalletRow> {};

TEST_P(ScreenLooksWalletTest, TheBarShowsTheWalletInThePlayersLanguage) {
    const WalletRow& row = GetParam();
    SetDevice(row.deviceLanguage, row.deviceCountry);
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    server.Game()->SetWallets(Wallet(1234567, 98765));
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(SocialHalvern::Inst().GetLanguage(), row.platformLanguage);
    PropertyInfoBar* bar = NavigationBar();
    ASSERT_NE(bar, nullptr) << "the popup stack owns the bar";
    EXPECT_TRUE(bar->gameObject().activeInHierarchy()) << "the lobby shows the bar";
    EXPECT_EQ(CounterText(ControllerType::Coin), row.coins);
    EXPECT_EQ(CounterText(ControllerType::Diamond), row.diamonds);
    // The heart icon is the shared goods picture of the sample data.
    ASSERT_TRUE(bar->imgHeartIcon);
    EXPECT_EQ(bar->imgHeartIcon->sprite.name(), "Icon_Goods_Heart");

    // The server changes the wallet: its signal reaches the bar through the
    // root's counter hooks (the counters read the wallet only when first shown).
    server.Game()->SetWallets(Wallet(2000000, 1000));
    ASSERT_TRUE(RunUntil([&] { return CounterText(ControllerType::Coin) != row.coins; })) << All();
    EXPECT_EQ(CounterText(ControllerType::Coin), row.changedCoins);
    EXPECT_EQ(CounterText(ControllerType::Diamond), row.changedDiamonds);
    EXPECT_FALSE(Logged("Not supported language code")) << All();
}

INSTANTIATE_TEST_SUITE_P(Rows, ScreenLooksWalletTest,
                         ::testing::Values(WalletRow{"English", "en", "US", "en-US", "1,234,567", "98,765", "2,000,000",
                                                     "1,000"},
                                           WalletRow{"Japanese", "ja", "JP", "ja-JP", "1234567", "98765", "2000000",
                                                     "1000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shared resource objects answer from the sample data in the running
// client: item and goods pictures, character colours, model materials.
TEST_F(ScreenLooksTest, TheSharedResourcesAnswerFromTheSampleData) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    SpriteResource* sprites = UiResources::Sprites();
    ColorResource* colors = UiResources::Colors();
    ASSERT_NE(sprites, nullptr);
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(sprites->GetItemIcon(proto::ITEM_CODE_TIMEPLUS).name(), "Icon_Item_Timeplus");
    EXPECT_EQ(sprites->GetItemIcon(proto::ITEM_CODE_GACHA_RARE_TICKET).name(), "Icon_Item_GachaTicketRare");
    EXPECT_EQ(sprites->GetItemIcon(proto::ITEM_CODE_BOOMERANG, proto::ITEM_TYPE_GAME_ITEM).name(),
              "Icon_Item_Boomerang");
    EXPECT_EQ(sprites->GetItemIcon(0, proto::ITEM_TYPE_DIAMOND).name(), "Icon_Goods_Diamond");
    EXPECT_EQ(sprites->GetGimmickColorBrick(proto::COLOR_TYPE_RED).name(), "Gimmick_ColorBrick_Red");
    EXPECT_EQ(sprites->GetLockOfLockedBlock(proto::COLOR_TYPE_BLUE).name(), "Lock_Locked_Blue");
    const engine::Color dr01 = colors->GetCharacterColor(1);
    EXPECT_NEAR(dr01.r, 0xF2 / 255.0f, 1e-6);
    EXPECT_NEAR(dr01.g, 0x6D / 255.0f, 1e-6);
    const engine::Color line4 = colors->GetMultiAttackLineColor(MultiAttackLine::Max);
    EXPECT_NEAR(line4.r, 0x8C / 255.0f, 1e-6);
    ThreeDModelResources* models =
        Global::Inst().Resources().threeDModels->GetComponent<ThreeDModelResources>();
    ASSERT_NE(models, nullptr);
    const auto& normal = models->GetModelMaterials(1, 0);
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_EQ(normal[1].shaderName(), "Tavor/Character");
    ASSERT_TRUE(normal[1].GetFloat("_Outline").has_value());
    EXPECT_FLOAT_EQ(*normal[1].GetFloat("_Outline"), 0.02f);
    EXPECT_EQ(models->GetModelMaterials(1, 1).size(), 1u);
    EXPECT_TRUE(models->GetModelMaterials(2, 0).empty());
    EXPECT_FALSE(Logged("resources: ")) << "the sample data reads without a problem\n" << All();
}

// A download that fails in the lobby opens the restart box; its button
// restarts the game: the full indicator over a muted game, the login scene,
// then the lobby again.
TEST_F(ScreenLooksTest, TheRestartBoxOfAFailedDownloadRestartsTheGame) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::LoopbackHttpServer content;
    ServeFailingContent(content, true);
    StartHost(&content);
    ASSERT_NE(TheIndicator(), nullptr);
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(Logged("content: downloading 1 bundles")) << All();
    EXPECT_EQ(ShownErrorBox(), nullptr);

    ASSERT_TRUE(content.WaitForStalled(1));
    content.ReleaseStalls();
    ASSERT_TRUE(RunUntil([] { return ShownErrorBox() != nullptr; })) << All();
    PopupMsgErrorBox* box = ShownErrorBox();
    EXPECT_EQ(box->errorCode(), ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_EQ(box->messageText->text, Error(ErrorCode::ASSET_BUNDLE_ERROR).Message());
    EXPECT_TRUE(AssetBundleUtils::IsErrorPopoupOpened());
    EXPECT_FALSE(Logged("no interface to open the restart box")) << All();
    // Nothing happens until the player answers.
    RunUntil([] { return false; }, 50);
    ASSERT_EQ(ShownErrorBox(), box);
    EXPECT_EQ(Count("scene LoginScene"), 1);

    ASSERT_TRUE(box->okButton->Click());
    int fullFrames = 0, fullAndAudible = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (FullIndicatorShows()) {
            ++fullFrames;
            fullAndAudible += SoundMuted() ? 0 : 1;
        }
        return Count("scene LoginScene") == 2;
    })) << All();
    EXPECT_GT(fullFrames, 0);
    EXPECT_EQ(fullAndAudible, 0);
    EXPECT_FALSE(AssetBundleUtils::IsErrorPopoupOpened());
    // Still connected and logged in, the login scene goes on to the lobby.
    ASSERT_TRUE(ReachTheLobby(2));
    ASSERT_TRUE(RunUntil([] { return TheIndicator() && !TheIndicator()->IsShow(); }, 100));
    EXPECT_FALSE(SoundMuted());
    EXPECT_EQ(ShownErrorBox(), nullptr);
    // One failure of the download; the others are the common popups' preload
    // (PopupStageReady and the like, not in the sample bundle).
    EXPECT_EQ(Count("[AssetBundle Error]") - Count("[AssetBundle Error] Failed to load AssetBundle.(BundleName: popup"), 1)
        << All();
}

// In the login scene the restart is the pause of the login: a download
// that fails while the login waits for the master data leaves the login at
// tap to start once the box is closed, without loading the scene again.
TEST_F(ScreenLooksTest, TheRestartBoxInTheLoginScenePausesTheLogin) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevGameServerScript script;
    script.answerMasterData = false;
    server.Game()->SetScript(script);
    test::LoopbackHttpServer content;
    ServeFailingContent(content, true);
    StartHost(&content);
    ASSERT_TRUE(RunUntil([&] {
        return server.Game()->Stats().masterRequests > 0 && Controller() != nullptr &&
               Controller()->loadingState() == AuthenticationController::LoadingState::InProgress;
    })) << All();

    ASSERT_TRUE(content.WaitForStalled(1));
    content.ReleaseStalls();
    ASSERT_TRUE(RunUntil([] { return ShownErrorBox() != nullptr; })) << All();
    EXPECT_EQ(Controller()->loadingState(), AuthenticationController::LoadingState::InProgress);
    ASSERT_TRUE(ShownErrorBox()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Logged("login: paused (tap to start)"); })) << All();
    EXPECT_EQ(Controller()->loadingState(), AuthenticationController::LoadingState::Pause);
    EXPECT_EQ(Count("scene LoginScene"), 1) << All();
    EXPECT_EQ(Global::Inst().Scene().CurrentScene(), SCENE_TYPE::LoginScene);
    EXPECT_FALSE(Logged("box: the game restarts")) << "the login's own time-out did not do it\n" << All();
    EXPECT_EQ(ShownErrorBox(), nullptr);
}

}  // namespace
}  // namespace tavor
