/*
 * Tests the message format with a 62-byte file laid out by hand: the reader must understand it and
 * the writer must reproduce it byte for byte. A damage table then edits copies of that file and
 * expects an exact error code, field and offset for each edit, so its numbers depend on the
 * hand-made layout. Further tests cover styles, attributes and tags in a round trip, the label
 * length limit, input the writer must refuse, and repeated labels.
 */
#include "assets/text/qir/QirMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/text/Utf16.h"

namespace tavor::qir {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One text "Hi" labelled "go", written by hand from the format: header,
// two section entries (TEXT at 40, 14 bytes; LABL at 54, 8 bytes).
const Bytes kGoldenMessage = {
    'T', 'Q', 'M', 'S', 1, 0, 2, 0, 62, 0, 0, 0, 0, 0, 0, 0,    // header
    'T', 'E', 'X', 'T', 40, 0, 0, 0, 14, 0, 0, 0,               // section 0
    'L', 'A', 'B', 'L', 54, 0, 0, 0, 8, 0, 0, 0,                // section 1
    1, 0, 0, 0, 6, 0, 0, 0, 'H', 0, 'i', 0, 0, 0,               // TEXT: 1 text of 6 bytes
    1, 0, 0, 0, 2, 0, 'g', 'o',                                 // LABL: 1 label
};

// Overwrites four existing bytes, low byte first, and does not grow the vector, so at + 4 must not
// exceed its size.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(QirMessageTest, ReadsHandWrittenFile) {
    const auto m = ReadQirMessage(kGoldenMessage);
    ASSERT_TRUE(m) << m.Error().Describe();
    ASSERT_EQ(m->texts.size(), 1u);
    EXPECT_EQ(Bytes(m->texts[0].begin(), m->texts[0].end()), (Bytes{'H', 0, 'i', 0, 0, 0}));
    EXPECT_EQ(m->labels, std::vector<std::string>{"go"});
    EXPECT_EQ(m->indexByLabel.at("go"), 0);
    // Without their sections these tables stay empty; they are not filled with a default per text.
    EXPECT_TRUE(m->styles.empty());
    EXPECT_TRUE(m->attributeRecords.empty());
}

TEST(QirMessageTest, WriterProducesTheSameBytes) {
    QirMessageContent content;
    TaggedTextWriter text;
    text.Chars(u"Hi");
    content.texts.push_back({"go", text.Finish(), -1, {}});
    const auto bytes = WriteQirMessage(content);
    ASSERT_TRUE(bytes) << bytes.Error().Describe();
    // Comparing whole files pins the section order, the offsets and the absence of padding, which
    // a round trip alone would not show.
    EXPECT_EQ(*bytes, kGoldenMessage);
}

TEST(QirMessageTest, RoundTripsStylesAttributesAndTags) {
    QirMessageContent content;
    content.withStyles = true;
    content.withAttributes = true;
    // A one-byte value at 0 and a four-byte text offset at 1 make up the 5-byte record.
    content.attributeOffsets = {0, 1};
    content.attributeRecordBytes = 5;
    const auto nurse = AppendAttributeText(content, u"Nurse");
    TaggedTextWriter w;
    w.Chars(u"Lv ");
    const std::uint8_t var[] = {3, 0};
    w.Tag(2, 3, var);
    w.ShiftInUnit();
    const auto first = w.Finish();
    content.texts.push_back({"first", first, 2, {7, static_cast<std::uint8_t>(nurse), 0, 0, 0}});
    // Finish also resets the writer, so this second text is just the two-byte terminator. Its
    // record still needs the full 5 bytes.
    content.texts.push_back({"", w.Finish(), -1, {0, 0, 0, 0, 0}});
    const auto bytes = WriteQirMessage(content);
    ASSERT_TRUE(bytes) << bytes.Error().Describe();
    const auto m = ReadQirMessage(*bytes);
    ASSERT_TRUE(m) << m.Error().Describe();
    ASSERT_EQ(m->texts.size(), 2u);
    EXPECT_EQ(Bytes(m->texts[0].begin(), m->texts[0].end()), first);
    EXPECT_EQ(m->texts[1].size(), 2u);
    EXPECT_EQ(m->labels, (std::vector<std::string>{"first", ""}));
    // The empty label keeps its place in the list, so labels line up with texts by index, but it
    // cannot be looked up.
    EXPECT_FALSE(m->indexByLabel.contains(""));
    EXPECT_EQ(m->styles, (std::vector<std::int32_t>{2, -1}));
    EXPECT_EQ(m->attributeOffsets, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(Bytes(m->attributeRecords[0].begin(), m->attributeRecords[0].end()),
              (Bytes{7, static_cast<std::uint8_t>(nurse), 0, 0, 0}));
    // The explicit length 6 keeps the terminator, which is stored with the text; building from the
    // pointer alone would stop before it.
    EXPECT_EQ(Utf16FromBytes(m->attributeTexts), std::u16string(u"Nurse\0", 6));
}

// One row: an edit to the hand-written file and the error it must cause. The offset is where the
// reader reports the fault, which need not be the byte that was edited.
struct BadFile {
    const char* name;
    std::function<void(Bytes&)> damage;
    ResultCode code;
    const char* field;
    std::size_t offset;
    friend void PrintTo(const BadFile& row, std::ostream* os) { *os << row.name; }
};

class QirMessageBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(QirMessageBadFileTest, RefusedWithFieldAndOffset) {
    Bytes file = kGoldenMessage;
    GetParam().damage(file);
    const auto m = ReadQirMessage(file);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.Error().code, GetParam().code) << m.Error().Describe();
    EXPECT_EQ(m.Error().field, GetParam().field) << m.Error().Describe();
    EXPECT_EQ(m.Error().offset, GetParam().offset) << m.Error().Describe();
    EXPECT_FALSE(m.Error().text.empty());
}

