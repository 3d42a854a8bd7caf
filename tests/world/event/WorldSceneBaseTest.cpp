// The world scene's stage map: the master's event-world maps merged with
// the server's progress, and what happens without an answer.
#include <gtest/gtest.h>

#include "world/event/WorldFrameFixture.h"

namespace tavor::test {
namespace {

// Loads the world scene against a scripted server reply and reads the merged stages back through
// the world. Each visit follows one order: BuildScene, one Run so that the progress request goes
// out, Answer, then RunUntilLoaded. The last test leaves the answer out until the scene has
// initialized by itself.
class WorldSceneBaseTest : public WorldFrameFixture {
protected:
    // Adds a second map with the indices of stage 3 under another id. The flag is set before the
    // copy is made, so both maps carry it and the clean-level check does not depend on which one
    // wins. Call it before BuildScene, so the scene loads with the duplicate present.
    void AddDuplicateOfStage3() {
        maps.at(Id(3))->isIncreaseCleanLevel = true;
        auto dup = std::make_shared<MapInfo>(*maps.at(Id(3)));
        dup->id = "6-3-0-copy";
        maps[dup->id] = dup;
        gameproto::MasterDataRes part;
        (*part.mutable_mapbasedata())[dup->id].set_mapdata(dup->id);
        master.SaveMaster(part);
    }
};

TEST_F(WorldSceneBaseTest, TheServersClearStarsAndMissionsAreMergedIntoTheMastersMaps) {
    AddDuplicateOfStage3();
    BuildScene();
    Run(1);
    ASSERT_EQ(progressRequests.size(), 1u);
    // The last argument is true here and false for stage 3, the reverse of the increasecleanlevel
    // results expected below.
    proto::Stage stage2 = Played(2, false, 0, {false, false, false}, true);
    Answer(Progress({Played(3, true, 2, {true, false, true}, false), stage2}));
    RunUntilLoaded();

    const proto::Stage* three = world->MapStage(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->mapid(), "6-3-0") << "the first map of a main and sub index wins";
    EXPECT_TRUE(three->clear());
    EXPECT_EQ(three->star(), 2);
    ASSERT_EQ(three->missionlist_size(), 3);
    EXPECT_TRUE(three->missionlist(0).cleared());
    EXPECT_FALSE(three->missionlist(1).cleared());
    EXPECT_TRUE(three->missionlist(2).cleared());
    EXPECT_TRUE(three->increasecleanlevel()) << "a cleared stage whose map raises the clean level";
    EXPECT_EQ(three->worldrelationtype(), proto::WORLD_RELATION_TYPE_NONE);
    EXPECT_FALSE(world->MapStage(2)->increasecleanlevel()) << "an uncleared stage never counts";
    EXPECT_FALSE(world->MapStage(1)->clear());
    EXPECT_EQ(world->MapStage(5)->worldrelationtype(), proto::WORLD_RELATION_TYPE_LAST_WORLD);
    // Stage 3 is the highest cleared one, so the current stage is 4, although 1 and 2 are not
    // cleared.
    EXPECT_EQ(world->CurrentStageMainIndex(), 4);
    EXPECT_TRUE(popups.empty());
}

TEST_F(WorldSceneBaseTest, WithoutAnAnswerTheErrorBoxShowsTheCodeAndTheWorldStartsFromWhatItKnew) {
    struct Case {
        std::optional<proto::RichEventStageProgressRes> reply;
        ErrorCode shown;
    };
    proto::RichEventStageProgressRes refused;
    refused.set_error(proto::EVENT_INVALID_EVENT_ID);
    // A missing reply is shown as INVALID_RESPONSE, while a reply with an error shows its own
    // code.
    const Case cases[] = {{std::nullopt, proto::INVALID_RESPONSE}, {refused, proto::EVENT_INVALID_EVENT_ID}};
    for (const Case& c : cases) {
        // Each case ends with its own TearDown, so the next one needs the fixture built again.
        // Clearing the popups keeps the count of one below to this case.
        SetUp();
        popups.clear();
        progressRequests.clear();
        BuildScene();
        Run(1);
        Answer(c.reply);
        RunUntilLoaded();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].code, c.shown);
        EXPECT_EQ(world->StageMap()->size(), 5u) << "the master maps, no progress";
        EXPECT_FALSE(world->MapStage(1)->clear());

        // A later visit of the same world keeps the progress it had.
        LeaveScene();
        // Second visit: a good answer clears stage 1. The third visit gets the failing reply
        // again, and the clear must still be there, with stage 2 as the current one.
        BuildScene();
        Run(1);
        Answer(Progress({Played(1, true, 1, {true, false, false}, false)}));
        RunUntilLoaded();
        LeaveScene();
        BuildScene();
        Run(1);
        Answer(c.reply);
        RunUntilLoaded();
        EXPECT_TRUE(world->MapStage(1)->clear());
        EXPECT_EQ(world->CurrentStageMainIndex(), 2);
        TearDown();
    }
}

TEST_F(WorldSceneBaseTest, AProgressRequestThatIsNeverAnsweredIsGivenUp) {
    BuildScene();
    Run(1);
    // The reply is still outstanding here, so the scene can only finish by giving up on it.
    ASSERT_TRUE(pendingReply);
    ASSERT_TRUE(engine::Engine::Instance().RunUntil([this] { return scene->Initialized(); }, 400, 0.25));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].code, proto::INVALID_RESPONSE);
    // A late answer finds nothing to change.
    Answer(Progress({Played(1, true, 1, {true, false, false}, false)}));
    Run(1);
    // The late answer reports stage 1 as cleared, yet the world keeps the uncleared stage it
    // started from.
    EXPECT_FALSE(world->MapStage(1)->clear());
}

}  // namespace
}  // namespace tavor::test
