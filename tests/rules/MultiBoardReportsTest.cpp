/*
 * Checks what a MultiBoardReporter sends for the records of a board step, and how
 * AfterBreakBlockInfo turns a cell as it was hit into the cell the hit left behind. The cell rule
 * is tested first on hand-made cells, then on a pill broken by a real landing. The reporter tests
 * hand a record to one Report call on a ReporterFixture, whose send callback stores a copy of each
 * message. Their checks then read the stored messages by index, so the order of sending is tested
 * along with the content.
 */
#include "rules/records/MultiBoardReports.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "MatchBoard.h"
#include "RulesTestUtil.h"
#include "rules/records/BreakBlockSig.h"

namespace tavor::test {
namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;

// The cell (2, 5), colour R and uid 77 are fixed, and AfterBreakTest compares against the same
// constants. With BLOCK_STATUS_NONE the status list stays empty, which differs from a list holding
// one entry of status NONE: the latter is what a worn-off status leaves.
proto::BlockInfo Cell(proto::BlockType type, std::int32_t hp, proto::BlockStatus status = proto::BLOCK_STATUS_NONE,
                      std::int32_t value = 0) {
    proto::BlockInfo info;
    info.set_blocktype(type);
    info.set_colortype1(R);
    info.set_hp(hp);
    info.set_posx(2);
    info.set_posy(5);
    info.set_uid(77);
    if (status != proto::BLOCK_STATUS_NONE) {
        auto* s = info.add_statusinfolist();
        s->set_status(status);
        s->set_value(value);
    }
    return info;
}

// ---- After-break state of one cell ---------------------------------------------

struct AfterBreakCase {
    const char* name;
    // The input, a cell as it was hit. The fields after breakType are the values expected once the
    // rule has run on it.
    proto::BlockInfo broken;
    BREAK breakType;
    proto::BlockType type;
    std::int32_t hp;
    proto::BlockStatus status;  // NONE: the entry has no status at all when `statusCount` is 0
    std::int32_t value;
    // Either 0 or 1, since Cell adds at most one status. A status that wears off still counts 1:
    // its entry stays in the list with status NONE and value 0.
    int statusCount;
};
// GoogleTest finds this by argument lookup and prints the case name on a failure; without it the
// struct would be dumped as raw bytes.
void PrintTo(const AfterBreakCase& c, std::ostream* os) { *os << c.name; }

class AfterBreakTest : public ::testing::TestWithParam<AfterBreakCase> {};

TEST_P(AfterBreakTest, CellAsTheHitLeftIt) {
    const AfterBreakCase& c = GetParam();
    // An empty finder will do here, because no case in the table breaks a two-cell pill, the type
    // whose other half has to be looked up.
    const proto::BlockInfo after = AfterBreakBlockInfo(c.broken, c.breakType, {});
    EXPECT_EQ(after.blocktype(), c.type);
    EXPECT_EQ(after.hp(), c.hp);
    // Must stop the test on a mismatch, as entry 0 is read below and does not exist in an empty
    // list.
    ASSERT_EQ(after.statusinfolist_size(), c.statusCount);
    if (c.statusCount > 0) {
        EXPECT_EQ(after.statusinfolist(0).status(), c.status);
        EXPECT_EQ(after.statusinfolist(0).value(), c.value);
    }
    // The cell, colour and uid never change outside a two-cell pill.
    EXPECT_EQ(after.posx(), 2);
    EXPECT_EQ(after.posy(), 5);
    EXPECT_EQ(after.colortype1(), R);
    EXPECT_EQ(after.uid(), 77);
}

const auto V = proto::BLOCK_TYPE_VIRUS;
const auto NONE = proto::BLOCK_TYPE_NONE;
// One hit takes one step from either the status or the hp. Ice of value 2 goes to 1 and the virus
// under it keeps hp 1; ice of value 1 goes to 0 and its entry turns to NONE. Cloud and helmet-off
// keep their value and pass the hit on, so hp 1 drops to 0 and the type becomes NONE. An OnlyDust
// break takes hp 1 to 0 as well but leaves the type, unless a cloud is on the cell. Hp and value
// both stop at 0, and wall and rock take no step at all.
INSTANTIATE_TEST_SUITE_P(
    Cells, AfterBreakTest,
    ::testing::Values(
        AfterBreakCase{"virus hp 1 empties", Cell(V, 1), BREAK::Match, NONE, 0, proto::BLOCK_STATUS_NONE, 0, 0},
        AfterBreakCase{"virus hp 2 keeps its type", Cell(V, 2), BREAK::Skill, V, 1, proto::BLOCK_STATUS_NONE, 0, 0},
        AfterBreakCase{"hp never below 0", Cell(proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, 0), BREAK::Match, NONE, 0,
                       proto::BLOCK_STATUS_NONE, 0, 0},
        AfterBreakCase{"dust-only keeps the type at hp 0", Cell(V, 1), BREAK::OnlyDust, V, 0,
                       proto::BLOCK_STATUS_NONE, 0, 0},
        AfterBreakCase{"ice 2 steps to 1", Cell(V, 1, proto::BLOCK_STATUS_ICE, 2), BREAK::Match, V, 1,
                       proto::BLOCK_STATUS_ICE, 1, 1},
        AfterBreakCase{"ice 1 melts", Cell(V, 1, proto::BLOCK_STATUS_ICE, 1), BREAK::Match, V, 1,
                       proto::BLOCK_STATUS_NONE, 0, 1},
        AfterBreakCase{"cloud lets the hit through", Cell(V, 1, proto::BLOCK_STATUS_CLOUD, 1), BREAK::Match, NONE, 0,
                       proto::BLOCK_STATUS_CLOUD, 1, 1},
        AfterBreakCase{"helmet-off lets the hit through", Cell(V, 2, proto::BLOCK_STATUS_HELMET_OFF, 1),
                       BREAK::Match, V, 1, proto::BLOCK_STATUS_HELMET_OFF, 1, 1},
        AfterBreakCase{"cloud in a dust-only break still empties", Cell(V, 1, proto::BLOCK_STATUS_CLOUD, 1),
                       BREAK::OnlyDust, NONE, 0, proto::BLOCK_STATUS_CLOUD, 1, 1},
        AfterBreakCase{"dust outside a dust-only break hits the block", Cell(V, 1, proto::BLOCK_STATUS_DUST, 1),
                       BREAK::Match, NONE, 0, proto::BLOCK_STATUS_DUST, 1, 1},
        AfterBreakCase{"dust-only break clears the dust", Cell(V, 1, proto::BLOCK_STATUS_DUST, 1), BREAK::OnlyDust,
                       V, 1, proto::BLOCK_STATUS_NONE, 0, 1},
        AfterBreakCase{"status value never below 0", Cell(V, 1, proto::BLOCK_STATUS_HELMET, 0), BREAK::Match, V, 1,
                       proto::BLOCK_STATUS_NONE, 0, 1},
        AfterBreakCase{"wall unchanged", Cell(proto::BLOCK_TYPE_GIMMICK_WALL, 1, proto::BLOCK_STATUS_ICE, 2),
                       BREAK::Match, proto::BLOCK_TYPE_GIMMICK_WALL, 1, proto::BLOCK_STATUS_ICE, 2, 1},
        AfterBreakCase{"rock unchanged", Cell(proto::BLOCK_TYPE_GIMMICK_ROCK, 1), BREAK::Skill,
                       proto::BLOCK_TYPE_GIMMICK_ROCK, 1, proto::BLOCK_STATUS_NONE, 0, 0}),
    CaseName{});

// A red half of a flat two-cell pill lands on two red viruses: the column
// breaks, and the blue half stays behind as a one-cell pill.
struct PillHalfBoard {
    // The rows run from the top, so the viruses stand at (0, 1) and (0, 0). The pill lands with
    // red at (0, 2) and blue at (1, 2), which makes three reds in column 0.
    PillHalfBoard() : board({"...", "R..", "R.."}) {
        pill = board.Drop(proto::BLOCK_TYPE_PILL_TWO, {0, 2}, R, B, proto::ROTATION_TYPE_0);
    }
    // Looks a block up by uid among those in use and yields null when there is none. The returned
    // function holds this fixture's address, so it must not outlive the fixture.
    MultiBoardReporter::FindBlock Finder() {
        return [this](std::int32_t uid) -> const PuxGameBlock* {
            for (const BlockPtr& b : board.logic.ListUseBlock()) {
                if (b && b->blockData.uid == uid) return b.get();
            }
            return nullptr;
        };
    }
    MatchBoard board;
    // Kept so that a test can compare the reported cell with the live block after the break has
    // changed it.
    BlockPtr pill;
};

TEST(AfterBreakPillTest, HitHalfReportsTheSurvivingHalfAsItNowLies) {
    PillHalfBoard fixture;
    const auto breaks = fixture.board.Breaks();
    ASSERT_EQ(breaks.size(), 1u);
    // Points into a record owned by `breaks`, so that vector has to stay alive for as long as this
    // is used.
    const PuxUpdateBreak::Data* half = nullptr;
    for (const auto& d : breaks[0]->data) {
        // The hit data still says PILL_TWO although the block itself has become PILL_ONE by now.
        // The other two hits are viruses, so the type is enough to pick out the half.
        if (d.blockType == proto::BLOCK_TYPE_PILL_TWO) half = &d;
    }
    ASSERT_NE(half, nullptr) << "the pill's red half is hit";
    ASSERT_EQ(fixture.pill->blockData.blockType, proto::BLOCK_TYPE_PILL_ONE) << "the blue half survives";

    // The two views of one uid: `broken` is the red half from the hit data, while `after` comes
    // from the live block that the finder returns.
    const proto::BlockInfo broken = BrokenBlockInfo(*half);
    const proto::BlockInfo after = AfterBreakBlockInfo(broken, breaks[0]->breakType, fixture.Finder());
    // Read from the live block instead of being written as numbers, so the check holds wherever
    // the surviving half lies now.
    const Point at = fixture.pill->GetCurMainCell();
    EXPECT_EQ(after.blocktype(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(after.posx(), at.x);
    EXPECT_EQ(after.posy(), at.y);
    EXPECT_FALSE(Point(after.posx(), after.posy()) == Point(broken.posx(), broken.posy())) << "the other cell";
    EXPECT_EQ(after.colortype1(), fixture.pill->blockData.colorType1);
    EXPECT_EQ(after.colortype1(), B);
    EXPECT_EQ(after.rotationtype(), fixture.pill->blockData.rotType);
    EXPECT_EQ(after.hp(), broken.hp()) << "a pill half loses no hit point";

    // Nothing in play by that uid: the entry stays as it was hit.
    const proto::BlockInfo lost = AfterBreakBlockInfo(broken, BREAK::Match, [](std::int32_t) { return nullptr; });
    // Comparing the serialized bytes covers the whole entry at once, fields not named in this test
    // included.
    EXPECT_EQ(lost.SerializeAsString(), broken.SerializeAsString());
    // A cloud over the half passes the hit on to the same lookup.
    proto::BlockInfo clouded = broken;
    auto* s = clouded.add_statusinfolist();
    s->set_status(proto::BLOCK_STATUS_CLOUD);
    s->set_value(1);
    EXPECT_EQ(AfterBreakBlockInfo(clouded, BREAK::Match, fixture.Finder()).blocktype(), proto::BLOCK_TYPE_PILL_ONE);
}

// ---- The reporter ----------------------------------------------------------------

struct Sent {
    // The message name without its package, as the descriptor's name() gives it.
    std::string type;
    std::unique_ptr<google::protobuf::Message> message;
    // The cast is to a reference, so a message of another type throws std::bad_cast and fails the
    // test; it can't be read as the wrong type.
    template <class T>
    const T& As() const {
        return dynamic_cast<const T&>(*message);
    }
};

// Both callbacks capture `this`, so a fixture must stay where it was built and not be copied or
// moved. `reporter` is declared last, which means the members its callbacks use are built before
// it and destroyed after it.
struct ReporterFixture {
    // The tests here leave the finder empty, as none of the breaks they report contains a two-cell
    // pill.
    ReporterFixture(MultiBoardReporter::FindBlock find = {})
        : reporter(
              [this](const google::protobuf::Message& m) {
                  // New() makes an empty message of the same concrete type, known only at run
                  // time. A copy is needed because the reporter fills the same messages again on
                  // its next call, which would change what an earlier entry shows.
                  std::unique_ptr<google::protobuf::Message> copy(m.New());
                  copy->CopyFrom(m);
                  sent.push_back({m.GetDescriptor()->name(), std::move(copy)});
              },
              [this] {
                  // Counted so that a test can tell "not asked" apart from "asked but not sent".
                  ++lastLinesAsked;
                  return lastLines;
              },
              std::move(find)) {}

    // Lists the names in sending order, so one comparison checks which messages went out, how many
    // and in what order.
    std::vector<std::string> Types() const {
        std::vector<std::string> out;
        for (const Sent& s : sent) out.push_back(s.type);
        return out;
    }

    std::vector<Sent> sent;
    MultiBoardLastLines lastLines{3, 2};
    int lastLinesAsked = 0;
    MultiBoardReporter reporter;
};

using Types = std::vector<std::string>;

TEST(MultiBoardReporterTest, BreakSendsBreakAfterBreakAndLastLines) {
    ReporterFixture f;
    PuxUpdatePriority order;
    PuxUpdateBreak record(order, BREAK::Match);
    record.chainCount = 2;
    // One cell for each outcome: the virus is emptied, the iced virus only loses a step of ice,
    // and the wall stays as it is.
    const std::vector<proto::BlockInfo> broken = {Cell(V, 1), Cell(V, 1, proto::BLOCK_STATUS_ICE, 2),
                                                  Cell(proto::BLOCK_TYPE_GIMMICK_WALL, 1)};
    proto::EdgeInfo edge;
    edge.set_uid(9);
    edge.set_edgetype(proto::EDGE_TYPE_CHAIN_GOLD);
    // The three numbers are the viruses removed, the combo count and the total virus count, in
    // that order. The chain count is not passed here but taken from the record.
    f.reporter.ReportBreak(broken, {edge}, 1, 4, 11, record);

    // Stops the test when a message is missing, since entries 0 to 2 are read below.
    ASSERT_EQ(f.Types(), (Types{"MultiGameBreakBlockSigC", "MultiGameAfterBreakBlockSigC", "LastLinesSigC"}));
    const auto& sig = f.sent[0].As<proto::MultiGameBreakBlockSigC>();
    EXPECT_EQ(sig.combocount(), 4);
    EXPECT_EQ(sig.chaincount(), 2);
    EXPECT_EQ(sig.removeviruscount(), 1);
    EXPECT_EQ(sig.totalviruscount(), 11);
    ASSERT_EQ(sig.edgelist_size(), 1);
    EXPECT_EQ(sig.edgelist(0).uid(), 9);
    ASSERT_EQ(sig.blocklist_size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sig.blocklist(i).SerializeAsString(), broken[static_cast<std::size_t>(i)].SerializeAsString())
            << "entry " << i << " as it was hit";
    }
    // The list keeps the order of the hit list, so entry i tells what became of broken cell i.
    // Cell 0 goes from hp 1 to 0 and becomes NONE, cell 1 goes from ice 2 to ice 1, and cell 2 is
    // byte for byte the same.
    const auto& after = f.sent[1].As<proto::MultiGameAfterBreakBlockSigC>();
    ASSERT_EQ(after.blocklist_size(), 3);
    EXPECT_EQ(after.blocklist(0).blocktype(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(after.blocklist(0).hp(), 0);
    EXPECT_EQ(after.blocklist(1).statusinfolist(0).value(), 1);
    EXPECT_EQ(after.blocklist(1).blocktype(), V);
    EXPECT_EQ(after.blocklist(2).SerializeAsString(), broken[2].SerializeAsString());
    const auto& lines = f.sent[2].As<proto::LastLinesSigC>();
    EXPECT_EQ(lines.line(), 3);
    EXPECT_EQ(lines.blockcount(), 2);

    // A second, smaller break reuses the messages and carries only its own cells.
    f.sent.clear();
    f.reporter.ReportBreak({Cell(V, 2)}, {}, 0, 1, 10, record);
    ASSERT_EQ(f.sent.size(), 3u);
    // Entries left over from the first break would show here as 3 + 1 = 4 blocks and, on the next
    // line, as one edge.
    EXPECT_EQ(f.sent[0].As<proto::MultiGameBreakBlockSigC>().blocklist_size(), 1);
    EXPECT_EQ(f.sent[0].As<proto::MultiGameBreakBlockSigC>().edgelist_size(), 0);
    EXPECT_EQ(f.sent[1].As<proto::MultiGameAfterBreakBlockSigC>().blocklist_size(), 1);
}

// With no broken block the report ends before anything is sent, and even the last-lines source is
// left alone, although an edge was passed.
TEST(MultiBoardReporterTest, EdgeOnlyBreakSendsNothing) {
    ReporterFixture f;
    PuxUpdatePriority order;
    PuxUpdateBreak record(order, BREAK::Match);
    proto::EdgeInfo edge;
    edge.set_uid(3);
    f.reporter.ReportBreak({}, {edge}, 0, 1, 5, record);
    EXPECT_TRUE(f.sent.empty());
    EXPECT_EQ(f.lastLinesAsked, 0);
}

TEST(MultiBoardReporterTest, DustOnlyBreakReportsNonPillsAsNoneButAfterBreakFromTheHitTypes) {
    ReporterFixture f;
    PuxUpdatePriority order;
    PuxUpdateBreak record(order, BREAK::OnlyDust);
    proto::BlockInfo pill = Cell(proto::BLOCK_TYPE_PILL_ONE, 1, proto::BLOCK_STATUS_DUST, 1);
    // Three dusted cells which differ in type alone, so any difference in the two messages comes
    // from the type.
    const std::vector<proto::BlockInfo> broken = {Cell(V, 1, proto::BLOCK_STATUS_DUST, 1), pill,
                                                  Cell(proto::BLOCK_TYPE_GIMMICK_WALL, 1, proto::BLOCK_STATUS_DUST, 1)};
    f.reporter.ReportBreak(broken, {}, 0, 1, 4, record);
    ASSERT_EQ(f.sent.size(), 3u);
    const auto& sig = f.sent[0].As<proto::MultiGameBreakBlockSigC>();
    EXPECT_EQ(sig.blocklist(0).blocktype(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(sig.blocklist(1).blocktype(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(sig.blocklist(2).blocktype(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(sig.blocklist(0).statusinfolist(0).status(), proto::BLOCK_STATUS_DUST) << "only the type is rewritten";
    // Worked out from the types as hit and not from the rewritten list above. The virus's dust
    // goes from 1 to 0 and clears, hp stays 1 and the type is still V; starting from the rewritten
    // entry, the type would be NONE.
    const auto& after = f.sent[1].As<proto::MultiGameAfterBreakBlockSigC>();
    EXPECT_EQ(after.blocklist(0).blocktype(), V);
    EXPECT_EQ(after.blocklist(0).hp(), 1);
    EXPECT_EQ(after.blocklist(0).statusinfolist(0).status(), proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(after.blocklist(1).blocktype(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(after.blocklist(2).blocktype(), proto::BLOCK_TYPE_GIMMICK_WALL) << "the wall as it was hit";
    // The caller's list is not touched.
    EXPECT_EQ(broken[0].blocktype(), V);
}

TEST(MultiBoardReporterTest, LandedTwoCellPillIsBroadcastAndLaidOnceForEachHalf) {
    MatchBoard board({"...", "...", "..."});
    board.Drop(proto::BLOCK_TYPE_PILL_TWO, {0, 1}, R, B, proto::ROTATION_TYPE_0);
    const auto adds = RecordsOf<PuxUpdateAddCell>(board.logic);
    ASSERT_EQ(adds.size(), 1u);
    // A copy, so that the extra cells added below don't alter the record held in the logic's
    // result list.
    PuxUpdateAddCell record = *adds[0];
    // Beside it a virus under a bubble, a plain virus and an emptied cell.
    proto::BlockInfo bubble = Cell(V, 1, proto::BLOCK_STATUS_BUBBLE, 1);
    record.data.push_back({bubble, false});
    record.data.push_back({Cell(V, 1), false});
    record.data.push_back({Cell(proto::BLOCK_TYPE_NONE, 0), false});

    ReporterFixture f;
    f.reporter.ReportAddCell(record);
    ASSERT_EQ(f.Types(), (Types{"MultiGameBroadCastSigC", "MultiGameLayPillSig", "LastLinesSigC"}));
    const auto& cast = f.sent[0].As<proto::MultiGameBroadCastSigC>();
    // Two pill halves, the bubble and the plain virus make 4 of the 5 cells.
    ASSERT_EQ(cast.blocklist_size(), 4) << "the NONE cell is left out";
    // Each half is an entry of its own with the same uid and type, but with its own cell and its
    // own colour in colortype1: R at (0, 1) and B at (1, 1).
    const proto::BlockInfo& left = cast.blocklist(0);
    const proto::BlockInfo& right = cast.blocklist(1);
    EXPECT_EQ(left.uid(), right.uid());
    EXPECT_EQ(left.blocktype(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(Point(left.posx(), left.posy()), Point(0, 1));
    EXPECT_EQ(Point(right.posx(), right.posy()), Point(1, 1));
    EXPECT_EQ(left.colortype1(), R);
    EXPECT_EQ(right.colortype1(), B);
    EXPECT_EQ(left.colortype2(), B) << "the block's second colour";
    const auto& laid = f.sent[1].As<proto::MultiGameLayPillSig>();
    // The 4 broadcast cells less the plain virus: a block that is neither a pill nor under a
    // bubble was not laid.
    ASSERT_EQ(laid.blocklist_size(), 3) << "both halves and the bubble";
    EXPECT_EQ(laid.blocklist(0).SerializeAsString(), left.SerializeAsString());
    EXPECT_EQ(laid.blocklist(1).SerializeAsString(), right.SerializeAsString());
    EXPECT_EQ(laid.blocklist(2).SerializeAsString(), bubble.SerializeAsString());

    // An add of nothing still sends all three.
    f.sent.clear();
    PuxUpdatePriority order;
    f.reporter.ReportAddCell(PuxUpdateAddCell(order));
    ASSERT_EQ(f.Types(), (Types{"MultiGameBroadCastSigC", "MultiGameLayPillSig", "LastLinesSigC"}));
    EXPECT_EQ(f.sent[0].As<proto::MultiGameBroadCastSigC>().blocklist_size(), 0);
    // Follows from the empty record; the messages themselves are still sent, so no count of blocks
    // decides whether they go out.
    EXPECT_EQ(f.sent[1].As<proto::MultiGameLayPillSig>().blocklist_size(), 0);
}

TEST(MultiBoardReporterTest, DropSendsTheVacatedCellWithoutAttributeOrRotation) {
    PuxGameLogic logic;
    BlockPtr block = MakeBlock(logic, proto::BLOCK_TYPE_PILL_TWO, {3, 4}, proto::ROTATION_TYPE_90, R, B);
    block->blockData.hp = 1;
    // Attribute 6 and the 90 degree rotation are set on purpose to values other than the defaults.
    // Reading 0 and ROTATION_TYPE_0 from the message then proves that the fields were left out.
    block->blockData.attribute = 6;
    block->blockData.AddStatus(proto::BLOCK_STATUS_ICE, 2);
    block->blockData.AddStatus(proto::BLOCK_STATUS_BUBBLE, 1);
    PuxUpdatePriority order;
    const PuxUpdateDropCell record(order, *block, {3, 4});

    ReporterFixture f;
    f.reporter.ReportDropCell(record);
    ASSERT_EQ(f.Types(), (Types{"MultiGameBlockDropMsgC1_2", "LastLinesSigC"}));
    const auto& drop = f.sent[0].As<proto::MultiGameBlockDropMsgC1_2>();
    // One entry although the pill covers two cells, since the record names only the one vacated
    // cell.
    ASSERT_EQ(drop.blocklist_size(), 1);
    const proto::BlockInfo& cell = drop.blocklist(0);
    EXPECT_EQ(cell.uid(), block->ID);
    EXPECT_EQ(cell.blocktype(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(cell.colortype1(), R);
    EXPECT_EQ(cell.colortype2(), B);
    EXPECT_EQ(cell.hp(), 1);
    EXPECT_EQ(Point(cell.posx(), cell.posy()), Point(3, 4));
    EXPECT_EQ(cell.statusinfolist_size(), 2) << "the whole status list";
    EXPECT_FALSE(cell.attribute() != 0 || cell.rotationtype() != proto::ROTATION_TYPE_0);

    // A NONE cell: an empty drop message, then the last lines all the same.
    block->blockData.blockType = proto::BLOCK_TYPE_NONE;
    f.sent.clear();
    f.reporter.ReportDropCell(PuxUpdateDropCell(order, *block, {3, 4}));
    ASSERT_EQ(f.Types(), (Types{"MultiGameBlockDropMsgC1_2", "LastLinesSigC"}));
    EXPECT_EQ(f.sent[0].As<proto::MultiGameBlockDropMsgC1_2>().blocklist_size(), 0);
}

TEST(MultiBoardReporterTest, MoveSendsVacatedThenFilledCellAndLastLines) {
    PuxGameLogic logic;
    BlockPtr block = MakeBlock(logic, proto::BLOCK_TYPE_MOVE_VIRUS, {1, 2}, proto::ROTATION_TYPE_0, R, B);
    block->blockData.hp = 2;
    block->blockData.attribute = 4;
    PuxUpdatePriority order;
    PuxUpdateMoveBlock record(order);
    // One move from (1, 2) to (2, 2) in colour R; the reporter turns it into two entries, the old
    // cell ahead of the new one.
    record.Add(*block, {1, 2}, {2, 2}, R, PuxUpdateBase::CHANGE_TYPE::MoveCell);

    ReporterFixture f;
    f.reporter.ReportMoveCell(record);
    ASSERT_EQ(f.Types(), (Types{"MultiGameBroadCastSigC", "LastLinesSigC"}));
    const auto& cast = f.sent[0].As<proto::MultiGameBroadCastSigC>();
    ASSERT_EQ(cast.blocklist_size(), 2);
    const proto::BlockInfo& left = cast.blocklist(0);
    const proto::BlockInfo& filled = cast.blocklist(1);
    // The vacated cell loses its type and colour but, as the loop below checks, still carries the
    // uid, hp and attribute of the block that left it.
    EXPECT_EQ(left.blocktype(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(left.colortype1(), proto::COLOR_TYPE_NONE);
    EXPECT_EQ(Point(left.posx(), left.posy()), Point(1, 2));
    EXPECT_EQ(filled.blocktype(), proto::BLOCK_TYPE_MOVE_VIRUS);
    EXPECT_EQ(filled.colortype1(), R);
    EXPECT_EQ(Point(filled.posx(), filled.posy()), Point(2, 2));
    for (const proto::BlockInfo* cell : {&left, &filled}) {
        EXPECT_EQ(cell->uid(), block->ID);
        EXPECT_EQ(cell->hp(), 2);
        EXPECT_EQ(cell->attribute(), 4);
        // The block was made with B as its second colour, so NONE here shows that the colour is
        // not passed on.
        EXPECT_EQ(cell->colortype2(), proto::COLOR_TYPE_NONE) << "the second colour stays unset";
    }
}

TEST(MultiBoardReporterTest, ChangeOfTypeSendsOnlyTheBroadcast) {
    PuxGameLogic logic;
    BlockPtr block = MakeBlock(logic, proto::BLOCK_TYPE_HELP_SHELL, {4, 6});
    PuxUpdatePriority order;
    PuxUpdateChangeBlock record(order);
    record.Add(*block);
    ReporterFixture f;
    f.reporter.ReportChangeBlockType(record);
    ASSERT_EQ(f.Types(), (Types{"MultiGameBroadCastSigC"}));
    // The change of type leaves out the last-lines step altogether, unlike the add, drop and move
    // reports.
    EXPECT_EQ(f.lastLinesAsked, 0);
    const auto& cast = f.sent[0].As<proto::MultiGameBroadCastSigC>();
    ASSERT_EQ(cast.blocklist_size(), 1);
    // The entry is exactly what the block's own ToProto gives, with no field dropped or rewritten.
    EXPECT_EQ(cast.blocklist(0).SerializeAsString(), block->ToProto().SerializeAsString());
}

TEST(MultiBoardReporterTest, LastLinesAreAskedAtEachSendingAndDefaultToNone) {
    ReporterFixture f;
    PuxUpdatePriority order;
    PuxUpdateAddCell empty(order);
    f.reporter.ReportAddCell(empty);
    // Changed between two reports to show that the source is asked anew and no earlier answer is
    // kept.
    f.lastLines = {0, 7};
    f.reporter.ReportAddCell(empty);
    ASSERT_EQ(f.sent.size(), 6u);
    // Each add report sends three messages with the last lines at the end, so they sit at indexes
    // 2 and 5.
    EXPECT_EQ(f.sent[2].As<proto::LastLinesSigC>().line(), 3);
    EXPECT_EQ(f.sent[5].As<proto::LastLinesSigC>().line(), 0);
    EXPECT_EQ(f.sent[5].As<proto::LastLinesSigC>().blockcount(), 7);

    // Without a last-lines source the board reports no breakable row and no pill.
    std::vector<proto::LastLinesSigC> lines;
    MultiBoardReporter bare(
        [&](const google::protobuf::Message& m) {
            // Lets the other two messages of the report pass and keeps the last lines by value, as
            // the message may be filled again later.
            if (const auto* l = dynamic_cast<const proto::LastLinesSigC*>(&m)) lines.push_back(*l);
        },
        {}, {});
    bare.ReportAddCell(empty);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line(), -1);
    EXPECT_EQ(lines[0].blockcount(), 0);
}

TEST(MultiBoardReporterTest, SnapshotListsTheMainGridColumnByColumn) {
    MatchBoard board({"..B", "R..", "..."});
    // The pill covers (0, 0) and (1, 0). Its red half and the red virus above it make only two in
    // column 0, so nothing breaks and the board stays as laid out.
    board.Drop(proto::BLOCK_TYPE_PILL_TWO, {0, 0}, R, B, proto::ROTATION_TYPE_0);
    ReporterFixture f;
    f.reporter.ReportSnapshot(board.logic);
    ASSERT_EQ(f.Types(), (Types{"MultiGameClientBlockMapMsgC"}));
    const auto& map = f.sent[0].As<proto::MultiGameClientBlockMapMsgC>();
    // x 0: the pill (0,0), the red virus (0,1); x 1: the pill again; x 2: the blue virus (2,2).
    ASSERT_EQ(map.blockinfo_size(), 4);
    EXPECT_EQ(map.blockinfo(0).blocktype(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(map.blockinfo(1).blocktype(), V);
    EXPECT_EQ(map.blockinfo(1).colortype1(), R);
    // Found at (1, 0) but listed with its main cell (0, 0). This differs from the add report,
    // where each half gives its own cell.
    EXPECT_EQ(map.blockinfo(2).SerializeAsString(), map.blockinfo(0).SerializeAsString())
        << "a two-cell pill twice, identically";
    EXPECT_EQ(Point(map.blockinfo(2).posx(), map.blockinfo(2).posy()), Point(0, 0)) << "its main cell";
    EXPECT_EQ(map.blockinfo(3).colortype1(), B);
    EXPECT_EQ(Point(map.blockinfo(3).posx(), map.blockinfo(3).posy()), Point(2, 2));
}

}  // namespace
}  // namespace tavor::test
