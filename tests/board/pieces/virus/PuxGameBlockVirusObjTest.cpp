// Virus and moving-virus views over the shipped templates: skins per colour
// from the skin pool, the break answers, and the moving virus's jump and
// destruction on the engine clock with their write-backs into the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/pieces/BoardFixture.h"
#include "board/pieces/virus/PuxGameBlockMoveVirusObj.h"
#include "board/pieces/virus/PuxGameBlockVirusObj.h"
#include "engine/ui/Image.h"

namespace tavor::testing {
namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;

// Plays the part of the rules for one virus at a time. A test places a block, fetches its view,
// takes a hit point or a status off the block, passes the break to the view and then runs the
// engine clock. The view and the block are checked separately, because a jump also writes back
// into the block and the cells.
class VirusViewTest : public BoardTest {
protected:
    // The default of one hit point means that a single Hit brings the block to 0. Tests of the
    // moving virus's jump pass 3, so that points are left after the first hit.
    std::shared_ptr<PuxGameBlock> Virus(proto::BlockType type, Point cell, proto::ColorType colour, int hp = 1) {
        return Placed(type, cell, colour, hp);
    }
    // A view of another type shows up here as a failed expectation. EXPECT is used because gtest's
    // ASSERT macros can't stand in a function that returns a value.
    template <class T>
    T* ViewOf(const std::shared_ptr<PuxGameBlock>& model) {
        auto* view = dynamic_cast<T*>(View(model));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Sums over every skin kind, not just the colour under test, so a skin left out under a former
    // colour is counted too. Zero therefore means that no virus skin at all is in use.
    static std::size_t ActiveSkins() {
        std::size_t n = 0;
        for (auto kind : EnumValues<ColoredVirusSkinObjectTypes>()) n += PuxGameBlockResource::ActiveCount(kind);
        return n;
    }
    // The record carries a default priority and just the break type. A test that needs a
    // particular skill sets breakTypeIdx on the returned copy.
    static PuxUpdateBreak Record(PuxUpdateBreak::BREAK_TYPE type = PuxUpdateBreak::BREAK_TYPE::Match) {
        PuxUpdatePriority order;
        return PuxUpdateBreak(order, type);
    }
    // A hit as the rules record it: the entry copied before the hit, then
    // the hit point taken.
    bool Hit(PuxGameBaseObj& view, PuxUpdateBreak::BREAK_TYPE type = PuxUpdateBreak::BREAK_TYPE::Match) {
        const PuxUpdateBreak::Data entry(*view.Block(), true);
        --view.Block()->blockData.hp;
        // With 3 points the entry is taken at 3 and the block stands at 2 when the view is called.
        // In these tests the answer is true when the virus is finished and false when it stays in
        // play.
        return view.OnBreak(entry, Record(type));
    }
    // Searches the recorded calls from the newest back and skips other kinds of call, so a later
    // call that is no trigger doesn't hide the last trigger. The text for a missing animator
    // differs from the empty one for an animator that was never triggered, which keeps the two
    // apart in a failure message.
    static std::string LastTrigger(const engine::Animator* animator) {
        if (!animator) return "(no animator)";
        for (auto it = animator->calls().rbegin(); it != animator->calls().rend(); ++it) {
            if (it->kind == engine::AnimatorCall::Kind::SetTrigger) return it->name;
        }
        return "";
    }
    // Counts the hit-point marks that are switched on. A missing skin gives -1, so it can't pass
    // for a skin whose marks are all hidden, which gives 0. Empty entries in the list are skipped.
    static int ShownMarks(const PuxGameBlockMoveVirusObj& view) {
        const PuxGameMoveVirusSkin* skin = view.virusColorObj.Get();
        if (!skin) return -1;
        return static_cast<int>(std::count_if(skin->virusHPObj.begin(), skin->virusHPObj.end(),
                                              [](const auto& m) { return m && m->activeSelf(); }));
    }
    // Runs the clock in frames of 10 ms instead of one long step, so that timed tasks meet it as
    // they would in play.
    void Advance(double seconds) {
        // Rounds to the nearest frame. A quotient such as 0.39 / 0.01 may come out just under 39,
        // and plain truncation would then lose a frame, which matters to checks placed 10 ms from
        // a deadline.
        const int frames = static_cast<int>(seconds / 0.01 + 0.5);
        for (int i = 0; i < frames; ++i) engine().Frame(0.01);
    }
    // The count runs from the start of the test. A silent break is thus proved by the total
    // staying at its earlier value, not by a zero.
    std::size_t SoundCount(SOUND_GAME_PUX key) const {
        return static_cast<std::size_t>(
            std::count_if(sound.requests.begin(), sound.requests.end(), [&](const auto& p) { return p.key == key; }));
    }
};

struct SkinCase {
    const char* name;
    proto::BlockType type;
    proto::ColorType colour;
    bool skinned;
    // gtest finds this by argument-dependent lookup and prints the row's name instead of its raw
    // bytes when a case fails.
    friend void PrintTo(const SkinCase& row, std::ostream* os) { *os << row.name; }
};

class VirusSkinTest : public VirusViewTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(VirusSkinTest, EachColourOfRedToPurpleHasItsSkinAndNoOtherColourHasOne) {
    const SkinCase& c = GetParam();
    auto model = Virus(c.type, Point(1, 1), c.colour, 3);
    PuxGameBaseObj* view = View(model);
    ASSERT_NE(view, nullptr);
    // The total over all kinds is checked before the one expected kind below. Together they show
    // that the right skin is out and that no second one is.
    EXPECT_EQ(ActiveSkins(), c.skinned ? 1u : 0u);
    // Bare or not, the view is its block's: the board's records find it.
    EXPECT_EQ(view->Block(), model);
    // The checks below look into the skin itself, which a bare virus doesn't have.
    if (!c.skinned) return;
    const auto kind = PuxGameBlockResource::VIRUS_TYPE_MAP().at(c.type).at(c.colour);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(kind), 1u);
    const engine::GameObject* art = static_cast<PuxGameBlockObj*>(view)->blockObj.Get();
    ASSERT_NE(art, nullptr);
    // The two views hold skins of different types. Casting the first to PoolableBase gives the
    // conditional one common pointer type.
    const auto* skin = c.type == proto::BLOCK_TYPE_VIRUS
                           ? static_cast<const PoolableBase*>(dynamic_cast<PuxGameBlockVirusObj*>(view)->virusColorObj.Get())
                           : dynamic_cast<PuxGameBlockMoveVirusObj*>(view)->virusColorObj.Get();
    ASSERT_NE(skin, nullptr);
    // The skin has to hang directly under the block's art, compared here by address, so that it
    // follows the art's transform.
    EXPECT_EQ(skin->transform().parent(), &art->transform());
}

// Red and purple stand for the two ends of the coloured range, while none, white and rainbow lie
// outside it. The lambda turns the row names into test names, so they must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Colours, VirusSkinTest,
    ::testing::Values(SkinCase{"VirusRed", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, true},
                      SkinCase{"VirusPurple", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_PURPLE, true},
                      SkinCase{"VirusNone", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_NONE, false},
                      SkinCase{"VirusWhite", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_WHITE, false},
                      SkinCase{"MoveRed", proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_RED, true},
                      SkinCase{"MovePurple", proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_PURPLE, true},
                      SkinCase{"MoveRainbow", proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_RAINBOW, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirusViewTest, ANewColourOrTheEndOfUseGivesTheSkinBackToItsPool) {
    auto model = Virus(proto::BLOCK_TYPE_VIRUS, Point(1, 1), proto::COLOR_TYPE_RED);
    auto* view = ViewOf<PuxGameBlockVirusObj>(model);
    const auto red = ColoredVirusSkinObjectTypes::VirusRed;
    const auto blue = ColoredVirusSkinObjectTypes::VirusBlue;
    ASSERT_EQ(PuxGameBlockResource::ActiveCount(red), 1u);
    // The pool may already hold idle skins, so the test remembers the count and looks for one more
    // instead of a fixed number.
    const std::size_t idleRed = PuxGameBlockResource::IdleCount(red);
    // Changing the block's colour is not enough for this test: SetSkin is what makes the view
    // swap, giving back the red skin and taking a blue one.
    model->blockData.colorType1 = proto::COLOR_TYPE_BLUE;
    view->SetSkin(model);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(red), 0u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(red), idleRed + 1);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(blue), 1u);
    const std::size_t idleBlue = PuxGameBlockResource::IdleCount(blue);
    // The animation played is the skin's.
    ASSERT_TRUE(view->virusColorObj);
    EXPECT_EQ(view->blockAnimation.Get(), view->virusColorObj->GetComponentInChildren<engine::Animation>(true));
    view->IsUsing(false);
    EXPECT_EQ(ActiveSkins(), 0u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(blue), idleBlue + 1);
    // The view must drop its reference as well. A skin that is back in the pool can be handed to
    // another virus, and a kept pointer would then reach into that one.
    EXPECT_FALSE(view->virusColorObj);
}

