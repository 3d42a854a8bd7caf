// The map's drag controller: scrolling inside the chapter's bounds, the edge
// pull that switches chapter, the fling and its decay, and the limits of the
// switch (first chapter, tutorial, last chapter).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WorldMapFixture.h"

namespace tavor::test {
namespace {

class WorldMapDragTest : public WorldMapFixture {
protected:
    void SetUp() override {
        WorldMapFixture::SetUp();
        SetLastChapter(5);
        AddChapters(5);
        for (int c = 1; c <= 5; ++c) shapes[c] = {2000, 500, -500};
    }
    // The last chapter and the shapes must be set before this call. It makes one template request,
    // so the request counts in the tests start from 1. A failed assertion returns from Open alone;
    // a caller needs ASSERT_NO_FATAL_FAILURE to stop with it.
    void Open(std::int32_t chapter, float canvasWidth = 960) {
        MakeLobby(canvasWidth);
        Start();
        ASSERT_TRUE(Run(map->SetChapter(chapter)));
        ASSERT_NE(map->CurrentChapter(), nullptr);
    }
    // Moves the map so that the current chapter's world x is `x`.
    void PutChapterAt(float x) {
        // Shifts the whole map by the missing distance and leaves the chapter's place within it
        // alone: from 500 to -500 the map moves by -1000. No bounds are applied.
        engine::Transform& tr = map->transform();
        tr.SetPosition(tr.position() + engine::Vector3{x - WorldX(map->CurrentChapter()), 0, 0});
    }
    // Steps frames until the chapter switch is over; false if it never ends.
    bool FinishSwitch() {
        for (int i = 0; i < 200 && Drag().bLoadingChapter; ++i) Frame();
        return !Drag().bLoadingChapter;
    }
    // A finger drag at the edge: start, then the moves; the last result.
    bool Pull(const std::vector<float>& moves) {
        // The edge state is taken here, so the chapter must already stand at its edge. OnDragEnd
        // is left to the caller, since tests look at the switch with the finger still down.
        Drag().OnDragStart();
        bool last = true;
        for (float dx : moves) last = Drag().OnDragEvent(dx);
        return last;
    }
};

TEST_F(WorldMapDragTest, EdgeStateWithinOneUnitOfEitherBound) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    struct Case {
        float x;
        int edge;
    };
    // -1 is the edge towards the previous chapter, 1 the one towards the next, 0 neither. 499.5 is
    // half a unit from the bound 500 and counts as the edge; 498.5 is 1.5 away and does not.
    for (const Case& c : std::vector<Case>{{500, -1}, {499.5f, -1}, {498.5f, 0}, {0, 0}, {-499.2f, 1}, {-500, 1},
                                           {-498, 0}}) {
        PutChapterAt(c.x);
        EXPECT_EQ(Drag().EnableNextChapterDrag(), c.edge) << c.x;
    }
}

TEST_F(WorldMapDragTest, ScrollStaysInsideTheChapterBounds) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    PutChapterAt(0);
    EXPECT_FLOAT_EQ(Drag().GetEnableDragValue(300), 300);
    // The result is the allowed movement, not a position: from 0 a move of 800 is cut to the 500
    // left before the bound.
    EXPECT_FLOAT_EQ(Drag().GetEnableDragValue(800), 500);
    EXPECT_FLOAT_EQ(Drag().GetEnableDragValue(-700), -500);
    Drag().OnDragStart();
    EXPECT_TRUE(Drag().OnDragEvent(-2000));
    EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), -500);
    Drag().OnDragEnd();

    map->SetEnableDrag(false);
    PutChapterAt(0);
    EXPECT_FALSE(Drag().OnDragMap(100));
    EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), 0);
}

