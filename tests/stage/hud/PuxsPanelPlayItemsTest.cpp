// The panel's start-time item effects, the items of the start directing,
// the pause menu, the in-play buttons and the item slots.
#include <gtest/gtest.h>

#include "assets/sound/SoundKeys.h"
#include "stage/hud/PanelFixture.h"

namespace tavor::test {
namespace {

// Item tests that drive ApplyItem directly. Prepare has already run the ready preparation to its
// end, so the frames RunItem counts belong to the one item under test.
class PanelItemsTest : public PanelFixture {
protected:
    // Starts ApplyItem on the panel; the frames until it ended (-1: never).
    int RunItem(proto::ItemCode code, float value, double frame = kFrame, int limit = 64 * 10) {
        // The task is asked before each frame whether it still runs, so an item that finishes
        // inside StartTask gives 0, and one that waits 1.5 s gives 96 at 1/64 s a frame. Tests
        // compare these counts exactly.
        const auto task = panel->StartTask(panel->ApplyItem(code, value));
        auto& tasks = engine::Engine::Instance().tasks();
        for (int i = 0; i < limit; ++i) {
            if (!tasks.IsRunning(task)) return i;
            engine::Engine::Instance().RunFrames(1, frame);
        }
        // The loop checks before stepping, so a task that ends in the very last frame is caught
        // here and reported as `limit`, not as -1.
        return tasks.IsRunning(task) ? -1 : limit;
    }
    PuxGameLogic& Logic() { return board->gameLogic; }
    // Lays the viruses side by side from 0 along the first coordinate, all red. Callers pass at
    // most 3, which fits the 6 by 8 map; 0 gives a board with nothing for an item to hit.
    static MapInfo VirusMap(int viruses) {
        StageMapBuilder b(6, 8);
        b.Id("1-1-0").Type(proto::GAME_MAP_TYPE_STAGE, 1);
        for (int i = 0; i < viruses; ++i) b.Virus(i, 0, proto::COLOR_TYPE_RED);
        return b.Build();
    }
};

// One row of the text table. `name` becomes the test's suffix, so it must be unique and hold just
// letters, digits or underscores; PrintTo makes a failure show that name instead of raw bytes.
struct ValueTextCase {
    const char* name;
    proto::ItemCode code;
    float value;
    const char* text;
    friend void PrintTo(const ValueTextCase& row, std::ostream* os) { *os << row.name; }
};

// Needs no engine, board or panel, because ItemValueToString is called on the class itself.
class PanelValueTextTest : public ::testing::TestWithParam<ValueTextCase> {};

TEST_P(PanelValueTextTest, ReadsAsTheItemShowsIt) {
    const auto& c = GetParam();
    EXPECT_EQ(PuxsPanelPlay::ItemValueToString(c.code, c.value), c.text);
}

// Score bonuses arrive as percent already (10 gives +10%), while skill values are fractions
// multiplied by 100: 0.257 becomes 25.7 and is cut to 25, not rounded to 26. Codes without a text
// of their own read x1 whatever the value, as 3 and 7 show.
INSTANTIATE_TEST_SUITE_P(
    Items, PanelValueTextTest,
    ::testing::Values(ValueTextCase{"TimeplusWhole", proto::ITEM_CODE_TIMEPLUS, 5.0f, "+5"},
                      ValueTextCase{"MovecountFraction", proto::ITEM_CODE_MOVECOUNT, 2.5f, "+2.5"},
                      ValueTextCase{"BonusCoin", proto::ITEM_CODE_BONUS_COIN, 100.0f, "+100"},
                      ValueTextCase{"BonusScorePercent", proto::ITEM_CODE_BONUS_SCORE, 10.0f, "+10%"},
                      ValueTextCase{"SkillMaxTimesHundred", proto::ITEM_CODE_SKILL_MAX, 0.5f, "+50%"},
                      ValueTextCase{"SkillFullTruncated", proto::ITEM_CODE_SKILL_FULL, 0.257f, "+25%"},
                      ValueTextCase{"ShellCount", proto::ITEM_CODE_SHELL, 3.0f, "x1"},
                      ValueTextCase{"UnknownCode", proto::ITEM_CODE_HEART, 7.0f, "x1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Timeplus 10 adds one second per 0.02 s (10 s over 0.2 s), then waits
// 1.5 s. Frames of 1 ms: each wait may take one frame more than its length.
TEST_F(PanelItemsTest, TimeplusAddsTenSecondsOverAFifthOfASecondThenWaits) {
    Prepare(BareMap());
    // Game time is in milliseconds: 60000 plus ten steps of 1000 gives the 70000 expected at the
    // end.
    playInfo->SetGameTime(60000);
    const auto task = panel->StartTask(panel->ApplyItem(proto::ITEM_CODE_TIMEPLUS, 10.0f));
    std::vector<int> adds;
    std::int64_t last = playInfo->gameTime;
    int end = -1;
    for (int i = 1; i <= 2000; ++i) {
        engine::Engine::Instance().RunFrames(1, 0.001);
        if (playInfo->gameTime != last) {
            // Checking the size of each change proves that the seconds arrive one by one; a single
            // jump of 10000 would reach the same total.
            EXPECT_EQ(playInfo->gameTime - last, 1000);
            last = playInfo->gameTime;
            adds.push_back(i);
        }
        // Asked after the frame has run, so `end` is the frame in which the task finished. If it
        // never finishes, `end` stays -1 and the difference checked below turns negative and
        // fails.
        if (!engine::Engine::Instance().tasks().IsRunning(task)) {
            end = i;
            break;
        }
    }
    EXPECT_EQ(playInfo->gameTime, 70000);
    ASSERT_EQ(adds.size(), 10u);
    // Ten waits of 0.02 s are 200 frames of 1 ms, and one extra frame per wait makes 210 at most.
    // With up to 1501 more for the closing wait that is 1711, within the loop's 2000.
    EXPECT_GE(adds.back(), 200);
    EXPECT_LE(adds.back(), 210);
    EXPECT_GE(end - adds.back(), 1500);
    EXPECT_LE(end - adds.back(), 1501);
    // The effect is shown once for the whole item, not once per added second.
    EXPECT_EQ(limit.extraEffects, 1);
}

TEST_F(PanelItemsTest, TimeplusZeroAddsNothingAndStillWaits) {
    Prepare(BareMap());
    playInfo->SetGameTime(30000);
    // With no seconds to add there are no 0.02 s steps, leaving exactly the closing wait of 96
    // frames.
    EXPECT_EQ(RunItem(proto::ITEM_CODE_TIMEPLUS, 0.0f), FramesOf(1.5));
    EXPECT_EQ(playInfo->gameTime, 30000);
}

TEST_F(PanelItemsTest, MovecountAddsPillsAndShowsTheLimitEffect) {
    Prepare(BareMap());
    playInfo->User[0].moveCountLimit.SetValue(20);
    // The value is truncated: 3.7 adds 3 moves to the 20, giving 23.
    EXPECT_EQ(RunItem(proto::ITEM_CODE_MOVECOUNT, 3.7f), FramesOf(1.5));
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 23);
    EXPECT_EQ(limit.extraEffects, 1);
}

// `value` is a share of the gauge, `expectedSp` the points it should leave when the maximum is
// 200.
struct SkillCase {
    const char* name;
    float value;
    float expectedSp;
    friend void PrintTo(const SkillCase& row, std::ostream* os) { *os << row.name; }
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's and make the class ambiguous.
class PanelSkillItemTest : public PanelItemsTest, public ::testing::WithParamInterface<SkillCase> {};

// 0 and anything from 1 up fill the gauge; a fraction fills its part.
TEST_P(PanelSkillItemTest, FillsTheMainCharactersSkillPoints) {
    Prepare(BareMap());
    auto& main = playInfo->User[0].characterInfo[0];
    main.maxSp.SetValue(200.0f);
    // A start other than 0 tells setting from adding: a half must leave 0.5 * 200 = 100, not 110.
    // It also shows that the value 0 really fills the gauge and doesn't leave it as it was.
    main.sp.SetValue(10.0f);
    EXPECT_EQ(RunItem(proto::ITEM_CODE_SKILL_MAX, GetParam().value), FramesOf(1.5));
    EXPECT_FLOAT_EQ(main.sp.Value(), GetParam().expectedSp);
}

// 2.5 would come to 500 points if simply multiplied, so that row checks that the gauge stops at
// its maximum of 200.
INSTANTIATE_TEST_SUITE_P(Values, PanelSkillItemTest,
                         ::testing::Values(SkillCase{"Zero", 0.0f, 200.0f}, SkillCase{"One", 1.0f, 200.0f},
                                           SkillCase{"AboveOne", 2.5f, 200.0f}, SkillCase{"Half", 0.5f, 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelItemsTest, RainbowPillsReplaceOnlyTheFirstFixedPill) {
    Prepare(BareMap());
    const MapInfo::FixedPill red{proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE};
    const MapInfo::FixedPill rainbow{proto::COLOR_TYPE_RAINBOW, proto::COLOR_TYPE_RAINBOW};
    const MapInfo::FixedPill half{proto::COLOR_TYPE_RAINBOW, proto::COLOR_TYPE_NONE};
    // Two equal pills, so a replacement that touched the second one as well would show up in the
    // comparison.
    playInfo->fixedPills = {red, red};
    EXPECT_EQ(RunItem(proto::ITEM_CODE_RAINBOW_PILL, 1.0f), 0);
    EXPECT_EQ(playInfo->fixedPills, (std::vector<MapInfo::FixedPill>{rainbow, red}));
    // With no fixed pill to replace, the item has to add one, so the list goes from empty to a
    // single half rainbow.
    playInfo->fixedPills.clear();
    EXPECT_EQ(RunItem(proto::ITEM_CODE_ADVENTURE_RAINBOW_PILL_HALF, 1.0f), 0);
    EXPECT_EQ(playInfo->fixedPills, std::vector<MapInfo::FixedPill>{half});
}

// A count of 0 means the task ended inside StartTask, without the 1.5 s wait that other items
// finish with. The score and coin bonuses still have a display text, but change nothing here.
TEST_F(PanelItemsTest, ItemsWithoutEffectEndAtOnce) {
    Prepare(BareMap());
    EXPECT_EQ(RunItem(proto::ITEM_CODE_BONUS_SCORE, 10.0f), 0);
    EXPECT_EQ(RunItem(proto::ITEM_CODE_BONUS_COIN, 10.0f), 0);
    EXPECT_EQ(RunItem(proto::ITEM_CODE_CAPSULE_DEL, 1.0f), 0);
}

TEST_F(PanelItemsTest, RainbowGaugeFillAddsCombos) {
    Prepare(BareMap());
    // Truncated like the move count: 3.9 adds 3 combos.
    EXPECT_EQ(RunItem(proto::ITEM_CODE_ADVENTURE_RAINBOW_GAUGE_FILL, 3.9f), FramesOf(1.5));
    EXPECT_EQ(combo->GetComboCount(), 3);
}

// `viruses` is how many the map starts with; the last two numbers are the help blocks and viruses
// expected once the item has ended.
struct HelpCase {
    const char* name;
    int viruses;
    float value;
    int helpBlocks;
    int virusesLeft;
    friend void PrintTo(const HelpCase& row, std::ostream* os) { *os << row.name; }
};

class PanelHelpBlockTest : public PanelItemsTest, public ::testing::WithParamInterface<HelpCase> {};

// Existing viruses are changed (value truncated); with none, new help blocks
// are placed while k - 1 < value, so 2.5 places three.
TEST_P(PanelHelpBlockTest, ChangesVirusesOrPlacesNewBlocks) {
    const auto& c = GetParam();
    Prepare(VirusMap(c.viruses));
    EXPECT_EQ(RunItem(proto::ITEM_CODE_SHELL, c.value), FramesOf(1.5));
    EXPECT_EQ(Logic().GetBlockCount(proto::BLOCK_TYPE_HELP_SHELL), c.helpBlocks);
    EXPECT_EQ(Logic().GetNumOfVirusesInMap(), c.virusesLeft);
    // One sound for the whole item, however many blocks it made.
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_GAME_PUXS::Create_HelpBlock)), 1);
}

// On three viruses 2.5 is cut to 2, leaving 3 - 2 = 1. On none, k = 1, 2 and 3 pass (0, 1 and 2
// are below 2.5) and k = 4 doesn't, so three are placed. On one virus a value of 3 changes that
// one and places no new blocks to make up the rest.
INSTANTIATE_TEST_SUITE_P(Values, PanelHelpBlockTest,
                         ::testing::Values(HelpCase{"TwoAndAHalfOnThreeViruses", 3, 2.5f, 2, 1},
                                           HelpCase{"TwoAndAHalfOnNoViruses", 0, 2.5f, 3, 0},
                                           HelpCase{"ThreeOnOneVirus", 1, 3.0f, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelItemsTest, PlacedHelpBlocksShareOneColourOnTheLowestLine) {
    // Must be set before Prepare, which is where the panel is handed the services. Returning 0
    // fixes the line the blocks are expected on.
    services.findLowerMostLine = [] { return 0; };
    Prepare(VirusMap(0));
    // The frame count is dropped, as this test is about where the blocks land. The map has no
    // viruses, so the item takes the placing path, and 2.0 places two: 0 and 1 are below 2, 2 is
    // not.
    RunItem(proto::ITEM_CODE_FLOWER, 2.0f);
    const std::vector<proto::BlockType> flower{proto::BLOCK_TYPE_HELP_FLOWER};
    const auto cells = Logic().FindBlock(&flower, PuxGameLogic::GetAllStatus());
    // Stops the test here if the count is wrong, since the lines below index both cells.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].y, 0);
    EXPECT_EQ(cells[1].y, 0);
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_GAME_PUX::Gimmick_Bomb_1)), 1);
}

TEST_F(PanelItemsTest, OneBlockDelBreaksThatManyVirusesWithItsEffect) {
    auto* effectTemplate = engine::Engine::Instance().CreateObject("DelBlockEffect");
    // Starts inactive, so the active effect found at the end must have been switched on by the
    // item.
    effectTemplate->SetActive(false);
    panel->delBlockItemEffectTemplate = effectTemplate;
    Prepare(VirusMap(3));
    // 0.24 s is 15.36 frames, rounded up to 16, plus 96 for the closing wait. The short wait
    // counts once although two viruses break, so it is not paid per virus.
    EXPECT_EQ(RunItem(proto::ITEM_CODE_ONE_BLOCK_DEL, 2.0f), FramesOf(0.24) + FramesOf(1.5));
    EXPECT_EQ(Logic().GetNumOfVirusesInMap(), 1);
    ASSERT_NE(panel->DelBlockItemEffect(), nullptr);
    EXPECT_TRUE(panel->DelBlockItemEffect()->activeSelf());
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_GAME_PUX::Active_Item_Bomb)), 1);
}

