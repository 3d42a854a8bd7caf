// Status overlays over the shipped templates, driven through their owning
// block views: what each shows, how it holds the block's art, its hit rules
// with their effects and sounds, and when it goes back to its pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/pieces/BoardFixture.h"
#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/status/PuxGameBlockStatusBox.h"
#include "board/pieces/status/PuxGameBlockStatusBrick.h"
#include "board/pieces/status/PuxGameBlockStatusBubble.h"
#include "board/pieces/status/PuxGameBlockStatusCloud.h"
#include "board/pieces/status/PuxGameBlockStatusIce.h"

namespace tavor::testing {
namespace {

using S = proto::BlockStatus;
using K = BlockStatusObjectTypes;

// Works on two levels: helpers change the model's status list, and the view follows either through
// OnBreak (a hit) or through SetBlockStatus (a refresh). Tests that edit the model directly must
// call SetBlockStatus themselves before they look at the overlay.
class StatusOverlayTest : public BoardTest {
protected:
    // The status list is replaced before View is called, because the callers expect the overlay to
    // be there as soon as this returns, with no refresh of their own.
    PuxGameBlockObj* Owner(proto::BlockType type, Point cell, std::vector<MapInfo::BlockStatusInfo> statuses) {
        auto model = Placed(type, cell);
        model->blockData.statusInfoList = std::make_shared<MapInfo::StatusList>(std::move(statuses));
        auto* view = dynamic_cast<PuxGameBlockObj*>(View(model));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Gives null both when the owner has no overlay and when the overlay is of another type, so
    // the callers' null check also proves the kind.
    template <class T>
    static T* Overlay(const PuxGameBlockObj& owner) {
        return dynamic_cast<T*>(owner.status.Get());
    }
    // A hit on the top status as the rules make it: the entry copied first,
    // then the value lowered (the status gone at 0).
    bool Hit(PuxGameBlockObj& owner) {
        // OnBreak compares two moments: this entry keeps the status as it was before the hit,
        // while the owner's block already holds the lowered one. For a box of 3 the entry says 3
        // and the block says 2.
        const PuxUpdateBreak::Data entry(*owner.Block(), true);
        MapInfo::Block& data = owner.Block()->blockData;
        const MapInfo::BlockStatusInfo top = data.TopStatus();
        // Values 0 and 1 both take the removing branch, so a status listed with 0, such as a
        // bubble or a cloud, goes on its first hit. Ice of 2 goes to 1 first and is removed by the
        // second hit.
        if (top.value > 1) {
            data.SetTopStatus(top.status, top.value - 1);
        } else {
            data.RemoveTopStatus();
        }
        PuxUpdatePriority order;
        return owner.OnBreak(entry, PuxUpdateBreak(order, PuxUpdateBreak::BREAK_TYPE::Match));
    }
    // Counts over all the requests recorded so far, not since the last check, so a count that
    // stays at 1 after another call shows that the call asked for no further sound.
    std::size_t Sounds(SOUND_GAME_PUX key) const {
        return static_cast<std::size_t>(
            std::count_if(sound.requests.begin(), sound.requests.end(), [&](const auto& r) { return r.key == key; }));
    }
    const RecordingPuxSound::Request* LastSound() const { return sound.requests.empty() ? nullptr : &sound.requests.back(); }
    // The two fallback texts differ on purpose: "(no animator)" means there was nothing to ask, an
    // empty string means the animator was there but never told to play.
    static std::string LastPlayed(const PuxGameBlockStatusObj* overlay) {
        const engine::Animator* animator = overlay ? overlay->statusAnimator.Get() : nullptr;
        if (!animator) return "(no animator)";
        // Walks from the newest call backwards, since calls of other kinds may have been recorded
        // after the last Play.
        for (auto it = animator->calls().rbegin(); it != animator->calls().rend(); ++it) {
            if (it->kind == engine::AnimatorCall::Kind::Play) return it->name;
        }
        return "";
    }
    // Returns -1 rather than 0 without an animator, so a missing animator can't pass for a state
    // that was played zero times.
    static int Plays(const PuxGameBlockStatusObj* overlay, const std::string& state) {
        const engine::Animator* animator = overlay ? overlay->statusAnimator.Get() : nullptr;
        if (!animator) return -1;
        return static_cast<int>(std::count_if(animator->calls().begin(), animator->calls().end(), [&](const auto& c) {
            return c.kind == engine::AnimatorCall::Kind::Play && c.name == state;
        }));
    }
    void Advance(double seconds) {
        // The added 0.5 rounds to the nearest whole frame. 1.95 / 0.01 may come out a hair under
        // 195 in floating point, and plain truncation would then run 194 frames.
        const int frames = static_cast<int>(seconds / 0.01 + 0.5);
        for (int i = 0; i < frames; ++i) engine().Frame(0.01);
    }
};

// ---- What the overlays do to the block's art ----------------------------------------

struct StillCase {
    const char* name;
    S status;
    std::int32_t value;
    // The block animation's expected local scale once it has stopped. Zero in x and y makes the
    // art vanish behind the overlay, as for brick and dust.
    engine::Vector3 artScale;
    // gtest finds this by argument lookup and prints the row's name in its messages; without it
    // the parameter would be shown as raw bytes.
    friend void PrintTo(const StillCase& row, std::ostream* os) { *os << row.name; }
};

// TEST_P needs the parameter interface as well as the fixture, so the helpers come from one base
// and GetParam from the other.
class StillArtTest : public StatusOverlayTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StillArtTest, TheOverlayStopsTheArtAtItsScaleAfterTheFrame) {
    const StillCase& c = GetParam();
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_NONE, Point(1, 1), {{c.status, c.value}});
    ASSERT_NE(owner->status.Get(), nullptr);
    EXPECT_TRUE(owner->status->statusObj->activeSelf());
    // Stopping takes two steps: showing the overlay leaves a stop pending, and the next frame
    // carries it out, clears the flag and disables the animation. Checking the scale before that
    // frame would be too early.
    EXPECT_TRUE(owner->IsStopAni());
    engine().Frame(0.01);
    EXPECT_FALSE(owner->IsStopAni());
    EXPECT_EQ(owner->blockAnimation->transform().localScale, c.artScale);
    EXPECT_FALSE(owner->blockAnimation->enabled());
}

// The row names become part of the test names, so they must be unique and made of characters gtest
// accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, StillArtTest,
                         ::testing::Values(StillCase{"Brick", S::BLOCK_STATUS_VIRUS_BRICK, 0, {0, 0, 1}},
                                           StillCase{"Ice", S::BLOCK_STATUS_ICE, 2, {1, 1, 1}},
                                           StillCase{"Dust", S::BLOCK_STATUS_DUST, 0, {0, 0, 1}},
                                           StillCase{"Lock", S::BLOCK_STATUS_LOCKED, 3, {1, 1, 1}},
                                           StillCase{"Box", S::BLOCK_STATUS_BOX, 2, {0.8f, 0.8f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Hits that finish the overlay at once ------------------------------------------

struct OneHitCase {
    const char* name;
    S status;
    // The pool the overlay comes from. It is not one to one with the status: HELMET_OFF uses the
    // mask's pool.
    K kind;
    bool blockBreaks;  // the owner's answer: the status goes with its block
    friend void PrintTo(const OneHitCase& row, std::ostream* os) { *os << row.name; }
};

class OneHitTest : public StatusOverlayTest, public ::testing::WithParamInterface<OneHitCase> {};

TEST_P(OneHitTest, TheHitReturnsTheOverlayToItsPool) {
    const OneHitCase& c = GetParam();
    // With value 1 a single Hit removes the status, even for the kinds that count levels, such as
    // box and lock.
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(2, 2), {{c.status, 1}});
    PuxGameBlockStatusObj* overlay = owner->status.Get();
    ASSERT_NE(overlay, nullptr);
    // The pool counts are asked of the class, not of an instance, so an overlay of this kind still
    // in use elsewhere would upset the exact numbers checked here.
    ASSERT_EQ(PuxGameBlockResource::ActiveCount(c.kind), 1u);
    // Read while the overlay is out, so idle + 1 after the hit shows that the object was put back
    // and not merely dropped.
    const std::size_t idle = PuxGameBlockResource::IdleCount(c.kind);
    EXPECT_EQ(Hit(*owner), c.blockBreaks);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(c.kind), 0u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(c.kind), idle + 1);
    // The overlay pointer may still be read after the hit because the pool keeps the object: it is
    // switched off and moved under the board's pool transform, not destroyed.
    EXPECT_FALSE(overlay->IsUsing());
    EXPECT_FALSE(overlay->gameObject().activeSelf());
    EXPECT_EQ(overlay->transform().parent(), board->objectPoolTr.Get());
}

// Ice has no row here, because its last hit leaves the overlay in use until the owner refreshes.
// In the rows answering true (mask off, dust, cloud) the same hit also breaks the block.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OneHitTest,
    ::testing::Values(OneHitCase{"Bubble", S::BLOCK_STATUS_BUBBLE, K::BlockStatusBubble, false},
                      OneHitCase{"Brick", S::BLOCK_STATUS_VIRUS_BRICK, K::BlockStatusBrick, false},
                      OneHitCase{"HelmetOff", S::BLOCK_STATUS_HELMET_OFF, K::BlockStatusMask, true},
                      OneHitCase{"Dust", S::BLOCK_STATUS_DUST, K::BlockStatusDust, true},
                      OneHitCase{"Cloud", S::BLOCK_STATUS_CLOUD, K::BlockStatusCloud, true},
                      OneHitCase{"Lock", S::BLOCK_STATUS_LOCKED, K::BlockStatusLock, false},
                      OneHitCase{"LastBox", S::BLOCK_STATUS_BOX, K::BlockStatusBox, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Box and ice ----------------------------------------------------------------------

struct BoxHit {
    // What is expected right after one hit. The skin flags are the objects' own active flags, so
    // the first skin still reads true after the third hit although the whole box has gone to its
    // pool by then.
    bool answer;
    bool firstSkin;
    bool lastSkin;
    Effect_Particle_Type particle;
    SOUND_GAME_PUX sound;
};

// The level runs 3, 2, 1, gone. The last skin shows at 3 and still at 2, the first skin takes over
// at 1, and the third hit has its own particle and sound and gives the picture back.
TEST_F(StatusOverlayTest, ABoxOfThreeTakesALevelPerHitAndFreesThePictureOnTheThird) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(3, 3), {{S::BLOCK_STATUS_BOX, 3}});
    auto* box = Overlay<PuxGameBlockStatusBox>(*owner);
    ASSERT_NE(box, nullptr);
    // The place the picture must return to. It has to be named through the regen tween, since the
    // picture already sits inside the box at this point.
    engine::Transform* home = &owner->twpRegenMoveTween->transform();
    EXPECT_EQ(owner->blockObj->transform().parent(), box->_parentOfBlockObj.Get());
    EXPECT_TRUE(box->_skins.back()->activeSelf());
    EXPECT_FALSE(box->_skins.front()->activeSelf());

    const BoxHit hits[] = {
        {false, false, true, Effect_Particle_Type::BOX_BREAK_01, SOUND_GAME_PUX::Break_Gimmick_Box_1},
        {false, true, false, Effect_Particle_Type::BOX_BREAK_02, SOUND_GAME_PUX::Break_Gimmick_Box_2},
        {false, true, false, Effect_Particle_Type::BOX_DESTROY, SOUND_GAME_PUX::Break_Gimmick_Box_3},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        EXPECT_EQ(Hit(*owner), hits[i].answer);
        EXPECT_EQ(box->_skins.front()->activeSelf(), hits[i].firstSkin);
        EXPECT_EQ(box->_skins.back()->activeSelf(), hits[i].lastSkin);
        // Exactly one particle per hit; as an ASSERT it also guards the back() call that follows.
        ASSERT_EQ(board->particles.size(), i + 1);
        EXPECT_EQ(board->particles.back().type, hits[i].particle);
        ASSERT_NE(LastSound(), nullptr);
        EXPECT_EQ(LastSound()->key, hits[i].sound);
        EXPECT_EQ(LastSound()->dataType, SOUND_DATA_TYPE::Effect);
        // A boxed virus shows no idle particles.
        if (i == 1) {
            // The second hit brings the box to level 1, the level at which a box without a virus
            // does show these particles.
            EXPECT_FALSE(box->_idleParticleObj->activeSelf());
        }
    }
    // At the block's cell.
    const engine::Vector2 at =
        board->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK, owner->Block()->GetCurMainCell());
    EXPECT_EQ(board->particles.back().at, at);
    EXPECT_FALSE(box->IsUsing());
    // The owner must let go of the overlay too, or its next refresh would act on an object that
    // already belongs to the pool.
    EXPECT_FALSE(owner->status);
    EXPECT_EQ(owner->blockObj->transform().parent(), home);
    // The block is free to break 0.5 s later.
    EXPECT_NEAR(owner->Block()->AutoBreakCheckTimer, 0.5f, 1e-6f);
}

// Three boxes separate the two conditions: level 1 without a virus shows the particles, level 1
// with a virus doesn't, and level 2 doesn't even without one.
TEST_F(StatusOverlayTest, ALowBoxShowsItsIdleParticlesUnlessItHoldsAVirus) {
    PuxGameBlockObj* plain = Owner(proto::BLOCK_TYPE_NONE, Point(0, 0), {{S::BLOCK_STATUS_BOX, 1}});
    PuxGameBlockObj* virus = Owner(proto::BLOCK_TYPE_MOVE_VIRUS, Point(1, 0), {{S::BLOCK_STATUS_BOX, 1}});
    PuxGameBlockObj* high = Owner(proto::BLOCK_TYPE_NONE, Point(2, 0), {{S::BLOCK_STATUS_BOX, 2}});
    ASSERT_TRUE(Overlay<PuxGameBlockStatusBox>(*plain) && Overlay<PuxGameBlockStatusBox>(*virus) &&
                Overlay<PuxGameBlockStatusBox>(*high));
    EXPECT_TRUE(Overlay<PuxGameBlockStatusBox>(*plain)->_idleParticleObj->activeSelf());
    EXPECT_FALSE(Overlay<PuxGameBlockStatusBox>(*virus)->_idleParticleObj->activeSelf());
    EXPECT_FALSE(Overlay<PuxGameBlockStatusBox>(*high)->_idleParticleObj->activeSelf());
}

// On the second showing the picture is already inside the box. Were its parent of that moment
// taken as the place to return to, the picture would stay in the box and go to the pool with it.
TEST_F(StatusOverlayTest, ABoxShownAgainForALowerLevelStillFreesThePictureToItsFirstPlace) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(1, 1), {{S::BLOCK_STATUS_BOX, 2}});
    engine::Transform* home = &owner->twpRegenMoveTween->transform();
    auto* box = Overlay<PuxGameBlockStatusBox>(*owner);
    ASSERT_NE(box, nullptr);
    // Lowers the level without a hit, so the refresh alone has to change the skin while keeping
    // the same overlay.
    owner->Block()->blockData.SetTopStatus(S::BLOCK_STATUS_BOX, 1);
    owner->SetBlockStatus();
    ASSERT_EQ(owner->status.Get(), box);
    EXPECT_TRUE(box->_skins.front()->activeSelf());
    // Frees the box by the other route: no break is reported, and the refresh finds an empty
    // status list.
    owner->Block()->blockData.ClearStatus();
    owner->SetBlockStatus();
    EXPECT_FALSE(box->IsUsing());
    EXPECT_EQ(owner->blockObj->transform().parent(), home);
}

