// The gimmick views over real templates: their answers to hits, their
// animator states, their timings on the engine clock and what they write
// back into the rules model.
#include <gtest/gtest.h>

#include <ostream>

#include "board/game/PuxUntargetableBlockList.h"
#include "board/pieces/GimmickFixture.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickBrickObj.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickFlaskObj.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickIceCubeObj.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickLockObj.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickRockObj.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor::testing {
namespace {

using S = proto::BlockStatus;
using SOUND = SOUND_GAME_PUX;
using Flask = PuxGameBlockGimmickFlaskObj;
using UPDATE = PuxUpdateCellData::UPDATE_TYPE;

class GimmickObjTest : public GimmickTest {
protected:
    void TearDown() override {
        // The list is static and outlives the fixture. A test that ends with a shot still in the
        // air would otherwise leave its target barred for the next test.
        PuxUntargetableBlockList::ClearUntargetableBlockList();
        GimmickTest::TearDown();
    }
    // The rules raise a flask's level and tell its view.
    static void Raise(Flask& flask) {
        // A flask's level is its block's hp. It has to change before UpdateCellData, which shows
        // whatever hp it finds.
        ++flask.Block()->blockData.hp;
        flask.UpdateCellData(static_cast<std::int32_t>(UPDATE::NONE), 0);
    }
    // Reads which cells were filled from the AddCell records, then fetches the live block of each
    // cell instead of the recorded copy, so a test can watch onHide change later. The changeType
    // check is what makes the static_cast valid.
    std::vector<BlockPtr> AddedBlocks() {
        std::vector<BlockPtr> out;
        for (const auto& r : logic().UpdateResult().resultList) {
            if (r->changeType != PuxUpdateBase::CHANGE_TYPE::AddCell) continue;
            for (const auto& e : static_cast<const PuxUpdateAddCell&>(*r).data) {
                const Point at(e.blockInfo.posx(), e.blockInfo.posy());
                out.push_back(logic().MainCellData.At(at).block);
            }
        }
        return out;
    }
};

// ---- Flask ----------------------------------------------------------------------

TEST_F(GimmickObjTest, FlaskShowsItsLevelAndSoundsTheChange) {
    auto* flask = Place<Flask>(proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK, {2, 2}, 2);
    ASSERT_NE(flask, nullptr);
    EXPECT_EQ(LastTrigger(*flask), "level_2");
    // Returns the one level whose picture is on, 0 when none is, and -1 when several are. With
    // only index 1 active the answer is 2; with indexes 1 and 2 active the second one turns it
    // into -1, which no expected level matches.
    auto shown = [&] {
        int level = 0;
        for (std::size_t i = 0; i < flask->_flaskData.objByLevel.size(); ++i)
            if (flask->_flaskData.objByLevel[i]->activeSelf()) level = level == 0 ? static_cast<int>(i) + 1 : -1;
        return level;
    };
    EXPECT_EQ(shown(), 2);
    Raise(*flask);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(LastTrigger(*flask), "level_3");
    EXPECT_EQ(Played(SOUND::Gimmick_Flask_Up), 1);
    // The level falls from 3 straight to 1, and the drop still gives a single Down sound.
    flask->Block()->blockData.hp = 1;
    flask->UpdateCellData(0, 0);
    EXPECT_EQ(Played(SOUND::Gimmick_Flask_Down), 1);
    EXPECT_EQ(shown(), 1);
    // A stopped animation keeps the level picture.
    flask->StopAni();
    EXPECT_EQ(shown(), 1);
    // A break never takes the flask.
    EXPECT_FALSE(Break(*flask));
    EXPECT_TRUE(flask->IsUsing());
}

struct BurstCase {
    // One row of the burst table. The low bound follows the flask's width but stops at 4, and the
    // number made is low plus pick: width 3 with pick 1 makes 4, while width 5 with pick 0 makes
    // 4, not 5.
    const char* name;
    std::int32_t width;
    std::int32_t pick;  // the platform draw's answer above its low bound
    std::int32_t low;   // w
    std::int32_t made;
};
// Listed by name, not by bytes.
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }


