// The stage scene's ordinary mission panel as the scene builds it: a stage
// with several targets gets a block per target, counts each apart and ends
// as a clear only once all of them are down to zero.
#include <gtest/gtest.h>

#include "client/stage/StageSceneMissions.h"
#include "stage/missions/MissionFixture.h"

namespace tavor::test {
namespace {

using MB = MapInfo::MissionBlock;

constexpr auto kRed = proto::COLOR_TYPE_RED;
constexpr auto kBlue = proto::COLOR_TYPE_BLUE;
constexpr auto kVirus = proto::BLOCK_TYPE_VIRUS;
constexpr auto kBrick = proto::BLOCK_TYPE_GIMMICK_BRICK;
constexpr auto kNone = proto::BLOCK_STATUS_NONE;

// Runs the shared mission fixture against the panel that the stage scene's own builder makes, so
// its layout and slots are what gets tested.
class StageMissionPanelTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        engine::GameObject* holder = engine::Engine::Instance().CreateObject("MissionHolder");
        panel = BuildStageMissionPanel(*holder);
        // The services go in before any test calls Init on the panel.
        panel->SetServices(Services());
    }

    // Red viruses ×2, a blue virus ×1 and a brick ×1.
    static MapInfo ThreeTargets() {
        StageMapBuilder b = VirusMap(2, 0);
        b.Virus(2, 1, kBlue);
        // Set by hand to cover the added blue virus: two red and one blue make 3.
        b.Map().mapVirusCount = 3;
        // Two missions spread over three targets. The last number of each block is its count, so
        // the total is 2 + 1 + 1 = 4.
        return b.Mission(proto::MISSION_TYPE_SELECT_VIRUS, {MB{kVirus, kRed, kNone, 2}, MB{kVirus, kBlue, kNone, 1}})
            .Mission(proto::MISSION_TYPE_SELECT_GIMMICK, {MB{kBrick, proto::COLOR_TYPE_NONE, kNone, 1}})
            .Build();
    }
};

TEST_F(StageMissionPanelTest, SeveralTargetsCountApartAndClearOnlyWhenAllAreDown) {
    Init(ThreeTargets());
    // The list has the size of all the slots, not of the three targets, which is why the unused
    // one can be checked as hidden.
    ASSERT_EQ(panel->CurMissionBlocks().size(), static_cast<std::size_t>(kStageMissionBlockSlots));
    PuxGameMissionBlock* red = Block(0);
    PuxGameMissionBlock* blue = Block(1);
    PuxGameMissionBlock* brick = Block(2);
    ASSERT_TRUE(red->IsShown() && blue->IsShown() && brick->IsShown());
    EXPECT_FALSE(Block(3)->IsShown()) << "a slot left over stays hidden";
    EXPECT_FALSE(Single()->IsShown());
    EXPECT_EQ(panel->GetCurAllMissionCount(), 4);

    // Break returns the block that took the hit. Red goes from 2 to 1 while blue keeps its 1, so
    // colour decides between two virus targets.
    EXPECT_EQ(Break(kVirus, kRed), red);
    EXPECT_EQ(red->missionCount(), 1);
    EXPECT_EQ(blue->missionCount(), 1);
    EXPECT_FALSE(panel->IsMissionAllClear()) << "the first break clears nothing else";

    EXPECT_EQ(Break(kVirus, kBlue), blue);
    EXPECT_TRUE(blue->IsCleared);
    EXPECT_EQ(Break(kVirus, kRed), red);
    EXPECT_TRUE(red->IsCleared);
    EXPECT_EQ(brick->missionCount(), 1);
    EXPECT_FALSE(panel->IsMissionAllClear()) << "the brick is still up";
    // With red and blue at zero but the brick still at 1, nothing may have locked the buttons yet.
    EXPECT_EQ(buttonLocks, 0);

    EXPECT_EQ(Break(kBrick, proto::COLOR_TYPE_NONE), brick);
    EXPECT_EQ(panel->GetCurAllMissionCount(), 0);
    EXPECT_TRUE(panel->IsMissionAllClear());
    // The count is already zero here. The end of the game is read only after this refresh and the
    // frames that follow it.
    panel->RefreshMissionCount();
    Frames(40);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_CLEAR);
}

TEST_F(StageMissionPanelTest, OneTargetUsesTheSingleBlock) {
    // A single target gives a list of one block, the panel's separate single one, and the row of
    // slots stays unused.
    Init(VirusMap(3, 0).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    ASSERT_EQ(panel->CurMissionBlocks().size(), 1u);
    EXPECT_TRUE(Single()->IsShown());
    for (int i = 0; i < kStageMissionBlockSlots; ++i) EXPECT_FALSE(Block(i)->IsShown());
    EXPECT_EQ(Break(kVirus, kRed), Single());
    // One of three viruses is broken, so two remain.
    EXPECT_FALSE(panel->IsMissionAllClear());
}

}  // namespace
}  // namespace tavor::test
