/*
 * Turns a flowchart file into a QirFlow and back, with CheckFlow guarding both directions.
 * ReadQirFlow splits the file into sections, lets ReadNodes, ReadEntries and ReadCases fill the
 * tables, copies the text block, and then runs CheckFlow over the result. WriteQirFlow runs
 * CheckFlow before it builds a single section. Nodes may point forward to later nodes, and
 * branches point into a table read after the nodes, so those references are checked once the
 * tables are all in memory. A change to a node's layout has to be made in ReadNodes, in
 * WriteQirFlow and in the offsets CheckFlow computes.
 */
#include "assets/text/qir/QirFlow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "assets/text/Utf16.h"

namespace tavor::qir {
namespace {

// Where each table starts in the file, for errors; none when writing.
struct Offsets {
    std::optional<std::size_t> nodes;
    std::optional<std::size_t> cases;
    std::optional<std::size_t> paramTexts;
};

// An absent base stays absent, so CheckFlow can compute places without asking whether it is
// reading or writing.
std::optional<std::size_t> Plus(std::optional<std::size_t> base, std::size_t n) {
    if (!base) return std::nullopt;
    return *base + n;
}

std::string Node(std::size_t i, const char* field) { return "NODE.nodes[" + std::to_string(i) + "]." + field; }

// The raw word at `word` (0 to 3) of a node, and its offset in the node.
std::uint16_t Raw(const LQIRFlowNodeData& n, int word) {
    const std::uint16_t words[] = {n.Rawdata0, n.Rawdata1, n.Rawdata2, n.Rawdata3};
    return words[word];
}

// True when a text starts at `offset` of a text block that CheckParamTexts
// accepted: inside the block and not inside a UTF-8 sequence.
bool StartsText(const std::vector<std::uint8_t>& texts, std::uint32_t offset) {
    // UTF-8 continuation bytes have the form 10xxxxxx, which the mask finds. In the bytes C3 A9
    // 00, offset 0 passes (C3 & C0 is C0) and offset 1 fails (A9 & C0 is 80). An offset at a NUL
    // passes as an empty text, and one at a later character of a text passes as that text's tail.
    return offset < texts.size() && (texts[offset] & 0xC0) != 0x80;
}

// Every text of the block is UTF-8 and ends with NUL, so that each node's
// check above takes constant time.
Result<void> CheckParamTexts(const std::vector<std::uint8_t>& texts, std::optional<std::size_t> at) {
    // With a NUL as the last byte, the search below finds an end for each text, and so does a
    // later search from any offset inside the block. An empty block passes, but then StartsText
    // accepts no offset.
    if (!texts.empty() && texts.back() != 0) {
        return MakeError(ResultCode::Malformed, "does not end with NUL", std::string(kFlowParamTextSection),
                         Plus(at, texts.size() - 1));
    }
    // For the bytes of "Hi", NUL, "A", NUL, the texts start at 0 and 3. The next start is 5, the
    // size of the block, which ends the loop.
    std::size_t start = 0;
    while (start < texts.size()) {
        const auto end = std::find(texts.begin() + static_cast<std::ptrdiff_t>(start), texts.end(), std::uint8_t{0});
        const auto length = static_cast<std::size_t>(end - texts.begin()) - start;
        const std::string_view text(reinterpret_cast<const char*>(texts.data()) + start, length);
        if (!IsValidUtf8(text)) {
            return MakeError(ResultCode::Malformed, "holds a text that is not UTF-8",
                             std::string(kFlowParamTextSection), Plus(at, start));
        }
        // The extra 1 steps over the NUL. Without it the loop would find the same NUL again and
        // never advance.
        start += length + 1;
    }
    return {};
}

// The tables refer only to what exists.
Result<void> CheckFlow(const QirFlow& flow, const Offsets& at) {
    // Goes first because StartsText, used for each node below, relies on a block that has passed
    // this check.
    if (auto texts = CheckParamTexts(flow.paramTexts, at.paramTexts); !texts) return texts.Error();
    const std::size_t count = flow.nodes.size();
    // The limit equals kNoFlowNode, so the highest index a node can have is one below it and no
    // real node can be mistaken for the end mark.
    if (count > kMaxFlowNodes) {
        return MakeError(ResultCode::OutOfRange, std::to_string(count) + " above " + std::to_string(kMaxFlowNodes),
                         "NODE.count", at.nodes);
    }
    for (std::size_t i = 0; i < flow.nodes.size(); ++i) {
        const auto& n = flow.nodes[i];
        // The node table starts with a u32 count, hence the 4. Node 2 lies 4 + 16 * 2 = 36 bytes
        // into the section. The small numbers added to nodeAt below are field places within a
        // node: ParamType at 1, ParamValue at 4, Rawdata0 at 8 and Rawdata2 at 12.
        const auto nodeAt = Plus(at.nodes, 4 + kFlowNodeBytes * i);
        // ReadNodes casts raw bytes to the enums untested, so both memberships are settled here,
        // before the code below chooses by type.
        if (!IsFlowNodeType(static_cast<std::uint8_t>(n.NodeType))) {
            return MakeError(ResultCode::OutOfRange,
                             std::to_string(static_cast<int>(n.NodeType)) + " is not a node type",
                             Node(i, "NodeType"), nodeAt);
        }
        if (!IsFlowParamType(static_cast<std::uint8_t>(n.ParamType))) {
            return MakeError(ResultCode::OutOfRange,
                             std::to_string(static_cast<int>(n.ParamType)) + " is not a parameter type",
                             Node(i, "ParamType"), Plus(nodeAt, 1));
        }
        if (n.ParamType == LQIRFlowParamType::Text && !StartsText(flow.paramTexts, n.ParamValue)) {
            return MakeError(ResultCode::OutOfRange,
                             std::to_string(n.ParamValue) + " starts no NUL-terminated UTF-8 text of the " +
                                 std::to_string(flow.paramTexts.size()) + "-byte text block",
                             Node(i, "ParamValue"), Plus(nodeAt, 4));
        }
        if (n.NodeType == LQIRFlowNodeType::Branch) {
            const auto branch = LQIRFlowBranch::From(n);
            // The sum is made in size_t and may equal the size of the list. With 6 cases, 2 cases
            // from offset 4 fit (6 > 6 is false), while 3 from offset 4 are refused (7 > 6). A
            // branch with no cases may therefore have its offset at the very end.
            if (std::size_t{branch.CaseOffset} + branch.CaseCount > flow.cases.size()) {
                return MakeError(ResultCode::OutOfRange,
                                 std::to_string(branch.CaseCount) + " cases from " +
                                     std::to_string(branch.CaseOffset) + " run past the " +
                                     std::to_string(flow.cases.size()) + " of the case list",
                                 Node(i, "Rawdata2"), Plus(nodeAt, 12));
            }
        } else if (n.NodeType != LQIRFlowNodeType::Invalid) {
            // Entry, message, event and jump nodes name the next node first.
            const auto next = Raw(n, 0);
            // With 3 nodes, 2 is the highest index accepted. Nodes of type Invalid skip this test,
            // so their raw words may hold anything.
            if (next != kNoFlowNode && next >= count) {
                return MakeError(ResultCode::OutOfRange,
                                 "next node " + std::to_string(next) + " of " + std::to_string(count) + " nodes",
                                 Node(i, "Rawdata0"), Plus(nodeAt, 8));
            }
        }
    }
    for (std::size_t i = 0; i < flow.cases.size(); ++i) {
        // Unlike a next node, a case cannot be kNoFlowNode: count is at most that value, so the
        // mark fails this test. The same holds for the entries below.
        if (flow.cases[i] >= count) {
            return MakeError(ResultCode::OutOfRange,
                             "node " + std::to_string(flow.cases[i]) + " of " + std::to_string(count) + " nodes",
                             "CASE.cases[" + std::to_string(i) + "]", Plus(at.cases, 4 + 2 * i));
        }
    }
    // Entries hold labels of varying length, so an entry's place in the file can't be computed
    // from its index and the error carries none. When reading, ReadEntries has already made this
    // test with the exact offset, so here it matters for writing.
    for (std::size_t i = 0; i < flow.entries.size(); ++i) {
        if (flow.entries[i].node >= count) {
            return MakeError(ResultCode::OutOfRange,
                             "node " + std::to_string(flow.entries[i].node) + " of " + std::to_string(count) +
                                 " nodes",
                             "ENTR.entries[" + std::to_string(i) + "].node", std::nullopt);
        }
    }
    return {};
}

void ReadNodes(QirByteReader& in, QirFlow& out) {
    // Count gets the record size and the limit, so that the count is tested before reserve
    // allocates for it.
    const auto count = in.Count("count", kFlowNodeBytes, kMaxFlowNodes);
    out.nodes.reserve(count);
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        const QirByteReader::Element element(in, "nodes", i);
        LQIRFlowNodeData n;
        n.NodeType = static_cast<LQIRFlowNodeType>(in.U8("NodeType"));
        n.ParamType = static_cast<LQIRFlowParamType>(in.U8("ParamType"));
        // Kept as read and written back unchanged by WriteQirFlow, with no test of its value.
        n.Reserved = in.U16("Reserved");
        n.ParamValue = in.U32("ParamValue");
        n.Rawdata0 = in.U16("Rawdata0");
        n.Rawdata1 = in.U16("Rawdata1");
        n.Rawdata2 = in.U16("Rawdata2");
        n.Rawdata3 = in.U16("Rawdata3");
        out.nodes.push_back(n);
    }
}

void ReadEntries(QirByteReader& in, QirFlow& out) {
    const auto count = in.Count("count", 4, kMaxFlowEntries);
    out.entries.reserve(count);
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        const QirByteReader::Element element(in, "entries", i);
        QirFlowEntry e;
        e.label = in.Name("label");
        // Taken before the read, since the reader has moved past the field by the time the value
        // is tested.
        const std::size_t at = in.FileOffset();
        e.node = in.U16("node");
        // Nodes are read first.
        if (!in.Failed() && e.node >= out.nodes.size()) {
            in.Fail(ResultCode::OutOfRange, "node",
                    std::to_string(e.node) + " of " + std::to_string(out.nodes.size()) + " nodes", at);
        }
        out.entries.push_back(std::move(e));
    }
}

