// Versus block changes by value over the board: which blocks are chosen, the
// change landing with its shot, targets that vanish in flight, the cells
// filled by made blocks and the one change message per use.
#include <gtest/gtest.h>

#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

class SkillVersusChangeTest : public SkillTest {
protected:
    // Versus mode is set after the base set-up, so nothing done there can overwrite it.
    void SetUp() override {
        SkillTest::SetUp();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    }
    // Filters the fake server's whole record down to change messages, in the order sent. Nothing
    // is cleared between calls, so counts add up over a test that uses a skill more than once.
    std::vector<proto::MultiGameSkillSigC1_3_5> SentChanges() const {
        std::vector<proto::MultiGameSkillSigC1_3_5> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::MultiGameSkillSigC1_3_5>()) out.push_back(*sig);
        return out;
    }
    // NONE comes back both for an empty cell and for a block without a status. A test that must
    // tell the two apart needs TypeAt or a pointer to the block as well.
    proto::BlockStatus TopAt(int x, int y) {
        const BlockPtr b = BlockAt(x, y);
        return b ? b->blockData.TopStatus().status : proto::BLOCK_STATUS_NONE;
    }
    proto::BlockType TypeAt(int x, int y) {
        const BlockPtr b = BlockAt(x, y);
        return b ? b->Type() : proto::BLOCK_TYPE_NONE;
    }
    // Two red viruses, a blue one iced, a moving virus, a pill.
    void ReadyMixedBoard(float showMin = 0.0f, float showMax = 0.0f, float hideMin = 0.0f, float hideMax = 0.0f) {
        // The last string given to Rows is row y = 0, so the viruses stand at (0,0), (0,1) and
        // (1,0), the last one iced, and the pill at (3,1). The draws in the tests count on these
        // positions.
        test::StageMapBuilder map(4, 2);
        map.Rows({"R..r",
                  "RB.."})
            .Status(1, 0, proto::BLOCK_STATUS_ICE, 1)
            .Cell(2, 0, proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_YELLOW);
        // These four limits matter to the cloud status alone; with the zero defaults a cloud falls
        // back to fixed times.
        map.Rule().statusCloudShowMin = showMin;
        map.Rule().statusCloudShowMax = showMax;
        map.Rule().statusCloudHideMin = hideMin;
        map.Rule().statusCloudHideMax = hideMax;
        ReadyMap(map.Build());
    }
    static constexpr auto kAttacker = proto::CHARACTER_CODE_DR_02;
};

TEST_F(SkillVersusChangeTest, StatusLandsWithItsShotOnEveryStatusFreeVirusAndOneMessageCarriesTheCells) {
    ReadyMixedBoard();
    const std::size_t effectsBefore = skillEffects.shown.size();
    // Two candidates are open, (0,0) and (0,1). Draw 1 takes the second, then draw 0 takes the one
    // that remains.
    Draws({1, 0});
    // The value 9 is more than the board can offer, so the use ends with the two candidates
    // instead of failing or choosing a block twice.
    manager->BlockStatusChangeByValue(kAttacker, 3012, 9, proto::BLOCK_STATUS_ICE);
    // The two runs stand on either side of the landing: at 0.3 the shot is still in the air, by
    // 0.4 it has landed. Changing the shot time means changing these steps too.
    RunAndCollect(0.3);
    EXPECT_EQ(TopAt(0, 0), proto::BLOCK_STATUS_NONE) << "nothing changes while the shot flies";
    EXPECT_TRUE(SentChanges().empty());
    RunAndCollect(0.1);
    EXPECT_EQ(TopAt(0, 0), proto::BLOCK_STATUS_ICE);
    EXPECT_EQ(TopAt(0, 1), proto::BLOCK_STATUS_ICE);
    EXPECT_EQ(TopAt(2, 0), proto::BLOCK_STATUS_NONE) << "a moving virus is never chosen";
    EXPECT_EQ(TopAt(3, 1), proto::BLOCK_STATUS_NONE) << "a pill is never chosen";
    // A second ice on the iced virus would show up here as a second list entry; its top status
    // alone would look the same.
    ASSERT_EQ(BlockAt(1, 0)->blockData.statusInfoList->size(), 1u) << "the iced virus is left alone";
    EXPECT_EQ(BlockAt(0, 0)->blockData.TopStatus().value, 1);
    EXPECT_EQ(skillEffects.shown.size() - effectsBefore, 2u);
    EXPECT_EQ(skillEffects.shown.back().rewardType, 3012);
    EXPECT_EQ(skillEffects.shown.back().user, kAttacker);

    const auto sent = SentChanges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].ischagne());
    EXPECT_FALSE(sent[0].isadd());
    EXPECT_EQ(sent[0].charactercode(), kAttacker);
    ASSERT_EQ(sent[0].beforeblocklist_size(), 2);
    ASSERT_EQ(sent[0].afterblocklist_size(), 2);
    // The before list is expected to hold the new status too, so a reader of the message can't
    // take it as a snapshot of the cells before the change.
    for (const auto* list : {&sent[0].beforeblocklist(), &sent[0].afterblocklist()}) {
        for (const auto& info : *list) {
            ASSERT_EQ(info.statusinfolist_size(), 1);
            EXPECT_EQ(info.statusinfolist(0).status(), proto::BLOCK_STATUS_ICE);
        }
    }
    // Both targets stand in column 0, so this holds whichever of them comes first in the list.
    EXPECT_EQ(sent[0].afterblocklist(0).posx(), 0);
}