TEST_F(VirusViewTest, AVirusThatBreaksLeavesUseWithItsSoundAndABrickHitKeepsIt) {
    auto bare = Virus(proto::BLOCK_TYPE_VIRUS, Point(0, 0), proto::COLOR_TYPE_RED);
    auto* bareView = ViewOf<PuxGameBlockVirusObj>(bare);
    EXPECT_TRUE(Hit(*bareView));
    EXPECT_FALSE(bareView->IsUsing());
    EXPECT_EQ(SoundCount(SOUND_GAME_PUX::Break_Virus), 1u);

    auto bricked = Virus(proto::BLOCK_TYPE_VIRUS, Point(1, 0), proto::COLOR_TYPE_BLUE);
    bricked->blockData.statusInfoList =
        std::make_shared<MapInfo::StatusList>(MapInfo::StatusList{{proto::BLOCK_STATUS_VIRUS_BRICK, 0}});
    auto* brickView = ViewOf<PuxGameBlockVirusObj>(bricked);
    // The entry is taken while the brick is still on, and then the status goes instead of a hit
    // point. The virus keeps its one point, so the break answers false and the view stays in use.
    const PuxUpdateBreak::Data entry(*bricked, true);
    bricked->blockData.RemoveTopStatus();
    EXPECT_FALSE(brickView->OnBreak(entry, Record()));
    EXPECT_TRUE(brickView->IsUsing());
    EXPECT_EQ(SoundCount(SOUND_GAME_PUX::Break_Virus), 1u);

    // The adjacent-line skill breaks its viruses silently.
    auto skilled = Virus(proto::BLOCK_TYPE_VIRUS, Point(2, 0), proto::COLOR_TYPE_RED);
    auto* skilledView = ViewOf<PuxGameBlockVirusObj>(skilled);
    PuxUpdateBreak record = Record(PuxUpdateBreak::BREAK_TYPE::Skill);
    record.breakTypeIdx = 1013;
    // No hit point is taken here: the block still has 1, yet the break answers true and the view
    // leaves use.
    EXPECT_TRUE(skilledView->OnBreak(PuxUpdateBreak::Data(*skilled, true), record));
    EXPECT_FALSE(skilledView->IsUsing());
    EXPECT_EQ(SoundCount(SOUND_GAME_PUX::Break_Virus), 1u);
}

