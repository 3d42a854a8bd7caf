/*
 * Drives the player store against real master data, an in-memory preference store and a fake game
 * server. Clocks, connection state and display hooks are lambdas over fixture members, so a test
 * changes a member, feeds the store a login, reward or push, and reads back values, bar calls,
 * error reports and sent messages. The slot-change and daily-reset fixtures build their starting
 * state on the same base. Figures from a master table need SaveMaster first, and the tests that
 * grant characters load the master characters beforehand.
 */
#include "app/player/GlobalMyInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "app/master/GlobalMaster.h"
#include "app/PubSubSystem.h"
#include "engine/Engine.h"
#include "app/scene/GlobalScene.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/logging/ErrorReport.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "app/PlayerDataBuilders.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using test::Item;
using test::Wallet;

// One call to the displayed-value hooks. The add field tells an added amount from a newly set
// total. The set hook has no immediate argument, so its calls are recorded with immediate as true.
// The defaulted comparison lets matchers compare whole calls.
struct BarCall {
    ControllerType counter;
    std::int32_t value;
    bool add;
    bool immediate;
    friend bool operator==(const BarCall&, const BarCall&) = default;
};

class GlobalMyInfoTest : public ::testing::Test {
protected:
    // The store under test is a member and so is already built when this runs. Preferences, error
    // sink and master rows are put in place before OnAwake, so that the store wakes with all of
    // them ready.
    void SetUp() override {
        platform::SetPreferences(prefs);
        // The sink is shared by the whole process and this one captures the fixture, so the
        // previous sink is kept for TearDown to put back. The third argument is not recorded.
        previousSink = ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
            reports.emplace_back(code, std::string(message));
        });
        // Doctor 1 and assistant 1000 ranks: gauge 2 fills rank 1, 3 rank 2,
        // 4 ranks 3 and 4; the rank-5 row has gauge 0.
        proto::MasterDataRes part;
        for (const int code : {1, 2, 1000}) {
            auto& row = (*part.mutable_characterbasedata())[code];
            row.set_charactercode(static_cast<proto::CharacterCode>(code));
            row.set_rankupgaugeno(7);
        }
        const int gauges[] = {2, 3, 4, 4, 0};
        for (int rank = 1; rank <= 5; ++rank) {
            auto& row = (*part.mutable_characterrankbasedata())[rank];
            // The same number 7 stands in the character rows above and links all three characters
            // to this one set of ranks.
            row.set_rankupgaugeno(7);
            row.set_rank(rank);
            row.set_gauge(gauges[rank - 1]);
        }
        master.SaveMaster(part);
        info.OnAwake(nullptr);
    }
    // Undoes the process-wide settings of SetUp. Left in place, the sink would point into a
    // destroyed fixture and the next test could read this one's preferences.
    void TearDown() override {
        ErrorReport::SetSink(previousSink);
        platform::SetPreferences(nullptr);
    }

    // The lambdas read the fixture's members when they are called, not when the store is built.
    // That is why a test can change clock, connected or agentUp later and the store sees it at
    // once.
    GlobalMyInfo::Services Services() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [this] { return clock; };
        // A null pointer stands for having no user agent, the state in which nothing can be sent.
        s.userAgent = [this]() -> GameServerRequests* { return agentUp ? &server : nullptr; };
        s.setDisplayedValue = [this](ControllerType c, std::int32_t v) { bar.push_back({c, v, false, true}); };
        s.addDisplayedValue = [this](ControllerType c, std::int32_t v, bool immediate) {
            bar.push_back({c, v, true, immediate});
        };
        s.locationView = [this] { return view; };
        s.serverClock = [this] { return serverClockKnown ? std::optional<ServerTime>(serverNow) : std::nullopt; };
        s.isClearTutorial = [this](std::int32_t eventId) { return clearTutorials.contains(eventId); };
        // The 600 seconds differ from the 1800 that the tests put in the master table, so a result
        // shows which source answered.
        s.heartIntervalEvent = [this] { return heartEventOpen ? std::optional<std::int32_t>(600) : std::nullopt; };
        s.isConnected = [this] { return connected; };
        s.isLoggedIn = [this] { return loggedIn; };
        s.waitingIndicator = [this](bool on) { indicator.push_back(on); };
        return s;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    ErrorReport::Sink previousSink;
    std::vector<std::pair<int, std::string>> reports;
    GlobalMaster master{"/nonexistent/tavor-myinfo-test", [] { return std::optional<std::string>(); }};
    // The fraction is deliberate input: end times are counted from the whole second 100, so a wait
    // of 60 seconds ends at 160 and not at 160.7.
    double clock = 100.7;
    bool agentUp = true;
    test::FakeGameServer server;
    std::vector<BarCall> bar;
    LocationView view;
    bool serverClockKnown = true;
    ServerTime serverNow = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1};
    // Clear by default, since the hearts-full time is 0 without this tutorial.
    std::set<std::int32_t> clearTutorials = {GlobalMyInfo::MultiOpenTutorialEventId};
    bool heartEventOpen = false;
    bool connected = true;
    bool loggedIn = true;
    std::vector<bool> indicator;
    // Kept last because it refers to master and to lambdas over the members above. They are
    // constructed before it and destroyed after it.
    GlobalMyInfo info{master, Services()};
};

// ---- Wallet ----

TEST_F(GlobalMyInfoTest, ReloginKeepsCoinsDiamondsAndMedalsButRefreshesHearts) {
    // In order: coins, diamonds in all, free diamonds, doctor medals, hearts, seconds to the next
    // heart, seconds of unlimited hearts.
    const auto login = Wallet(500, 100, 30, 7, 3, 60, 0);
    info.SetPropertyInfo(&login, false);
    EXPECT_EQ(info.coins.Value(), 500);
    EXPECT_EQ(info.diamonds.Value(), 100);
    EXPECT_EQ(info.FreeDiamonds(), 30);
    // Paid diamonds are the total less the free ones: 100 - 30 = 70.
    EXPECT_EQ(info.PaidDiamonds(), 70);
    EXPECT_EQ(info.remainingHeartTime.Value(), 160);  // whole seconds of the clock plus seconds left
    EXPECT_THAT(bar, ElementsAre(BarCall{ControllerType::Diamond, 100, false, true},
                                 BarCall{ControllerType::Coin, 500, false, true}));

    bar.clear();
    clock = 200.2;
    // Every figure differs from the first wallet, so a value taken or kept by mistake would show.
    const auto relogin = Wallet(1, 2, 1, 3, 5, 10, 20);
    info.SetPropertyInfo(&relogin, true);
    EXPECT_EQ(info.coins.Value(), 500);
    EXPECT_EQ(info.diamonds.Value(), 100);
    EXPECT_EQ(info.doctorMedals.Value(), 7);
    EXPECT_EQ(info.FreeDiamonds(), 30);
    EXPECT_EQ(info.hearts.Value(), 5);
    // The whole second is now 200: the next heart comes at 200 + 10 and unlimited hearts end at
    // 200 + 20.
    EXPECT_EQ(info.remainingHeartTime.Value(), 210);
    EXPECT_EQ(info.remainingHeartUnlimitedTime.Value(), 220);
    // Balances that were kept are not sent to the bar again.
    EXPECT_TRUE(bar.empty());

    // A missing wallet is reported as an error and leaves the held values alone.
    info.SetPropertyInfo(nullptr, false);
    EXPECT_THAT(reports, ElementsAre(Pair(proto::INVALID_RESPONSE, "No user property data")));
    EXPECT_EQ(info.hearts.Value(), 5);
}