// Shrinks the file by n bytes at its end and keeps the size field honest.
void Cut(Bytes& b, std::size_t n) {
    // The size is patched after the resize, so it has the new length. With a stale size field the
    // reader would stop at fileSize, as in the FileSizeLonger row, and never reach the section
    // check the last row is after.
    b.resize(b.size() - n);
    PutU32(b, 8, static_cast<std::uint32_t>(b.size()));
}

// Positions used below: section entries at 16 and 28, each with name, offset and size; the text
// count at 40, its size at 44, its characters at 48 and its terminator at 52; the label count at
// 54, its length at 58 and its characters at 60. SectionPastEnd guards against wrapping: 40 +
// 0xFFFFFFF0 is 24 in 32 bits, which would seem to fit in the file. In BytesAfterEnd the zeroed
// 'i' becomes the terminator, leaving two bytes over, so the size is blamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, QirMessageBadFileTest,
    ::testing::Values(
        BadFile{"Empty", [](Bytes& b) { b.clear(); }, ResultCode::Truncated, "header", 0},
        BadFile{"Magic", [](Bytes& b) { b[3] = 'X'; }, ResultCode::Malformed, "magic", 0},
        BadFile{"ProjectMagic", [](Bytes& b) { b[2] = 'P', b[3] = 'J'; }, ResultCode::Malformed, "magic", 0},
        BadFile{"Version", [](Bytes& b) { b[4] = 2; }, ResultCode::Unsupported, "version", 4},
        BadFile{"SectionCount", [](Bytes& b) { b[6] = 17; }, ResultCode::OutOfRange, "sectionCount", 6},
        BadFile{"FileSizeLonger", [](Bytes& b) { b.pop_back(); }, ResultCode::Truncated, "fileSize", 8},
        BadFile{"SectionOutside", [](Bytes& b) { PutU32(b, 20, 100); }, ResultCode::OutOfRange, "sections[0].offset", 20},
        BadFile{"SectionInsideHeader", [](Bytes& b) { PutU32(b, 20, 4); }, ResultCode::OutOfRange, "sections[0].offset", 20},
        BadFile{"SectionPastEnd", [](Bytes& b) { PutU32(b, 24, 0xFFFFFFF0); }, ResultCode::Truncated, "sections[0].size", 24},
        BadFile{"SectionName", [](Bytes& b) { b[16] = 't'; }, ResultCode::Malformed, "sections[0].name", 16},
        BadFile{"SectionTwice", [](Bytes& b) { std::copy(b.begin() + 16, b.begin() + 20, b.begin() + 28); },
                ResultCode::Malformed, "sections[1].name", 28},
        BadFile{"NoTextSection", [](Bytes& b) { b[16] = 'Q'; }, ResultCode::NotFound, "section TEXT", 16},
        BadFile{"HugeTextCount", [](Bytes& b) { PutU32(b, 40, 0xFFFFFFFF); }, ResultCode::OutOfRange, "TEXT.count", 40},
        BadFile{"TextCountBeyondBytes", [](Bytes& b) { PutU32(b, 40, 3); }, ResultCode::OutOfRange, "TEXT.count", 40},
        BadFile{"TextPastSection", [](Bytes& b) { PutU32(b, 44, 8); }, ResultCode::Truncated, "TEXT.texts[0].text", 48},
        BadFile{"TextWithoutEnd", [](Bytes& b) { b[52] = '!'; }, ResultCode::Truncated, "TEXT.texts[0].text", 54},
        BadFile{"BytesAfterEnd", [](Bytes& b) { b[50] = 0; }, ResultCode::Malformed, "TEXT.texts[0].size", 44},
        BadFile{"TagPastText", [](Bytes& b) { b[48] = 0x0E; }, ResultCode::Truncated, "TEXT.texts[0].text", 48},
        BadFile{"LabelCount", [](Bytes& b) { b[54] = 0; }, ResultCode::Malformed, "LABL.count", 54},
        BadFile{"LabelPastSection", [](Bytes& b) { b[58] = 3; }, ResultCode::Truncated, "LABL.labels[0]", 60},
        BadFile{"LabelNotUtf8", [](Bytes& b) { b[60] = 0xC0; }, ResultCode::Malformed, "LABL.labels[0]", 58},
        BadFile{"LabelNul", [](Bytes& b) { b[61] = 0; }, ResultCode::Malformed, "LABL.labels[0]", 58},
        BadFile{"BytesAfterLabels",
                [](Bytes& b) {
                    // The section size (8 to 9) and the file size (62 to 63) are raised along with
                    // the extra byte. Otherwise an earlier size check would answer instead of the
                    // one for bytes left after the last label.
                    b.push_back(0);
                    PutU32(b, 36, 9);
                    PutU32(b, 8, static_cast<std::uint32_t>(b.size()));
                },
                ResultCode::Malformed, "LABL", 62},
        BadFile{"FileSizeShorter", [](Bytes& b) { Cut(b, 1); }, ResultCode::Truncated, "sections[1].size", 36}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST(QirMessageTest, LongLabelIsRefusedNotCut) {
    QirMessageContent content;
    TaggedTextWriter w;
    // A label of exactly the limit is still accepted and comes back whole; the one byte appended
    // further down is what tips it over.
    content.texts.push_back({std::string(kMaxLabelBytes, 'a'), w.Finish(), -1, {}});
    const auto fits = WriteQirMessage(content);
    ASSERT_TRUE(fits);
    EXPECT_EQ(ReadQirMessage(*fits)->labels[0].size(), kMaxLabelBytes);
    content.texts[0].label += 'a';
    const auto refused = WriteQirMessage(content);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().field, "texts[0].label");
}