TEST_F(PanelItemsTest, OneBlockDelOfZeroOrOnAnEmptyBoardEndsAtOnce) {
    Prepare(VirusMap(2));
    // Unlike a Timeplus of 0, which still waits 1.5 s, this item skips its waits when there is
    // nothing to break.
    EXPECT_EQ(RunItem(proto::ITEM_CODE_ONE_BLOCK_DEL, 0.0f), 0);
    EXPECT_EQ(Logic().GetNumOfVirusesInMap(), 2);
    // Starts the same panel again on a new map, this time with a usable value but no virus to hit.
    Prepare(VirusMap(0));
    EXPECT_EQ(RunItem(proto::ITEM_CODE_ONE_BLOCK_DEL, 1.0f), 0);
}

// The ready items in list order, a listed twice item twice, a code without
// a master row skipped; then 0.65 s before the assistant phase.
TEST_F(PanelItemsTest, ReadyItemsAreAppliedAndReportedInListOrder) {
    // The score bonus alone gets a row. MOVECOUNT is listed without one, so its skipping shows in
    // the moves staying at 20 and in its absence from the events.
    items.rows[proto::ITEM_CODE_BONUS_SCORE].set_itemvalue(10);
    playInfo->inGameApplyItem = {proto::ITEM_CODE_BONUS_SCORE, proto::ITEM_CODE_MOVECOUNT, proto::ITEM_CODE_BONUS_SCORE};
    Prepare(BareMap());
    playInfo->User[0].moveCountLimit.SetValue(20);
    playInfo->SetGameState(GameState::MissionCheck);
    EXPECT_TRUE(panel->IsApplyItem());
    // Each wait is rounded up by itself: 128 + 1 + 160 + 64 + 42 + 7 = 402 frames. Rounding the
    // summed 6.25 s once would give 401 and fail the check one frame before the end.
    const int expected =
        FramesOf(1.0) * 2 + 1 + FramesOf(2.5) + FramesOf(1.0) + FramesOf(0.65) + FramesOf(0.1);
    // Stopping one frame short and then stepping once pins the change to CountDown to an exact
    // frame.
    Step(expected - 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::MissionCheck);
    Step();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::CountDown);
    const MapInfo& map = *playInfo->PuxMapData;
    // Reason 12: U_GAME_PLAY.
    const std::string item = "stage item 12 " + std::to_string(proto::ITEM_CODE_BONUS_SCORE) + " 1 " +
                             std::to_string(map.worldIndex) + " " + std::to_string(map.chapterIndex) + " " +
                             std::to_string(map.mapType);
    // The events are flushed once after the last item, not after each one.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{item, item, "flush"}));
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 20);
    EXPECT_FALSE(panel->IsApplyItem());
}