TEST_F(GlobalMyInfoTest, LoginReplyFillsTheStoreAndARepeatedLoginKeepsTheBalances) {
    proto::GameLoginRes res;
    res.set_userno(4242);
    res.set_nickname("nick");
    res.set_mainsns("zinnet");
    *res.mutable_propertydata() = Wallet(500, 100, 30, 7, 3, 60, 0);
    (*res.mutable_gameitemdatamap())[11001] = Item(11001, proto::ITEM_TYPE_GAME_ITEM, 4);
    auto* multi = res.mutable_progressstate()->mutable_multiprogressstate();
    multi->set_leagueboxkeys(2);
    multi->set_maxleaguegrade(6);
    auto* owned = res.mutable_ownedcharacters();
    auto* doctor = owned->add_characterlist();
    doctor->set_charactercode(proto::CHARACTER_CODE_DR_02);
    doctor->set_rank(3);
    (*owned->mutable_charactercostumemap())[2].add_costumlist(proto::COSTUME_TYPE_RARE);
    // Slot keys count from zero and the values are character codes: key 0 is SLOT_TYPE_1 with
    // doctor 2, key 1 is SLOT_TYPE_2 with assistant 1000. Doctor 1 sits under a key that is no
    // slot and so ends up equipped nowhere.
    auto& single = (*owned->mutable_equippedcharactermap())[proto::GAME_MODE_SINGLE];
    (*single.mutable_slotmap())[0] = 2;
    (*single.mutable_slotmap())[1] = 1000;
    (*single.mutable_slotmap())[7] = 1;  // no such slot
    info.SetLoginData(res, false, false);

    EXPECT_EQ(info.UserNo(), 4242);
    EXPECT_EQ(info.nickname.Value(), "nick");
    EXPECT_EQ(info.mainSns, SnsType::ZINNET);
    EXPECT_EQ(info.GetItemQuantity(proto::ITEM_CODE_SHELL), 4);
    EXPECT_EQ(info.coins.Value(), 500);
    EXPECT_EQ(info.multiBoxKey.Value(), 2);
    EXPECT_EQ(info.maxLeagueGrade.Value(), 6);
    EXPECT_EQ(info.GetCharacterRank(proto::CHARACTER_CODE_DR_02), 3);
    EXPECT_TRUE(info.HasCostume(proto::CHARACTER_CODE_DR_02));
    // A slot holds a code, and the query resolves it to the owned character, which brings rank 3
    // with it.
    EXPECT_EQ(info.GetCharacter(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1).rank(), 3);
    EXPECT_EQ(info.GetCharacterEquipSlot(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_SUB_01), proto::SLOT_TYPE_2);
    EXPECT_FALSE(info.IsEquippedCharacter(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01));

    *res.mutable_propertydata() = Wallet(1, 1, 0, 1, 9, 0, 0);
    res.mutable_progressstate()->mutable_multiprogressstate()->set_leagueboxkeys(5);
    // With both flags true the coins, diamonds, medals and box keys keep their values, while
    // hearts still follow the reply and go from 3 to 9.
    info.SetLoginData(res, true, true);
    EXPECT_EQ(info.coins.Value(), 500);
    EXPECT_EQ(info.diamonds.Value(), 100);
    EXPECT_EQ(info.doctorMedals.Value(), 7);
    EXPECT_EQ(info.hearts.Value(), 9);
    EXPECT_EQ(info.multiBoxKey.Value(), 2);  // the play session took a key
}

// Every login replaces the single-player worlds and the world-map coins; a
// re-login too.
TEST_F(GlobalMyInfoTest, LoginReplyReplacesTheSinglePlayerWorldsAndCoins) {
    // Seeds a world that no reply contains. If the login merged instead of replacing, the map
    // would hold three worlds below.
    info.singleGameInfo.worldInfo[9].set_worldindex(9);
    proto::GameLoginRes res;
    auto& worlds = *res.mutable_progressstate()->mutable_singleprogressstate()->mutable_worldmap();
    worlds[1].set_worldindex(1);
    worlds[2].set_worldindex(2);
    worlds[2].set_hiddenstagereward(true);
    res.set_worldcoin(0b101);
    info.SetLoginData(res, false, false);
    ASSERT_EQ(info.singleGameInfo.worldInfo.size(), 2u);
    EXPECT_TRUE(info.singleGameInfo.worldInfo.at(2).hiddenstagereward());
    EXPECT_EQ(info.singleGameInfo.worldCoin, 0b101);

    worlds.erase(2);
    res.set_worldcoin(0);
    // The flag that protects the balances does not cover these fields: the map shrinks to one
    // world and the coin value goes back to 0.
    info.SetLoginData(res, true, false);
    ASSERT_EQ(info.singleGameInfo.worldInfo.size(), 1u);
    EXPECT_EQ(info.singleGameInfo.worldInfo.count(1), 1u);
    EXPECT_EQ(info.singleGameInfo.worldCoin, 0);
}

TEST_F(GlobalMyInfoTest, UpdatesKeepThePreviousSplitAndPulse) {
    const auto first = Wallet(0, 100, 30, 0, 0, 0, 0);
    info.SetPropertyInfo(&first, false);
    std::vector<bool> pulses;
    auto watch = info.updateProperty.SubscribeChanges([&](const bool& v) { pulses.push_back(v); });
    // The split before the update, 30 free and 70 paid, moves to the previous fields; the new one
    // is 20 free and 90 - 20 = 70 paid.
    info.UpdatePropertyInfo(Wallet(0, 90, 20, 0, 0, 0, 0));
    EXPECT_EQ(info.PrevFreeDiamonds(), 30);
    EXPECT_EQ(info.PrevPaidDiamonds(), 70);
    EXPECT_EQ(info.FreeDiamonds(), 20);
    // The signal rises and falls again on each update, so a subscriber gets two calls and has to
    // act on true alone.
    EXPECT_THAT(pulses, ElementsAre(true, false));

    // Takes the total and then the free part, so 50 and 45 leave 5 paid. The previous free count
    // is now the 20 of the last update, not the 30 of the login.
    info.UpdateDiamonadInfo(50, 45);
    EXPECT_EQ(info.PrevFreeDiamonds(), 20);
    EXPECT_EQ(info.PaidDiamonds(), 5);
    EXPECT_EQ(info.diamonds.Value(), 50);
    EXPECT_EQ(bar.back(), (BarCall{ControllerType::Diamond, 50, false, true}));
}

// ---- Rewards and the holding limit ----

TEST_F(GlobalMyInfoTest, DiamondRewardsAreFreeDiamonds) {
    const auto wallet = Wallet(0, 100, 30, 0, 0, 0, 0);
    info.SetPropertyInfo(&wallet, false);
    bar.clear();
    const auto reward = Item(0, proto::ITEM_TYPE_DIAMOND, 10);
    // The first flag says whether the reply's wallet already holds the reward; with false the
    // store adds it itself. The second flag reaches the bar as immediate.
    info.ApplyRewardItem(&reward, false, true);
    EXPECT_EQ(info.diamonds.Value(), 110);
    EXPECT_EQ(info.FreeDiamonds(), 40);
    // A reward raises the total and the free part by the same 10, so the paid part stays at 70.
    EXPECT_EQ(info.PaidDiamonds(), 70);
    EXPECT_EQ(info.PrevPaidDiamonds(), 70);
    EXPECT_EQ(info.PrevFreeDiamonds(), 30);
    // The bar is given the 10 to add, not the new total of 110.
    EXPECT_THAT(bar, ElementsAre(BarCall{ControllerType::Diamond, 10, true, true}));
}

TEST_F(GlobalMyInfoTest, RewardsByKind) {
    const auto wallet = Wallet(10, 0, 0, 1, 5, 0, 0);
    info.SetPropertyInfo(&wallet, false);
    bar.clear();
    std::vector<bool> itemPulses;
    auto watch = info.updateGameItem.SubscribeChanges([&](const bool& v) { itemPulses.push_back(v); });

    const auto coins = Item(0, proto::ITEM_TYPE_COIN, 5);
    info.ApplyRewardItem(&coins, true, false);  // the reply's wallet brings them
    // With the flag set the coins are not added here, or they would count twice once the wallet
    // arrives.
    EXPECT_EQ(info.coins.Value(), 10);
    info.ApplyRewardItem(&coins, false, false);
    EXPECT_EQ(info.coins.Value(), 15);
    EXPECT_THAT(bar, ElementsAre(BarCall{ControllerType::Coin, 5, true, false}));

    info.ApplyRewardItem(proto::RewardData(), false);  // kind None
    // Neither a reward of kind None nor a null pointer disturbs the values checked next.
    info.ApplyRewardItem(nullptr, false, false);
    // Code 1 makes this a timed heart, which leaves the heart count at 5. The same type with code
    // 0 below adds its 2.
    const auto timeHeart = Item(1, proto::ITEM_TYPE_HEART, 2);
    info.ApplyRewardItem(&timeHeart, false, false);
    EXPECT_EQ(info.hearts.Value(), 5);
    const auto heart = Item(0, proto::ITEM_TYPE_HEART, 2);
    info.ApplyRewardItem(&heart, false, false);
    EXPECT_EQ(info.hearts.Value(), 7);
    // The event reward has its own overload but ends in the same balances: 1 + 4 medals.
    info.ApplyRewardItem(PuxEventRewardItem{proto::ITEM_CODE_NONE, proto::ITEM_TYPE_DOCTOR_MEDAL, 4}, false, false);
    EXPECT_EQ(info.doctorMedals.Value(), 5);

    const auto item = Item(11002, proto::ITEM_TYPE_GAME_ITEM, 3);
    info.ApplyRewardItem(&item, true, false);  // game items are never the wallet's
    info.ApplyRewardItem(&item, true, false);
    EXPECT_EQ(info.GetItemQuantity(proto::ITEM_CODE_MUSHROOM), 6);
    // Two grants of 3 make 6 and each sends its own rise and fall, so two rewards are not joined
    // into one signal.
    EXPECT_THAT(itemPulses, ElementsAre(true, false, true, false));

    // No hearts are added while unlimited hearts run.
    const auto unlimited = Wallet(0, 0, 0, 0, 7, 0, 600);
    // Even as a re-login the wallet refreshes the heart times, so unlimited hearts now end at 100
    // + 600 on a clock that stands at 100.
    info.SetPropertyInfo(&unlimited, true);
    info.ApplyRewardItem(&heart, false, false);
    EXPECT_EQ(info.hearts.Value(), 7);
}