TEST(QirMessageTest, WriterRefusesWhatTheReaderWould) {
    QirMessageContent content;
    TaggedTextWriter w;
    content.texts.push_back({"a", w.Finish(), -1, {}});
    // This leaves one byte of the two-byte terminator, so the text has no valid end.
    content.texts[0].text.pop_back();
    EXPECT_EQ(WriteQirMessage(content).Error().field, "texts[0].text");

    // Here the terminator comes first and a character follows it; a text must end at its first
    // terminator.
    content.texts[0].text = {0, 0, 'x', 0};
    EXPECT_EQ(WriteQirMessage(content).Error().field, "texts[0].text");

    // The text is made valid again so that the next refusal can come only from the attributes.
    content.texts[0].text = {0, 0};
    content.withAttributes = true;
    // A 4-byte record has offsets 0 to 3, so 4 is the first one outside it.
    content.attributeOffsets = {4};
    content.attributeRecordBytes = 4;
    content.texts[0].attributes = {0, 0, 0, 0};
    EXPECT_EQ(WriteQirMessage(content).Error().field, "attributes[0].offset");

    content.attributeOffsets = {0};
    // The offset is good now, but the record has 1 byte where the content declares 4.
    content.texts[0].attributes = {0};
    EXPECT_EQ(WriteQirMessage(content).Error().field, "texts[0].attributes");
}

TEST(QirMessageTest, RepeatedLabelFindsTheFirst) {
    QirMessageContent content;
    TaggedTextWriter w;
    content.texts.push_back({"same", w.Finish(), -1, {}});
    content.texts.push_back({"same", w.Finish(), -1, {}});
    const auto bytes = WriteQirMessage(content);
    ASSERT_TRUE(bytes);
    // Both texts are kept in the file; the lookup table holds the lower index when a label occurs
    // twice.
    EXPECT_EQ(ReadQirMessage(*bytes)->indexByLabel.at("same"), 0);
}

}  // namespace
}  // namespace tavor::qir