// Level n shows image n - 1, so level 2 shows index 1. A hit only hides the old image and plays
// the crack; the image for the new level appears with the owner's refresh.
TEST_F(StatusOverlayTest, TwoLevelIceCracksToOneThenShattersAndIsReturnedByItsOwner) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(2, 1), {{S::BLOCK_STATUS_ICE, 2}});
    auto* ice = Overlay<PuxGameBlockStatusIce>(*owner);
    ASSERT_NE(ice, nullptr);
    ASSERT_EQ(ice->iceImages.size(), 2u);
    EXPECT_TRUE(ice->iceImageRoot->activeSelf());
    EXPECT_FALSE(ice->iceImages[0]->gameObject().activeSelf());
    EXPECT_TRUE(ice->iceImages[1]->gameObject().activeSelf());
    // The animator's object stays off while the ice is whole and is switched on by the first hit.
    EXPECT_FALSE(ice->statusAnimator->gameObject().activeSelf());

    EXPECT_FALSE(Hit(*owner));
    EXPECT_TRUE(ice->statusAnimator->gameObject().activeSelf());
    EXPECT_EQ(LastPlayed(ice), "AN_Block_Ice_Destroy_01");
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Ice), 1u);
    EXPECT_FALSE(ice->iceImages[1]->gameObject().activeSelf());
    // The owner refreshes with level 1: image 0.
    owner->SetBlockStatus();
    ASSERT_EQ(owner->status.Get(), ice);
    EXPECT_TRUE(ice->iceImages[0]->gameObject().activeSelf());

    // Now the entry holds level 1 and the block holds no ice, so the second destroy animation
    // plays and the root of the images is hidden.
    EXPECT_FALSE(Hit(*owner));
    EXPECT_EQ(LastPlayed(ice), "AN_Block_Ice_Destroy_02");
    EXPECT_FALSE(ice->iceImageRoot->activeSelf());
    // Still playing its shattering until the owner finds no status.
    EXPECT_TRUE(ice->IsUsing());
    owner->SetBlockStatus();
    EXPECT_FALSE(ice->IsUsing());
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(K::BlockStatusIce), 0u);
}

