// The hooks that the stage widgets' services structs declare required.
#include <gtest/gtest.h>

#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "stage/items/GamePauseController.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "stage/items/PuxsGameItemSlot.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/missions/PuxsGameLauncher.h"
#include "stage/missions/PuxsGameMission_Base.h"
#include "stage/score/PuxsGameScoreBase.h"
#include "stage/score/PuxsGameScoreGauge.h"
#include "support/FakeGameServer.h"
#include "support/RequiredHooksRows.h"

namespace tavor::test {
namespace {

// The fakes are members, not locals, so that the setter lambdas in the rows can hand out their
// addresses through the captured this. They live as long as the test, so a services struct that
// gets one of these pointers never outlives its target.
class StageRequiredHooksTest : public ::testing::Test {
protected:
    // Declared before playInfo because playInfo is built from it, and members are initialised in
    // declaration order.
    FakeGameServer server;
    GlobalPlayInfo playInfo{server};
    RecordingStageBoardDoor board;
};

// Each services struct gets one row: a label, a list of hook names paired with the setter that
// fills that hook, and for some structs a factory for the starting value. A struct that gains or
// loses a required hook needs its row changed here, because the check is for exactly the listed
// hooks.
TEST_F(StageRequiredHooksTest, EachStructDeclaresExactlyItsRequiredHooks) {
    using Mission = PuxsGameMissionServices;
    using Launcher = PuxsGameLauncherServices;
    using Limit = PuxGamePlayLimitServices;
    using Score = PuxsGameScoreServices;
    using Gauge = PuxsGameScoreGaugeServices;
    using Pause = GamePauseController::Services;
    using InGameSlot = PuxsGameActiveItemSlot::Services;
    using ReadySlot = PuxsGameItemSlot::Services;
    // The setters capture this and the rows are used up inside the test body, so no lambda is
    // called after the fixture is gone.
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
                                    [] {
                                        // The factory fills these four members up front, so the
                                        // list after it names just the hooks still open.
                                        // Designated initialisers must follow the order in which
                                        // Limit declares its members, so reordering them there
                                        // stops this from compiling.
                                        return Limit{.sounds = NoSounds(),
                                                     .indicator = NoBusyIndicator(),
                                                     .popups = NoPopups(),
                                                     .tutorials = NoTutorials()};
                                    },
                                    {{"playInfo", [this](Limit& s) { s.playInfo = &playInfo; }},
                                     {"board", [this](Limit& s) { s.board = &board; }},
                                     TAVOR_HOOK(Limit, showWarning), TAVOR_HOOK(Limit, hideWarning),
                                     TAVOR_HOOK(Limit, isMissionAllClear)}),
        MakeRequiredHooksRow<Score>("PuxsGameScoreBase", [] { return Score{.sounds = NoSounds()}; },
                                    {{"playInfo", [this](Score& s) { s.playInfo = &playInfo; }}}),
        MakeRequiredHooksRow<Gauge>("PuxsGameScoreGauge", [] { return Gauge{.sounds = NoSounds()}; },
                                    {{"playInfo", [this](Gauge& s) { s.playInfo = &playInfo; }}}),
        MakeRequiredHooksRow<Pause>("GamePauseController",
                                    {{"playInfo", [this](Pause& s) { s.playInfo = &playInfo; }},
                                     {"server", [this](Pause& s) { s.server = &server; }}}),
        MakeRequiredHooksRow<InGameSlot>(
            "PuxsGameActiveItemSlot",
            [] { return InGameSlot{.sounds = NoSounds(), .player = NoPlayerData(), .items = NoItems()}; },
            {{"playInfo", [this](InGameSlot& s) { s.playInfo = &playInfo; }}, TAVOR_HOOK(InGameSlot, activeItemIds),
             TAVOR_HOOK(InGameSlot, isMissionAllClear), TAVOR_HOOK(InGameSlot, openDiamondShop)}),
        MakeRequiredHooksRow<ReadySlot>(
            "PuxsGameItemSlot",
            [] { return ReadySlot{.sounds = NoSounds(), .texts = NoTexts(), .items = NoItems()}; },
            {{"playInfo", [this](ReadySlot& s) { s.playInfo = &playInfo; }}, TAVOR_HOOK(ReadySlot, openDiamondShop)}),
    };
    // The rows are checked one after the other and share the same fakes; a setter only stores an
    // address in the struct it is given, so the order of the rows does not matter.
    for (const RequiredHooksRow& row : rows) ExpectDeclaresExactly(row);
}

}  // namespace
}  // namespace tavor::test
