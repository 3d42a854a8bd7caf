/*
 * Pins the binary layout of a bundle by comparing hand-assembled bytes with the matching content
 * objects, in both directions. Bytes builds the expected files without calling the writer, so a
 * mistake shared by reader and writer still shows as a difference. Two parameterised tables then
 * cover refusals: the reading table checks error code, field path and byte offset, and the writing
 * table checks the field path. The nesting limit is probed from both sides, and the last test
 * fixes the text form of a bundle's hash.
 */
#include "assets/bundle/format/AssetBundleFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tavor::test {
namespace {

// Hand-written little-endian bytes.
struct Bytes {
    // The append methods return the same object, so a file is written as one chain in layout
    // order. The length of out at any point is the offset of the next field.
    std::string out;
    Bytes& u8(std::uint8_t v) {
        out.push_back(static_cast<char>(v));
        return *this;
    }
    // The low byte goes first: 500 is 0x01F4 and becomes F4 01. u32 builds on this with the low
    // half first, so 1500 becomes DC 05 00 00.
    Bytes& u16(std::uint16_t v) { return u8(v & 0xff).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    Bytes& raw(std::string_view s) {
        out += s;
        return *this;
    }
    // A name is a 16-bit byte count followed by its bytes with no terminator, so "a" takes three
    // bytes. The count is cut to 16 bits, so names passed here must not exceed 65535 bytes.
    Bytes& name(std::string_view s) { return u16(static_cast<std::uint16_t>(s.size())).raw(s); }
};

// Four magic bytes, the version and the asset count make 8 bytes, which is why the first record
// starts at offset 8 in the tables below. The count is written as given and is not tied to the
// records appended later.
Bytes Header(std::uint16_t count) { return Bytes().raw("TVBN").u16(1).u16(count); }

// The root shows sprite "s", which has to exist in the same bundle or reading fails with NotFound.
// The label is inactive and has text but no sprite, so the two nodes exercise different flag bits.
AssetBundleContent GoldenContent() {
    BundleTemplateNode label{"Label", false, std::nullopt, std::string("Go"), {}};
    BundleTemplateNode root{"Root", true, std::string("s"), std::nullopt, {label}};
    return AssetBundleContent{{
        {"a", BundleText{"hi"}},
        {"s", BundleSprite{2, 3, 500, 500, 100}},
        {"c", BundleAudioClip{1500}},
        {"t", root},
    }};
}

// The payload lengths are worked out by hand. For the template, Root takes 1 + 6 + 3 + 2 = 12
// bytes (flags, name, sprite, child count) and Label takes 1 + 7 + 6 + 2 = 16, giving 28. Flags
// 0x03 combine active (0x01) and sprite (0x02), while 0x04 marks text. Changing any string means
// recomputing the length in front of it.
std::string GoldenBytes() {
    return Header(4)
        .u8(3).name("a").u32(2).raw("hi")
        .u8(2).name("s").u32(14).u32(2).u32(3).u16(500).u16(500).u16(100)
        .u8(4).name("c").u32(4).u32(1500)
        .u8(1).name("t").u32(28)
        .u8(0x03).name("Root").name("s").u16(1)
        .u8(0x04).name("Label").u32(2).raw("Go").u16(0)
        .out;
}

// The writer gets GoldenContent() and not the content just read, so the two directions are checked
// independently.
TEST(AssetBundleFileTest, GoldenBundleReadsAndWritesByteForByte) {
    auto read = ReadAssetBundle(GoldenBytes());
    ASSERT_TRUE(read) << read.Error().Describe();
    EXPECT_EQ(*read, GoldenContent());
    EXPECT_EQ(read->assets[3].kind(), BundleAssetKind::Template);

    auto written = WriteAssetBundle(GoldenContent());
    ASSERT_TRUE(written) << written.Error().Describe();
    EXPECT_EQ(*written, GoldenBytes());
}

// A material and a node with a component, as the layout writes them.
AssetBundleContent MaterialContent() {
    // The three lists are colours, floats and textures, in the order they are written. The node
    // has neither sprite nor text, which leaves the active and component bits in its flags.
    BundleMaterial m{"S", {{"_Color", BundleColor{255, 0, 16, 128}}}, {{"_O", 0.5f}}, {{"_T", "tex", 4, 2}}};
    BundleTemplateNode root{"R", true, std::nullopt, std::nullopt, {}, {{"Animator", "{}"}}};
    return AssetBundleContent{{{"m", m}, {"t", root}}};
}

// The material's 46 bytes are 3 for "S", 14 for the colours, 10 for the floats and 19 for the
// textures, each list including its 2-byte count. 0x3F000000 is the bit pattern of 0.5f. In the
// node, flag 0x08 announces a component list, which stands before the child count.
std::string MaterialBytes() {
    return Header(2)
        .u8(5).name("m").u32(46)
        .name("S")
        .u16(1).name("_Color").u8(255).u8(0).u8(16).u8(128)
        .u16(1).name("_O").u32(0x3F000000)
        .u16(1).name("_T").name("tex").u32(4).u32(2)
        .u8(1).name("t").u32(24)
        .u8(0x09).name("R").u16(1).name("Animator").u32(2).raw("{}").u16(0)
        .out;
}

TEST(AssetBundleFileTest, MaterialsAndNodeComponentsReadAndWriteByteForByte) {
    auto read = ReadAssetBundle(MaterialBytes());
    ASSERT_TRUE(read) << read.Error().Describe();
    EXPECT_EQ(*read, MaterialContent());
    EXPECT_EQ(read->assets[0].kind(), BundleAssetKind::Material);
    auto written = WriteAssetBundle(MaterialContent());
    ASSERT_TRUE(written) << written.Error().Describe();
    EXPECT_EQ(*written, MaterialBytes());
}

TEST(AssetBundleFileTest, SpriteAndTextMayShareANameAndAnEmptyBundleIsValid) {
    // Names need to be unique within one kind, not across the bundle, so a lookup takes both kind
    // and name. A second asset of the same kind and name is refused in both tables below.
    AssetBundleContent content{{{"icon", BundleText{"x"}}, {"icon", BundleSprite{1, 1, 0, 1000, 1}}}};
    auto written = WriteAssetBundle(content);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadAssetBundle(*written).Value(), content);
    EXPECT_NE(content.Find(BundleAssetKind::Sprite, "icon"), nullptr);
    EXPECT_EQ(content.Find(BundleAssetKind::AudioClip, "icon"), nullptr);