TEST_F(VirusViewTest, VersusScalesToTheBoardAndSinglePlayGreysOnAGreyStage) {
    auto map = std::make_shared<MapInfo>();
    map->rule.grayScale = true;
    // The map must be in place before the view is fetched, because the first check expects grey
    // without a further SetSkin.
    logic().mapData = map;
    auto model = Virus(proto::BLOCK_TYPE_VIRUS, Point(1, 1), proto::COLOR_TYPE_RED);
    auto* view = ViewOf<PuxGameBlockVirusObj>(model);
    const auto images = view->allVirus->GetComponentsInChildren<engine::Image>(true);
    // Without this check an empty list would let the loop below pass without looking at anything.
    ASSERT_FALSE(images.empty());
    for (const engine::Image* image : images) EXPECT_EQ(image->material, view->grayScaleMaterial);
    EXPECT_EQ(view->transform().localScale, engine::Vector3(1, 1, 1));

    map->rule.grayScale = false;
    view->SetSkin(model);
    // The images are collected again after SetSkin, so the check covers what hangs under allVirus
    // now and not what hung there before.
    for (const engine::Image* image : view->allVirus->GetComponentsInChildren<engine::Image>(true))
        EXPECT_FALSE(image->material);

    board->gameMode = proto::GAME_MODE_MULTI;
    // Grey is switched on again on purpose: in versus the images must stay without the material
    // even though the map asks for it.
    map->rule.grayScale = true;
    view->SetSkin(model);
    const engine::Vector3 s = view->transform().localScale;
    // Width and height have factors of their own, so the virus may be stretched. The z scale is 0
    // here, against 1 in single play.
    EXPECT_FLOAT_EQ(s.x, 70.0f * kWidth / 530.0f);
    EXPECT_FLOAT_EQ(s.y, 70.0f * kHeight / 885.0f);
    EXPECT_FLOAT_EQ(s.z, 0.0f);
    for (const engine::Image* image : view->allVirus->GetComponentsInChildren<engine::Image>(true))
        EXPECT_FALSE(image->material);
}