// By the level minus one rule, level 0 would point at index -1, so it has to be handled as no
// image at all.
TEST_F(StatusOverlayTest, AnIceOfLevelZeroShowsNoImage) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(2, 1), {{S::BLOCK_STATUS_ICE, 0}});
    auto* ice = Overlay<PuxGameBlockStatusIce>(*owner);
    ASSERT_NE(ice, nullptr);
    for (const auto& image : ice->iceImages) EXPECT_FALSE(image->gameObject().activeSelf());
}

// ---- Mask, bubble, brick ---------------------------------------------------------------

TEST_F(StatusOverlayTest, AMaskFlippingFacesKeepsItsOverlayAndPlaysTheTurnToTheNewFace) {
    // Helmet and helmet off are two statuses served by one kind of overlay, so a flip must reuse
    // the object; a fresh one from the pool couldn't show the turn from the old face.
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(0, 0), {{S::BLOCK_STATUS_HELMET, 0}});
    PuxGameBlockStatusObj* mask = owner->status.Get();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(LastPlayed(mask), "AN_Block_Mask_OffToOn");
    owner->Block()->blockData.SetTopStatus(S::BLOCK_STATUS_HELMET_OFF);
    owner->SetBlockStatus();
    EXPECT_EQ(owner->status.Get(), mask);
    EXPECT_EQ(LastPlayed(mask), "AN_Block_Mask_OnToOff");
    owner->Block()->blockData.SetTopStatus(S::BLOCK_STATUS_HELMET);
    owner->SetBlockStatus();
    EXPECT_EQ(owner->status.Get(), mask);
    EXPECT_EQ(LastPlayed(mask), "AN_Block_Mask_OffToOn");
}

