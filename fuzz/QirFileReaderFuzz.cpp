// Feeds arbitrary bytes to the message, project and flowchart file readers
// and checks what must hold for any input:
// - nothing crashes, throws, reads out of bounds or allocates without bound;
// - a failure names its field and an offset inside the data;
// - a file that reads answers every query inside its tables, every text
//   runs through the tag processor (ending or stopping with an error), and
//   written again it reads back into the same tables.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "assets/text/MsgInfo.h"
#include "assets/text/qir/BinLibqirFile.h"

namespace {

using namespace tavor;
using namespace tavor::qir;

// Aborts instead of using assert, so the checks also run in builds with NDEBUG and the fuzzer sees
// a crash.
void Require(bool condition) {
    if (!condition) std::abort();
}

// The offset may be absent. If given, it may equal `size`, which points just past the last byte,
// as when data ends too early.
void RequireGoodError(const Result<void>& r, std::size_t size) {
    if (r) return;
    Require(!r.Error().field.empty() && !r.Error().text.empty());
    Require(!r.Error().offset || *r.Error().offset <= size);
}

// Reads the bytes twice, through BinMsgFile and through ReadQirMessage, which must both accept
// them. The queries go to the first; the second supplies the tables that are rebuilt into `again`,
// written and compared.
void CheckMessage(std::span<const std::uint8_t> bytes) {
    BinMsgFile file;
    const auto loaded = file.Load(bytes);
    RequireGoodError(loaded, bytes.size());
    if (!loaded) {
        // A failed load must leave the file empty, not half filled.
        Require(!file.IsFileLoaded() && file.GetTextNum() == 0);
        return;
    }
    const auto read = ReadQirMessage(bytes);
    Require(read.HasValue());
    QirMessageContent again;
    again.withStyles = !read->styles.empty();
    // Asks for the section itself, not for records in it, so a section with no records is still
    // written back.
    again.withAttributes = FindSection(read->sections, kMessageAttributeSection) != nullptr;
    again.attributeOffsets = read->attributeOffsets;
    again.attributeRecordBytes = read->attributeRecordBytes;
    again.attributeTexts.assign(read->attributeTexts.begin(), read->attributeTexts.end());
    const auto date = std::chrono::local_days{std::chrono::year{2024} / 2 / 29};
    for (std::int32_t i = 0; i < file.GetTextNum(); ++i) {
        const auto text = file.GetText(i);
        Require(text.has_value() && file.GetTextSize(i) == static_cast<std::int32_t>(text->size()));
        const auto label = file.GetLabel(i);
        if (label) {
            const auto first = file.GetTextIndex(*label);
            // Labels may repeat, and the lookup must then give the first: if texts 2 and 5 share a
            // label, text 5 finds index 2.
            Require(first >= 0 && first <= i && file.GetLabel(first) == label);
        }
        // The results below are dropped; running each text through the tag processor is the test.
        const MsgInfo info(file, i);
        (void)info.GetRichText(30);
        (void)info.GetDateText(date, 30);
        const std::chrono::local_seconds dates[] = {date, date};
        (void)info.GetDateText(dates, 30);
        if (const auto attrs = file.GetAttributes(i)) {
            Require(attrs->size() == static_cast<std::size_t>(file.GetAttributeSize()));
            // The bound is <= on purpose, to ask for one attribute past the last: with two offsets
            // it tries 0, 1 and 2, and the last must be handled without reading outside the table.
            for (std::int32_t a = 0; a <= static_cast<std::int32_t>(read->attributeOffsets.size()); ++a) {
                (void)file.GetDoubleAttribute(*attrs, a);
                (void)file.GetStringAttribute(*attrs, a);
            }
        }
        QirMessageText t;
        // A text without a label is rebuilt with an empty one, so labels are left out of the
        // comparison at the end.
        t.label = label.value_or("");
        t.text.assign(text->begin(), text->end());
        t.style = file.GetStyle(i);
        // The records are indexed only when the attribute section is present.
        if (again.withAttributes) t.attributes.assign(read->attributeRecords[i].begin(), read->attributeRecords[i].end());
        again.texts.push_back(std::move(t));
    }
    Require(!file.GetText(file.GetTextNum()).has_value());
    const auto written = WriteQirMessage(again);
    Require(written.HasValue());
    const auto back = ReadQirMessage(*written);
    // The equal text counts checked here let the loop below index both lists with one counter.
    Require(back.HasValue() && back->texts.size() == read->texts.size() && back->styles == read->styles);
    for (std::size_t i = 0; i < back->texts.size(); ++i) {
        // With both ends given, std::equal also fails on texts of different length.
        Require(std::equal(back->texts[i].begin(), back->texts[i].end(), read->texts[i].begin(), read->texts[i].end()));
    }
}

void CheckProject(std::span<const std::uint8_t> bytes) {
    const auto read = ReadQirProject(bytes);
    // Drops the value type so that the shared check can take this result too.
    RequireGoodError(read ? Result<void>() : Result<void>(read.Error()), bytes.size());
    if (!read) return;
    const auto written = WriteQirProject(*read);
    Require(written.HasValue());
    const auto back = ReadQirProject(*written);
    Require(back.HasValue() && back->SameTables(*read));
}

void CheckFlow(std::span<const std::uint8_t> bytes) {
    BinFlwFile file;
    const auto loaded = file.Load(bytes);
    RequireGoodError(loaded, bytes.size());
    if (!loaded) return;
    for (std::int32_t i = 0; i < file.GetNodeNum(); ++i) {
        const auto node = file.GetNodeData(i);
        Require(node.has_value());
        // A branch target is used as a node index, so it must lie below the node count.
        for (const auto next : file.GetCaseIndexesFromBranchNode(i)) Require(next < file.GetNodeNum());
        if (node->ParamType == LQIRFlowParamType::Text) Require(file.GetFlowParamText(node->ParamValue).has_value());
    }
    const auto read = ReadQirFlow(bytes);
    const auto written = WriteQirFlow(*read);
    Require(written.HasValue());
    const auto back = ReadQirFlow(*written);
    // Compares the tables, not the bytes, so the writer may lay the file out differently from the
    // input.
    Require(back.HasValue() && back->SameTables(*read));
}

}  // namespace

// Each reader gets the same bytes, so a seed made for one format also serves as foreign input to
// the other two.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckMessage(bytes);
    CheckProject(bytes);
    CheckFlow(bytes);
    return 0;
}