void ReadCases(QirByteReader& in, QirFlow& out) {
    // A file may hold more cases than its branches use; each one must still name a node.
    const auto count = in.Count("count", 2, kMaxFlowCases);
    out.cases.reserve(count);
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        const QirByteReader::Element element(in, "cases", i);
        const std::size_t at = in.FileOffset();
        const auto node = in.U16("");
        if (!in.Failed() && node >= out.nodes.size()) {
            in.Fail(ResultCode::OutOfRange, "",
                    std::to_string(node) + " of " + std::to_string(out.nodes.size()) + " nodes", at);
        }
        out.cases.push_back(node);
    }
}

}  // namespace

// Makes its own checks instead of relying on CheckFlow, because the tables are public and may have
// been filled by hand. An offset outside the block, a text without a NUL or bytes that are not
// UTF-8 give none. The result is a copy, so later calls of AddParamText don't affect it.
std::optional<std::string> QirFlow::ParamText(std::uint32_t offset) const {
    if (offset >= paramTexts.size()) return std::nullopt;
    const auto begin = paramTexts.begin() + offset;
    const auto end = std::find(begin, paramTexts.end(), std::uint8_t{0});
    if (end == paramTexts.end()) return std::nullopt;
    std::string text(begin, end);
    if (!IsValidUtf8(text)) return std::nullopt;
    return text;
}

