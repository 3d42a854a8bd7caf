/*
 * Checks how a block view keeps its status overlay, art and tweens in step with its model, and how
 * it answers a hit. The model's top status picks the overlay, and SetBlockStatus or OnBreak brings
 * the view up to date after the status has changed. Overlays come from pools, so the tests count
 * the active ones to see that an old one was given back. OnBreak returns true when the block
 * itself broke and its view went back to the pool, and false when the block held.
 */
#include "board/pieces/PuxGameBlockObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/pieces/BoardFixture.h"

namespace tavor::testing {
namespace {

using S = proto::BlockStatus;
using BT = PuxUpdateBreak::BREAK_TYPE;

// Adds typed block views and hand-made break records to the board fixture.
class BlockObjTest : public BoardTest {
protected:
    // Null when the type's view is of another class. The EXPECT does not stop the test, so a
    // caller would go on with that null.
    PuxGameBlockObj* BlockView(const std::shared_ptr<PuxGameBlock>& model) {
        auto* view = dynamic_cast<PuxGameBlockObj*>(View(model));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The status is set by hand and may differ from the block's own, which lets a test hit with a
    // status that the block no longer has or never had.
    static PuxUpdateBreak::Data Hit(const PuxGameBlock& block, S status) {
        PuxUpdateBreak::Data d(block, true);
        d.blockStatusInfo.status = status;
        return d;
    }
    // Takes the priority from the engine's current update result, so the record fits the step in
    // progress.
    PuxUpdateBreak Record(BT type) { return PuxUpdateBreak(logic().UpdateResult().Priority(), type); }
};

// Walks one view through helmet, helmet off, ice, dust and no status. After each change of kind
// the old overlay's pool must count no active entry.
TEST_F(BlockObjTest, OverlayFollowsTheTopStatus) {
    auto model = WithStatus(proto::BLOCK_TYPE_VIRUS, {2000, 3000}, {{S::BLOCK_STATUS_HELMET, 0}});
    PuxGameBlockObj* view = BlockView(model);
    PuxGameBlockStatusObj* mask = view->status.Get();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->StatusType(), S::BLOCK_STATUS_HELMET);
    EXPECT_TRUE(mask->statusObj->activeSelf());
    // Helmet and HelmetOff share the mask overlay.
    model->blockData.SetTopStatus(S::BLOCK_STATUS_HELMET_OFF);
    view->SetBlockStatus();
    // Compares pointers: the same overlay object must be kept, not one of the same kind taken
    // anew.
    EXPECT_EQ(view->status.Get(), mask);
    // Another kind of status takes another overlay and gives the old one back.
    model->blockData.statusInfoList->assign({{S::BLOCK_STATUS_ICE, 2}});
    view->SetBlockStatus();
    PuxGameBlockStatusObj* ice = view->status.Get();
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->StatusType(), S::BLOCK_STATUS_ICE);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockStatusObjectTypes::BlockStatusMask), 0u);
    model->blockData.statusInfoList->assign({{S::BLOCK_STATUS_DUST, 0}});
    view->SetBlockStatus();
    EXPECT_EQ(view->status->StatusType(), S::BLOCK_STATUS_DUST);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockStatusObjectTypes::BlockStatusIce), 0u);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockStatusObjectTypes::BlockStatusDust), 1u);
    // No status, no overlay.
    model->blockData.ClearStatus();
    view->SetBlockStatus();
    EXPECT_FALSE(view->status);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockStatusObjectTypes::BlockStatusDust), 0u);
}

// One hit on a virus. `withOverlay` false leaves the block without a status while the hit still
// names one. `broke` is the expected answer of OnBreak and `breakCheck` the AutoBreakCheckTimer it
// must leave on the model.
struct HitCase {
    const char* name;
    BT breakType;
    S status;
    bool withOverlay;
    bool broke;
    float breakCheck;
    friend void PrintTo(const HitCase& row, std::ostream* os) { *os << row.name; }
};

