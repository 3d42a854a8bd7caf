// The mission panel, the single-player launcher and the play limit over a
// real board, reached through PuxGameBoardDoor: what they do shows on the
// board and in what the board sends to the game server.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/PubSubSystem.h"
#include "app/play/GlobalPlayInfo.h"
#include "board/field/PuxGameField.h"
#include "board/game/PuxGameBoard.h"
#include "board/game/PuxGameCombo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/missions/MissionBoardStage.h"
#include "stage/missions/PuxsGameLauncher.h"
#include "stage/missions/PuxsGameMission.h"
#include "stage/missions/StageBoardDoor.h"
#include "board/game/BoardFixture.h"

namespace tavor::test {
namespace {

// Adds a field and a door to the board fixture, so that the stage parts under test act on the same
// board and play info that the test inspects.
class StageOnBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        // The listeners are shared by the whole process, so they are cleared before and after each
        // test to keep one test's subscriptions out of the next.
        PubSubSystem::RemoveAllListeners();
        BoardFixture::SetUp();
        auto* fieldObj = engine::Engine::Instance().CreateObject("Field");
        // Deactivated before the component is added, so PuxGameField is never attached to an
        // active object.
        fieldObj->SetActive(false);
        field = fieldObj->AddComponent<PuxGameField>();
        // The play info and the board come from the base fixture, so its SetUp has to run before
        // this point.
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
        door.SetField(field);
    }
    void TearDown() override {
        BoardFixture::TearDown();
        PubSubSystem::RemoveAllListeners();
    }
    // The missions from the panel, the rest recorded.
    PuxBoardStage* StageDoor() override { return &missionStage; }

    // Wraps the base fixture's `stage`, which is constructed earlier and destroyed later than this
    // member, so the pointer stays valid.
    MissionBoardStage missionStage{&stage};
    PuxGameField* field = nullptr;
    PuxGameBoardDoor door;
};

TEST_F(StageOnBoardTest, TheClockEndsThePlayOnTheBoardWithTimeover) {
    auto map = StageMapBuilder(4, 4).Type(proto::GAME_MAP_TYPE_STAGE, 1).Build();
    map.rule.playType = 1;
    Ready(map);
    auto* limit = engine::Engine::Instance().CreateObject("PlayLimit")->AddComponent<PuxGamePlayLimit>();
    limit->timeLimit = engine::Engine::Instance().CreateObject("Time");
    limit->textTime = limit->timeLimit.Get()->AddComponent<engine::Text>();
    PuxGamePlayLimitServices s{
        .sounds = NoSounds(), .indicator = NoBusyIndicator(), .popups = NoPopups(), .tutorials = NoTutorials()};
    s.playInfo = playInfo.get();
    s.board = &door;
    s.showWarning = [] {};
    s.hideWarning = [] {};
    // The missions never report clear, so the end seen below is the clock's doing.
    s.isMissionAllClear = [] { return false; };
    limit->SetServices(s);
    playInfo->SetGameTime(2000);
    limit->OnStart();
    limit->OnGameReady(field);
    // Stops at the first end message. The limit of 200 frames turns a clock that never ends the
    // play into a failed size check instead of a hang.
    for (int i = 0; i < 200 && SentEnds().empty(); ++i) Frames(1);
    const auto ends = SentEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].gameendtype(), proto::GAME_END_TYPE_TIMEOVER);
    // The play ends with 800 left of the 2000, not at zero, and the same value after 50 more
    // frames shows that the clock has stopped.
    EXPECT_EQ(playInfo->gameTime, 800);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    // The clock stops with the play.
    Frames(50);
    EXPECT_EQ(playInfo->gameTime, 800);
    EXPECT_EQ(SentEnds().size(), 1u);
}

TEST_F(StageOnBoardTest, AllClearStopsTheLauncherAndEndsAsClearOnTheBoard) {
    Ready(StageMapBuilder(4, 4).Rows({"....", "....", "....", "R..."}).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    auto& e = engine::Engine::Instance();
    auto* panelObj = e.CreateObject("Mission");
    auto* panel = panelObj->AddComponent<PuxsGameMission>();
    auto* blockObj = e.CreateObject("Block", &panelObj->transform());
    panel->missionBlock = blockObj->AddComponent<PuxGameMissionBlock>();
    PuxsGameMissionServices ms;
    ms.playInfo = playInfo.get();
    ms.board = &door;
    int locks = 0;
    ms.lockPlayButtons = [&] { ++locks; };
    panel->SetServices(ms);
    // The board reaches the panel through missionStage, so the panel must be set before the board
    // adds to the mission count below.
    missionStage.SetMission(panel);
    panel->OnInit(field);
    EXPECT_EQ(panel->GetCurAllMissionCount(), 1);
    // A virus a board piece adds counts up through the board's stage door.
    board->AddMissionCount(proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, proto::COLOR_TYPE_BLUE);
    // One counted from the map's single R, plus the one just added.
    EXPECT_EQ(panel->GetCurAllMissionCount(), 2);

    auto* launcher = e.CreateObject("Launcher")->AddComponent<PuxsGameLauncher>();
    launcher->imgCoolTime = e.CreateObject("Gauge")->AddComponent<engine::Image>();
    PuxsGameLauncherServices ls;
    ls.playInfo = playInfo.get();
    ls.board = &door;
    ls.isMissionAllClear = [panel] { return panel->IsMissionAllClear(); };
    launcher->SetServices(ls);
    launcher->OnGameReady(*field);
    Frames(2);
    // Two viruses are still open, so running frames must not start the last moving check yet.
    EXPECT_FALSE(board->IsLastMovingCheck());

    // Counts off both viruses, 2 to 0. The added one was blue and both are reported red, so this
    // mission does not go by colour.
    for (int i = 0; i < 2; ++i) {
        panel->CheckMissionCount(proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, proto::COLOR_TYPE_RED, nullptr, 1);
    }
    ASSERT_TRUE(panel->IsMissionAllClear());
    EXPECT_EQ(locks, 1);
    // The gauge is filled by hand so that the zero after the next frame shows the launcher emptied
    // it.
    launcher->imgCoolTime.Get()->SetFillAmount(0.7f);
    Frames(1);
    EXPECT_TRUE(board->IsLastMovingCheck());
    EXPECT_EQ(launcher->imgCoolTime.Get()->fillAmount(), 0.0f);

    panel->RefreshMissionCount();
    // The end may take several frames to arrive, so the loop waits for it, up to 100.
    for (int i = 0; i < 100 && playInfo->gameEndType.Value() == proto::GAME_END_TYPE_NONE; ++i) Frames(1);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_CLEAR);
    // A clear leaves the state at Pause, unlike the timeover above, which leaves it at GameEnd.
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Pause);
}

}  // namespace
}  // namespace tavor::test
