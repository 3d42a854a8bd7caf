/*
 * Checks the widget that shows the time or the pills left in a stage and runs the stage's clock.
 * The tests ready the widget with a map whose play type picks one of the two displays, then drive
 * it by engine frames, by changes of the pill count or by published seconds. The clock lowers the
 * game time in the shared play info while play goes on undisturbed, and a new whole second updates
 * text, gauge, warning and board. At second zero the board is told that the time is over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/PubSubSystem.h"
#include "app/play/GlobalPlayInfo.h"
#include "board/field/PuxGameField.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/missions/StageBoardDoor.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "roles/Popups.h"

namespace tavor::test {
namespace {

// The limit widget as the heads-up display's template holds it, built by
// hand; the board, the display's warning, the tutorial and the sound are
// recorded.
class PlayLimitFixture : public ::testing::Test {
protected:
    // Listeners are static and would outlive a test, so they are cleared before the widget is made
    // and again in TearDown().
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        PubSubSystem::RemoveAllListeners();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        auto& e = engine::Engine::Instance();
        auto* fieldObj = e.CreateObject("Field");
        fieldObj->SetActive(false);  // the controller only stands in as set
        field = fieldObj->AddComponent<PuxGameField>();

        auto* root = e.CreateObject("PlayLimit");
        limit = root->AddComponent<PuxGamePlayLimit>();
        auto* clock = e.CreateObject("Time", &root->transform());
        limit->timeLimit = clock;
        limit->textTime = e.CreateObject("TextTime", &clock->transform())->AddComponent<engine::Text>();
        limit->twsTime = e.CreateObject("Pulse", &clock->transform())->AddComponent<engine::TweenScale>();
        limit->twsTimeCheck = e.CreateObject("TimePop", &clock->transform())->AddComponent<engine::TweenScale>();
        limit->objTimeContinueEffect = e.CreateObject("TimeEffect", &clock->transform());
        limit->imgTimeSafeGauge = e.CreateObject("Safe", &clock->transform())->AddComponent<engine::Image>();
        limit->imgTimeDangerGauge = e.CreateObject("Danger", &clock->transform())->AddComponent<engine::Image>();
        auto* pills = e.CreateObject("Count", &root->transform());
        limit->countLimit = pills;
        auto* countText = e.CreateObject("TextCount", &pills->transform());
        limit->textCount = countText->AddComponent<engine::Text>();
        limit->textCountShadow = countText->AddComponent<Shadow>();
        limit->twsPillCount = e.CreateObject("PillPulse", &pills->transform())->AddComponent<engine::TweenScale>();
        limit->twsPillCheck = e.CreateObject("PillPop", &pills->transform())->AddComponent<engine::TweenScale>();
        limit->objPillContinueEffect = e.CreateObject("PillEffect", &pills->transform());
        limit->curve = {engine::AnimationCurve::Linear(0, 0, 1, 1), engine::AnimationCurve::Linear(0, 0, 1, 1)};
        limit->SetServices(Services());
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        PubSubSystem::RemoveAllListeners();
    }

    // Connects the widget to the fixture's recorders. The callbacks capture the fixture, so a test
    // can change an answer such as missionsClear while the widget is running.
    PuxGamePlayLimitServices Services() {
        PuxGamePlayLimitServices s{.sounds = sounds, .indicator = indicator, .popups = popups, .tutorials = tutorials};
        s.playInfo = playInfo.get();
        s.board = &board;
        s.showWarning = [this] { warning = true; };
        // Counts a hide even when no warning was up, which lets a test see that a published second
        // was handled at all.
        s.hideWarning = [this] { warning = false; ++warningHides; };
        s.isMissionAllClear = [this] { return missionsClear; };
        s.setNeedActionCondition = [this](proto::TutorialNeedActionConditionType type, std::int32_t a,
                                          std::int32_t n) { conditions.push_back({type, a, n}); };
        return s;
    }

    // Readies a play of `map` with `seconds` on the clock and puts it into play.
    void ReadyTimeStage(int seconds, proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
        auto map = StageMapBuilder(4, 4).Type(type, 1).Build();
        // Play type 1 selects the time limit, 2 in ReadyPillStage() the pill limit.
        map.rule.playType = 1;
        map.rule.gameTimeLimit = seconds;
        playInfo->PuxMapData = std::make_shared<MapInfo>(map);
        // The play info holds the time in milliseconds: 60 seconds become 60000.
        playInfo->SetGameTime(static_cast<std::int64_t>(seconds) * 1000);
        // The widget is readied during the countdown, and the state moves to Play last, so no time
        // is lost before the test starts running frames.
        playInfo->SetGameState(GameState::CountDown);
        limit->OnStart();
        limit->OnGameReady(field);
        playInfo->SetGameState(GameState::Play);
    }
    void ReadyPillStage(int pills, proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
        auto map = StageMapBuilder(4, 4).Type(type, 1).Build();
        map.rule.playType = 2;
        playInfo->PuxMapData = std::make_shared<MapInfo>(map);
        // The count is set before the widget is readied, so the first text already shows it.
        playInfo->User[0].moveCountLimit.SetValue(pills);
        limit->OnStart();
        limit->OnGameReady(field);
        playInfo->SetGameState(GameState::Play);
    }

    // Frames of 1/50 s; the clock ticks every tenth.
    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.02); }
    // Runs frames until `done` holds; fails after `bound` frames.
    template <class Pred>
    void RunUntil(Pred done, int bound) {
        // Tests the condition before each frame and so stops at the first frame where it holds.
        // The ASSERT leaves just this helper; after a failure the calling test goes on.
        for (int i = 0; i < bound && !done(); ++i) Frames(1);
        ASSERT_TRUE(done()) << "not reached within " << bound << " frames";
    }
    std::string Time() const { return limit->textTime.Get()->text; }
    bool DangerOn() const { return limit->imgTimeDangerGauge.Get()->enabled(); }

public:
    struct Condition {
        proto::TutorialNeedActionConditionType type;
        std::int32_t a;
        std::int32_t n;
    };

    // Public because the functions in the FreezeCase list reach these members from outside the
    // class.
    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    RecordingStageBoardDoor board;
    PuxGameField* field = nullptr;
    PuxGamePlayLimit* limit = nullptr;
    bool warning = false;
    int warningHides = 0;
    bool missionsClear = false;
    RecordingPopups popups;
    RecordingBusyIndicator indicator;
    RecordingTutorials tutorials;
    std::vector<Condition> conditions;
    RecordingSounds sounds;
};

using PuxGamePlayLimitTest = PlayLimitFixture;

// Follows one clock from start to end. A tick takes 200 ms off the time, ten frames of 20 ms, and
// the text shows whole seconds rounded down: 59800 ms reads 59.
TEST_F(PuxGamePlayLimitTest, ASixtySecondClockCountsDownWarnsAndEndsWithTimeover) {
    ReadyTimeStage(60);
    EXPECT_TRUE(limit->timeLimit.Get()->activeSelf());
    EXPECT_FALSE(limit->countLimit.Get()->activeSelf());
    EXPECT_EQ(Time(), "60");
    EXPECT_EQ(limit->timeMax(), 60);
    EXPECT_FALSE(DangerOn());
    EXPECT_FLOAT_EQ(limit->imgTimeSafeGauge.Get()->fillAmount(), 1.0f);

    // Five frames are 0.1 s, half a tick, so the time has not moved yet.
    Frames(5);
    EXPECT_EQ(playInfo->gameTime, 60000);
    RunUntil([&] { return playInfo->gameTime < 60000; }, 15);
    EXPECT_EQ(playInfo->gameTime, 59800);
    EXPECT_EQ(Time(), "59");
    // The board hears of a changed second, not of a tick: one call at 59, and the second one when
    // 58 appears five ticks later.
    EXPECT_EQ(board.playTimeDowns, 1);
    // Four of the next five ticks publish the same second.
    RunUntil([&] { return playInfo->gameTime == 58800; }, 60);
    EXPECT_EQ(Time(), "58");
    EXPECT_EQ(board.playTimeDowns, 2);

    // Second 7 is the last one without a warning; the next tick gives 6800 ms, second 6, and sets
    // off warning, sound and pulse together.
    RunUntil([&] { return playInfo->gameTime == 7000; }, 3000);
    EXPECT_EQ(Time(), "7");
    EXPECT_FALSE(warning);
    EXPECT_TRUE(sounds.played.empty());
    RunUntil([&] { return playInfo->gameTime == 6800; }, 15);  // 53.2 s of running clock
    EXPECT_EQ(Time(), "6");
    EXPECT_TRUE(warning);
    EXPECT_TRUE(DangerOn());
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{{SoundKeyText(SOUND_GAME_PUXS::Time_Limit_Hurry_Up_Tick),
                                                                    SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
    // The gauge is the shown second over the longest time: 6 / 60 = 0.1.
    EXPECT_FLOAT_EQ(limit->imgTimeDangerGauge.Get()->fillAmount(), 0.1f);
    EXPECT_EQ(limit->twsTime.Get()->to, (engine::Vector3{1.5f, 1.5f, 1}));
    EXPECT_EQ(limit->twsTime.Get()->ease, engine::Ease::InBounce);
    EXPECT_TRUE(limit->twsTime.Get()->enabled());

    // The game ends as soon as the shown second is 0, with 800 ms still left in the play info.
    RunUntil([&] { return !board.gameEnds.empty(); }, 400);
    EXPECT_EQ(playInfo->gameTime, 800);
    EXPECT_EQ(Time(), "0");
    EXPECT_EQ(board.gameEnds, std::vector<proto::GameEndType>{proto::GAME_END_TYPE_TIMEOVER});
    EXPECT_FALSE(warning);
}

// One way to interrupt play. The function gets the fixture of the running test and sets the state
// that should stop the clock.
struct FreezeCase {
    std::string name;
    std::function<void(PlayLimitFixture&)> interrupt;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages
// instead of its bytes.
void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }

class PlayLimitFreezeTest : public PlayLimitFixture, public ::testing::WithParamInterface<FreezeCase> {};

// Three ticks bring the clock to 59400. The 100 frames that follow would be ten more ticks, down
// to 57400, if an interruption failed to hold it.
TEST_P(PlayLimitFreezeTest, TheClockFreezesExactlyWhilePlayIsInterrupted) {
    ReadyTimeStage(60);
    RunUntil([&] { return playInfo->gameTime == 59400; }, 40);
    GetParam().interrupt(*this);
    Frames(100);  // 2 s
    EXPECT_EQ(playInfo->gameTime, 59400);
    EXPECT_EQ(Time(), "59");
    // Back in play, it runs on from where it stood.
    popups = RecordingPopups{};
    // The body does not know which interruption was applied, so it undoes them all; setting Play
    // again covers the cases that changed the game state.
    missionsClear = limit->waitLimitAnim = false;
    indicator.Hide();
    playInfo->SetGameState(GameState::Play);
    // The next tick gives 59200: the two seconds of interruption are not made up for.
    RunUntil([&] { return playInfo->gameTime == 59200; }, 15);
}

// The first five cases leave the state at Play and block the clock by something else; the last
// three change the state itself. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Interruptions, PlayLimitFreezeTest,
    ::testing::Values(FreezeCase{"Popup", [](PlayLimitFixture& f) { f.popups.Push("PopupPauseMenu"); }},
                      FreezeCase{"Blocker", [](PlayLimitFixture& f) { f.popups.ShowBlocker(); }},
                      FreezeCase{"Indicator", [](PlayLimitFixture& f) { f.indicator.Show(INDICATOR_TYPE::FULL); }},
                      FreezeCase{"ExtraOnItsWay", [](PlayLimitFixture& f) { f.limit->waitLimitAnim = true; }},
                      FreezeCase{"MissionsClear", [](PlayLimitFixture& f) { f.missionsClear = true; }},
                      FreezeCase{"Pause", [](PlayLimitFixture& f) { f.playInfo->SetGameState(GameState::Pause); }},
                      FreezeCase{"SkillCutIn", [](PlayLimitFixture& f) { f.playInfo->SetGameState(GameState::Skill); }},
                      FreezeCase{"ActiveItem",
                                 [](PlayLimitFixture& f) { f.playInfo->SetGameState(GameState::ActiveItem); }}),
    [](const auto& info) { return info.param.name; });

// The clock was readied with 20 seconds, so a grant of 30 exceeds the gauge's length and must
// raise it to 30. Otherwise the gauge would be asked to show 30 / 20.
TEST_F(PuxGamePlayLimitTest, AContinueLengthensTheGaugeWhenItGrantsMoreThanShownSoFar) {
    ReadyTimeStage(20);
    playInfo->SetGameState(GameState::Continue);
    playInfo->SetGameTime(31 * 1000);  // 30 s granted, plus one; not published
    EXPECT_EQ(Time(), "20");
    limit->ShowExtraCountOrTimeEffect();
    EXPECT_TRUE(limit->twsTimeCheck.Get()->enabled());
    EXPECT_TRUE(limit->objTimeContinueEffect.Get()->activeSelf());
    playInfo->SetGameState(GameState::Play);
    // The extra second is used up by the first tick: 31000 becomes 30800, which reads 30, the full
    // grant.
    RunUntil([&] { return playInfo->gameTime == 30800; }, 15);
    EXPECT_EQ(Time(), "30");
    EXPECT_EQ(limit->timeMax(), 30);
    EXPECT_FLOAT_EQ(limit->imgTimeSafeGauge.Get()->fillAmount(), 1.0f);
}

TEST_F(PuxGamePlayLimitTest, AnUnchangedSecondIsIgnoredUnlessItIsTheGaugesLength) {
    ReadyTimeStage(40);
    // Readying may already have hidden the warning, so the test counts from here.
    const int hides = warningHides;
    PubSubSystem::Publish(GameRemainTimeChangedMessage(40));
    EXPECT_EQ(warningHides, hides + 1);
    // The first 39 is new and is handled; the second is dropped. The hides therefore rise by one,
    // not two, and the board hears of one change.
    PubSubSystem::Publish(GameRemainTimeChangedMessage(39));
    PubSubSystem::Publish(GameRemainTimeChangedMessage(39));
    EXPECT_EQ(warningHides, hides + 2);
    EXPECT_EQ(board.playTimeDowns, 1);
    // Inactive, the widget does not listen.
    limit->gameObject().SetActive(false);
    PubSubSystem::Publish(GameRemainTimeChangedMessage(12));
    EXPECT_EQ(Time(), "39");
    limit->gameObject().SetActive(true);
    // The same 12 that was ignored while the widget was inactive is accepted now, as it still
    // differs from the 39 on display.
    PubSubSystem::Publish(GameRemainTimeChangedMessage(12));
    EXPECT_EQ(Time(), "12");
    // A destroyed widget must leave no listener behind, or the next message would call into a dead
    // object.
    engine::DestroyImmediate(&limit->gameObject());
    EXPECT_EQ(PubSubSystem::ListenerCount<GameRemainTimeChangedMessage>(), 0u);
}

TEST_F(PuxGamePlayLimitTest, TheMissionCheckStateShowsTheTimeWithoutWarning) {
    ReadyTimeStage(10);
    playInfo->SetGameState(GameState::MissionCheck);
    // Five is below the six seconds at which the sixty-second clock warned during play, so the
    // quiet here comes from the state.
    PubSubSystem::Publish(GameRemainTimeChangedMessage(5));
    EXPECT_EQ(Time(), "5");
    EXPECT_FALSE(warning);
    EXPECT_FALSE(DangerOn());
    EXPECT_TRUE(sounds.played.empty());
}

// Walks the count across the limit: 5 gives no warning, 4 does, and going back up to 6 takes it
// away again. The clock does not run on such a stage.
TEST_F(PuxGamePlayLimitTest, PillsLeftWarnFromFourDown) {
    ReadyPillStage(6);
    EXPECT_FALSE(limit->timeLimit.Get()->activeSelf());
    EXPECT_TRUE(limit->countLimit.Get()->activeSelf());
    EXPECT_EQ(limit->textCount.Get()->text, "6");
    EXPECT_FALSE(limit->ClockRunning());
    auto& pills = playInfo->User[0].moveCountLimit;
    pills.SetValue(5);
    EXPECT_EQ(limit->textCount.Get()->text, "5");
    EXPECT_FALSE(warning);
    pills.SetValue(4);
    EXPECT_TRUE(warning);
    EXPECT_TRUE(limit->twsPillCount.Get()->enabled());
    pills.SetValue(6);
    EXPECT_FALSE(warning);
    ASSERT_FALSE(conditions.empty());
    // A change of the count is also reported as a tutorial condition, with the new count of 6 as
    // its last number.
    EXPECT_EQ(conditions.back().type, proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SHORT_PILL_COUNT);
    EXPECT_EQ(conditions.back().a, 1);
    EXPECT_EQ(conditions.back().n, 6);
    // Not while a tutorial runs.
    conditions.clear();
    // While a tutorial runs, the text still follows the count but no condition is reported.
    tutorials.running = true;
    pills.SetValue(5);
    EXPECT_EQ(limit->textCount.Get()->text, "5");
    EXPECT_TRUE(conditions.empty());
    tutorials.running = false;
    // Extra pills replay their effect and release the launcher.
    limit->waitLimitAnim = true;
    limit->ShowExtraCountOrTimeEffect();
    EXPECT_FALSE(limit->waitLimitAnim);
    EXPECT_TRUE(limit->twsPillCheck.Get()->enabled());
    EXPECT_TRUE(limit->objPillContinueEffect.Get()->activeSelf());
    // On a pill stage the matching effect of the time display stays off.
    EXPECT_FALSE(limit->twsTimeCheck.Get()->enabled());
}

struct ShadowCase {
    std::string name;
    proto::GameMapType type;
    bool shadow;
};

void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

class PlayLimitShadowTest : public PlayLimitFixture, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(PlayLimitShadowTest, ThePillCountHasItsShadowOnHiddenStagesOnly) {
    // Starts from the opposite of the expected result, so the check passes only if readying sets
    // the shadow itself.
    limit->textCountShadow.Get()->SetEnabled(!GetParam().shadow);
    ReadyPillStage(10, GetParam().type);
    EXPECT_EQ(limit->textCountShadow.Get()->enabled(), GetParam().shadow);
}

INSTANTIATE_TEST_SUITE_P(MapTypes, PlayLimitShadowTest,
                         ::testing::Values(ShadowCase{"Hidden", proto::GAME_MAP_TYPE_HIDDEN_STAGE, true},
                                           ShadowCase{"Normal", proto::GAME_MAP_TYPE_STAGE, false},
                                           ShadowCase{"Bonus", proto::GAME_MAP_TYPE_BONUS_STAGE, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PuxGamePlayLimitTest, ReadyingHidesEverythingFirstAndARetryRestartsTheClock) {
    ReadyTimeStage(30);
    // Leaves the widget as if caught in the middle of a pulse, with an effect showing; hiding must
    // bring the scale back to 1 as well as switch things off.
    limit->twsTime.Get()->transform().localScale = engine::Vector3{1.4f, 1.4f, 1};
    limit->objTimeContinueEffect.Get()->SetActive(true);
    limit->HidePlayLimit();
    EXPECT_EQ(limit->twsTime.Get()->transform().localScale, (engine::Vector3{1, 1, 1}));
    EXPECT_FALSE(limit->twsTime.Get()->enabled());
    EXPECT_FALSE(limit->timeLimit.Get()->activeSelf());
    EXPECT_FALSE(limit->objTimeContinueEffect.Get()->activeSelf());
    // A retry readies again: one clock, not two.
    ReadyTimeStage(30);
    // One tick leaves 29800. A second clock left over from the first start, ticking in the same
    // frame, would leave 29600.
    RunUntil([&] { return playInfo->gameTime < 30000; }, 15);
    EXPECT_EQ(playInfo->gameTime, 29800);
}

// The copy must point at its own children and keep curves and services. Destroying the original
// first shows that the copy no longer needs it.
TEST_F(PuxGamePlayLimitTest, ACopiedWidgetRunsOnItsOwnWidgets) {
    auto* copy = engine::Instantiate(*limit);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->textTime.Get(), limit->textTime.Get());
    EXPECT_EQ(copy->textTime.Get()->transform().parent(), &copy->timeLimit.Get()->transform());
    EXPECT_EQ(copy->curve.size(), 2u);
    engine::DestroyImmediate(&limit->gameObject());
    // The helpers work through limit, so from here they ready and read the copy.
    limit = copy;
    ReadyTimeStage(15);
    EXPECT_EQ(Time(), "15");
    RunUntil([&] { return playInfo->gameTime == 14800; }, 15);
    EXPECT_EQ(Time(), "14");
}

}  // namespace
}  // namespace tavor::test