TEST_F(GlobalMyInfoTest, CharacterRewardsMakeRankOneThenRankUpToFive) {
    // Creates an entry for each character in the master table. A reward for a code without an
    // entry, such as DR_03 below, is dropped.
    info.SetMasterDataCharacter();
    // Dereferences the entry unchecked, so it may be used just for characters of the master table.
    const auto rankAndGauge = [&](proto::CharacterCode code) {
        const auto* entry = info.GetCharacterInfo(code);
        return std::make_pair(entry->data.rank(), entry->data.rankupgauge());
    };
    info.AddRewardCharacter(proto::CHARACTER_CODE_DR_01, 1);
    // The first copy makes the character owned at rank 1 and puts nothing into the gauge.
    EXPECT_EQ(rankAndGauge(proto::CHARACTER_CODE_DR_01), std::make_pair(1, 0));
    EXPECT_TRUE(info.HasCharacter(proto::CHARACTER_CODE_DR_01));

    info.ApplyRewardItem(proto::RewardData([] {
                             proto::RewardData r;
                             r.set_itemid(2);
                             r.set_itemtype(proto::ITEM_TYPE_CHARACTER);
                             r.set_quantity(3);  // first copy, then gauge 2 of rank 1 fills
                             return r;
                         }()),
                         false);
    // Of the three copies one makes rank 1 and two fill its gauge of 2, which raises the rank and
    // leaves the gauge at 0.
    EXPECT_EQ(rankAndGauge(proto::CHARACTER_CODE_DR_02), std::make_pair(2, 0));

    info.AddRewardCharacter(proto::CHARACTER_CODE_SUB_01, 1000);
    EXPECT_EQ(rankAndGauge(proto::CHARACTER_CODE_SUB_01).first, 5);
    // One copy buys rank 1, and the gauges 2, 3, 4 and 4 buy ranks 2 to 5, which leaves 986. The
    // climb ends at rank 5, whose gauge of 0 must not be taken as one that is already full.
    EXPECT_EQ(rankAndGauge(proto::CHARACTER_CODE_SUB_01).second, 1000 - 1 - 2 - 3 - 4 - 4);
    info.AddRewardCharacter(proto::CHARACTER_CODE_SUB_01, 10);
    EXPECT_EQ(rankAndGauge(proto::CHARACTER_CODE_SUB_01).first, 5);  // keeps collecting gauge
    EXPECT_EQ(info.GetMaxRankCharacterCount(), 1);
    // DR_01, DR_02 and SUB_01 are owned; of these just SUB_01 has reached the highest rank.
    EXPECT_EQ(info.GetOwnedCharacterCount(), 3);

    info.AddRewardCharacter(proto::CHARACTER_CODE_DR_03, 1);  // not in the master table
    EXPECT_EQ(info.GetCharacterInfo(proto::CHARACTER_CODE_DR_03), nullptr);
    // A quantity of zero adds no gauge to a character already owned.
    info.AddRewardCharacter(proto::CHARACTER_CODE_DR_01, 0);
    EXPECT_EQ(rankAndGauge(proto::CHARACTER_CODE_DR_01), std::make_pair(1, 0));
}

