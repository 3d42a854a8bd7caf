// The stage controller run by the scenario runner over a real board and a
// stage field: what it tells the game server (pause, the scripted lesson's
// end), what it reports as done, and the time scale of fast forward.
#include "tutorial/controllers/AdventureTutorialController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Single.pb.h"
#include "board/game/PlayFieldFixture.h"
#include "tutorial/controllers/RecordingTableServer.h"
#include "tutorial/controllers/RunningTutorial.h"
#include "engine/ui/Toggle.h"
#include "roles/Analytics.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "stage/field/PuxsGameField.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {
namespace {

using test::RecordingTableServer;
using test::RunningTutorial;

class StageControllerTest : public testing::PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        PuxGameBoardServices s = BoardServices();
        s.tutorial = &tutorial;
        board->SetServices(s);

        manager = TutorialManager::Inst();
        TutorialManagerServices services;
        services.isGamePaused = [] { return false; };
        services.isConnected = [] { return true; };
        services.isLoggedIn = [] { return true; };
        manager->SetServices(std::move(services));
        manager->SetTutorials(&table);

        // The stage's root stays inactive: its own scene start is not under test.
        handler = engine().CreateObject("PuxsGameField");
        handler->SetActive(false);
        field = handler->AddComponent<PuxsGameField>();
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);

        auto* root = engine().CreateObject("TutorialCanvas");
        root->SetActive(false);
        controller = root->AddComponent<AdventureTutorialController>();
        controller->Blocker = engine().CreateObject("Blocker", &root->transform());
        controller->ClickHandEffect = engine().CreateObject("ClickHand", &root->transform());
        controller->PressHandEffect = engine().CreateObject("PressHand", &root->transform());
        auto* toggle = engine().CreateObject("Fast", &root->transform());
        controller->fastToggle = engine::Ref<engine::Toggle>(toggle->AddComponent<engine::Toggle>());
        StageTutorialDoors doors{.sounds = sounds, .indicator = indicator, .analytics = analytics};
        doors.sendGamePause = [this](bool on) { pauses.push_back(on); };
        doors.isJoinedRoom = [this] { return joinedRoom; };
        doors.stageReadyStartButton = [this] { return startButton; };
        doors.openActiveItemPopup = [](PuxsGameActiveItemSlot&, std::function<void()> onClosed) { onClosed(); };
        controller->SetDoors(std::move(doors));
        root->SetActive(true);
        Frame();  // the manager starts its loop

        test::StageMapBuilder b(7, 12);
        b.Virus(6, 3, proto::COLOR_TYPE_RED);
        b.Virus(5, 5, proto::COLOR_TYPE_BLUE);
        b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
        b.FixedPill(proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_RED);
        b.Rule().pillMoveLimitCount = 30;
        Ready(b.Build());
        launcher->OnGameReady(*field);
        controller->Init(handler);
    }
    void TearDown() override {
        engine().time().SetTimeScale(1.0);
        PlayFieldTest::TearDown();
    }

    TutorialInfo Entry(std::int32_t id, proto::TutorialType type, proto::TutorialEventConditionType condition) {
        TutorialInfo info;
        info.baseData.set_eventid(id);
        info.baseData.set_tutorialtype(type);
        info.baseData.set_eventconditiontype(condition);
        return info;
    }
    bool Running() const { return controller->RunningTask().valid(); }
    void RunToEnd(int bound = 2000) {
        for (int i = 0; i < bound && Running(); ++i) Frame();
        ASSERT_FALSE(Running()) << "run still going at step " << controller->CurScenarioIdx();
    }
    // Frames until `done` holds (bounded).
    template <class F>
    bool FramesUntil(F done, int bound = 2000) {
        for (int i = 0; i < bound; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    std::vector<proto::GameEndSig> SentEnds() const {
        std::vector<proto::GameEndSig> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::GameEndSig>()) out.push_back(*sig);
        return out;
    }

    RunningTutorial tutorial;
    RecordingTableServer tableServer;
    TutorialTable table{tableServer};
    TutorialManager* manager = nullptr;
    engine::GameObject* handler = nullptr;
    PuxsGameField* field = nullptr;
    AdventureTutorialController* controller = nullptr;
    std::vector<bool> pauses;
    RecordingSounds sounds;
    RecordingBusyIndicator indicator;
    RecordingAnalytics analytics;
    engine::Button* startButton = nullptr;
    bool joinedRoom = true;
};

