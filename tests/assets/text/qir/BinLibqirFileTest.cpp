/*
 * Builds message, project and flow content in memory, serialises it with the matching writer,
 * loads the bytes into a file object and queries that object. Loads by folder and file name go
 * through a loader function registered on the base class rather than on one object, so it is
 * shared between tests and has to be set or cleared explicitly. The getters are checked on hits
 * and on misses, where the answer is -1, 0, an empty value or an error result, depending on the
 * return type.
 */
#include "assets/text/qir/BinLibqirFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

namespace tavor::qir {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Finish adds a two-byte terminator, so the result holds two bytes per UTF-16 unit plus two: u"x"
// becomes 4 bytes.
Bytes PlainText(std::u16string_view chars) {
    TaggedTextWriter w;
    w.Chars(chars);
    return w.Finish();
}

// Callers must pass texts that the writer accepts, because the result is dereferenced directly.
// The style and attribute switches keep their defaults here; tests that need those sections fill a
// QirMessageContent themselves.
Bytes MessageFile(std::vector<QirMessageText> texts) {
    QirMessageContent content;
    content.texts = std::move(texts);
    return *WriteQirMessage(content);
}

// Files by "folder/file" for the resource loader; counts its calls.
class Resources {
public:
    // The registered lambda captures this, so the object must stay at its address and outlive
    // every load that a test makes through it.
    Resources() {
        BinLibqirFileBase::SetLoadResourceFunc([this](std::string_view folder, std::string_view file) {
            ++calls;
            const auto it = files.find(std::string(folder) + "/" + std::string(file));
            if (it == files.end()) {
                // A miss is an error result, not empty bytes. Load hands the code on, which is how
                // a test can expect NotFound from it.
                return Result<Bytes>(MakeError(ResultCode::NotFound, "no such resource", std::string(file)));
            }
            return Result<Bytes>(it->second);
        });
    }
    // The body runs before the members are destroyed, so the loader no longer refers to the map by
    // the time the map goes away.
    ~Resources() { BinLibqirFileBase::SetLoadResourceFunc({}); }

    std::map<std::string, Bytes> files;
    int calls = 0;
};

TEST(BinMsgFileTest, NeverLoadedAnswersAsEmpty) {
    BinMsgFile file;
    EXPECT_FALSE(file.IsFileLoaded());
    EXPECT_EQ(file.GetTextNum(), 0);
    EXPECT_EQ(file.GetText(0), std::nullopt);
    EXPECT_EQ(file.GetText("any"), std::nullopt);
    EXPECT_EQ(file.GetLabel(0), std::nullopt);
    EXPECT_EQ(file.GetTextIndex("any"), -1);
    EXPECT_EQ(file.GetTextSize(0), 0);
    EXPECT_EQ(file.GetStyle(0), -1);
    EXPECT_EQ(file.SearchMessageBlock("TEXT"), -1);
    EXPECT_EQ(file.GetAttributes(0), std::nullopt);
    // Dispose must be callable on an object that holds nothing, and more than once in a row.
    file.Dispose();
    file.Dispose();
    EXPECT_FALSE(file.IsFileLoaded());
}

TEST(BinMsgFileTest, LoadsThroughTheResourceLoader) {
    Resources resources;
    // The key has to equal folder, a slash and file, since the lambda joins its two arguments that
    // way before the lookup.
    resources.files["Quirewright/US/USen/Base_Error"] =
        MessageFile({{"ErrorCode_0001", PlainText(u"Canceled"), -1, {}}, {"", PlainText(u"x"), -1, {}}});
    BinMsgFile file;
    ASSERT_TRUE(file.Load("Quirewright/US/USen", "Base_Error"));
    EXPECT_EQ(resources.calls, 1);
    EXPECT_TRUE(file.IsFileLoaded());
    EXPECT_EQ(file.GetTextNum(), 2);
    EXPECT_EQ(file.GetLabel(0), "ErrorCode_0001");
    // A text without a label, and indexes outside the file.
    EXPECT_EQ(file.GetLabel(1), std::nullopt);
    EXPECT_EQ(file.GetLabel(2), std::nullopt);
    EXPECT_EQ(file.GetLabel(-1), std::nullopt);
    EXPECT_EQ(file.GetText(2), std::nullopt);
    EXPECT_EQ(file.GetTextIndex("ErrorCode_0001"), 0);
    const auto text = file.GetText("ErrorCode_0001");
    ASSERT_TRUE(text);
    EXPECT_EQ(Bytes(text->begin(), text->end()), PlainText(u"Canceled"));
    // Eight UTF-16 units take 16 bytes and the terminator 2, so the size counts bytes and includes
    // the terminator.
    EXPECT_EQ(file.GetTextSize(0), 18);
    // The file's blocks by name.
    EXPECT_EQ(file.SearchMessageBlock("TEXT"), 0);
    // The content was written without styles, so this block is absent from the file and the search
    // gives -1 rather than an empty block.
    EXPECT_EQ(file.SearchMessageBlock("TSY1"), -1);
    const auto block = file.GetBlockInfo("LABL");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->BlockName, "LABL");
    EXPECT_EQ(block->DataSize, block->Data.size());
}

