// The single-player field's handling of the game server's result: the
// error path, the session values and wallet, the hearts, the progress
// bookkeeping of a clear, the result panel's hand-over and the play clock.
#include "stage/result/PuxsGameResultHandling.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/Engine.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "stage/field/PuxsGameField.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

std::string Id(proto::GameMapType type, std::int32_t main, std::int32_t sub = 0) {
    return MapInfo::MakeMapID(type, main, sub);
}

proto::UserBadgeData BadgeOfType(std::int32_t type) {
    proto::UserBadgeData badge;
    badge.set_badgetype(static_cast<proto::BadgeType>(type));
    return badge;
}

// World 1: main stages 1 to 3 on one path and the hidden stage 3; maps are
// read from their ids by the master data's reader.
// Notes "hideIndicator" in `calls`, in order with the other doors.
class CallLogIndicator final : public BusyIndicator {
public:
    // Keeps a reference to the caller's list, which must outlive the indicator; sharing one list
    // is what puts its calls in order with the others.
    explicit CallLogIndicator(std::vector<std::string>& calls) : _calls(calls) {}
    void Show(INDICATOR_TYPE) override { _calls.push_back("showIndicator"); }
    void Hide() override { _calls.push_back("hideIndicator"); }
    bool IsShown() const override { return false; }

private:
    std::vector<std::string>& _calls;
};

class PuxsGameResultHandlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is one shared instance, so tasks and objects left by an earlier test must go
        // before anything is created.
        engine::Engine::ResetForTests();
        // Preferences stay in memory, so no test reads what another one stored.
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        // The bytes are nothing but the map id that AddMap stores as mapdata; the reader turns
        // them back into a key of definitions and answers null for an id that was not added.
        master.SetStageMapReader([this](std::span<const std::uint8_t> bytes) -> std::shared_ptr<const MapInfo> {
            const auto held = definitions.find(std::string(bytes.begin(), bytes.end()));
            return held == definitions.end() ? nullptr : held->second;
        });
        // Each stage names the next one, so stage 3 points to stage 4, which has no definition.
        for (std::int32_t main = 1; main <= 3; ++main)
            AddMap(Id(proto::GAME_MAP_TYPE_STAGE, main), {Id(proto::GAME_MAP_TYPE_STAGE, main + 1)});
        AddMap(Id(proto::GAME_MAP_TYPE_HIDDEN_STAGE, 3), {});
        AddMap(Id(proto::GAME_MAP_TYPE_EVENT_STAGE, 1, 2), {});
        proto::MasterDataRes rows;
        rows.mutable_heartbasedata()->set_maxheart(5);
        rows.mutable_systembasedata()->set_heartunlimitedstage(20);
        rows.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(1);
        master.SaveMaster(rows);
        my = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        // An empty progress record: no stage is cleared and there is no highest stage yet.
        my->singleGameInfo.SetStageMap(proto::SingleProgessStateData());
        my->singleGameInfo.worldInfo[1].set_worldindex(1);
        // Starting balances the expected values build on: 130 coins after a gain of 30, and 3
        // hearts left alone by an error result.
        my->coins.SetValue(100);
        my->hearts.SetValue(3);
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        // Asleep: only its play result is read.
        engine::GameObject* fieldObject = engine::Engine::Instance().CreateObject("Field");
        // Set before the component is added, so PuxsGameField never sits on an active object.
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<PuxsGameField>();
        field->SetPlayInfo(playInfo.get());
        field->SetEventRoundOne([] { return false; });
        Play(Id(proto::GAME_MAP_TYPE_STAGE, 1));

        PuxsGameResultServices s = BaseServices();
        s.showResultPanel = [this] { ++panelShows; };
        s.setResultPanelRewards = [this](std::int32_t exp, const std::optional<proto::RewardData>& box) {
            panelExp = exp;
            panelBox = box;
        };
        s.missionsAllClear = [this] { return missionsAllClear; };
        s.setRoundClearBadgeReward = [this](const std::vector<proto::UserBadgeData>& badges) {
            roundBadges = badges;
        };
        s.incrementWorldClear = [this](std::int32_t index) { worldClears.push_back(index); };
        handling = std::make_unique<PuxsGameResultHandling>(std::move(s));
    }
    void TearDown() override {
        // handling holds bare pointers to playInfo and my, so it goes before them.
        handling.reset();
        playInfo.reset();
        my.reset();
        engine::Engine::ResetForTests();
        platform::SetPreferences(nullptr);
    }

    // The player data, master data, boxes, scenes and clock of the fixture.
    PuxsGameResultServices BaseServices(BusyIndicator& indicator = NoBusyIndicator()) {
        // The odd 0.4 shows that due times are cut to whole seconds: 1000.4 + 300 is expected as
        // 1300.
        clock.unscaled = 1000.4;
        PuxsGameResultServices s{.indicator = indicator, .clock = clock, .analytics = analytics};
        s.playInfo = playInfo.get();
        s.myInfo = my.get();
        s.master = &master;
        s.boxes = &boxes;
        s.scenes = &scenes;

        return s;
    }

    void AddMap(const std::string& id, std::vector<std::string> next) {
        auto map = std::make_shared<MapInfo>();
        map->id = id;
        std::int32_t type = 1, main = 0, sub = 0;
        std::sscanf(id.c_str(), "%d-%d-%d", &type, &main, &sub);
        map->mapType = static_cast<proto::GameMapType>(type);
        map->mainIndex = main;
        map->subIndex = sub;
        map->worldIndex = 1;
        map->chapterIndex = 1;
        map->chapterNumber = 1;
        map->nextId = std::move(next);
        // Stored before SaveMaster, so that the reader finds the id from the moment the row is
        // known.
        definitions[id] = map;
        proto::MasterDataRes part;
        (*part.mutable_mapbasedata())[id].set_mapdata(id);
        master.SaveMaster(part);
    }
    // Also sets the state back to Play, which a test needs before it hands in a second result,
    // since a result leaves GameEnd behind. An id that was not added makes at() throw.
    void Play(const std::string& id) {
        playInfo->PuxMapData = definitions.at(id);
        playInfo->SetGameState(GameState::Play);
    }
    SingleGameInfo& Single() { return my->singleGameInfo; }
    // Takes the type first like Id, while GetStageData wants it last.
    SingleGameInfo::StagePtr Stage(proto::GameMapType type, std::int32_t main, std::int32_t sub = 0) {
        return Single().GetStageData(main, sub, type);
    }

    // A plain clear; its 3 hearts equal the starting hearts, so tests about other things see no
    // change there.
    static proto::GameResult Clear(std::int32_t stars) {
        proto::GameResult msg;
        msg.set_gameendtype(proto::GAME_END_TYPE_CLEAR);
        msg.set_star(stars);
        msg.set_hearts(3);
        return msg;
    }

    GlobalMaster master{"/nonexistent/tavor-game-result", [] { return std::optional<std::string>(); }};
    // Serves both Play and the stage map reader, so the two hand out the same MapInfo object for
    // an id.
    std::map<std::string, std::shared_ptr<const MapInfo>> definitions;
    FakeGameServer server;
    std::unique_ptr<GlobalMyInfo> my;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    PuxsGameField* field = nullptr;
    RecordingBoardBoxes boxes;
    RecordingBoardScenes scenes;
    std::unique_ptr<PuxsGameResultHandling> handling;
    RecordingClock clock;
    RecordingAnalytics analytics;
    int panelShows = 0;
    // -1 tells that the panel was never given its rewards, as no test sends a negative amount.
    std::int32_t panelExp = -1;
    std::optional<proto::RewardData> panelBox;
    // No value stands for a missing mission panel, which is not the same as missions still open.
    std::optional<bool> missionsAllClear = false;
    std::vector<proto::UserBadgeData> roundBadges;
    std::vector<std::int32_t> worldClears;
};