TEST_F(GlobalMyInfoTest, HoldingLimitOf99CountsHeartsOfCodeZeroAndItemsOnly) {
    // 97 hearts put the limit within reach: 2 more make 99 and still fit, 3 more make 100 and do
    // not.
    const auto wallet = Wallet(0, 0, 0, 0, 97, 0, 0);
    info.SetPropertyInfo(&wallet, false);
    // 98 held items do the same for game items: 1 more fits, 2 more do not, while 99 of an item
    // not yet held fit exactly.
    info.AddItem(proto::ITEM_CODE_SHELL, Item(11001, proto::ITEM_TYPE_GAME_ITEM, 98));
    struct Case {
        proto::ItemType type;
        int code;
        // The amount about to be gained, on top of what is held.
        int quantity;
        bool full;
    };
    const Case cases[] = {
        {proto::ITEM_TYPE_HEART, 0, 2, false},       {proto::ITEM_TYPE_HEART, 0, 3, true},
        {proto::ITEM_TYPE_HEART, 1, 1000, false},    {proto::ITEM_TYPE_GAME_ITEM, 11001, 1, false},
        {proto::ITEM_TYPE_GAME_ITEM, 11001, 2, true}, {proto::ITEM_TYPE_GAME_ITEM, 11002, 99, false},
        {proto::ITEM_TYPE_COIN, 0, 1000000, false},  {proto::ITEM_TYPE_DIAMOND, 0, 1000000, false},
        {proto::ITEM_TYPE_DOCTOR_MEDAL, 0, 1000000, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(info.GetIsFullItemInventory(c.type, static_cast<proto::ItemCode>(c.code), c.quantity), c.full)
            << c.type << " " << c.code << " +" << c.quantity;
    }
}

TEST_F(GlobalMyInfoTest, ItemListsAndGameItemReplacement) {
    // An empty list is treated as missing data: it is reported, and it does not clear items
    // already held, as the second call shows.
    info.SetItemData({});
    EXPECT_THAT(reports, ElementsAre(Pair(proto::INVALID_BASE_DATA, "No item data list")));
    info.AddItem(proto::ITEM_CODE_SHELL, Item(11001, proto::ITEM_TYPE_GAME_ITEM, 2));
    info.SetItemData({});
    EXPECT_EQ(info.GetItemQuantity(proto::ITEM_CODE_SHELL), 2);  // kept

    // The code matches a held item, but the type is not a game item, so the quantity is left
    // alone.
    info.ReplaceItemQuantityOnlyGameItem(Item(11001, proto::ITEM_TYPE_COIN, 50));
    EXPECT_EQ(info.GetItemQuantity(proto::ITEM_CODE_SHELL), 2);
    info.ReplaceItemQuantityOnlyGameItem(Item(11001, proto::ITEM_TYPE_GAME_ITEM, 7));
    // The new quantity takes the place of the old one; adding would give 2 + 7 = 9.
    EXPECT_EQ(info.GetItemQuantity(proto::ITEM_CODE_SHELL), 7);
    EXPECT_EQ(info.GetItem(proto::ITEM_CODE_MUSHROOM), nullptr);
}

// ---- Location, identity, nickname push ----

TEST_F(GlobalMyInfoTest, EachNewLocationIsSentOnceWhileAUserAgentExists) {
    // The repeated value is no change of location, so one message goes out for the two calls.
    info.Location().SetValue(proto::SHOP);
    info.Location().SetValue(proto::SHOP);
    agentUp = false;
    // A location set without a user agent is dropped and not queued: MAIL is missing from the sent
    // list even after the agent is back.
    info.Location().SetValue(proto::MAIL);
    agentUp = true;
    view.mainScene = SCENE_TYPE::PuxmMainScene;
    view.buddyOpen = true;
    // Works the location out from the view instead of going back to a stored one, so the open
    // buddy window gives BUDDY.
    info.PrevLocation();
    std::vector<proto::UserLocationCode> sent;
    for (const auto& m : server.OneWay()) sent.push_back(m.As<proto::UserLocationSigC>()->locationcode());
    EXPECT_THAT(sent, ElementsAre(proto::SHOP, proto::BUDDY));
}

TEST(LocationAfterCloseTest, FirstMatchWins) {
    using S = SCENE_TYPE;
    struct Case {
        SCENE_TYPE scene;
        bool ready, scout, buddy, event;
        proto::UserLocationCode expected;
    };
    // The LobbyScene and PuxsGameScene rows show the order ready, scout, buddy, event, and then
    // the scene's own location. PuxmMainScene passes over ready and event, PuxmGameScene passes
    // over all four flags, and the last two scenes end in WORLD whatever flag is set.
    const Case cases[] = {
        {S::LobbyScene, true, true, true, true, proto::SINGLE_READY},
        {S::PuxsGameScene, false, true, true, true, proto::SCOUT},
        {S::LobbyScene, false, false, true, true, proto::BUDDY},
        {S::PuxsGameScene, false, false, false, true, proto::EVENT},
        {S::LobbyScene, false, false, false, false, proto::WORLD},
        {S::PuxsGameScene, false, false, false, false, proto::SINGLE},
        {S::PuxmMainScene, true, true, false, false, proto::SCOUT},
        {S::PuxmMainScene, true, false, false, true, proto::MULTI},
        {S::PuxmGameScene, true, true, true, true, proto::MULTI_GAME_PLAY},
        {S::ScoutPopup, false, true, false, false, proto::WORLD},
        {S::NONE, true, false, false, false, proto::WORLD},
    };
    for (const auto& c : cases) {
        // The view is filled by position, so the order of its fields has to match: scene, ready,
        // scout, buddy, event.
        EXPECT_EQ(LocationAfterClose({c.scene, c.ready, c.scout, c.buddy, c.event}), c.expected)
            << GlobalScene::GetSceneName(c.scene);
    }
}

TEST_F(GlobalMyInfoTest, UserNoFallsBackToThePreference) {
    EXPECT_EQ(info.UserNo(), 0);
    AdvancedPlayerPrefs::SetSecureString(PrefKeys::UserNo, "9000000000");
    // The number does not fit in 32 bits, so the stored text must be read as a 64-bit value.
    EXPECT_EQ(info.UserNo(), 9000000000);
    AdvancedPlayerPrefs::SetSecureString(PrefKeys::UserNo, "12ab");
    // The text has to be a number from end to end. Reading just the leading digits would give 12.
    EXPECT_EQ(info.UserNo(), 0);
    info.SetUserNo(77);
    // Setting the number also writes the preference that the fallback reads.
    EXPECT_EQ(AdvancedPlayerPrefs::GetSecureString(PrefKeys::UserNo), "77");
}

TEST_F(GlobalMyInfoTest, NicknameChangePushOnlyWhileListening) {
    info.StartListen();
    proto::NickChangedByAdminSig sig;
    sig.set_reason("rude");
    server.Push(sig);
    EXPECT_EQ(info.nicknameChangedReason.Value(), "rude");
    info.EndListen();
    // The subscription is kept under the message's full name. EndListen removes it, so the push
    // after it finds no listener and the first reason stays.
    EXPECT_EQ(server.SubscriberCount(proto::NickChangedByAdminSig::descriptor()->full_name()), 0u);
    sig.set_reason("again");
    server.Push(sig);
    EXPECT_EQ(info.nicknameChangedReason.Value(), "rude");
}

// ---- Characters ----

TEST_F(GlobalMyInfoTest, EquipQueriesAndTheAnalyticsSnapshot) {
    info.SetMasterDataCharacter();
    EXPECT_EQ(info.character().info.size(), 4u);  // None and the three master characters
    info.AddRewardCharacter(proto::CHARACTER_CODE_DR_01, 1);
    info.AddRewardCharacter(proto::CHARACTER_CODE_SUB_01, 1);
    proto::GameLoginRes res;
    auto* owned = res.mutable_ownedcharacters();
    // The second slot is left out on purpose; the lists checked below show how an empty slot is
    // treated.
    auto& multi = (*owned->mutable_equippedcharactermap())[proto::GAME_MODE_MULTI];
    (*multi.mutable_slotmap())[0] = 1;
    (*multi.mutable_slotmap())[2] = 1000;
    info.SetLoginData(res, false, false);

    // SLOT_TYPE_MAX is the answer for "in no slot". Passing it on to GetCharacter is allowed and
    // gives the character None.
    EXPECT_EQ(info.GetCharacterEquipSlot(proto::GAME_MODE_MULTI, proto::CHARACTER_CODE_DR_02), proto::SLOT_TYPE_MAX);
    EXPECT_EQ(info.GetCharacter(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_MAX).charactercode(),
              proto::CHARACTER_CODE_NONE);
    // A mode out of range gives a null pointer here, unlike the slot query above, so callers have
    // to test the result.
    EXPECT_EQ(info.GetAllCharacter(proto::GAME_MODE_MAX), nullptr);
    // With true the doctors come first and None fills the list up to three, so its length tells
    // nothing about how many are equipped.
    EXPECT_THAT(info.CurEquippedCharacter_FromMulti(proto::GAME_MODE_MULTI, true),
                ElementsAre(proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_NONE, proto::CHARACTER_CODE_NONE));
    // The empty second slot and the assistant in the third.
    EXPECT_THAT(info.CurEquippedCharacter_FromMulti(proto::GAME_MODE_MULTI, false),
                ElementsAre(proto::CHARACTER_CODE_NONE, proto::CHARACTER_CODE_SUB_01, proto::CHARACTER_CODE_NONE));

    // The entry put in beforehand must be gone afterwards: the snapshot is rebuilt, not added to.
    // It then holds the two owned characters, and DR_02, in the master table but not owned, is
    // left out.
    std::map<proto::CharacterCode, GlobalMyInfo::UlmeterCharacterData> snapshot{{proto::CHARACTER_CODE_DR_35, {}}};
    info.SaveCurrentCharacters(snapshot);
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_TRUE(snapshot.at(proto::CHARACTER_CODE_DR_01).multiEquip);
    EXPECT_FALSE(snapshot.at(proto::CHARACTER_CODE_DR_01).singleEquip);
    EXPECT_EQ(snapshot.at(proto::CHARACTER_CODE_SUB_01).rank, 1);

    // Empties the equipment too. The one entry that remains is None.
    info.InitCharacter();
    EXPECT_EQ(info.character().info.size(), 1u);
    EXPECT_EQ(info.GetCharacterEquipSlot(proto::GAME_MODE_MULTI, proto::CHARACTER_CODE_DR_01), proto::SLOT_TYPE_MAX);
}

TEST(GlobalMyInfoGradeTest, GradesByRank) {
    // Ranks below 3 give grade 0, ranks 3 and 4 give 1, and 5 or more gives 2. Ranks outside 1 to
    // 5, here -1, 0 and 9, fall into the nearest grade.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {9, 2}};
    for (const auto& [rank, grade] : cases) EXPECT_EQ(GlobalMyInfo::GetCharacterGrade(rank), grade) << rank;
    EXPECT_EQ(GlobalMyInfo::GetCharacterType(proto::CHARACTER_CODE_DR_35), proto::MAIN_CHARACTER);
    EXPECT_EQ(GlobalMyInfo::GetCharacterType(proto::CHARACTER_CODE_SUB_01), proto::SUB_CHARACTER);
}

// ---- Saved purchases and app review ----

TEST_F(GlobalMyInfoTest, SavedPurchasesLoadDistinctNonEmptyKeys) {
    // Splits at the bar into five parts, of which two are empty and one is a repeat, so two keys
    // remain.
    AdvancedPlayerPrefs::SetString(PrefKeys::SAVED_LOCAL_PURCHASE_LIST, "gem.pack-1||gem.pack-2|gem.pack-1|");
    info.LoadSavedPurchaseList();
    EXPECT_THAT(info.SavedPurchases(), ElementsAre("gem.pack-1", "gem.pack-2"));
    // The key is the product name, a hyphen and the number.
    EXPECT_TRUE(info.CheckSavedPurchaseItem("gem.pack", 2));
    EXPECT_FALSE(info.CheckSavedPurchaseItem("gem.pack", 3));
    info.SavePurchaseItem("gem.pack", 3);
    // Already in the list, so nothing is added; the saved text grows by the third pack alone and
    // has no bar at its end.
    info.SavePurchaseItem("gem.pack", 1);
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::SAVED_LOCAL_PURCHASE_LIST),
              "gem.pack-1|gem.pack-2|gem.pack-3");
}

// ---- Hearts-full time ----

