/*
 * Runs a table of stage conditions through the launcher's CheckMission and checks both its answer
 * and its effects on the board and the cool-time gauge. The fixture gives the launcher a recording
 * board and callbacks that read the fixture's flags, so a test sets the map, pills and flags first
 * and then calls CheckMission itself. A second call under the same conditions separates the
 * effects of the first stopping step from the answer, which stays the same.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"
#include "stage/missions/PuxsGameLauncher.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {
namespace {

struct StopCase {
    std::string name;
    // Decides whether pills count: with 2 the play stops at zero pills or below, with 1 it runs on
    // without any.
    int playType;
    bool allClear;
    int pills;
    bool waiting;
    bool moving;
    bool generating;
    bool stops;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class PuxsGameLauncherTest : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        auto* obj = engine::Engine::Instance().CreateObject("Launcher");
        obj->SetActive(false);  // no fixed step of its own
        launcher = obj->AddComponent<PuxsGameLauncher>();
        launcher->imgCoolTime = engine::Engine::Instance().CreateObject("Gauge")->AddComponent<engine::Image>();
        // Half full, so that emptying the gauge and leaving it alone give different results.
        launcher->imgCoolTime.Get()->SetFillAmount(0.5f);
        PuxsGameLauncherServices s;
        s.playInfo = playInfo.get();
        s.board = &board;
        // Both callbacks read the flags when called, so a test can set them after SetServices.
        s.isMissionAllClear = [this] { return allClear; };
        s.waitLimitAnim = [this] { return waiting; };
        launcher->SetServices(s);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    RecordingStageBoardDoor board;
    PuxsGameLauncher* launcher = nullptr;
    bool allClear = false;
    bool waiting = false;
};

TEST_P(PuxsGameLauncherTest, StopsOnceTheMissionsAreClearOrThePillsSpentAndTheBoardRests) {
    const StopCase& c = GetParam();
    auto map = StageMapBuilder(4, 4).Build();
    map.rule.playType = c.playType;
    playInfo->PuxMapData = std::make_shared<MapInfo>(map);
    playInfo->User[0].moveCountLimit.SetValue(c.pills);
    allClear = c.allClear;
    waiting = c.waiting;
    board.moving = c.moving;
    board.generatingRandomMap = c.generating;
    board.lastMovingCheck = !c.stops;  // a flag left from before is cleared when it runs on

    EXPECT_EQ(launcher->CheckMission(), c.stops);
    EXPECT_EQ(board.lastMovingCheck, c.stops);
    EXPECT_EQ(board.spawnHides, c.stops ? 1 : 0);
    EXPECT_EQ(launcher->imgCoolTime.Get()->fillAmount(), c.stops ? 0.0f : 0.5f);
    // Only the first stopping step hides the pills.
    launcher->imgCoolTime.Get()->SetFillAmount(0.5f);
    // The answer must still be the same, but the gauge refilled above stays at 0.5 and the hide
    // count does not grow.
    EXPECT_EQ(launcher->CheckMission(), c.stops);
    EXPECT_EQ(board.spawnHides, c.stops ? 1 : 0);
    EXPECT_EQ(launcher->imgCoolTime.Get()->fillAmount(), 0.5f);
}

// The moving, waiting and generating rows each repeat a stopping row with one flag raised, so that
// flag alone must hold the stop back.
INSTANTIATE_TEST_SUITE_P(
    Cases, PuxsGameLauncherTest,
    ::testing::Values(StopCase{"Playing", 2, false, 3, false, false, false, false},
                      StopCase{"MissionsClear", 1, true, 3, false, false, false, true},
                      StopCase{"MissionsClearBoardMoving", 1, true, 3, false, true, false, false},
                      StopCase{"PillsSpent", 2, false, 0, false, false, false, true},
                      StopCase{"PillsBelowZero", 2, false, -1, false, false, false, true},
                      StopCase{"PillsSpentExtraOnItsWay", 2, false, 0, true, false, false, false},
                      StopCase{"PillsSpentNewBonusMap", 2, false, 0, false, false, true, false},
                      StopCase{"NoPillsOnATimeStage", 1, false, 0, false, false, false, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavor::test