    // Eight header bytes with a count of zero are a complete file.
    EXPECT_EQ(ReadAssetBundle(Header(0).out).Value(), AssetBundleContent{});
}

// Builds a chain in which each node but the last has one child. A node is 6 bytes: flags, the
// 3-byte name "n" and the child count. Two levels give counts 1 and 0 and a 12-byte payload.
std::string DeepTemplate(int levels) {
    Bytes nodes;
    for (int i = 0; i < levels; ++i) nodes.u8(1).name("n").u16(i + 1 < levels ? 1 : 0);
    return Header(1).u8(1).name("t").u32(static_cast<std::uint32_t>(nodes.out.size())).raw(nodes.out).out;
}

// One damaged file and the exact error it must give. The offset is the position where the failing
// field or record starts, counted from the start of the file.
struct BadFile {
    const char* id;
    std::string bytes;
    ResultCode code;
    std::string field;
    std::size_t offset;
    // GoogleTest finds this by argument-dependent lookup and prints the id in place of the raw
    // bytes.
    friend void PrintTo(const BadFile& row, std::ostream* os) { *os << row.id; }
};

class AssetBundleFileRefusal : public ::testing::TestWithParam<BadFile> {};

TEST_P(AssetBundleFileRefusal, SaysWhichFieldFailedAndWhere) {
    auto read = ReadAssetBundle(GetParam().bytes);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error().code, GetParam().code) << read.Error().Describe();
    EXPECT_EQ(read.Error().field, GetParam().field) << read.Error().Describe();
    EXPECT_EQ(read.Error().offset, GetParam().offset) << read.Error().Describe();
}