class FlaskBurstTest : public GimmickObjTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(FlaskBurstTest, OverflowBurstsIntoHiddenBlocksThatShowWhenTheirTrailArrives) {
    const BurstCase& c = GetParam();
    // The virus is the only type listed and has a weight, so each placement can draw nothing else
    // and the type check below holds for all the blocks made.
    map->rule.flaskBlock.creationBlockTypeList = {proto::BLOCK_TYPE_VIRUS};
    map->rule.flaskBlock.virusCreationProb = 10;
    map->rule.gimmickFlaskCreatoinTable = WholeBoard();
    services.intPick = c.pick;
    board->single = true;
    auto* flask = Place<Flask>(proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK, {0, 6}, 5, {c.width, 1});
    ASSERT_NE(flask, nullptr);
    EXPECT_EQ(LastTrigger(*flask), "level_5");
    const std::size_t triggersBefore = Triggers(*flask).size();
    // Takes the level from 5 to 6. The whole burst runs inside this call, so the trigger count has
    // to be taken before it.
    Raise(*flask);
    // Level 6 sets no trigger of its own: the burst sets level 1.
    const auto triggers = Triggers(*flask);
    ASSERT_EQ(triggers.size(), triggersBefore + 1);
    EXPECT_EQ(triggers.back(), "level_1");
    // The count is the first platform draw (the placements draw the kinds and
    // colours after it).
    ASSERT_FALSE(services.intDraws.empty());
    // The draw is asked for between low and low + 2, and the rows answer with 0 or 1 above low.
    // For width 3 the pair is (3, 5), and the picked 1 gives 4.
    EXPECT_EQ(services.intDraws[0], std::make_pair(c.low, c.low + 2));
    EXPECT_EQ(flask->SpawnBlockNum(), c.made);
    // The level is back at 1 and the spawn flag is down already, although the trails are still
    // flying and the new blocks are still hidden.
    EXPECT_EQ(flask->Block()->blockData.hp, 1);
    EXPECT_FALSE(flask->OnSpawnEvt());
    EXPECT_EQ(Played(SOUND::Gimmick_Flask_Up_Scatter), 1);
    const std::vector<BlockPtr> made = AddedBlocks();
    ASSERT_EQ(static_cast<std::int32_t>(made.size()), c.made);
    // One trail for each block made, so each has its own arrival to uncover it.
    ASSERT_EQ(board->trails.size(), made.size());
    for (const BlockPtr& b : made) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Type(), proto::BLOCK_TYPE_VIRUS);
        EXPECT_TRUE(b->onHide);
    }
    EXPECT_EQ(board->trails[0].type, Effect_Particle_Type::FLASK_BLOCK_TRAIL);
    EXPECT_FLOAT_EQ(board->trails[0].travel, 0.8f);
    // Every virus made counts for the missions; the counts refresh once.
    EXPECT_EQ(static_cast<std::int32_t>(board->missionCounts.size()), c.made);
    EXPECT_EQ(board->missionRefreshes, 1);
    // 0.76 s is just before the 0.8 s trail lands and 0.82 s just after. The blocks must stay
    // hidden up to the arrival, and each arrival also adds a particle.
    Seconds(0.76);
    for (const BlockPtr& b : made) EXPECT_TRUE(b->onHide);
    Seconds(0.06);
    for (const BlockPtr& b : made) EXPECT_FALSE(b->onHide);
    EXPECT_EQ(board->particles.size(), made.size());
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Widths, FlaskBurstTest,
                         ::testing::Values(BurstCase{"One", 1, 0, 1, 1}, BurstCase{"OnePlus", 1, 1, 1, 2},
                                           BurstCase{"Three", 3, 1, 3, 4}, BurstCase{"WideIsFour", 5, 0, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GimmickObjTest, FlaskDrawWithoutCandidateIsSkippedAndTheBurstStillEndsAtOne) {
    // Viruses weighted but not in the type list: no draw names a type.
    map->rule.flaskBlock.virusCreationProb = 10;
    map->rule.flaskBlock.creationBlockTypeList = {proto::BLOCK_TYPE_GIMMICK_ROCK};
    map->rule.gimmickFlaskCreatoinTable = WholeBoard();
    auto* flask = Place<Flask>(proto::BLOCK_TYPE_GIMMICK_GIMMICK_FLASK, {2, 2}, 5);
    // The raise to 6 starts a burst that can make nothing: no AddCell record and no trail. The hp
    // must still return to 1, or the flask would stay above its top level.
    Raise(*flask);
    EXPECT_TRUE(AddedBlocks().empty());
    EXPECT_TRUE(board->trails.empty());
    EXPECT_EQ(flask->Block()->blockData.hp, 1);
}

TEST_F(GimmickObjTest, FullFlaskSoundsOncePerLoopUntilThePlayFinishes) {
    // Placed one level below the top, so the sound task is seen first at rest and then started by
    // the raise to 5.
    auto* flask = Place<Flask>(proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK, {2, 2}, 4);
    EXPECT_FALSE(flask->IsFullSoundRunning());
    Raise(*flask);
    ASSERT_TRUE(flask->IsFullSoundRunning());
    // The full animation loops once a second.
    Seconds(4.5);
    const int loops = Played(SOUND::Gimmick_Flask_Full);
    // In 4.5 s four whole one-second loops pass. The range leaves room for a fifth sound,
    // depending on where in the loop the first one falls.
    EXPECT_GE(loops, 4);
    EXPECT_LE(loops, 5);
    board->playState = GameState::Finish;
    // The short run gives the task time to notice the finished play and end. The 3 s after it
    // would have held about three more loops, so an unchanged count shows that it is really
    // silent.
    Seconds(0.2);
    EXPECT_FALSE(flask->IsFullSoundRunning());
    Seconds(3.0);
    EXPECT_EQ(Played(SOUND::Gimmick_Flask_Full), loops);
    // Below the top level the task does not run.
    board->playState = GameState::Play;
    // Play is on again, so the level alone can now keep the task from running.
    flask->Block()->blockData.hp = 3;
    flask->UpdateCellData(0, 0);
    EXPECT_FALSE(flask->IsFullSoundRunning());
}

// ---- Shooters -------------------------------------------------------------------

TEST_F(GimmickObjTest, IceCubeFiresOnEverySecondHitAtACellAwayFromItAndFreezesOnArrival) {
    map->rule.iceCubeTargetingTable = WholeBoard();
    board->single = true;
    auto* cube = Place<PuxGameBlockGimmickIceCubeObj>(proto::BLOCK_TYPE_GIMMICK_ICE_CUBE, {2, 2});
    ASSERT_NE(cube, nullptr);
    Place(proto::BLOCK_TYPE_VIRUS, {3, 3});  // beside it: never a target
    auto* far = Place(proto::BLOCK_TYPE_VIRUS, {5, 7});
    // A status-only hit (the base answers false) counts nothing.
    cube->Block()->blockData.AddStatus(S::BLOCK_STATUS_BUBBLE, 0);
    EXPECT_FALSE(Break(*cube, S::BLOCK_STATUS_BUBBLE));
    EXPECT_EQ(cube->ActTiming(), 0);
    cube->Block()->blockData.ClearStatus();

    EXPECT_FALSE(Break(*cube));
    EXPECT_EQ(cube->ActTiming(), 1);
    EXPECT_EQ(LastTrigger(*cube), "turn");
    EXPECT_TRUE(board->trails.empty());
    EXPECT_FALSE(Break(*cube));
    // The counter goes 0, 1, 0: the first real hit only turns the cube, and the second fires and
    // starts the pair over.
    EXPECT_EQ(cube->ActTiming(), 0);
    EXPECT_EQ(LastTrigger(*cube), "active");
    EXPECT_EQ(Played(SOUND::Gimmick_IceCube_Active), 1);
    ASSERT_EQ(board->trails.size(), 1u);
    EXPECT_EQ(board->trails[0].type, Effect_Particle_Type::ICE_CUBE_SHOT_TRAIL);
    // A cell is 1000 units, so {5, 7} lies at (5000, 7000). The virus at {3, 3} touches the cube
    // at a corner, which is enough to rule it out.
    EXPECT_EQ(board->trails[0].to, World(Point(5000, 7000)));
    // The shot lands between 0.66 and 0.72 s. Until then the target has no status, so the ice
    // comes from the arrival and not from the firing.
    Seconds(0.66);
    EXPECT_EQ(far->Block()->blockData.TopStatus().status, S::BLOCK_STATUS_NONE);
    Seconds(0.06);
    EXPECT_EQ(far->Block()->blockData.TopStatus().status, S::BLOCK_STATUS_ICE);
    EXPECT_EQ(Played(SOUND::Gimmick_IceCube_Freeze), 1);
    // The mission count is for the status that was given, not for the type of the block hit.
    ASSERT_EQ(board->missionCounts.size(), 1u);
    EXPECT_EQ(board->missionCounts[0].status, S::BLOCK_STATUS_ICE);
    EXPECT_EQ(board->particles.size(), 1u);
    // A third hit turns it again.
    Break(*cube);
    EXPECT_EQ(cube->ActTiming(), 1);
    EXPECT_EQ(board->trails.size(), 1u);
}

TEST_F(GimmickObjTest, ShotsOutsideSinglePlayOrWithoutATableSetNoStatus) {
    auto* cube = Place<PuxGameBlockGimmickIceCubeObj>(proto::BLOCK_TYPE_GIMMICK_ICE_CUBE, {0, 0});
    auto* far = Place(proto::BLOCK_TYPE_VIRUS, {5, 7});
    // No table: the fire animation and sound, no shot.
    Break(*cube);
    // This second hit is the one that fires. The sound without a trail shows that a missing table
    // holds back only the shot.
    Break(*cube);
    EXPECT_EQ(Played(SOUND::Gimmick_IceCube_Active), 1);
    EXPECT_TRUE(board->trails.empty());
    // Versus: the shot lands with its sound and effect, no status.
    map->rule.iceCubeTargetingTable = WholeBoard();
    // The first pair of hits left the counter at 0, so it takes two more to fire again.
    Break(*cube);
    Break(*cube);
    ASSERT_EQ(board->trails.size(), 1u);
    // Longer than the flight measured above, under 0.72 s, so the missing status cannot be a shot
    // still on its way.
    Seconds(0.8);
    EXPECT_EQ(Played(SOUND::Gimmick_IceCube_Freeze), 1);
    EXPECT_EQ(far->Block()->blockData.TopStatus().status, S::BLOCK_STATUS_NONE);
    EXPECT_EQ(board->particles.size(), 1u);
}

TEST_F(GimmickObjTest, NoSoapAimsAtABlockAnotherSoapShotIsFlyingTo) {
    map->rule.soapTargetingTable = WholeBoard();
    board->single = true;
    auto* first = Place<PuxGameBlockGimmickSoapObj>(proto::BLOCK_TYPE_GIMMICK_SOAP, {0, 0});
    auto* second = Place<PuxGameBlockGimmickSoapObj>(proto::BLOCK_TYPE_GIMMICK_SOAP, {5, 0});
    auto* a = Place(proto::BLOCK_TYPE_VIRUS, {2, 6});
    auto* b = Place(proto::BLOCK_TYPE_VIRUS, {3, 7});
    EXPECT_FALSE(Break(*first));
    EXPECT_EQ(first->AniState(), 1);
    EXPECT_EQ(Played(SOUND::Gimmick_Bubble_Gun_Turn), 1);
    EXPECT_EQ(LastTrigger(*first), "turn");
    Break(*first);
    EXPECT_EQ(first->AniState(), 0);
    ASSERT_EQ(board->trails.size(), 1u);
    // Which virus is drawn first is left open, so the test reads it from the trail's end instead
    // of assuming one.
    const bool firstAtA = board->trails[0].to == World(Point(2000, 6000));
    PuxGameBaseObj* aimed = firstAtA ? a : b;
    EXPECT_TRUE(PuxUntargetableBlockList::Contains(aimed->Block()));
    // No time has passed since the first shot, so its target is still barred when the second soap
    // fires.
    Break(*second);
    Break(*second);
    ASSERT_EQ(board->trails.size(), 2u);
    EXPECT_NE(board->trails[1].to, board->trails[0].to);
    EXPECT_EQ(Played(SOUND::Gimmick_Bubble_Gun_Shot), 2);
    // Both shots were fired at the same moment and have landed by now. Landing takes each target
    // off the list, and both viruses carry the bubble.
    Seconds(0.72);
    EXPECT_TRUE(PuxUntargetableBlockList::List().empty());
    EXPECT_EQ(a->Block()->blockData.TopStatus().status, S::BLOCK_STATUS_BUBBLE);
    EXPECT_EQ(b->Block()->blockData.TopStatus().status, S::BLOCK_STATUS_BUBBLE);
    EXPECT_EQ(board->missionCounts.size(), 2u);
    // Both bubbled: nothing is left with no status, so a shot finds none.
    Break(*first);
    Break(*first);
    EXPECT_EQ(board->trails.size(), 2u);
}

// ---- Breakable gimmicks ---------------------------------------------------------

struct CoinBrickCase {
    const char* name;
    proto::BlockType type;
    // The hp the brick is placed with; 1 marks the last hit and -1 a brick that is already spent.
    std::int32_t recordHp;
    bool answer;
    int coins;
    bool rock;
};
// Listed by name, not by bytes.
void PrintTo(const CoinBrickCase& c, std::ostream* os) { *os << c.name; }


class CoinBrickTest : public GimmickObjTest, public ::testing::WithParamInterface<CoinBrickCase> {};

TEST_P(CoinBrickTest, HitGivesCoinsAndTheLastTurnsItIntoARock) {
    const CoinBrickCase& c = GetParam();
    auto* brick = Place<PuxGameBlockGimmickBrickObj>(c.type, {2, 2}, c.recordHp);
    ASSERT_NE(brick, nullptr);
    // Built before OnBreak, which may turn the block into a rock and so change the type the hit
    // was made for.
    PuxUpdateBreak::Data hit = Hit(*brick->Block());
    EXPECT_EQ(brick->OnBreak(hit, Record()), c.answer);
    EXPECT_EQ(board->coins, c.coins);
    EXPECT_EQ(brick->Block()->Type() == proto::BLOCK_TYPE_GIMMICK_ROCK, c.rock);
    // The effect belongs to the change into a rock; a hit that leaves the brick as it is adds
    // none.
    EXPECT_EQ(board->brickEffects.size(), c.rock ? 1u : 0u);
    EXPECT_EQ(Played(SOUND::Break_BrickBonus), c.answer ? 1 : 0);
    // A coin brick stays on the board either way.
    EXPECT_TRUE(brick->IsUsing());
}

// With hp 3 the bonus brick pays one coin, while the mission brick answers true and pays none.
// With hp 1 either kind becomes a rock without a coin. The spent brick, at -1, answers false and
// does nothing more: no coin, sound or effect.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CoinBrickTest,
    ::testing::Values(CoinBrickCase{"BonusCoin", proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, 3, true, 1, false},
                      CoinBrickCase{"BonusLast", proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, 1, true, 0, true},
                      CoinBrickCase{"MissionNoCoin", proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK, 3, true, 0, false},
                      CoinBrickCase{"MissionLast", proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK, 1, true, 0, true},
                      CoinBrickCase{"Spent", proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, -1, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GimmickObjTest, BricksColourBricksAndStarPiecesLeaveOnAHit) {
    struct Case {
        proto::BlockType type;
        SOUND sound;
    };
    // Max marks a kind with no sound to check, here the star piece.
    for (const Case& c : {Case{proto::BLOCK_TYPE_GIMMICK_BRICK, SOUND::Break_Brick},
                          Case{proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK, SOUND::Break_ColorBrick},
                          Case{proto::BLOCK_TYPE_GIMMICK_STAR_PIECE, SOUND::Max}}) {
        SCOPED_TRACE(c.type);
        // Emptied for each kind, so a count of 1 belongs to this hit alone.
        sound.requests.clear();
        auto* view = Place(c.type, {1, 1});
        EXPECT_TRUE(Break(*view));
        EXPECT_FALSE(view->IsUsing());
        if (c.sound != SOUND::Max) {
            EXPECT_EQ(Played(c.sound), 1);
        }
    }
    // This list is not emptied in the loop, so one entry after three hits means that only one of
    // the three kinds adds an effect.
    EXPECT_EQ(board->brickEffects.size(), 1u);
    // A status-only hit keeps a brick; the star piece goes on any record.
    auto* brick = Place(proto::BLOCK_TYPE_GIMMICK_BRICK, {2, 2});
    brick->Block()->blockData.AddStatus(S::BLOCK_STATUS_ICE, 2);
    // AddStatus changes only the model here; this call brings the view into line with it before
    // the hit.
    brick->SetBlockStatus();
    EXPECT_FALSE(Break(*brick, S::BLOCK_STATUS_ICE));
    EXPECT_TRUE(brick->IsUsing());
    auto* star = Place(proto::BLOCK_TYPE_GIMMICK_STAR_PIECE, {3, 3});
    star->Block()->blockData.AddStatus(S::BLOCK_STATUS_ICE, 2);
    EXPECT_TRUE(Break(*star, S::BLOCK_STATUS_ICE));
    EXPECT_FALSE(star->IsUsing());
}

TEST_F(GimmickObjTest, WoodBoxShowsItsHpAndBreaksOnTheLast) {
    auto* box = Place<PuxGameBlockGimmickWoodBoxObj>(proto::BLOCK_TYPE_GIMMICK_WOOD_BOX, {2, 2}, 4);
    ASSERT_NE(box, nullptr);
    // The picture index is hp - 1: hp 4 shows entry 3, and hp 3 below shows entry 2.
    EXPECT_EQ(box->boxImg->sprite, box->boxSprites[3]);
    EXPECT_EQ(LastTrigger(*box), "idle");
    PuxUpdateBreak::Data hit = Hit(*box->Block());
    // The record carries the hp from before the hit and the model the hp left after it, so a hit
    // taking 4 to 3 needs both values set by hand.
    hit.hp = 4;
    box->Block()->blockData.hp = 3;  // the rules wore it down
    EXPECT_FALSE(box->OnBreak(hit, Record()));
    EXPECT_EQ(box->boxImg->sprite, box->boxSprites[2]);
    EXPECT_EQ(LastTrigger(*box), "level_2");
    EXPECT_EQ(Played(SOUND::Break_Wooden_Box), 1);
    EXPECT_TRUE(box->IsUsing());
    // The record's hp decides the last hit: the model still holds 3, yet the box breaks and
    // leaves.
    hit.hp = 1;
    EXPECT_TRUE(box->OnBreak(hit, Record()));
    // The last hit adds two sounds together, and Break_Wooden_Box is not among those checked for
    // it.
    EXPECT_EQ(Played(SOUND::Break_Completely_Wooden_Box), 1);
    EXPECT_EQ(Played(SOUND::Break_Brick), 1);
    EXPECT_FALSE(box->IsUsing());
}

TEST_F(GimmickObjTest, LockHoldsLockedViewsOnceAndFreesThemWhenItBreaks) {
    auto* lock = Place<PuxGameBlockGimmickLockObj>(proto::BLOCK_TYPE_GIMMICK_LOCK, {0, 0});
    auto* held = Place(proto::BLOCK_TYPE_VIRUS, {3, 3});
    ASSERT_NE(lock, nullptr);
    lock->Lock(*held);
    // Locking the same view again must change nothing; a second entry or a second LOCKED status
    // could outlast a single release.
    lock->Lock(*held);
    EXPECT_EQ(lock->LockingBlockList().size(), 1u);
    // The status list is held by a pointer that can be empty, so it is checked before it is
    // followed.
    ASSERT_TRUE(held->Block()->blockData.statusInfoList);
    EXPECT_EQ(held->Block()->blockData.statusInfoList->size(), 1u);
    EXPECT_EQ(held->Block()->blockData.TopStatus().status, S::BLOCK_STATUS_LOCKED);
    EXPECT_TRUE(Break(*lock));
    EXPECT_EQ(Played(SOUND::Gimmick_Lock_Break), 1);
    EXPECT_EQ(held->Block()->blockData.TopStatus().status, S::BLOCK_STATUS_NONE);
    // A freed block may now complete a match, and the running timer is what asks for that check.
    EXPECT_GT(held->Block()->AutoBreakCheckTimer, 0.0f);
    EXPECT_TRUE(lock->LockingBlockList().empty());
    EXPECT_FALSE(lock->IsUsing());
}

TEST_F(GimmickObjTest, OxSwitchAnimatesItsStateAndLeavesWhenHitOpen) {
    auto* ox = Place<PuxGameBlockGimmickMaskObj>(proto::BLOCK_TYPE_GIMMICK_OX, {2, 2}, 2);
    ASSERT_NE(ox, nullptr);
    EXPECT_EQ(LastTrigger(*ox), "active");
    EXPECT_EQ(Played(SOUND::Gimmick_OX_Switch_X), 1);
    ox->Block()->blockData.hp = 1;
    // The view picks its state from hp: 2 gives "active" and the X sound, 1 gives "deactive" and
    // the O sound. Placing it already played the first.
    ox->UpdateCellData(0, 0);
    EXPECT_EQ(LastTrigger(*ox), "deactive");
    EXPECT_EQ(Played(SOUND::Gimmick_OX_Switch_O), 1);
    ox->StopAni();
    EXPECT_EQ(ox->_lightningTransform->transform().localScale.x, 0.0f);
    PuxUpdateBreak::Data hit = Hit(*ox->Block());
    hit.hp = 2;
    // True does not mean removed here. A hit recorded at hp 2 answers true and the switch stays;
    // at hp 1 it answers true and leaves.
    EXPECT_TRUE(ox->OnBreak(hit, Record()));
    EXPECT_TRUE(ox->IsUsing());
    hit.hp = 1;
    EXPECT_TRUE(ox->OnBreak(hit, Record()));
    EXPECT_FALSE(ox->IsUsing());
    // One O sound came with the update to hp 1, and two more have been added by the end of the two
    // breaks.
    EXPECT_EQ(Played(SOUND::Gimmick_OX_Switch_O), 3);
}

// ---- Still gimmicks -------------------------------------------------------------

TEST_F(GimmickObjTest, ThornShowsTheThornsOfItsAttributeOnceCharged) {
    auto* thorn = Place<PuxGameBlockGimmickThornObj>(proto::BLOCK_TYPE_GIMMICK_THORN, {2, 2}, 3);
    ASSERT_NE(thorn, nullptr);
    const auto out = [&] {
        return std::array<bool, 4>{thorn->thornL->activeSelf(), thorn->thornR->activeSelf(), thorn->thornT->activeSelf(),
                                   thorn->thornB->activeSelf()};
    };
    // One bit a side from the lowest up: left, right, top, bottom. 0b1010 has bits 1 and 3 set, so
    // right and bottom come out; 0b0101 below gives left and top.
    thorn->Block()->blockData.attribute = 0b1010;
    // At 2 the thorn is not charged and all four sides stay in, whatever the attribute says; at 3,
    // the hp it was placed with, they come out.
    thorn->Block()->blockValue = 2;
    thorn->SetThornActive();
    EXPECT_FALSE(thorn->ThornActive());
    EXPECT_EQ(out(), (std::array<bool, 4>{false, false, false, false}));
    thorn->Block()->blockValue = 3;
    thorn->SetThornActive();
    EXPECT_TRUE(thorn->ThornActive());
    EXPECT_EQ(out(), (std::array<bool, 4>{false, true, false, true}));
    thorn->Block()->blockData.attribute = 0b0101;
    // The attribute is read inside this call, so it is repeated after each change to the model.
    thorn->SetThornActive();
    EXPECT_EQ(out(), (std::array<bool, 4>{true, false, true, false}));
}

TEST_F(GimmickObjTest, AStatusHitOnAThornAsksForAMatchCheckSoon) {
    auto* thorn = Place(proto::BLOCK_TYPE_GIMMICK_THORN, {2, 2});
    thorn->Block()->blockData.AddStatus(S::BLOCK_STATUS_ICE, 2);
    EXPECT_FALSE(Break(*thorn, S::BLOCK_STATUS_ICE));
    // No check was pending, so the timer is set to 0.5 s, with IsAutoBreak raised alongside it.
    EXPECT_FLOAT_EQ(thorn->Block()->AutoBreakCheckTimer, 0.5f);
    EXPECT_TRUE(thorn->Block()->IsAutoBreak);
    // A check due sooner stands; a cloud (it goes with the block) asks none.
    thorn->Block()->AutoBreakCheckTimer = 0.2f;
    // The hit would ask for 0.5 s again, but the 0.2 s already running is shorter and must not be
    // pushed back.
    Break(*thorn, S::BLOCK_STATUS_ICE);
    EXPECT_FLOAT_EQ(thorn->Block()->AutoBreakCheckTimer, 0.2f);
    auto* clouded = Place(proto::BLOCK_TYPE_GIMMICK_THORN, {4, 4});
    clouded->Block()->blockData.AddStatus(S::BLOCK_STATUS_CLOUD, 0);
    Break(*clouded, S::BLOCK_STATUS_CLOUD);
    EXPECT_FLOAT_EQ(clouded->Block()->AutoBreakCheckTimer, 0.0f);
}

TEST_F(GimmickObjTest, RocksWallsAndShootersStayWhateverHitsThem) {
    for (proto::BlockType type : {proto::BLOCK_TYPE_GIMMICK_ROCK, proto::BLOCK_TYPE_GIMMICK_WALL,
                                  proto::BLOCK_TYPE_GIMMICK_THORN, proto::BLOCK_TYPE_GIMMICK_ICE_CUBE,
                                  proto::BLOCK_TYPE_GIMMICK_SOAP}) {
        SCOPED_TRACE(type);
        auto* view = Place(type, {1, 1});
        EXPECT_FALSE(Break(*view));
        // The second hit arrives as an HP break, so staying put does not depend on the kind of
        // break.
        EXPECT_FALSE(Break(*view, S::BLOCK_STATUS_NONE, PuxUpdateBreak::BREAK_TYPE::HP));
        EXPECT_TRUE(view->IsUsing());
    }
    auto* wall = Place<PuxGameBlockGimmickWallObj>(proto::BLOCK_TYPE_GIMMICK_WALL, {3, 3});
    wall->WallTweenPlay();
    EXPECT_TRUE(wall->twWall->enabled());
}

}  // namespace
}  // namespace tavor::testing
