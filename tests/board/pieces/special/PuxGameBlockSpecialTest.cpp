// Mission and special piece views over the shipped templates: which break
// records remove keys and doors, the light bulb's lit state in its block,
// the asteroid's break sequence with its writes into the rules, and the
// big coin's geometry.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/pieces/BoardFixture.h"
#include "board/pieces/special/PuxGameBlockMissionKeyObj.h"
#include "board/pieces/special/PuxGameBlockMissionLightBulbObj.h"
#include "board/pieces/special/PuxGameBlockMissionLockedDoorObj.h"
#include "board/pieces/special/PuxGameBlockSpecialAsteroidObj.h"
#include "board/pieces/special/PuxGameBlockSpecialBigCoinObj.h"
#include "board/pieces/status/PuxGameBlockStatusCloud.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor::testing {
namespace {

using BT = PuxUpdateBreak::BREAK_TYPE;
using Particle = Effect_Particle_Type;

// Shared tools for the mission and special views. A test takes the model and its view together,
// because many results are written into the block rather than kept in the view.
class SpecialViewTest : public BoardTest {
protected:
    template <class T>
    T* ViewOf(const std::shared_ptr<PuxGameBlock>& model) {
        auto* view = dynamic_cast<T*>(View(model));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // These records carry a priority of their own and go straight to OnBreak instead of through
    // the logic's results, so each test decides which type the view sees.
    static PuxUpdateBreak Record(BT type) {
        PuxUpdatePriority order;
        return PuxUpdateBreak(order, type);
    }
    std::size_t Sounds(SOUND_GAME_PUX key) const {
        return static_cast<std::size_t>(
            std::count_if(sound.requests.begin(), sound.requests.end(), [&](const auto& r) { return r.key == key; }));
    }
    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame. A quotient such as 0.45 / 0.01 can fall just
        // below 45, and plain truncation would then lose a frame.
        const int frames = static_cast<int>(seconds / 0.01 + 0.5);
        for (int i = 0; i < frames; ++i) engine().Frame(0.01);
    }
};

// ---- Key and door --------------------------------------------------------------------

TEST_F(SpecialViewTest, OnlyTheMissionRecordRemovesAKeyOrADoor) {
    auto key = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, Point(1, 1));
    auto door = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, Point(1, 2));
    auto* keyView = ViewOf<PuxGameBlockMissionKeyObj>(key);
    auto* doorView = ViewOf<PuxGameBlockMissionLockedDoorObj>(door);
    for (const BT type : {BT::Match, BT::Skill, BT::Shell}) {
        // Each refused type is tried on both views, and they must still be in use with no sound
        // played, so a wrong record leaves no trace before the Mission record arrives.
        EXPECT_FALSE(keyView->OnBreak(PuxUpdateBreak::Data(*key, true), Record(type)));
        EXPECT_FALSE(doorView->OnBreak(PuxUpdateBreak::Data(*door, true), Record(type)));
    }
    EXPECT_TRUE(keyView->IsUsing());
    EXPECT_TRUE(doorView->IsUsing());
    EXPECT_FALSE(doorView->Opend());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Break_MissionKey), 0u);

    EXPECT_TRUE(keyView->OnBreak(PuxUpdateBreak::Data(*key, true), Record(BT::Mission)));
    EXPECT_TRUE(doorView->OnBreak(PuxUpdateBreak::Data(*door, true), Record(BT::Mission)));
    EXPECT_FALSE(keyView->IsUsing());
    EXPECT_FALSE(doorView->IsUsing());
    EXPECT_TRUE(doorView->Opend());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Break_MissionKey), 1u);
    // A new skinning closes the door again.
    doorView->SetSkin(door);
    EXPECT_FALSE(doorView->Opend());
}