TEST_F(PuxsGameResultHandlingTest, AnErrorResultOpensItsBoxAndLeadsToTheLobbyAndAppliesNothingElse) {
    // Apart from its error code this is a full three-star clear, so whatever leaks past the error
    // check shows up: hearts would fall from 3 to 1, stage 1 would be cleared and the panel shown.
    proto::GameResult msg = Clear(3);
    msg.set_error(proto::TIMEOUT);
    msg.set_hearts(1);
    handling->OnGameResult(*field, msg);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::TIMEOUT);
    EXPECT_EQ(boxes.boxes[0].depth, 20);
    EXPECT_TRUE(boxes.boxes[0].dimmed);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_EQ(my->hearts.Value(), 3);
    EXPECT_EQ(panelShows, 0);
    EXPECT_FALSE(Stage(proto::GAME_MAP_TYPE_STAGE, 1)->stage.clear());
    EXPECT_TRUE(analytics.events.empty()) << "an error result reports nothing";

    // Only OK leaves the stage. NONE has to do nothing, and it comes first so that a wrong scene
    // request cannot hide behind the right one.
    boxes.boxes[0].onClose(PopupResult::NONE);
    EXPECT_TRUE(scenes.requested.empty()) << "a box closed without a result stays";
    boxes.boxes[0].onClose(PopupResult::OK);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::None);
    EXPECT_EQ(scenes.requested, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
}

TEST_F(PuxsGameResultHandlingTest, AClearSetsTheSessionCoinsChapterCoinsWalletAndShowsThePanel) {
    proto::GameResult msg = Clear(2);
    msg.set_usergainedmoneybonusbrick(7);
    msg.set_usergainedmoneyfirstbonus(50);
    msg.set_userskillrewardcoin(3);
    msg.set_usertotalmoney(100 + 60 + 40 + 25);  // balance, clear coins, chapter coins, coin reward
    msg.mutable_chapterclearreward()->set_itemtype(proto::ITEM_TYPE_COIN);
    msg.mutable_chapterclearreward()->set_quantity(25);
    msg.set_totaldiamonds(12);
    msg.set_freediamonds(4);
    msg.set_getexp(10);
    msg.mutable_questionboxrewarddata()->set_itemtype(proto::ITEM_TYPE_COIN);
    *msg.add_gainbadgedata() = BadgeOfType(100001);
    handling->OnGameResult(*field, msg);

    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_CLEAR);
    // The 60 is 7 + 50 + 3, so the skill coins are in it and are also kept apart. The chapter
    // coins are not sent on their own but are what remains of the total: 225 - 100 held - 60 from
    // the clear - 25 as coin reward = 40.
    EXPECT_EQ(playInfo->gameClearGainTotalMoney, 60);
    EXPECT_EQ(playInfo->UserSkillRewardCoin, 3);
    EXPECT_EQ(Single().chapterClearGainCoin, 40);
    EXPECT_EQ(playInfo->chapterClearReward.quantity(), 25);
    EXPECT_EQ(my->diamonds.Value(), 12);
    EXPECT_EQ(my->FreeDiamonds(), 4);
    ASSERT_EQ(my->gainBadgeList.size(), 1u);
    EXPECT_EQ(panelShows, 1);
    EXPECT_EQ(panelExp, 10);
    EXPECT_TRUE(panelBox.has_value());
    EXPECT_EQ(worldClears, std::vector<std::int32_t>{0}) << "a world badge reports the world clear";
    EXPECT_EQ(analytics.events, std::vector<std::string>{"flush"}) << "the result's events are sent once";
}

