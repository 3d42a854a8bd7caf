// The world's start, its replay of a played stage and the move on, the
// reserved ready popup, and a chapter template that cannot be had.
#include <gtest/gtest.h>

#include <cmath>

#include "world/event/WorldFrameFixture.h"

namespace tavor::test {
namespace {

// Takes a whole world scene through visits and checks what each one shows on nodes, camera, marker
// and popups. Visit builds the scene, lets it ask for progress, hands over the chosen reply and
// runs until the scene has loaded. A replay test calls Visit, PlayStage, LeaveScene and Visit in
// that order, because the play is reported while the first scene stands and is shown by the
// second. What must outlive the scene sits in the static WorldProgressState, which the fixture
// resets around each test. The last tests leave this path to take away the chapter template or the
// current stage.
class WorldBaseTest : public WorldFrameFixture {
protected:
    // The scene is built, asks for the progress, gets `reply` and loads.
    void Visit(std::optional<proto::RichEventStageProgressRes> reply) {
        BuildScene();
        Run(1);
        // A fatal assertion ends only this helper, so the calling test goes on after it.
        ASSERT_TRUE(pendingReply);
        EXPECT_FALSE(scene->Initialized()) << "the loader waits while the progress is asked for";
        Answer(std::move(reply));
        RunUntilLoaded();
    }
    double Now() const { return engine::Engine::Instance().time().time(); }
    float CameraX() const { return camera->transform().position().x; }
    float NodeX(std::int32_t main) const { return Node(main)->transform().position().x; }
};

TEST_F(WorldBaseTest, AFirstVisitShowsEveryStageUnclearedWithTheMarkerOnNodeOne) {
    Visit(Progress({}));
    ASSERT_EQ(progressRequests.size(), 1u);
    EXPECT_EQ(progressRequests[0].eventid(), 0);
    EXPECT_EQ(WorldProgressState::WorldID(), "AstrineEvent");
    ASSERT_TRUE(world->StageMap());
    EXPECT_EQ(world->StageMap()->size(), 5u) << "the single-player map stays out";
    for (std::int32_t main = 1; main <= kStages; ++main) {
        const proto::Stage* stage = world->MapStage(main);
        ASSERT_NE(stage, nullptr) << main;
        EXPECT_FALSE(stage->clear());
        EXPECT_EQ(stage->chapternumber(), 1);
        // The reply was empty, so the three missions do not come from the server.
        EXPECT_EQ(stage->missionlist_size(), 3);
        ASSERT_NE(Node(main), nullptr) << main;
    }
    EXPECT_EQ(world->CurrentStageMainIndex(), 1);
    ASSERT_NE(world->MyThumbnail(), nullptr);
    EXPECT_EQ(world->MyThumbnail()->Stage(), Node(1));
    EXPECT_TRUE(Active(Node(1)->_idleEffect));
    EXPECT_FALSE(Active(Node(2)->_idleEffect));
    EXPECT_NEAR(CameraX(), NodeX(1), 1e-4f) << "the camera starts on the marker";
    // The bundle is asked for even though chapter 1 has a built-in template; the fixture's loader
    // answers null here.
    EXPECT_EQ(bundleAsks, std::vector<std::string>{"template.world.chapter1/templatechapter1"});
    EXPECT_FALSE(world->IsLoadingChapter());
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    EXPECT_TRUE(camera->_raycaster->enabled());
    // One second at 60 frames per second, long enough for an unwanted replay to start and be seen.
    Run(60);
    EXPECT_EQ(world->afterUpdates, 0) << "no play, no replay";
    EXPECT_FALSE(Active(Node(1)->_changeEffect));
    EXPECT_TRUE(popups.empty());
}

TEST_F(WorldBaseTest, AfterAClearedPlayTheNodeReplaysItsChangeAndTheWorldMovesOn) {
    Visit(Progress({}));
    PlayStage(1);
    LeaveScene();
    // Stage 1 comes back cleared with two stars, missions 0 and 2 done, and it raises the clean
    // level.
    Visit(Progress({Played(1, true, 2, {true, false, true}, true)}));

    TestStage* node = Node(1);
    ASSERT_NE(node, nullptr);
    // The node records each stage it is set up with; the last record is the one the redraw starts
    // from.
    ASSERT_FALSE(node->setUps.empty());
    EXPECT_FALSE(node->setUps.back().clear()) << "the world first shows the stage as before the play";
    // The map still holds the old state here and takes the fresh one by the end of the timeline.
    EXPECT_FALSE(world->MapStage(1)->clear());
    // The redraw: cleared base, stars for missions 0 and 2.
    EXPECT_EQ(node->_stageBaseRenderer->sprite.name(), "cleared_normal");
    EXPECT_TRUE(node->_stars[0]->gameObject().activeSelf());
    EXPECT_FALSE(node->_stars[1]->gameObject().activeSelf());
    EXPECT_TRUE(node->_stars[2]->gameObject().activeSelf());
    EXPECT_TRUE(Active(node->_changeEffect));

    // The timeline, frame by frame.
    const double start = Now();
    // Minus one means not seen yet. Each time is stored once, in the first frame where its
    // condition holds, so later changes cannot move it.
    double stars[3] = {-1, -1, -1};
    double cleaning = -1, cleaned = -1, after = -1, activated = -1, marker = -1;
    WorldChapter* chapter = node->Chapter();
    ASSERT_NE(chapter, nullptr);
    // The loop ends when the marker reaches node 2, or after 600 frames (10 s), so a stuck replay
    // fails instead of hanging.
    for (int frame = 0; frame < 600 && marker < 0; ++frame) {
        Run(1);
        for (int i = 0; i < 3; ++i) {
            // All three effects are expected in turn, also the one of mission 1, whose star is
            // hidden.
            if (stars[i] < 0 && Active(node->_starsEffect[i])) stars[i] = Now();
        }
        // The clip belongs to the level being left: going from 0 to 1 plays "clean0", and the
        // scenery then shows "level1".
        if (cleaning < 0 && chapter->_cleaningAnimation->IsPlaying("clean0")) cleaning = Now();
        if (cleaned < 0 && chapter->CleanLevel == 1) cleaned = Now();
        if (after < 0 && world->afterUpdates == 1) after = Now();
        if (activated < 0 && Active(Node(2)->_activeEffect)) activated = Now();
        if (marker < 0 && world->MyThumbnail()->Stage() == Node(2)) marker = Now();
    }
    // Events are seen once per frame, so a measured gap can be off by a frame; the tiny extra
    // absorbs rounding.
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(stars[0] - start, 0.8, frame);
    EXPECT_NEAR(stars[1] - stars[0], 0.3, frame);
    EXPECT_NEAR(stars[2] - stars[1], 0.3, frame);
    ASSERT_GT(cleaning, stars[2]);
    // Two waits in a row can each round up to a frame, hence twice the tolerance on 0.5 s.
    EXPECT_NEAR(cleaning - stars[2], 0.3 + 0.2, 2 * frame) << "the last star's wait, then 0.2 s";
    EXPECT_GE(cleaned - cleaning, kCleaningSeconds - frame) << "the new level waits for the cleaning clip";
    EXPECT_TRUE(chapter->_worldAnimations[0]->IsPlaying("level1"));
    EXPECT_GE(after, cleaned);
    EXPECT_GE(activated, after);
    EXPECT_GE(marker - activated, kCameraTweenSeconds - frame) << "the marker moves once the camera has";
    EXPECT_NEAR(CameraX(), NodeX(2), 1e-4f);
    EXPECT_TRUE(world->MapStage(1)->clear()) << "the fresh state is written back";
    // The shared state must agree with the world's map, since the next visit starts from it.
    EXPECT_TRUE(WorldProgressState::GetStageClone("6-1-0")->clear());
    EXPECT_EQ(world->CurrentStageMainIndex(), 2);
    // The replay may still have steps left after the marker has moved, so it gets another second
    // to drop the updated stage.
    Run(60);
    EXPECT_FALSE(world->UpdatedStage());
    EXPECT_TRUE(popups.empty()) << "nothing reserved, no error";
}

TEST_F(WorldBaseTest, AFailedPlayIsNeverAClearAndAMissionOnlyChangeStaysOnTheStage) {
    Visit(Progress({}));
    PlayStage(1);
    LeaveScene();
    // The server kept nothing of the play.
    Visit(Progress({}));
    Run(120);
    EXPECT_EQ(world->afterUpdates, 0);
    EXPECT_FALSE(Active(Node(1)->_changeEffect));
    EXPECT_EQ(world->MyThumbnail()->Stage(), Node(1));

    // A failed play that still cleared a mission: the node replays the
    // change, the marker and the current stage stay.
    LeaveScene();
    // No further play is reported before this third visit; only the reply differs, by one cleared
    // mission, and that alone must start the replay.
    Visit(Progress({Played(1, false, 0, {true, false, false}, false)}));
    EXPECT_TRUE(Active(Node(1)->_changeEffect));
    // The updated stage stays set while the replay runs, so its absence marks the end.
    ASSERT_TRUE(RunUntil([this] { return !world->UpdatedStage(); }));
    EXPECT_EQ(world->afterUpdates, 1);
    EXPECT_EQ(world->CurrentStageMainIndex(), 1);
    EXPECT_EQ(world->MyThumbnail()->Stage(), Node(1));
    EXPECT_FALSE(Active(Node(2)->_activeEffect));
    EXPECT_TRUE(world->MapStage(1)->missionlist(0).cleared());
    EXPECT_TRUE(popups.empty());
}

TEST_F(WorldBaseTest, AReservedNextStageOpensItsReadyPopupAfterTheMove) {
    Visit(Progress({}));
    PlayStage(1);
    // Set before the scene leaves: the reservation has to survive the next start and is used up
    // when the popup opens.
    WorldProgressState::SetIsNextStageReservedToOpen(true);
    LeaveScene();
    Visit(Progress({Played(1, true, 3, {true, true, true}, false)}));
    EXPECT_TRUE(WorldProgressState::IsNextStageReservedToOpen()) << "kept by the same world's start";
    ASSERT_TRUE(RunUntil([this] { return !popups.empty(); }));
    // An error box would land in the same list, so the exact count also rules that out.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].kind, "ready");
    EXPECT_EQ(popups[0].mapId, "6-2-0");
    EXPECT_EQ(world->MyThumbnail()->Stage(), Node(2)) << "the popup follows the move";
    EXPECT_FALSE(WorldProgressState::IsNextStageReservedToOpen());
    ASSERT_TRUE(WorldProgressState::SelectedStage());
    EXPECT_EQ(WorldProgressState::SelectedStage()->mapid(), "6-2-0");
    EXPECT_EQ(singleModeSets, 1);
}

TEST_F(WorldBaseTest, TheLastStageOfTheWorldStaysCurrentOnceCleared) {
    std::vector<proto::Stage> all;
    for (std::int32_t main = 1; main <= kStages; ++main) all.push_back(Played(main, true, 3, {true, true, true}, false));
    Visit(Progress(all));
    EXPECT_EQ(world->GetHighestClearedStageMainIndex(), 5);
    // Clearing stage 1 made stage 2 current, but stage 5 is marked as the last of its world and
    // chapter 1 is the last chapter, so there is no stage 6 to go to.
    EXPECT_EQ(world->CurrentStageMainIndex(), 5) << "map 6-5-0 is the last of its world, in the last chapter";
    EXPECT_EQ(world->MyThumbnail()->Stage(), Node(5));
}

TEST_F(WorldBaseTest, AChapterTemplateThatCannotBeHadEndsTheLoadingStateBeforeItsErrorBox) {
    // Without the built-in template and with bundleTemplate unset, both sources give nothing.
    // Visit would build the template in, so its steps are written out here.
    BuildScene(false);
    Run(1);
    Answer(Progress({}));
    RunUntilLoaded();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].kind, "error");
    EXPECT_EQ(popups[0].code, proto::INVALID_BASE_DATA);
    EXPECT_FALSE(world->IsLoadingChapter());
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_TRUE(camera->_raycaster->enabled()) << "the camera takes drags again";
    EXPECT_TRUE(world->ChapterInstanceMap().empty());

