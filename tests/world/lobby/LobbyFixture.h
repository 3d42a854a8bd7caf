/*
 * Builds a small lobby by hand and joins it to recorders instead of real services. SetUp creates
 * the objects under an inactive root, so nothing starts until a test either enables the root or
 * calls WakeWithoutStart, which leaves the scene's start-up out. Requests from the world land in
 * vectors together with their callbacks, and a test answers them when it chooses. Several members
 * are references into the recorders, so a value changed through one name is seen under the other.
 */
#pragma once
// The lobby's scene root, controller, side menu and world list on a fresh
// engine, with every service hook recording what it was asked.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Tutorials.h"
#include "roles/NotificationBadges.h"
#include "roles/Popups.h"
#include "world/WorldTestSounds.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyScene.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"

namespace tavor::test {

class LobbyFixture : public ::testing::Test {
protected:
    // One request to collect the world-map coins. The callback is kept, so a test can check the
    // state before the reply and then answer with a message or with none.
    struct CoinRequest {
        std::int32_t coinValue = 0;
        std::int32_t worldCoin = 0;
        bool withBlocker = false;
        std::function<void(std::optional<proto::CollectWorldMapRewardRes>)> onReply;
    };
    struct Analytics {
        std::int32_t reason = 0;
        std::int32_t change = 0;
        std::int32_t balance = 0;
    };

    // The engine is reset first because it is a single shared instance, and objects left from an
    // earlier test would otherwise still receive frames.
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        auto& e = engine::Engine::Instance();
        root = e.CreateObject("Lobby");
        // Inactive while the parts are added, so that fields and services are in place before
        // anything wakes.
        root->SetActive(false);
        scene = root->AddComponent<LobbyScene>();
        scene->blocker = e.CreateObject("Blocker", &root->transform());
        scene->blocker->SetActive(false);
        scene->lobbyDimmed = e.CreateObject("Dimmed", &root->transform());
        scene->lobbyDimmed->SetActive(false);

        engine::GameObject* worldObj = e.CreateObject("LobbyWorld", &root->transform());
        world = worldObj->AddComponent<LobbyWorld>();
        scene->world = world;

        engine::GameObject* menuObj = e.CreateObject("LobbyMenu", &root->transform());
        menu = menuObj->AddComponent<LobbyMenu>();
        engine::GameObject* myPosObj = e.CreateObject("MyPos", &menuObj->transform());
        myPosObj->AddComponent<engine::RectTransform>();
        menu->myPos = myPosObj->AddComponent<LobbyMyPosButton>();
        menu->myPos->button = myPosObj->AddComponent<engine::Button>();
        myPosObj->SetActive(false);
        scene->menu = menu;

        engine::GameObject* naviObj = e.CreateObject("NaviWorldList", &root->transform());
        navi = naviObj->AddComponent<NaviWorldList>();
        navi->objects = e.CreateObject("Panel", &naviObj->transform());
        navi->objects->SetActive(false);
        scene->naviWorldList = navi;

        world->SetServices(WorldServices());
        scene->SetServices(SceneServices());
    }
    // Runs before the fixture's members are destroyed. The components refer to those members
    // through their services, so the engine lets go of its objects while the recorders still
    // exist.
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Builds a fresh set on each call, bound to this fixture's recorders. A test can take one,
    // change a single hook and hand it to SetServices without touching the rest.
    LobbyWorld::Services WorldServices() {
        LobbyWorld::Services s{
            .sounds = worldSounds,
            .indicator = sceneIndicator,
            .player = player,
            .relogin = connection.Relogin(),
            .clock = clock,
            .tutorials = tutorials,
            .popups = popupStack,
            .badges = worldBadges,
            .shops = shops};
        s.singleGameInfo = &single;
        // Every map id is kept, but only the latest close callback: a second opening replaces the
        // first one's.
        s.openStageReadyPopup = [this](const MapInfo& map, std::function<void(POPUP_RESULT_ID)> onClosed) {
            readyPopups.push_back(map.id);
            readyPopupClosed = std::move(onClosed);
        };
        s.sendCollectWorldMapReward = [this](std::int32_t value, std::int32_t mask, bool withBlocker,
                                             std::function<void(std::optional<proto::CollectWorldMapRewardRes>)> cb) {
            coinRequests.push_back({value, mask, withBlocker, std::move(cb)});
        };
        s.sendRefreshStageEventInfo =
            [this](std::function<void(std::optional<proto::RefreshStageEventInfoRes>)> cb) {
                stageEventRequests.push_back(std::move(cb));
            };
        // Writes through the coins reference into player.coins, so the world's player data shows
        // the new balance after a reply, as CoinReply(150) would make it 150.
        s.applyPropertyData = [this](const proto::UserPropertyData& data) { coins = data.coins(); };
        s.sendAnalytics = [this](std::int32_t reason, std::int32_t change, std::int32_t balance) {
            analytics.push_back({reason, change, balance});
        };
        // The re-check asks for the connection first: once per run while it
        // answers yes.
        s.isServerLoggedIn = [this] {
            ++backgroundRechecks;
            return true;
        };
        s.checkSpecialOffers = [this] { ++offerChecks; };
        // The first of the entry checks.
        s.registerCountResetTimer = [this] { ++entryChecks; };
        return s;
    }
    LobbyScene::Services SceneServices() {
        LobbyScene::Services s{.indicator = sceneIndicator, .popups = popupStack, .tutorials = tutorials};
        s.openExitPopup = [this] { backKey.emplace_back("exit"); };
        s.tutorialBackKey = [this] { backKey.emplace_back("tutorial"); };
        return s;
    }

