// The root's and the system manager's doors in the running client, over
// the development server in-process: the restart from the lobby with its
// steps and the login after it, the master-data cache file of this device
// at the next start, and the scene switch's memory cleaning.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalDrestle.h"
#include "app/stores/GlobalFriend.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/images/RemoteRawImage.h"
#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "foundation/prefs/Aes.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "platform/device/NetworkInterfaces.h"
#include "proto/messages/MessageConventions.h"
#include "client/ClientAssembly.h"
#include "client/root/DeveloperScreen.h"
#include "session/BrisaNet.h"
#include "support/DevGameServer.h"
#include "ui/debug/DebugMode.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/screen/CutoutInfo.h"
#include "ui/system/SystemManager.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

// This device's first adapter, and the key text its address gives.
const platform::NetworkInterface kAdapter{"wlan0", {0x02, 0x42, 0xac, 0x11, 0x00, 0x02}};
constexpr const char* kAdapterKeyText = "0242AC110002";

class RootDoorsTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        // Master data without a last chapter number: the lobby's chapter
        // check fails.
        EditMasterTable("table-14.json", [](nlohmann::json& table) { table["drQuilloBaseData"]["game"].erase("lastChapterNumber"); });
        platform::SetNetworkInterfaces(
            std::make_shared<platform::FixedNetworkInterfaces>(std::vector<platform::NetworkInterface>{kAdapter}));
    }
    void TearDown() override {
        LoginRoadFixture::TearDown();
        platform::SetNetworkInterfaces(nullptr);
    }

    void StopHost() {
        ASSERT_TRUE(host->Shutdown()) << host->error();
        host.reset();
        ResetHostProcess();
        lines.clear();
    }
    // The popup on top of the stack once it shows, or null at the bound.
    template <class T>
    T* TopPopup() {
        T* shown = nullptr;
        RunUntil([&] { return (shown = Top<T>()) != nullptr; }, 200);
        return shown;
    }
    fs::path CacheFile() const { return folder / "data" / "Master" / "MasterFile.mst"; }
    static std::size_t CharacterEntries() {
        const auto* info = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
        return info != nullptr ? info->character().info.size() : 0;
    }
};

// In the lobby the chapter check finds no last chapter in the sample master
// data: its error box comes up, and the player's OK restarts the game. The
// restart empties the remote-image cache on its way through the scene flow,
// unloads the downloaded bundle the lobby loaded, clears the master-data mark,
// ends the game session and goes back to the login scene, whose whole login
// (master data included) reaches the lobby again with the full player data.
TEST_F(RootDoorsTest, TheLobbysChapterCheckBoxRestartsTheGameAndTheNextLoginReachesTheLobby) {
    serverOptions.contentFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost([&](ClientHostOptions& o) {
        o.contentUrl = server.ContentUrl();
        o.bundles = {"league.box"};
    });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Count(" bundles downloaded and verified") == 1; })) << All();
    // What the lobby holds: a downloaded bundle, a downloaded avatar, the player.
    ASSERT_NE(AssetBundleLoader::Inst()->LoadAssetBundleFromCache("league.box"), nullptr) << All();
    ASSERT_TRUE(AssetBundleLoader::Inst()->IsLoaded("league.box")) << All();
    RemoteRawImageCache::Inst().PushTexture("https://images.test/avatar.png",
                                            engine::Texture::Create("avatar", 64, 64));
    ASSERT_EQ(RemoteRawImageCache::Inst().CachedCount(), 1u);
    const std::size_t characters = CharacterEntries();
    ASSERT_GT(characters, 0u);
    const auto before = server.Game()->Stats();
    const int loginLines = Count("login: 27 stage records, " + std::to_string(characters) + " character entries");
    ASSERT_EQ(loginLines, 1) << All();
    ASSERT_TRUE(BrisaNet::Inst()->User().IsMasterDataLoaded());

    EXPECT_FALSE(Global::Inst().Master().CheckLastChapterNumber());
    auto* box = TopPopup<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr) << All();
    EXPECT_EQ(box->errorCode(), ErrorCode::UNKNOWN);
    EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::LobbyScene) << "the box waits for the player";
    ASSERT_TRUE(box->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Count("scene LoginScene") == 2; })) << All();
    EXPECT_EQ(RemoteRawImageCache::Inst().CachedCount(), 0u);
    EXPECT_FALSE(AssetBundleLoader::Inst()->IsLoaded("league.box"));
    EXPECT_FALSE(BrisaNet::Inst()->User().IsMasterDataLoaded());
    EXPECT_EQ(SystemManager::Inst()->RestartsStarted(), 1);

    ASSERT_TRUE(ReachTheLobby(2));
    const auto after = server.Game()->Stats();
    // A whole login: the session was ended, so the server is asked again.
    EXPECT_EQ(after.logins, before.logins + 1);
    EXPECT_EQ(after.masterRequests, 2 * before.masterRequests);
    EXPECT_EQ(after.players, 1);
    EXPECT_TRUE(BrisaNet::Inst()->User().IsMasterDataLoaded());
    EXPECT_EQ(Count("login: 27 stage records, " + std::to_string(characters) + " character entries"), 2) << All();
    EXPECT_EQ(CharacterEntries(), characters);
    EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
}

