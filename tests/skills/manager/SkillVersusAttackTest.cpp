// Versus attacks over the real board: the lasting attacks switching on when
// their shot lands and off at their end signal (an end signal that overtakes
// its shot included), the random status of 3023, the new lines of 3025 and
// its reports, the gauge locks and the mini-map of the attacker's side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/logging/ErrorReport.h"
#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

// ReadyVersusBoard puts both times into the map's rule, and the speed cases derive their expected
// amounts from them, so changing either one shifts the by-probability results.
constexpr float kLineTime = 0.5f;
constexpr float kCoolTime = 2.0f;

// The defaults describe a one-shot attack: a reward time of 0 is not lasting, and value type 0 is
// neither of the two types (1 and 2) that turn the value into a speed amount.
gameproto::SkillBaseData Row(std::int32_t rewardType, float value = 0.0f, std::int32_t valueType = 0,
                             float rewardTime = 0.0f) {
    gameproto::SkillBaseData row;
    row.set_rewardtype(rewardType);
    row.set_rewardvalue(value);
    row.set_rewardvaluetype(valueType);
    row.set_rewardtime(rewardTime);
    return row;
}

// Each entry is one red virus block at (x, 0), for x from 0 to count - 1. The recorded widget
// calls end in this count, so Lines(2) shows up as "OwnBoardNewLines 2".
proto::GameNewLineSig Lines(int count) {
    proto::GameNewLineSig sig;
    for (int x = 0; x < count; ++x) {
        auto* info = sig.add_newlines();
        info->set_blocktype(proto::BLOCK_TYPE_VIRUS);
        info->set_colortype1(proto::COLOR_TYPE_RED);
        info->set_posx(x);
        info->set_posy(0);
    }
    return sig;
}