// BubbleUp and BubbleStop may be called repeatedly while the state stays the same, so the second
// call of each pair must neither restart the animation nor repeat the sound.
TEST_F(StatusOverlayTest, ABubbleRisesAndSettlesOnceEachAndShrinksThePicture) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(0, 0), {{S::BLOCK_STATUS_BUBBLE, 0}});
    auto* bubble = Overlay<PuxGameBlockStatusBubble>(*owner);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(owner->blockObj->transform().localScale, engine::Vector3(0.7f, 0.7f, 0.7f));
    EXPECT_TRUE(bubble->idleEffect->activeSelf());
    bubble->BubbleUp();
    bubble->BubbleUp();
    EXPECT_TRUE(bubble->IsMoving());
    EXPECT_EQ(Plays(bubble, "AN_Block_Bubble_Up"), 1);
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Bubble), 1u);
    EXPECT_EQ(LastSound()->dataType, SOUND_DATA_TYPE::EffectSingle);
    bubble->BubbleStop();
    bubble->BubbleStop();
    EXPECT_FALSE(bubble->IsMoving());
    EXPECT_EQ(Plays(bubble, "AN_Block_Bubble_Stop"), 1);
    // The count is still the one from rising: settling asks for no sound of its own.
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Bubble), 1u);
    Hit(*owner);
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Break_Bubble), 1u);
}

