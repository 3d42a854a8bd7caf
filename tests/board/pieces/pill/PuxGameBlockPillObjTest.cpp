/*
 * Checks the pill view against a real block model, with a stage session supplying the two travel
 * times. Most tests build a view through Pill, change the block or call the view as the rules or a
 * drag would, and then read back the shown half, sprite names, effects and block state. Setting a
 * skin is the central step: it picks the half set, the pictures and the travel time, and it also
 * writes into the block, so several tests skin the same view again to see what is reset. Effects
 * that depend on time need engine frames or fixed updates before they are checked.
 */
#include "board/pieces/pill/PuxGameBlockPillObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/pieces/BoardFixture.h"
#include "board/pieces/pill/PuxPillTemplate.h"
#include "rules/PuxPlaySession.h"

namespace tavor::testing {
namespace {

using MT = PuxGameBlockState::MOVE_TYPE;

// Counts how often its object becomes enabled, which reveals an off-and-on switch that activeSelf
// alone cannot show, since it reads true before and after.
class EnableCounter : public engine::Component {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

// A play session whose map data belongs to the test, so that stage rules can be set directly.
// PuxMapData hands out the address of the member, so later changes to map are seen through it.
class StageSession : public PuxPlaySession {
public:
    const MapInfo* PuxMapData() const override { return &map; }
    MapInfo map;
};

class PillObjTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The two times differ on purpose: a line time of 0.5 or 0.2 on a block tells which rule
        // the view took.
        session.map.rule.pillMoveLineTime = 0.5f;
        session.map.rule.pillBreakAfterSpeed = 0.2f;
        // The address stays valid through the test body and TearDown, because the session is a
        // member of the fixture.
        logic().SetPlaySession(&session);
    }

    // Builds a model and its view. Positions are in thousandths of a cell, and a lying two-cell
    // pill is placed by its middle: x 1500 covers columns 1 and 2. A view of another type gives a
    // failed expectation and null.
    PuxGameBlockPillObj* Pill(proto::BlockType type, Point pos, proto::RotationType rot = proto::ROTATION_TYPE_0) {
        auto* view = dynamic_cast<PuxGameBlockPillObj*>(View(Model(type, pos, rot)));
        EXPECT_NE(view, nullptr);
        return view;
    }
    bool Played(SOUND_GAME_PUX key) const {
        return std::any_of(sound.requests.begin(), sound.requests.end(), [&](const auto& r) { return r.key == key; });
    }
    // A missing image or an empty sprite gives an empty name, so a picture that was never set
    // fails the comparison instead of crashing the test.
    static std::string Name(const engine::Ref<engine::Image>& image) {
        return image && image->sprite ? image->sprite.name() : std::string();
    }
    PuxUpdateBreak Record() { return PuxUpdateBreak(logic().UpdateResult().Priority(), PuxUpdateBreak::BREAK_TYPE::Match); }
    // The first argument chooses between the two-cell and the half pictures, and the last is the
    // colour number or a special entry such as 11.
    static std::string Pic(bool two, const char* kind, int i) { return PuxPillTemplate::SpriteName(two, kind, i); }