class BlockHitTest : public BlockObjTest, public ::testing::WithParamInterface<HitCase> {};

// Hits the view once and checks the answer, the timer and the pool together, since a broken
// block's view must be released and a held one must not.
TEST_P(BlockHitTest, AnswersWhetherTheBlockItselfBroke) {
    const HitCase& c = GetParam();
    std::vector<MapInfo::BlockStatusInfo> statuses;
    if (c.withOverlay && c.status != S::BLOCK_STATUS_NONE) statuses.push_back({c.status, 1});
    auto model = WithStatus(proto::BLOCK_TYPE_VIRUS, {2000, 3000}, statuses);
    PuxGameBlockObj* view = BlockView(model);
    // An overlay exists exactly when the block was given a status, not because the hit names one.
    EXPECT_EQ(static_cast<bool>(view->status), c.withOverlay && c.status != S::BLOCK_STATUS_NONE);
    const PuxUpdateBreak record = Record(c.breakType);
    EXPECT_EQ(view->OnBreak(Hit(*model, c.status), record), c.broke);
    EXPECT_FLOAT_EQ(model->AutoBreakCheckTimer, c.breakCheck);
    // A view whose block broke is back in its pool; one that held stays.
    EXPECT_EQ(view->IsUsing(), !c.broke);
    // The same fact seen from the pool: the single virus view is active as long as its block held.
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus), c.broke ? 0u : 1u);
}

// An HP break goes through even a lock. In the other rows the status decides: HelmetOff, Dust and
// Cloud let the block break, while Bubble, VirusBrick, Helmet, Ice, Locked and Box take the hit
// themselves. VirusBrick and Box also set the 0.5 break check, but Box does so only when its
// overlay is there, as BoxWithoutOverlay shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockHitTest,
    ::testing::Values(HitCase{"HpWhateverTheStatus", BT::HP, S::BLOCK_STATUS_LOCKED, true, true, 0.0f},
                      HitCase{"NoStatus", BT::Match, S::BLOCK_STATUS_NONE, false, true, 0.0f},
                      HitCase{"Bubble", BT::Match, S::BLOCK_STATUS_BUBBLE, true, false, 0.0f},
                      HitCase{"VirusBrick", BT::Match, S::BLOCK_STATUS_VIRUS_BRICK, true, false, 0.5f},
                      HitCase{"Helmet", BT::Match, S::BLOCK_STATUS_HELMET, true, false, 0.0f},
                      HitCase{"HelmetOff", BT::Match, S::BLOCK_STATUS_HELMET_OFF, true, true, 0.0f},
                      HitCase{"Ice", BT::Match, S::BLOCK_STATUS_ICE, true, false, 0.0f},
                      HitCase{"Dust", BT::Match, S::BLOCK_STATUS_DUST, true, true, 0.0f},
                      HitCase{"DustWithoutOverlay", BT::Match, S::BLOCK_STATUS_DUST, false, true, 0.0f},
                      HitCase{"Cloud", BT::Shell, S::BLOCK_STATUS_CLOUD, true, true, 0.0f},
                      HitCase{"Locked", BT::Match, S::BLOCK_STATUS_LOCKED, true, false, 0.0f},
                      HitCase{"Box", BT::Match, S::BLOCK_STATUS_BOX, true, false, 0.5f},
                      HitCase{"BoxWithoutOverlay", BT::Match, S::BLOCK_STATUS_BOX, false, false, 0.0f}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(BlockObjTest, ABubbleHitThatFinishesReskinsWithoutTheBubble) {
    auto model = WithStatus(proto::BLOCK_TYPE_VIRUS, {2000, 3000}, {{S::BLOCK_STATUS_BUBBLE, 0}});
    PuxGameBlockObj* view = BlockView(model);
    ASSERT_TRUE(view->status);
    // Built while the bubble is still on the block; afterwards the record is the one place that
    // still names it.
    const PuxUpdateBreak::Data hit = Hit(*model, S::BLOCK_STATUS_BUBBLE);
    // The rules take the status off before the record is drained.
    model->blockData.RemoveTopStatus();
    // The bubble took the hit, so the block stays. With no status left on the model, the view
    // drops its overlay and goes on showing the bare virus.
    EXPECT_FALSE(view->OnBreak(hit, Record(BT::Match)));
    EXPECT_FALSE(view->status);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockStatusObjectTypes::BlockStatusBubble), 0u);
    EXPECT_TRUE(view->gameObject().activeSelf());
}