// With a one-letter asset name the payload begins at 8 + 1 + 3 + 4 = 16. A bad name is reported at
// its length (9), but one running past the end at its text (11). Faults of a whole record, such as
// a repeated asset or a missing sprite, point at the record's start. Payload lengths in these rows
// are correct unless the length itself is under test, otherwise another check could answer first.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetBundleFileRefusal,
    ::testing::Values(
        BadFile{"Empty", "", ResultCode::Truncated, "magic", 0},
        BadFile{"NotABundle", "PK\x03\x04 zip", ResultCode::Malformed, "magic", 0},
        BadFile{"Version2", Bytes().raw("TVBN").u16(2).u16(0).out, ResultCode::Unsupported, "version", 4},
        BadFile{"TooManyAssets", Bytes().raw("TVBN").u16(1).u16(4097).out, ResultCode::OutOfRange, "assetCount", 6},
        BadFile{"CountWithoutRecords", Header(1).out, ResultCode::Truncated, "assets[0].kind", 8},
        BadFile{"UnknownKind", Header(1).u8(9).name("a").u32(0).out, ResultCode::Malformed, "assets[0].kind", 8},
        BadFile{"EmptyName", Header(1).u8(3).name("").u32(0).out, ResultCode::Malformed, "assets[0].name", 9},
        BadFile{"ControlByteInName", Header(1).u8(3).name("a\nb").u32(0).out, ResultCode::Malformed,
                "assets[0].name", 9},
        BadFile{"NameRunsPastEnd", Header(1).u8(3).u16(40).raw("abc").out, ResultCode::Truncated, "assets[0].name",
                11},
        BadFile{"PayloadRunsPastEnd", Header(1).u8(3).name("a").u32(100).raw("short").out, ResultCode::Truncated,
                "assets[0].payload", 16},
        BadFile{"SpritePayloadOfWrongLength", Header(1).u8(2).name("s").u32(13).raw(std::string(13, '\0')).out,
                ResultCode::Malformed, "assets[0].payload", 16},
        BadFile{"SpriteTooWide",
                Header(1).u8(2).name("s").u32(14).u32(16385).u32(1).u16(500).u16(500).u16(100).out,
                ResultCode::OutOfRange, "assets[0].sprite", 16},
        BadFile{"SpriteWithoutPixelsPerUnit",
                Header(1).u8(2).name("s").u32(14).u32(1).u32(1).u16(500).u16(500).u16(0).out,
                ResultCode::OutOfRange, "assets[0].sprite", 16},
        BadFile{"ClipLongerThanADay", Header(1).u8(4).name("c").u32(4).u32(86'400'001).out, ResultCode::OutOfRange,
                "assets[0].length", 16},
        BadFile{"BytesAfterTheLastAsset", Header(1).u8(3).name("a").u32(1).raw("x").raw("!").out,
                ResultCode::Malformed, "end", 17},
        BadFile{"RepeatedTextAsset", Header(2).u8(3).name("a").u32(0).u8(3).name("a").u32(0).out,
                ResultCode::Malformed, "assets[1]", 16},
        BadFile{"TemplateShowsAMissingSprite",
                Header(1).u8(1).name("t").u32(12).u8(0x03).name("R").name("nope").u16(0).out, ResultCode::NotFound,
                "assets[0]", 8},
        BadFile{"TemplateFlagsUnknown", Header(1).u8(1).name("t").u32(6).u8(0x80).name("R").u16(0).out,
                ResultCode::Malformed, "assets[0].template.flags", 16},
        BadFile{"ComponentFlagWithoutComponents",
                Header(1).u8(1).name("t").u32(8).u8(0x09).name("R").u16(0).u16(0).out, ResultCode::OutOfRange,
                "assets[0].template.components", 20},
        BadFile{"ComponentSettingsRunPastTheEnd",
                Header(1).u8(1).name("t").u32(15).u8(0x09).name("R").u16(1).name("A").u32(50).raw("{}").out,
                ResultCode::Truncated, "assets[0].template.components[0].settings", 29},
        BadFile{"MaterialFloatNotFinite",
                Header(1).u8(5).name("m").u32(17).name("S").u16(0).u16(1).name("_O").u32(0x7FC00000).u16(0).out,
                ResultCode::Malformed, "assets[0].material", 16},
        BadFile{"MaterialRepeatsAColour",
                Header(1).u8(5).name("m").u32(25).name("S").u16(2).name("_C").u32(0).name("_C").u32(0).u16(0).u16(0)
                    .out,
                ResultCode::Malformed, "assets[0].material", 16},
        BadFile{"MaterialTextureTooLarge",
                Header(1).u8(5).name("m").u32(24).name("S").u16(0).u16(0).u16(1).name("_T").name("x").u32(16385)
                    .u32(1).out,
                ResultCode::Malformed, "assets[0].material", 16},
        BadFile{"MaterialShorterThanItsPayload",
                Header(1).u8(5).name("m").u32(11).name("S").u16(0).u16(0).u16(0).raw("xx").out,
                ResultCode::Malformed, "assets[0].payload", 16},
        BadFile{"TemplateShorterThanItsPayload",
                Header(1).u8(1).name("t").u32(8).u8(0x01).name("R").u16(0).raw("xx").out, ResultCode::Malformed,
                "assets[0].payload", 16},
        BadFile{"TemplateNestedTooDeep", DeepTemplate(33), ResultCode::OutOfRange,
                "assets[0].template" + [] {
                    std::string path;
                    // The node at index 31 is the 32nd level, and its child count would open a
                    // 33rd. It starts at 16 + 31 * 6 = 202 and its child count lies 4 bytes
                    // further on, at 206.
                    for (int i = 0; i < 31; ++i) path += ".children[0]";
                    return path;
                }() + ".children",
                16 + 31 * 6 + 4}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.id); });

