// A stage's end and its items in the running client, over the development
// server: the result panel tells the tutorial manager of the end (a clear's
// `FlagIngameClear`, every end's `IngameEnd`), which starts the lesson keyed
// on stage 1-3-0's clear before the clear result shows; a ready item bought
// for the play and an in-game item bought and used during it each reach the
// analytics once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/Error.h"
#include "app/root/Global.h"
#include "client/stage/StageSceneBuilder.h"
#include "client/tutorial/Tutorials.h"
#include "engine/ui/Button.h"
#include "platform/analytics/UlmeterStandIn.h"
#include "popups/stage/items/PopupActiveItemScene.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "rules/map/MapInfoParser.h"
#include "shop/bonus/BonusStagePopups.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "stage/items/PuxsGameItemSlot.h"
#include "skills/button/PuxGameCharacterSkill.h"
#include "support/DevGameServer.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {
namespace {

constexpr std::int32_t kFlagIngameClear = 101;
constexpr std::int32_t kIngameEnd = 14;
// The sample lesson keyed on a clear of stage 1-3-0.
constexpr std::int32_t kClearLesson = 20080;

class StageResultRoadTest : public DevServerRoadFixture {
protected:
    // Every condition the tutorial manager is told of from now on.
    void RecordConditions() {
        TutorialManager* manager = LiveTutorialManager();
        ASSERT_NE(manager, nullptr);
        conditionWatch = manager->CurEventConditionObservable().Subscribe(
            [this](const std::int32_t& condition) {
                conditions.push_back(condition);
                conditionLines.push_back(lines.size());
            });
    }
    int Told(std::int32_t condition) const {
        return static_cast<int>(std::count(conditions.begin(), conditions.end(), condition));
    }
    // The index of the first `condition` told at or after `from`; -1 if none.
    int ToldAt(std::int32_t condition, std::size_t from = 0) const {
        for (std::size_t i = from; i < conditions.size(); ++i)
            if (conditions[i] == condition) return static_cast<int>(i);
        return -1;
    }

    std::vector<std::int32_t> conditions;
    // The log's line count when each condition came.
    std::vector<std::size_t> conditionLines;
    engine::Subscription conditionWatch;
};

TEST_F(StageResultRoadTest, AClearOfStage1_3TellsTheClearAndTheEndAndStartsItsLessonBeforeTheClearResult) {
    StartHost([](ClientHostOptions& o) { o.stage = "1-3-0"; });
    ASSERT_TRUE(ReachTheLobby());
    RecordConditions();
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 8000)) << All();

    EXPECT_EQ(host->Stage()->Outcome().rfind("cleared", 0), 0u) << host->Stage()->Outcome() << "\n" << All();
    // The clear first, then the end, once each.
    EXPECT_EQ(Told(kFlagIngameClear), 1);
    EXPECT_EQ(Told(kIngameEnd), 1);
    const int clear = ToldAt(kFlagIngameClear);
    ASSERT_GE(clear, 0);
    EXPECT_GT(ToldAt(kIngameEnd, static_cast<std::size_t>(clear)), clear);
    // The lesson runs between the play's end and the clear result.
    const std::string lesson = std::to_string(kClearLesson);
    EXPECT_EQ(FirstOutOfOrder({"stage: result Clear", "tutorial: " + lesson + " started",
                               "tutorial: " + lesson + " ended", "popup shown PopupGameResultClear",
                               "stage: back in the lobby"}),
              "")
        << All();
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().tutorialCompletions.count(kClearLesson) > 0; }, 200))
        << "the server hears the lesson done\n"
        << All();
}

// Stage 1-1-0's map with one pill: the placer cannot clear it.
std::string OnePillMap() {
    std::ifstream in(std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "stages/classic-virus.map", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
    EXPECT_TRUE(map);
    if (!map) return {};
    map->rule.playType = 2;
    map->rule.pillMoveLimitCount = 1;
    const auto written = MapInfoParser::WriteMapToBytes(*map);
    return std::string(written.begin(), written.end());
}

TEST_F(StageResultRoadTest, AFailTellsOnlyTheEndBeforeTheContinueOffer) {
    test::DevGameServerScript script;
    script.singleMapData = OnePillMap();
    server->Game()->SetScript(script);
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    RecordConditions();
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 8000)) << All();

    EXPECT_TRUE(Logged("stage: GameEndSig sent (Pillover)")) << All();
    EXPECT_EQ(Told(kFlagIngameClear), 0) << "no clear";
    ASSERT_EQ(Told(kIngameEnd), 1) << All();
    // Told while the play ended, before the offer opened.
    const std::size_t told = conditionLines[static_cast<std::size_t>(ToldAt(kIngameEnd))];
    EXPECT_GE(LineOf("popup shown PopupGameResultContinue"), told) << All();
    EXPECT_TRUE(Logged("popup shown PopupGameResultFail")) << All();
}

// ---- Item analytics ----

namespace devgame = test::devgame;

devgame::UserPropertyData CoinsAndDiamonds(std::int32_t coins, std::int32_t diamonds) {
    devgame::UserPropertyData wallet;
    wallet.set_coins(coins);
    wallet.set_diamonds(diamonds);
    return wallet;
}