// The fail bonus: its speech bubble until the player closes it, the notice
// for 3 s, then the item.
TEST_F(PanelItemsTest, FailBonusWaitsForItsBubbleThenAppliesTheItem) {
    auto* text = engine::Engine::Instance().CreateObject("FailText")->AddComponent<engine::Text>();
    auto* notice = engine::Engine::Instance().CreateObject("FailNotice");
    notice->SetActive(false);
    panel->failureBonusItemText = text;
    panel->FailureBonusItemAnimation = notice;
    playInfo->failBonusItem.set_itemid(proto::ITEM_CODE_MOVECOUNT);
    playInfo->failBonusItem.set_appliedvalue(5.0f);
    // No random box item, so the fail bonus is the one bonus in this run.
    playInfo->randomBoxItem.set_itemid(proto::ITEM_CODE_NONE);
    Prepare(BareMap());
    playInfo->User[0].moveCountLimit.SetValue(10);
    playInfo->SetGameState(GameState::MissionCheck);
    // The same opening as with ready items, 353 frames, plus the frame in which the bubble
    // appears.
    Step(FramesOf(1.0) * 2 + 1 + FramesOf(2.5) + FramesOf(1.0) + 1);
    EXPECT_EQ(tutorial.bubbleTexts, std::vector<std::string>{"Popup_Event.Event_ContinuousFail"});
    // 640 frames pass with the bubble left open and nothing moves on, so the wait ends by closing
    // it and not by a timer.
    Step(FramesOf(10.0));
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::MissionCheck);
    tutorial.CloseBubble();
    Step(1);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(text->text, "+5");
    // 3 s is 192 frames: after 191 the notice is still up, and the next frame hides it and has
    // already added the 5 moves.
    Step(FramesOf(3.0) - 1);
    EXPECT_TRUE(notice->activeSelf());
    Step(1);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 15);
    // 96 + 7 = 103 frames. This test lists no ready items, and the 0.65 s wait that follows them
    // is not in the sum.
    EXPECT_EQ(StepUntil([&] { return playInfo->gameState.Value() == GameState::CountDown; }),
              FramesOf(1.5) + FramesOf(0.1));
}

