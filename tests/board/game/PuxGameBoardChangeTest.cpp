// Blocks that change kind on the board controller with the shipped piece
// views: the drain gives the block a view of its new kind, the old view
// leaves, and the new view acts as its kind does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/game/PlayFieldFixture.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickRockObj.h"
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"
#include "board/pieces/pill/PuxGameBlockPillObj.h"
#include "board/pieces/virus/PuxGameBlockVirusObj.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDestroy.h"

namespace tavor::testing {
namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;

// The board with its change and destroy hooks watched (the base runs).
class WatchedBoard : public PuxGameBoard {
public:
    // Holds copies of the plain values of one OnChangeBlockTo call. The view and the top status
    // are left out, so an entry stays readable after the old view has gone back to its pool.
    struct Change {
        proto::BlockType from;
        proto::BlockType to;
        proto::ColorType color;
        std::int32_t hp;
    };
    // Logs the call before the base does its work, then passes the base's view back unchanged, so
    // watching does not alter what the drain gets.
    PuxGameBaseObj* OnChangeBlockTo(PuxGameBaseObj& obj, proto::BlockType blockType,
                                    const MapInfo::BlockStatusInfo& topStatus, proto::ColorType color, std::int32_t hp,
                                    proto::BlockType toType) override {
        // The kind to change to is the last parameter but the second field, so the order here
        // follows the struct and not the signature.
        changes.push_back({blockType, toType, color, hp});
        return PuxGameBoard::OnChangeBlockTo(obj, blockType, topStatus, color, hp, toType);
    }
    // Keeps the list without forwarding to the base. Each call adds one entry even when its list
    // is empty, which lets a test tell "called with nothing" from "not called".
    void SendUpdateChangeBlockType(const PuxUpdateChangeBlock&, const std::vector<proto::BlockInfo>& prev) override {
        previous.push_back(prev);
    }
    void OnDestroyBlock(const PuxUpdateDestroy& record, PuxGameBaseObj& obj) override {
        destroyed.push_back({record.id, &obj});
    }
    std::vector<Change> changes;
    std::vector<std::vector<proto::BlockInfo>> previous;
    // The view pointers here are compared for identity; the block's ID is stored beside them
    // because the view may no longer show that block when the test looks.
    std::vector<std::pair<std::int32_t, PuxGameBaseObj*>> destroyed;
};

class ChangeTest : public PlayFieldTest {
protected:
    // Puts the watching board where the fixture expects its plain one. The typed pointer is kept
    // as well, so tests can read the recorded lists without a cast.
    PuxGameBoard* MakeBoard(engine::GameObject& on) override {
        watched = on.AddComponent<WatchedBoard>();
        return watched;
    }