// The offset is the old end of the block: in an empty block "Hi" gets 0 and the next text gets 3.
// Equal texts are stored again, not shared. The text is not checked here; WriteQirFlow refuses a
// block that is not UTF-8. A NUL within the text would end it there for ParamText.
std::uint32_t QirFlow::AddParamText(std::string_view text) {
    const auto offset = static_cast<std::uint32_t>(paramTexts.size());
    paramTexts.insert(paramTexts.end(), text.begin(), text.end());
    paramTexts.push_back(0);
    return offset;
}

Result<QirFlow> ReadQirFlow(std::span<const std::uint8_t> file) {
    auto sections = ReadQirSections(file, QirFileKind::Flow);
    if (!sections) return sections.Error();
    QirFlow out;
    out.sections = std::move(*sections);
    Offsets at;
    const auto nodes = RequireSection(out.sections, kFlowNodeSection);
    if (!nodes) return nodes.Error();
    // Nodes first: the other tables are checked against them.
    auto read = ReadSections<QirFlow>(
        out.sections, {{kFlowNodeSection, ReadNodes}, {kFlowEntrySection, ReadEntries}, {kFlowCaseSection, ReadCases}},
        out);
    if (!read) return read.Error();
    // The pointer leads into out.sections, which must not be changed between RequireSection and
    // this line.
    at.nodes = (*nodes)->offset;
    if (const auto* s = FindSection(out.sections, kFlowCaseSection)) at.cases = s->offset;
    // The text block has no count in front, so it is copied whole instead of going through
    // ReadSections. Without the section the block stays empty, and a Text parameter then fails in
    // CheckFlow.
    if (const auto* s = FindSection(out.sections, kFlowParamTextSection)) {
        out.paramTexts.assign(s->data.begin(), s->data.end());
        at.paramTexts = s->offset;
    }
    if (auto checked = CheckFlow(out, at); !checked) return checked.Error();
    return out;
}