// Puts real buttons on the panel before Prepare runs OnStart, so tests can click through them as a
// player would.
class PanelButtonsTest : public PanelItemsTest {
protected:
    void SetUp() override {
        PanelItemsTest::SetUp();
        pause = engine::Engine::Instance().CreateObject("Pause")->AddComponent<engine::Button>();
        hint = engine::Engine::Instance().CreateObject("Hint")->AddComponent<engine::Button>();
        panel->btnPause = pause;
        panel->hintButton = hint;
    }
    engine::Button* pause = nullptr;
    engine::Button* hint = nullptr;
};

TEST_F(PanelButtonsTest, PauseOpensTheMenuAndSendsGamePause) {
    Prepare(BareMap());
    playInfo->SetGameState(GameState::Play);
    ASSERT_TRUE(pause->Click());
    // The menu gets the field that Prepare passed to the ready preparation.
    EXPECT_EQ(popups.pauseMenus, std::vector<PuxGameField*>{field});
    ASSERT_EQ(Pauses().size(), 1u);
    EXPECT_TRUE(Pauses()[0].ispause());
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_COMMON::Click_1)), 1);
}

TEST_F(PanelButtonsTest, PauseDuringATutorialOrAfterTheMissionsOnlyClicks) {
    Prepare(BareMap());
    playInfo->SetGameState(GameState::Play);
    tutorial.onTutorial.SetValue(true);
    // Called directly because the button is not interactable in these states, so a click would not
    // reach the check inside ShowPauseMenu.
    panel->ShowPauseMenu();
    // Cleared again so that the second call is refused for the finished missions alone.
    tutorial.onTutorial.SetValue(false);
    mission.allClear = true;
    panel->ShowPauseMenu();
    EXPECT_TRUE(popups.pauseMenus.empty());
    EXPECT_TRUE(Pauses().empty());
    // The click sound plays on both refused calls; just the menu and the message are held back.
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_COMMON::Click_1)), 2);
}

