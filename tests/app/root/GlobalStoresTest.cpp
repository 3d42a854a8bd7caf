// The root with its real stores: the default slots build the player data and
// the client tables, and the play session reads and writes the player data
// that a login reply filled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "TavorSourceDir.h"
#include "GameBase.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalServerNotification.h"
#include "app/master/GlobalTable.h"
#include "app/PlayerDataBuilders.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/stores/GlobalDrestle.h"
#include "app/stores/GlobalFriend.h"
#include "app/root/RootFixture.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// SetUp gives each test a root that is already built and started on the real stores. A test that
// needs other services calls Build again, which replaces the root and with it root, store and
// play, so a pointer taken from the earlier root must not be used afterwards.
class GlobalStoresTest : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        Build(Services());
    }

    // The hooks capture this, so they read the fixture at the time of the call: a test can flip
    // sessionUp or clear bar without building a new root.
    GlobalServices Services() {
        GlobalServices s;
        s.server = &server;
        s.hasGameServerSession = [this] { return sessionUp; };
        s.checkServiceAvailable = [this] { ++serviceChecks; };
        // A plain set carries no immediate flag and is recorded with true, so in bar it looks the
        // same as an immediate add.
        s.setDisplayedValue = [this](ControllerType counter, std::int32_t value) {
            bar.emplace_back(counter, value, true);
        };
        s.addDisplayedValue = [this](ControllerType counter, std::int32_t value, bool immediate) {
            bar.emplace_back(counter, value, immediate);
        };
        return s;
    }

    // A root with the slots as `services` has them, run until started.
    void Build(GlobalServices services) {
        // SetUp has already built a root by the time a test calls Build itself, so the old one is
        // ended before the next is made.
        Global::Destroy();
        root = &MakeRoot(std::move(services), MyInfoSlot::AsGiven);
        // Start hooks run in a later frame than the building, and Available turns true only after
        // them. Without this wait a test would see stores that are awake but not started.
        RunUntil([this] { return root->Available; }, 5);
        // Null when the slot was given some other store, which is why tests that swap the slot or
        // look at the defaults assert on it first.
        store = dynamic_cast<GlobalMyInfo*>(root->MyInfo());
        play = root->PlayInfo();
    }

    // Versus: doctor 2 (rank 4) and assistant 1000 (rank 2), the third slot
    // empty; single-player: doctor 1 (rank 1). A wallet of 100 diamonds (30
    // free), 3 hearts with the next in 100 s, and four of item 11001.
    static proto::GameLoginRes Login() {
        // Later checks count on these amounts: 500 coins, 7 doctor medals, and 100 diamonds of
        // which 30 are free, hence 70 paid.
        proto::GameLoginRes res;
        res.set_userno(4242);
        res.set_nickname("nick");
        res.mutable_progressstate()->mutable_multiprogressstate()->set_mmrpoints(1000);
        res.mutable_progressstate()->mutable_multiprogressstate()->set_leaguegrade(2);
        *res.mutable_propertydata() = Wallet(500, 100, 30, 7, 3, 100, 0);
        (*res.mutable_gameitemdatamap())[11001] = Item(11001, proto::ITEM_TYPE_GAME_ITEM, 4);
        // Ranks live only in the owned list. The equipped map below names characters by code, so a
        // reader has to join the two to get a slot's rank.
        auto* owned = res.mutable_ownedcharacters();
        for (const auto& [code, rank] : {std::pair{1, 1}, std::pair{2, 4}, std::pair{1000, 2}}) {
            auto* c = owned->add_characterlist();
            c->set_charactercode(static_cast<proto::CharacterCode>(code));
            c->set_rank(rank);
        }
        // The map goes from game mode to slot index to character code. Versus slot 2 is left out
        // rather than set to 0, so that reading a slot without an entry is tested too.
        auto& multi = *(*owned->mutable_equippedcharactermap())[proto::GAME_MODE_MULTI].mutable_slotmap();
        multi[0] = 2;
        multi[1] = 1000;
        (*(*owned->mutable_equippedcharactermap())[proto::GAME_MODE_SINGLE].mutable_slotmap())[0] = 1;
        return res;
    }

    FakeGameServer server;  // outlives the root (RootTest ends it in TearDown)
    bool sessionUp = true;
    // Counter, value and immediate flag of each call to the two displayed-value hooks, in call
    // order.
    std::vector<std::tuple<ControllerType, std::int32_t, bool>> bar;
    // root, store and play are borrowed: the root owns the stores, and all three dangle once
    // Global::Destroy has run.
    Global* root = nullptr;
    int serviceChecks = 0;
    GlobalMyInfo* store = nullptr;
    GlobalPlayInfo* play = nullptr;
};