// Fixture for both sides of a versus match. AttackedSkill drives the player's own board, where
// most effects wait for a shot to land, while AttackSkill drives what the attacker sees of the
// opponent. Results are read from the board, the manager's values, the recorded widget calls, the
// two sound recorders and the captured reports.
class SkillVersusAttackTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        // Both rows carry the same pair of sounds, so tests can expect Skill_Full at a start and
        // Skill_Supporter_Active at a break for either character.
        for (auto [key, active, broken] : {std::tuple{"Dr02", "Skill_Full", "Skill_Supporter_Active"},
                                           std::tuple{"Dr20", "Skill_Full", "Skill_Supporter_Active"}}) {
            CharacterSettingData row;
            row.KEY = key;
            row.M_Skill_Active_Sound = active;
            row.M_Skill_Break_Sound = broken;
            table.tableCharacterSetting.listData.push_back(row);
        }
        // Services() builds a fresh set each time and SetServices takes it over whole, so a test
        // that installs its own set must attach the versus widgets again or their calls go
        // unrecorded.
        PuxSkillManagerServices s = Services(skillEffects);
        s.versusWidgets = &widgets;
        s.table = [this] { return &table; };
        manager->SetServices(std::move(s));
        // The message arrives as a view, so it is copied into a string to outlive the call. The
        // third argument is dropped because no test compares it.
        previousSink = ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
            reports.emplace_back(code, std::string(message));
        });
    }
    void TearDown() override {
        // The installed sink captures this fixture, so it has to be taken out before the fixture
        // dies. Doing it first also sends reports made during the base teardown to the earlier
        // sink.
        ErrorReport::SetSink(previousSink);
        SkillTest::TearDown();
    }

    // Two red viruses under an empty row and a pill that has landed.
    void ReadyVersusBoard() {
        // Rows are listed from the top down: the last string is y = 0, which puts the viruses at
        // (0, 0) and (3, 0), the cells the tests below look up.
        test::StageMapBuilder map(4, 6);
        map.Rows({"r...",
                  "....",
                  "....",
                  "....",
                  "....",
                  "R..R"});
        // The times belong to the rule that is built into the map, so they must be set before
        // Build.
        map.Rule().pillMoveLineTime = kLineTime;
        map.Rule().pillCreateCoolTime = kCoolTime;
        ReadyMap(map.Build());
    }
    // The launcher pill, and one launched from it that still travels.
    std::pair<PuxGameBlockPillObj*, PuxGameBlockPillObj*> TravellingAndLauncherPills() {
        // EXPECT is used here instead of ASSERT because a gtest ASSERT can't return from a
        // function that has a result. Either pointer may therefore be null, and callers must
        // assert both before using them.
        auto* travelling = dynamic_cast<PuxGameBlockPillObj*>(WaitForSpawn());
        // The launch itself happens inside this expectation and only when the cast succeeded;
        // removing the check would also remove the launch.
        EXPECT_TRUE(travelling && board->LaunchPill());
        auto* launcherPill = dynamic_cast<PuxGameBlockPillObj*>(WaitForSpawn());
        // newBlock is still set while a pill has not landed. The lock and speed looks depend on
        // this, so the tests would prove nothing if the pill had already come to rest.
        EXPECT_TRUE(travelling && travelling->Block() && travelling->Block()->newBlock) << "still travelling";
        return {travelling, launcherPill};
    }
    // The pill in the launcher is left out by comparing with SpawnBlockObj, and travelling pills
    // by newBlock. The first match is returned, so call this while the map's own pill is the only
    // landed one; with none, the result is null.
    PuxGameBlockPillObj* LandedPill() {
        for (const auto& ref : board->ListUseBlock()) {
            auto* pill = dynamic_cast<PuxGameBlockPillObj*>(ref.Get());
            if (pill && pill->Block() && !pill->Block()->newBlock && pill != board->SpawnBlockObj()) return pill;
        }
        return nullptr;
    }
    // A lock or speed look is on while its holder is shown with its picture
    // and its idle part (the end part may still play out under the holder).
    static bool LockOn(const PuxGameBlockPillObj* pill) {
        // A missing part counts as off, so an EXPECT_FALSE also holds for a pill that never had
        // the part. Pair it with an EXPECT_TRUE on another pill to show that the look works at
        // all.
        return pill->lockTr && pill->lockTr->gameObject().activeSelf() && pill->lockImg && pill->lockImg->enabled() &&
               pill->lockIdle && pill->lockIdle->activeSelf();
    }
    static bool SpeedOn(const PuxGameBlockPillObj* pill) {
        return pill->speedTr && pill->speedTr->gameObject().activeSelf() && pill->speedImg &&
               pill->speedImg->enabled() && pill->speedIdle && pill->speedIdle->activeSelf();
    }
    // Searches what the skill sound recorder holds since it was last cleared, in any order and
    // number. Sounds requested by the board go to a different recorder, which BoardPlayed reads.
    bool Heard(std::string_view key) const {
        const std::vector<std::string> keys = skillSounds.Keys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    bool BoardPlayed(SOUND_GAME_PUX key) const {
        for (const auto& r : sound.requests)
            if (r.key == key) return true;
        return false;
    }
    // The whole text must match, spelling included. A mistyped call would make an EXPECT_FALSE
    // pass silently, so copy the text exactly as the recorder writes it.
    bool Called(std::string_view call) const {
        return std::find(widgets.calls.begin(), widgets.calls.end(), call) != widgets.calls.end();
    }
    proto::BlockStatus TopAt(int x, int y) {
        const BlockPtr b = BlockAt(x, y);
        return b ? b->blockData.TopStatus().status : proto::BLOCK_STATUS_NONE;
    }

    // The callback answers every request with nothing, so the character rows come from SetUp
    // alone.
    GlobalTable table{[](std::string_view) { return std::optional<std::string>(); }};
    RecordingVersusSkillWidgets widgets;
    std::vector<std::pair<int, std::string>> reports;
    ErrorReport::Sink previousSink;
};

// ---- Rotation lock ----