// Both buttons only in Play with missions open and no tutorial running.
TEST_F(PanelButtonsTest, ButtonsFollowStateTutorialAndMissions) {
    Prepare(BareMap());
    playInfo->SetGameState(GameState::CountDown);
    EXPECT_FALSE(pause->interactable);
    playInfo->SetGameState(GameState::Play);
    EXPECT_TRUE(pause->interactable);
    EXPECT_TRUE(hint->interactable);
    tutorial.onTutorial.SetValue(true);
    EXPECT_FALSE(pause->interactable);
    tutorial.onTutorial.SetValue(false);
    EXPECT_TRUE(hint->interactable);
    playInfo->SetGameState(GameState::Pause);
    EXPECT_FALSE(pause->interactable);
    // Set by plain assignment, unlike the tutorial property, so the change of state after it is
    // what brings the buttons up to date.
    mission.allClear = true;
    playInfo->SetGameState(GameState::Play);
    EXPECT_FALSE(pause->interactable);
    EXPECT_FALSE(panel->GetPauseInteractable());
}

TEST_F(PanelButtonsTest, HintClickRearmsTheImageHintWhileMissionsAreOpen) {
    Prepare(BareMap());
    playInfo->SetGameState(GameState::Play);
    ASSERT_TRUE(hint->Click());
    EXPECT_EQ(tutorial.resets, (std::vector<std::pair<std::int32_t, std::int32_t>>{{kTutorialImageHint, 0}}));
    ASSERT_EQ(tutorial.needConditions.size(), 1u);
    EXPECT_EQ(tutorial.needConditions[0].kind, kActionClickIngameHintButton);
    mission.allClear = true;
    panel->ShowPauseMenu();
    // Forced on so that the click gets past the button itself; the unchanged reset count then
    // shows that the handler checks the missions too.
    hint->interactable = true;
    hint->Click();
    EXPECT_EQ(tutorial.resets.size(), 1u);
}