// The connection drops while the chapter box waits; network recovery starts
// to heal it, and the player's OK restarts the game meanwhile. The restart
// ends the recovery: the login scene's login is the only one, and no healed
// run reports a location afterwards.
TEST_F(RootDoorsTest, ARestartDuringNetworkRecoveryEndsTheRecovery) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_FALSE(Global::Inst().Master().CheckLastChapterNumber());
    auto* box = TopPopup<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr) << All();
    // The lobby's own report that the player is on the world map.
    ASSERT_TRUE(RunUntil([&] { return server.Game()->Stats().userLocations == 1; }, 400)) << All();
    const auto before = server.Game()->Stats();

    ASSERT_EQ(server.Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([] { return !BrisaNet::Inst()->IsConnected(); }, 400)) << All();
    ASSERT_TRUE(box->okButton->Click());
    ASSERT_TRUE(ReachTheLobby(2));
    // Long enough for a recovery left running to log in once more.
    RunUntil([] { return false; }, 200);
    const auto after = server.Game()->Stats();
    EXPECT_EQ(after.logins, before.logins + 1) << All();
    EXPECT_EQ(after.userLocations, before.userLocations) << All();
    EXPECT_EQ(Count("recovery: logged in again"), 0) << All();
    EXPECT_EQ(Count("box:"), 0) << All();
    EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
}

// The lobby's badge refresh also asks the platform account whether the
// support inquiry has an unread answer: with one, the mailbox dot shows
// although the server counts none there.
TEST_F(RootDoorsTest, AnUnreadSupportAnswerLightsTheMailboxDot) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevGameServerScript script;
    script.badgeCounts = {{proto::NOTIFICATION_TYPE_SHOP, 2}};
    server.Game()->SetScript(script);
    auto native = std::make_shared<platform::KestraNativeStandIn>();
    native->account.hasUnreadCsComment = true;
    platform::SetNativeCode(native);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    GlobalNotificationBadge& badges = Global::Inst().NotificationBadge();
    const auto count = [&](proto::NotificationType type) { return badges.GetReactiveProperty(type)->Value(); };
    ASSERT_EQ(count(proto::NOTIFICATION_TYPE_MAILBOX), 0);

    badges.Refresh();  // as the lobby does when it starts
    EXPECT_TRUE(RunUntil(
        [&] { return count(proto::NOTIFICATION_TYPE_MAILBOX) == 1 && count(proto::NOTIFICATION_TYPE_SHOP) == 2; }, 400))
        << All();
    EXPECT_EQ(count(proto::NOTIFICATION_TYPE_MISSION), 0);
    // The menus' request, then the mailbox's after the inquiry check.
    EXPECT_EQ(server.Game()->Stats().badgeRequests, 2);
}

// What the client has no implementation for answers its callers with a
// failure at once and says so once: the promotion banners. The friends
// leaderboards, without a login road to ask through, fail at once too.
// The promotion channels go to the SDK's stand-in, which answers each later
// by its callback key.
TEST_F(RootDoorsTest, TheMissingSocialServicesFailAtOnceAndThePromotionChannelsAreAnswered) {
    // No server runs here: no settings file is named either.
    StartHost([](ClientHostOptions& o) {
        o.login = false;
        o.settingsFile.clear();
    });
    auto* friends = dynamic_cast<GlobalFriend*>(Global::Inst().Friend());
    auto* banners = dynamic_cast<GlobalDrestle*>(Global::Inst().Drestle());
    ASSERT_NE(friends, nullptr);
    ASSERT_NE(banners, nullptr);
    std::vector<ErrorCode> answers;
    const auto record = [&](const Error& error) { answers.push_back(static_cast<ErrorCode>(error.Code())); };
    friends->RequestSingleFriendsLeaderboard(record);
    friends->RequestMultiFriendsLeaderboard(record);
    std::vector<GlobalDrestle::EResultCode> shown;
    banners->ShowNoticeBanner([&](GlobalDrestle::EResultCode result) { shown.push_back(result); });
    banners->ShowBannerList([&](GlobalDrestle::EResultCode result) { shown.push_back(result); });
    EXPECT_TRUE(shown.empty()) << "answered later, never inside the call";
    for (int i = 0; i < 5; ++i) host->RunFrame(0.05);
    EXPECT_EQ(answers, (std::vector<ErrorCode>{ErrorCode::INVALID_RESPONSE, ErrorCode::INVALID_RESPONSE}));
    EXPECT_FALSE(friends->SingleLeaderboardRecivedAll);
    EXPECT_EQ(shown, (std::vector<GlobalDrestle::EResultCode>{GlobalDrestle::EResultCode::Shown,
                                                              GlobalDrestle::EResultCode::Shown}))
        << All();
    EXPECT_EQ(Count("social: the friends leaderboards"), 0) << All();
    EXPECT_EQ(Count("promotion LOBBY: 1001, key 0"), 1) << All();
    EXPECT_EQ(Count("promotion NEWS: 1001, key 1"), 1) << All();
}