TEST_F(GlobalMyInfoTest, HeartsFullTimeCountsTheMissingHeartsAtTheTableInterval) {
    // Changed and saved again at the end of the test with larger figures.
    proto::MasterDataRes part;
    part.mutable_heartbasedata()->set_maxheart(5);
    part.mutable_heartbasedata()->set_timeinterval(1800);
    // Runs at once, before the table is saved below. The user number is set first so that the
    // missing table is what causes the 0.
    const auto noTable = [&] {
        info.SetUserNo(7);
        return info.GetRemainingHeartFullTimeMilliseconds();
    }();
    EXPECT_EQ(noTable, 0) << "no heart table";
    master.SaveMaster(part);

    // Clock 100.7: whole second 100.
    struct Case {
        const char* name;
        int hearts;
        int nextHeartIn;  // seconds from the clock's whole second
        std::int64_t expected;
    } cases[] = {
        {"3 of 5, next in 100 s", 3, 100, (1 * 1800 + 100) * 1000},
        {"0 of 5", 0, 1800, (4 * 1800 + 1800) * 1000},
        {"4 of 5: only the next one", 4, 60, 60'000},
        {"due already: no wait for it", 3, -30, 1800 * 1000},
        {"full", 5, 100, 0},
        {"above the maximum", 7, 100, 0},
    };
    // The expected time is (maximum - hearts - 1) full intervals plus the wait for the next heart.
    // For 3 of 5 with 100 seconds to go that is 1 * 1800 + 100 = 1900 seconds, or 1,900,000 ms.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wallet turns the offset into an end time: -30 gives 70, which lies before the
        // clock's 100. The wait then counts as zero and is not subtracted from the remaining
        // interval.
        const auto wallet = Wallet(0, 0, 0, 0, c.hearts, c.nextHeartIn, 0);
        info.SetPropertyInfo(&wallet, false);
        EXPECT_EQ(info.GetRemainingHeartFullTimeMilliseconds(), c.expected);
    }

    const auto wallet = Wallet(0, 0, 0, 0, 3, 100, 0);
    info.SetPropertyInfo(&wallet, false);
    // Confirms a non-zero result before the conditions are broken one by one. Each is restored
    // before the next, so every 0 below has a single cause.
    ASSERT_EQ(info.GetRemainingHeartFullTimeMilliseconds(), 1'900'000);
    heartEventOpen = true;
    EXPECT_EQ(info.GetRemainingHeartFullTimeMilliseconds(), 0) << "a heart-interval event is open";
    heartEventOpen = false;
    serverClockKnown = false;
    EXPECT_EQ(info.GetRemainingHeartFullTimeMilliseconds(), 0) << "no server clock";
    serverClockKnown = true;
    clearTutorials.clear();
    EXPECT_EQ(info.GetRemainingHeartFullTimeMilliseconds(), 0) << "versus tutorial not clear";
    clearTutorials = {GlobalMyInfo::MultiOpenTutorialEventId};
    info.SetUserNo(0);
    EXPECT_EQ(info.GetRemainingHeartFullTimeMilliseconds(), 0) << "no user number";

    // A long interval passes what 32 bits hold.
    info.SetUserNo(7);
    part.mutable_heartbasedata()->set_maxheart(1000);
    part.mutable_heartbasedata()->set_timeinterval(86'400);
    master.SaveMaster(part);
    const auto empty = Wallet(0, 0, 0, 0, 0, 0, 0);
    info.SetPropertyInfo(&empty, false);
    // No hearts and no wait leave 999 full days of 86,400 seconds, or 86,313,600,000 ms, about
    // forty times the 32-bit maximum. The arithmetic has to be done in 64 bits from the first
    // multiplication.
    EXPECT_EQ(info.GetRemainingHeartFullTimeMilliseconds(), std::int64_t{999} * 86'400 * 1000);
    EXPECT_GT(info.GetRemainingHeartFullTimeMilliseconds(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(GlobalMyInfoTest, HeartIntervalIsTheOpenEventsElseTheTables) {
    EXPECT_EQ(info.HeartTimeInterval(), 0) << "no heart table";
    proto::MasterDataRes part;
    part.mutable_heartbasedata()->set_timeinterval(1800);
    master.SaveMaster(part);
    EXPECT_FALSE(info.HasEventHeartTimeInterval());
    EXPECT_EQ(info.HeartTimeInterval(), 1800);
    // The table still says 1800; an open event takes precedence over it.
    heartEventOpen = true;
    EXPECT_TRUE(info.HasEventHeartTimeInterval());
    EXPECT_EQ(info.HeartTimeInterval(), 600);
}

TEST_F(GlobalMyInfoTest, LoginBadgesRebuildTheBadgeRecord) {
    google::protobuf::RepeatedPtrField<proto::UserBadgeData> list;
    // The third entry has type 0, the none type, so the list below holds two badges.
    for (const auto& [type, equip] : {std::pair{100001, false}, std::pair{100002, true}, std::pair{0, false}}) {
        auto* b = list.Add();
        b->set_badgetype(static_cast<proto::BadgeType>(type));
        b->set_isequip(equip);
    }
    // Held before the login, this entry must be replaced by the rebuild and not stand beside the
    // login's own.
    info.badge.AddBadge(list[0]);
    info.SetBadgeInfo(list);
    EXPECT_EQ(info.badge.badgeType(), 100002);
    ASSERT_EQ(info.GetBadgeDataList().size(), 2u);
    EXPECT_EQ(info.GetBadgeDataList()[0].badgetype(), 100001);
    // Two removals leave the unequipped badge 100001. The worn type then goes back to none,
    // because a rebuild does not carry it over from the previous list.
    list.RemoveLast();
    list.RemoveLast();
    info.SetBadgeInfo(list);
    EXPECT_EQ(info.badge.badgeType(), proto::BADGE_TYPE_NONE);
    EXPECT_EQ(info.GetBadgeDataList().size(), 1u);
}

// ---- Daily reset ----

class GlobalMyInfoResetTest : public GlobalMyInfoTest {
protected:
    // The base runs first, since it prepares what the store needs. The listener is registered
    // under this fixture's address, which is also the key for its removal.
    void SetUp() override {
        GlobalMyInfoTest::SetUp();
        PubSubSystem::AddListener<EventDailyLimitResetMessage>(
            this, [this](const EventDailyLimitResetMessage&) { ++published; });
    }
    void TearDown() override {
        // The timer stops before the listener goes and before the base restores the shared
        // settings, so no check can run against a fixture that is half taken down.
        info.UnregisterCountResetTimer();
        PubSubSystem::RemoveAllListeners(this);
        GlobalMyInfoTest::TearDown();
    }
    // Sets the time of day of the reset, in seconds from midnight.
    void SetResetBase(std::int32_t seconds) {
        proto::MasterDataRes part;
        part.mutable_systembasedata()->set_countresetbasetime(seconds);
        master.SaveMaster(part);
    }
    // A time in May 2024, the month in which the fixture's server clock starts.
    static ServerTime At(int day, int h, int m, int s) {
        using namespace std::chrono;
        return sys_days{year{2024} / 5 / day} + hours(h) + minutes(m) + seconds(s);
    }
    int published = 0;
};

TEST_F(GlobalMyInfoResetTest, TheResetAtFiveIsPassedOnlyAfterFiveAndMovesToTheNextDay) {
    // Without the table there is no target, and so no reset can have been passed.
    EXPECT_EQ(info.GetTargetResetTime(At(1, 4, 59, 59)), std::nullopt) << "no system table";
    EXPECT_FALSE(info.CheckRemainingResetTime(At(1, 6, 0, 0)));
    SetResetBase(5 * 3600);
    EXPECT_EQ(info.GetTargetResetTime(std::nullopt), std::nullopt);
    EXPECT_FALSE(info.CheckRemainingResetTime(std::nullopt));

    // The first successful query works out the target and keeps it, which the following lines
    // depend on.
    EXPECT_EQ(info.GetTargetResetTime(At(1, 4, 59, 59)), At(1, 5, 0, 0));
    EXPECT_EQ(info.GetRemainingCountResetTime(At(1, 4, 0, 0)), std::chrono::hours(1)) << "from the cache";
    EXPECT_EQ(info.GetTargetResetTime(At(3, 12, 0, 0)), At(1, 5, 0, 0)) << "the cache answers any time";
    EXPECT_FALSE(info.CheckRemainingResetTime(At(1, 5, 0, 0))) << "a reset equal to the time is ahead";
    // Returning true also moves the target on to the next day, so one reset is reported once: the
    // check a second later is false again.
    EXPECT_TRUE(info.CheckRemainingResetTime(At(1, 5, 0, 1)));
    EXPECT_EQ(info.targetResetTime(), At(2, 5, 0, 0));
    EXPECT_FALSE(info.CheckRemainingResetTime(At(1, 5, 0, 2)));
}

TEST_F(GlobalMyInfoResetTest, ResetTimeOfDayIsTakenModuloADay) {
    struct Case {
        std::int32_t base;
        ServerTime time;
        ServerTime expected;
    } cases[] = {
        {25 * 3600, At(1, 0, 30, 0), At(1, 1, 0, 0)},
        {25 * 3600, At(1, 1, 0, 0), At(1, 1, 0, 0)},
        {25 * 3600, At(1, 1, 0, 1), At(2, 1, 0, 0)},
        {0, At(1, 23, 59, 59), At(2, 0, 0, 0)},
        {-3600, At(1, 22, 0, 0), At(1, 23, 0, 0)},
    };
    // 25 hours are 90,000 seconds, less a day 3,600, so the reset is at 01:00. A negative base
    // wraps backwards: -3600 becomes 23:00 of the same day. A base of 0 asked at 23:59:59 gives
    // the following midnight.
    for (const auto& c : cases) {
        // A new store for every case, because a store keeps its first target and would answer the
        // later cases with it.
        GlobalMyInfo fresh{master, Services()};
        SetResetBase(c.base);
        EXPECT_EQ(fresh.GetTargetResetTime(c.time), c.expected) << c.base;
    }
}

TEST_F(GlobalMyInfoResetTest, TheTimerPublishesOncePerResetPassedOnTheServerClock) {
    SetResetBase(5 * 3600);
    // Two seconds before the reset, so that the ticks fall just before it, on it and after it.
    serverNow = At(1, 4, 59, 58);
    info.RegisterCountResetTimer();
    info.RegisterCountResetTimer();  // replaces the first: still one check a second
    ASSERT_TRUE(info.IsCountResetTimerRunning());
    auto& engine = engine::Engine::Instance();
    // The server clock moves one second per tick; the device clock is not read.
    auto tick = [&] {
        // The clock moves before the frame runs, so the check in that frame sees the new second.
        serverNow += std::chrono::seconds(1);
        engine.RunFrames(1, 1.0);
    };
    for (int i = 0; i < 2; ++i) tick();  // 04:59:59 fixes the target, 05:00:00 equals it
    EXPECT_EQ(published, 0);
    tick();  // 05:00:01
    EXPECT_EQ(published, 1);
    tick();
    EXPECT_EQ(published, 1);

    // A long pause: one message, and the next reset after the clock.
    serverNow = At(9, 12, 0, 0);
    engine.RunFrames(1, 1.0);
    // The target stood at 2 May, so eight resets had passed by noon on 9 May. They are joined into
    // one message, and the target jumps straight to 10 May.
    EXPECT_EQ(published, 2);
    EXPECT_EQ(info.targetResetTime(), At(10, 5, 0, 0));

    // Without a server clock nothing is checked.
    serverClockKnown = false;
    serverNow = At(11, 12, 0, 0);
    // This time is past the target of 10 May, so a check made with a known clock would have
    // published.
    engine.RunFrames(3, 1.0);
    EXPECT_EQ(published, 2);

    info.UnregisterCountResetTimer();
    EXPECT_FALSE(info.IsCountResetTimerRunning());
    serverClockKnown = true;
    // The clock is known again and still past the target. The count stays at 2 just because the
    // timer is gone.
    engine.RunFrames(3, 1.0);
    EXPECT_EQ(published, 2);
}

// ---- A versus result ----

TEST_F(GlobalMyInfoTest, VersusResultWritesLandOnTheStoresFields) {
    const auto wallet = Wallet(0, 100, 30, 4, 2, 0, 3600);  // unlimited hearts for an hour
    info.SetPropertyInfo(&wallet, false);
    std::vector<std::int32_t> seenDiamonds;
    auto watch = info.diamonds.SubscribeChanges([&](const std::int32_t& v) { seenDiamonds.push_back(v); });
    // The same object seen through the narrower interface, so each write below has to show in the
    // store's own fields.
    PlayerDataAccess& door = info;

    door.AddDiamonds(10);
    EXPECT_EQ(info.diamonds.Value(), 110);
    EXPECT_EQ(info.FreeDiamonds(), 40) << "rewarded diamonds are free";
    EXPECT_EQ(info.PaidDiamonds(), 70);
    EXPECT_EQ(info.PrevFreeDiamonds(), 30);
    EXPECT_EQ(info.PrevPaidDiamonds(), 70);
    // One addition gives one change with the final total, with no intermediate value seen by
    // subscribers.
    EXPECT_THAT(seenDiamonds, ElementsAre(110));

    door.AddHearts(3);
    // Unlike a heart reward through ApplyRewardItem, which adds nothing in this state, the direct
    // grant counts: 2 + 3 = 5.
    EXPECT_EQ(info.hearts.Value(), 5) << "granted even while unlimited hearts run";
    // Adding the maximum to 5 would overflow, so the sum is held at the maximum.
    door.AddHearts(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(info.hearts.Value(), std::numeric_limits<std::int32_t>::max()) << "held, not wrapped";
    door.AddDoctorMedals(6);
    EXPECT_EQ(info.doctorMedals.Value(), 10);
    door.SetMmrPoints(1234);
    EXPECT_EQ(info.mmrPoints.Value(), 1234);
    door.SetLeagueGrade(3);
    EXPECT_EQ(info.leagueGrade.Value(), 3);
    proto::UserBadgeData badge;
    badge.set_serialnumber(9);
    door.AddGainBadge(badge);
    door.AddGainBadge(badge);
    // Gained badges are a plain list: the same serial number twice gives two entries.
    ASSERT_EQ(info.gainBadgeList.size(), 2u);
    EXPECT_EQ(info.gainBadgeList[1].serialnumber(), 9);

    door.AddItem(proto::ITEM_CODE_SHELL, Item(11001, proto::ITEM_TYPE_GAME_ITEM, 2));
    ASSERT_NE(door.GetItem(proto::ITEM_CODE_SHELL), nullptr);
    EXPECT_EQ(info.GetItemQuantity(proto::ITEM_CODE_SHELL), 2);
    EXPECT_EQ(door.GetItem(proto::ITEM_CODE_TIMEPLUS), nullptr);
}

TEST_F(GlobalMyInfoTest, TheDoorReadsTheReviewFieldsAndTheEquipment) {
    const PlayerDataAccess& door = info;
    info.enableAppReview.SetValue(true);
    EXPECT_TRUE(door.IsEnableAppReview());
    info.enableAppReview.SetValue(false);
    EXPECT_FALSE(door.IsEnableAppReview());
    info.SetMultiReviewWinCount(3, true);
    EXPECT_TRUE(door.IsConditionAppReviewMultiWinCount());
    // The win condition was just met, so that alone does not bring up the popup.
    EXPECT_FALSE(door.IsVisiableReviewPopup()) << "no single-player progress";

    proto::GameLoginRes res;
    auto* doctor = res.mutable_ownedcharacters()->add_characterlist();
    doctor->set_charactercode(proto::CHARACTER_CODE_DR_02);
    doctor->set_rank(4);
    (*(*res.mutable_ownedcharacters()->mutable_equippedcharactermap())[proto::GAME_MODE_MULTI].mutable_slotmap())[0] = 2;
    info.SetLoginData(res, false, false);
    const CharacterEquip* multi = door.GetAllCharacter(proto::GAME_MODE_MULTI);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->code[0].Value(), proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(door.GetCharacterRank(proto::CHARACTER_CODE_DR_02), 4);
    // No master characters are loaded here, so DR_03 is unknown to the store; the rank query
    // answers 0 instead of failing.
    EXPECT_EQ(door.GetCharacterRank(proto::CHARACTER_CODE_DR_03), 0) << "no entry";
    EXPECT_EQ(door.GetAllCharacter(proto::GAME_MODE_MAX), nullptr);

}

TEST_F(GlobalMyInfoTest, AppReviewNeedsMoreThanTwoWinsAndALastWin) {
    // Three wins pass and two do not, and a lost last game blocks even three.
    info.SetMultiReviewWinCount(3, true);
    EXPECT_TRUE(info.IsConditionAppReviewMultiWinCount());
    info.SetMultiReviewWinCount(3, false);
    EXPECT_FALSE(info.IsConditionAppReviewMultiWinCount());
    info.SetMultiReviewWinCount(2, true);
    EXPECT_FALSE(info.IsConditionAppReviewMultiWinCount());
}

}  // namespace
}  // namespace tavor

namespace tavor {
namespace {

using ::testing::IsEmpty;

// ---- The server's wallet push ----

TEST_F(GlobalMyInfoTest, WalletPushTakesTheServersWalletAndKeepsThePreviousSplit) {
    // Sets a starting split of 4 free and 10 - 4 = 6 paid, which the push must move to the
    // previous fields.
    info.UpdateDiamonadInfo(10, 4);
    proto::SyncPropertySig sig;
    *sig.mutable_propertydata() = Wallet(120, 50, 20, 3, 4, 30, 0);
    bool pulsed = false;
    // The signal falls back to false after the update, so the flag gathers with an or; a plain
    // assignment would lose the pulse.
    auto watch = info.updateProperty.SubscribeChanges([&](const bool& on) { pulsed |= on; });
    info.OnSyncPropertySig(sig);
    EXPECT_EQ(info.coins.Value(), 120);
    EXPECT_EQ(info.diamonds.Value(), 50);
    EXPECT_EQ(info.FreeDiamonds(), 20);
    EXPECT_EQ(info.PaidDiamonds(), 30);
    EXPECT_EQ(info.PrevFreeDiamonds(), 4);
    EXPECT_EQ(info.PrevPaidDiamonds(), 6);
    EXPECT_EQ(info.hearts.Value(), 4);
    EXPECT_TRUE(pulsed);
    EXPECT_THAT(reports, IsEmpty());

    // Without the record: reported, the wallet stays.
    info.OnSyncPropertySig(proto::SyncPropertySig());
    // A push without the wallet must not be read as a wallet full of zeros.
    EXPECT_EQ(info.coins.Value(), 120);
    EXPECT_EQ(info.diamonds.Value(), 50);
    EXPECT_THAT(reports, ElementsAre(Pair(proto::INVALID_RESPONSE, "No user property data")));
}

// ---- Characters and badges from the server's records ----

TEST_F(GlobalMyInfoTest, OwnedCharactersRecordEdgeCases) {
    info.SetMasterDataCharacter();
    ASSERT_TRUE(info.Requests().ChangeSlot(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_01));
    // The default reply carries no error and so confirms the change. DR_01 is then the server's
    // versus slot before the record below is read.
    server.AnswerNextWith(test::FakeGameServer::Reply::Of(proto::EquipCharacterRes()));

    proto::OwnedCharactersData owned;
    auto* doctor = owned.add_characterlist();
    doctor->set_charactercode(proto::CHARACTER_CODE_DR_02);
    doctor->set_rank(5);
    auto* stranger = owned.add_characterlist();
    stranger->set_charactercode(proto::CHARACTER_CODE_SUB_01);  // owned at rank 0: not owned
    (*owned.mutable_charactercostumemap())[1000].add_costumlist(proto::COSTUME_TYPE_RARE);
    auto& single = (*owned.mutable_equippedcharactermap())[proto::GAME_MODE_SINGLE];
    (*single.mutable_slotmap())[0] = 2;
    (*single.mutable_slotmap())[1] = 0;  // an empty slot
    (*owned.mutable_equippedcharactermap())[7];  // no such mode: not read
    info.SetOwnedCharacters(owned);

    EXPECT_FALSE(info.HasCostume(proto::CHARACTER_CODE_DR_02));  // no costume entry: an empty list
    EXPECT_TRUE(info.GetCharacterInfo(proto::CHARACTER_CODE_DR_02)->costumList.empty());
    EXPECT_EQ(info.GetMaxRankCharacterCount(), 1);
    EXPECT_FALSE(info.HasCharacter(proto::CHARACTER_CODE_SUB_01));
    // Loading the record updates the listed characters and does not rebuild the table, so DR_01
    // still has its entry from the master data at rank 0.
    EXPECT_EQ(info.GetCharacterRank(proto::CHARACTER_CODE_DR_01), 0);  // not listed: kept
    EXPECT_EQ(info.GetCharacter(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1).charactercode(),
              proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(info.GetCharacter(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_2).charactercode(),
              proto::CHARACTER_CODE_NONE);
    // No versus entry: the versus slots stay as they were.
    EXPECT_EQ(info.GetAllCharacter(proto::GAME_MODE_MULTI)->code[0].Value(), proto::CHARACTER_CODE_DR_01);
    // The record sets both sides at once: what is shown and what is held as the server's slot.
    EXPECT_EQ(info.ServerSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1), proto::CHARACTER_CODE_DR_02);
}

TEST_F(GlobalMyInfoTest, LoginBadgesAndTheWornBadge) {
    proto::GameLoginRes res;
    auto* world = res.add_badgedatalist();
    world->set_badgetype(proto::BADGE_TYPE_WORLD_1);
    world->set_isequip(true);
    auto* fresh = res.add_badgedatalist();
    fresh->set_badgetype(proto::BADGE_TYPE_WORLD_2);
    fresh->set_isnew(true);
    std::vector<std::int32_t> changes;
    auto watch = info.badge.updateBadge.SubscribeChanges([&](const bool& pulse) {
        // Reads the worn type at the moment of the pulse, so the recorded values also prove that
        // the type is set before listeners are told.
        if (pulse) changes.push_back(info.badge.badgeType());
    });
    info.SetLoginData(res, false, false);
    EXPECT_EQ(info.badge.badgeType(), proto::BADGE_TYPE_WORLD_1);
    // Two badges arrive and just the equipped one gives a pulse.
    EXPECT_THAT(changes, ElementsAre(proto::BADGE_TYPE_WORLD_1));

    info.SetWornBadge(proto::BADGE_TYPE_WORLD_2);
    info.SetWornBadge(proto::BADGE_TYPE_WORLD_2);  // no change: no signal
    EXPECT_FALSE(info.badge.GetBadgeData(proto::BADGE_TYPE_WORLD_1)->isequip());
    EXPECT_TRUE(info.badge.GetBadgeData(proto::BADGE_TYPE_WORLD_2)->isequip());
    EXPECT_THAT(changes, ElementsAre(proto::BADGE_TYPE_WORLD_1, proto::BADGE_TYPE_WORLD_2));
}

// ---- Slot changes kept in step with the server ----

class CharacterSlotChangeTest : public GlobalMyInfoTest {
protected:
    // Master characters first, then the server's equipment, so each test starts with DR_01 both
    // shown and confirmed in the first single-player slot.
    void SetUp() override {
        GlobalMyInfoTest::SetUp();
        info.SetMasterDataCharacter();
        proto::OwnedCharactersData owned;
        (*(*owned.mutable_equippedcharactermap())[proto::GAME_MODE_SINGLE].mutable_slotmap())[0] = 1;
        info.SetOwnedCharacters(owned);
    }
    // What the player sees, which runs ahead of ServerSlot while a change waits for its reply. The
    // slot value serves directly as the array index, SLOT_TYPE_1 being 0.
    proto::CharacterCode Shown(proto::CharacterSlotType slot = proto::SLOT_TYPE_1) const {
        return info.GetAllCharacter(proto::GAME_MODE_SINGLE)->code[static_cast<std::size_t>(slot)].Value();
    }
    // A reply with just an error code and no owned-characters record; NONE confirms the change.
    static test::FakeGameServer::Reply EquipReply(proto::ErrorCode error) {
        proto::EquipCharacterRes res;
        res.set_error(error);
        return test::FakeGameServer::Reply::Of(res);
    }
    CharacterBadgeRequests& requests() { return info.Requests(); }
};

TEST_F(CharacterSlotChangeTest, ShownAtOnceKeptOnConfirmationRolledBackOnRefusal) {
    ASSERT_TRUE(requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_02));
    // Shown before any answer has been given.
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_02);
    const auto sent = server.Requests().back().As<proto::EquipCharacterReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->gamemode(), proto::GAME_MODE_SINGLE);
    EXPECT_EQ(sent->characterslot(), 0);
    EXPECT_EQ(sent->changecharactercode(), 2);
    EXPECT_TRUE(server.Requests().back().blocking);

    // Answers the oldest request still waiting, so the order of the answers follows the order of
    // the changes.
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::NONE)));
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(info.ServerSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1), proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(requests().UnconfirmedChanges(), 0u);

    // Two changes in flight; the first is refused, the second confirmed.
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_01);
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_2, proto::CHARACTER_CODE_SUB_01);
    // The refusal belongs to the first slot; the change waiting in the second stays shown and
    // still gets its own answer.
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::NOT_ENOUGH_COIN)));
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_02);  // back to the server's
    EXPECT_EQ(Shown(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_SUB_01);
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::NONE)));
    EXPECT_EQ(Shown(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_SUB_01);
    EXPECT_EQ(requests().UnconfirmedChanges(), 0u);

    // A refusal while a later change of the same slot waits shows that one.
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_01);
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_NONE);
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::INVALID_RESPONSE)));
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_NONE);
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::INVALID_RESPONSE)));
    // With the later change refused too, nothing waits for this slot any more, so it falls back to
    // the last confirmed doctor and not to the refused DR_01.
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_02);

    // A mode or slot out of range is turned down before anything is shown or sent, so no request
    // is left waiting.
    EXPECT_FALSE(requests().ChangeSlot(proto::GAME_MODE_NONE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_01));
    EXPECT_FALSE(requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_MAX, proto::CHARACTER_CODE_DR_01));
    EXPECT_EQ(server.PendingRequests(), 0u);
}