// The hint shows only on maps without in-game items; the item area and the
// launch pad's right part follow the list.
TEST_F(PanelButtonsTest, HintAndItemAreaFollowTheStagesItems) {
    auto* area = engine::Engine::Instance().CreateObject("ItemArea");
    panel->itemArea = area;
    panel->launchPads = {engine::Engine::Instance().CreateObject("PadL")->AddComponent<engine::Image>(),
                         engine::Engine::Instance().CreateObject("PadR")->AddComponent<engine::Image>()};
    // Index 0 is the picture for stages with items, index 1 for those without; of the pads, index
    // 1 is the right one.
    panel->launchPadRightBGSprites = {engine::Sprite::Create("WithItems"), engine::Sprite::Create("NoItems")};
    activeItems = std::vector<proto::ItemCode>{proto::ITEM_CODE_ONE_BLOCK_DEL};
    Prepare(BareMap());
    EXPECT_FALSE(hint->gameObject().activeSelf());
    EXPECT_TRUE(area->activeSelf());
    EXPECT_EQ(panel->launchPads[1]->sprite.name(), "WithItems");
    // The service reads this field when it is called, so the second Prepare sees the new list. An
    // empty list means a stage without items, which differs from having no list at all.
    activeItems = std::vector<proto::ItemCode>{};
    Prepare(BareMap());
    EXPECT_TRUE(hint->gameObject().activeSelf());
    EXPECT_FALSE(area->activeSelf());
    EXPECT_EQ(panel->launchPads[1]->sprite.name(), "NoItems");
}