TEST_F(SkillVersusAttackTest, ALockLandsWithItsShotOnNewPillsOnlyAndOneEndSignalUndoesTwoLocks) {
    ReadyVersusBoard();
    auto [travelling, launcherPill] = TravellingAndLauncherPills();
    ASSERT_TRUE(travelling && launcherPill);
    PuxGameBlockPillObj* landed = LandedPill();
    ASSERT_NE(landed, nullptr);

    // The two runs below bracket the landing: at 0.3 the shot is still in the air, at 0.4 it has
    // arrived.
    manager->AttackedSkill(1, kAttacker, Row(3004, 0.0f, 0, 10.0f), nullptr);
    RunAndCollect(0.3);
    EXPECT_FALSE(board->IsLockRotation()) << "nothing while the shot flies";
    EXPECT_FALSE(LockOn(travelling));
    RunAndCollect(0.1);
    EXPECT_TRUE(board->IsLockRotation());
    EXPECT_TRUE(Heard("SOUND_GAME_PUXM.Skill_Lock"));
    EXPECT_TRUE(LockOn(travelling));
    EXPECT_TRUE(LockOn(launcherPill));
    EXPECT_FALSE(LockOn(landed)) << "a landed pill gets no lock look";
    EXPECT_EQ(manager->ListAttackedSkill(), std::vector<std::int32_t>{3004});

    // A second lock before any end: held once, locks again.
    manager->AttackedSkill(1, kAttacker, Row(3004, 0.0f, 0, 10.0f), nullptr);
    // Long enough for the second shot to land too. The list must still hold 3004 once, or a single
    // end signal could leave the lock on.
    RunAndCollect(0.4);
    EXPECT_TRUE(board->IsLockRotation());
    EXPECT_EQ(manager->ListAttackedSkill(), std::vector<std::int32_t>{3004});

    // PLAYER names the own board, ENEMY the opponent's as the attacker sees it. The effect goes
    // off within the call, so the checks follow without running any time.
    manager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::PLAYER, Row(3004, 0.0f, 0, 10.0f));
    EXPECT_FALSE(board->IsLockRotation());
    EXPECT_FALSE(LockOn(launcherPill));
    EXPECT_TRUE(BoardPlayed(SOUND_GAME_PUX::Got_Skill_DrPanvo_Deactive));
    EXPECT_TRUE(manager->ListAttackedSkill().empty());
    // An end for an effect already off switches it off again, harmlessly.
    manager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::PLAYER, Row(3004, 0.0f, 0, 10.0f));
    EXPECT_FALSE(board->IsLockRotation());
}

// ---- Speed-ups ----

struct SpeedCase {
    const char* name;
    std::int32_t rewardType;
    std::int32_t valueType;
    float value;
    float expected;
    friend void PrintTo(const SpeedCase& row, std::ostream* os) { *os << row.name; }
};

class SkillVersusSpeedTest : public SkillVersusAttackTest, public ::testing::WithParamInterface<SpeedCase> {
protected:
    // Fall speed (3005) and spawn cool time (3009) are kept in separate values; this picks the one
    // the case is about.
    float Value() const {
        return GetParam().rewardType == 3005 ? manager->pillSpeedUpVale() : manager->pillCoolTimeSpeedUpValue();
    }
};

TEST_P(SkillVersusSpeedTest, TheAmountLandsWithTheShotByItsValueTypeAndTheEndSignalClearsIt) {
    const SpeedCase& c = GetParam();
    ReadyVersusBoard();
    const auto row = Row(c.rewardType, c.value, c.valueType, 10.0f);
    manager->AttackedSkill(1, kAttacker, row, nullptr);
    // Only the look is immediate, and it comes on even in the cases whose amount stays 0; the
    // amount itself has to wait for the shot.
    EXPECT_EQ(board->IsSpeedUp(), c.rewardType == 3005) << "the pill speed look is on at once";
    RunAndCollect(0.3);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    RunAndCollect(0.1);
    EXPECT_FLOAT_EQ(Value(), c.expected);
    EXPECT_EQ(Heard("SOUND_GAME_PUXM.Skill_PillSpeedUp"), c.rewardType == 3005);
    // Only the fall speed feeds StepAdvance. With no extra speed the step is 40; an extra 0.5
    // gives 40 * 1.5 = 60. Rounding keeps float error from costing a unit.
    if (c.rewardType == 3005) {
        // The rules engine falls by 1 + the extra speed.
        EXPECT_EQ(Logic().StepAdvance(0.02f), static_cast<std::int32_t>(std::rint(40.0f * (1.0f + c.expected))));
    }
    manager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::PLAYER, row);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    EXPECT_FALSE(board->IsSpeedUp());
}