TEST_F(SkillVersusChangeTest, ValueLimitsTheChoiceAndTheDrawPicksTheVirus) {
    ReadyMixedBoard();
    Draws({1});  // candidates column by column: (0,0), (0,1)
    manager->BlockStatusChangeByValue(kAttacker, 3010, 1, proto::BLOCK_STATUS_BUBBLE);
    RunAndCollect(0.4);
    EXPECT_EQ(TopAt(0, 0), proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(TopAt(0, 1), proto::BLOCK_STATUS_BUBBLE);
    const BlockPtr bubble = BlockAt(0, 1);
    // The bubbled virus has to enter the rules engine's movable list, not just carry the status,
    // or it would stay in place.
    const auto& movable = Logic().ListMovableBlock();
    EXPECT_NE(std::find(movable.begin(), movable.end(), bubble), movable.end()) << "a bubble moves";
    EXPECT_EQ(SentChanges().size(), 1u);
}

TEST_F(SkillVersusChangeTest, CloudTimesAreDrawnOncePerUseAndZeroGivesTheDefaults) {
    ReadyMixedBoard(2.0f, 4.0f, 5.0f, 6.0f);
    // The first two draws pick the viruses, the last two the times, as millionths of the range:
    // show 2 + 0.5 * (4 - 2) = 3, hide 5 + 1.0 * (6 - 5) = 6. Both blocks share these times, as
    // there is no second pair of draws.
    Draws({0, 0, 500000, 1000000});
    manager->BlockStatusChangeByValue(kAttacker, 3008, 2, proto::BLOCK_STATUS_CLOUD);
    RunAndCollect(0.4);
    for (const Point p : {Point(0, 0), Point(0, 1)}) {
        const auto& data = BlockAt(p.x, p.y)->blockData;
        EXPECT_EQ(data.TopStatus().status, proto::BLOCK_STATUS_CLOUD);
        EXPECT_EQ(data.TopStatus().value, 0);
        EXPECT_FLOAT_EQ(data.cloudShowTime, 3.0f);
        EXPECT_FLOAT_EQ(data.cloudHideTime, 6.0f);
    }

    // With all four limits at zero the clouds get 1 shown and 3 hidden, and the two draws given
    // are for the targets.
    ReadyMixedBoard();
    Draws({0, 0});
    manager->BlockStatusChangeByValue(kAttacker, 3008, 2, proto::BLOCK_STATUS_CLOUD);
    RunAndCollect(0.4);
    EXPECT_FLOAT_EQ(BlockAt(0, 0)->blockData.cloudShowTime, 1.0f);
    EXPECT_FLOAT_EQ(BlockAt(0, 0)->blockData.cloudHideTime, 3.0f);
}

TEST_F(SkillVersusChangeTest, DustJoinsTheDustList) {
    ReadyMixedBoard();
    Draws({0});
    manager->BlockStatusChangeByValue(kAttacker, 3016, 1, proto::BLOCK_STATUS_DUST);
    RunAndCollect(0.4);
    const BlockPtr dusty = BlockAt(0, 0);
    EXPECT_EQ(TopAt(0, 0), proto::BLOCK_STATUS_DUST);
    const auto& dust = Logic().ListDust();
    // The status on the block is not enough: the engine keeps dusty blocks in a list of their own,
    // and the change has to add the block there.
    EXPECT_NE(std::find(dust.begin(), dust.end(), dusty), dust.end());
}

TEST_F(SkillVersusChangeTest, ATargetGoneInFlightCountsAsDoneAndTheOthersAreStillSent) {
    ReadyMixedBoard();
    Draws({0, 0});
    manager->BlockStatusChangeByValue(kAttacker, 3012, 2, proto::BLOCK_STATUS_ICE);
    // The pointer is taken before the cell is emptied, since afterwards TopAt would report NONE
    // for the empty cell and say nothing about the removed block.
    const BlockPtr gone = BlockAt(0, 1);
    // Emptied after the choice but before the landing. The lost target must still count as
    // finished, otherwise the one message, which waits for all the shots, would not go out.
    Logic().EmptyCellData(gone->Type(), Point(0, 1));
    RunAndCollect(0.4);
    EXPECT_EQ(gone->blockData.TopStatus().status, proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(TopAt(0, 0), proto::BLOCK_STATUS_ICE);
    const auto sent = SentChanges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].afterblocklist_size(), 1);
}