// The lesson that opens the in-game capsule, skill and boomerang slots.
constexpr std::int32_t kItemSlotsLesson = 20270;

class StageItemAnalyticsRoadTest : public StageResultRoadTest {
protected:
    // The analytics events named `event` whose body holds every one of `parts`.
    static int Sent(const std::string& event, const std::vector<std::string>& parts) {
        const platform::UlmeterStandIn* analytics = AnalyticsStandIn();
        if (analytics == nullptr) return -1;
        int n = 0;
        for (const std::string& body : analytics->Events(event)) {
            bool all = true;
            for (const std::string& part : parts) all = all && body.find(part) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }
    static PopupBase* TopNamed(const std::string& name) {
        PopupBase* top = Top<PopupBase>();
        return top && top->PopupName() == name ? top : nullptr;
    }
};

// The player picks the pill ready item (900 coins) on the stage-ready popup,
// and during the play buys and uses the skill-full item (1000 coins), which
// fills the gauge and restarts the skill button's full-gauge effect. Each
// step flushes its events.
TEST_F(StageItemAnalyticsRoadTest, AReadyItemAndAnInGameItemAreEachReportedOnceWithTheirFields) {
    ServeLessonRow(kItemSlotsLesson);
    server.reset();
    server.emplace(serverOptions);
    ASSERT_TRUE(server->Start());
    test::DevGameServerScript script;
    script.loginTutorials = {kItemSlotsLesson};
    server->Game()->SetScript(script);
    server->Game()->SetWallets(CoinsAndDiamonds(5000, 50));
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());

    // The ready item, picked while the popup waits for the start.
    bool picked = false;
    auto pick = [&] {
        auto* ready = Top<PopupStageReady>();
        if (!ready || picked) return;
        for (PuxsGameItemSlot* slot : ready->gameObject().GetComponentsInChildren<PuxsGameItemSlot>()) {
            if (slot->ItemType() == proto::ITEM_CODE_MOVECOUNT && slot->btnItemSlot) picked = slot->btnItemSlot->Click();
        }
    };
    const auto playing = [&] {
        const GlobalPlayInfo* play = Global::Inst().PlayInfo();
        return host->Stage()->Pills() >= 1 && play->gameState.Value() == GameState::Play;
    };
    ASSERT_TRUE(RunUntil(playing, 6000, 0, pick)) << All();
    ASSERT_TRUE(picked) << All();
    // The player's hands are the test's from here.
    host->Stage()->Stop();

    // The skill-full slot once its cool-down lets it be tapped, its screen's
    // OK, the purchase's confirmation.
    PuxsGameActiveItemSlot* skillFull = nullptr;
    for (PuxsPanelItemSlot* s : StageSceneParts::Current()->Panel()->activeItemSlots) {
        auto* slot = dynamic_cast<PuxsGameActiveItemSlot*>(s);
        if (slot && slot->ItemCode() == proto::ITEM_CODE_SKILL_FULL) skillFull = slot;
    }
    ASSERT_NE(skillFull, nullptr);
    EXPECT_FALSE(skillFull->IsLocked()) << "its lesson is behind the player";
    PuxGameCharacterSkill* button = StageSceneParts::Current()->Panel()->characterSkill.Get();
    ASSERT_TRUE(button != nullptr && button->maxSpGainEffect.Get() != nullptr);
    ASSERT_FALSE(button->maxSpGainEffect->activeSelf()) << "the gauge is not full yet";
    ASSERT_TRUE(RunUntil([&] { return skillFull->useItemButton->Click() && Top<PopupActiveItemScene>() != nullptr; },
                         400))
        << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupActiveItemScene>()->okButton->Click(); }, 200)) << All();
    ASSERT_TRUE(RunUntil([] { return TopNamed("PopupConfirmItemPurchase") != nullptr; }, 200)) << All();
    ASSERT_TRUE(TopNamed("PopupConfirmItemPurchase")->okButton->Click());
    // Used once the server has counted it and the client has had its answer
    // (the use's own analytics line).
    const std::string skillItem = R"("L_ITEM":11009,)";
    const auto used = [&] {
        return server->Game()->Stats().itemsUsed == 1 && Top<PopupActiveItemScene>() == nullptr &&
               Sent("ITEM", {skillItem, R"("L_RSN":"U_GAME_PLAY")"}) >= 1;
    };
    ASSERT_TRUE(RunUntil(used, 400)) << All();
    EXPECT_TRUE(button->maxSpGainEffect->activeSelf()) << "the full-gauge effect shows again";
    const CharacterInfo& main = Global::Inst().PlayInfo()->User[0].characterInfo[0];
    EXPECT_EQ(main.sp.Value(), main.maxSp.Value());

    // The ready item: bought for the play, then used at its start.
    const std::string movecount = R"("L_ITEM":11004,)";
    EXPECT_EQ(Sent("ITEM", {movecount, R"("L_RSN":"G_BUY_ITEM")", R"("L_ITEM_C":1,)", R"("L_STR1":"1")"}), 1);
    EXPECT_EQ(Sent("ITEM", {movecount, R"("L_RSN":"U_GAME_PLAY")", R"("L_ITEM_C":-1,)"}), 1);
    EXPECT_EQ(Sent("MONEY", {R"("L_MRSN":"U_BUY_READY_ITEM")", R"("L_FMONEY_C":-900)"}), 1);
    // The in-game item: its coins, its purchase and its use.
    EXPECT_EQ(Sent("MONEY", {R"("L_MRSN":"U_BUY_INGAME_ITEM")", R"("L_FMONEY_C":-1000)"}), 1);
    EXPECT_EQ(Sent("ITEM", {skillItem, R"("L_RSN":"G_BUY_ITEM")", R"("L_ITEM_C":1,)"}), 1);
    EXPECT_EQ(Sent("ITEM", {skillItem, R"("L_RSN":"U_GAME_PLAY")", R"("L_ITEM_C":-1,)"}), 1);
}