    StageSession session;
};

TEST_F(PillObjTest, SkinShowsTheHalfSetOfTheBlock) {
    PuxGameBlockPillObj* two = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    EXPECT_TRUE(two->pillTwo->gameObject().activeSelf());
    EXPECT_FALSE(two->pillOne->gameObject().activeSelf());
    EXPECT_EQ(two->blockObj.Get(), &two->pillTwo->gameObject());
    // Two cells of 70 each; the half further down is 70 wide.
    EXPECT_FLOAT_EQ(two->RectTransform()->sizeDelta.x, 140.0f);
    EXPECT_EQ(Name(two->pillTwo->imageLeft), Pic(true, "idle", proto::COLOR_TYPE_RED));
    EXPECT_EQ(Name(two->pillTwo->imageRight), Pic(true, "idle", proto::COLOR_TYPE_BLUE));
    EXPECT_EQ(two->Block()->blockState.MoveType(), MT::SPAWN);
    EXPECT_FLOAT_EQ(two->Block()->lineMoveTime, 0.5f);

    PuxGameBlockPillObj* one = Pill(proto::BLOCK_TYPE_PILL_ONE, {1000, 3000});
    EXPECT_TRUE(one->pillOne->gameObject().activeSelf());
    EXPECT_FALSE(one->pillTwo->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(one->RectTransform()->sizeDelta.x, 70.0f);
    // A remaining half travels at its own speed, a rainbow one at the stage's.
    EXPECT_FLOAT_EQ(one->Block()->lineMoveTime, 0.2f);
    auto rainbow = Model(proto::BLOCK_TYPE_PILL_ONE, {0, 3000});
    rainbow->blockData.colorType1 = proto::COLOR_TYPE_RAINBOW;
    // Skinning writes the travel time into the block it is given, so the result is read from the
    // new model. The same view had 0.2 for its coloured half and must now give 0.5.
    one->SetSkin(rainbow);
    EXPECT_FLOAT_EQ(rainbow->lineMoveTime, 0.5f);
    EXPECT_TRUE(one->pillOne->paRainbowIdle->gameObject().activeSelf());
    EXPECT_TRUE(one->pillOne->twrRainbow->enabled());
}

TEST_F(PillObjTest, PicturesFollowTheMoveStateAndARainbowSecondHalfShowsEntry11) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    pill->SetBlockMoveState(MT::MOVE);
    EXPECT_EQ(Name(pill->pillTwo->imageLeft), Pic(true, "move", proto::COLOR_TYPE_RED));
    // The ghost images follow the same state as the pill's own images.
    EXPECT_EQ(Name(pill->pillTwo->iamgeGhostRight), Pic(true, "move", proto::COLOR_TYPE_BLUE));
    pill->SetBlockMoveState(MT::DRAG);
    EXPECT_EQ(Name(pill->pillTwo->imageLeft), Pic(true, "idle", proto::COLOR_TYPE_RED));

    auto model = Model(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    model->blockData.colorType2 = proto::COLOR_TYPE_RAINBOW;
    // Must be set before the skin, since that is where the sparkle is decided. The same model is
    // skinned again below, once the flag is off, to see the sparkle appear.
    pill->IsPreviewPill(true);
    pill->SetSkin(model);
    EXPECT_EQ(Name(pill->pillTwo->imageRight), Pic(true, "idle", 11));
    EXPECT_EQ(Name(pill->pillTwo->imageRightSelect[0]), Pic(true, "select", 11));
    EXPECT_FALSE(pill->pillTwo->paRainbowIdle->gameObject().activeSelf()) << "no sparkle on the preview";
    pill->IsPreviewPill(false);
    pill->SetSkin(model);
    EXPECT_TRUE(pill->pillTwo->paRainbowIdle->gameObject().activeSelf());
    pill->SetBlockMoveState(MT::MOVE);
    // Unlike red and blue, which change to their "move" picture, the rainbow half keeps its "idle"
    // picture while moving.
    EXPECT_EQ(Name(pill->pillTwo->imageRight), Pic(true, "idle", 11)) << "one picture resting or travelling";
}

TEST_F(PillObjTest, RotationMirrorsAndATurnOnTheBoardDelaysTheLanding) {
    struct Row {
        proto::RotationType rot;
        float angle;
        float scaleY;
    };
    // Each quarter turn takes 90 degrees off z, and the vertical mirror applies to 90 and 180
    // only. The landing delay of 1 is expected in every row, ROTATION_TYPE_0 included, so it does
    // not depend on the angle.
    for (const Row& r : {Row{proto::ROTATION_TYPE_0, 0.0f, 1.0f}, Row{proto::ROTATION_TYPE_90, -90.0f, -1.0f},
                         Row{proto::ROTATION_TYPE_180, -180.0f, -1.0f}, Row{proto::ROTATION_TYPE_270, -270.0f, 1.0f}}) {
        PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3500}, r.rot);
        EXPECT_FLOAT_EQ(pill->transform().localEulerAngles.z, r.angle) << r.rot;
        EXPECT_FLOAT_EQ(pill->transform().localScale.y, r.scaleY) << r.rot;
        EXPECT_FLOAT_EQ(pill->Block()->blockState.LandingDelayTime(), 1.0f) << r.rot;
    }
    // A half never turns.
    PuxGameBlockPillObj* one = Pill(proto::BLOCK_TYPE_PILL_ONE, {1000, 3000}, proto::ROTATION_TYPE_90);
    EXPECT_FLOAT_EQ(one->transform().localEulerAngles.z, 0.0f);
    EXPECT_FLOAT_EQ(one->Block()->blockState.LandingDelayTime(), 0.0f);
    // The launcher pill turns without a landing delay.
    PuxGameBlockPillObj* spawn = Pill(proto::BLOCK_TYPE_PILL_TWO, {2000, -1000}, proto::ROTATION_TYPE_90);
    // The pill was skinned before it became the launcher's, so the rotation has to be applied once
    // more now that the board names it as the spawn pill.
    board->SpawnBlockObj(spawn);
    spawn->Block()->blockState.OnMoveUpEvent();
    spawn->SetLocalRotationAndLocalScale();
    EXPECT_FLOAT_EQ(spawn->Block()->blockState.LandingDelayTime(), 0.0f);
}