struct PauseCase {
    proto::TutorialEventConditionType condition;
    std::vector<bool> whileRunning;
    std::vector<bool> atTheEnd;
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << "condition " << static_cast<int>(c.condition); }

class StagePauseTest : public StageControllerTest, public ::testing::WithParamInterface<PauseCase> {};

// Pause on at the begin and off at the end, only for the playing condition.
TEST_P(StagePauseTest, GamePauseBracketsOnlyTheInGamePlayingTutorials) {
    TutorialInfo info = Entry(20999, proto::TUTORIAL_TYPE_DEMO, GetParam().condition);
    gameproto::TutorialDetailBaseData line;
    line.set_tutorialmsgkey("Tutorial_Line");
    line.set_time(0.5f);
    info.detailList.push_back(line);
    controller->StartTutorial(info);
    Frame();
    ASSERT_TRUE(Running());
    EXPECT_EQ(pauses, GetParam().whileRunning);
    RunToEnd();
    EXPECT_EQ(pauses, GetParam().atTheEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, StagePauseTest,
    ::testing::Values(PauseCase{proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING, {true}, {true, false}},
                      PauseCase{proto::TUTORIAL_EVENT_CONDITION_TYPE_NONE, {}, {}},
                      PauseCase{static_cast<proto::TutorialEventConditionType>(proto::TUTORIAL_EVENT_CONDITION_TYPE_STAGE_READY_OPEN), {}, {}}),
    [](const ::testing::TestParamInfo<PauseCase>& p) { return "Condition" + std::to_string(static_cast<int>(p.param.condition)); });

// Fast forward is time scale 2.5 while on; the end of the tutorial sets 1.
TEST_F(StageControllerTest, FastForwardIsTwoAndAHalfAndTheEndSetsOne) {
    TutorialInfo info = Entry(20999, proto::TUTORIAL_TYPE_DEMO, proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING);
    gameproto::TutorialDetailBaseData line;
    line.set_tutorialmsgkey("Tutorial_Line");
    line.set_time(3.0f);
    info.detailList.push_back(line);
    controller->StartTutorial(info);
    Frame();
    controller->fastToggle->SetIsOn(true);
    EXPECT_DOUBLE_EQ(engine().time().timeScale(), 2.5);
    controller->fastToggle->SetIsOn(false);
    EXPECT_DOUBLE_EQ(engine().time().timeScale(), 1.0);
    controller->fastToggle->SetIsOn(true);
    ASSERT_TRUE(Running());
    RunToEnd();
    EXPECT_DOUBLE_EQ(engine().time().timeScale(), 1.0);
}

// The second auto-play lesson reports its funnel step as it starts.
TEST_F(StageControllerTest, TheSecondAutoPlayLessonReportsTheFunnelStep) {
    TutorialInfo info = Entry(10011, proto::TUTORIAL_TYPE_AUTO_PLAY, proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING);
    controller->StartTutorial(info);
    Frame();
    EXPECT_EQ(analytics.events, std::vector<std::string>{"funnel 10"});
}

// The scripted lesson skipped: its report still goes out and lets the mission
// clear, the stage is ended as cleared, and the run waits for the end's
// answer and for the room to be left before it closes.
TEST_F(StageControllerTest, SkippedScriptedLessonEndsTheStageAsClearedAndWaitsForTheAnswerAndTheRoom) {
    board->gameLogic.EnableClearMission = false;
    TutorialInfo info = Entry(10012, proto::TUTORIAL_TYPE_AUTO_PLAY, proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING);
    controller->StartTutorial(info);
    Frame();
    ASSERT_TRUE(Running());
    // An auto-play lesson loops its own music.
    const RecordingSounds::Played music{"SOUND_COMMON.Tutorial_AutoPlay_BGM", SOUND_DATA_TYPE::BGM,
                                        SOUND_PLAY_TYPE::Loop};
    EXPECT_EQ(sounds.played, std::vector<RecordingSounds::Played>{music});
    EXPECT_TRUE(analytics.events.empty()) << "only the second lesson reports a funnel step";
    controller->ForceSkip();
    ASSERT_TRUE(FramesUntil([&] { return !SentEnds().empty(); }, 400)) << "no end sent";
    EXPECT_EQ(SentEnds().front().gameendtype(), proto::GAME_END_TYPE_CLEAR);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_CLEAR);
    ASSERT_EQ(tableServer.reports.size(), 1u);
    EXPECT_EQ(tableServer.reports.front(), (std::vector<std::int32_t>{10010, 10011, 10012, 10013, 10014}));
    EXPECT_TRUE(board->gameLogic.EnableClearMission);
    const std::vector<std::int32_t> cleared = manager->ClearedTutorialEvenIdList();
    for (std::int32_t id : {10010, 10011, 10012, 10013, 10014}) {
        EXPECT_NE(std::find(cleared.begin(), cleared.end(), id), cleared.end()) << id << " not in the cleared list";
    }

    // No answer yet: the run holds.
    Frames(50);
    EXPECT_TRUE(Running());
    proto::GameResult result;
    result.set_gameendtype(proto::GAME_END_TYPE_CLEAR);
    field->OnGameResult(result);
    // Answered, but still in the room.
    Frames(50);
    EXPECT_TRUE(Running());
    EXPECT_TRUE(indicator.shows.empty());
    joinedRoom = false;
    RunToEnd(50);
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::FULL});
    // Only the lesson's own report: an AutoPlay run sends none of its own.
    EXPECT_EQ(tableServer.reports.size(), 1u);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// A controller destroyed while its run closes takes the closing with it: the
