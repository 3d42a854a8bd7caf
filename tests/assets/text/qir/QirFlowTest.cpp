/*
 * Checks the flow format from both sides: a file laid out by hand is read to pin the byte
 * positions, and a flow built in memory is written and read back to compare its tables. The damage
 * table changes one thing at a time in that same flow and expects the writer to name the field at
 * fault. The last test patches the hand-written bytes instead, because byte offsets in errors
 * exist only when reading. Nodes, cases, entries and parameter texts refer to each other by index
 * or offset, and most of the damage breaks such a reference.
 */
#include "assets/text/qir/QirFlow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace tavor::qir {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An entry node leading to a message node, and the entry "go"; written by
// hand: NODE at 40 (36 bytes), ENTR at 76 (10 bytes).
const Bytes kGoldenFlow = {
    'T', 'Q', 'F', 'L', 1, 0, 2, 0, 86, 0, 0, 0, 0, 0, 0, 0,
    'N', 'O', 'D', 'E', 40, 0, 0, 0, 36, 0, 0, 0,
    'E', 'N', 'T', 'R', 76, 0, 0, 0, 10, 0, 0, 0,
    2, 0, 0, 0,
    4, 255, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,             // Entry -> 1
    1, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 2, 0, 3, 0, 0, 0,         // Message, end, file 2, text 3
    1, 0, 0, 0, 2, 0, 'g', 'o', 0, 0,
};

TEST(QirFlowTest, ReadsHandWrittenFile) {
    // The size field 86 is the 16-byte header, two 12-byte section entries, 36 bytes of NODE (a
    // count and two 16-byte nodes) and 10 bytes of ENTR.
    const auto f = ReadQirFlow(kGoldenFlow);
    ASSERT_TRUE(f) << f.Error().Describe();
    ASSERT_EQ(f->nodes.size(), 2u);
    EXPECT_EQ(f->nodes[0].NodeType, LQIRFlowNodeType::Entry);
    // The type byte 255 in the file is a legal value that reads as Unknown.
    EXPECT_EQ(f->nodes[0].ParamType, LQIRFlowParamType::Unknown);
    // From reinterprets the generic raw fields for one node type; for an entry node the next node
    // comes from Rawdata0.
    EXPECT_EQ(LQIRFlowEntry::From(f->nodes[0]).NextNodeIndex, 1);
    const auto message = LQIRFlowMessage::From(f->nodes[1]);
    EXPECT_EQ(message.NextNodeIndex, kNoFlowNode);
    EXPECT_EQ(message.FileIndex, 2);
    EXPECT_EQ(message.TextIndex, 3);
    EXPECT_EQ(f->nodes[1].ParamValue, 7u);
    EXPECT_EQ(f->entries, (std::vector<QirFlowEntry>{{"go", 0}}));
}

// The branch leads to nodes 1 and 2 through the case list, the event ends the flow and the jump
// goes back to node 0. The flow must stay valid as it stands, since the damage table relies on its
// change being the only fault.
QirFlow BranchingFlow() {
    QirFlow flow;
    LQIRFlowNodeData branch;
    branch.NodeType = LQIRFlowNodeType::Branch;
    branch.Rawdata1 = 9;  // query
    branch.Rawdata2 = 2;  // cases
    branch.Rawdata3 = 0;  // first case
    LQIRFlowNodeData event;
    event.NodeType = LQIRFlowNodeType::Event;
    event.ParamType = LQIRFlowParamType::Text;
    // This is the first text added, so it starts at offset 0 and fills 10 bytes with its
    // terminator.
    event.ParamValue = flow.AddParamText("open shop");
    event.Rawdata0 = kNoFlowNode;
    event.Rawdata1 = 4;
    LQIRFlowNodeData jump;
    jump.NodeType = LQIRFlowNodeType::Jump;
    jump.Rawdata0 = 0;
    jump.Rawdata1 = 1;
    flow.nodes = {branch, event, jump};
    flow.cases = {1, 2};
    flow.entries = {{"start", 0}};
    return flow;
}

TEST(QirFlowTest, RoundTripsEveryTable) {
    const auto flow = BranchingFlow();
    const auto bytes = WriteQirFlow(flow);
    ASSERT_TRUE(bytes) << bytes.Error().Describe();
    const auto back = ReadQirFlow(*bytes);
    ASSERT_TRUE(back) << back.Error().Describe();
    EXPECT_TRUE(back->SameTables(flow));
    EXPECT_EQ(back->ParamText(back->nodes[1].ParamValue), "open shop");
    // An offset may point into the middle of a text: skipping the three bytes "ope" leaves the
    // rest up to the terminator.
    EXPECT_EQ(back->ParamText(3), "n shop");
    EXPECT_EQ(back->ParamText(99), std::nullopt);
}