TEST_F(GlobalStoresTest, TheDefaultSlotsHoldTheRealStoresWokenAndStartedWithTheRoot) {
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->global(), root);
    // The cast yields the address of the PlayerDataAccess part of the store, so equality proves
    // that both accessors lead to one object.
    EXPECT_EQ(root->MyInfoData(), static_cast<PlayerDataAccess*>(store));
    auto* tables = dynamic_cast<GlobalTable*>(root->ClientTable());
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->global(), root);

    // The player data reads the root's master store.
    proto::MasterDataRes part;
    for (const int code : {1, 2}) {
        auto& row = (*part.mutable_characterbasedata())[code];
        row.set_charactercode(static_cast<proto::CharacterCode>(code));
    }
    // Saved through the root and not through the store, so the count below can only be reached if
    // the store reads this same master store.
    root->Master().SaveMaster(part);
    store->SetMasterDataCharacter();
    EXPECT_EQ(store->character().info.size(), 3u) << "None and the two master characters";
}

TEST_F(GlobalStoresTest, TheClientTablesComeFromTheEnginesResourcesOnlyWithTheSceneObjectSwitchOn) {
    const char* source = TAVOR_SOURCE_DIR;
    // This has to come before Build: the root from SetUp started without these texts, so only a
    // new root can fill its tables from them. A null source directory falls back to the working
    // directory.
    ASSERT_TRUE(engine().resources().LoadTextFolder(std::filesystem::path(source ? source : ".") / "resources"));
    Build(Services());
    const auto* tables = dynamic_cast<GlobalTable*>(root->ClientTable());
    ASSERT_NE(tables, nullptr);
    EXPECT_FALSE(tables->tableCharacterSetting.listData.empty());
    EXPECT_FALSE(tables->tableEffectParticle.listData.empty());
    EXPECT_THAT(tables->LoadProblems(), ::testing::IsEmpty());

    // The switch is turned off between the two roots, so that the second is built entirely without
    // it. Build can't be used here, since it waits for Available, which stays false when nothing
    // starts. From here on root, store and play are stale.
    Global::Destroy();
    Global::UseGameObejct = false;
    Global& off = MakeRoot(Services(), MyInfoSlot::AsGiven);
    const auto* unloaded = dynamic_cast<GlobalTable*>(off.ClientTable());
    ASSERT_NE(unloaded, nullptr);
    EXPECT_TRUE(unloaded->tableCharacterSetting.listData.empty());
    EXPECT_NE(dynamic_cast<GlobalMyInfo*>(off.MyInfo()), nullptr);
}

TEST_F(GlobalStoresTest, ALoginReplyIsWhatThePlaySessionReadsAndAVersusResultLandsInTheWallet) {
    store->SetLoginData(Login(), false, false);

    // The mode picks which equipped slots are copied: single-player has only slot 0 filled, so
    // entry 1 must come out as NONE and not as a versus character.
    play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
    play->SetMyCharacterInfo();
    EXPECT_EQ(play->User[0].characterInfo[0].characterCode.Value(), proto::CHARACTER_CODE_DR_01);
    EXPECT_EQ(play->User[0].characterInfo[1].characterCode.Value(), proto::CHARACTER_CODE_NONE);

    // The mode is still single-player here, which shows that this call reads the versus slots
    // whatever the current mode is.
    const auto mine = play->GetCharacterInfo_FromMulti(0);
    ASSERT_EQ(mine.size(), 3u);
    std::vector<std::pair<proto::CharacterCode, std::int32_t>> read;
    for (const auto& c : mine) read.emplace_back(c.characterCode.Value(), c.rank.Value());
    EXPECT_THAT(read, ElementsAre(std::pair{proto::CHARACTER_CODE_DR_02, 4}, std::pair{proto::CHARACTER_CODE_SUB_01, 2},
                                  std::pair{proto::CHARACTER_CODE_NONE, 0}));
    play->gameMode.SetValue(proto::GAME_MODE_MULTI);
    // SLOT_TYPE_2 is the second slot, index 1 of the login's map, so it gives assistant 1000 with
    // rank 2.
    const CharacterInfo second = play->GetCharacterInfoOnMultiMode(MULTI_PLAYER_TYPE::PLAYER, proto::SLOT_TYPE_2);
    EXPECT_EQ(second.characterCode.Value(), proto::CHARACTER_CODE_SUB_01);
    EXPECT_EQ(second.rank.Value(), 2);

    // The versus result, written through the root's door.
    play->User[0].mmrPoints.SetValue(store->mmrPoints.Value());
    proto::MatchingEndInfo& r = play->User[0].multiResultData;
    r.set_mmrpoints(25);
    r.set_afterleaguegrade(3);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_DIAMOND, 10);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_HEART, 2);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_DOCTOR_MEDAL, 3);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_GAME_ITEM, 3, 11001);
    *r.add_gradeuprewarddata() = Reward(proto::ITEM_TYPE_GAME_ITEM, 1, proto::ITEM_CODE_TIMEPLUS);
    r.add_gainbadgedata()->set_serialnumber(7);
    // Leaves only the calls made while the result is applied for the last check.
    bar.clear();
    play->ApplyResultData_Multi();

    // The points in the result are a gain, 1000 + 25, while the league grade is the new value
    // itself and replaces 2 with 3.
    EXPECT_EQ(store->mmrPoints.Value(), 1025);
    EXPECT_EQ(store->leagueGrade.Value(), 3);
    // The reward of 10 counts as free diamonds: the total goes from 100 to 110 and the free part
    // from 30 to 40, so the paid part stays at 70.
    EXPECT_EQ(store->diamonds.Value(), 110);
    EXPECT_EQ(store->FreeDiamonds(), 40);
    EXPECT_EQ(store->PaidDiamonds(), 70);
    EXPECT_EQ(store->hearts.Value(), 5);
    EXPECT_EQ(store->doctorMedals.Value(), 10);
    EXPECT_EQ(store->coins.Value(), 500);
    // The item reward adds to what the login gave, 4 + 3. The next item was not owned before and
    // comes from the grade-up list, so both reward lists must be applied.
    EXPECT_EQ(store->GetItemQuantity(proto::ITEM_CODE_SHELL), 7);
    EXPECT_EQ(store->GetItemQuantity(proto::ITEM_CODE_TIMEPLUS), 1);
    ASSERT_EQ(store->gainBadgeList.size(), 1u);
    EXPECT_EQ(store->gainBadgeList[0].serialnumber(), 7);
    // The gain goes to the bar's animation once, from the play session.
    EXPECT_THAT(bar, ElementsAre(std::tuple{ControllerType::Diamond, 10, false}));
}