TEST_F(SkillVersusChangeTest, NothingIsSentWithoutCandidatesOrWhileDisconnected) {
    // The lone pill is no candidate, so there is no shot and no message.
    ReadyRows({"..",
               "r."});
    manager->BlockStatusChangeByValue(kAttacker, 3012, 3, proto::BLOCK_STATUS_ICE);
    RunAndCollect(0.4);
    EXPECT_TRUE(SentChanges().empty());

    ReadyRows({"..",
               "R."});
    // The link gates the message, not the change on the board.
    connection.connected = false;
    manager->BlockStatusChangeByValue(kAttacker, 3012, 3, proto::BLOCK_STATUS_ICE);
    RunAndCollect(0.4);
    EXPECT_EQ(TopAt(0, 0), proto::BLOCK_STATUS_ICE) << "the own board changes all the same";
    EXPECT_TRUE(SentChanges().empty());
}

TEST_F(SkillVersusChangeTest, TheShotDoorFliesFromTheBoardToThePieceAndTheChangeWaitsForItsLanding) {
    ReadyMixedBoard();
    struct Shot {
        engine::Vector2 start, end;
        float wait = -1.0f, anim = 0.0f;
        std::function<void()> land;
    };
    std::vector<Shot> shots;
    // This trail moves the landing callback out and holds it, so the test and not the clock
    // decides when the shot lands.
    manager->SetSkillShotTrail(
        [&](engine::Vector2 s, engine::Vector2 e, float w, float a, bool, std::function<void()>& f) {
            shots.push_back({s, e, w, a, std::move(f)});
            return true;
        });
    Draws({0});
    manager->BlockStatusChangeByValue(kAttacker, 3012, 1, proto::BLOCK_STATUS_ICE);
    // The shot is asked for within the call itself; no frame has run yet.
    ASSERT_EQ(shots.size(), 1u);
    const engine::Vector3 boardPos = board->transform().position();
    EXPECT_FLOAT_EQ(shots[0].start.x, boardPos.x);
    EXPECT_FLOAT_EQ(shots[0].start.y, boardPos.y);
    const engine::Vector2 cell = board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, Point(0, 0));
    EXPECT_NEAR(shots[0].end.x, cell.x, 0.01f);
    EXPECT_NEAR(shots[0].end.y, cell.y, 0.01f);
    EXPECT_FLOAT_EQ(shots[0].wait, 0.0f);
    EXPECT_FLOAT_EQ(shots[0].anim, PuxSkillManager::SKILL_SHOT_TIME);
    // Far longer than a flight takes, yet the board stays as it was until land() is called. The
    // manager must not land the shot on a timer of its own once the trail has taken it.
    RunAndCollect(1.0);
    EXPECT_EQ(TopAt(0, 0), proto::BLOCK_STATUS_NONE);
    shots[0].land();
    EXPECT_EQ(TopAt(0, 0), proto::BLOCK_STATUS_ICE);
    EXPECT_EQ(SentChanges().size(), 1u);
}

TEST_F(SkillVersusChangeTest, TypeChangeTakesStatusFreeTargetsFirstAndSkipsOneBrokenInFlight) {
    test::StageMapBuilder map(3, 2);
    map.Rows({"R..",
              "RB."})
        .Status(0, 1, proto::BLOCK_STATUS_ICE, 1)
        .Cell(2, 0, proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_YELLOW);
    ReadyMap(map.Build());
    // Here the caller names the types that may be hit, so the moving virus, which a status change
    // passes over, can be chosen.
    const std::vector<proto::BlockType> targets{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS};
    // First pass over (0,0), (1,0), (2,0): draws 2 and 0; the iced one is left.
    Draws({2, 0});
    manager->BlockTypeChangeByValue(kAttacker, 3011, 2, proto::BLOCK_TYPE_HELP_RANDOM, targets);
    RunAndCollect(0.3);
    EXPECT_EQ(TypeAt(2, 0), proto::BLOCK_TYPE_MOVE_VIRUS);
    RunAndCollect(0.1);
    EXPECT_EQ(TypeAt(2, 0), proto::BLOCK_TYPE_HELP_RANDOM);
    EXPECT_EQ(TypeAt(0, 0), proto::BLOCK_TYPE_HELP_RANDOM);
    EXPECT_EQ(TypeAt(1, 0), proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(TypeAt(0, 1), proto::BLOCK_TYPE_VIRUS);
    auto sent = SentChanges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].ischagne());
    EXPECT_FALSE(sent[0].isadd());
    EXPECT_EQ(sent[0].afterblocklist_size(), 2);

    // More than the status-free ones: the iced virus comes in the second
    // pass; the first target is broken in flight and its cell left alone.
    Draws({0, 0});
    // The earlier use left (1,0) as the one status-free target, so the first draw takes it and the
    // second draw takes the iced (0,1). The blocks already made at (0,0) and (2,0) are not of a
    // target type.
    manager->BlockTypeChangeByValue(kAttacker, 3011, 2, proto::BLOCK_TYPE_HELP_RANDOM, targets);
    Logic().EmptyCellData(proto::BLOCK_TYPE_VIRUS, Point(1, 0));
    RunAndCollect(0.4);
    EXPECT_EQ(TypeAt(1, 0), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(TypeAt(0, 1), proto::BLOCK_TYPE_HELP_RANDOM);
    sent = SentChanges();
    // The record still holds the first use's message, so this use's is at index 1.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].afterblocklist_size(), 1);
}