TEST(BinMsgFileTest, FailuresLeaveTheObjectEmpty) {
    Resources resources;
    resources.files["f/good"] = MessageFile({{"a", PlainText(u"A"), -1, {}}});
    // The magic is right, but four bytes are shorter than the 16-byte header, so the failure is
    // reported on the header and not on the magic.
    resources.files["f/bad"] = {'T', 'Q', 'M', 'S'};
    BinMsgFile file;
    ASSERT_TRUE(file.Load("f", "good"));
    // Loading again releases what was held, also when the new file fails.
    const auto missing = file.Load("f", "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().code, ResultCode::NotFound);
    EXPECT_FALSE(file.IsFileLoaded());
    EXPECT_EQ(file.GetText(0), std::nullopt);

    ASSERT_TRUE(file.Load("f", "good"));
    const auto bad = file.Load("f", "bad");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().field, "header");
    EXPECT_FALSE(file.IsFileLoaded());

    // The object stays usable for further loads.
    ASSERT_TRUE(file.Load(resources.files["f/good"]));
    EXPECT_EQ(file.GetTextIndex("a"), 0);
    file.Dispose();
    EXPECT_FALSE(file.IsFileLoaded());
    EXPECT_EQ(file.GetTextNum(), 0);
}

TEST(BinMsgFileTest, WithoutALoaderLoadFails) {
    // Clearing first makes the test independent of whatever ran before it, as the loader is shared
    // state. The error then carries the joined path as its field.
    BinLibqirFileBase::SetLoadResourceFunc({});
    BinMsgFile file;
    const auto r = file.Load("Quirewright", "tavor");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Error().field, "Quirewright/tavor");
}

TEST(BinMsgFileTest, LoadsATextAssetsBytes) {
    const auto bytes = MessageFile({{"k", PlainText(u"v"), -1, {}}});
    BinMsgFile file;
    // The string is built from a range, not from a C string, so the zero bytes inside the file are
    // kept.
    ASSERT_TRUE(file.Load(std::string(bytes.begin(), bytes.end())));
    EXPECT_EQ(file.GetTextIndex("k"), 0);
}