// The cache file is read at start with this device's key: a file written
// for this device fills the store before any part arrives (the login then
// merges over it); another device's file is not used and is reported.
TEST_F(RootDoorsTest, TheMasterDataCacheFileOfThisDeviceIsReadAtTheNextStart) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    const gameproto::MasterDataRes loaded = Global::Inst().Master().MasterData();
    const std::size_t maps = Global::Inst().Master().MapInfoFromMasterData().size();
    ASSERT_GT(loaded.characterbasedata_size(), 0);
    ASSERT_GT(maps, 0u);
    // The store's writer leaves the file alone.
    EXPECT_FALSE(fs::exists(CacheFile()));
    StopHost();

    // A file as this device's client keeps it.
    const auto cipher = Security::Aes::Encrypt(EncodeMessage(loaded), kAdapterKeyText);
    ASSERT_TRUE(cipher.ok());
    const auto length = static_cast<std::uint32_t>(cipher.bytes.size());
    {
        std::ofstream out(CacheFile(), std::ios::binary);
        const char field[4] = {static_cast<char>(length & 0xFF), static_cast<char>(length >> 8 & 0xFF),
                               static_cast<char>(length >> 16 & 0xFF), static_cast<char>(length >> 24 & 0xFF)};
        out.write(field, 4);
        out.write(reinterpret_cast<const char*>(cipher.bytes.data()), static_cast<std::streamsize>(length));
    }
    StartHost();
    // Before the first frame: no part has come yet.
    EXPECT_EQ(Global::Inst().Master().MasterData().characterbasedata_size(), loaded.characterbasedata_size());
    EXPECT_EQ(Global::Inst().Master().MapInfoFromMasterData().size(), maps);
    EXPECT_FALSE(Global::Inst().Master().isAdd());
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_EQ(Global::Inst().Master().MasterData().characterbasedata_size(), loaded.characterbasedata_size());
    StopHost();

    // The same file on a device whose first adapter is another.
    platform::SetNetworkInterfaces(std::make_shared<platform::FixedNetworkInterfaces>(
        std::vector<platform::NetworkInterface>{{"eth0", {0x02, 0xfc, 0x00, 0x00, 0x00, 0x07}}}));
    StartHost();
    EXPECT_EQ(Global::Inst().Master().MasterData().characterbasedata_size(), 0);
    EXPECT_TRUE(Global::Inst().Master().MapInfoFromMasterData().empty());
    EXPECT_EQ(Count("master cache file not used"), 1) << All();
}

#ifdef TAVOR_DEBUG_BUILD

// The developer start screen comes first; its start button waits for the
// platform's sign-in, and the developer's tap then opens the login scene,
// whose login reaches the lobby.
TEST_F(RootDoorsTest, TheDeveloperScreenOpensTheLoginOnceThePlatformHasSignedIn) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    // A device with the cut-out interface: the screen switches it to full screen.
    auto cutout = std::make_shared<FixedCutoutInfo>();
    cutout->cutoutInterface = true;
    SetCutoutInfo(cutout);
    StartHost([](ClientHostOptions& o) { o.developerScreen = true; });
    DebugMode* screen = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (screen = engine::Engine::Instance().FindObjectOfType<DebugMode>()) != nullptr; },
                         50))
        << All();
    ASSERT_TRUE(RunUntil([&] { return cutout->fullScreenSwitches > 0; }, 50)) << All();
    SetCutoutInfo(nullptr);
    EXPECT_FALSE(screen->startButton->Click()) << "the platform has not signed in yet";
    ASSERT_TRUE(RunUntil([&] { return screen->startButton->IsInteractable(); }, 400)) << All();
    EXPECT_EQ(screen->appVersionText->text, ClientAssembly::DefaultAppVersion);
    EXPECT_FALSE(screen->resetButton->gameObject().activeSelf());
    EXPECT_EQ(Count("scene LoginScene"), 0) << All();
    EXPECT_EQ(server.Game()->Stats().authentications, 0);

    ASSERT_TRUE(screen->startButton->Click());
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_EQ(server.Game()->Stats().logins, 1);
}

#else

// A player's build has no developer screen: no such scene, and the host
// refuses to start in it.
TEST_F(RootDoorsTest, APlayersBuildHasNoDeveloperScreen) {
    std::string error;
    EXPECT_FALSE(ParseClientHostOptions({"--developer-screen"}, error));
    EXPECT_NE(error.find("no developer screen"), std::string::npos) << error;
    // No server runs here: no settings file is named either.
    StartHost([](ClientHostOptions& o) {
        o.login = false;
        o.settingsFile.clear();
    });
    EXPECT_FALSE(engine::Engine::Instance().scenes().HasScene(DeveloperSceneName));
}

#endif

}  // namespace
}  // namespace tavor