TEST_F(WorldMapDragTest, PullOfFiftyOrLessHoldsTheMapAndMoreSwitchesToThePrevious) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_TRUE(Run(map->SetChapter(2)));
    LobbyChapter* second = map->CurrentChapter();
    ASSERT_EQ(second->ChapterNumber(), 2);
    info->userStage = Stage(3, 0);
    PutChapterAt(500);
    const float mapX = MapX();

    // The moves add up: 30 + 20 = 50 is not yet over the limit, and the map is held still
    // meanwhile. One unit more starts the switch, and from then on the drag gets false.
    EXPECT_TRUE(Pull({30, 20}));
    EXPECT_FLOAT_EQ(MapX(), mapX);
    EXPECT_FALSE(Drag().bLoadingChapter);
    EXPECT_FALSE(Drag().OnDragEvent(1));  // 51: the switch starts
    EXPECT_TRUE(Drag().bLoadingChapter);
    EXPECT_EQ(BlockerShows(), 1);
    EXPECT_FALSE(Drag().OnDragEvent(-100));  // the rest of the drag is ignored
    ASSERT_TRUE(FinishSwitch());
    Drag().OnDragEnd();

    LobbyChapter* first = map->CurrentChapter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ChapterNumber(), 1);
    EXPECT_FALSE(second->IsShow());
    EXPECT_FLOAT_EQ(WorldX(first), first->endXPos);  // its right end in view
    EXPECT_EQ(requests.size(), 2u);                  // 1 was held
    EXPECT_EQ(BlockerHides(), 1);
    ASSERT_FALSE(myPos.empty());
    EXPECT_EQ(myPos.back(), std::make_pair(true, false));  // the player's chapter 3 lies right
}

TEST_F(WorldMapDragTest, SwitchToThePreviousEndsInsideItsBounds) {
    // Bounds not centred: -startXPos lies outside [endXPos, startXPos].
    shapes[1] = {2000, -100, -900};
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_TRUE(Run(map->SetChapter(2)));
    PutChapterAt(500);
    // Entered from the right, chapter 1 must show its right end. With centred bounds -startXPos
    // and endXPos are both -500 and cannot be told apart; here -startXPos is 100, above the upper
    // bound -100, and the checks below would fail on it.
    EXPECT_FALSE(Pull({60}));
    ASSERT_TRUE(FinishSwitch());
    Drag().OnDragEnd();
    LobbyChapter* first = map->CurrentChapter();
    ASSERT_EQ(first->ChapterNumber(), 1);
    EXPECT_GE(WorldX(first), first->endXPos);
    EXPECT_LE(WorldX(first), first->startXPos);
}

TEST_F(WorldMapDragTest, PullToTheNextSwitchesAndShowsItsLeftEnd) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    PutChapterAt(-500);
    // -40 alone is under the limit; the second move makes 80 in total and starts the switch.
    // Chapter 2 is not held yet, so the switch includes its load.
    EXPECT_FALSE(Pull({-40, -40}));
    ASSERT_TRUE(FinishSwitch());
    Drag().OnDragEnd();
    LobbyChapter* second = map->CurrentChapter();
    ASSERT_EQ(second->ChapterNumber(), 2);
    EXPECT_FLOAT_EQ(WorldX(second), second->startXPos);
    EXPECT_FALSE(map->GetChapter(1)->IsShow());
}

TEST_F(WorldMapDragTest, FailedLoadEndsTheSwitchAndUnblocks) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    refuseLoads = true;
    PutChapterAt(-500);
    EXPECT_FALSE(Pull({-60}));
    ASSERT_TRUE(FinishSwitch());
    Drag().OnDragEnd();
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 1);
    EXPECT_TRUE(map->CurrentChapter()->IsShow());
    EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), -500);
    EXPECT_EQ(BlockerShows(), 1);
    // One hide for the one show: a refused load must not leave the blocker up.
    EXPECT_EQ(BlockerHides(), 1);
}

TEST_F(WorldMapDragTest, FirstChapterHasNoPreviousToPullTo) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    PutChapterAt(500);
    const float mapX = MapX();
    // 60 is over the limit, so false here means that there is no chapter to go to, not that a
    // switch has started; the blocker and request counts tell the two apart.
    EXPECT_FALSE(Pull({60}));
    Frames(5);
    EXPECT_FALSE(Drag().bLoadingChapter);
    EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 1);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(BlockerShows(), 0);
    EXPECT_FLOAT_EQ(MapX(), mapX);
}