TEST_F(StatusOverlayTest, ABubbleOverARegenPopInCompletesThePopSoItsScaleStays) {
    auto model = WithStatus(proto::BLOCK_TYPE_VIRUS, Point(1, 1) * 1000, {});
    // Set before the view is made, so that the view starts with its pop-in tween running.
    model->IsRegenVirus = true;
    auto* owner = dynamic_cast<PuxGameBlockObj*>(View(model));
    ASSERT_NE(owner, nullptr);
    engine::TweenScale* pop = owner->twsRegen.Get();
    ASSERT_TRUE(pop && pop->enabled());
    int finished = 0;
    auto watch = pop->onFinished.Subscribe([&] { ++finished; });
    model->blockData.statusInfoList->assign({{S::BLOCK_STATUS_BUBBLE, 0}});
    owner->SetBlockStatus();
    // The tween is finished, not just switched off, so whoever waits for onFinished is told, and
    // told once.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(pop->enabled());
    // Gives a tween that was still running time to write its own scale over the bubble's 0.7.
    Advance(1.0);
    EXPECT_EQ(owner->blockObj->transform().localScale, engine::Vector3(0.7f, 0.7f, 0.7f));
}

// The picture is moved under the brick's tween and so follows its scaling. The hit must stop that
// tween and move the picture back, or it would go to the pool with the brick.
TEST_F(StatusOverlayTest, ABrickCarriesThePictureInItsTweenUntilItsHit) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(0, 0), {{S::BLOCK_STATUS_VIRUS_BRICK, 0}});
    auto* brick = Overlay<PuxGameBlockStatusBrick>(*owner);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(owner->blockObj->transform().parent(), &brick->twsObjInBrick->transform());
    EXPECT_TRUE(brick->twsObjInBrick->enabled());
    Hit(*owner);
    EXPECT_FALSE(brick->twsObjInBrick->enabled());
    EXPECT_EQ(owner->blockObj->transform().parent(), &owner->twpRegenMoveTween->transform());
}