TEST_F(PanelButtonsTest, ASecondStartDoesNotDoubleTheClicks) {
    Prepare(BareMap());
    // Prepare has already started the panel once. Handlers added a second time would turn one
    // click into two menus and two messages.
    panel->OnStart();
    playInfo->SetGameState(GameState::Play);
    ASSERT_TRUE(pause->Click());
    EXPECT_EQ(popups.pauseMenus.size(), 1u);
    EXPECT_EQ(Pauses().size(), 1u);
}

// Two slots and a stock of 4 for a single item, so tests can tell a filled slot, an unheld item
// and an item beyond the last slot apart.
class PanelSlotsTest : public PanelItemsTest {
protected:
    void SetUp() override {
        PanelItemsTest::SetUp();
        panel->activeItemSlots = {&slots[0], &slots[1]};
        items.held[proto::ITEM_CODE_CAPSULE_DEL] = 4;
    }
    RecordingPanelItemSlot slots[2];
};

// Items beyond the last slot are ignored; the counts are the player's.
TEST_F(PanelSlotsTest, SlotsTakeTheStagesItemsInOrder) {
    // Three items for two slots. The second is not in the player's stock, so its count must come
    // out as 0.
    activeItems = std::vector<proto::ItemCode>{proto::ITEM_CODE_CAPSULE_DEL, proto::ITEM_CODE_SKILL_FULL,
                                               proto::ITEM_CODE_ONE_BLOCK_DEL};
    // Opens the first item and not the second, so one list shows both an unlocked and a locked
    // slot.
    tutorial.cleared = {kTutorialDemoBombItem};
    Prepare(BareMap());
    EXPECT_EQ(slots[0].code, proto::ITEM_CODE_CAPSULE_DEL);
    EXPECT_EQ(slots[0].count, 4);
    EXPECT_FALSE(slots[0].locked);
    EXPECT_EQ(slots[1].code, proto::ITEM_CODE_SKILL_FULL);
    EXPECT_EQ(slots[1].count, 0);
    EXPECT_TRUE(slots[1].locked);
    ASSERT_EQ(slots[0].inits.size(), 1u);
    ASSERT_EQ(tutorial.needConditions.size(), 1u);
    EXPECT_EQ(tutorial.needConditions[0].kind, kNeedOpenedIngameItemCount);
    EXPECT_EQ(tutorial.needConditions[0].on, 1);
    // The reported count is the length of the stage's list, 3, including the item that found no
    // slot.
    EXPECT_EQ(tutorial.needConditions[0].count, 3);
}