TEST(BinMsgFileTest, StylesAndTypedAttributes) {
    QirMessageContent content;
    content.withStyles = true;
    content.withAttributes = true;
    // u8, s16, u32, f32, f64, string, list.
    content.attributeOffsets = {0, 1, 3, 7, 11, 19, 23};
    content.attributeRecordBytes = 24;
    // The result is the text's offset within the shared attribute texts, which is what a string
    // attribute stores in the record.
    const auto name = AppendAttributeText(content, u"Nurse \u00e9");
    Bytes record(24, 0);
    record[0] = 200;
    record[1] = 0xFE, record[2] = 0xFF;                                    // -2
    record[3] = 0x78, record[4] = 0x56, record[5] = 0x34, record[6] = 0x12;  // 0x12345678
    // The float's bits are stored low byte first: 1.5f is 0x3FC00000, so bytes 7 to 10 become 00
    // 00 C0 3F.
    const auto f = std::bit_cast<std::uint32_t>(1.5f);
    for (int i = 0; i < 4; ++i) record[7 + i] = static_cast<std::uint8_t>(f >> (8 * i));
    const auto d = std::bit_cast<std::uint64_t>(-0.25);
    for (int i = 0; i < 8; ++i) record[11 + i] = static_cast<std::uint8_t>(d >> (8 * i));
    // Only the low byte of the four-byte offset is set; the other three stay zero, which is enough
    // while the offset is below 256.
    record[19] = static_cast<std::uint8_t>(name);
    record[23] = 1;
    content.texts.push_back({"t", PlainText(u"x"), 4, record});
    BinMsgFile file;
    ASSERT_TRUE(file.Load(*WriteQirMessage(content)));

    EXPECT_EQ(file.GetStyle(0), 4);
    EXPECT_EQ(file.GetStyle("t"), 4);
    EXPECT_EQ(file.GetAttributeSize(), 24);
    const auto attrs = file.GetAttributes("t");
    ASSERT_TRUE(attrs);
    EXPECT_EQ(*file.GetUInt8Attribute(*attrs, 0), 200);
    // The same byte read as signed: 200 - 256 = -56. The getter chosen decides the interpretation,
    // as the message file holds offsets but no types.
    EXPECT_EQ(*file.GetInt8Attribute(*attrs, 0), -56);
    EXPECT_EQ(*file.GetInt16Attribute(*attrs, 1), -2);
    EXPECT_EQ(*file.GetUInt32Attribute(*attrs, 2), 0x12345678u);
    EXPECT_EQ(*file.GetFloatAttribute(*attrs, 3), 1.5f);
    EXPECT_EQ(*file.GetDoubleAttribute(*attrs, 4), -0.25);
    EXPECT_EQ(*file.GetStringAttribute(*attrs, 5), "Nurse \u00e9");
    EXPECT_EQ(*file.GetListAttribute(*attrs, 6), 1);

    // An attribute the file does not have, a value past the record, a
    // string offset outside the texts.
    EXPECT_EQ(file.GetUInt8Attribute(*attrs, 7).Error().code, ResultCode::NotFound);
    // Attribute 6 starts at 23, so an eight-byte double would end at 31 in a 24-byte record.
    EXPECT_EQ(file.GetDoubleAttribute(*attrs, 6).Error().code, ResultCode::Truncated);
    // The value occupies bytes 3 to 6 and needs seven bytes of record, but the span has five.
    EXPECT_EQ(file.GetInt32Attribute(std::span(*attrs).first(5), 2).Error().code, ResultCode::Truncated);
    auto broken = *attrs;
    // The texts take 16 bytes here, seven characters and a terminator at two bytes each, so offset
    // 200 lies outside them.
    broken[19] = 200;
    EXPECT_EQ(file.GetStringAttribute(broken, 5).Error().code, ResultCode::OutOfRange);
    EXPECT_EQ(file.GetAttrFilteredOffset(6), 23);
    EXPECT_EQ(file.GetAttrFilteredOffset(7), -1);
}

