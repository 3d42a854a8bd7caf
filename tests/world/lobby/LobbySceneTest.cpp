// The lobby scene's counted input blocker, its back key and its start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/lobby/LobbyFixture.h"

namespace tavor::test {
namespace {

// Exercises a woken lobby scene: who may block its input, what one press of the back key does in
// each state, and what a full start-up leaves behind. The blocking and back-key tests wake the
// scene without its start and set the state by hand; the start-up test activates the root and runs
// frames. Table rows share one scene, so each loop first resets what the row before it could have
// left, then acts, then compares the fixture's recorded logs.
class LobbySceneTest : public LobbyFixture {};

TEST_F(LobbySceneTest, BlockInputCountsCallersAndNeverGoesBelowZero) {
    struct Call {
        bool value;
        bool force;
    };
    struct Row {
        const char* name;
        std::vector<Call> calls;
        int count;
    };
    const std::vector<Row> rows = {
        {"forced block with none yet", {{true, true}}, 1},
        {"block adds one", {{true, false}, {true, false}}, 2},
        {"forced block over two adds one", {{true, false}, {true, false}, {true, true}}, 3},
        {"unblock removes one", {{true, false}, {true, false}, {false, false}}, 1},
        {"two blocks, one forced unblock", {{true, false}, {true, false}, {false, true}}, 0},
        {"unblock with none stays at zero", {{false, false}, {false, false}}, 0},
        {"unblock below zero, then block", {{false, false}, {true, false}}, 1},
        {"forced unblock with none", {{false, true}}, 0},
    };
    WakeWithoutStart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Brings the count to zero whatever the last row left. Without it the third row would
        // start from the second row's 2 and end at 5, not 3.
        scene->BlockInput(false, true);
        for (const Call& call : row.calls) {
            scene->BlockInput(call.value, call.force);
            // Checked after each call, so a wrong step is caught where it happens. The blocker
            // object must be active exactly while the count is above zero.
            EXPECT_GE(scene->InputBlockCount, 0);
            EXPECT_EQ(scene->blocker->activeSelf(), scene->InputBlockCount > 0);
        }
        EXPECT_EQ(scene->InputBlockCount, row.count);
        EXPECT_EQ(scene->blocker->activeSelf(), row.count > 0);
    }
}

TEST_F(LobbySceneTest, TheControllerBlocksThroughTheScene) {
    WakeWithoutStart();
    world->BlockInput(true);
    world->BlockInput(true);
    EXPECT_EQ(scene->InputBlockCount, 2);
    // The forced unblock drops both blocks at once; a plain one would take 2 only to 1.
    world->BlockInput(false, true);
    EXPECT_EQ(scene->InputBlockCount, 0);
    EXPECT_FALSE(scene->blocker->activeSelf());
}

TEST_F(LobbySceneTest, BackKeyOutsideATutorial) {
    struct Row {
        const char* name;
        bool listOpen;
        bool indicator;
        std::string top;
        std::vector<std::string> expected;
        bool listOpenAfter;
    };
    // The order the rows pin down: an open list closes first, unless the indicator is up; then a
    // popup on top is closed; with neither, the exit offer comes.
    const std::vector<Row> rows = {
        {"open world list closes", true, false, "", {}, false},
        {"world list under the indicator: exit offer", true, true, "", {"exit"}, true},
        {"no popup: exit offer", false, false, "", {"exit"}, false},
        {"a popup: closed by force", false, false, "PopupShop", {"close 1"}, false},
        {"list under indicator with a popup: closed", true, true, "PopupShop", {"close 1"}, true},
    };
    WakeWithoutStart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backKey.clear();
        // The second row leaves the list open. Carried into the third row, it would be closed by
        // the key and no exit offer would come.
        navi->Close(false);
        if (row.listOpen) navi->Open();
        indicatorShown = row.indicator;
        popupStack.opened.clear();
        if (!row.top.empty()) popupStack.Push(row.top);
        scene->EventPrevKey();
        EXPECT_EQ(BackKeyLog(), row.expected);
        EXPECT_EQ(navi->IsOpen(), row.listOpenAfter);
    }
}

TEST_F(LobbySceneTest, BackKeyDuringATutorial) {
    struct Row {
        const char* name;
        std::string top;
        TopPopupKind kind;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"message box closed by force", "PopupMsgBox", TopPopupKind::MessageBox, {"close 1"}},
        {"error box closed by force", "PopupMsgErrorBox", TopPopupKind::ErrorBox, {"close 1"}},
        {"story popup closed with OK", "PopupTutorialEventStageStory", TopPopupKind::Other, {"close 3"}},
        {"other popup: the tutorial's guide", "PopupTutorial", TopPopupKind::Tutorial, {"tutorial"}},
        {"no popup: the tutorial's guide, no exit offer", "", TopPopupKind::None, {"tutorial"}},
    };
    WakeWithoutStart();
    tutorialRunning = true;
    // Opened once for the whole table and expected to stay open. Outside a tutorial the same press
    // would close the list, as the first row of the table above shows.
    navi->Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backKey.clear();
        popupStack.opened.clear();
        if (!row.top.empty()) popupStack.Push(row.top, row.kind);
        scene->EventPrevKey();
        EXPECT_EQ(BackKeyLog(), row.expected);
        EXPECT_TRUE(navi->IsOpen());
    }
}

TEST_F(LobbySceneTest, StartUpShowsTheFullIndicatorAndLeavesTheMapReadyForTaps) {
    root->SetActive(true);
    Frames(1);
    // Has to be fatal: front() on an empty vector is undefined. One frame in, the indicator is up
    // and the nodes are still locked.
    ASSERT_FALSE(indicator.empty());
    EXPECT_EQ(indicator.front(), static_cast<int>(INDICATOR_TYPE::FULL));
    EXPECT_FALSE(world->IsOpenedDrestleNotice());
    // Gives the sequence time to finish. The indicator log, which began with FULL, must then end
    // with -1, and the nodes must be open.
    Frames(30);
    EXPECT_EQ(world->lobbyScene, scene);
    EXPECT_EQ(conditions.front(), "WorldMapEnter");
    EXPECT_FALSE(scene->lobbyDimmed->activeSelf());
    EXPECT_EQ(indicator.back(), -1);
    EXPECT_TRUE(world->IsOpenedDrestleNotice());
    // The sequence's end hands over to the entry checks, once.
    EXPECT_EQ(entryChecks, 1);
    // The question box is asked for once.
    EXPECT_EQ(stageEventRequests.size(), 1u);
    EXPECT_EQ(navi->lobbyScene, scene);
    EXPECT_FALSE(menu->IsMyPosButtonShown());
}

}  // namespace
}  // namespace tavor::test