// `cleared` is the one tutorial already done, with 0 standing for none.
struct LockCase {
    const char* name;
    proto::ItemCode code;
    std::int32_t cleared;
    bool locked;
    friend void PrintTo(const LockCase& row, std::ostream* os) { *os << row.name; }
};

class PanelSlotLockTest : public PanelSlotsTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(PanelSlotLockTest, LocksUntilItsTutorialIsCleared) {
    activeItems = std::vector<proto::ItemCode>{GetParam().code};
    if (GetParam().cleared) tutorial.cleared = {GetParam().cleared};
    Prepare(BareMap());
    EXPECT_EQ(slots[0].locked, GetParam().locked);
}

// CAPSULE_DEL is opened by either of two tutorials, ONE_BLOCK_DEL not by the bomb and potion one
// but by its own. TIMEPLUS has no tutorial to wait for and is open with nothing cleared.
INSTANTIATE_TEST_SUITE_P(
    Tutorials, PanelSlotLockTest,
    ::testing::Values(LockCase{"CapsuleDelNothingCleared", proto::ITEM_CODE_CAPSULE_DEL, 0, true},
                      LockCase{"CapsuleDelBombCleared", proto::ITEM_CODE_CAPSULE_DEL, kTutorialDemoBombItem, false},
                      LockCase{"CapsuleDelBombAndPotionCleared", proto::ITEM_CODE_CAPSULE_DEL,
                               kTutorialDemoBombAndPotionItem, false},
                      LockCase{"OneBlockDelOtherCleared", proto::ITEM_CODE_ONE_BLOCK_DEL,
                               kTutorialDemoBombAndPotionItem, true},
                      LockCase{"OneBlockDelItsOwnCleared", proto::ITEM_CODE_ONE_BLOCK_DEL,
                               kTutorialDemoOneBlockDelItem, false},
                      LockCase{"BoomerangItsOwnCleared", proto::ITEM_CODE_BOOMERANG, kTutorialDemoBoomerang, false},
                      LockCase{"TimeplusNeverLocked", proto::ITEM_CODE_TIMEPLUS, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// `activeItems` stays unset here, so the service returns no list: the slots are not touched at all
// and the tutorial hears of no item count.
TEST_F(PanelSlotsTest, NoItemListLeavesTheSlotsAndReportsNothing) {
    Prepare(BareMap());
    EXPECT_EQ(slots[0].sets, 0);
    EXPECT_TRUE(slots[0].inits.empty());
    EXPECT_TRUE(tutorial.needConditions.empty());
}

TEST_F(PanelSlotsTest, ItemUpdatesRefreshTheSlotsWhileThePanelIsActive) {
    engine::ReactiveProperty<bool> updateGameItem{false};
    services.updateGameItem = &updateGameItem;
    activeItems = std::vector<proto::ItemCode>{proto::ITEM_CODE_CAPSULE_DEL};
    Prepare(BareMap());
    // Prepare has already filled the slot, so refreshes are counted from here and not from 0.
    const int before = slots[0].sets;
    updateGameItem.SetValue(true);
    // Going back to false refreshes too: the change itself counts, not the value, hence two more
    // sets.
    updateGameItem.SetValue(false);
    EXPECT_EQ(slots[0].sets, before + 2);
    panel->gameObject().SetActive(false);
    // A real change from false to true, so the count staying the same is due to the inactive panel
    // and not to an unchanged value.
    updateGameItem.SetValue(true);
    EXPECT_EQ(slots[0].sets, before + 2);
}

}  // namespace
}  // namespace tavor::test