TEST_F(SpecialViewTest, AKeyFreedFromItsLockUnderItsDoorOpensItAtOnce) {
    // The door lies in the cell directly above the key, so the key is already in place when its
    // lock goes and no move is needed to bring them together.
    auto door = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, Point(2, 3));
    auto key = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, Point(2, 2));
    key->blockData.statusInfoList =
        std::make_shared<MapInfo::StatusList>(MapInfo::StatusList{{proto::BLOCK_STATUS_LOCKED, 2}});
    auto* keyView = ViewOf<PuxGameBlockMissionKeyObj>(key);
    ASSERT_NE(keyView, nullptr);
    // Unlock takes the status off the block and settles the match in the same call, so the records
    // and cells are read without running a frame.
    keyView->Unlock();
    EXPECT_EQ(key->blockData.TopStatus().status, proto::BLOCK_STATUS_NONE);
    // One Mission record with both, and their cells empty.
    bool mission = false;
    for (const auto& r : logic().UpdateResult().SortedList()) {
        // The change type is checked before the cast below, since the list holds records of
        // several kinds through their base type and may hold empty entries.
        if (!r || r->changeType != PuxUpdateBase::CHANGE_TYPE::Break) continue;
        const auto& record = static_cast<const PuxUpdateBreak&>(*r);
        // Two entries mean that key and door left in one record, not in one record each.
        if (record.breakType == BT::Mission && record.data.size() == 2) mission = true;
    }
    EXPECT_TRUE(mission);
    EXPECT_FALSE(logic().MainCellData.At(2, 2).block);
    EXPECT_FALSE(logic().MainCellData.At(2, 3).block);
}

TEST_F(SpecialViewTest, AKeyBubblesOncePerRiseAndShowsItsIdleEffectOnlyWhenUncovered) {
    auto key = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, Point(0, 0));
    auto* view = ViewOf<PuxGameBlockMissionKeyObj>(key);
    EXPECT_TRUE(view->idleEffect->activeSelf());
    view->BubbleUp();
    // The second call comes while the key is still rising, so the sound count must stay at one.
    view->BubbleUp();
    EXPECT_TRUE(view->IsMoving());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Bubble), 1u);
    EXPECT_EQ(view->blockAnimator->currentStateName(), "AN_Block_BubbleKey_Up");
    view->BubbleStop();
    EXPECT_FALSE(view->IsMoving());
    EXPECT_EQ(view->blockAnimator->currentStateName(), "AN_Block_BubbleKey_Stop");

    key->blockData.statusInfoList =
        std::make_shared<MapInfo::StatusList>(MapInfo::StatusList{{proto::BLOCK_STATUS_CLOUD, 0}});
    // Both times are set before SetBlockStatus brings up the cloud. With one second each, the
    // check at 1.05 s falls in the hidden phase and the one at 2.05 s in the shown phase.
    key->blockData.cloudHideTime = 1.0f;
    key->blockData.cloudShowTime = 1.0f;
    view->SetBlockStatus();
    auto* cloud = dynamic_cast<PuxGameBlockStatusCloud*>(view->status.Get());
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(view->idleEffect->activeSelf());
    Advance(1.05);
    EXPECT_FALSE(cloud->IsShowCloud());
    EXPECT_TRUE(view->idleEffect->activeSelf());
    Advance(1.0);
    EXPECT_TRUE(cloud->IsShowCloud());
    EXPECT_FALSE(view->idleEffect->activeSelf());

    // Ice has no hidden phase, so the idle effect must simply stay off while it covers the key.
    // The list is changed in place, and the view has to be told through SetBlockStatus.
    key->blockData.statusInfoList->assign({{proto::BLOCK_STATUS_ICE, 1}});
    view->SetBlockStatus();
    EXPECT_FALSE(view->idleEffect->activeSelf());
}

// ---- Light bulb ----------------------------------------------------------------------

TEST_F(SpecialViewTest, ABulbKeepsItsLitStateInItsBlockAndFollowsTheValueRecords) {
    auto bulb = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, Point(3, 3));
    auto* view = ViewOf<PuxGameBlockMissionLightBulbObj>(bulb);
    // Puts the bulb into a known state first, so that the changes below come from the value
    // records alone.
    view->TurnOff();
    EXPECT_FALSE(view->IsOn());
    EXPECT_EQ(bulb->blockData.attribute, 0);
    EXPECT_TRUE(view->offLightBulbObj->activeSelf());
    EXPECT_FALSE(view->onLightBulbObj->activeSelf());

    const auto value = static_cast<std::int32_t>(PuxUpdateCellData::UPDATE_TYPE::VALUE);
    // For a bulb the second argument is the new state itself, 1 for lit and 0 for dark, not a
    // difference to add.
    view->UpdateCellData(value, 1);
    EXPECT_TRUE(view->IsOn());
    EXPECT_EQ(bulb->blockData.attribute, 1);
    EXPECT_TRUE(view->unlockCageEffect->activeSelf());
    EXPECT_TRUE(view->onLightBulbObj->activeSelf());
    // The view starts its animation by trigger, and no frame has run since, so the trigger can
    // still be found set.
    EXPECT_TRUE(view->blockAnimator->IsTriggerSet("UnlockIdle"));
    // Without the value flag, or with another value, nothing changes.
    view->UpdateCellData(0, 0);
    view->UpdateCellData(value, 2);
    EXPECT_TRUE(view->IsOn());
    view->UpdateCellData(value, 0);
    EXPECT_FALSE(view->IsOn());
    EXPECT_EQ(bulb->blockData.attribute, 0);
    EXPECT_FALSE(view->unlockCageEffect->activeSelf());
    // Placement lights without the cage.
    view->TurnOn(false);
    EXPECT_FALSE(view->unlockCageEffect->activeSelf());
}