TEST_F(GlobalStoresTest, LocationsFollowTheSceneFlowAndReachTheServerWhileTheSessionExists) {
    root->Scene().GoToScene(SCENE_TYPE::LobbyScene);
    // GoToScene only begins the change. LoadingScene returns to NONE when it is done, and only
    // then is the main scene worth checking.
    RunUntil([this] { return root->Scene().LoadingScene == SCENE_TYPE::NONE; }, 120);
    ASSERT_EQ(root->Scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
    // Sets the location that belongs to the current main scene: WORLD for the lobby, MULTI for the
    // versus main scene further down.
    store->PrevLocation();
    EXPECT_EQ(store->Location().Value(), proto::WORLD);
    sessionUp = false;
    // Changed while there is no session, so it is neither sent now nor made up for when the
    // session returns.
    store->Location().SetValue(proto::SHOP);
    sessionUp = true;
    root->Scene().GoToScene(SCENE_TYPE::PuxmMainScene);
    RunUntil([this] { return root->Scene().LoadingScene == SCENE_TYPE::NONE; }, 120);
    ASSERT_EQ(root->Scene().CurrentMainScene(), SCENE_TYPE::PuxmMainScene);
    store->PrevLocation();
    std::vector<proto::UserLocationCode> sent;
    // Other one-way messages may be in the list as well; As gives nothing for them, so they are
    // skipped.
    for (const auto& m : server.OneWay()) {
        if (const auto sig = m.As<proto::UserLocationSigC>()) sent.push_back(sig->locationcode());
    }
    EXPECT_THAT(sent, ElementsAre(proto::WORLD, proto::MULTI)) << "nothing while the session was away";
}

TEST_F(GlobalStoresTest, TheFriendAndPromotionSlotsHoldTheirStoresOnTheServicesAndTheRootsClock) {
    std::vector<std::string> calls;
    GlobalServices services = Services();
    services.friends.facebook.init = [&calls] { calls.push_back("facebook init"); };
    services.friends.facebook.onApplicationPause = [&calls](bool paused) {
        calls.push_back(paused ? "facebook paused" : "facebook resumed");
    };
    // Records any channel that gets opened, so an unchanged call count at the end means that no
    // notice was shown.
    services.drestle.openChannel = [&calls](const std::string& placement, const std::string&, auto) {
        calls.push_back(placement);
    };
    Build(std::move(services));
    auto* friends = dynamic_cast<GlobalFriend*>(root->Friend());
    auto* drestle = dynamic_cast<GlobalDrestle*>(root->Drestle());
    ASSERT_NE(friends, nullptr);
    ASSERT_NE(drestle, nullptr);
    EXPECT_EQ(friends->global(), root);
    EXPECT_EQ(drestle->global(), root);
    root->OnApplicationPause(true);
    root->OnApplicationPause(false);
    // The init call comes from the start of the stores inside Build, before either pause.
    EXPECT_THAT(calls, ElementsAre("facebook init", "facebook paused", "facebook resumed"));

    // Until the root's server clock is set, no important notice is due.
    ASSERT_FALSE(root->ServerClock().has_value());
    EXPECT_FALSE(drestle->IsShowableImportantNotice());
    drestle->ShowImportantNotice(false, nullptr);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(GlobalStoresTest, TheServerNoticesReachTheRootsContentVersionsAndRunTheServiceCheckOutsideAGame) {
    auto* notices = dynamic_cast<GlobalServerNotification*>(root->ServerNotification());
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(notices->global(), nullptr) << "never awakened";
    // The root does not awaken this store, so listening has to be started by hand before anything
    // is pushed.
    notices->StartListen(server);
    // A failed ASSERT in a lambda leaves only the lambda, so the test itself would run on after a
    // scene that did not load.
    auto goTo = [this](SCENE_TYPE scene) {
        root->Scene().GoToScene(scene);
        RunUntil([this] { return root->Scene().LoadingScene == SCENE_TYPE::NONE; }, 120);
        ASSERT_EQ(root->Scene().CurrentScene(), scene);
    };
    proto::NoticeSigS notice;
    notice.add_notimsg(proto::NOTI_MAINTENANCE_BREAK);
    // The version text is split at the dash: 12 becomes Chapters and 34 Characters.
    notice.set_contentversion("12-34");

    goTo(SCENE_TYPE::PuxsGameScene);
    // During a game the notice is still stored and its content version still taken over; only the
    // service check is held back.
    server.Push(notice);
    EXPECT_EQ(serviceChecks, 0) << "the code waits during a game";
    EXPECT_TRUE(notices->HasNotification(proto::NOTI_MAINTENANCE_BREAK));
    ASSERT_TRUE(root->Contents().LatestVersion().has_value());
    EXPECT_EQ(root->Contents().LatestVersion()->Chapters, "12");
    EXPECT_EQ(root->Contents().LatestVersion()->Characters, "34");

    goTo(SCENE_TYPE::LobbyScene);
    server.Push(notice);
    EXPECT_EQ(serviceChecks, 1);
    // The same code was pushed twice but is pending once.
    EXPECT_THAT(notices->Pending(), ElementsAre(proto::NOTI_MAINTENANCE_BREAK));
    server.Push(proto::NoticeSigS());
    EXPECT_EQ(serviceChecks, 1) << "an empty notice is ignored";
}

TEST_F(GlobalStoresTest, PausingSchedulesTheHeartsFullNotificationFromTheRealStoreOnceTheClockIsSet) {
    // The tutorial progress is not the root's: its hook is added to the
    // root's services here.
    GlobalServices s = Services();
    // Starts from the services the root would give its own store and adds the one hook. The root
    // builds Master before this slot, so it can be passed on here, and the root is taken from the
    // parameter because Global::Inst throws while it is being built.
    s.slots.MyInfo = [](Global& r) -> std::unique_ptr<GlobalBase> {
        GlobalMyInfo::Services services = r.MyInfoServices();
        services.isClearTutorial = [](std::int32_t id) { return id == GlobalMyInfo::MultiOpenTutorialEventId; };
        return std::make_unique<GlobalMyInfo>(r.Master(), std::move(services));
    };
    Build(std::move(s));
    ASSERT_NE(store, nullptr);
    proto::MasterDataRes part;
    // With a maximum of 5 and 3 hearts from the login, two are missing: the next after 100 s and
    // the last 1800 s later, 1900 s in all.
    part.mutable_heartbasedata()->set_maxheart(5);
    part.mutable_heartbasedata()->set_timeinterval(1800);
    root->Master().SaveMaster(part);
    store->SetLoginData(Login(), false, false);

    auto pause = [](bool paused) {
        engine().application().NotifyPause(paused);
        engine().Frame(1.0 / 60);
    };
    pause(true);
    EXPECT_TRUE(notifications->Registered().empty()) << "no server clock yet";
    pause(false);

    // The request must be on its way before the server can answer it, hence the frame between
    // asking and answering.
    root->SynchronizeServerClock();
    engine().Frame(1.0 / 60);
    proto::ServerClockRes clock;
    clock.set_clock("2024-05-01T12:00:00Z");
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(clock)));
    ASSERT_TRUE(root->ServerClock());
    pause(true);
    ASSERT_EQ(notifications->Registered().size(), 1u);
    // The handler ran in that frame, on that frame's clock.
    const std::int32_t delay = notifications->Registered()[0].delayMilliseconds;
    EXPECT_EQ(delay, store->GetRemainingHeartFullTimeMilliseconds());
    // One heart after the next at 1800 s, the next within 100 s.
    EXPECT_GE(delay, (1 * 1800 + 99) * 1000);
    // The range is 1,899,000 to 1,900,000 ms, which leaves up to one second for the time that
    // passed since the login.
    EXPECT_LE(delay, (1 * 1800 + 100) * 1000);
}

}  // namespace
}  // namespace tavor::test
