/*
 * Drives a stage's mission panel from map to game end. A test builds a map with missions, Init
 * spreads the targets over the panel's blocks, and Break feeds in one broken piece and returns the
 * block that took it, or null. A lone target goes to Single(), while several fill Block(0) to
 * Block(2) in order. Counts drop at the break itself, but texts, check marks and the usual start
 * of the clear check wait for RefreshMissionCount. That check then watches the board, the tutorial
 * and the game state over the following frames, so tests advance time with Frames. The
 * parameterised suites cover positions and colour pictures.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "stage/missions/MissionFixture.h"

namespace tavor::test {
namespace {

using MB = MapInfo::MissionBlock;

constexpr auto kRed = proto::COLOR_TYPE_RED;
constexpr auto kBlue = proto::COLOR_TYPE_BLUE;
constexpr auto kYellow = proto::COLOR_TYPE_YELLOW;
constexpr auto kVirus = proto::BLOCK_TYPE_VIRUS;
constexpr auto kMoveVirus = proto::BLOCK_TYPE_MOVE_VIRUS;

using PuxsGameMissionTest = MissionFixture;

TEST_F(PuxsGameMissionTest, AllVirusCountsStartAndRegenerationVirusesAndZeroReadsQuestionMark) {
    // The two arguments are start viruses and viruses that regenerate later; the target is their
    // sum, 12 + 8 = 20.
    Init(VirusMap(12, 8).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    ASSERT_TRUE(Single()->IsShown());
    EXPECT_EQ(Text(Single()), "x20");
    EXPECT_EQ(Single()->missionType(), proto::MISSION_TYPE_ALL_VIRUS);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Block(i)->IsShown());

    // A target of zero is unknown rather than finished: the block reads "x?" and stays uncleared.
    Init(VirusMap(0, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    EXPECT_EQ(Text(Single()), "x?");
    EXPECT_FALSE(Single()->IsCleared);
}

TEST_F(PuxsGameMissionTest, AllVirusCountsVirusesThatBreakThroughOnly) {
    Init(VirusMap(12, 8).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    EXPECT_EQ(Break(kVirus, kRed), Single());
    // The count runs from 20 through this break, the helmet-off virus and the dusty moving virus:
    // 19, 18, 17. The breaks that return null leave it alone.
    EXPECT_EQ(Single()->missionCount(), 19);
    // A helmet still on, or a virus with hit points left, does not count.
    EXPECT_EQ(Break(kVirus, kRed, proto::BLOCK_STATUS_HELMET), nullptr);
    EXPECT_EQ(Break(kVirus, kRed, proto::BLOCK_STATUS_NONE, 2), nullptr);
    // A helmet that came off, dust and a cloud do not hinder.
    EXPECT_EQ(Break(kVirus, kRed, proto::BLOCK_STATUS_HELMET_OFF), Single());
    EXPECT_EQ(Break(kMoveVirus, kBlue, proto::BLOCK_STATUS_DUST), Single());
    EXPECT_EQ(Break(proto::BLOCK_TYPE_PILL_ONE, kRed), nullptr);
    EXPECT_EQ(Single()->missionCount(), 17);
    // The text follows when the trail lands.
    EXPECT_EQ(Text(Single()), "x20");
    // Until this call the block holds 17 but still shows "x20", so code that needs the true number
    // must read missionCount() and not the text.
    panel->RefreshMissionCount();
    EXPECT_EQ(Text(Single()), "x17");
}

TEST_F(PuxsGameMissionTest, SelectVirusCountsItsColourOnly) {
    // An entry gives block type, colour, status and count. The target is the entry's own 3,
    // although the map holds just two viruses.
    Init(VirusMap(2, 0).Mission(proto::MISSION_TYPE_SELECT_VIRUS, {MB{kVirus, kBlue, proto::BLOCK_STATUS_NONE, 3}}).Build());
    EXPECT_EQ(Break(kVirus, kRed), nullptr);
    EXPECT_EQ(Break(kMoveVirus, kBlue), Single());
    EXPECT_EQ(Single()->missionCount(), 2);
    EXPECT_EQ(Single()->colorType(), kBlue);
}

TEST_F(PuxsGameMissionTest, OnlyTheFirstMatchingBlockCountsEvenOnceCleared) {
    // Two targets move the display from the single block to the row. A red virus matches both of
    // them, which is what makes the order of the blocks matter here.
    Init(VirusMap(4, 0)
             .Mission(proto::MISSION_TYPE_ALL_VIRUS)
             .Mission(proto::MISSION_TYPE_SELECT_VIRUS, {MB{kVirus, kRed, proto::BLOCK_STATUS_NONE, 5}})
             .Build());
    ASSERT_TRUE(Block(0)->IsShown());
    ASSERT_TRUE(Block(1)->IsShown());
    EXPECT_FALSE(Single()->IsShown());
    EXPECT_EQ(Block(0)->missionCount(), 4);
    // Four breaks bring the first block from 4 to 0. The second wants red viruses too, yet stays
    // at 5 because the search stops at the first match.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Break(kVirus, kRed), Block(0));
    EXPECT_TRUE(Block(0)->IsCleared);
    EXPECT_EQ(Block(1)->missionCount(), 5);
    // Cleared, the first block still takes the red viruses, and counts none.
    EXPECT_EQ(Break(kVirus, kRed), Block(0));
    EXPECT_EQ(Block(0)->missionCount(), 0);
    EXPECT_EQ(Block(1)->missionCount(), 5);
    EXPECT_FALSE(panel->IsMissionAllClear());
    // The panel's total is the sum over its blocks, here 0 + 5.
    EXPECT_EQ(panel->GetCurAllMissionCount(), 5);
}

TEST_F(PuxsGameMissionTest, EntriesOfCountZeroTakeNoBlockAndMinusOneShowsQuestionMark) {
    // The blue entry with count 0 is dropped before blocks are handed out, so yellow moves up to
    // Block(1) and Block(2) stays hidden. An index in the mission's list is therefore not an index
    // into the blocks.
    Init(VirusMap(2, 0)
             .Mission(proto::MISSION_TYPE_SELECT_VIRUS, {MB{kVirus, kRed, proto::BLOCK_STATUS_NONE, 5},
                                                         MB{kVirus, kBlue, proto::BLOCK_STATUS_NONE, 0},
                                                         MB{kVirus, kYellow, proto::BLOCK_STATUS_NONE, -1}})
             .Build());
    EXPECT_EQ(Text(Block(0)), "x5");
    EXPECT_EQ(Block(1)->colorType(), kYellow);
    EXPECT_EQ(Text(Block(1)), "x?");
    EXPECT_FALSE(Block(2)->IsShown());
    // The first matching piece ticks the "x?" block off.
    EXPECT_EQ(Break(kVirus, kYellow), Block(1));
    EXPECT_TRUE(Block(1)->IsCleared);
    // The ticked "x?" block is not enough: the red target in Block(0) still stands at 5.
    EXPECT_FALSE(panel->IsMissionAllClear());
}

TEST_F(PuxsGameMissionTest, MissionsWithoutTargetsOnTheMapTakeNoBlockButADoorMissionDoes) {
    // Coins and bulbs are skipped when the map has none, but a door mission keeps its block and
    // shows "x?". With three missions listed the door lands in the row's first block, not in
    // Single().
    Init(VirusMap(0, 0)
             .Mission(proto::MISSION_TYPE_BIG_COIN)
             .Mission(proto::MISSION_TYPE_TURN_ON_LIGHT_BULB)
             .Mission(proto::MISSION_TYPE_OPEN_DOOR)
             .Build());
    ASSERT_TRUE(Block(0)->IsShown());
    EXPECT_EQ(Block(0)->missionType(), proto::MISSION_TYPE_OPEN_DOOR);
    EXPECT_EQ(Block(0)->missionGimmickBlockType(), proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR);
    EXPECT_EQ(Text(Block(0)), "x?");
    EXPECT_FALSE(Block(1)->IsShown());
    // A door piece that is not a door view does not count.
    EXPECT_EQ(Break(proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, proto::COLOR_TYPE_NONE), nullptr);
}

TEST_F(PuxsGameMissionTest, CountedTargetsOfCoinsBulbsAndDoors) {
    auto builder = VirusMap(0, 0);
    // Doors add up like viruses: one on the start map and one among the regenerated cells give
    // "x2".
    builder.Cell(0, 0, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR).RegenCell(1, 1, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR);
    builder.Map().bigCoin.resize(2);
    // Bulbs are counted by position and not by group: this one group with three positions gives
    // "x3".
    builder.Map().lightBulb.push_back({{{0, 0}, {1, 0}, {2, 0}}});
    Init(builder.Mission(proto::MISSION_TYPE_BIG_COIN)
             .Mission(proto::MISSION_TYPE_TURN_ON_LIGHT_BULB)
             .Mission(proto::MISSION_TYPE_OPEN_DOOR)
             .Build());
    EXPECT_EQ(Text(Block(0)), "x2");
    EXPECT_EQ(Text(Block(1)), "x3");
    EXPECT_EQ(Text(Block(2)), "x2");
    // A big coin counts whatever its status; a bulb must break through.
    EXPECT_EQ(Break(proto::BLOCK_TYPE_SPECIAL_BIG_COIN, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_ICE, 3), Block(0));
    EXPECT_EQ(Break(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_NONE, 2),
              nullptr);
    EXPECT_EQ(Break(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, proto::COLOR_TYPE_NONE), Block(1));
}

TEST_F(PuxsGameMissionTest, SelectGimmickBrickCountsAVirusBrickStatus) {
    // Cleared first, so that the later check proves Init itself raises the flag for this list of
    // missions.
    playInfo->isCoinGainMission = false;
    Init(VirusMap(0, 0)
             .Mission(proto::MISSION_TYPE_SELECT_GIMMICK,
                      {MB{proto::BLOCK_TYPE_GIMMICK_BRICK, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_NONE, 3},
                       MB{proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_NONE, 2},
                       MB{proto::BLOCK_TYPE_NONE, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_ICE, 2}})
             .Build());
    EXPECT_TRUE(playInfo->isCoinGainMission);
    // The third entry has no block type, so the block keeps the entry's status in the same field.
    // A reader of that field must know which of the two it holds.
    EXPECT_EQ(Block(2)->missionGimmickBlockType(), proto::BLOCK_STATUS_ICE);
    // A virus under a brick status counts for the brick target even with 3 hit points left. With
    // the plain brick below, Block(0) goes from 3 to 1.
    EXPECT_EQ(Break(kVirus, kRed, proto::BLOCK_STATUS_VIRUS_BRICK, 3), Block(0));
    EXPECT_EQ(Break(proto::BLOCK_TYPE_GIMMICK_BRICK, proto::COLOR_TYPE_NONE), Block(0));
    // The ice target matches by status alone: a blue virus counts, and its remaining hit points do
    // not hold it back as they would for a virus target.
    EXPECT_EQ(Break(kVirus, kBlue, proto::BLOCK_STATUS_ICE, 3), Block(2));
    EXPECT_EQ(Block(0)->missionCount(), 1);
    // The block's picture is its status's when it has one.
    EXPECT_EQ(Block(2)->imgBlock.Get()->sprite.name(), "status15");
    EXPECT_EQ(Block(0)->imgBlock.Get()->sprite.name(), "block103_0");
}

TEST_F(PuxsGameMissionTest, AddedPiecesCountUpOnUnclearedMatchingBlocks) {
    Init(VirusMap(1, 0)
             .Mission(proto::MISSION_TYPE_ALL_VIRUS)
             .Mission(proto::MISSION_TYPE_SELECT_VIRUS, {MB{kVirus, kBlue, proto::BLOCK_STATUS_NONE, 1}})
             .Build());
    Break(kVirus, kRed);
    ASSERT_TRUE(Block(0)->IsCleared);
    // A blue virus matches both blocks. The cleared first one stays at 0 and the second rises from
    // 1 to 2, so adding passes over a cleared block, whereas a break stops at it.
    panel->AddMissionCount(kVirus, proto::BLOCK_STATUS_NONE, kBlue);
    EXPECT_EQ(Block(0)->missionCount(), 0);
    EXPECT_EQ(Block(1)->missionCount(), 2);
    // Red matches just the cleared first block, so no count changes.
    panel->AddMissionCount(kVirus, proto::BLOCK_STATUS_NONE, kRed);
    EXPECT_EQ(Block(1)->missionCount(), 2);
}

// The board settles, the tutorial allows and the game is not paused: then,
// at the earliest 0.6 s after the last trail landed, Pause and Clear.
TEST_F(PuxsGameMissionTest, AllClearLocksPlayAndEndsAsClearOnceTheBoardRests) {
    // Starts from a condition other than NONE, so that the reset at the all-clear can be seen.
    tutorialCondition = proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING;
    Init(VirusMap(1, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    EXPECT_EQ(Break(kVirus, kRed), Single());
    EXPECT_TRUE(Single()->IsCleared);
    EXPECT_TRUE(panel->IsMissionAllClear());
    // Buttons, spawning and the tutorial condition are dealt with inside the break that clears the
    // last target, well before the trail lands and the clear check starts.
    EXPECT_EQ(buttonLocks, 1);
    EXPECT_EQ(board.spawnHides, 1);
    EXPECT_EQ(tutorialCondition, proto::TUTORIAL_EVENT_CONDITION_TYPE_NONE);
    // The next matching piece changes nothing.
    EXPECT_EQ(Break(kVirus, kRed), Single());
    EXPECT_EQ(Single()->missionCount(), 0);
    EXPECT_FALSE(panel->ClearCheckStarted());

    Frames(25);  // the trail flies: nothing ends before it lands
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
    // Stands for the landing of the trail: the check mark replaces the count text, and the 0.6 s
    // delay starts from here.
    panel->RefreshMissionCount();
    EXPECT_TRUE(Shown(Single()->checkObj));
    EXPECT_FALSE(Single()->textCount.Get()->gameObject().activeSelf());
    EXPECT_TRUE(Single()->twsCheck.Get()->enabled());
    EXPECT_TRUE(panel->ClearCheckStarted());

    Frames(28);  // 0.56 s: the board rests, but the delay is not over
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
    board.movingShells = 1;
    // Frames last 0.02 s, so 28 + 20 of them make 0.96 s. The delay is over by now, and the moving
    // shells alone hold the end back.
    Frames(20);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);  // shells still move
    board.movingShells = 0;
    board.enableClearMission = false;
    Frames(5);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);  // a tutorial holds it
    board.enableClearMission = true;
    playInfo->SetGameState(GameState::Pause);
    Frames(5);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);  // paused
    std::vector<std::pair<GameState, proto::GameEndType>> seen;
    // Notes the game state at the very moment the end type changes. Looking at both values
    // afterwards could not show that Pause was set before Clear.
    auto watch = playInfo->gameEndType.SubscribeChanges(
        [&](const proto::GameEndType& t) { seen.emplace_back(playInfo->gameState.Value(), t); });
    playInfo->SetGameState(GameState::Play);
    // Two frames are 0.04 s, far less than the delay, so the holds above only postponed the end
    // and did not restart the wait.
    Frames(2);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Pause);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, GameState::Pause);
    EXPECT_EQ(seen[0].second, proto::GAME_END_TYPE_CLEAR);

    // A second refresh starts no second check in this play.
    panel->RefreshMissionCount();
    playInfo->gameEndType.SetValue(proto::GAME_END_TYPE_NONE);
    playInfo->SetGameState(GameState::Play);
    // 1.2 s is twice the delay, enough for a wrongly started second check to show itself.
    Frames(60);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
}

TEST_F(PuxsGameMissionTest, TheClearCheckEndsWithTheNextPlay) {
    Init(VirusMap(1, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    Break(kVirus, kRed);
    panel->RefreshMissionCount();
    Frames(10);
    // The second Init comes 0.2 s into the first play's check. It has to drop that check and the
    // cleared state, or the new play would end with three viruses still to go.
    Init(VirusMap(3, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    EXPECT_FALSE(panel->IsMissionAllClear());
    EXPECT_FALSE(panel->ClearCheckStarted());
    EXPECT_FALSE(Single()->IsCleared);
    EXPECT_FALSE(Shown(Single()->checkObj));
    EXPECT_EQ(Text(Single()), "x3");
    Frames(60);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
}

// With no block there is nothing left to clear, yet Init does not report that. The state is worked
// out at a break, even by a piece that no block takes.
TEST_F(PuxsGameMissionTest, APanelWithoutBlocksClearsAtTheFirstBreak) {
    Init(VirusMap(2, 0).Build());
    EXPECT_FALSE(panel->IsMissionAllClear());
    EXPECT_EQ(Break(proto::BLOCK_TYPE_GIMMICK_BRICK, proto::COLOR_TYPE_NONE), nullptr);
    EXPECT_TRUE(panel->IsMissionAllClear());
}

TEST_F(PuxsGameMissionTest, ForcedClearStartsTheCheckAtOnce) {
    Init(VirusMap(3, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    panel->ForceToClearAllMission();
    EXPECT_TRUE(panel->IsMissionAllClear());
    EXPECT_TRUE(panel->ClearCheckStarted());
    // 35 frames are 0.7 s, just past the delay. Forcing needs no RefreshMissionCount to start the
    // check, but the delay still applies.
    Frames(35);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_CLEAR);
}

// Missing widgets are left out: the targets fill the blocks that exist, and
// a stage without a block to show it gets none.
TEST_F(PuxsGameMissionTest, MissingBlockWidgetsAreSkipped) {
    // Covers both ways a widget can be gone: a reference never set, and one whose object was
    // destroyed.
    panel->missionBlocks[0] = nullptr;
    engine::DestroyImmediate(&Block(1)->gameObject());
    Init(VirusMap(2, 0)
             .Mission(proto::MISSION_TYPE_ALL_VIRUS)
             .Mission(proto::MISSION_TYPE_SELECT_VIRUS, {MB{kVirus, kRed, proto::BLOCK_STATUS_NONE, 5}})
             .Build());
    ASSERT_TRUE(Block(2)->IsShown());
    // The first target takes the only block left. The second finds none and is dropped, so the red
    // virus below goes to the all-virus block.
    EXPECT_EQ(Text(Block(2)), "x2");
    EXPECT_EQ(Break(kVirus, kRed), Block(2));

    // Gaps in the row do not count as missing widgets; only the single block, removed next, is
    // reported.
    EXPECT_TRUE(CheckRequired(*panel).Complete());
    panel->missionBlock = nullptr;
    EXPECT_EQ(CheckRequired(*panel).Missing(), std::vector<std::string>{"missionBlock"});
    // A lone target does not fall back to the row, although Block(2) still exists. The panel then
    // has no target at all: its total is 0 and breaks return null.
    Init(VirusMap(2, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    EXPECT_EQ(panel->GetCurAllMissionCount(), 0);
    EXPECT_EQ(Break(kVirus, kRed), nullptr);
}

TEST_F(PuxsGameMissionTest, NoStageBuildsNoBlock) {
    playInfo->PuxMapData.reset();
    // Calls OnInit directly because the play has no map here. The layout's width drops to 0 along
    // with the blocks.
    panel->OnInit(nullptr);
    EXPECT_FALSE(Single()->IsShown());
    EXPECT_EQ(panel->layoutRect.Get()->sizeDelta.x, 0.0f);
}

TEST_F(PuxsGameMissionTest, CopiesCountsFromAnotherPanel) {
    Init(VirusMap(4, 0)
             .Mission(proto::MISSION_TYPE_ALL_VIRUS)
             .Mission(proto::MISSION_TYPE_SELECT_VIRUS, {MB{kVirus, kRed, proto::BLOCK_STATUS_NONE, 5}})
             .Build());
    auto* other = MakeBlock("Other", nullptr);
    other->SetMissionCount(0, true);
    // Counts are copied by position. The null second entry leaves Block(1) at 5, while the 0
    // copied to Block(0) also marks it cleared.
    panel->SetMissionCount({other, nullptr});
    EXPECT_EQ(Block(0)->missionCount(), 0);
    EXPECT_TRUE(Block(0)->IsCleared);
    EXPECT_EQ(Block(1)->missionCount(), 5);
}

// One virus count and the x position expected for the single block, which depends on how many
// digits the count has.
struct LayoutCase {
    std::string name;
    int viruses;
    float x;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class MissionLayoutTest : public MissionFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MissionLayoutTest, TheSingleBlockSitsByItsCountsWidth) {
    // The odd starting height shows that Init moves the block sideways only.
    Single()->RectTransform()->anchoredPosition = {0.0f, 40.0f};
    Init(VirusMap(GetParam().viruses, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    EXPECT_EQ(Single()->RectTransform()->anchoredPosition.x, GetParam().x);
    EXPECT_EQ(Single()->RectTransform()->anchoredPosition.y, 40.0f);
    EXPECT_EQ(panel->layoutRect.Get()->sizeDelta.x, 430.0f);
}

// From 9 to 10 the text gains a digit and the block moves 20 units left, from 183 to 163. The
// lambda's result becomes part of the test name, so case names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Counts, MissionLayoutTest,
                         ::testing::Values(LayoutCase{"Nine", 9, 183.0f}, LayoutCase{"Ten", 10, 163.0f}),
                         [](const auto& info) { return info.param.name; });

// An event round, if there is one, with the positions expected for the single block and for the
// layout rectangle.
struct EventLayoutCase {
    std::string name;
    std::optional<std::int32_t> round;
    engine::Vector2 block;
    engine::Vector2 layout;
};

void PrintTo(const EventLayoutCase& c, std::ostream* os) { *os << c.name; }

class MissionEventLayoutTest : public MissionFixture, public ::testing::WithParamInterface<EventLayoutCase> {};

TEST_P(MissionEventLayoutTest, AnEventStageIsLaidOutByItsRound) {
    auto services = Services();
    services.eventStageRound = [] { return GetParam().round; };
    // Must come before Init, which reads the round while it places the blocks.
    panel->SetServices(services);
    Single()->RectTransform()->anchoredPosition = {0.0f, 40.0f};
    panel->layoutRect.Get()->anchoredPosition = {5.0f, 30.0f};
    // All coordinates differ, so a mix-up of the two positions, or of x and y, cannot pass
    // unnoticed.
    panel->oneBlockWithoutGauge_EventStagePos = {10.0f, 11.0f};
    panel->otherBlockWithoutGauge_EventStagePos = {20.0f, 21.0f};
    Init(VirusMap(3, 0).Type(proto::GAME_MAP_TYPE_EVENT_STAGE, 1).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    EXPECT_EQ(Single()->RectTransform()->anchoredPosition, GetParam().block);
    EXPECT_EQ(panel->layoutRect.Get()->anchoredPosition, GetParam().layout);
}

// Without a value the stage is laid out like an ordinary one, with x 183 for a one-digit count and
// y kept at 40. Round 1 takes both event positions from the panel. Rounds 0 and 2 keep x but set y
// to 0 on block and layout alike.
INSTANTIATE_TEST_SUITE_P(
    Rounds, MissionEventLayoutTest,
    ::testing::Values(EventLayoutCase{"NoContext", std::nullopt, {183.0f, 40.0f}, {5.0f, 30.0f}},
                      EventLayoutCase{"NoCurrentRound", 0, {183.0f, 0.0f}, {5.0f, 0.0f}},
                      EventLayoutCase{"RoundOne", 1, {10.0f, 11.0f}, {20.0f, 21.0f}},
                      EventLayoutCase{"RoundTwo", 2, {183.0f, 0.0f}, {5.0f, 0.0f}}),
    [](const auto& info) { return info.param.name; });

// The colours on the map and the pictures expected for them. A non-empty slots list needs four
// entries, because the test indexes it from 0 to 3.
struct ColourCase {
    std::string name;
    std::vector<proto::ColorType> colours;
    // Sprite name per slot, "" for a hidden slot; an empty list: single picture.
    std::vector<std::string> slots;
    std::string single;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class MissionColourTest : public MissionFixture, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(MissionColourTest, AColouredAllVirusBlockShowsTheMapsColours) {
    StageMapBuilder b(6, 2);
    int x = 0;
    for (proto::ColorType c : GetParam().colours) b.Virus(x++, 0, c);
    // After the loop x equals the number of viruses placed, so the map's count agrees with its
    // cells, for example 5 in the "Five" case.
    b.Map().mapVirusCount = x;
    Init(b.Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    PuxGameMissionBlock* block = Single();
    const bool several = !GetParam().slots.empty();
    EXPECT_EQ(Shown(block->blockColorsObj), several);
    EXPECT_EQ(Shown(block->blockObj), GetParam().colours.size() == 1);
    for (std::size_t s = 0; s < 4; ++s) {
        engine::Image* image = block->imgBlockColors[s].Get();
        const std::string want = several ? GetParam().slots[s] : "";
        EXPECT_EQ(image->gameObject().activeSelf(), !want.empty()) << "slot " << s;
        // The slot's parent is switched together with its image, so a hidden slot leaves no empty
        // frame behind.
        EXPECT_EQ(image->transform().parent()->gameObject().activeSelf(), !want.empty()) << "slot " << s;
        if (!want.empty()) {
            EXPECT_EQ(image->sprite.name(), want) << "slot " << s;
        }
    }
    if (!GetParam().single.empty()) {
        EXPECT_EQ(block->imgBlock.Get()->sprite.name(), GetParam().single);
    }
}

// Two colours fill slots 0 and 1 in rising order. Three leave slot 0 hidden and run downwards from
// slot 1. Five exceed the four slots, so one colour is not shown. The order in which the viruses
// were placed does not matter.
INSTANTIATE_TEST_SUITE_P(
    Colours, MissionColourTest,
    ::testing::Values(ColourCase{"One", {kBlue}, {}, "block1_2"},
                      ColourCase{"Two", {kBlue, kRed}, {"block1_1", "block1_2", "", ""}, ""},
                      ColourCase{"Three", {kYellow, kRed, kBlue}, {"", "block1_3", "block1_2", "block1_1"}, ""},
                      ColourCase{"Five",
                                 {kRed, kBlue, kYellow, proto::COLOR_TYPE_GREEN, proto::COLOR_TYPE_SKY},
                                 {"block1_4", "block1_3", "block1_2", "block1_1"},
                                 ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavor::test

namespace tavor::test {
namespace {

// The heads-up display makes its panel from the template: the copy counts on
// its own blocks, not on the template's.
TEST_F(PuxsGameMissionTest, ACopiedPanelWorksOnItsOwnBlocks) {
    auto* copy = engine::Instantiate(*panel);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->missionBlock.Get(), nullptr);
    EXPECT_NE(copy->missionBlock.Get(), Single());
    // A copied reference must point into the copy's own tree. Comparing parents proves this, and
    // the next check repeats it one level deeper for the block's text.
    EXPECT_EQ(copy->missionBlock.Get()->transform().parent(), &copy->transform());
    EXPECT_EQ(copy->missionBlock.Get()->textCount.Get()->transform().parent(), &copy->missionBlock.Get()->transform());
    ASSERT_EQ(copy->missionBlocks.size(), 3u);
    EXPECT_NE(copy->missionBlocks[0].Get(), Block(0));
    EXPECT_NE(copy->layoutRect.Get(), panel->layoutRect.Get());
    EXPECT_TRUE(CheckRequired(*copy).Complete());
    // Sets the map and starts the copy by hand, so that the template is never initialised and its
    // single block can be checked as still hidden.
    playInfo->PuxMapData = std::make_shared<MapInfo>(VirusMap(5, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    copy->OnInit(nullptr);
    EXPECT_EQ(copy->missionBlock.Get()->textCount.Get()->text, "x5");
    EXPECT_FALSE(Single()->IsShown());
}

}  // namespace
}  // namespace tavor::test