    // Wakes the objects without the lobby's start-up (the scene root is
    // disabled), its parts joined as the start-up joins them.
    void WakeWithoutStart() {
        // Disabled before the root becomes active; the other way round, the scene would start with
        // the rest.
        scene->SetEnabled(false);
        root->SetActive(true);
        world->lobbyScene = scene;
        menu->lobbyScene = scene;
        menu->myPos->OnStart(world);
        navi->OnStart(scene);
    }
    void Frames(int n, double delta = 1.0 / 60.0) { engine::Engine::Instance().RunFrames(n, delta); }

    // Carries the new total, not the amount gained.
    static proto::CollectWorldMapRewardRes CoinReply(std::int32_t newCoins) {
        proto::CollectWorldMapRewardRes res;
        res.mutable_propertydata()->set_coins(newCoins);
        return res;
    }

    // A directory that does not exist and a source that yields nothing: the master data stays
    // empty without touching real files.
    GlobalMaster master{"/nonexistent/tavor-lobby", [] { return std::optional<std::string>(); }};
    // Refers to master and is therefore declared after it.
    SingleGameInfo single{master};
    engine::GameObject* root = nullptr;
    LobbyScene* scene = nullptr;
    LobbyWorld* world = nullptr;
    LobbyMenu* menu = nullptr;
    NaviWorldList* navi = nullptr;

    std::vector<std::string> readyPopups;
    std::function<void(POPUP_RESULT_ID)> readyPopupClosed;
    std::vector<CoinRequest> coinRequests;
    std::vector<std::function<void(std::optional<proto::RefreshStageEventInfoRes>)>> stageEventRequests;
    // Its relogin flag: flip `connection.relogin` to deliver one.
    RecordingConnection connection;
    // Unsynchronised unless a test sets it.
    RecordingClock clock;
    RecordingPlayerData player = [] {
        RecordingPlayerData me;
        me.coins = 100;
        return me;
    }();
    // Another name for the player's balance, declared after player because it refers into it. The
    // aliases conditions, popupBlocker and tutorialRunning work in the same way.
    std::int32_t& coins = player.coins;
    std::vector<Analytics> analytics;
    // The world's sounds in order (see `WorldTestSounds`).
    std::vector<std::string> sounds;
    // Writes into the vector declared just above, so the two must keep this order.
    WorldTestSounds worldSounds{sounds};
    // The world's and the scene's tutorials.
    RecordingTutorials tutorials;
    std::vector<std::string>& conditions = tutorials.conditionNames;
    // Indicator forms shown in order; -1 for a hide.
    std::vector<int> indicator;
    // The lobby's popup stack; its blocker's shows (true) and hides.
    RecordingPopups popupStack;
    std::vector<bool>& popupBlocker = popupStack.blocker;
    RecordingNotificationBadges worldBadges;
    // No navigation bar unless a test puts one up.
    RecordingShopDoor shops = [] {
        RecordingShopDoor door;
        door.barShown = false;
        return door;
    }();
    int backgroundRechecks = 0;
    int offerChecks = 0;
    int entryChecks = 0;
    // Set by the tests alone. Show and Hide only record and do not change it, so a test that needs
    // the indicator to count as shown has to say so.
    bool indicatorShown = false;
    // The scene's indicator: each form shown into `indicator`, a hide as -1;
    // shown while `indicatorShown`.
    struct FixtureIndicator final : BusyIndicator {
        explicit FixtureIndicator(LobbyFixture& fixture) : fixture(fixture) {}
        void Show(INDICATOR_TYPE type) override { fixture.indicator.push_back(static_cast<int>(type)); }
        void Hide() override { fixture.indicator.push_back(-1); }
        bool IsShown() const override { return fixture.indicatorShown; }
        LobbyFixture& fixture;
    } sceneIndicator{*this};
    bool& tutorialRunning = tutorials.running;
    std::vector<std::string> backKey;

    // `backKey`, then "close <result>" for each popup the stack closed.
    std::vector<std::string> BackKeyLog() const {
        // The closes are added after all of backKey, so the log does not tell which of the two
        // came first. One exit and one popup closed with a result numbered 2 give "exit", "close
        // 2".
        std::vector<std::string> log = backKey;
        for (const RecordingPopups::Opened& p : popupStack.opened) {
            // A popup that is still open has no result yet and is left out.
            if (p.result) log.push_back("close " + std::to_string(static_cast<int>(*p.result)));
        }
        return log;
    }
};

}  // namespace tavor::test