TEST_F(PillObjTest, BreaksKeepATwoCellPillAsItsHalfAndReturnAHalf) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    PuxUpdateBreak record = Record();
    // The entry holds the type that was hit, while the block may already hold what is left of it.
    // Entry two-cell with block half keeps the view and shows the half; entry half gives the view
    // back; a type that is no pill is answered with false.
    PuxUpdateBreak::Data entry;
    entry.blockType = proto::BLOCK_TYPE_PILL_TWO;
    // The rules turned the block into its remaining half.
    pill->Block()->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
    EXPECT_TRUE(pill->OnBreak(entry, record));
    EXPECT_TRUE(pill->IsUsing());
    EXPECT_TRUE(pill->pillOne->gameObject().activeSelf());
    // The remaining half comes to rest first, with landing effect and put sound, before anything
    // makes it fall.
    EXPECT_EQ(pill->Block()->blockState.MoveType(), MT::STOP);
    EXPECT_TRUE(pill->landing1->activeSelf());
    EXPECT_TRUE(Played(SOUND_GAME_PUX::Pill_Put));
    EXPECT_TRUE(Played(SOUND_GAME_PUX::Break_Virus));

    entry.blockType = proto::BLOCK_TYPE_PILL_ONE;
    EXPECT_TRUE(pill->OnBreak(entry, record));
    EXPECT_FALSE(pill->IsUsing());
    entry.blockType = proto::BLOCK_TYPE_VIRUS;
    EXPECT_FALSE(pill->OnBreak(entry, record));
}

TEST_F(PillObjTest, NoVirusBreakSoundForTheLineSkillOrAVirusBrick) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    PuxUpdateBreak skill = Record();
    // The record's break type is still Match, so it is the index alone that keeps the sound away.
    skill.breakTypeIdx = 1013;
    PuxUpdateBreak::Data entry;
    entry.blockType = proto::BLOCK_TYPE_NONE;
    pill->OnBreak(entry, skill);
    PuxUpdateBreak plain = Record();
    entry.blockStatusInfo.status = proto::BLOCK_STATUS_VIRUS_BRICK;
    pill->OnBreak(entry, plain);
    EXPECT_FALSE(Played(SOUND_GAME_PUX::Break_Virus));
    entry.blockStatusInfo.status = proto::BLOCK_STATUS_NONE;
    // The same entry with neither exception must be heard, which shows that the silence above was
    // not due to the set-up. It has to come last because sound requests pile up during the test.
    pill->OnBreak(entry, plain);
    EXPECT_TRUE(Played(SOUND_GAME_PUX::Break_Virus));
}

TEST_F(PillObjTest, TheSameColourMarkerShowsOnceAndNeverOnThePreview) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    auto marked = Model(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    marked->IsSameColorPillBySkill(true);
    pill->IsPreviewPill(true);
    pill->SetSkin(marked);
    // The preview shares its model with the real pill. If it used up the mark here, the skin
    // further down would find nothing to show.
    EXPECT_FALSE(pill->objSamePillSkill->activeSelf());
    EXPECT_TRUE(marked->IsSameColorPillBySkill()) << "the preview leaves the mark";
    // The skin has already written the first colour over the second in the block: the model began
    // as red and blue and is now red on both halves.
    EXPECT_EQ(marked->blockData.colorType2, proto::COLOR_TYPE_RED);
    pill->IsPreviewPill(false);
    pill->SetSkin(marked);
    EXPECT_TRUE(pill->objSamePillSkill->activeSelf());
    EXPECT_FALSE(marked->IsSameColorPillBySkill());
    EXPECT_EQ(Name(pill->pillTwo->imageRight), Pic(true, "idle", proto::COLOR_TYPE_RED));
    // The previous skin cleared the mark in the block, so skinning the same block again hides the
    // marker while the colours stay as they are.
    pill->SetSkin(marked);
    EXPECT_FALSE(pill->objSamePillSkill->activeSelf());
}

TEST_F(PillObjTest, LockEffectRestartsAndEndsAfterItsParticle) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    pill->StartEffectLock();
    ASSERT_TRUE(pill->lockStart);
    EXPECT_TRUE(pill->lockTr->gameObject().activeSelf());
    EXPECT_EQ(pill->lockStart->transform().parent(), pill->lockTr.Get());
    // Restart: the start part goes off and on again.
    auto* counter = pill->lockStart->AddComponent<EnableCounter>();
    // Read after the component was added, so an enable caused by adding it is not counted as a
    // restart.
    const int before = counter->enables;
    pill->StartEffectLock();
    // One more enable proves that the start part was switched off first; activating an object that
    // is already active would not raise the count.
    EXPECT_EQ(counter->enables, before + 1);
    EXPECT_TRUE(pill->lockStart->activeSelf());

    pill->EndEffectLock();
    EXPECT_FALSE(pill->lockIdle->activeSelf());
    EXPECT_FALSE(pill->lockImg->enabled());
    EXPECT_TRUE(pill->lockEnd->activeSelf());
    EXPECT_TRUE(pill->lockTr->gameObject().activeSelf()) << "held until the end particle has played";
    // Thirty frames of 0.02 s make 0.6 s, enough for the end particle to finish and the whole lock
    // to be hidden.
    engine().RunFrames(30, 0.02);
    EXPECT_FALSE(pill->lockTr->gameObject().activeSelf());
}