// rest of the closing (one frame later) must not resume on the freed
// controller, which crashes.
TEST_F(StageControllerTest, DestroyedWhileClosingTheRunStopsItsClosing) {
    TutorialInfo info = Entry(20999, proto::TUTORIAL_TYPE_DEMO, proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING);
    controller->StartTutorial(info);
    Frame();  // the loading frame: the blocker is down again
    ASSERT_TRUE(FramesUntil([&] { return controller->Blocker->activeSelf(); }, 200)) << "the run never closed";
    ASSERT_EQ(pauses, (std::vector<bool>{true, false}));
    engine::DestroyImmediate(&controller->gameObject());
    controller = nullptr;
    Frames(10);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// The stage-ready popup's lesson: the indicator goes after 3 s, the line
// shows, then the hand rests on the popup's start for at most 2 s; a press
// ends the step at once.
class StageReadyLessonTest : public StageControllerTest {
protected:
    // Runs the lesson up to the hand on the start button.
    void RunToTheHand() {
        auto* start = engine().CreateObject("StartButton");
        start->transform().SetPosition({120, 340, 0});
        startButton = start->AddComponent<engine::Button>();
        info = Entry(10014, proto::TUTORIAL_TYPE_AUTO_PLAY, proto::TUTORIAL_EVENT_CONDITION_TYPE_STAGE_READY_OPEN);
        gameproto::TutorialDetailBaseData line;
        line.set_tutorialmsgkey("Tutorial_AfterBasicRule_1");
        line.set_time(0.5f);
        info.detailList.push_back(line);
        controller->StartTutorial(info);
        Frames(140);  // 2.8 s
        EXPECT_EQ(indicator.hides, 0);
        EXPECT_FALSE(controller->ClickHandEffect->activeSelf());
        ASSERT_TRUE(FramesUntil([&] { return controller->ClickHandEffect->activeSelf(); }, 500)) << "no hand";
        EXPECT_EQ(indicator.hides, 1);
        // The one auto-play lesson that keeps the music it finds.
        EXPECT_TRUE(sounds.played.empty());
        const engine::Vector3 hand = controller->ClickHandEffect->transform().position();
        EXPECT_FLOAT_EQ(hand.x, 120);
        EXPECT_FLOAT_EQ(hand.y, 340);
    }
    TutorialInfo info;
};

TEST_F(StageReadyLessonTest, APressOnTheStartEndsIt) {
    RunToTheHand();
    Frames(50);  // 1 s
    ASSERT_TRUE(Running());
    ASSERT_TRUE(startButton->Click());
    RunToEnd(5);
    EXPECT_FALSE(controller->ClickHandEffect->activeSelf());
    EXPECT_TRUE(pauses.empty());
}

TEST_F(StageReadyLessonTest, WithoutAPressItEndsAfterTwoSeconds) {
    RunToTheHand();
    Frames(90);  // 1.8 s
    EXPECT_TRUE(Running());
    RunToEnd(30);
    EXPECT_FALSE(controller->ClickHandEffect->activeSelf());
}

}  // namespace
}  // namespace tavor
