/*
 * Plays the whole last-bonus sequence and checks its amounts, its beats, the trails that carry the
 * amounts into the score, and what hiding, restarting or skipping does to it. A test sets the
 * stage, what is left, the skills, items and score first, because ShowLastBonus(true) fixes the
 * amounts at the moment it is called. Frames then run until the game state turns to Result, and
 * the tests read back the rows, the trails and the time-stamped events that the fixture recorded.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "stage/result/LastBonusFixture.h"
#include "support/RequiredHooksRows.h"

namespace tavor::test {
namespace {

using Info = PuxsGameLastBonus::BonusInfo;
using Types = PuxsGameLastBonusList::BonusTypes;
// In row order, which is also the order of the amounts: a type's value is its index into
// BonusScore() and expected.
constexpr std::array<Types, 5> kAllRows{Types::REMAINING_PILL, Types::REMAINING_TIME, Types::SUB_CHARACTER_1,
                                        Types::SUB_CHARACTER_2, Types::ITEM};

// ---- Amounts ----------------------------------------------------------------

struct AmountCase {
    std::string name;
    // 1 shows the remaining-time row and 2 the remaining-pill row.
    std::int32_t playType;
    // What is left and the amount it is worth; the second number becomes the limit row's score as
    // it stands, so {5, 500} gives 500.
    LastBonusRemaining remaining;
    float score;
    std::vector<PuxSkillManager::SkillInfo> skills;
    bool bonusScoreItem;
    std::optional<float> randomBoxBonusScore;
    std::array<Info, 5> expected;
    std::vector<Types> shown;
    std::vector<std::string> shownTexts;  // score texts of the shown rows, in row order
};
void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class LastBonusAmountTest : public LastBonusFixture, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(LastBonusAmountTest, RowsShowTheirAmountsAndTheTrailsAddExactlyThem) {
    const AmountCase& c = GetParam();
    UseStage(c.playType);
    remaining = c.remaining;
    skills = c.skills;
    SetScore(c.score);
    // Another item comes first, so the bonus item has to be found by its code and not by its
    // place.
    if (c.bonusScoreItem) playInfo->inGameApplyItem = {proto::ITEM_CODE_SHELL, proto::ITEM_CODE_BONUS_SCORE};
    if (c.randomBoxBonusScore) {
        playInfo->randomBoxItem.set_itemid(proto::ITEM_CODE_BONUS_SCORE);
        playInfo->randomBoxItem.set_appliedvalue(*c.randomBoxBonusScore);
    }
    const float before = Score();

    bonus->ShowLastBonus(true);
    // No frame has run yet: the amounts are settled inside the call, before the first row appears.
    EXPECT_EQ(bonus->BonusScore(), c.expected);
    ASSERT_TRUE(RunToResult());

    std::vector<Types> shown;
    std::vector<std::string> texts;
    for (Types t : kAllRows) {
        if (!RowShown(t)) continue;
        shown.push_back(t);
        texts.push_back(Row(t)->scoreText->text);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(texts, c.shownTexts);
    std::int64_t sum = 0;
    for (Types t : c.shown) sum += c.expected[static_cast<std::size_t>(t)].score;
    // One trail per shown row, even for an amount of 0.
    EXPECT_EQ(trails.size(), c.shown.size());
    EXPECT_EQ(Score(), before + static_cast<float>(sum));
}

PuxSkillManager::SkillInfo S(std::int32_t character, proto::RewardType reward, float value) {
    return AppliedSkill(character, reward, value);
}

// Fractions are dropped at separate steps. A last-bonus skill of 20.9 counts as 20 percent, so 500
// gives 100 and not 104. With score 12345.6 the item gives 1234 and the box, at 15 percent, 1851;
// the two are cut before they are added, making 3085, where 25 percent in one go would give 3086.
// Only two skill rows exist: the coin skill takes none, 1001 and 1002 fill them, and 1003 is left
// out.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastBonusAmountTest,
    ::testing::Values(
        AmountCase{"TimeStageWithNothingLeftStillShowsAndSendsItsRow", 1, {0, 0}, 800.0f, {}, false, std::nullopt,
                   {Info{0, 0}, Info{1, 0}, Info{}, Info{}, Info{}}, {Types::REMAINING_TIME}, {"0"}},
        AmountCase{"OnlyTheFirstTwoScoreSkillsInOrderGetRows",
                   2,
                   {5, 500},
                   20000.0f,
                   {S(1000, proto::A_BONUS_COIN_PERCENT, 50), S(1001, proto::A_BONUS_SCORE_PERCENT, 10),
                    S(1002, proto::A_BONUS_LASTBONUS, 20.9f), S(1003, proto::A_BONUS_SCORE, 300)},
                   false,
                   std::nullopt,
                   {Info{0, 500}, Info{}, Info{1001, 2000}, Info{1002, 100}, Info{}},
                   {Types::REMAINING_PILL, Types::SUB_CHARACTER_1, Types::SUB_CHARACTER_2},
                   {"500", "2,000", "100"}},
        AmountCase{"TheLastBonusSkillTakesNoRowOnATimeStage",
                   1,
                   {30, 3000},
                   20000.0f,
                   {S(1002, proto::A_BONUS_LASTBONUS, 20), S(1003, proto::A_BONUS_SCORE, 300.9f)},
                   false,
                   std::nullopt,
                   {Info{0, 0}, Info{1, 3000}, Info{1003, 300}, Info{}, Info{}},
                   {Types::REMAINING_TIME, Types::SUB_CHARACTER_1},
                   {"3,000", "300"}},
        AmountCase{"ItemAndRandomBoxAddUp", 1, {10, 1000}, 12345.6f, {}, true, 15.0f,
                   {Info{0, 0}, Info{1, 1000}, Info{}, Info{}, Info{0, 1234 + 1851}},
                   {Types::REMAINING_TIME, Types::ITEM}, {"1,000", "3,085"}},
        AmountCase{"ItemAloneIsATenthOfTheWholeScore", 1, {10, 1000}, 12345.6f, {}, true, std::nullopt,
                   {Info{0, 0}, Info{1, 1000}, Info{}, Info{}, Info{0, 1234}},
                   {Types::REMAINING_TIME, Types::ITEM}, {"1,000", "1,234"}},
        AmountCase{"RandomBoxAloneIsItsShareOfTheScore", 1, {10, 1000}, 12345.6f, {}, false, 15.0f,
                   {Info{0, 0}, Info{1, 1000}, Info{}, Info{}, Info{0, 1851}},
                   {Types::REMAINING_TIME, Types::ITEM}, {"1,000", "1,851"}}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return info.param.name; });

// ---- Timing -----------------------------------------------------------------

struct TimingCase {
    std::string name;
    // False leaves the limit row alone, with nothing left; true adds two skill rows and the item
    // row, three extra rows in all.
    bool everyRow;
    // What happens, with the seconds since ShowLastBonus(true).
    std::vector<std::pair<std::string, double>> timeline;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class LastBonusTimingTest : public LastBonusFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LastBonusTimingTest, TheSequenceKeepsItsBeats) {
    const TimingCase& c = GetParam();
    gainPos = engine::Vector2{-99.4f, 474.3f};
    if (c.everyRow) {
        UseStage(2);
        remaining = {5, 500};
        skills = {S(1001, proto::A_BONUS_SCORE_PERCENT, 10), S(1002, proto::A_BONUS_SCORE, 300)};
        playInfo->inGameApplyItem = {proto::ITEM_CODE_BONUS_SCORE};
        SetScore(10000.0f);
    } else {
        UseStage(1);
        remaining = {0, 0};
    }
    Frames(3);
    events.clear();
    const double t0 = engine::Engine::Instance().time().time();
    bonus->ShowLastBonus(true);
    ASSERT_TRUE(RunToResult());
    Frames(50);

    ASSERT_EQ(events.size(), c.timeline.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].what, c.timeline[i].first);
        if (i == 0) continue;
        // Compares neighbours, not times since the start: each wait may end up to a frame late,
        // and over a long sequence those delays would add up beyond the one-frame tolerance.
        const double gap = events[i].time - events[i - 1].time;
        const double want = c.timeline[i].second - c.timeline[i - 1].second;
        EXPECT_NEAR(gap, want, kFrame + 1e-6) << events[i - 1].what << " -> " << events[i].what;
    }
    EXPECT_NEAR(events.front().time, t0, 1e-9);

    ASSERT_FALSE(trails.empty());
    const engine::Vector3 end = bonus->lastBonusGainEffect->transform().position();
    EXPECT_NEAR(end.x, -99.4f, 1e-3);
    EXPECT_NEAR(end.y, 474.3f, 1e-3);
    for (std::size_t i = 0; i < trails.size(); ++i) {
        SCOPED_TRACE(i);
        // Only the first trail waits before it flies; the others are already spaced by the 0.08 s
        // between their calls.
        EXPECT_FLOAT_EQ(trails[i].waitTime, i == 0 ? 0.3f : 0.0f);
        EXPECT_FLOAT_EQ(trails[i].animTime, 0.35f);
        EXPECT_NEAR(trails[i].end.x, end.x, 1e-4);
        EXPECT_NEAR(trails[i].end.y, end.y, 1e-4);
    }
    const engine::Vector3 panel = Row(c.everyRow ? Types::REMAINING_PILL : Types::REMAINING_TIME)->trPanel->position();
    EXPECT_NEAR(trails[0].start.x, panel.x + 150.0f, 1e-4);
    EXPECT_NEAR(trails[0].start.y, panel.y, 1e-4);
    EXPECT_FALSE(bonus->animLastBonus->gameObject().activeSelf());
}

// Builds the expected beats by walking one clock forward. With three extra rows the sub sounds
// come at clip + 0.08, 0.16 and 0.24, the trails at clip + 1.15, 1.23, 1.31 and 1.39, the loop at
// clip + 1.47, its stop at clip + 2.47 and the result at clip + 3.22. With none, the single trail
// comes at clip + 0.91 and the result at clip + 2.74.
std::vector<std::pair<std::string, double>> Timeline(int extraRows) {
    const double clip = LastBonusTemplate::kStartClipSeconds;
    std::vector<std::pair<std::string, double>> t{
        {"Result_LastBonus_Start", 0.0}, {"Result_Bonus_Fireworks_Start", 0.083}, {"Result_Bonus_Main", clip}};
    double at = clip;
    for (int i = 0; i < extraRows; ++i) t.push_back({"Result_Bonus_Sub", at += 0.08});
    at += 0.08 + 0.83;
    // Runs once more than extraRows, for the limit row's own trail.
    for (int i = 0; i <= extraRows; ++i) {
        t.push_back({"Result_Bonus_Trail", at});
        t.push_back({"trail", at});
        at += 0.08;
    }
    t.push_back({"Result_Score_Loop(loop)", at});
    at += 1.0;
    t.push_back({"stop:3", at});
    t.push_back({"stop:1", at});
    t.push_back({"Result_Score_End", at});
    t.push_back({"state:Result", at + 0.75});
    return t;
}

INSTANTIATE_TEST_SUITE_P(Cases, LastBonusTimingTest,
                         ::testing::Values(TimingCase{"LimitRowOnly", false, Timeline(0)},
                                           TimingCase{"EveryRow", true, Timeline(3)}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

// ---- Trails that cannot fly ---------------------------------------------------

struct DoorCase {
    std::string name;
    LastBonusFixture::TrailDoor door;
    bool landsLater;
};
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }

class LastBonusTrailDoorTest : public LastBonusFixture, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(LastBonusTrailDoorTest, EachAmountIsAddedOnceWhetherOrNotItsTrailFlies) {
    UseTrailDoor(GetParam().door);
    UseStage(2);
    remaining = {5, 500};
    skills = {S(1003, proto::A_BONUS_SCORE, 300)};
    SetScore(1000.0f);

    bonus->ShowLastBonus(true);
    ASSERT_TRUE(RunToResult());

    // The score at the moment each trail sound plays tells when the earlier amount arrived. The
    // second trail goes out 0.08 s after the first, long before a landing at 0.65 s, so a flying
    // trail leaves 1000 there; an amount added at once makes it 1500.
    std::vector<float> atTrail;
    for (const Event& e : events) {
        if (e.what == "Result_Bonus_Trail") atTrail.push_back(e.score);
    }
    // A flying trail adds on landing (0.3 s + 0.35 s after the first is sent);
    // one that cannot fly adds at once.
    const std::vector<float> expected =
        GetParam().landsLater ? std::vector<float>{1000.0f, 1000.0f} : std::vector<float>{1000.0f, 1500.0f};
    EXPECT_EQ(atTrail, expected);
    EXPECT_EQ(Score(), 1800.0f);
    // Gives a late landing time to add an amount twice, which would lift the score above 1000 +
    // 500 + 300.
    Frames(100);
    EXPECT_EQ(Score(), 1800.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Doors, LastBonusTrailDoorTest,
    ::testing::Values(DoorCase{"Flies", LastBonusFixture::TrailDoor::Fly, true},
                      DoorCase{"LandsInsideTheCall", LastBonusFixture::TrailDoor::LandAtOnce, false},
                      DoorCase{"Refused", LastBonusFixture::TrailDoor::Refuse, false},
                      DoorCase{"NoDoor", LastBonusFixture::TrailDoor::Unset, false},
                      DoorCase{"EffectManagerWithoutTrailParticle", LastBonusFixture::TrailDoor::ManagerNoParticle,
                               false}),
    [](const ::testing::TestParamInfo<DoorCase>& info) { return info.param.name; });

// ---- Life cycle ---------------------------------------------------------------

class LastBonusLifeTest : public LastBonusFixture {};

TEST_F(LastBonusLifeTest, InitHidesItAndHidingEndsARunningSequence) {
    EXPECT_FALSE(bonusObject->activeSelf());
    EXPECT_FALSE(bonus->animLastBonus->gameObject().activeSelf());
    remaining = {3, 300};
    bonus->ShowLastBonus(true);
    EXPECT_TRUE(bonusObject->activeSelf());
    Frames(150);  // past the rows, before the trails
    EXPECT_TRUE(bonus->animLastBonus->gameObject().activeSelf());
    EXPECT_TRUE(RowShown(Types::REMAINING_PILL));

    bonus->ShowLastBonus(false);
    EXPECT_FALSE(bonusObject->activeSelf());
    EXPECT_FALSE(bonus->animLastBonus->gameObject().activeSelf());
    EXPECT_FALSE(bonus->IsRunning());
    // From here on silence counts: a task left running would make a sound, change the state or add
    // the 300 in the next 500 frames.
    events.clear();
    Frames(500);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::None);
    EXPECT_EQ(Score(), 0.0f);
}

TEST_F(LastBonusLifeTest, ASecondShowStartsOverWithFreshAmounts) {
    UseStage(2);
    remaining = {3, 300};
    skills = {S(1001, proto::A_BONUS_SCORE_PERCENT, 10)};
    SetScore(1000.0f);
    bonus->ShowLastBonus(true);
    Frames(150);
    EXPECT_EQ(Row(Types::SUB_CHARACTER_1)->scoreText->text, "100");

    SetScore(5000.0f);
    bonus->ShowLastBonus(true);
    EXPECT_EQ(bonus->BonusScore()[2], (Info{1001, 500}));
    EXPECT_FALSE(RowShown(Types::SUB_CHARACTER_1));  // the rows start hidden again
    ASSERT_TRUE(RunToResult());
    EXPECT_EQ(Row(Types::SUB_CHARACTER_1)->scoreText->text, "500");
    // The first run was cut off before its trails, so its 300 and 100 never reach the score.
    EXPECT_EQ(Score(), 5000.0f + 300.0f + 500.0f);
    int starts = 0;
    for (const Event& e : events) starts += e.what == "Result_LastBonus_Start" ? 1 : 0;
    EXPECT_EQ(starts, 2);
}

TEST_F(LastBonusLifeTest, TheSkipStopsTheSoundsAndMovesToResultWhileTheSequenceGoesOn) {
    remaining = {3, 300};
    bonus->ShowLastBonus(true);
    Frames(50);
    events.clear();
    // StartTask runs the skip up to its first wait at once, which is why the three events are
    // there before a frame has passed.
    bonus->StartTask(bonus->CoLastBonusSkip());
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].what, "stop:3");
    EXPECT_EQ(events[1].what, "stop:1");
    EXPECT_EQ(events[2].what, "Result_Score_End");
    // Brackets the skip's wait: 19 frames are too few, 21 are enough.
    Frames(19);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::None);
    Frames(2);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Result);
    EXPECT_FALSE(bonus->animLastBonus->gameObject().activeSelf());
    EXPECT_TRUE(bonus->IsRunning());

    const bool ended = engine::Engine::Instance().RunUntil([this] { return !bonus->IsRunning(); }, 1000, kFrame);
    ASSERT_TRUE(ended);
    int results = 0;
    for (const Event& e : events) results += e.what == "state:Result" ? 1 : 0;
    // Both the skip and the running sequence lead to Result, yet the change is seen once.
    EXPECT_EQ(results, 1);
    // The amount still arrives through the sequence, which the skip does not stop.
    EXPECT_EQ(Score(), 300.0f);
}

TEST(LastBonusHooksTest, DeclaresExactlyItsRequiredHooks) {
    FakeGameServer server;
    GlobalPlayInfo playInfo{server};
    using Services = PuxsGameLastBonusServices;
    // Sounds and items are filled in from the start, so only the four listed hooks count as
    // required; playInfo gets a lambda because it takes the address of a local.
    ExpectDeclaresExactly(MakeRequiredHooksRow<Services>(
        "PuxsGameLastBonus", [] { return Services{.sounds = NoSounds(), .items = NoItems()}; },
        {{"playInfo", [&playInfo](Services& s) { s.playInfo = &playInfo; }}, TAVOR_HOOK(Services, subSkillApplyData),
         TAVOR_HOOK(Services, showLastBonusTrail), TAVOR_HOOK(Services, list.scoreTable)}));
}

}  // namespace
}  // namespace tavor::test