TEST_F(PillObjTest, AnIdleEffectEndsOnceTheBlockIsNoLongerNew) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    pill->Block()->newBlock = true;
    pill->IdleEffectSpeed();
    // The fixed update is what looks at newBlock, so each change of the flag needs one step before
    // the effect is checked.
    pill->OnFixedUpdate(0.02f);
    EXPECT_TRUE(pill->speedIdle->activeSelf());
    pill->Block()->newBlock = false;
    pill->OnFixedUpdate(0.02f);
    EXPECT_FALSE(pill->speedIdle->activeSelf());
    EXPECT_FALSE(Played(SOUND_GAME_PUX::Got_Skill_DrPanvo_Active)) << "the speed effect has no sound";
}

TEST_F(PillObjTest, ObstructionShowsOnTheShownHalfWithinAFrame) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    // The value is set on the piece and reaches the half only with a frame, so both directions run
    // one before reading it.
    pill->IsObstructed.SetValue(true);
    engine().RunFrames(1, 0.02);
    EXPECT_TRUE(pill->pillTwo->IsObstructedShown());
    EXPECT_FALSE(pill->pillOne->IsObstructedShown());
    pill->IsObstructed.SetValue(false);
    engine().RunFrames(1, 0.02);
    EXPECT_FALSE(pill->pillTwo->IsObstructedShown());
}

TEST_F(PillObjTest, DragShowsTheSelectionAndItsEndHidesSelectionAndGhost) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    // Both points given to OnBeginDrag are the same, so no distance is covered; with the threshold
    // off this still counts as a drag.
    logic().EnableDraghThreshold = false;
    pill->pillTwo->ShowGhost({0, 0});
    pill->OnBeginDrag(World({1500, 3000}), World({1500, 3000}));
    EXPECT_TRUE(pill->IsDrag());
    EXPECT_TRUE(pill->pillTwo->objSelect->activeSelf());
    // Set by hand, like the ghost above, so that the drag's end has something to clear.
    pill->IsObstructed.SetValue(true);
    pill->SetDragEnd();
    EXPECT_FALSE(pill->pillTwo->objSelect->activeSelf());
    EXPECT_FALSE(pill->pillTwo->IsGhostShown());
    EXPECT_FALSE(pill->IsObstructed.Value());
}

TEST_F(PillObjTest, TwoHalvesLookCountsDownAndSplitsAtTheDragEnd) {
    PuxPillSkills skills;
    int splits = 0;
    // Stands in for the split itself and only counts the calls, so the pill's block is left
    // unsplit for the rest of the test.
    skills.DevideTwoHalfPill = [&](PuxGameBlockPillObj&) { ++splits; };
    skills.changeTwoHalfPillCount = 1;
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {1500, 3000});
    pill->SetSkills(&skills);
    pill->ChangeTwoHalfPill(false, true);
    // Switching the look on uses up the one change available, which is why the last attempt in
    // this test has no effect.
    EXPECT_EQ(skills.changeTwoHalfPillCount, 0);
    EXPECT_TRUE(pill->pillTwo->isChangeTwoHalfPill);
    // The two-cell set stays in use but takes the half pictures, hence false as the first argument
    // to Pic. The choice also holds when the move state changes the pictures below.
    EXPECT_EQ(Name(pill->pillTwo->imageLeft), Pic(false, "idle", proto::COLOR_TYPE_RED));
    EXPECT_TRUE(pill->pillTwo->changeTwoHalfPillEff[0]->activeSelf());
    pill->SetBlockMoveState(MT::MOVE);
    EXPECT_EQ(Name(pill->pillTwo->imageRight), Pic(false, "move", proto::COLOR_TYPE_BLUE));
    pill->SetDragEnd();
    EXPECT_EQ(splits, 1);
    // Past the count the look stays off.
    pill->SetSkin(pill->Block());
    // The count is 0 and the new skin has taken the old look away, so this flag can only be true
    // if the call ignored the count.
    pill->ChangeTwoHalfPill(false, true);
    EXPECT_FALSE(pill->pillTwo->isChangeTwoHalfPill);
}

}  // namespace
}  // namespace tavor::testing