// The bonus stage after the day's free plays: the player pays its entry in
// diamonds, which the analytics hear once as a diamonds event of the play.
TEST_F(StageItemAnalyticsRoadTest, APaidBonusStageEntryIsReportedOnce) {
    test::DevGameServerScript script;
    script.editNewPlayer = test::DevGameServer::ClearFirstStage;
    script.bonusStageFreePlayed = 99;
    server->Game()->SetScript(script);
    server->Game()->SetWallets(CoinsAndDiamonds(0, 50));
    StartHost([](ClientHostOptions& o) { o.stage = "7-10001-0"; });
    ASSERT_TRUE(ReachTheLobby());
    const auto answer = [] {
        auto* confirm = Top<PopupConfirmPurchase_BonusStage>();
        if (confirm && confirm->btnPurchase) confirm->btnPurchase->Click();
    };
    ASSERT_TRUE(RunUntil([&] { return Global::Inst().PlayInfo()->gameState.Value() == GameState::Play; }, 6000, 0,
                         answer))
        << All();
    EXPECT_EQ(Global::Inst().PlayInfo()->savedBonusStageStatus, BonusStageSatus::Paid);
    EXPECT_EQ(Sent("MONEY", {R"("L_TAG":"FC")", R"("L_MRSN":"U_GAME_PLAY")", R"("L_MRSN_DTL":"")", R"("L_PMONEY_C":-5)"}),
              1)
        << All();
}

// ---- The host's answers on the way into the play ----

struct StopCase {
    const char* name;
    // The server refuses the start with this error; NONE: it never answers.
    devgame::ErrorCode refusal;
    const char* box;
    // The code the box shows.
    int code;
    const char* outcome;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StageStopRoadTest : public StageResultRoadTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StageStopRoadTest, TheHostAnswersTheBoxByItsOkAndNamesItsCode) {
    const StopCase& c = GetParam();
    test::DevGameServerScript script;
    script.answerSingleRooms = c.refusal != devgame::NONE;
    script.singleRoomError = c.refusal;
    server->Game()->SetScript(script);
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 8000)) << All();

    const std::string code = Error(c.code).DisplayCode();
    EXPECT_EQ(Count(std::string("stage: box ") + c.box + " code " + code + ": OK"), 1) << All();
    EXPECT_EQ(host->Stage()->Outcome(), std::string(c.outcome) + ", code " + code);
    EXPECT_EQ(Count("state CountDown"), 0) << "no play began\n" << All();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, StageStopRoadTest,
    ::testing::Values(StopCase{"Refused", devgame::INVALID_REQUEST_PARAMETER, "PopupMsgErrorBox",
                               static_cast<int>(devgame::INVALID_REQUEST_PARAMETER), "the start was refused"},
                      StopCase{"Unanswered", devgame::NONE, "PopupMsgErrorBox", static_cast<int>(devgame::TIMEOUT),
                               "a time-out box"}),
    [](const auto& info) { return std::string(info.param.name); });

// A player without hearts: the start asks to buy some, the host takes the
// box's OK to the heart shop and closes it, and no room is asked for.
TEST_F(StageResultRoadTest, WithoutHeartsTheHostGoesToTheHeartShopAndClosesIt) {
    test::DevGameServerScript script;
    devgame::UserHeartsData none;
    none.set_hearts(0);
    none.set_remainingtime(1200);
    script.newPlayerHearts = none;
    server->Game()->SetScript(script);
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 8000)) << All();

    const std::size_t start = LineOf("stage: start on PopupStageReady");
    const std::size_t box = LineOf("stage: box PopupMsgBox code none: OK");
    const std::size_t shop = LineOf("stage: heart shop closed, no hearts to start with");
    EXPECT_LT(start, box) << All();
    EXPECT_LT(box, shop) << All();
    EXPECT_LE(shop, lines.size()) << All();
    EXPECT_EQ(host->Stage()->Outcome(), "no hearts to start with");
    EXPECT_EQ(server->Game()->Stats().singleRooms, 0) << "no room was asked for\n" << All();
    EXPECT_EQ(Count("state CountDown"), 0) << All();
}

}  // namespace
}  // namespace tavor