    // A 4 × 6 board: a red virus far up so the stage is not clear, and the
    // piece under test at (1, 2).
    void ReadyWith(proto::BlockType type, proto::ColorType colour = proto::COLOR_TYPE_NONE) {
        // Cells count from 0, so (3, 5) is the last column and last row of this 4 × 6 board, well
        // away from (1, 2) and its neighbours.
        test::StageMapBuilder b(4, 6);
        b.Virus(3, 5, proto::COLOR_TYPE_RED);
        b.Cell(1, 2, type, colour);
        Ready(b.Build());
    }
    PuxGameLogic& Logic() { return board->gameLogic; }
    BlockPtr BlockAt(int x, int y) { return Logic().MainCellData.At(x, y).block; }
    // Goes from the cell to the rules' block and from its ID to the view. After a change that
    // keeps the ID, the same call therefore returns the new view; an empty cell, or a block
    // without a view, gives null.
    PuxGameBaseObj* ViewAt(int x, int y) {
        const BlockPtr b = BlockAt(x, y);
        return b ? board->FindBlockOrNull(b->ID) : nullptr;
    }
    // The rules hit the cell as a match next to it would (a gimmick or a
    // question mark through its neighbour, anything else directly); then
    // the board drains.
    void HitAndDrain(int x, int y) {
        // The rules fill the record first and change their own cells while doing so; the views
        // follow when the list is drained. A test that needs the old view has to fetch it before
        // calling this.
        PuxGameUpdateResult& result = Logic().UpdateResult();
        auto record = result.Make<PuxUpdateBreak>(BREAK::Match);
        Logic().OnBreak_FromSkill(x, y, 0, *record);
        result.Add(record);
        board->UpdatedResultList(0.02f);
    }
    bool Listed(const PuxGameBaseObj* view) const {
        for (const auto& r : board->ListUseBlock())
            if (r.Get() == view) return true;
        return false;
    }
    // Counts over every request since the fixture began, as nothing here clears the list. Expected
    // numbers are therefore totals for the whole test, not for the last hit.
    int Played(SOUND_GAME_PUX key) const {
        int n = 0;
        for (const auto& r : sound.requests) n += r.key == key;
        return n;
    }
    // Every view in use shows a block that the rules hold at its cell.
    std::string StaleViews() {
        // Returns an empty string when all is well, otherwise one entry per stale view, such as "
        // BLOCK_TYPE_VIRUS@1,2", so a failed comparison names the culprits. It checks from views
        // to blocks; a block that lacks a view goes unnoticed here.
        std::string stale;
        for (const auto& r : board->ListUseBlock()) {
            const PuxGameBaseObj* v = r.Get();
            // The spawn block is exempt because it is compared against the main cells although it
            // has not been placed there. Views out of use or without a block have no cell to
            // compare.
            if (!v || !v->IsUsing() || !v->Block() || v == board->SpawnBlockObj()) continue;
            const Point cell = v->Block()->GetCurMainCell();
            const CellGrid& grid = Logic().GetCellData(v->Block()->Type());
            // Contains has to come first, since a block's cell may lie outside the grid and At
            // would then be asked for a cell that does not exist. The block is compared by
            // pointer, so a view still showing a replaced block counts as stale even if the new
            // one has the same ID.
            if (!grid.Contains(cell) || grid.At(cell).block != v->Block())
                stale += " " + proto::BlockType_Name(v->Block()->Type()) + "@" + std::to_string(cell.x) + "," +
                         std::to_string(cell.y);
        }
        return stale;
    }

    WatchedBoard* watched = nullptr;
};

// ---- Question marks ------------------------------------------------------------------

struct QuestionCase {
    const char* name;
    proto::BlockType from;
    // None: the rules draw the helper.
    proto::BlockType to;
};
// Found by GoogleTest through argument lookup; without it a failing case would be printed as raw
// bytes instead of its name.
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

// Matches the view's class to the kind its block has now, so it also works when the helper was
// drawn and the test cannot know which one to expect. A block that is still a question mark falls
// to the default and fails.
bool ShowsItsKind(const PuxGameBaseObj* view) {
    if (!view || !view->Block()) return false;
    switch (view->Block()->Type()) {
        case proto::BLOCK_TYPE_HELP_SHELL: return dynamic_cast<const PuxGameBlockHelpShellObj*>(view) != nullptr;
        case proto::BLOCK_TYPE_HELP_MUSHROOM: return dynamic_cast<const PuxGameBlockHelpMushroomObj*>(view) != nullptr;
        case proto::BLOCK_TYPE_HELP_FLOWER: return dynamic_cast<const PuxGameBlockHelpFlowerObj*>(view) != nullptr;
        default: return false;
    }
}

class QuestionMarkChangeTest : public ChangeTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionMarkChangeTest, AHitQuestionMarkIsShownByAViewOfItsHelper) {
    const QuestionCase& c = GetParam();
    ReadyWith(c.from);
    PuxGameBaseObj* question = ViewAt(1, 2);
    ASSERT_NE(dynamic_cast<PuxGameBlockHelpRandomObj*>(question), nullptr);
    // Keeps the block itself, not just its ID: a question mark changes kind in place, so the same
    // object must still be in the cell after the hit.
    const BlockPtr block = BlockAt(1, 2);
    HitAndDrain(1, 2);