// Type 1 takes the value as it is. Type 2 scales the rule's time and keeps the excess: for
// falling, 0.5 * 2 - 0.5 = 0.5 and 0.5 * 1 - 0.5 = 0; for the cool time, 2 * 1.5 - 2 = 1. The
// other types, 0 and 3 here, leave the amount at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillVersusSpeedTest,
    ::testing::Values(SpeedCase{"FallByInt", 3005, 1, 0.5f, 0.5f},
                      SpeedCase{"FallByProbabilityOfOneAddsNothing", 3005, 2, 1.0f, 0.0f},
                      SpeedCase{"FallByProbabilityOfTwoAddsOneLineTime", 3005, 2, 2.0f, kLineTime},
                      SpeedCase{"FallByOtherTypeKeepsIt", 3005, 0, 3.0f, 0.0f},
                      SpeedCase{"CoolTimeByInt", 3009, 1, 0.75f, 0.75f},
                      SpeedCase{"CoolTimeByProbability", 3009, 2, 1.5f, kCoolTime * 1.5f - kCoolTime},
                      SpeedCase{"CoolTimeByOtherTypeKeepsIt", 3009, 3, 1.5f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkillVersusAttackTest, ASpeedAttackGivesTheSpeedLookToNewPillsAndItsEndTakesItFromEveryPill) {
    ReadyVersusBoard();
    auto [travelling, launcherPill] = TravellingAndLauncherPills();
    ASSERT_TRUE(travelling && launcherPill);
    PuxGameBlockPillObj* landed = LandedPill();
    ASSERT_NE(landed, nullptr);
    manager->AttackedSkill(1, kAttacker, Row(3005, 1.0f, 1, 10.0f), nullptr);
    // Just past the landing, which falls between 0.3 and 0.36.
    RunAndCollect(0.36);
    EXPECT_TRUE(SpeedOn(travelling));
    EXPECT_TRUE(SpeedOn(launcherPill));
    EXPECT_FALSE(SpeedOn(landed));
    manager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::PLAYER, Row(3005, 1.0f, 1, 10.0f));
    EXPECT_FALSE(SpeedOn(launcherPill));
    EXPECT_FALSE(SpeedOn(travelling));
}

// ---- An end signal overtaking its shot ----

struct OvertakeCase {
    const char* name;
    std::int32_t rewardType;
    friend void PrintTo(const OvertakeCase& row, std::ostream* os) { *os << row.name; }
};

// Runs the same overtaking for each lasting attack that waits for a shot, since each one switches
// on a different effect.
class SkillVersusOvertakeTest : public SkillVersusAttackTest, public ::testing::WithParamInterface<OvertakeCase> {};

TEST_P(SkillVersusOvertakeTest, AnEndSignalDuringTheFlightKeepsTheLandingShotFromSwitchingTheEffectOn) {
    ReadyVersusBoard();
    // Value type 1 with 2.0 gives a positive amount for both speed attacks, so a shot that wrongly
    // took effect would show up as 2 and not hide behind a 0.
    const auto row = Row(GetParam().rewardType, 2.0f, 1, 10.0f);
    manager->AttackedSkill(1, kAttacker, row, nullptr);
    RunAndCollect(0.1);
    manager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::PLAYER, row);
    // Cleared after the end signal, so a gauge lock call found later can only come from the
    // landing shot.
    widgets.calls.clear();
    // Brings the total to 0.6, well after the shot would have landed.
    RunAndCollect(0.5);
    EXPECT_FALSE(board->IsLockRotation());
    EXPECT_FALSE(board->IsSpeedUp());
    EXPECT_FLOAT_EQ(manager->pillSpeedUpVale(), 0.0f);
    EXPECT_FLOAT_EQ(manager->pillCoolTimeSpeedUpValue(), 0.0f);
    EXPECT_FALSE(Called("AttackGagueLock PLAYER on"));
    EXPECT_TRUE(manager->ListAttackedSkill().empty());

    // The next attack of the type lands as usual.
    manager->AttackedSkill(1, kAttacker, row, nullptr);
    // The early end may cancel only the shot it overtook. If the cancellation stayed with the
    // type, this later attack would be swallowed too.
    RunAndCollect(0.4);
    // Each type leaves one of these four marks, so a single condition serves all the cases. The
    // gauge call can't be left over from before, as it was just checked to be absent.
    const bool on = board->IsLockRotation() || manager->pillSpeedUpVale() > 0.0f ||
                    manager->pillCoolTimeSpeedUpValue() > 0.0f || Called("AttackGagueLock PLAYER on");
    EXPECT_TRUE(on);
}