TEST_F(CharacterSlotChangeTest, AConfirmationsRecordIsTheServersAndKeepsLaterChangesShown) {
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_02);
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_3, proto::CHARACTER_CODE_SUB_01);
    // This confirmation brings the server's full equipment: doctor 2 in the first slot, and key 2,
    // which is SLOT_TYPE_3, empty.
    proto::EquipCharacterRes res;
    auto& single = (*res.mutable_ownedcharactersdata()->mutable_equippedcharactermap())[proto::GAME_MODE_SINGLE];
    (*single.mutable_slotmap())[0] = 2;
    (*single.mutable_slotmap())[2] = 0;
    ASSERT_TRUE(server.AnswerNextWith(test::FakeGameServer::Reply::Of(res)));
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(Shown(proto::SLOT_TYPE_3), proto::CHARACTER_CODE_SUB_01);  // still waiting for its reply
    // The two views differ here on purpose: the record updates the server's side of the slot while
    // the waiting change stays on screen.
    EXPECT_EQ(info.ServerSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_3), proto::CHARACTER_CODE_NONE);
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::UNKNOWN)));
    // The refusal falls back to the empty slot that came with the earlier confirmation.
    EXPECT_EQ(Shown(proto::SLOT_TYPE_3), proto::CHARACTER_CODE_NONE);
}