TEST_F(VirusViewTest, AMovingVirusHitWithPointsLeftDisappearsJumpsAndAppearsOnTheClock) {
    auto map = std::make_shared<MapInfo>();
    map->rule.moveVirusCreationTable = {MapInfo::ProbabilityTable{5, 8, 100}};
    logic().mapData = map;
    auto model = Virus(proto::BLOCK_TYPE_MOVE_VIRUS, Point(2, 1), proto::COLOR_TYPE_RED, 3);
    auto* view = ViewOf<PuxGameBlockMoveVirusObj>(model);
    const engine::Animator* animator = view->blockAnimator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(LastTrigger(animator), "Idle");
    EXPECT_EQ(ShownMarks(*view), 3);

    // Three points become two, so the answer is false and a jump starts in the same call. The
    // trigger, the move type and the sound are all checked before the clock moves.
    EXPECT_FALSE(Hit(*view));
    EXPECT_TRUE(view->IsUsing());
    EXPECT_EQ(ShownMarks(*view), 2);  // mark 2 went with the hit
    EXPECT_EQ(LastTrigger(animator), "Disappear");
    EXPECT_EQ(model->blockState.MoveType(), MOVE::MOVE);
    EXPECT_EQ(SoundCount(SOUND_GAME_PUX::Move_Virus_Plop), 1u);

    // The marks go out between 0.39 s and 0.41 s after the hit. The next two advances bring the
    // clock to 1.18 s and then 1.23 s, on either side of the move.
    Advance(0.39);
    EXPECT_EQ(ShownMarks(*view), 2);
    Advance(0.02);
    EXPECT_EQ(ShownMarks(*view), 0);
    Advance(0.77);
    EXPECT_EQ(model->GetCurMainCell(), Point(2, 1)) << "moved before 1.2 s";
    Advance(0.05);
    // Moved by the rules into the table's rows; its old cell is free.
    const Point moved = model->GetCurMainCell();
    EXPECT_GE(moved.y, 5);
    EXPECT_FALSE(logic().MainCellData.At(2, 1).block);
    EXPECT_EQ(logic().MainCellData.At(moved).block, model);
    EXPECT_TRUE(view->IsAppearing());
    EXPECT_EQ(LastTrigger(animator), "Appear");
    EXPECT_EQ(model->blockState.MoveType(), MOVE::STOP);
    // The board steps in play: the move is drained in its next step.
    EXPECT_EQ(board->drains, 0);

    // The marks come back during the appearing, not with the move itself, and show the two points
    // left.
    Advance(0.1);
    EXPECT_EQ(ShownMarks(*view), 2);
    // The tolerance is a little over one 10 ms frame, since the timer changes in whole frames.
    EXPECT_NEAR(model->AutoBreakCheckTimer, 0.65f, 0.011f);
    EXPECT_EQ(LastTrigger(animator), "Appear");
    Advance(0.66);
    EXPECT_EQ(LastTrigger(animator), "Idle");
    EXPECT_FALSE(view->IsAppearing());
    EXPECT_FALSE(view->IsDisappearing());
}