TEST_F(PuxsGameResultHandlingTest, ANonClearEndShowsNoPanelAndRecordsNoClear) {
    proto::GameResult msg;
    msg.set_gameendtype(proto::GAME_END_TYPE_PILLOVER);
    // Coins from bricks count without a clear, so 5 ends up in the gained total.
    msg.set_usergainedmoneybonusbrick(5);
    handling->OnGameResult(*field, msg);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_PILLOVER);
    EXPECT_EQ(playInfo->gameClearGainTotalMoney, 5);
    EXPECT_EQ(panelShows, 0) << "the board showed it before the end was sent";
    EXPECT_FALSE(Stage(proto::GAME_MAP_TYPE_STAGE, 1)->stage.clear());
    EXPECT_EQ(Single().highestStage, nullptr);
}

struct HeartCase {
    const char* name;
    // The server's hearts, box hearts already included.
    std::int32_t hearts;
    proto::ItemType boxType;
    std::int32_t boxQuantity;
    // The sent hearts less boxQuantity when the box holds hearts, otherwise the sent hearts
    // unchanged.
    std::int32_t expectedHearts;
    bool dueTimeMoves;
    friend void PrintTo(const HeartCase& c, std::ostream* os) { *os << c.name; }
};

class PuxsGameResultHeartTest : public PuxsGameResultHandlingTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(PuxsGameResultHeartTest, TheRewardsHeartsAreHeldBackAndTheDueTimeMovesOnlyWithoutThemOrBelowTheMaximum) {
    const HeartCase& c = GetParam();
    // A value no due time here can have; finding it again afterwards proves the time was not
    // touched.
    my->remainingHeartTime.SetValue(-1);
    proto::GameResult msg = Clear(1);
    msg.set_hearts(c.hearts);
    msg.set_remainingtime(300);
    msg.set_unlimitedremainingtime(60);
    msg.mutable_questionboxrewarddata()->set_itemtype(c.boxType);
    msg.mutable_questionboxrewarddata()->set_quantity(c.boxQuantity);
    handling->OnGameResult(*field, msg);
    EXPECT_EQ(my->hearts.Value(), c.expectedHearts);
    EXPECT_EQ(my->remainingHeartTime.Value(), c.dueTimeMoves ? 1300 : -1);
    // The unlimited time moves in every case, box hearts or not: 1000 + 60.
    EXPECT_EQ(my->remainingHeartUnlimitedTime.Value(), 1060);
}