TEST_F(SpecialViewTest, ABulbViewTakenAgainLeavesTheBlockOfItsLastUseLit) {
    auto first = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, Point(1, 1));
    auto* view = ViewOf<PuxGameBlockMissionLightBulbObj>(first);
    view->TurnOn(false);
    // Gives the view back while its bulb is lit. The lit state belongs to the block, which may
    // still be in play without this view.
    view->IsUsing(false);
    ASSERT_EQ(first->blockData.attribute, 1);
    auto* again = dynamic_cast<PuxGameBlockMissionLightBulbObj*>(
        TakeUntil(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, view));
    ASSERT_EQ(again, view);
    // Init brings the view back dark for its next use. It must do so without writing to the block
    // it showed before, whose attribute has to stay 1.
    again->Init(*board, 70.0f, 70.0f);
    EXPECT_FALSE(again->IsOn());
    EXPECT_EQ(first->blockData.attribute, 1);
}

TEST_F(SpecialViewTest, BulbSoundsPlayOnlyWhileTheGameRuns) {
    auto bulb = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, Point(3, 3));
    auto* view = ViewOf<PuxGameBlockMissionLightBulbObj>(bulb);
    struct Case {
        GameState state;
        bool heard;
    };
    // The bulb is heard in CountDown, Play, LastBonus and Pause. Skill and GameEnd are silent like
    // the states before the start, so a simple "from CountDown onward" test would not be enough.
    for (const Case c : {Case{GameState::None, false}, Case{GameState::MissionCheck, false}, Case{GameState::CountDown, true},
                         Case{GameState::Play, true}, Case{GameState::LastBonus, true}, Case{GameState::Pause, true},
                         Case{GameState::Skill, false}, Case{GameState::GameEnd, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Clears the requests of the previous state, so each count covers one switch on and one
        // switch off.
        sound.requests.clear();
        board->playState = c.state;
        view->TurnOn(true);
        view->TurnOff();
        EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Bulb_On), c.heard ? 1u : 0u);
        EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Bulb_Off), c.heard ? 1u : 0u);
    }
}

TEST_F(SpecialViewTest, ABulbHitWithHitPointsLeftKeepsItsViewAndItsLitState) {
    auto bulb = Placed(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, Point(3, 3), proto::COLOR_TYPE_RED, 2);
    auto* view = ViewOf<PuxGameBlockMissionLightBulbObj>(bulb);
    view->TurnOn(false);
    // The entry copies the hit points of 2 as they stood before the hit, so one is left and the
    // bulb stays.
    PuxUpdateBreak::Data entry(*bulb, true);
    bulb->blockData.attribute = 0;  // whatever the rules left there
    EXPECT_FALSE(view->OnBreak(entry, Record(BT::Match)));
    EXPECT_TRUE(view->IsUsing());
    // The view is lit, so it writes 1 back over the 0 placed in the block above.
    EXPECT_EQ(bulb->blockData.attribute, 1);
    // Only the entry is lowered and the block's own count is left alone, which shows that the view
    // decides by the entry. With 1 before the hit nothing is left, and the bulb goes.
    entry.hp = 1;
    EXPECT_TRUE(view->OnBreak(entry, Record(BT::Match)));
    EXPECT_FALSE(view->IsUsing());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Break_Bulb), 1u);
}

// ---- Asteroid --------------------------------------------------------------------------