INSTANTIATE_TEST_SUITE_P(Lasting, SkillVersusOvertakeTest,
                         ::testing::Values(OvertakeCase{"RotationLock", 3004}, OvertakeCase{"PillSpeed", 3005},
                                           OvertakeCase{"PillSpawn", 3009}, OvertakeCase{"GaugeLock", 3017}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Gauge locks and the mini-map ----

TEST_F(SkillVersusAttackTest, TheOpponentsGaugeLockShowsAtOnceAndTheOwnOnlyWhenItsShotLands) {
    ReadyVersusBoard();
    // No time is run before the check: the attacker's side shows the lock without waiting for a
    // shot.
    manager->AttackSkill(0, kAttacker, Row(3017, 0.0f, 0, 8.0f), nullptr);
    EXPECT_TRUE(Called("AttackGagueLock ENEMY on"));
    EXPECT_EQ(skillSounds.Keys(), std::vector<std::string>{"SOUND_GAME_PUX.Skill_Full"});

    // Emptied so that the exact comparisons below see only the sound of the landing shot, and
    // prove that it plays once.
    skillSounds.played.clear();
    manager->AttackedSkill(1, kAttacker, Row(3017, 0.0f, 0, 8.0f), nullptr);
    RunAndCollect(0.3);
    EXPECT_FALSE(Called("AttackGagueLock PLAYER on"));
    EXPECT_TRUE(skillSounds.played.empty());
    RunAndCollect(0.1);
    EXPECT_TRUE(Called("AttackGagueLock PLAYER on"));
    EXPECT_EQ(skillSounds.Keys(), std::vector<std::string>{"SOUND_GAME_PUX.Skill_Full"});

    skillSounds.played.clear();
    // The end row carries just the code, without the 8.0 of the start, so an end is matched by
    // type and not by time.
    manager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::ENEMY, Row(3017));
    EXPECT_TRUE(Called("AttackGagueLock ENEMY off"));
    EXPECT_EQ(skillSounds.Keys(), std::vector<std::string>{"SOUND_GAME_PUX.Skill_Supporter_Active"}) << "the break sound";
}

TEST_F(SkillVersusAttackTest, TheAttackersMiniMapShowsALastingAttackUntilItsEndAndTheOwnBoardStaysAsItWas) {
    ReadyVersusBoard();
    for (const std::int32_t code : {3004, 3005, 3009})
        manager->AttackSkill(0, kAttacker, Row(code, 2.0f, 1, 10.0f), nullptr);
    // Longer than a shot's flight, so anything sent by mistake to the own board would have landed
    // by now.
    RunAndCollect(0.5);
    EXPECT_TRUE(Called("SkillApplyMiniMap 3004 2"));
    EXPECT_TRUE(Called("SkillApplyMiniMap 3005 2"));
    EXPECT_TRUE(Called("SkillApplyMiniMap 3009 2"));
    EXPECT_FALSE(board->IsLockRotation());
    EXPECT_FLOAT_EQ(manager->pillSpeedUpVale(), 0.0f);
    manager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::ENEMY, Row(3005, 2.0f, 1, 10.0f));
    EXPECT_TRUE(Called("SkillEndMiniMap 3005"));
    EXPECT_FALSE(board->IsSpeedUp());
}

// ---- 3023: one random status for all targets ----

