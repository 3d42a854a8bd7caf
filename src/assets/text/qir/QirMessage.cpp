/*
 * Reads message files into views of the caller's bytes, and writes them from content that owns its
 * bytes. ReadQirMessage reads the texts first, and their number then fixes the length of the
 * label, style and attribute tables, which TableCount enforces. The readers record a failure on
 * the QirByteReader and stop, and the error comes back through ReadSections. WriteQirMessage makes
 * the matching checks on its input while it fills one buffer per table, then joins the buffers
 * into sections.
 */
#include "assets/text/qir/QirMessage.h"

#include <string>
#include <utility>

#include "assets/text/Utf16.h"

namespace tavor::qir {
namespace {

// Each text record is a u32 size and at least its end unit.
constexpr std::size_t kMinTextRecordBytes = 6;

// The stored size and the text's own end unit both say where a text stops, and the two must agree.
// Later records are found through the size, while whoever walks a text goes by its end unit.
void ReadTexts(QirByteReader& in, QirMessage& out) {
    const auto count = in.Count("count", kMinTextRecordBytes, kMaxMessageTexts);
    out.texts.reserve(count);
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        const QirByteReader::Element element(in, "texts", i);
        const std::size_t sizeAt = in.FileOffset();
        const std::uint32_t size = in.U32("size");
        const std::size_t textAt = in.FileOffset();
        const auto bytes = in.Bytes(size, "text");
        if (in.Failed()) return;
        const auto measured = MeasureTaggedText(bytes);
        if (!measured) {
            // The measuring error counts from the start of the text, so textAt turns it into a
            // place in the file: a fault 6 bytes into a text at 40 is reported at 46. An error
            // without an offset is reported at the text's start.
            in.Fail(measured.Error().code, "text", measured.Error().text, textAt + measured.Error().offset.value_or(0));
            return;
        }
        // A size of 8 for a text that ends after 6 bytes is refused, so no bytes can hide behind
        // the end unit. The error points at the size field, not the text.
        if (*measured != size) {
            in.Fail(ResultCode::Malformed, "size",
                    "is " + std::to_string(size) + " bytes, the text ends after " + std::to_string(*measured), sizeAt);
            return;
        }
        // Stores a view and not a copy, which ties the result to the file's bytes.
        out.texts.push_back(bytes);
    }
}

// A table with one entry per text: its count must match.
bool TableCount(QirByteReader& in, std::size_t minRecordBytes, std::size_t texts) {
    // On false the failure is already recorded in the reader, so callers just return. With 3
    // texts, a table of 2 entries is refused at its count, before any entry is read. This is what
    // lets one index serve for a text, its label, its style and its record.
    const std::size_t at = in.FileOffset();
    const auto count = in.Count("count", minRecordBytes, kMaxMessageTexts);
    if (in.Failed()) return false;
    if (count != texts) {
        in.Fail(ResultCode::Malformed, "count", std::to_string(count) + " entries for " + std::to_string(texts) + " texts",
                at);
        return false;
    }
    return true;
}

void ReadLabels(QirByteReader& in, QirMessage& out) {
    if (!TableCount(in, 2, out.texts.size())) return;
    out.labels.reserve(out.texts.size());
    for (std::size_t i = 0; i < out.texts.size() && !in.Failed(); ++i) {
        const QirByteReader::Element element(in, "labels", i);
        const auto label = in.Name("");
        if (in.Failed()) return;
        out.labels.emplace_back(label);
        // try_emplace leaves an existing key alone, so a repeated label keeps its first index:
        // "A", "", "A" gives A the index 0. Empty labels stay out of the index but keep their
        // place in labels.
        if (!label.empty()) out.indexByLabel.try_emplace(std::string(label), static_cast<std::int32_t>(i));
    }
}

void ReadMessageStyles(QirByteReader& in, QirMessage& out) {
    if (!TableCount(in, 4, out.texts.size())) return;
    out.styles.reserve(out.texts.size());
    for (std::size_t i = 0; i < out.texts.size() && !in.Failed(); ++i) {
        const QirByteReader::Element element(in, "styles", i);
        const std::size_t at = in.FileOffset();
        const std::int32_t style = in.S32("");
        // There is no upper limit, because this reader has no list of styles to compare with.
        if (style < -1) in.Fail(ResultCode::OutOfRange, "", std::to_string(style) + " is below -1 (no style)", at);
        out.styles.push_back(style);
    }
}

// The section holds the attribute count, the offsets, the record size, the text count and then one
// record per text. Since the record size comes after the offsets, they can only be checked once
// they have all been read.
void ReadMessageAttributes(QirByteReader& in, QirMessage& out) {
    const auto count = in.Count("attributeCount", 4, kMaxMessageAttributes);
    std::vector<std::size_t> offsetAt;
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        const QirByteReader::Element element(in, "offsets", i);
        // Remembers where each offset stood, for the errors of the later check.
        offsetAt.push_back(in.FileOffset());
        out.attributeOffsets.push_back(in.U32(""));
    }
    const std::size_t recordAt = in.FileOffset();
    out.attributeRecordBytes = in.U32("recordSize");
    if (in.Failed()) return;
    if (out.attributeRecordBytes > kMaxAttributeRecordBytes) {
        in.Fail(ResultCode::OutOfRange, "recordSize",
                std::to_string(out.attributeRecordBytes) + " above " + std::to_string(kMaxAttributeRecordBytes),
                recordAt);
        return;
    }
    for (std::size_t i = 0; i < out.attributeOffsets.size(); ++i) {
        // In an 8-byte record, offset 7 passes and 8 fails. Only the start of a value is tested;
        // its width depends on a type this section doesn't hold. A record size of 0 gets through
        // only when there are no attributes.
        if (out.attributeOffsets[i] >= out.attributeRecordBytes) {
            // The loop that read the offsets has ended, so the element is opened again to give the
            // error its index.
            const QirByteReader::Element element(in, "offsets", i);
            in.Fail(ResultCode::OutOfRange, "",
                    std::to_string(out.attributeOffsets[i]) + " lies outside the " +
                        std::to_string(out.attributeRecordBytes) + "-byte record",
                    offsetAt[i]);
            return;
        }
    }
    // The record size read above serves as the size of one entry for the count's test.
    if (!TableCount(in, out.attributeRecordBytes, out.texts.size())) return;
    out.attributeRecords.reserve(out.texts.size());
    for (std::size_t i = 0; i < out.texts.size() && !in.Failed(); ++i) {
        const QirByteReader::Element element(in, "records", i);
        out.attributeRecords.push_back(in.Bytes(out.attributeRecordBytes, ""));
    }
}

}  // namespace