TEST_F(WorldMapDragTest, DragReachingTheEdgeStopsThereAndDoesNotSwitch) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    PutChapterAt(400);
    // The first move is cut to the 100 left, and the next two are past the bound. Their 200 would
    // be enough for a switch, but this drag did not start at the edge, so it cannot pull.
    EXPECT_TRUE(Pull({150, 100, 100}));
    EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), 500);
    Frames(3);
    EXPECT_FALSE(Drag().bLoadingChapter);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(WorldMapDragTest, MovingBackFromTheEdgeEndsTheEdgeStateAndScrolls) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    PutChapterAt(-500);
    Drag().OnDragStart();
    ASSERT_EQ(Drag().enableNextChapterDrag, 1);
    EXPECT_TRUE(Drag().OnDragEvent(-20));  // pulling
    // The turn back moves the map by its full 30, from -500 to -470; the 20 pulled before is not
    // taken off, since it did not move the map.
    EXPECT_TRUE(Drag().OnDragEvent(30));
    EXPECT_EQ(Drag().enableNextChapterDrag, 0);
    EXPECT_FALSE(Drag().dragStarted);
    EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), -470);
    EXPECT_TRUE(Drag().OnDragEvent(-100));  // back to the edge: no pull any more
    EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), -500);
    EXPECT_FALSE(Drag().bLoadingChapter);
}

TEST_F(WorldMapDragTest, VelocityKeepsTheFastestSpeedOfTheDirection) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    PutChapterAt(0);
    // Sets the frame time that the moves are divided by: 10 / 0.05 = 200. No frame runs between
    // the moves below, so decay does not mix into the numbers.
    Frame(0.05);
    Drag().OnDragStart();
    Drag().OnDragEvent(10);
    EXPECT_FLOAT_EQ(Drag().softDragValue, 200);
    // 5 / 0.05 = 100 is slower than the 200 kept, so it changes nothing; 20 gives 400 and replaces
    // it. A move the other way first clears the speed to 0, and the one after it counts, giving
    // -100.
    Drag().OnDragEvent(5);
    EXPECT_FLOAT_EQ(Drag().softDragValue, 200);
    Drag().OnDragEvent(20);
    EXPECT_FLOAT_EQ(Drag().softDragValue, 400);
    Drag().OnDragEvent(-5);
    EXPECT_FLOAT_EQ(Drag().softDragValue, 0);
    Drag().OnDragEvent(-5);
    EXPECT_FLOAT_EQ(Drag().softDragValue, -100);
    Drag().OnDragEvent(5);
    EXPECT_FLOAT_EQ(Drag().softDragValue, 0);
}

TEST_F(WorldMapDragTest, FlingMovesOnceLiftedAndDecaysWithoutPassingZero) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    PutChapterAt(0);
    Drag().softDragValue = 200;
    Drag().dragStarted = true;  // finger down: the fling waits
    Frame(0.05);
    EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), 0);
    // Decay runs with the finger down too: 200 - 0.05 * 5 * 200 = 150.
    EXPECT_FLOAT_EQ(Drag().softDragValue, 150);

    Drag().OnDragEnd();
    Frame(0.05);
    // The map moves by the speed from before this frame's decay, 150 * 0.05 = 7.5; the speed then
    // drops to 112.5.
    EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), 150 * 0.05f);
    EXPECT_FLOAT_EQ(Drag().softDragValue, 150 - 0.05f * 5 * 150);

    Drag().softDragValue = -100;
    Frame(0.25);  // -100 + 0.25 * 500 would pass 0
    // A step of 125 against a speed of 100 would leave 25 the other way and make the map drift
    // back, so the speed ends at 0.
    EXPECT_FLOAT_EQ(Drag().softDragValue, 0);
}