// The maximum is 5 and is compared with the hearts as sent, before the box hearts are held back.
// Sent 5 with 1 in the box shows 4, yet the due time stays, because 5 is not below 5; sent 4 with
// 2 in the box shows 2 and the time moves. Coins in the box hold nothing back, so 7 stays 7 and
// the time moves even above the maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, PuxsGameResultHeartTest,
    ::testing::Values(HeartCase{"BoxHeartsAboveTheMaximum", 7, proto::ITEM_TYPE_HEART, 2, 5, false},
                      HeartCase{"BoxHeartsBelowTheMaximum", 4, proto::ITEM_TYPE_HEART, 2, 2, true},
                      HeartCase{"NoBoxHearts", 7, proto::ITEM_TYPE_COIN, 2, 7, true},
                      HeartCase{"AtTheMaximumWithBoxHearts", 5, proto::ITEM_TYPE_HEART, 1, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuxsGameResultHandlingTest, AFirstClearMovesTheHighestStageAndMoreStarsOnItSetTheDrama) {
    proto::GameResult first = Clear(1);
    first.mutable_lastclearedstage()->set_mapid(Id(proto::GAME_MAP_TYPE_STAGE, 1));
    handling->OnGameResult(*field, first);
    // The same object is updated by the later results, so stage1 stays good for the whole test.
    const auto stage1 = Stage(proto::GAME_MAP_TYPE_STAGE, 1);
    EXPECT_EQ(Single().highestStage, stage1);
    EXPECT_TRUE(Single().highestStageChanged);
    EXPECT_TRUE(Single().clearedNewStage);
    EXPECT_TRUE(stage1->stage.clear());
    EXPECT_EQ(stage1->stage.star(), 1);

    // Again with more stars while the world map has not taken the change.
    Play(Id(proto::GAME_MAP_TYPE_STAGE, 1));
    handling->OnGameResult(*field, Clear(2));
    EXPECT_FALSE(Single().dramaGetMoreStar) << "not while highestStageChanged is set";
    EXPECT_EQ(stage1->stage.star(), 2);
    // The stage was cleared before, so more stars do not make it new.
    EXPECT_FALSE(Single().clearedNewStage);

    Single().highestStageChanged = false;  // the world map's directing clears it
    Play(Id(proto::GAME_MAP_TYPE_STAGE, 1));
    handling->OnGameResult(*field, Clear(3));
    EXPECT_TRUE(Single().dramaGetMoreStar);
    // The star count before this result, which goes from 2 to 3.
    EXPECT_EQ(Single().prevStar, 2);
    EXPECT_EQ(stage1->stage.star(), 3);
    EXPECT_EQ(Single().highestStage, stage1);
}

TEST_F(PuxsGameResultHandlingTest, TheWorldReachingItsMaximumStarsOpensTheHiddenStage) {
    // Three main stages at 3 stars make 9. After two there are 6 and the flag stays down; the
    // hidden stage itself is not cleared, so its stars are not needed for the maximum.
    for (std::int32_t main = 1; main <= 2; ++main) {
        Play(Id(proto::GAME_MAP_TYPE_STAGE, main));
        handling->OnGameResult(*field, Clear(3));
        EXPECT_FALSE(Single().dramaHiddenStageOpen);
    }
    Play(Id(proto::GAME_MAP_TYPE_STAGE, 3));
    handling->OnGameResult(*field, Clear(3));
    EXPECT_TRUE(Single().dramaHiddenStageOpen);
}

TEST_F(PuxsGameResultHandlingTest, AHiddenStageWithAWorldBadgeSetsTheWorldsHiddenReward) {
    Play(Id(proto::GAME_MAP_TYPE_HIDDEN_STAGE, 3));
    proto::GameResult msg = Clear(3);
    *msg.add_gainbadgedata() = BadgeOfType(100001);
    handling->OnGameResult(*field, msg);
    EXPECT_TRUE(Single().clearedNewHiddenStage);
    EXPECT_TRUE(Single().worldInfo[1].hiddenstagereward());
    EXPECT_EQ(Single().clearedStage, Single().hiddenStageInfo.at(3));
    EXPECT_EQ(Single().highestStage, nullptr) << "a hidden stage never moves the highest stage";
}

TEST_F(PuxsGameResultHandlingTest, AnEventStagesNoneEndIsAClearAndItsBadgesStayOutOfTheGainedList) {
    Play(Id(proto::GAME_MAP_TYPE_EVENT_STAGE, 1, 2));
    proto::GameResult msg;
    msg.set_gameendtype(proto::GAME_END_TYPE_NONE);
    // Takes both ends and the neighbours of the range: 200000 and 200011 go to the round's badges,
    // 199999 and 200012 to the gained list, in the order sent.
    for (const std::int32_t type : {199999, 200000, 200011, 200012}) *msg.add_gainbadgedata() = BadgeOfType(type);
    handling->OnGameResult(*field, msg);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_CLEAR);
    EXPECT_EQ(panelShows, 1);
    EXPECT_TRUE(Stage(proto::GAME_MAP_TYPE_EVENT_STAGE, 1, 2)->stage.clear());
    ASSERT_EQ(roundBadges.size(), 2u);
    EXPECT_EQ(roundBadges[0].badgetype(), 200000);
    EXPECT_EQ(roundBadges[1].badgetype(), 200011);
    ASSERT_EQ(my->gainBadgeList.size(), 2u);
    EXPECT_EQ(my->gainBadgeList[0].badgetype(), 199999);
    EXPECT_EQ(my->gainBadgeList[1].badgetype(), 200012);
}

