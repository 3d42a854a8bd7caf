// The hooks that the stage widgets' services structs declare required.
#include <gtest/gtest.h>

#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/missions/PuxsGameLauncher.h"
#include "stage/missions/PuxsGameMission_Base.h"
#include "stage/score/PuxsGameScoreBase.h"
#include "stage/score/PuxsGameScoreGauge.h"
#include "support/FakeGameServer.h"
#include "support/RequiredHooksRows.h"

namespace tavor::test {
namespace {

class StageRequiredHooksTest : public ::testing::Test {
protected:
    FakeGameServer server;
    GlobalPlayInfo playInfo{server};
    RecordingStageBoardDoor board;
};

TEST_F(StageRequiredHooksTest, EachStructDeclaresExactlyItsRequiredHooks) {
    using Mission = PuxsGameMissionServices;
    using Launcher = PuxsGameLauncherServices;
    using Limit = PuxGamePlayLimitServices;
    using Score = PuxsGameScoreServices;
    using Gauge = PuxsGameScoreGaugeServices;
    const std::vector<RequiredHooksRow> rows = {
        MakeRequiredHooksRow<Mission>("PuxsGameMission",
                                      {{"playInfo", [this](Mission& s) { s.playInfo = &playInfo; }},
                                       {"board", [this](Mission& s) { s.board = &board; }},
                                       TAVOR_HOOK(Mission, lockPlayButtons)}),
        MakeRequiredHooksRow<Launcher>("PuxsGameLauncher",
                                       {{"playInfo", [this](Launcher& s) { s.playInfo = &playInfo; }},
                                        {"board", [this](Launcher& s) { s.board = &board; }},
                                        TAVOR_HOOK(Launcher, isMissionAllClear)}),
        MakeRequiredHooksRow<Limit>("PuxGamePlayLimit",
                                    {{"playInfo", [this](Limit& s) { s.playInfo = &playInfo; }},
                                     {"board", [this](Limit& s) { s.board = &board; }},
                                     TAVOR_HOOK(Limit, showWarning), TAVOR_HOOK(Limit, hideWarning),
                                     TAVOR_HOOK(Limit, isMissionAllClear)}),
        MakeRequiredHooksRow<Score>("PuxsGameScoreBase", {{"playInfo", [this](Score& s) { s.playInfo = &playInfo; }}}),
        MakeRequiredHooksRow<Gauge>("PuxsGameScoreGauge", {{"playInfo", [this](Gauge& s) { s.playInfo = &playInfo; }}}),
    };
    for (const RequiredHooksRow& row : rows) ExpectDeclaresExactly(row);
}

}  // namespace
}  // namespace tavor::test