TEST_F(WorldMapDragTest, FlingStopsAtTheBoundsAndNeverSwitches) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    info->userStage = Stage(2, 0);
    for (float v : {5000.0f, -5000.0f}) {
        PutChapterAt(0);
        Drag().softDragValue = v;
        Frames(200);
        // Decayed to next to nothing, on the side it started.
        EXPECT_LT(std::fabs(Drag().softDragValue), 1e-6f);
        // The product is negative if the speed has changed sign, so this holds for both directions
        // of the fling.
        EXPECT_GE(Drag().softDragValue * v, 0);
        EXPECT_FLOAT_EQ(WorldX(map->CurrentChapter()), v > 0 ? 500 : -500);
        EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 1);
        EXPECT_FALSE(Drag().bLoadingChapter);
    }
    EXPECT_EQ(requests.size(), 1u);
    // Each frame of the fling refreshes the my-position button.
    EXPECT_GE(myPos.size(), 200u);
}

// The step from 1 to 2 needs no tutorial, as the pull to the next chapter above shows; the one
// from 2 to 3 is refused, without load or blocker, until the login's table has it.
TEST_F(WorldMapDragTest, PastChapterTwoOnlyAfterTheAssistantTutorial) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    // Not cleared, then cleared by the manager only: the login's table decides.
    for (const bool managerCleared : {false, true}) {
        SCOPED_TRACE(managerCleared ? "cleared by the manager" : "not cleared");
        if (managerCleared) tutorials.clearedByManager = {LobbyWorldMapDragging::kNextChapterTutorial};
        PutChapterAt(-500);
        EXPECT_FALSE(Pull({-60}));
        Frames(3);
        Drag().OnDragEnd();
        EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 2);
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_EQ(BlockerShows(), 0);
    }

    tutorials.clearedInLoginTable = {LobbyWorldMapDragging::kNextChapterTutorial};
    PutChapterAt(-500);
    EXPECT_FALSE(Pull({-60}));
    ASSERT_TRUE(FinishSwitch());
    Drag().OnDragEnd();
    EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 3);
    EXPECT_EQ(requests.back().asset, "chapter3");
}

TEST_F(WorldMapDragTest, PastTheLastChapterOpensTheWaitingNotice) {
    // Entries exist up to 5, so it is the last chapter number that stops the pull. The tutorial is
    // marked cleared below so that it cannot be the reason.
    SetLastChapter(2);
    ASSERT_NO_FATAL_FAILURE(Open(2));
    tutorials.clearedInLoginTable = {LobbyWorldMapDragging::kNextChapterTutorial};
    PutChapterAt(-500);
    EXPECT_FALSE(Pull({-60}));
    Frames(3);
    Drag().OnDragEnd();
    EXPECT_EQ(boxes, std::vector<std::string>{"Scene_Lobby/World_Wait_Title/World_Wait_Msg1"});
    EXPECT_EQ(map->CurrentChapter()->ChapterNumber(), 2);
    EXPECT_EQ(requests.size(), 1u);

    // Newer chapter content on the server: the restart question instead.
    int asked = 0;
    LobbyWorldMap::Services services = *map->GetServices();
    // The stub counts the call and drops the callback it is handed. The box count staying at 1
    // shows that the map does not open the notice by itself in this case.
    services.updateChapterDataIfAvailable = [&asked](std::function<void()>) { ++asked; };
    map->SetServices(services);
    PutChapterAt(-500);
    EXPECT_FALSE(Pull({-60}));
    Drag().OnDragEnd();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(WorldMapDragTest, NarrowCanvasWidensTheRangeOnEachSide) {
    Open(1, 640);  // (960 - 640) / 2 = 160 more each side
    LobbyChapter* chapter = map->CurrentChapter();
    EXPECT_FLOAT_EQ(chapter->startXPos, 660);
    EXPECT_FLOAT_EQ(chapter->endXPos, -660);
    // A freshly opened chapter stands at the widened startXPos, 500 + 160 = 660, and so is at the
    // edge from the start.
    EXPECT_FLOAT_EQ(WorldX(chapter), 660);
    EXPECT_EQ(Drag().EnableNextChapterDrag(), -1);
    Drag().OnDragStart();
    Drag().OnDragEvent(-5000);
    EXPECT_FLOAT_EQ(WorldX(chapter), -660);
}

}  // namespace
}  // namespace tavor::test