Result<QirMessage> ReadQirMessage(std::span<const std::uint8_t> file) {
    auto sections = ReadQirSections(file, QirFileKind::Message);
    if (!sections) return sections.Error();
    QirMessage out;
    out.sections = std::move(*sections);
    if (const auto texts = RequireSection(out.sections, kMessageTextSection); !texts) return texts.Error();
    // Texts first: the other tables have one entry per text.
    auto read = ReadSections<QirMessage>(out.sections,
                                         {{kMessageTextSection, ReadTexts},
                                          {kMessageLabelSection, ReadLabels},
                                          {kMessageStyleSection, ReadMessageStyles},
                                          {kMessageAttributeSection, ReadMessageAttributes}},
                                         out);
    if (!read) return read.Error();
    // The pool has no count or records of its own, so it is taken whole, outside ReadSections.
    // Only its even length is checked, not the strings in it.
    if (const auto* pool = FindSection(out.sections, kMessageAttributeTextSection)) {
        if (pool->data.size() % 2 != 0) {
            return MakeError(ResultCode::Malformed, "holds an odd number of bytes, not UTF-16 units",
                             std::string(kMessageAttributeTextSection), pool->offset);
        }
        out.attributeTexts = pool->data;
        // Kept beside the view so that a place in the pool can be turned into one in the file:
        // byte 6 of a pool at 100 is byte 106.
        out.attributeTextsOffset = pool->offset;
    }
    return out;
}

// The offset counts bytes, not UTF-16 units: in an empty pool "Hi" gets 0 and takes 4 bytes plus 2
// for its end, so the next string gets 6.
std::uint32_t AppendAttributeText(QirMessageContent& content, std::u16string_view text) {
    const auto offset = static_cast<std::uint32_t>(content.attributeTexts.size());
    AppendUtf16Bytes(text, content.attributeTexts);
    // Two zero bytes make one UTF-16 NUL. A single one would leave the pool at an odd length,
    // which both the reader and the writer refuse.
    content.attributeTexts.insert(content.attributeTexts.end(), {0, 0});
    return offset;
}

namespace {

std::string TextField(std::size_t i, const char* field) { return "texts[" + std::to_string(i) + "]." + field; }

}  // namespace