class AsteroidTest : public SpecialViewTest {
protected:
    // Builds an asteroid as the rules hold it: one shared block in each covered cell of its own
    // grid, with linkData naming the first cell, plus one place in the list. Cell (0,1) with size
    // (2,2) fills (0,1), (0,2), (1,1) and (1,2). Grid and list must agree, since the last hit has
    // to clear both.
    std::shared_ptr<PuxGameBlock> Asteroid(Point cell, Point size, int hp) {
        auto b = Model(proto::BLOCK_TYPE_SPECIAL_ASTEROID, cell * 1000);
        b->blockData.hp = hp;
        b->blockData.point = cell;
        b->blockData.size = size;
        // The view's block and the rules' data are matched by number, so both fields get the same
        // one, and each asteroid gets a new one.
        b->ID = b->blockData.uid = nextId++;
        for (int x = cell.x; x < cell.x + size.x; ++x)
            for (int y = cell.y; y < cell.y + size.y; ++y) {
                logic().AsteroidCellData.At(x, y).block = b;
                logic().AsteroidCellData.At(x, y).linkData = cell;
            }
        logic().ListAsteroid().push_back(b);
        return b;
    }
    PuxGameBlockSpecialAsteroidObj* Shown(const std::shared_ptr<PuxGameBlock>& model) {
        auto* view = ViewOf<PuxGameBlockSpecialAsteroidObj>(model);
        // The size is not taken from the block during skinning alone; it is handed over here so
        // that the art covers the whole footprint.
        if (view) view->SetSize(model->blockData.size);
        return view;
    }
    // A hit as the rules make it: one hit point off, then the entry.
    bool Hit(PuxGameBlockSpecialAsteroidObj& view) {
        // The point comes off before the entry is made, so the entry carries what is left: an
        // asteroid of 3 arrives at the view with 2.
        --view.Block()->blockData.hp;
        return view.OnBreak(PuxUpdateBreak::Data(*view.Block(), true), Record(BT::Match));
    }
    // Gives the index of the one visible sprite, -1 when none is visible and -2 when more than one
    // is, so a sprite left on by mistake cannot pass for the right one.
    int ShownSprite(const PuxGameBlockSpecialAsteroidObj& view) const {
        int shown = -1;
        for (std::size_t i = 0; i < view.asteroidObj.size(); ++i) {
            if (view.asteroidObj[i]->activeSelf()) {
                if (shown != -1) return -2;
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
    // Counts the queued cell moves, which is how a test tells a jump from an asteroid that stayed
    // in place.
    std::size_t MoveRecords() {
        std::size_t n = 0;
        for (const auto& r : logic().UpdateResult().SortedList())
            if (r && r->changeType == PuxUpdateBase::CHANGE_TYPE::MoveCell) ++n;
        return n;
    }
};

TEST_F(AsteroidTest, AnAsteroidLeftWithPointsShowsItsParticlesJumpsAndShowsTheSpriteOfItsPoints) {
    auto map = std::make_shared<MapInfo>();
    // With this table the asteroid must land in row 5 or above. It starts in rows 1 and 2, so a
    // jump cannot be confused with staying.
    map->rule.asteroidCreationTable = {MapInfo::ProbabilityTable{5, 8, 100}};
    logic().mapData = map;
    // This block lies at (1,2), inside the asteroid's 2 x 2 footprint, so the hit must hold back
    // its automatic break for half a second.
    auto under = Occupy(Point(1, 2));
    auto asteroid = Asteroid(Point(0, 1), Point(2, 2), 3);
    auto* view = Shown(asteroid);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->asteroidTransform->localScale, engine::Vector3(2, 2, 1));

    EXPECT_TRUE(Hit(*view));
    EXPECT_TRUE(view->IsUsing());
    EXPECT_NEAR(under->AutoBreakCheckTimer, 0.5f, 1e-6f);
    ASSERT_EQ(board->particles.size(), 1u);
    // The destroy particle is numbered by the points before the hit, here 3, and the appear
    // particle by the points left, here 2.
    EXPECT_EQ(board->particles[0].type, Particle::ASTEROID_DESTROY_3);
    // The particle scale is a third of the footprint's size, so 2 cells give 2/3.
    EXPECT_FLOAT_EQ(board->particles[0].scale, 2.0f / 3.0f);
    // The centre of the 2 x 2 footprint.
    const engine::Vector2 centre = view->GetScreenPosByBorderPos(Point(500, 1500));
    EXPECT_EQ(board->particles[0].at, centre);
    EXPECT_EQ(ShownSprite(*view), -1);
    // The sequence has two waits of half a second. The checks at 0.45 s and 0.55 s stand on either
    // side of the jump, and the one at 1.05 s follows the second wait, when the sprite returns.
    Advance(0.45);
    EXPECT_EQ(MoveRecords(), 0u);
    Advance(0.1);
    EXPECT_EQ(MoveRecords(), 1u);
    EXPECT_GE(asteroid->GetCurMainCell().y, 5);
    ASSERT_EQ(board->particles.size(), 2u);
    EXPECT_EQ(board->particles[1].type, Particle::ASTEROID_APPEAR_2);
    EXPECT_EQ(ShownSprite(*view), -1);
    Advance(0.5);
    // The sprite index is the points left less one, so 2 points show sprite 1.
    EXPECT_EQ(ShownSprite(*view), 1);
    EXPECT_FALSE(view->IsBreaking());
}

TEST_F(AsteroidTest, AnAsteroidWithoutACreationTableStaysAndStillAppears) {
    auto asteroid = Asteroid(Point(2, 2), Point(1, 1), 2);
    auto* view = Shown(asteroid);
    ASSERT_NE(view, nullptr);
    Hit(*view);
    // Goes past both waits at once. Without a table there is no target to jump to, but the
    // sequence must still run to its end and show the asteroid again where it was.
    Advance(1.05);
    EXPECT_EQ(asteroid->GetCurMainCell(), Point(2, 2));
    EXPECT_EQ(MoveRecords(), 0u);
    ASSERT_EQ(board->particles.size(), 2u);
    EXPECT_EQ(board->particles[0].type, Particle::ASTEROID_DESTROY_2);
    EXPECT_EQ(board->particles[1].type, Particle::ASTEROID_APPEAR_1);
    EXPECT_EQ(ShownSprite(*view), 0);
}

TEST_F(AsteroidTest, TheLastHitRemovesTheAsteroidFromItsGridItsListAndItsPool) {
    auto asteroid = Asteroid(Point(3, 4), Point(2, 1), 1);
    auto* view = Shown(asteroid);
    ASSERT_NE(view, nullptr);
    Hit(*view);
    ASSERT_EQ(board->particles.size(), 1u);
    EXPECT_EQ(board->particles[0].type, Particle::ASTEROID_DESTROY_1);
    Advance(0.45);
    EXPECT_TRUE(view->IsUsing());
    // The rules keep the asteroid in its cells until the destroy wait is over, so nothing may be
    // removed at the moment of the hit.
    EXPECT_EQ(logic().AsteroidCellData.At(3, 4).block, asteroid);
    Advance(0.1);
    EXPECT_FALSE(view->IsUsing());
    EXPECT_FALSE(logic().AsteroidCellData.At(3, 4).block);
    // The footprint is 2 x 1, so the second cell at (4,4) must be emptied too, not just the anchor
    // cell.
    EXPECT_FALSE(logic().AsteroidCellData.At(4, 4).block);
    EXPECT_TRUE(logic().ListAsteroid().empty());
    // Still the one destroy particle: with no points left, the appearing half of the sequence must
    // not start.
    EXPECT_EQ(board->particles.size(), 1u);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockSpecialAsteroid), 0u);
}