// ---- Cloud ------------------------------------------------------------------------------

TEST_F(StatusOverlayTest, ACloudCoversForItsHideTimeAndOpensForItsShowTimeOverAndOver) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(1, 2), {{S::BLOCK_STATUS_CLOUD, 0}});
    owner->Block()->blockData.cloudHideTime = 2.0f;
    owner->Block()->blockData.cloudShowTime = 1.0f;
    owner->SetBlockStatus();  // the cycle starts over with these times
    auto* cloud = Overlay<PuxGameBlockStatusCloud>(*owner);
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->IsShowCloud());
    EXPECT_EQ(LastPlayed(cloud), "AN_Block_Cloud_Start");
    // The first showing and the refresh may both have played the start animation, so later checks
    // compare with this count instead of a fixed number.
    const int shows = Plays(cloud, "AN_Block_Cloud_Start");
    // Each change is bracketed by five frames: 1.95 s is short of the 2 s hide time and 2.05 s is
    // past it. The opening then lasts from about 2.0 to 3.0, so nothing restarts at 2.95 and the
    // cloud is back at 3.05.
    Advance(1.95);
    EXPECT_TRUE(cloud->IsShowCloud());
    EXPECT_EQ(LastPlayed(cloud), "AN_Block_Cloud_Start");
    Advance(0.1);
    EXPECT_EQ(LastPlayed(cloud), "AN_Block_Cloud_End");
    EXPECT_FALSE(cloud->IsShowCloud());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Cloud_Hide), 1u);
    Advance(0.9);
    EXPECT_EQ(Plays(cloud, "AN_Block_Cloud_Start"), shows);
    Advance(0.1);
    EXPECT_EQ(Plays(cloud, "AN_Block_Cloud_Start"), shows + 1);
    EXPECT_TRUE(cloud->IsShowCloud());
}