TEST_F(CharacterSlotChangeTest, ChangesWithoutAnAnswerAreSentAgainAfterAReconnect) {
    // Made while the connection is down: shown, not sent.
    connected = false;
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_02);
    EXPECT_THAT(server.Sent(), IsEmpty());
    connected = true;
    // Sent, but the connection drops before the reply: the outcome is open.
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_2, proto::CHARACTER_CODE_SUB_01);
    // No reply is not a refusal. The server may have taken the change, so it stays shown and
    // counts as unconfirmed.
    ASSERT_TRUE(server.AnswerNextWith(test::FakeGameServer::Reply::None()));
    EXPECT_EQ(Shown(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_SUB_01);
    // The change that was never sent and the one sent without an answer both wait.
    EXPECT_EQ(requests().UnconfirmedChanges(), 2u);

    // The re-login brings the server's slots; the resync shows and sends the
    // open changes again, in order.
    proto::OwnedCharactersData relogin;
    (*(*relogin.mutable_equippedcharactermap())[proto::GAME_MODE_SINGLE].mutable_slotmap())[0] = 1;
    info.SetOwnedCharacters(relogin);
    // The login's slots replace the shown ones even while changes are open; the resync must follow
    // to put them back.
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_01);
    requests().Resync();
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_02);
    ASSERT_EQ(server.PendingRequests(), 2u);
    std::vector<int> codes;
    for (const auto& sent : server.Requests()) codes.push_back(sent.As<proto::EquipCharacterReq>()->changecharactercode());
    // The first 1000 is the send that got no answer. The 2 and the second 1000 are the resync, in
    // the order in which the player made the changes.
    EXPECT_THAT(codes, ElementsAre(1000, 2, 1000));

    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::UNKNOWN)));  // refused: the server's doctor again
    // The fallback is the doctor from the re-login record.
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_01);
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::NONE)));
    EXPECT_EQ(Shown(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_SUB_01);
    EXPECT_EQ(requests().UnconfirmedChanges(), 0u);
}