    ASSERT_EQ(BlockAt(1, 2), block);
    // The drawn case has no fixed helper to compare with; for it, ShowsItsKind below is what
    // proves that the block became one of the three helpers.
    if (c.to != proto::BLOCK_TYPE_NONE) {
        EXPECT_EQ(block->Type(), c.to);
    }
    PuxGameBaseObj* helper = board->FindBlockOrNull(block->ID);
    ASSERT_NE(helper, nullptr);
    EXPECT_NE(helper, question);
    EXPECT_TRUE(ShowsItsKind(helper)) << proto::BlockType_Name(block->Type());
    EXPECT_EQ(helper->Block(), block);
    EXPECT_EQ(block->blockData.hp, 1);
    auto* helperView = dynamic_cast<PuxGameBlockObj*>(helper);
    ASSERT_TRUE(helperView && helperView->creationEffect);
    EXPECT_TRUE(helperView->creationEffect->activeSelf());
    // The question mark's view is back in its pool.
    EXPECT_FALSE(question->IsUsing());
    EXPECT_FALSE(Listed(question));
    EXPECT_EQ(question->transform().parent(), board->objectPoolTr.Get());
    EXPECT_GE(Played(SOUND_GAME_PUX::Break_QuestionMark), 1);
    // The bomb sound belongs to the flower alone: 1 for the Flower case, 0 for Shell and Mushroom,
    // and for Drawn it depends on the kind that came out.
    EXPECT_EQ(Played(SOUND_GAME_PUX::Gimmick_Bomb_1), block->Type() == proto::BLOCK_TYPE_HELP_FLOWER ? 1 : 0);
    ASSERT_EQ(watched->changes.size(), 1u);
    EXPECT_EQ(watched->changes[0].to, block->Type());
    ASSERT_EQ(watched->previous.size(), 1u);
    ASSERT_EQ(watched->previous[0].size(), 1u);
    EXPECT_EQ(watched->previous[0][0].uid(), block->blockData.uid);
    EXPECT_EQ(StaleViews(), "");
    EXPECT_EQ(board->SkippedPieceCount(), 0);
}