Result<std::vector<std::uint8_t>> WriteQirFlow(const QirFlow& flow) {
    // Empty offsets make the errors name the field without a place in a file. This also bounds the
    // node count; the two lines below bound the other tables before their sizes are cast to u32.
    if (auto checked = CheckFlow(flow, {}); !checked) return checked.Error();
    if (flow.cases.size() > kMaxFlowCases) return MakeError(ResultCode::OutOfRange, "too many cases", "cases");
    if (flow.entries.size() > kMaxFlowEntries) return MakeError(ResultCode::OutOfRange, "too many entries", "entries");
    QirByteWriter nodes;
    nodes.U32(static_cast<std::uint32_t>(flow.nodes.size()));
    for (const auto& n : flow.nodes) {
        // The order and widths must match ReadNodes: 1 + 1 + 2 + 4 + 4 * 2 = 16 bytes a node.
        nodes.U8(static_cast<std::uint8_t>(n.NodeType));
        nodes.U8(static_cast<std::uint8_t>(n.ParamType));
        nodes.U16(n.Reserved);
        nodes.U32(n.ParamValue);
        for (const auto w : {n.Rawdata0, n.Rawdata1, n.Rawdata2, n.Rawdata3}) nodes.U16(w);
    }
    QirByteWriter entries;
    entries.U32(static_cast<std::uint32_t>(flow.entries.size()));
    for (std::size_t i = 0; i < flow.entries.size(); ++i) {
        const auto& e = flow.entries[i];
        // Labels are tested only here, since CheckFlow looks at an entry's node and not its label.
        // Two entries may share a label.
        if (auto name = CheckName(e.label, "entries[" + std::to_string(i) + "].label"); !name) return name.Error();
        entries.Name(e.label);
        entries.U16(e.node);
    }
    QirByteWriter cases;
    cases.U32(static_cast<std::uint32_t>(flow.cases.size()));
    for (const auto c : flow.cases) cases.U16(c);
    return WriteQirFile(QirFileKind::Flow, {{std::string(kFlowNodeSection), std::move(nodes.Bytes())},
                                            {std::string(kFlowEntrySection), std::move(entries.Bytes())},
                                            {std::string(kFlowCaseSection), std::move(cases.Bytes())},
                                            {std::string(kFlowParamTextSection), flow.paramTexts}});
}

}  // namespace tavor::qir
