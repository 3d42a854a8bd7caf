// The in-game controller's steps on a real board: each step is run as the
// runner runs it (its before-action, its wait once a frame, then its
// after-action or fail-action), so the tests read the board, not the runner.
#include "tutorial/controllers/GameLogicTutorialController.h"

#include <gtest/gtest.h>

#include "board/field/PuxGameField.h"
#include "board/game/PlayFieldFixture.h"
#include "tutorial/controllers/RunningTutorial.h"

namespace tavor {
namespace {

class StepsController final : public GameLogicTutorialController {
public:
    using GameLogicTutorialController::BeginScenario;
    using GameLogicTutorialController::DragPillTo;
    using GameLogicTutorialController::RotatePill;
    using GameLogicTutorialController::SpawnPill;
    using GameLogicTutorialController::WaitFor;
    using TutorialBase::scenarios;
};

using test::RunningTutorial;

class GameLogicStepsTest : public testing::PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        PuxGameBoardServices s = BoardServices();
        s.tutorial = &tutorial;
        board->SetServices(s);
        field = engine().CreateObject("Field")->AddComponent<PuxGameField>();
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
        controller = engine().CreateObject("Controller")->AddComponent<StepsController>();
        controller->Init(&field->gameObject());
        test::StageMapBuilder b(6, 8);
        b.Virus(0, 7, proto::COLOR_TYPE_GREEN);
        b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
        b.FixedPill(proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_GREEN);
        b.Rule().pillMoveLimitCount = 20;
        Ready(b.Build());
        launcher->OnGameReady(*field);
    }

    // Runs step `index` to its end (bounded); true when it succeeded.
    bool RunStep(int index, int maxFrames = 400) {
        const ScenarioData step = controller->scenarios.at(static_cast<std::size_t>(index));
        if (step.beforeEvent) step.beforeEvent();
        if (!step.waitForEvent) return true;
        for (int i = 0; i < maxFrames; ++i) {
            bool success = false;
            if (step.waitForEvent(success)) {
                if (success) {
                    if (step.afterEvent) step.afterEvent();
                } else if (step.failEvent) {
                    step.failEvent();
                }
                return success;
            }
            Frame();
        }
        ADD_FAILURE() << "step " << index << " did not end within " << maxFrames << " frames";
        return false;
    }

    RunningTutorial tutorial;
    PuxGameField* field = nullptr;
    StepsController* controller = nullptr;
};

TEST_F(GameLogicStepsTest, WaitForPutsBackTheSwitchesAsTheyWere) {
    PuxGameLogic& logic = board->gameLogic;
    logic.EnableOnClick = false;
    logic.EnableClearMission = false;
    const BoardEnableSwitches before = BoardEnableSwitches::Of(logic);
    const int step = controller->WaitFor(0.1f);
    const ScenarioData& wait = controller->scenarios.at(static_cast<std::size_t>(step));
    wait.beforeEvent();
    // Frozen while it waits.
    EXPECT_EQ(BoardEnableSwitches::Of(logic), (BoardEnableSwitches{false, false, false, false, false, false, false, false}));
    EXPECT_FALSE(logic.OnLaunchPill);
    wait.afterEvent();
    EXPECT_EQ(BoardEnableSwitches::Of(logic), before);
    EXPECT_FALSE(logic.OnLaunchPill);
}

TEST_F(GameLogicStepsTest, BeginScenarioFreezesTheBoard) {
    board->gameLogic.OnLaunchPill = true;
    ASSERT_TRUE(RunStep(controller->BeginScenario(true)));
    EXPECT_EQ(BoardEnableSwitches::Of(board->gameLogic),
              (BoardEnableSwitches{false, false, false, false, false, false, false, false}));
    EXPECT_FALSE(board->gameLogic.OnLaunchPill);
}

// The tutorial turns the launcher's pill until it stands, drags it to column
// 4 and lets it go there: the board takes it as a player's drop.
TEST_F(GameLogicStepsTest, TurnsDragsAndLetsGoOfThePill) {
    RunStep(controller->BeginScenario(true));
    ASSERT_TRUE(RunStep(controller->SpawnPill()));
    PuxGameBaseObj* pill = board->SpawnBlockObj();
    ASSERT_NE(pill, nullptr);
    const BlockPtr block = pill->Block();
    const int rotate = controller->RotatePill({proto::ROTATION_TYPE_90}, 0, false);
    // A wrong rotation sends the runner back to the same step: tap again.
    for (int tries = 0; tries < 4 && !RunStep(rotate); ++tries) {
        EXPECT_EQ(controller->CurScenarioIdx(), rotate);
    }
    EXPECT_EQ(block->blockData.rotType, proto::ROTATION_TYPE_90);
    const std::size_t pillsBefore = SentPills().size();
    ASSERT_TRUE(RunStep(controller->DragPillTo({{4, 2}}, 0, 4, false, true, true, 0)));
    // Standing: aimed half a cell further along y than the cell, so the
    // pill's lower half is let go in the destination cell.
    EXPECT_EQ(block->Position().x, 4000);
    EXPECT_EQ(block->GetCurSubCell(), (Point{4, 2}));
    EXPECT_EQ(block->GetCurMainCell(), (Point{4, 3}));
    EXPECT_EQ(SentPills().size(), pillsBefore + 1) << "the pill was not let go";
}

}  // namespace
}  // namespace tavor