TEST_F(PuxsGameResultHandlingTest, TheClockAtZeroShowsThePanelUnlessTheMissionsAreClearOrThePlayHasEnded) {
    handling->SetGameTime(1);
    EXPECT_EQ(panelShows, 0);
    handling->SetGameTime(0);
    EXPECT_EQ(panelShows, 1);
    // panelShows is never reset, so a count still at 1 means that the call showed nothing.
    missionsAllClear = true;
    handling->SetGameTime(0);
    EXPECT_EQ(panelShows, 1);
    missionsAllClear = std::nullopt;  // no mission panel
    handling->SetGameTime(0);
    EXPECT_EQ(panelShows, 1);
    // Opens the missions again, so that only the ended play can hold the panel back.
    missionsAllClear = false;
    playInfo->SetGameState(GameState::GameEnd);
    handling->SetGameTime(0);
    EXPECT_EQ(panelShows, 1);
}


TEST_F(PuxsGameResultHandlingTest, TheEventStagePopupTakesTheCoinsThenClearsTheStageAndShowsTheNextStage) {
    // A fresh handling with the event-stage doors.
    std::vector<std::string> calls;
    // Keeps the popup's callback, so the test chooses when and with what answer the task goes on.
    std::function<void(bool)> answer;
    CallLogIndicator indicator(calls);
    PuxsGameResultServices s = BaseServices(indicator);
    s.showResultPanel = [] {};
    s.setResultPanelRewards = [](std::int32_t, const std::optional<proto::RewardData>&) {};
    s.setEventGoToNextStage = [&](bool next) { calls.push_back(next ? "next" : "stay"); };
    s.addDisplayedCoins = [&](std::int32_t coins) { calls.push_back("coins " + std::to_string(coins)); };
    s.openEventStagePopup = [&](PuxsGameField&, std::function<void(bool)> onOpen) {
        calls.push_back("open");
        answer = std::move(onOpen);
    };
    s.closeAllPopupsButEventStage = [&] { calls.push_back("closeAll"); };
    s.clearLastPlayedEventContext = [&] { calls.push_back("clearContext"); };
    s.resetGameInfo = [&] { calls.push_back("reset"); };
    s.hideResultPanel = [&] { calls.push_back("hidePanel"); };
    // A coroutine lambda reaches calls through its closure object, so the closure has to live
    // until the body is done.
    s.processShowNextStage = [&]() -> engine::Task {
        calls.push_back("showNext");
        co_return;
    };
    s.startOnPopupHost = [](engine::Task task) { engine::Engine::Instance().tasks().Start(std::move(task)); };
    // Declared after calls, answer and indicator, which its doors refer to, so it is destroyed
    // before them.
    PuxsGameResultHandling events(std::move(s));
    playInfo->gameClearGainTotalMoney = 30;
    // Not added to the wallet on its own: 100 + 30 = 130. The 4 is only set to 0.
    playInfo->UserSkillRewardCoin = 4;

    events.OpenEventStagePopup(*field, true);
    engine::Engine::Instance().RunFrames(3, 0.02);
    EXPECT_EQ(my->coins.Value(), 130);
    EXPECT_EQ(playInfo->gameClearGainTotalMoney, 0);
    EXPECT_EQ(playInfo->UserSkillRewardCoin, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"next", "coins 30", "open"})) << "it waits for the popup";
    // True means the popup opened; only then are the other popups closed, the play's leftovers
    // cleared and the next stage shown, with the indicator hidden just before it.
    answer(true);
    engine::Engine::Instance().RunFrames(2, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"next", "coins 30", "open", "closeAll", "clearContext", "reset",
                                               "hidePanel", "hideIndicator", "showNext"}));

    // A popup that cannot open ends the task.
    calls.clear();
    // The gained coins were taken the first time, so this run passes on 0.
    events.OpenEventStagePopup(*field, false);
    engine::Engine::Instance().RunFrames(1, 0.02);
    answer(false);
    engine::Engine::Instance().RunFrames(2, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"stay", "coins 0", "open"}));
}

}  // namespace
}  // namespace tavor::test