TEST_F(VirusViewTest, AJumpOutsideTheBoardsStepIsDrainedAtOnceAndAHitDuringItStartsOver) {
    auto model = Virus(proto::BLOCK_TYPE_MOVE_VIRUS, Point(2, 1), proto::COLOR_TYPE_BLUE, 3);
    auto* view = ViewOf<PuxGameBlockMoveVirusObj>(model);
    // Set before the hit, so that the jump ends while the board isn't stepping and has to ask for
    // the drain itself.
    board->stepping = false;
    EXPECT_FALSE(Hit(*view));
    Advance(1.0);
    // A second hit in the jump: the first jump's tasks end, the new one runs
    // its full 1.2 s from now.
    EXPECT_FALSE(Hit(*view));
    // One point is left, but the marks stay hidden: the first jump put them out at about 0.4 s and
    // the second doesn't bring them back at its start.
    EXPECT_EQ(ShownMarks(*view), 0);
    // This is 2.1 s after the first hit and 1.1 s after the second. Had the first jump's tasks
    // lived on, they would have ended at 1.2 s and left a drain behind.
    Advance(1.1);
    EXPECT_TRUE(view->IsDisappearing());
    EXPECT_EQ(board->drains, 0);
    Advance(0.15);
    EXPECT_FALSE(view->IsDisappearing());
    EXPECT_EQ(board->drains, 1);
    // Without a creation table the virus stays where it is.
    EXPECT_EQ(model->GetCurMainCell(), Point(2, 1));
    Advance(0.1);
    EXPECT_EQ(ShownMarks(*view), 1);
}

TEST_F(VirusViewTest, AHitArrivingWithTheDrainOfAJumpStartsAJumpOfItsOwn) {
    auto model = Virus(proto::BLOCK_TYPE_MOVE_VIRUS, Point(2, 1), proto::COLOR_TYPE_BLUE, 3);
    auto* view = ViewOf<PuxGameBlockMoveVirusObj>(model);
    board->stepping = false;
    EXPECT_FALSE(Hit(*view));
    board->onDrain = [&] {
        board->onDrain = nullptr;
        EXPECT_FALSE(Hit(*view));
    };
    // The first jump ends at 1.2 s and drains, and the second hit lands inside that drain. The
    // frames left over belong to the second jump.
    Advance(1.25);
    ASSERT_EQ(board->drains, 1);
    // The second hit's jump runs; the first ends without an appearing.
    EXPECT_TRUE(view->IsDisappearing());
    EXPECT_FALSE(view->IsAppearing());
    // By 2.5 s the second jump, begun at about 1.2 s, is over too. Each jump has drained once, and
    // this time nothing interrupts the appearing.
    Advance(1.25);
    EXPECT_EQ(board->drains, 2);
    EXPECT_TRUE(view->IsAppearing());
}

TEST_F(VirusViewTest, AMovingVirusAtOneHitPointIsDestroyedAtOnceAndLeavesThePoolAfterItsSequence) {
    auto model = Virus(proto::BLOCK_TYPE_MOVE_VIRUS, Point(3, 2), proto::COLOR_TYPE_RED, 1);
    auto* view = ViewOf<PuxGameBlockMoveVirusObj>(model);
    EXPECT_TRUE(Hit(*view));
    EXPECT_FALSE(view->IsDisappearing());
    // The cell is free as soon as the break is answered, while the view still has its destruction
    // to play. Other pieces need not wait for the animation.
    EXPECT_FALSE(logic().MainCellData.At(3, 2).block);
    EXPECT_TRUE(view->OnDestroyStarted());
    EXPECT_EQ(LastTrigger(view->blockAnimator.Get()), "Destroy");
    EXPECT_EQ(ShownMarks(*view), 0);
    EXPECT_EQ(model->blockState.MoveType(), MOVE::STOP);
    // The last of its layer: drawn over the other pieces.
    EXPECT_EQ(view->transform().GetSiblingIndex(), view->transform().parent()->childCount() - 1);
    // Destroy runs once per use.
    view->Destroy();
    // The view is still in use at 0.34 s and gone at 0.36 s, so the sequence ends between those
    // frames.
    Advance(0.34);
    EXPECT_TRUE(view->IsUsing());
    Advance(0.02);
    EXPECT_FALSE(view->IsUsing());
    // The virus and its coloured skin come from separate pools, and both have to be back.
    EXPECT_EQ(ActiveSkins(), 0u);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockMoveVirus), 0u);
}

}  // namespace
}  // namespace tavor::testing