// With the brick gone, the hit starts a scale tween from a tenth of full size over 1.2 seconds,
// and the block still counts as not broken.
TEST_F(BlockObjTest, AFreedVirusBrickPopsIn) {
    auto model = WithStatus(proto::BLOCK_TYPE_VIRUS, {2000, 3000}, {{S::BLOCK_STATUS_VIRUS_BRICK, 1}});
    PuxGameBlockObj* view = BlockView(model);
    const PuxUpdateBreak::Data hit = Hit(*model, S::BLOCK_STATUS_VIRUS_BRICK);
    model->blockData.RemoveTopStatus();
    EXPECT_FALSE(view->OnBreak(hit, Record(BT::Match)));
    ASSERT_TRUE(view->twsRegen);
    EXPECT_TRUE(view->twsRegen->enabled());
    EXPECT_EQ(view->twsRegen->from, engine::Vector3(0.1f, 0.1f, 0.1f));
    EXPECT_DOUBLE_EQ(view->twsRegen->duration, 1.2);
    EXPECT_EQ(view->twsRegen->ease, engine::Ease::OutBounce);
    // The art hangs under the move tween's transform, so it goes along with that tween while its
    // own scale changes.
    EXPECT_EQ(view->blockObj->transform().parent(), &view->twpRegenMoveTween->transform());
    // Long enough for the pop-in to finish; the scale must then be exactly one.
    engine().RunFrames(90);
    EXPECT_EQ(view->blockObj->transform().localScale, engine::Vector3(1, 1, 1));
}

// HideBlockObj and ShowBlockObj change the model alone; the view picks the change up in its next
// OnFixedUpdate, for the art and the overlay alike.
TEST_F(BlockObjTest, AHiddenBlockHidesItsArtAndOverlayWithinOneStep) {
    auto model = WithStatus(proto::BLOCK_TYPE_VIRUS, {2000, 3000}, {{S::BLOCK_STATUS_ICE, 1}});
    PuxGameBlockObj* view = BlockView(model);
    ASSERT_TRUE(view->status);
    model->HideBlockObj();
    view->OnFixedUpdate(0.02f);
    EXPECT_FALSE(view->blockObj->activeSelf());
    EXPECT_FALSE(view->status->gameObject().activeSelf());
    model->ShowBlockObj();
    view->OnFixedUpdate(0.02f);
    EXPECT_TRUE(view->blockObj->activeSelf());
    // Checked again before use, as the overlay might have been given back while the block was
    // hidden.
    ASSERT_TRUE(view->status);
    EXPECT_TRUE(view->status->gameObject().activeSelf());
    EXPECT_TRUE(view->status->statusObj->activeSelf());
}

// The pop-in lasts 0.8 seconds. At 45 / 60 = 0.75 s the flag is still set; six more frames make
// 0.85 s, by which time the end of the tween has cleared it and started the 0.2 second wait.
TEST_F(BlockObjTest, ARegenVirusMayBreakOnly0point2SecondsAfterItsPopIn) {
    auto model = Model(proto::BLOCK_TYPE_VIRUS, {2000, 3000});
    // Must be set before the view is taken, because taking the view starts the pop-in.
    model->IsRegenVirus = true;
    PuxGameBlockObj* view = BlockView(model);
    EXPECT_TRUE(view->twsRegen->enabled());
    EXPECT_DOUBLE_EQ(view->twsRegen->duration, 0.8);
    engine().RunFrames(45, 1.0 / 60.0);  // 0.75 s
    EXPECT_TRUE(model->IsRegenVirus);
    EXPECT_EQ(model->AutoBreakCheckTimer, 0.0f);
    engine().RunFrames(6, 1.0 / 60.0);  // 0.85 s
    EXPECT_FALSE(model->IsRegenVirus);
    EXPECT_FLOAT_EQ(model->AutoBreakCheckTimer, 0.2f);
}