// The first field also becomes the end of the test's name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QuestionMarkChangeTest,
    ::testing::Values(QuestionCase{"Shell", proto::BLOCK_TYPE_HELP_RANDOM_SHELL, proto::BLOCK_TYPE_HELP_SHELL},
                      QuestionCase{"Mushroom", proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM, proto::BLOCK_TYPE_HELP_MUSHROOM},
                      QuestionCase{"Flower", proto::BLOCK_TYPE_HELP_RANDOM_FLOWER, proto::BLOCK_TYPE_HELP_FLOWER},
                      QuestionCase{"Drawn", proto::BLOCK_TYPE_HELP_RANDOM, proto::BLOCK_TYPE_NONE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeTest, AFlowerMadeFromAQuestionMarkBurstsWhenItIsHit) {
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.Cell(1, 2, proto::BLOCK_TYPE_HELP_RANDOM_FLOWER);
    b.Virus(2, 2, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    const BlockPtr beside = BlockAt(2, 2);
    // Fetched before any hit, because once the neighbour breaks its cell is empty and ViewAt could
    // no longer find this view.
    PuxGameBaseObj* besideView = ViewAt(2, 2);
    ASSERT_TRUE(beside && besideView);
    // This first hit just turns the question mark into a flower; it takes the second hit below to
    // set the flower off.
    HitAndDrain(1, 2);
    auto* flower = dynamic_cast<PuxGameBlockHelpFlowerObj*>(ViewAt(1, 2));
    ASSERT_NE(flower, nullptr);
    ASSERT_EQ(BlockAt(2, 2), beside) << "the question mark's hit reached its neighbour";

    HitAndDrain(1, 2);
    EXPECT_TRUE(flower->IsActive());
    // The burst 0.5 s later breaks the cells around the flower.
    Frames(20);
    EXPECT_EQ(BlockAt(2, 2), beside);
    // Frames are 0.02 s long: the 20 above reach 0.4 s, where the neighbour must still stand, and
    // these 10 reach 0.6 s, past the burst.
    Frames(10);
    EXPECT_EQ(BlockAt(2, 2), nullptr);
    EXPECT_FALSE(besideView->IsUsing());
    EXPECT_FALSE(flower->IsUsing());
    EXPECT_EQ(Played(SOUND_GAME_PUX::Gimmick_Bomb_3), 1);
}

// ---- Gimmicks ------------------------------------------------------------------------

TEST_F(ChangeTest, ACoinBrickWornToARockIsShownByARockView) {
    ReadyWith(proto::BLOCK_TYPE_GIMMICK_COIN_BRICK);
    PuxGameBaseObj* brick = ViewAt(1, 2);
    ASSERT_NE(brick, nullptr);
    // A coin brick takes three hits; the last turns it into a rock.
    const BlockPtr block = BlockAt(1, 2);
    ASSERT_EQ(block->blockData.hp, 3);
    // Each hit is drained before the next, so the brick's view follows every step from 3 hit
    // points down and the change to a rock arrives in a drain of its own.
    for (int hit = 0; hit < 3; ++hit) HitAndDrain(1, 2);
    ASSERT_EQ(BlockAt(1, 2), block);
    EXPECT_EQ(block->Type(), proto::BLOCK_TYPE_GIMMICK_ROCK);
    PuxGameBaseObj* rock = board->FindBlockOrNull(block->ID);
    EXPECT_NE(dynamic_cast<PuxGameBlockGimmickRockObj*>(rock), nullptr);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->Block(), block);
    EXPECT_FALSE(brick->IsUsing());
    EXPECT_FALSE(Listed(brick));
    EXPECT_EQ(StaleViews(), "");
    // The rock stands: a further hit records it and it stays.
    HitAndDrain(1, 2);
    EXPECT_EQ(BlockAt(1, 2), block);
    EXPECT_TRUE(rock->IsUsing());
}

// ---- Viruses turned into pills (as skills do) ----------------------------------------

TEST_F(ChangeTest, AVirusTurnedIntoAPillGetsAPillViewOfTheNewBlockAndLeavesTheCount) {
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.Virus(1, 2, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    ASSERT_EQ(playInfo->User[0].displayVirusCount.Value(), 2);
    const BlockPtr virus = BlockAt(1, 2);
    PuxGameBaseObj* virusView = ViewAt(1, 2);
    ASSERT_NE(dynamic_cast<PuxGameBlockVirusObj*>(virusView), nullptr);

    PuxGameUpdateResult& result = Logic().UpdateResult();
    auto change = result.Make<PuxUpdateChangeBlock>();
    change->isSkill = true;
    // Unlike a question mark's change, this makes a new block object but hands it the virus's ID.
    // That is why the lookup by virus->ID further down finds the pill's view, and why that view
    // must show pill and not virus.
    const BlockPtr pill = Logic().NewPuxGameBlock_FromSkill(
        Point(1, 2), proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_NONE,
        std::make_shared<MapInfo::StatusList>(), proto::ROTATION_TYPE_0, 1, 0, Point(1, 1), virus->ID, false, true);
    Logic().ChangeBlock(Point(1, 2), pill, *change);
    result.Add(change);
    board->UpdatedResultList(0.02f);

    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 1);
    PuxGameBaseObj* pillView = board->FindBlockOrNull(virus->ID);
    EXPECT_NE(dynamic_cast<PuxGameBlockPillObj*>(pillView), nullptr);
    ASSERT_NE(pillView, nullptr);
    EXPECT_EQ(pillView->Block(), pill);
    EXPECT_FALSE(virusView->IsUsing());
    EXPECT_FALSE(Listed(virusView));
    EXPECT_EQ(StaleViews(), "");
    const auto& use = Logic().listUseBlock;
    // The new block must have entered the rules' list of blocks in use exactly once: 0 would mean
    // it was left out, 2 that both the creation and the change had added it.
    EXPECT_EQ(std::count(use.begin(), use.end(), pill), 1);
    EXPECT_FLOAT_EQ(pill->AutoBreakCheckTimer, 1.0f);
    // A skill's change plays no question-mark sound.
    EXPECT_EQ(Played(SOUND_GAME_PUX::Break_QuestionMark), 0);
    ASSERT_EQ(watched->changes.size(), 1u);
    EXPECT_EQ(watched->changes[0].from, proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(watched->changes[0].color, proto::COLOR_TYPE_BLUE);
    ASSERT_EQ(watched->previous.size(), 1u);
    ASSERT_EQ(watched->previous[0].size(), 1u);
    // The list describes the block as it was before the change, so it still says virus although
    // the cell already holds a pill.
    EXPECT_EQ(watched->previous[0][0].blocktype(), proto::BLOCK_TYPE_VIRUS);

    // The pill breaks as a pill, and no view is left behind on its cell.
    HitAndDrain(1, 2);
    EXPECT_EQ(BlockAt(1, 2), nullptr);
    EXPECT_FALSE(pillView->IsUsing());
    EXPECT_EQ(StaleViews(), "");
    // The count went from 2 to 1 when the virus was changed; breaking the resulting pill must not
    // lower it a second time.
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 1);
}

TEST_F(ChangeTest, AChangeOfABlockWithoutAViewIsSkippedAndAPillStillTravels) {
    ReadyWith(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE);
    PuxGameBaseObj* virusView = ViewAt(1, 2);
    ASSERT_NE(virusView, nullptr);
    // Takes the view away while the rules keep their virus, so the drain meets a change for a
    // block it cannot find a view for.
    board->ForceToReturnUseBlock(*virusView);
    PuxGameUpdateResult& result = Logic().UpdateResult();
    auto change = result.Make<PuxUpdateChangeBlock>();
    const BlockPtr virus = BlockAt(1, 2);
    Logic().ChangeBlock(Point(1, 2), proto::BLOCK_TYPE_PILL_ONE, std::make_shared<MapInfo::StatusList>(), *change);
    result.Add(change);
    board->UpdatedResultList(0.02f);
    EXPECT_EQ(board->SkippedPieceCount(), 1);
    EXPECT_TRUE(watched->changes.empty());
    // The skipped piece does not stop the record: the send hook still runs once, with an empty
    // list because no view was changed.
    ASSERT_EQ(watched->previous.size(), 1u);
    EXPECT_TRUE(watched->previous[0].empty());
    const BlockPtr pill = BlockAt(1, 2);
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_FLOAT_EQ(pill->AutoBreakCheckTimer, 1.0f);
}

// ---- Destroyed blocks ----------------------------------------------------------------

TEST_F(ChangeTest, ADestroyRecordTakesTheViewOutOfUseAndTellsTheHook) {
    ReadyWith(proto::BLOCK_TYPE_HELP_SHELL, proto::COLOR_TYPE_RED);
    PuxGameBaseObj* shell = ViewAt(1, 2);
    ASSERT_NE(shell, nullptr);
    // Read while the view still shows its block; after the drain the view is out of use and its
    // block can't be relied on.
    const std::int32_t id = shell->Block()->ID;
    PuxGameUpdateResult& result = Logic().UpdateResult();
    result.Add(result.Make<PuxUpdateDestroy>(id));
    // An ID that no view has. The drain must pass over it without calling the hook, which is why
    // one entry is expected from two records.
    result.Add(result.Make<PuxUpdateDestroy>(987654));
    board->UpdatedResultList(0.02f);
    EXPECT_FALSE(shell->IsUsing());
    EXPECT_FALSE(Listed(shell));
    ASSERT_EQ(watched->destroyed.size(), 1u);
    EXPECT_EQ(watched->destroyed[0].first, id);
    EXPECT_EQ(watched->destroyed[0].second, shell);
}

}  // namespace
}  // namespace tavor::testing