TEST_F(CharacterSlotChangeTest, AReplyToASendBeforeTheResyncIsStale) {
    requests().ChangeSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_02);
    requests().Resync();  // the reconnect came before the old request ended
    // The resync does not wait for the old request, so a single change now has two requests open.
    ASSERT_EQ(server.PendingRequests(), 2u);
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::UNKNOWN)));  // the old send's
    EXPECT_EQ(Shown(), proto::CHARACTER_CODE_DR_02);
    // The old refusal must not roll back a change that has been sent again; it stays open until
    // the reply to its newer send.
    EXPECT_EQ(requests().UnconfirmedChanges(), 1u);
    ASSERT_TRUE(server.AnswerNextWith(EquipReply(proto::NONE)));
    EXPECT_EQ(requests().UnconfirmedChanges(), 0u);
    EXPECT_EQ(info.ServerSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1), proto::CHARACTER_CODE_DR_02);
}

TEST_F(CharacterSlotChangeTest, CostumeChangesShowAtOnceAndEndWithOrWithoutAReply) {
    int done = 0;
    requests().ChangeCostume(proto::GAME_MODE_MULTI, proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE,
                             [&] { ++done; });
    // The costume has changed before the server answers, and the callback has not yet run.
    EXPECT_EQ(info.GetCharacterInfo(proto::CHARACTER_CODE_DR_01)->data.charactercostumetype(),
              proto::COSTUME_TYPE_NONE);
    const auto sent = server.Requests().back().As<proto::CharacterCostumeChangeReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(server.Requests().back().body, (std::vector<std::uint8_t>{0x08, 0x02, 0x10, 0x01}));  // type 0 absent
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(server.AnswerNextWith(test::FakeGameServer::Reply::None()));
    // The callback marks the end of the request and not its success, so it runs even when no reply
    // comes.
    EXPECT_EQ(done, 1);

    agentUp = false;
    requests().ChangeCostume(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_RARE,
                             [&] { ++done; });
    // Without a user agent the callback runs within the call itself, so a caller waiting on it is
    // not left hanging. The costume is shown all the same.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(info.GetCharacterInfo(proto::CHARACTER_CODE_DR_01)->data.charactercostumetype(),
              proto::COSTUME_TYPE_RARE);
}

// ---- Badge requests ----

TEST_F(GlobalMyInfoTest, EquipBadgeWearsTheRepliedBadgeOrReportsTheError) {
    proto::GameLoginRes res;
    auto* worn = res.add_badgedatalist();
    worn->set_badgetype(proto::BADGE_TYPE_WORLD_1);
    worn->set_isequip(true);
    res.add_badgedatalist()->set_badgetype(proto::BADGE_TYPE_WORLD_2);
    info.SetLoginData(res, false, false);
    std::vector<proto::ErrorCode> outcomes;
    auto record = [&](proto::ErrorCode code) { outcomes.push_back(code); };

    // The worn badge's button takes it off: type 0, an empty body.
    info.Requests().EquipBadge(*info.badge.GetBadgeData(proto::BADGE_TYPE_WORLD_1), record);
    EXPECT_TRUE(server.Requests().back().body.empty());
    // The indicator goes on with the send and off with the reply, one pair per request.
    EXPECT_THAT(indicator, ElementsAre(true));
    proto::EquipBadgeRes off;
    ASSERT_TRUE(server.AnswerNextWith(test::FakeGameServer::Reply::Of(off)));
    // The reply names no badge, and the store follows the reply, so nothing is worn any more.
    EXPECT_EQ(info.badge.badgeType(), proto::BADGE_TYPE_NONE);
    EXPECT_THAT(indicator, ElementsAre(true, false));

    info.Requests().EquipBadge(*info.badge.GetBadgeData(proto::BADGE_TYPE_WORLD_2), record);
    EXPECT_EQ(server.Requests().back().As<proto::EquipBadgeReq>()->badgetype(), proto::BADGE_TYPE_WORLD_2);
    proto::EquipBadgeRes refused;
    refused.set_error(proto::UNKNOWN);
    // The refused reply names the badge too. The error has to be checked first, or the refused
    // badge would be worn.
    refused.set_badgetype(proto::BADGE_TYPE_WORLD_2);
    ASSERT_TRUE(server.AnswerNextWith(test::FakeGameServer::Reply::Of(refused)));
    info.Requests().EquipBadge(*info.badge.GetBadgeData(proto::BADGE_TYPE_WORLD_2), record);
    ASSERT_TRUE(server.AnswerNextWith(test::FakeGameServer::Reply::None()));
    EXPECT_EQ(info.badge.badgeType(), proto::BADGE_TYPE_NONE);

    // Not logged in, or not connected: nothing sent, a network error.
    const auto sentBefore = server.Sent().size();
    // Each flag is tested on its own: loggedIn is restored before connected is taken down.
    loggedIn = false;
    info.Requests().EquipBadge(*info.badge.GetBadgeData(proto::BADGE_TYPE_WORLD_2), record);
    loggedIn = true;
    connected = false;
    info.Requests().EquipBadge(*info.badge.GetBadgeData(proto::BADGE_TYPE_WORLD_2), record);
    EXPECT_EQ(server.Sent().size(), sentBefore);
    // Five calls give five outcomes, one each. A request that ends without a reply is reported as
    // INVALID_RESPONSE, while one that could not be sent is a NETWORK_ERROR.
    EXPECT_THAT(outcomes, ElementsAre(proto::NONE, proto::UNKNOWN, proto::INVALID_RESPONSE, proto::NETWORK_ERROR,
                                      proto::NETWORK_ERROR));
}

TEST_F(GlobalMyInfoTest, ANewBadgeTappedTwiceSendsOneViewSignal) {
    proto::GameLoginRes res;
    auto* fresh = res.add_badgedatalist();
    fresh->set_badgetype(proto::BADGE_TYPE_WORLD_3);
    fresh->set_isnew(true);
    res.add_badgedatalist()->set_badgetype(proto::BADGE_TYPE_WORLD_4);
    info.SetLoginData(res, false, false);
    // Sends the signal and clears the new mark at once, without waiting for the server. The second
    // tap finds the mark gone, which is what holds it to one signal.
    EXPECT_TRUE(info.Requests().ViewBadge(proto::BADGE_TYPE_WORLD_3));
    EXPECT_FALSE(info.Requests().ViewBadge(proto::BADGE_TYPE_WORLD_3));
    EXPECT_FALSE(info.Requests().ViewBadge(proto::BADGE_TYPE_WORLD_4));  // not new
    EXPECT_FALSE(info.Requests().ViewBadge(proto::BADGE_TYPE_WORLD_5));  // not held
    ASSERT_EQ(server.OneWay().size(), 1u);
    EXPECT_EQ(server.OneWay()[0].As<proto::BadgeViewSig>()->badgetype(), proto::BADGE_TYPE_WORLD_3);
    EXPECT_FALSE(info.badge.GetBadgeData(proto::BADGE_TYPE_WORLD_3)->isnew());
}

}  // namespace
}  // namespace tavor