// Stops at the first error and returns no partial file. Labels are written even when they are all
// empty; styles and attributes depend on their flags.
Result<std::vector<std::uint8_t>> WriteQirMessage(const QirMessageContent& content) {
    const auto& texts = content.texts;
    if (texts.size() > kMaxMessageTexts) {
        return MakeError(ResultCode::OutOfRange,
                         std::to_string(texts.size()) + " texts above " + std::to_string(kMaxMessageTexts), "texts");
    }
    // Without the flag the offsets, record size and attribute texts are neither checked nor
    // written.
    if (content.withAttributes) {
        if (content.attributeOffsets.size() > kMaxMessageAttributes) {
            return MakeError(ResultCode::OutOfRange, "more than " + std::to_string(kMaxMessageAttributes),
                             "attributes");
        }
        if (content.attributeRecordBytes > kMaxAttributeRecordBytes) {
            return MakeError(ResultCode::OutOfRange,
                             std::to_string(content.attributeRecordBytes) + " bytes above " +
                                 std::to_string(kMaxAttributeRecordBytes),
                             "attributes.recordSize");
        }
        for (std::size_t i = 0; i < content.attributeOffsets.size(); ++i) {
            if (content.attributeOffsets[i] >= content.attributeRecordBytes) {
                return MakeError(ResultCode::OutOfRange, "lies outside the record",
                                 "attributes[" + std::to_string(i) + "].offset");
            }
        }
    }
    QirByteWriter textOut;
    QirByteWriter labelOut;
    QirByteWriter styleOut;
    QirByteWriter attrOut;
    textOut.U32(static_cast<std::uint32_t>(texts.size()));
    labelOut.U32(static_cast<std::uint32_t>(texts.size()));
    styleOut.U32(static_cast<std::uint32_t>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& t = texts[i];
        const auto measured = MeasureTaggedText(t.text);
        if (!measured) return MakeError(measured.Error().code, measured.Error().text, TextField(i, "text"));
        // Measuring stops at the first end unit, so a shorter result means bytes follow it.
        // ReadTexts would refuse such a record.
        if (*measured != t.text.size()) {
            return MakeError(ResultCode::Malformed, "has bytes after its end unit", TextField(i, "text"));
        }
        if (auto name = CheckName(t.label, TextField(i, "label")); !name) return name.Error();
        // Tested even when withStyles is false and the value won't reach the file.
        if (t.style < -1) return MakeError(ResultCode::OutOfRange, "is below -1 (no style)", TextField(i, "style"));
        // Records are stored back to back without sizes of their own, so one record of another
        // length would shift all those after it.
        if (content.withAttributes && t.attributes.size() != content.attributeRecordBytes) {
            return MakeError(ResultCode::Malformed,
                             std::to_string(t.attributes.size()) + " bytes, the record is " +
                                 std::to_string(content.attributeRecordBytes),
                             TextField(i, "attributes"));
        }
        textOut.U32(static_cast<std::uint32_t>(t.text.size()));
        textOut.Bytes(t.text);
        labelOut.Name(t.label);
        styleOut.S32(t.style);
        // Filled in either case, but used below only when the file has attributes.
        attrOut.Bytes(t.attributes);
    }
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> sections;
    sections.emplace_back(kMessageTextSection, std::move(textOut.Bytes()));
    sections.emplace_back(kMessageLabelSection, std::move(labelOut.Bytes()));
    if (content.withStyles) sections.emplace_back(kMessageStyleSection, std::move(styleOut.Bytes()));
    if (content.withAttributes) {
        // The head must come before the records, which were gathered in the loop above, so it is
        // built now and they are appended. With 2 attributes, 8-byte records and 3 texts it takes
        // 4 + 8 + 4 + 4 = 20 bytes, followed by 24 bytes of records.
        QirByteWriter head;
        head.U32(static_cast<std::uint32_t>(content.attributeOffsets.size()));
        for (const auto offset : content.attributeOffsets) head.U32(offset);
        head.U32(content.attributeRecordBytes);
        head.U32(static_cast<std::uint32_t>(texts.size()));
        head.Bytes(attrOut.Bytes());
        sections.emplace_back(kMessageAttributeSection, std::move(head.Bytes()));
        if (content.attributeTexts.size() % 2 != 0) {
            return MakeError(ResultCode::Malformed, "holds an odd number of bytes", "attributeTexts");
        }
        // Follows the attributes flag, so an empty pool is still written as a section.
        sections.emplace_back(kMessageAttributeTextSection, content.attributeTexts);
    }
    return WriteQirFile(QirFileKind::Message, sections);
}

}  // namespace tavor::qir
