#pragma once
// Flowchart files (magic "TQFL", see README.md beside this file): branching
// text flows as 16-byte nodes, named entry points, branch case lists and
// the texts of Text parameters.
//
// The reader checks every node: its type and parameter type are members,
// every node index it holds names a node (or is kNoFlowNode where a flow may
// end), a branch's cases lie inside the case list, and a Text parameter
// starts a NUL-terminated UTF-8 text inside the text block. A QirFlow owns
// copies of its tables.
//
// Threading: pure functions.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/text/qir/LibqirTypes.h"
#include "assets/text/qir/QirContainer.h"
#include "foundation/Result.h"

namespace tavor::qir {

inline constexpr std::string_view kFlowNodeSection = "NODE";
inline constexpr std::string_view kFlowEntrySection = "ENTR";
inline constexpr std::string_view kFlowCaseSection = "CASE";
inline constexpr std::string_view kFlowParamTextSection = "PTXT";

// Node indexes are u16 and kNoFlowNode names none.
inline constexpr std::uint32_t kMaxFlowNodes = kNoFlowNode;
inline constexpr std::uint32_t kMaxFlowCases = 65535;
inline constexpr std::uint32_t kMaxFlowEntries = 65535;

struct QirFlowEntry {
    std::string label;
    std::uint16_t node = 0;
    friend bool operator==(const QirFlowEntry&, const QirFlowEntry&) = default;
};

struct QirFlow {
    std::vector<LQIRFlowNodeData> nodes;
    std::vector<QirFlowEntry> entries;
    // Node indexes; a branch's cases are CaseCount of them from CaseOffset.
    std::vector<std::uint16_t> cases;
    // NUL-terminated UTF-8 texts; a Text parameter holds an offset here.
    std::vector<std::uint8_t> paramTexts;
    // The file's sections, when read (not compared).
    std::vector<QirSection> sections;

    bool SameTables(const QirFlow& o) const {
        return nodes == o.nodes && entries == o.entries && cases == o.cases && paramTexts == o.paramTexts;
    }
    // The text at `offset` of paramTexts, or none when no text starts there.
    std::optional<std::string> ParamText(std::uint32_t offset) const;
    // Adds a text to paramTexts and returns its offset.
    std::uint32_t AddParamText(std::string_view text);
};

Result<QirFlow> ReadQirFlow(std::span<const std::uint8_t> file);
// Refuses what the reader would refuse.
Result<std::vector<std::uint8_t>> WriteQirFlow(const QirFlow& flow);

}  // namespace tavor::qir