TEST(BinPrjFileTest, AnswersFromItsTables) {
    QirProject p;
    p.colors = {{"Red", {255, 0, 0, 255}}};
    p.contents = {"Base_Error"};
    p.attributes = {{"mood", LibqirType::List, 4, {"calm", "angry"}}};
    p.tagGroups = {{"System", {{"Size", {{"percent", LibqirType::U16, {"x"}}}}}}};
    p.styles = {{"Default", 600, 3, 1, 2}};
    BinPrjFile file;
    // Before a load the tables count as empty, and a type query answers Unknown.
    EXPECT_EQ(file.GetColorNum(), 0);
    EXPECT_EQ(file.GetAttrType(0), LibqirType::Unknown);
    ASSERT_TRUE(file.Load(*WriteQirProject(p)));
    EXPECT_EQ(file.SearchProjectBlock("COLR"), 0);
    EXPECT_EQ(file.GetColorNum(), 1);
    EXPECT_EQ(file.GetColorIndex("Red"), 0);
    EXPECT_EQ(file.GetColorIndex("Blue"), -1);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(file.GetColor("Red"), (LQIRColor{255, 0, 0, 255}));
    EXPECT_EQ(file.GetColor(1), std::nullopt);
    EXPECT_EQ(file.GetContentsNum(), 1);
    EXPECT_EQ(file.GetContentPath(0), "Base_Error");
    EXPECT_EQ(file.GetAttrNum(), 1);
    EXPECT_EQ(file.GetAttrType("mood"), LibqirType::List);
    EXPECT_EQ(file.GetAttrOffset("mood"), 4);
    EXPECT_EQ(file.GetAttrListItemNum(0), 2);
    EXPECT_EQ(file.GetAttrListItemName("mood", 1), "angry");
    EXPECT_EQ(file.GetAttrListItemName(0, 2), std::nullopt);
    EXPECT_EQ(file.GetTagGroupNum(), 1);
    EXPECT_EQ(file.GetTagGroupName(0), "System");
    EXPECT_EQ(file.GetTagNum(0), 1);
    // A group index outside the table gives a count of 0, so a loop over its tags simply does not
    // run.
    EXPECT_EQ(file.GetTagNum(1), 0);
    EXPECT_EQ(file.GetTagName(0, 0), "Size");
    EXPECT_EQ(file.GetTagParamNum(0, 0), 1);
    EXPECT_EQ(file.GetTagParamName(0, 0, 0), "percent");
    EXPECT_EQ(file.GetTagParamType(0, 0, 0), LibqirType::U16);
    // The items belong to a U16 parameter: they are stored and counted whatever the parameter's
    // type is.
    EXPECT_EQ(file.GetTagListItemNum(0, 0, 0), 1);
    EXPECT_EQ(file.GetTagListItemName(0, 0, 0, 0), "x");
    EXPECT_EQ(file.GetStyleNum(), 1);
    EXPECT_EQ(file.GetStyleIndex("Default"), 0);
    EXPECT_EQ(file.GetRegionWidth("Default"), 600);
    EXPECT_EQ(file.GetLineNum(0), 3);
    EXPECT_EQ(file.GetFontIndex(0), 1);
    EXPECT_EQ(file.GetBaseColorIndex("Default"), 2);
    // An unknown style name gives an empty value here, unlike the index lookups, which give -1.
    EXPECT_EQ(file.GetBaseColorIndex("None"), std::nullopt);
}

TEST(BinFlwFileTest, AnswersFromItsNodes) {
    QirFlow flow;
    LQIRFlowNodeData branch;
    branch.NodeType = LQIRFlowNodeType::Branch;
    // Rawdata2 is the number of cases and Rawdata3 the position of the first one in the shared
    // list. With 2 and 1 the node owns positions 1 and 2, so the leading 0 in the list is not part
    // of its answer.
    branch.Rawdata2 = 2;
    branch.Rawdata3 = 1;
    LQIRFlowNodeData end;
    end.NodeType = LQIRFlowNodeType::Message;
    end.Rawdata0 = kNoFlowNode;
    end.ParamType = LQIRFlowParamType::Text;
    // AddParamText stores the string in the flow and returns its offset, so the node holds a
    // number that has meaning only together with this flow's texts.
    end.ParamValue = flow.AddParamText("bye");
    flow.nodes = {branch, end};
    flow.cases = {0, 1, 1};
    flow.entries = {{"start", 0}};
    BinFlwFile file;
    EXPECT_EQ(file.GetNodeNum(), 0);
    ASSERT_TRUE(file.Load(*WriteQirFlow(flow)));
    EXPECT_EQ(file.GetNodeNum(), 2);
    EXPECT_EQ(file.GetEntryNodeIndex("start"), 0);
    EXPECT_EQ(file.GetEntryNodeIndex("other"), -1);
    EXPECT_EQ(file.GetNodeData(1), end);
    EXPECT_EQ(file.GetNodeData(2), std::nullopt);
    EXPECT_EQ(file.GetCaseIndexesFromBranchNode(0), (std::vector<std::uint16_t>{1, 1}));
    // Node 1 is a message node and owns no cases, so the answer is an empty list.
    EXPECT_TRUE(file.GetCaseIndexesFromBranchNode(1).empty());
    EXPECT_EQ(file.GetFlowParamText(end.ParamValue), "bye");
}

}  // namespace
}  // namespace tavor::qir