// Unlock removes the status but not the block, which stays in the engine's list and gets a break
// check of 0.5.
TEST_F(BlockObjTest, UnlockFreesTheBlock) {
    auto model = WithStatus(proto::BLOCK_TYPE_VIRUS, {2000, 3000}, {{S::BLOCK_STATUS_LOCKED, 3}});
    PuxGameBlockObj* view = BlockView(model);
    ASSERT_TRUE(view->status);
    view->Unlock();
    EXPECT_EQ(model->blockData.TopStatus().status, S::BLOCK_STATUS_NONE);
    ASSERT_EQ(board->statusEffects.size(), 1u);
    // The effect is reported with the count of 3 the lock had, although the status is already gone
    // from the model.
    EXPECT_EQ(board->statusEffects[0], std::make_pair(S::BLOCK_STATUS_LOCKED, 3));
    // The lock's overlay is done with its block: back in its pool.
    EXPECT_FALSE(view->status);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockStatusObjectTypes::BlockStatusLock), 0u);
    EXPECT_FLOAT_EQ(model->AutoBreakCheckTimer, 0.5f);
    const auto& listed = logic().ListBlock();
    EXPECT_NE(std::find(listed.begin(), listed.end(), model), listed.end());
}

TEST_F(BlockObjTest, AnAnimationStopWaitsForTheLateFrameStep) {
    // A plain block view: its own art carries the animation.
    PuxGameBlockObj* view = BlockView(Model(proto::BLOCK_TYPE_NONE, {2000, 3000}));
    // Asks for a stop that leaves the art at scale (0, 0, 1). Until the frame step has run, the
    // request is merely pending: IsStopAni() is true and the scale unchanged.
    view->SetStopAni(true, engine::Vector3(0, 0, 1));
    EXPECT_TRUE(view->IsStopAni());
    EXPECT_EQ(view->blockObj->transform().localScale, engine::Vector3(1, 1, 1));
    engine().RunFrames(1);
    // The step carries the stop out and clears the request, so it is applied once.
    EXPECT_FALSE(view->IsStopAni());
    EXPECT_EQ(view->blockObj->transform().localScale, engine::Vector3(0, 0, 1));
    EXPECT_FALSE(view->blockAnimation->enabled());
    // Unlike the stop, playing again takes effect at once, without a frame in between, and
    // restores the full scale.
    view->PlayAni();
    EXPECT_TRUE(view->blockAnimation->enabled());
    EXPECT_EQ(view->blockObj->transform().localScale, engine::Vector3(1, 1, 1));
}

TEST_F(BlockObjTest, AReleasedViewGivesItsOverlayBack) {
    auto model = WithStatus(proto::BLOCK_TYPE_VIRUS, {2000, 3000}, {{S::BLOCK_STATUS_CLOUD, 0}});
    PuxGameBlockObj* view = BlockView(model);
    // Kept as a plain pointer, because the view lets go of its overlay on release and the overlay
    // is still to be examined.
    PuxGameBlockStatusObj* cloud = view->status.Get();
    ASSERT_NE(cloud, nullptr);
    view->IsUsing(false);
    EXPECT_FALSE(view->status);
    // The link is cut from both sides; an overlay that still pointed at this view could act on it
    // after its next use has begun.
    EXPECT_EQ(cloud->GetBlockObj(), nullptr);
    EXPECT_FALSE(cloud->IsUsing());
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockStatusObjectTypes::BlockStatusCloud), 0u);
    // The art must be back under its tween parent, where the next use of the view expects it.
    EXPECT_EQ(view->blockObj->transform().parent(), &view->twpRegenMoveTween->transform());
}

}  // namespace
}  // namespace tavor::testing