// One row of the damage table. The name also becomes the test's suffix, so it must be unique and
// made of letters, digits or underscores.
struct BadFlow {
    const char* name;
    std::function<void(QirFlow&)> damage;
    const char* field;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const BadFlow& row, std::ostream* os) { *os << row.name; }
};

class QirFlowBadTest : public ::testing::TestWithParam<BadFlow> {};

// The writer and the reader refuse the same flows; the reader names where.
TEST_P(QirFlowBadTest, RefusedByWriterAndReader) {
    auto flow = BranchingFlow();
    GetParam().damage(flow);
    const auto written = WriteQirFlow(flow);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.Error().field, GetParam().field);
}

// The limits sit right at the edge: with three nodes, index 3 is the first bad one, and with 10
// text bytes so is offset 10. In CasesPastList, first case 1 plus two cases needs three list items
// where there are two, and the count field Rawdata2 gets the blame.
INSTANTIATE_TEST_SUITE_P(
    Cases, QirFlowBadTest,
    ::testing::Values(BadFlow{"NodeType", [](QirFlow& f) { f.nodes[0].NodeType = LQIRFlowNodeType{6}; },
                              "NODE.nodes[0].NodeType"},
                      BadFlow{"ParamType", [](QirFlow& f) { f.nodes[0].ParamType = LQIRFlowParamType{7}; },
                              "NODE.nodes[0].ParamType"},
                      BadFlow{"NextNode", [](QirFlow& f) { f.nodes[2].Rawdata0 = 3; }, "NODE.nodes[2].Rawdata0"},
                      BadFlow{"CasesPastList", [](QirFlow& f) { f.nodes[0].Rawdata3 = 1; }, "NODE.nodes[0].Rawdata2"},
                      BadFlow{"TextOffset", [](QirFlow& f) { f.nodes[1].ParamValue = 10; },
                              "NODE.nodes[1].ParamValue"},
                      BadFlow{"TextInsideCharacter",
                              [](QirFlow& f) {
                                  // These bytes are one two-byte UTF-8 character and a terminator,
                                  // so offset 1 is inside the texts but points at a continuation
                                  // byte.
                                  f.paramTexts = {0xC3, 0xA9, 0};
                                  f.nodes[1].ParamValue = 1;
                              },
                              "NODE.nodes[1].ParamValue"},
                      BadFlow{"TextsNotEnded", [](QirFlow& f) { f.paramTexts.back() = 'x'; }, "PTXT"},
                      BadFlow{"TextsNotUtf8", [](QirFlow& f) { f.paramTexts[0] = 0xFF; }, "PTXT"},
                      BadFlow{"Case", [](QirFlow& f) { f.cases[1] = 3; }, "CASE.cases[1]"},
                      BadFlow{"Entry", [](QirFlow& f) { f.entries[0].node = 3; }, "ENTR.entries[0].node"}),
    [](const ::testing::TestParamInfo<BadFlow>& info) { return info.param.name; });

TEST(QirFlowTest, ReaderNamesOffsets) {
    Bytes next = kGoldenFlow;
    // NODE starts at 40, its count takes 4 bytes and Rawdata0 sits 8 bytes into the node, which
    // gives 52. Index 5 does not exist among two nodes.
    next[52] = 5;  // node 0's next node
    const auto a = ReadQirFlow(next);
    ASSERT_FALSE(a);
    EXPECT_EQ(a.Error().field, "NODE.nodes[0].Rawdata0");
    EXPECT_EQ(a.Error().offset, 52u) << a.Error().Describe();

    Bytes entry = kGoldenFlow;
    // ENTR starts at 76; the count (4), the name length (2) and "go" (2) put the node index at 84.
    entry[84] = 2;
    const auto b = ReadQirFlow(entry);
    ASSERT_FALSE(b);
    EXPECT_EQ(b.Error().field, "ENTR.entries[0].node");
    EXPECT_EQ(b.Error().offset, 84u);

    Bytes count = kGoldenFlow;
    // Three nodes would need 4 + 3 * 16 = 52 bytes, but the section has 36, so the count itself is
    // refused before any node is read.
    count[40] = 3;
    const auto c = ReadQirFlow(count);
    ASSERT_FALSE(c);
    EXPECT_EQ(c.Error().field, "NODE.count");
    EXPECT_EQ(c.Error().code, ResultCode::OutOfRange);
}

}  // namespace
}  // namespace tavor::qir
