// A scripted game on the rules engine alone, played the way the board
// controller plays it: spawn a pill, launch it onto the board, step the
// engine at 0.02 s and drain the change records after every step.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Golden.h"
#include "RecordText.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateDropCell.h"
#include "support/StageMapBuilder.h"

namespace tavor {
namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;
using BREAK = PuxUpdateBreak::BREAK_TYPE;
using RecordList = std::vector<std::shared_ptr<PuxUpdateBase>>;

class GameServices : public RulesServices, public PuxSound {
public:
    void PlaySound(SOUND_GAME_PUX key, SOUND_DATA_TYPE, SOUND_PLAY_TYPE) override {
        sounds.push_back(static_cast<std::int32_t>(key));
    }
    std::vector<std::int32_t> sounds;
};

class HeadlessGameTest : public ::testing::Test {
protected:
    void Start(const test::StageMapBuilder& builder) {
        auto map = std::make_shared<MapInfo>(builder.Build());
        map->rule.pillMoveLineTime = 0.5f;
        logic.SetPlaySession(&session);
        logic.SetSound(&services);
        logic.Init(map, 12345);
        start = Drain();
    }
    // The board's drain: the step's records in order, then cleared. Every
    // drained record is also written to `stream`, which each game compares
    // with its fixture at the end.
    RecordList Drain() {
        RecordList out;
        for (const auto& r : logic.UpdateResult().SortedList()) out.push_back(r);
        logic.UpdateResult().Clear();
        stream += test::RecordsText(out);
        return out;
    }
    // Spawns the next pill and launches it with its main cell in row 0.
    BlockPtr Launch(std::int32_t column, proto::RotationType rot = proto::ROTATION_TYPE_0) {
        BlockPtr pill = logic.GetNextSpawnPill(false);
        pill->blockData.rotType = rot;
        pill->blockState.MoveType(MOVE::SPAWN);
        EXPECT_TRUE(logic.AddGameBlock(pill, pill->GetMainPos(Point(column, 0)), false));
        logic.EventLaunch();
        return pill;
    }
    // Steps until `until` holds, at most `limit` steps; the records drained.
    template <class Pred>
    RecordList StepUntil(Pred until, int limit = 1000) {
        RecordList all;
        for (int i = 0; i < limit; ++i) {
            logic.OnFixedUpdate(0.02f);
            // The step's outcome is read before the drain clears it.
            if (logic.UpdateResult().gameEndType != proto::GAME_END_TYPE_NONE) {
                gameEnd = logic.UpdateResult().gameEndType;
            }
            for (auto& r : Drain()) all.push_back(r);
            if (until()) return all;
        }
        ADD_FAILURE() << "condition not reached in " << limit << " steps";
        return all;
    }
    static std::vector<std::shared_ptr<PuxUpdateBreak>> Breaks(const RecordList& records) {
        std::vector<std::shared_ptr<PuxUpdateBreak>> out;
        for (const auto& r : records) {
            auto b = std::dynamic_pointer_cast<PuxUpdateBreak>(r);
            if (b && b->breakType == BREAK::Match && !b->data.empty()) out.push_back(b);
        }
        return out;
    }
    static std::vector<std::int32_t> Ids(const PuxUpdateBreak& record) {
        std::vector<std::int32_t> ids;
        for (const auto& d : record.data) ids.push_back(d.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    BlockPtr At(std::int32_t x, std::int32_t y) { return logic.MainCellData.At(x, y).block; }
    bool Stopped(const BlockPtr& b) { return b->blockState.MoveType() == MOVE::STOP; }

    GameServices services;
    RecordingPlaySession session;
    PuxGameLogic logic{&services};
    RecordList start;
    std::string stream;
    proto::GameEndType gameEnd = proto::GAME_END_TYPE_NONE;
};

TEST_F(HeadlessGameTest, PillsLandMatchBreakAndCascadeInOneChain) {
    // Row 11 is the far end: yellow viruses at 0 and 1, a blue one at 5.
    Start(test::StageMapBuilder(7, 12).Rows({"YY...B.", ".......", ".......", ".......", ".......", ".......",
                                             ".......", ".......", ".......", ".......", ".......", "......R"}));
    session.fixedPills = {{proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_BLUE},
                          {proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_RED},
                          {proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_NONE}};

    ASSERT_FALSE(start.empty());
    auto startCells = std::dynamic_pointer_cast<PuxUpdateAddCell>(start.front());
    ASSERT_TRUE(startCells);
    EXPECT_EQ(startCells->data.size(), 4u);
    EXPECT_EQ(logic.GetNumOfVirusesInMap(), 4);
    const BlockPtr yellow0 = At(0, 11), yellow1 = At(1, 11), blue5 = At(5, 11);

    // Pill 1 (blue, blue) travels the whole board to row 11: no run.
    auto p1 = Launch(2);
    EXPECT_EQ(p1->Type(), proto::BLOCK_TYPE_PILL_TWO);
    auto records = StepUntil([&] { return Stopped(p1); });
    EXPECT_EQ(At(2, 11), p1);
    EXPECT_EQ(At(3, 11), p1);
    EXPECT_TRUE(Breaks(records).empty());
    const auto landing = std::find_if(records.begin(), records.end(), [](const auto& r) {
        return std::dynamic_pointer_cast<PuxUpdateAddCell>(r) != nullptr;
    });
    ASSERT_NE(landing, records.end());
    EXPECT_EQ(std::dynamic_pointer_cast<PuxUpdateAddCell>(*landing)->data.size(), 2u);

    // Pill 2 (yellow, red) rests under it in row 10.
    auto p2 = Launch(2);
    records = StepUntil([&] { return Stopped(p2); });
    EXPECT_EQ(p2->GetCurMainCell(), Point(2, 10));
    EXPECT_EQ(At(2, 10), p2);
    EXPECT_TRUE(Breaks(records).empty());

    // Pill 3, a one-half blue pill, completes a blue row of four in row 11;
    // pill 2 then moves up into the emptied cells and completes the yellow
    // row: the same chain.
    auto p3 = Launch(4);
    EXPECT_EQ(p3->Type(), proto::BLOCK_TYPE_PILL_ONE);
    records = StepUntil([&] { return p2->GetCurMainCell().y == 11 && Stopped(p2); });
    const auto breaks = Breaks(records);
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_EQ(Ids(*breaks[0]), (std::vector<std::int32_t>{blue5->ID, p1->ID, p1->ID, p3->ID}));
    std::vector<std::int32_t> second = {yellow0->ID, yellow1->ID, p2->ID};
    std::sort(second.begin(), second.end());
    EXPECT_EQ(Ids(*breaks[1]), second);

    // Between the two breaks pill 2 left both of its cells.
    std::int32_t drops = 0;
    bool afterFirst = false;
    for (const auto& r : records) {
        if (r == breaks[0]) afterFirst = true;
        if (r == breaks[1]) break;
        auto d = std::dynamic_pointer_cast<PuxUpdateDropCell>(r);
        if (afterFirst && d && d->blockInfo.uid() == p2->ID) ++drops;
    }
    EXPECT_EQ(drops, 2);

    EXPECT_NE(p2->chainID, 0);
    EXPECT_EQ(logic.GameChain().GetMaxChain(), 2);
    EXPECT_NE(std::find(services.sounds.begin(), services.sounds.end(), PuxGameChain::SoundPillMatchingChain),
              services.sounds.end());

    // The board afterwards: pill 2's red half alone in row 11, one virus left.
    EXPECT_EQ(At(3, 11), p2);
    for (const std::int32_t x : {0, 1, 2, 4, 5}) EXPECT_FALSE(At(x, 11)) << x;
    EXPECT_FALSE(At(2, 10));
    EXPECT_EQ(logic.GetNumOfVirusesInMap(), 1);
    EXPECT_EQ(gameEnd, proto::GAME_END_TYPE_NONE);
    EXPECT_TRUE(session.fixedPills.empty());
    EXPECT_TRUE(test::MatchesGolden("records/headless-cascade.txt", stream));
}

TEST_F(HeadlessGameTest, UprightPillBlockedAtTheEntryRowFailsThePlay) {
    Start(test::StageMapBuilder(7, 12).Rows({".......", ".......", ".......", ".......", ".......", ".......",
                                             ".......", ".......", ".......", ".......", "......R", "......."}));
    session.fixedPills = {{proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW}};
    auto pill = Launch(6, proto::ROTATION_TYPE_90);
    StepUntil([&] { return Stopped(pill); });
    EXPECT_EQ(At(6, 0), pill);
    EXPECT_EQ(logic.MainCellData.At(6, 0).linkData, Point(6, -1));
    EXPECT_EQ(gameEnd, proto::GAME_END_TYPE_FAIL);
    EXPECT_TRUE(test::MatchesGolden("records/headless-entry-blocked.txt", stream));
}

// A busy board: resting pills under the viruses that every step steps
// again, a wall row, and four pills that keep travelling (each one sent back
// to row 0 once it has registered), as the step benchmark runs it.
TEST_F(HeadlessGameTest, BusyBoardOfRestingPillsAndTravellers) {
    Start(test::StageMapBuilder(8, 14).Rows({"BBYYGGRR", "RRBBYYGG", "GGRRBBYY", "YYGGRRBB", "BBYYGGRR", "upupupup",
                                             "pupupupu", "upupupup", "pupupupu", "upupupup", "########", "........",
                                             "........", "........"}));
    std::vector<BlockPtr> travellers;
    for (std::int32_t x = 0; x < 8; x += 2) travellers.push_back(Launch(x));
    std::int32_t landings = 0;
    for (int step = 0; step < 1500; ++step) {
        logic.OnFixedUpdate(0.02f);
        if (!logic.UpdateResult().resultList.empty()) stream += "@" + std::to_string(step) + "\n";
        Drain();
        for (auto& t : travellers) {
            if (!Stopped(t)) continue;
            ++landings;
            logic.EmptyCellData(t->Type(), t->GetCurMainCell());
            logic.EmptyCellData(t->Type(), t->GetCurSubCell());
            t->position.y = 0;
            t->blockState.MoveType(MOVE::MOVE);
        }
    }
    EXPECT_GT(landings, 40);
    EXPECT_EQ(logic.ListUseBlock().size(), 40u + 4u);
    EXPECT_TRUE(test::MatchesGolden("records/headless-busy-board.txt", stream));
}

}  // namespace
}  // namespace tavor
