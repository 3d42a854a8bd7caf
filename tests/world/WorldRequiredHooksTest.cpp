// The hooks that the lobby's and the map's services structs declare
// required, and the drag switch of the map's drag controller.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "support/RequiredHooksRows.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/WorldListScrollerController.h"
#include "world/lobby/WorldListSlotView.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/bonus/LobbyBonusStageIcon.h"
#include "world/map/chapters/ChapterListSlotView.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/map/nodes/QuestionBoxIcon.h"
#include "world/map/rewards/CrosswayBoxIcon.h"
#include "world/map/rewards/HiddenRewardBubble_BoxIcon.h"

namespace tavor::test {
namespace {

// Owns the two objects whose addresses the rows below put into services structs. The setters
// capture this and hand out pointers to the members, so a row must not be used after its fixture
// is gone.
class WorldRequiredHooksTest : public ::testing::Test {
protected:
    // Must stay declared before single, which is constructed from it; members are initialized in
    // declaration order. The rows need no more than its address, so a path that does not exist and
    // a callback returning an empty optional are enough.
    GlobalMaster master{"/nonexistent/tavor-world-hooks", [] { return std::optional<std::string>(); }};
    SingleGameInfo single{master};
};

// Holds one row per services struct, pairing the name of each required hook with a setter that
// fills it. When a hook becomes required, stops being so or is renamed, its row has to change with
// it.
TEST_F(WorldRequiredHooksTest, EachStructDeclaresExactlyItsRequiredHooks) {
    using World = LobbyWorld::Services;
    using Map = LobbyWorldMap::Services;
    using Question = QuestionBoxIcon::Services;
    using Bubble = HiddenRewardBubble_BoxIcon::Services;
    using Bonus = LobbyBonusStageIcon::Services;
    using Slot = ChapterListSlotView::Services;
    using Tooltip = ChapterClearRewardBubble::Services;
    using Crossway = CrosswayBoxIcon::Services;
    using Navi = NaviWorldList::Services;
    using Row = WorldListSlotView::Services;
    using List = WorldListScrollerController::Services;
    // Structs with members that must be given at construction get a factory lambda before the hook
    // list; the others, such as ChapterListSlotView, are listed without one. Function hooks go
    // through TAVOR_HOOK. Hooks that take a fixture object are written out as a name and a setter,
    // because they need the address of a real object.
    const std::vector<RequiredHooksRow> rows = {
        MakeRequiredHooksRow<World>("LobbyWorld",
                                    [] {
                                        // Designated initializers have to follow the declaration
                                        // order of the struct, so reordering members of
                                        // LobbyWorld::Services breaks this line. The required
                                        // hooks are left out on purpose, since the setters below
                                        // supply them.
                                        return World{.sounds = NoSounds(),
                                                     .indicator = NoBusyIndicator(),
                                                     .player = NoPlayerData(),
                                                     .relogin = NoConnection().Relogin(),
                                                     .clock = NoClock(),
                                                     .tutorials = NoTutorials(),
                                                     .popups = NoPopups(),
                                                     .badges = NoNotificationBadges(),
                                                     .shops = NoShopDoor()};
                                    },
                                    {{"singleGameInfo", [this](World& s) { s.singleGameInfo = &single; }},
                                     TAVOR_HOOK(World, openStageReadyPopup),
                                     TAVOR_HOOK(World, sendCollectWorldMapReward),
                                     TAVOR_HOOK(World, sendRefreshStageEventInfo)}),
        MakeRequiredHooksRow<Map>("LobbyWorldMap",
                                  [] {
                                      // This struct takes master as a plain pointer. The
                                      // HiddenRewardBubble_BoxIcon row further down takes a
                                      // function that returns the pointer, which is why its setter
                                      // has a lambda inside a lambda.
                                      return Map{.sounds = NoSounds(),
                                                 .indicator = NoBusyIndicator(),
                                                 .tutorials = NoTutorials(),
                                                 .popups = NoPopups(),
                                                 .account = NoAccount()};
                                  },
                                  {{"master", [this](Map& s) { s.master = &master; }},
                                   {"singleGameInfo", [this](Map& s) { s.singleGameInfo = &single; }},
                                   TAVOR_HOOK(Map, loadChapter)}),
        MakeRequiredHooksRow<Question>("QuestionBoxIcon",
                                       {{"singleGameInfo", [this](Question& s) { s.singleGameInfo = &single; }},
                                        TAVOR_HOOK(Question, serverNowMs)}),
        MakeRequiredHooksRow<Bubble>("HiddenRewardBubble_BoxIcon",
                                     {{"master", [this](Bubble& s) { s.master = [this] { return &master; }; }},
                                      TAVOR_HOOK(Bubble, getPreferenceFlag), TAVOR_HOOK(Bubble, setPreferenceFlag)}),
        MakeRequiredHooksRow<Bonus>("LobbyBonusStageIcon", [] {
                                        // Both required hooks of this struct are functions, so its
                                        // row uses nothing from the fixture.
                                        return Bonus{
                                            .sounds = NoSounds(), .tutorials = NoTutorials(), .badges = NoNotificationBadges()};
                                    },
                                    {TAVOR_HOOK(Bonus, isFreeToday), TAVOR_HOOK(Bonus, openBonusStage)}),
        MakeRequiredHooksRow<Slot>("ChapterListSlotView",
                                   {TAVOR_HOOK(Slot, goToChapter), TAVOR_HOOK(Slot, openComingSoonPopup)}),
        MakeRequiredHooksRow<Tooltip>("ChapterClearRewardBubble", {TAVOR_HOOK(Tooltip, openTooltip)}),
        MakeRequiredHooksRow<Crossway>("CrosswayBoxIcon", {TAVOR_HOOK(Crossway, openTooltip)}),
        MakeRequiredHooksRow<Navi>("NaviWorldList",
                                   [] {
                                       // sounds, indicator and popups are given here at
                                       // construction, so they do not appear among the three hooks
                                       // listed below.
                                       return Navi{
                                           .sounds = NoSounds(), .indicator = NoBusyIndicator(), .popups = NoPopups()};
                                   },
                                   {TAVOR_HOOK(Navi, enterNavigation), TAVOR_HOOK(Navi, restoreLocation),
                                    TAVOR_HOOK(Navi, openClearReward)}),
        MakeRequiredHooksRow<Row>("WorldListSlotView", [] { return Row{.boxes = NoBoxes(), .badges = NoNotificationBadges()}; },
                                  {TAVOR_HOOK(Row, chapter.goToChapter), TAVOR_HOOK(Row, chapter.openComingSoonPopup),
                                   {"singleGameInfo", [this](Row& s) { s.singleGameInfo = &single; }},
                                   TAVOR_HOOK(Row, openStarSpecialStage), TAVOR_HOOK(Row, sendHiddenStageReward),
                                   TAVOR_HOOK(Row, applyRewardItems)}),
        MakeRequiredHooksRow<List>(
            "WorldListScrollerController",
            [] {
                // The list carries a complete set of row services inside its own, so the row's
                // hooks are required again under the "row." prefix: three of its own plus the six
                // of the WorldListSlotView row make nine. A hook added to the row therefore has to
                // be added in both places. singleGameInfo occurs twice, once for the list and once
                // for its row, and setting one does not set the other.
                return List{.row = Row{.boxes = NoBoxes(), .badges = NoNotificationBadges()},
                            .eventRow = {.clock = NoClock(), .connection = NoConnection(), .boxes = NoBoxes()}};
            },
            {{"singleGameInfo", [this](List& s) { s.singleGameInfo = &single; }}, TAVOR_HOOK(List, lastChapterNumber),
             TAVOR_HOOK(List, loadRowTemplate), TAVOR_HOOK(List, row.chapter.goToChapter),
             TAVOR_HOOK(List, row.chapter.openComingSoonPopup),
             {"row.singleGameInfo", [this](List& s) { s.row.singleGameInfo = &single; }},
             TAVOR_HOOK(List, row.openStarSpecialStage), TAVOR_HOOK(List, row.sendHiddenStageReward),
             TAVOR_HOOK(List, row.applyRewardItems)}),
    };
    for (const RequiredHooksRow& row : rows) ExpectDeclaresExactly(row);
}

TEST(WorldMapDraggingTest, SwitchingDragOffStopsTheFlingAndOnKeepsIt) {
    LobbyWorldMapDragging dragging;
    EXPECT_TRUE(dragging.EnableDrag());
    // Any nonzero value would do; it stands for a fling still in motion, so that clearing it can
    // be seen.
    dragging.softDragValue = 120;
    // Dragging is already on here, and switching it on again must leave the 120 alone. This has to
    // be checked before switching off, which clears the value.
    dragging.SetEnableDrag(true);
    EXPECT_FLOAT_EQ(dragging.softDragValue, 120);
    dragging.SetEnableDrag(false);
    EXPECT_FALSE(dragging.EnableDrag());
    // If the value survived, the map could keep gliding although dragging is off.
    EXPECT_FLOAT_EQ(dragging.softDragValue, 0);
}

TEST(WorldMapCopyTest, ACopiedViewStartsWithoutThePoolsOfTheOriginal) {
    LobbyWorldMap original;
    // Null arguments and a size of 0 suffice, because the test asks whether the pool exists and
    // never takes anything from it.
    original.stageBasePool = std::make_unique<Pool<LobbyStageBase>>(nullptr, nullptr, 0);
    // An ordinary setting, changed so that the test can tell a copied value from a default one.
    original.moveChapterTime = 0.75f;
    const LobbyWorldMap copy(original);
    // Copying must not move the pool out of the source, which goes on using it.
    EXPECT_TRUE(original.stageBasePool);
    // The copy begins with no pool and must be given its own before it can use one; sharing would
    // leave two views handing out the same pooled objects.
    EXPECT_FALSE(copy.stageBasePool);
    EXPECT_FLOAT_EQ(copy.moveChapterTime, 0.75f);
}

}  // namespace
}  // namespace tavor::test