struct RandomStatusCase {
    const char* name;
    std::int32_t index;  // into Bubble, Ice, VirusBrick, Dust, Cloud
    proto::BlockStatus status;
    friend void PrintTo(const RandomStatusCase& row, std::ostream* os) { *os << row.name; }
};

class SkillVersusRandomStatusTest : public SkillVersusAttackTest,
                                    public ::testing::WithParamInterface<RandomStatusCase> {};

TEST_P(SkillVersusRandomStatusTest, TheReseededDrawPicksOneStatusForEveryTarget) {
    ReadyVersusBoard();
    RunAndCollect(0.5);
    // The seed is the clock plus an engine draw: find a draw whose seed
    // makes the generator answer the case's index.
    const float now = static_cast<float>(engine().time().time());
    // Repeats the manager's seeding: clock and draw are added as floats, then cut to an integer,
    // so a clock of 0.5 and a draw of 7 give seed 7. Range(0, 5) answers 0 to 4. No time may be
    // run between reading the clock and the attack, or the seed would differ.
    std::optional<std::int32_t> seedDraw;
    for (std::int32_t d = 0; d < 2000 && !seedDraw; ++d) {
        PuxRand rand;
        rand.Seed(static_cast<std::int32_t>(now + static_cast<float>(d)));
        if (rand.Range(0, 5) == GetParam().index) seedDraw = d;
    }
    ASSERT_TRUE(seedDraw) << "no draw gives index " << GetParam().index;
    // A bubble floats off its cell: the blocks are followed, not the cells.
    const BlockPtr left = BlockAt(0, 0);
    const BlockPtr right = BlockAt(3, 0);
    // Cleared so that the first bound recorded is the one of the seed's draw.
    bounds.clear();
    // The seed's draw must come first; the zeros serve the draws that follow it.
    Draws({*seedDraw, 0, 0});
    manager->AttackedSkill(1, kAttacker, Row(3023, 2.0f), nullptr);
    ASSERT_FALSE(bounds.empty());
    EXPECT_EQ(bounds.front(), 2147483647) << "the seed's draw covers [0, 2147483647)";
    // One draw from the reseeded generator for two targets: the status is chosen once and shared,
    // and it is already known before the shot lands.
    EXPECT_EQ(manager->_rand.RandCount(), 1);
    EXPECT_EQ(manager->LastRandomStatus(), GetParam().status);
    RunAndCollect(0.4);
    EXPECT_EQ(left->blockData.TopStatus().status, GetParam().status);
    EXPECT_EQ(right->blockData.TopStatus().status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Statuses, SkillVersusRandomStatusTest,
                         ::testing::Values(RandomStatusCase{"Bubble", 0, proto::BLOCK_STATUS_BUBBLE},
                                           RandomStatusCase{"Ice", 1, proto::BLOCK_STATUS_ICE},
                                           RandomStatusCase{"VirusBrick", 2, proto::BLOCK_STATUS_VIRUS_BRICK},
                                           RandomStatusCase{"Dust", 3, proto::BLOCK_STATUS_DUST},
                                           RandomStatusCase{"Cloud", 4, proto::BLOCK_STATUS_CLOUD}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- 3025: new lines ----

TEST_F(SkillVersusAttackTest, NewLinesGoToBothBoardsWithTheSkillSoundAndWithoutLinesOnlyAReportIsMade) {
    ReadyVersusBoard();
    const auto lines = Lines(2);
    manager->AttackedSkill(1, kAttacker, Row(3025), &lines);
    // New lines don't wait for a shot, so both sides are checked without running time.
    EXPECT_TRUE(Called("OwnBoardNewLines 2"));
    manager->AttackSkill(0, kAttacker, Row(3025), &lines);
    EXPECT_TRUE(Called("MiniMapNewLines 2"));
    EXPECT_EQ(skillSounds.Keys(), (std::vector<std::string>{"SOUND_GAME_PUX.Skill_Full", "SOUND_GAME_PUX.Skill_Full"}));
    EXPECT_TRUE(reports.empty());

    widgets.calls.clear();
    skillSounds.played.clear();
    const proto::GameNewLineSig empty;
    // Four calls without lines, but only the two on the attacked side report, one text for an
    // empty signal and another for a null one. The attacker's side stays silent.
    manager->AttackedSkill(1, kAttacker, Row(3025), &empty);
    manager->AttackedSkill(1, kAttacker, Row(3025), nullptr);
    manager->AttackSkill(0, kAttacker, Row(3025), &empty);
    manager->AttackSkill(0, kAttacker, Row(3025), nullptr);
    EXPECT_TRUE(widgets.calls.empty());
    EXPECT_TRUE(skillSounds.played.empty());
    EXPECT_EQ(reports, (std::vector<std::pair<int, std::string>>{
                           {9999, "[PuxSkillManager.AttackedSkill] NewLines count is 0."},
                           {9999, "[PuxSkillManager.AttackedSkill] newLineData is null."}}));
}

TEST_F(SkillVersusAttackTest, Doctor20sRegenEffectIsHiddenOnTheSideThatShowsItAndOnceForARepeatedLastingAttack) {
    ReadyVersusBoard();
    constexpr auto kDoctor20 = proto::CHARACTER_CODE_DR_20;
    const auto lines = Lines(1);
    manager->AttackedSkill(1, kDoctor20, Row(3025), &lines);
    manager->AttackSkill(0, kDoctor20, Row(3025), &lines);
    EXPECT_TRUE(Called("RegenArrowShowSkillEffect 20 off"));
    EXPECT_TRUE(Called("MiniMapSetSkillApply off"));
    // Another character's new lines must leave the count at the one call doctor 20 made.
    manager->AttackSkill(0, kAttacker, Row(3025), &lines);
    EXPECT_EQ(std::count(widgets.calls.begin(), widgets.calls.end(), "MiniMapSetSkillApply off"), 1)
        << "only doctor 20's";

    widgets.calls.clear();
    // The reward time of 5 makes this row lasting, so it is entered in the attacked list. The
    // repeat finds it there, which is why the effect is hidden once and not twice.
    const auto lasting = Row(3025, 0.0f, 0, 5.0f);
    manager->AttackedSkill(1, kDoctor20, lasting, &lines);
    manager->AttackedSkill(1, kDoctor20, lasting, &lines);
    EXPECT_EQ(std::count(widgets.calls.begin(), widgets.calls.end(), "RegenArrowShowSkillEffect 20 off"), 1);
    EXPECT_EQ(manager->ListAttackedSkill(), std::vector<std::int32_t>{3025});
}

// ---- Skills on the own board ----

TEST_F(SkillVersusAttackTest, AnOwnBoardSkillRunsAtOnceWithoutACutInAndHidesItsActivationEffect) {
    ReadyVersusBoard();
    int cutIns = 0;
    PuxSkillManagerServices s = Services(skillEffects);
    s.versusWidgets = &widgets;
    s.playCutIn = [&](proto::GameMode, proto::CharacterCode, SharedSkillActions, SkillAction) { ++cutIns; };
    manager->SetServices(std::move(s));
    // The skill must reach the recorder of started skills within this call, with the attacker's
    // character passed along.
    manager->UseCharacterSkill(0, kAttacker, Row(3001, 1.0f));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].rewardType, 3001);
    EXPECT_EQ(started[0].character, kAttacker);
    EXPECT_EQ(cutIns, 0);

    manager->UseCharacterSkill(1, proto::CHARACTER_CODE_DR_20, Row(3025, 1.0f));
    EXPECT_TRUE(Called("RegenArrowShowSkillEffect 20 off"));
}

// ---- The shots' doors ----

// Holds every shot until the test lands it.
class HeldShots final : public PuxSkillEffects {
public:
    struct Shot {
        engine::Vector2 end;
        float animTime = 0.0f;
        bool hit = false;
        std::function<void()> land;
    };
    // The callback is moved out of the caller's variable, and true says that the shot was
    // accepted. From then on the manager relies on land being called and has no timer of its own.
    bool ShowSkillShotTrail(engine::Vector2, engine::Vector2 end, float, float animTime, bool showHitEff,
                            std::function<void()>& onArrive) override {
        shots.push_back({end, animTime, showHitEff, std::move(onArrive)});
        return true;
    }
    std::vector<Shot> shots;
};

TEST_F(SkillVersusAttackTest, WithoutAShotDoorTheEffectsFlyTheShotsToTheLauncherAndTheChangeWaitsForThem) {
    ReadyVersusBoard();
    HeldShots held;
    PuxSkillManagerServices s = Services(held);
    s.versusWidgets = &widgets;
    manager->SetServices(std::move(s));
    manager->AttackedSkill(1, kAttacker, Row(3004, 0.0f, 0, 10.0f), nullptr);
    manager->AttackedSkill(1, kAttacker, Row(3005, 1.0f, 1, 10.0f), nullptr);
    ASSERT_EQ(held.shots.size(), 2u);
    EXPECT_FLOAT_EQ(held.shots[0].end.y, 700.0f) << "the launcher's effect point";
    EXPECT_FALSE(held.shots[0].hit);
    EXPECT_TRUE(held.shots[1].hit) << "the speed shot hits the launcher";
    EXPECT_FLOAT_EQ(held.shots[1].animTime, PuxSkillManager::SKILL_SHOT_TIME);
    // Far beyond a normal flight; the lock staying off shows that time alone never lands a held
    // shot.
    RunAndCollect(1.0);
    EXPECT_FALSE(board->IsLockRotation()) << "only the effects land their shots";
    // Shots are kept in the order of the attacks: 0 is the lock, 1 the speed-up. Each change
    // happens inside land, with no further run needed.
    held.shots[0].land();
    held.shots[1].land();
    EXPECT_TRUE(board->IsLockRotation());
    EXPECT_FLOAT_EQ(manager->pillSpeedUpVale(), 1.0f);
}

// ---- Dispatch to the block changes, and a new game ----

TEST_F(SkillVersusAttackTest, ARowWithoutACodeTurnsVirusesIntoQuestionBlocksAndCodesOfTheOwnBoardDoNothingHere) {
    ReadyVersusBoard();
    // With a value of 1 only one virus is changed, and the zero draws make it the one at (0, 0);
    // the virus at (3, 0) must stay as it was.
    Draws({0, 0});
    manager->AttackedSkill(1, kAttacker, Row(0, 1.0f), nullptr);
    for (const std::int32_t code : {3001, 3006, 3007, 3036}) manager->AttackedSkill(1, kAttacker, Row(code, 4.0f), nullptr);
    // One run outlasts the flight of all five attacks, so a late effect of the four other codes
    // would show in the checks below.
    RunAndCollect(0.4);
    EXPECT_EQ(BlockAt(0, 0)->Type(), proto::BLOCK_TYPE_HELP_RANDOM);
    EXPECT_EQ(BlockAt(3, 0)->Type(), proto::BLOCK_TYPE_VIRUS);
    EXPECT_TRUE(widgets.calls.empty());
    EXPECT_TRUE(started.empty());
}

TEST_F(SkillVersusAttackTest, ANewGameClearsTheAttacksAndAShotOfTheLastGameLandsOnNothing) {
    ReadyVersusBoard();
    manager->AttackedSkill(1, kAttacker, Row(3005, 1.0f, 1, 10.0f), nullptr);
    RunAndCollect(0.4);
    // Launched but not run, so this shot is still in the air when the next game is set up.
    manager->AttackedSkill(1, kAttacker, Row(3009, 1.0f, 1, 10.0f), nullptr);
    // Makes sure the speed-up really was on; otherwise the 0 after the new game would prove
    // nothing.
    ASSERT_FLOAT_EQ(manager->pillSpeedUpVale(), 1.0f);
    ReadyVersusBoard();
    EXPECT_FLOAT_EQ(manager->pillSpeedUpVale(), 0.0f);
    EXPECT_TRUE(manager->ListAttackedSkill().empty());
    // Gives the old shot time to arrive. Had it survived the new game, the cool time amount would
    // now be 1.
    RunAndCollect(0.4);
    EXPECT_FLOAT_EQ(manager->pillCoolTimeSpeedUpValue(), 0.0f);
}

}  // namespace
}  // namespace tavor::testing