    // Its OK goes on without a chapter.
    popups[0].onClosed(POPUP_RESULT_ID::OK);
    Run(30);
    EXPECT_EQ(world->afterUpdates, 0);
    EXPECT_EQ(popups.size(), 1u);
    // OK on this box does not restart the game, unlike the box for a missing current stage.
    EXPECT_EQ(scenes.restarts, 0);
}

TEST_F(WorldBaseTest, WithoutACurrentStageTheErrorBoxRestartsTheGameOnlyOnItsOk) {
    BuildScene();
    Run(1);
    ASSERT_EQ(world->MapStage(world->CurrentStageMainIndex(), 0), nullptr) << "no progress, no map yet";
    // CANCEL goes first and OK second, so a total of one restart after the loop shows that only OK
    // restarts.
    for (const POPUP_RESULT_ID result : {POPUP_RESULT_ID::CANCEL, POPUP_RESULT_ID::OK}) {
        popups.clear();
        world->CalculateChapterNumberToLoad();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].kind, "error");
        EXPECT_EQ(popups[0].code, proto::INVALID_BASE_DATA);
        popups[0].onClosed(result);
    }
    EXPECT_EQ(scenes.restarts, 1);
    EXPECT_TRUE(scenes.moves.empty());
}

TEST_F(WorldBaseTest, ChapterOneIsAlwaysBuiltInALaterChapterComesFromItsBundle) {
    Visit(Progress({}));
    engine::GameObject* fromBundle = engine::Engine::Instance().CreateObject("BundleChapter", templates);
    // From here on the loader gives this object for whatever bundle is asked, chapter 1 included.
    bundleTemplate = fromBundle;
    // Drops the request made during the visit, so that only the two below are compared.
    bundleAsks.clear();
    engine::GameObject* got[2] = {nullptr, nullptr};
    for (int n = 1; n <= 2; ++n) {
        // The fixture's loader answers within the call, so both results are read below without
        // running a frame.
        world->StartTask(world->CoFetchChapterTemplate(n, [&got, n](engine::GameObject* t) { got[n - 1] = t; }));
    }
    EXPECT_EQ(got[0], &chapterTemplate->gameObject()) << "whatever the bundle gave";
    EXPECT_EQ(got[1], fromBundle);
    EXPECT_EQ(bundleAsks, (std::vector<std::string>{"template.world.chapter1/templatechapter1",
                                                     "template.world.chapter2/templatechapter2"}));
}

}  // namespace
}  // namespace tavor::test