TEST_F(SkillVersusChangeTest, MadeBlocksFillEmptyCellsTopRowFirstInOneAddMessage) {
    struct Case {
        std::int32_t rewardType;
        proto::BlockType type;
        std::int32_t value;
        std::int32_t hp;
        std::vector<Point> cells;  // filled, in order
    };
    // The board has three empty cells: (1,1) and (2,1) in the top row, (2,0) below. A value of 5
    // is cut to those three, while 2 stops within the top row. No draws are set, as the order is
    // fixed.
    const std::vector<Case> cases{
        {3032, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX, 5, 2, {{1, 1}, {2, 1}, {2, 0}}},
        {3033, proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK, 2, 1, {{1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardType);
        const std::size_t sentBefore = SentChanges().size();
        ReadyRows({"R..",
                   "RB."});
        // Unlike the change calls, this one returns a task that does nothing for the test until it
        // is started.
        manager->StartTask(manager->CreateBlockTypeInEmptySpace(kAttacker, c.rewardType, c.value, c.type));
        RunAndCollect(0.3);
        EXPECT_EQ(TypeAt(1, 1), proto::BLOCK_TYPE_NONE) << "nothing is made while the shot flies";
        RunAndCollect(0.1);
        for (const Point p : c.cells) {
            EXPECT_EQ(TypeAt(p.x, p.y), c.type);
            EXPECT_EQ(BlockAt(p.x, p.y)->blockData.hp, c.hp);
        }
        auto sent = SentChanges();
        ASSERT_EQ(sent.size(), sentBefore + 1);
        // Drops the messages of earlier cases, so that index 0 is this case's message.
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(sentBefore));
        EXPECT_TRUE(sent[0].isadd());
        EXPECT_FALSE(sent[0].ischagne());
        ASSERT_EQ(sent[0].addblocklist_size(), static_cast<int>(c.cells.size()));
        // A creation fills the add list and leaves the after list empty; the before list runs
        // parallel to the add list, with type NONE for each cell that was empty.
        EXPECT_EQ(sent[0].afterblocklist_size(), 0);
        for (int i = 0; i < sent[0].addblocklist_size(); ++i) {
            EXPECT_EQ(sent[0].addblocklist(i).posx(), c.cells[static_cast<std::size_t>(i)].x);
            EXPECT_EQ(sent[0].addblocklist(i).posy(), c.cells[static_cast<std::size_t>(i)].y);
            EXPECT_EQ(sent[0].addblocklist(i).blocktype(), c.type);
            EXPECT_EQ(sent[0].beforeblocklist(i).blocktype(), proto::BLOCK_TYPE_NONE);
        }
    }
}

TEST_F(SkillVersusChangeTest, AFullBoardOrAValueOfZeroMakesAndSendsNothing) {
    // No cell is free, so even a value of 3 makes nothing.
    ReadyRows({"RB",
               "BR"});
    manager->StartTask(manager->CreateBlockTypeInEmptySpace(kAttacker, 3032, 3, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX));
    RunAndCollect(0.4);
    EXPECT_TRUE(SentChanges().empty());

    // Now there is room, but the value of zero must stop the use, message included.
    ReadyRows({"..",
               "R."});
    manager->StartTask(manager->CreateBlockTypeInEmptySpace(kAttacker, 3032, 0, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX));
    RunAndCollect(0.4);
    EXPECT_EQ(TypeAt(0, 1), proto::BLOCK_TYPE_NONE);
    EXPECT_TRUE(SentChanges().empty());
}

}  // namespace
}  // namespace tavor::testing