// ---- Big coin --------------------------------------------------------------------------

TEST_F(SpecialViewTest, ABigCoinAnchorsItsArtAtItsCellsCornerAndIsCollectedWithItsSound) {
    auto coin = Model(proto::BLOCK_TYPE_SPECIAL_BIG_COIN, Point(1000, 2000));
    coin->ID = coin->blockData.uid = 77;
    auto* view = ViewOf<PuxGameBlockSpecialBigCoinObj>(coin);
    ASSERT_NE(view, nullptr);
    // Half a cell of 70 to the left and down, which puts the art's origin on the corner of its
    // cell so that scaling grows it over the cells it covers.
    EXPECT_EQ(view->coinTransform->localPosition, engine::Vector3(-35, -35, 0));
    EXPECT_EQ(view->RectTransform()->sizeDelta, engine::Vector2());
    view->SetSize(Point(2, 3));
    EXPECT_EQ(view->coinTransform->localScale, engine::Vector3(2, 3, 1));
    const engine::Vector3 at = view->transform().position();
    // Half of the scaled size is added: 2 cells of 70 give 70 across, and 3 cells give 105 up. The
    // break effect instead starts at the corner, 35 below and to the left of the view.
    EXPECT_EQ(view->GetCenterPos(), engine::Vector2(at.x + 70.0f, at.y + 105.0f));
    EXPECT_EQ(view->GetBreakEffectPos(), engine::Vector2(at.x - 35.0f, at.y - 35.0f));
    EXPECT_TRUE(view->OnBreak(PuxUpdateBreak::Data(*coin, true), Record(BT::Match)));
    EXPECT_FALSE(view->IsUsing());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Break_HiddenCoin), 1u);
}

}  // namespace
}  // namespace tavor::testing