// The accepted side of the limit; 33 levels are refused in the table above.
TEST(AssetBundleFileTest, ThirtyTwoLevelsOfTemplateAreAllowed) {
    auto read = ReadAssetBundle(DeepTemplate(32));
    EXPECT_TRUE(read) << read.Error().Describe();
}

// Content the writer must refuse. There is no file yet, so a row holds a field path but no offset.
struct BadContent {
    const char* id;
    AssetBundleContent content;
    std::string field;
    friend void PrintTo(const BadContent& row, std::ostream* os) { *os << row.id; }
};

class AssetBundleWriteRefusal : public ::testing::TestWithParam<BadContent> {};

TEST_P(AssetBundleWriteRefusal, ContentThatWouldNotReadBackIsRefused) {
    auto written = WriteAssetBundle(GetParam().content);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.Error().field, GetParam().field) << written.Error().Describe();
}

// Builds from the innermost node outwards, copying the chain so far into a new parent on each
// pass. Chain(33) makes 32 passes; a value of 1 or less gives a single node.
BundleTemplateNode Chain(int levels) {
    BundleTemplateNode node{"n", true, std::nullopt, std::nullopt, {}};
    for (int i = 1; i < levels; ++i) node = BundleTemplateNode{"n", true, std::nullopt, std::nullopt, {node}};
    return node;
}

// The field paths mostly follow the reader's, but an overlong clip is reported as "clip" here and
// as "length" when read. The RepeatedSprite row relies on BundleSprite's default values being in
// range, or the error would name the first sprite instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetBundleWriteRefusal,
    ::testing::Values(
        BadContent{"EmptyAssetName", {{{"", BundleText{}}}}, "assets[0].name"},
        BadContent{"RepeatedSprite", {{{"s", BundleSprite{1, 1}}, {"s", BundleSprite{2, 2}}}}, "assets[1]"},
        BadContent{"SpriteOutOfRange", {{{"s", BundleSprite{1, 1, 1001, 0, 100}}}}, "assets[0].sprite"},
        BadContent{"ClipOutOfRange", {{{"c", BundleAudioClip{kMaxClipMilliseconds + 1}}}}, "assets[0].clip"},
        BadContent{"MissingSprite", {{{"t", BundleTemplateNode{"R", true, std::string("x"), std::nullopt, {}}}}},
                   "assets[0]"},
        BadContent{"NodeWithoutName", {{{"t", BundleTemplateNode{"", true, std::nullopt, std::nullopt, {}}}}},
                   "assets[0].template.name"},
        BadContent{"ComponentWithoutType",
                   {{{"t", BundleTemplateNode{"R", true, std::nullopt, std::nullopt, {}, {{"", "{}"}}}}}},
                   "assets[0].template.components[0].type"},
        BadContent{"MaterialWithoutShader", {{{"m", BundleMaterial{}}}}, "assets[0].material"},
        BadContent{"MaterialFloatNotANumber",
                   {{{"m", BundleMaterial{"S", {}, {{"_O", std::numeric_limits<float>::infinity()}}, {}}}}},
                   "assets[0].material"},
        BadContent{"TooDeep", {{{"t", Chain(33)}}}, [] {
                       std::string path = "assets[0].template";
                       for (int i = 0; i < 31; ++i) path += ".children[0]";
                       return path + ".children";
                   }()}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.id); });

// The text keeps 32 of the 40 hexadecimal digits, that is 16 of the 20 bytes; for "abc" the
// trailing 9cd0d89d is dropped.
TEST(AssetBundleFileTest, HashTextIsTheFirstHalfOfTheSha1InLowerCaseHex) {
    // SHA-1("abc") = a9993e364706816aba3e25717850c26c9cd0d89d
    EXPECT_EQ(BundleHashText("abc"), "a9993e364706816aba3e25717850c26c");
}

}  // namespace
}  // namespace tavor::test