// The pause holds the cycle at one point, not the clock: the timer still runs out and its
// animation starts, but the step after it waits for the play state.
TEST_F(StatusOverlayTest, APausedCloudKeepsItsTimerButWaitsForPlayBeforeItsNextAnimation) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(1, 2), {{S::BLOCK_STATUS_CLOUD, 0}});
    owner->Block()->blockData.cloudHideTime = 1.0f;
    owner->Block()->blockData.cloudShowTime = 1.0f;
    owner->SetBlockStatus();
    auto* cloud = Overlay<PuxGameBlockStatusCloud>(*owner);
    ASSERT_NE(cloud, nullptr);
    Advance(0.5);
    board->playState = GameState::Pause;
    // 0.5 s in play and 0.6 s paused make 1.1 s, past the hide time of 1 s, which can only be
    // reached if paused time counts.
    Advance(0.6);
    // The hide time ran out during the pause: the hide animation plays, but
    // the cloud stays until play goes on.
    EXPECT_EQ(LastPlayed(cloud), "AN_Block_Cloud_End");
    EXPECT_TRUE(cloud->IsShowCloud());
    // Longer than the hide and show times together, so a cycle that was merely slow would have
    // changed by now.
    Advance(3.0);
    EXPECT_TRUE(cloud->IsShowCloud());
    board->playState = GameState::Play;
    // Two frames are enough, so the wait ends promptly and no new hide time is counted after the
    // pause.
    Advance(0.02);
    EXPECT_FALSE(cloud->IsShowCloud());
}

// A cycle that outlived the hit would go on switching and animating an overlay that lies in the
// pool or already serves another block.
TEST_F(StatusOverlayTest, ACloudsCycleEndsWithItsUse) {
    PuxGameBlockObj* owner = Owner(proto::BLOCK_TYPE_VIRUS, Point(1, 2), {{S::BLOCK_STATUS_CLOUD, 0}});
    auto* cloud = Overlay<PuxGameBlockStatusCloud>(*owner);
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->IsCycling());
    Hit(*owner);
    EXPECT_FALSE(cloud->IsCycling());
    EXPECT_FALSE(cloud->IsUsing());
}

}  // namespace
}  // namespace tavor::testing
