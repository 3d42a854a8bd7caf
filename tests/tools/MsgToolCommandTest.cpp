/*
 * Runs the message tool in-process with argument lists and checks its exit status, its printed
 * messages and the files it writes. JSON sources go into a scratch folder, are built into binary
 * files, and those files are loaded again with the reader from the assets code or printed back to
 * JSON and rebuilt. Refusals are compared as whole messages, so the wording and the path to the
 * faulty value are part of what is pinned here. One test skips the command and calls PrintFile and
 * BuildFile on bytes made in memory, because it needs a layout that the named JSON form does not
 * produce.
 */
#include "MsgToolCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MsgToolJson.h"
#include "ToolTestFiles.h"
#include "assets/text/qir/BinLibqirFile.h"
#include "assets/text/tags/QirTagProcessor.h"

namespace tavor::msgtool {
namespace {

using test::CommandRun;
using Bytes = std::vector<std::uint8_t>;

// Status, standard output and error text of a run come back together, so a test can check a
// refusal and the absence of output from the same call.
CommandRun MsgTool(const std::vector<std::string>& args) { return test::RunCommand(RunMsgToolCommand, args); }

// A file that cannot be opened gives an empty vector rather than an error, so the round-trip test
// asserts the status of both builds before it compares their bytes.
Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "(none)" stands for a label the file does not hold and "" for a label whose text is empty. The
// message set test relies on that difference.
std::string Processed(qir::BinMsgFile& file, const char* label) {
    const auto text = file.GetText(label);
    if (!text) return "(none)";
    return qir::QirTagProcessor(*text).RichText();
}

// The order of the attribute list fixes the column numbers used by the readers below: speaker is
// 0, mood is 1, volume is 2. The three texts differ on purpose: the first has everything, the
// second lacks style and attributes, and the third lacks even a label and can be reached by index
// only.
const char* kMessage = R"({
  "kind": "message",
  "attributes": [{"name": "speaker", "type": "String"}, {"name": "mood", "type": "List", "items": ["calm", "angry"]},
                 {"name": "volume", "type": "F32"}],
  "texts": [
    {"label": "greeting", "style": 1, "text": ["Hi ", {"tag": "String.UserName", "var": 0}, "! ",
      {"tag": "Color", "rgba": "#FF0000"}, "Red", {"tag": "Color", "rgba": "#000000ff"},
      {"tag": "Size", "percent": 150}, "big", {"tag": "PageBreak"}, {"tag": "Ruby", "parentLength": 1, "ruby": "x"},
      {"tag": "String.Lowercase"}, "Low", {"tag": "Time.Date", "pattern": "YYYY"}, {"tag": "ShiftIn"},
      {"tag": "Raw", "group": 9, "number": 1, "params": "0a0b"}],
     "attributes": {"speaker": "Nurse", "mood": "angry", "volume": 0.5}},
    {"label": "plain", "text": "just text"},
    {"text": ""}
  ]
})";

TEST(MsgToolCommandTest, BuildsAMessageFileTheReaderAndProcessorTake) {
    test::ScratchDir dir;
    const auto source = dir.Write("m.json", kMessage);
    const auto out = dir.Path("m.bytes");
    const auto run = MsgTool({"build", source, out});
    ASSERT_EQ(run.status, 0) << run.err;
    // The byte count is taken from the written file, so a change of layout does not break this
    // line; the count of 3 texts is fixed by the source.
    EXPECT_EQ(run.out, out + ": " + std::to_string(FileBytes(out).size()) + " bytes, message file, 3 texts\n");

    qir::BinMsgFile file;
    ASSERT_TRUE(file.Load(FileBytes(out)));
    // Traced through the source: variable 0 shows as {0}, a colour without alpha gets ff, and
    // opaque black closes the colour instead of opening a new one. The size tag stays open because
    // nothing ends it. The page break turns into a newline, the lowercase tag makes "Low" into
    // "low", and the date tag shows its pattern. Ruby, ShiftIn and the raw tag of group 9 add
    // nothing to the text.
    EXPECT_EQ(Processed(file, "greeting"), "Hi {0}! <color=#ff0000ff>Red</color><size=150%>big\nlowYYYY");
    EXPECT_EQ(Processed(file, "plain"), "just text");
    // An empty text still has a size of 2, not 0.
    EXPECT_EQ(file.GetTextSize(2), 2);
    EXPECT_EQ(file.GetLabel(2), std::nullopt);
    EXPECT_EQ(file.GetStyle("greeting"), 1);
    // -1 is the value for no style, which is also why the source may give -1 but nothing lower.
    EXPECT_EQ(file.GetStyle("plain"), -1);
    const auto attrs = file.GetAttributes("greeting");
    ASSERT_TRUE(attrs);
    EXPECT_EQ(*file.GetStringAttribute(*attrs, 0), "Nurse");
    // A list attribute is read as the position of its item: "angry" is the second of calm and
    // angry, so 1.
    EXPECT_EQ(*file.GetListAttribute(*attrs, 1), 1);
    // 0.5 has an exact binary form, so comparing floats for equality holds here.
    EXPECT_EQ(*file.GetFloatAttribute(*attrs, 2), 0.5f);
    // Absent attributes are zero, an absent string the empty one.
    const auto plain = file.GetAttributes("plain");
    EXPECT_EQ(*file.GetStringAttribute(*plain, 0), "");
}

// The comparison is between the two binary files, not between the JSON texts, since the printed
// JSON need not have the spacing or key order of the source. Anything print drops or alters shows
// up as a byte difference after the second build.
TEST(MsgToolCommandTest, PrintBuildsBackIntoTheSameBytes) {
    test::ScratchDir dir;
    // The nodes cover a branch with two cases, links that end in null, a text parameter and a
    // number parameter. 65537 needs more than 16 bits; cut to 16 it would come back as 1.
    const char* flow = R"({"kind": "flow", "entries": [{"label": "start", "node": 0}], "nodes": [
        {"type": "Entry", "next": 1},
        {"type": "Branch", "query": 3, "cases": [2, 3]},
        {"type": "Message", "next": null, "file": 1, "text": 4, "param": {"type": "Text", "text": "hello"}},
        {"type": "Event", "next": 4, "event": 9, "param": {"type": "B22", "value": 65537}},
        {"type": "Jump", "next": null, "file": 2, "reserved": 5}]})";
    // The colour has alpha 80 rather than ff, so an alpha replaced by the opaque default on the
    // way would be noticed.
    const char* project = R"({"kind": "project", "colors": [{"name": "Red", "rgba": "#ff000080"}],
        "contents": ["Base_Error"], "attributes": [{"name": "mood", "type": "List", "offset": 2, "items": ["a"]}],
        "tagGroups": [{"name": "System", "tags": [{"name": "Size", "params": [{"name": "percent", "type": "U16"}]}]}],
        "styles": [{"name": "Default", "regionWidth": 600, "lineNum": 3}]})";
    // The first row spells out std::pair so that the element type of the list can be deduced; the
    // braces of the other rows give no type by themselves.
    for (const auto& [name, source] : {std::pair{"message", kMessage}, {"flow", flow}, {"project", project}}) {
        const auto built = dir.Path(std::string(name) + ".bytes");
        ASSERT_EQ(MsgTool({"build", dir.Write(std::string(name) + ".json", source), built}).status, 0) << name;
        const auto printed = dir.Path(std::string(name) + "-printed.json");
        ASSERT_EQ(MsgTool({"print", built, printed}).status, 0) << name;
        const auto again = dir.Path(std::string(name) + "-again.bytes");
        // The second build reads the printed file, not the source, so it also proves that print
        // writes something build accepts.
        const auto run = MsgTool({"build", printed, again});
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(FileBytes(again), FileBytes(built)) << name;
    }
    // Printing to the standard output.
    const auto shown = MsgTool({"print", dir.Path("flow.bytes")});
    ASSERT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("\"text\": \"hello\""), std::string::npos) << shown.out;
}

TEST(MsgToolCommandTest, FlowsLaidOutOtherwisePrintTheirListsAsTheyStand) {
    // Cases shared by two branches and a text used twice: not the layout the
    // named form rebuilds, so print keeps the lists.
    qir::QirFlow flow;
    qir::LQIRFlowNodeData branch;
    // This one value is put into the flow twice, so both branches refer to the same stretch of the
    // case list.
    branch.NodeType = qir::LQIRFlowNodeType::Branch;
    branch.Rawdata2 = 1;
    qir::LQIRFlowNodeData event;
    event.NodeType = qir::LQIRFlowNodeType::Event;
    event.Rawdata0 = qir::kNoFlowNode;
    event.ParamType = qir::LQIRFlowParamType::Text;
    // The text is added once and its value is copied with the event into two nodes, which gives
    // the doubly used text.
    event.ParamValue = flow.AddParamText("go");
    flow.nodes = {branch, branch, event, event};
    // The single case leads to node 2, the first of the two events.
    flow.cases = {2};
    const auto bytes = *qir::WriteQirFlow(flow);
    // PrintFile and BuildFile work on bytes and JSON in memory, so no scratch folder is needed
    // here.
    const auto json = PrintFile(bytes);
    ASSERT_TRUE(json);
    // The presence of these two keys shows that print fell back to the list form. The byte
    // comparison at the end then shows that build can read that form without rearranging it.
    EXPECT_TRUE(json->contains("cases"));
    EXPECT_TRUE(json->contains("paramTexts"));
    const auto again = BuildFile(*json);
    ASSERT_TRUE(again) << again.Error().Describe();
    EXPECT_EQ(*again, bytes);
}

TEST(MsgToolCommandTest, BuildSetWritesOneFilePerFolder) {
    test::ScratchDir dir;
    // The raw string needs its own delimiter j: the folder name KR/KRko(Dev) is followed by a
    // quote, and that pair of characters would end a plain raw string in the middle of the JSON.
    const auto source = dir.Write("set.json", R"j({"kind": "messageSet", "name": "Popup_Test",
        "folders": {"KR/KRko": "ko", "KR/KRko(Dev)": "ko", "US/USen": "en", "EU/EUfr": "fr"},
        "texts": [{"label": "a", "text": {"ko": "\uac00", "en": ["A ", {"tag": "Number.Count", "var": 1}]}},
                  {"label": "b", "text": {"en": "B"}, "style": 2}]})j");
    const auto run = MsgTool({"build-set", source, dir.Path("out")});
    ASSERT_EQ(run.status, 0) << run.err;
    // Files are counted by folder, not by language: ko is written to two folders, en and fr to
    // one, which makes 4.
    EXPECT_EQ(run.out, dir.Path("out") + ": 4 message files\n");
    const auto load = [&](const char* folder) {
        auto file = std::make_unique<qir::BinMsgFile>();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // lambda that returns the file.
        const auto r = file->Load(FileBytes(dir.Path(std::string("out/") + folder + "/Popup_Test.bytes")));
        EXPECT_TRUE(r) << folder;
        return file;
    };
    auto en = load("US/USen");
    auto ko = load("KR/KRko(Dev)");
    auto fr = load("EU/EUfr");
    EXPECT_EQ(Processed(*en, "a"), "A {1}");
    EXPECT_EQ(Processed(*ko, "a"), "\uac00");
    // Every file holds every label, in the same order; a missing text is empty.
    for (auto* f : {en.get(), ko.get(), fr.get()}) {
        EXPECT_EQ(f->GetTextNum(), 2);
        EXPECT_EQ(f->GetLabel(1), "b");
        // The style is given once beside the texts, and every language file gets it, including
        // those in which the text itself is missing.
        EXPECT_EQ(f->GetStyle(1), 2);
    }
    // The empty string, rather than "(none)", proves that the label is in the file although the
    // source has no French text at all.
    EXPECT_EQ(Processed(*fr, "b"), "");
    EXPECT_EQ(Processed(*ko, "b"), "");
}

// A row of the refusal table. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. The error is the message without the tool name and source path,
// which the test puts in front.
struct BadSource {
    const char* name;
    const char* json;
    const char* error;
    // GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown
    // as the raw bytes of the struct.
    friend void PrintTo(const BadSource& row, std::ostream* os) { *os << row.name; }
};

class MsgToolBadSourceTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(MsgToolBadSourceTest, RefusedWithWhatAndWhere) {
    test::ScratchDir dir;
    const auto source = dir.Write("s.json", GetParam().json);
    // The command follows from the JSON: a source that contains the word messageSet goes to
    // build-set, the rest to build. "messages" in BadKind does not match and goes to build.
    // SetWithBuild is excepted because it checks what plain build says about a message set.
    const bool set = std::string_view(GetParam().json).find("messageSet") != std::string_view::npos &&
                     std::string_view(GetParam().name) != "SetWithBuild";
    const auto run = MsgTool({set ? "build-set" : "build", source, dir.Path("out")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavor-msgtool: " + source + ": " + GetParam().error + "\n");
    // A refused source must leave nothing behind, neither an output file nor a folder that
    // build-set has begun to fill.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out")));
}

// The pieces are joined as adjacent literals, so the argument has to be a literal too. Commas
// inside a raw string do not split macro arguments, which lets a row pass two texts at once.
#define MSG(texts) R"({"kind": "message", "texts": [)" texts "]}"
#define SET(folders, texts) R"({"kind": "messageSet", "name": "N", "folders": {)" folders R"(}, "texts": [)" texts "]}"

// Indices in the messages count from 0, and the path names the value at fault: TwiceLabel blames
// texts[1], the second use of the label, and ControlUnit finds U+000E at unit 1 because "a" is
// unit 0. FlowNext shows the same counting for nodes: with 1 node, 0 is the only valid index, so
// next 1 is refused. SetFolderUp's "folders.../x" is the prefix "folders." followed by the folder
// name "../x".
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgToolBadSourceTest,
    ::testing::Values(
        BadSource{"Empty", "", "empty file, not a message tool source"},
        BadSource{"Syntax", "{\"kind\": }", "not valid JSON at line 1, column 10: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        BadSource{"NotObject", "[1]", "the source is not a JSON object"},
        BadSource{"NoKind", "{}", "kind is missing (message, project, flow or messageSet)"},
        BadSource{"BadKind", R"({"kind": "messages"})", "kind \"messages\" is not message, project, flow or messageSet"},
        BadSource{"NoTexts", R"({"kind": "message"})", "texts is missing"},
        BadSource{"UnknownKey", MSG(R"({"label": "a", "txt": "x"})"), "texts[0].txt is an unknown key"},
        BadSource{"HugePercent", MSG(R"({"text": [{"tag": "Size", "percent": 70000}]})"),
                  "texts[0].text[0].percent 70000 is outside 0 to 65535"},
        BadSource{"HugeVar", MSG(R"({"text": [{"tag": "Number.Count", "var": 1e30}]})"),
                  "texts[0].text[0].var 1e+30 is outside 0 to 65535"},
        BadSource{"NegativeVar", MSG(R"({"text": [{"tag": "Number.Count", "var": -1}]})"),
                  "texts[0].text[0].var -1 is outside 0 to 65535"},
        BadSource{"FractionVar", MSG(R"({"text": [{"tag": "Number.Count", "var": 1.5}]})"),
                  "texts[0].text[0].var is not a whole number"},
        BadSource{"MissingVar", MSG(R"({"text": [{"tag": "Number.Count"}]})"), "texts[0].text[0].var is missing"},
        BadSource{"UnknownTag", MSG(R"({"text": [{"tag": "Number.Cnt", "var": 1}]})"),
                  "texts[0].text[0].tag \"Number.Cnt\" is not a tag"},
        BadSource{"BadColour", MSG(R"({"text": [{"tag": "Color", "rgba": "red"}]})"),
                  "texts[0].text[0].rgba \"red\" is not #rrggbb or #rrggbbaa"},
        BadSource{"ControlUnit", MSG(R"({"text": "a\u000eb"})"),
                  "texts[0].text holds U+000E at unit 1: write tags as tag objects"},
        BadSource{"UnknownSystemTag", MSG(R"({"text": [{"tag": "Raw", "group": 0, "number": 5}]})"),
                  "texts[0].text[0].number system tag 5 does not exist (0 to 4 do)"},
        BadSource{"RawHex", MSG(R"({"text": [{"tag": "Raw", "group": 7, "number": 0, "params": "0g"}]})"),
                  "texts[0].text[0].params is not pairs of hex digits"},
        BadSource{"TextNotText", MSG(R"({"text": 5})"), "texts[0].text is not a text or a list of texts and tags"},
        BadSource{"PartNotTag", MSG(R"({"text": [5]})"), "texts[0].text[0] is neither a text nor a tag object"},
        BadSource{"TwiceLabel", MSG(R"({"label": "a"}, {"label": "a"})"), "texts[1] \"a\" is a label given before"},
        BadSource{"StyleBelowNone", MSG(R"({"style": -2})"), "texts[0].style -2 is outside -1 (none) to 2147483647"},
        BadSource{"AttributeWithoutLayout", MSG(R"({"attributes": {"a": 1}})"),
                  "texts[0].attributes needs an attribute layout in the file"},
        BadSource{"AttributeRange",
                  R"({"kind": "message", "attributes": [{"name": "n", "type": "S8"}], "texts": [{"attributes": {"n": 128}}]})",
                  "texts[0].attributes.n 128 is outside -128 to 127"},
        BadSource{"AttributeItem",
                  R"({"kind": "message", "attributes": [{"name": "m", "type": "List", "items": ["a"]}], "texts": [{"attributes": {"m": "b"}}]})",
                  "texts[0].attributes.m \"b\" is not an item of m"},
        BadSource{"SetWithBuild", SET(R"("US/USen": "en")", ""), "kind is a message set: build it with build-set"},
        BadSource{"SetFolderUp", SET(R"("../x": "en")", ""), "folders.../x is not a relative folder of letters, digits and _-.()"},
        BadSource{"SetFolderAbsolute", SET(R"("/tmp/x": "en")", ""), "folders./tmp/x is not a relative folder of letters, digits and _-.()"},
        BadSource{"SetFolderBackslash", SET(R"("US\\USen": "en")", ""), "folders.US\\USen is not a relative folder of letters, digits and _-.()"},
        BadSource{"SetName", R"({"kind": "messageSet", "name": "a/b", "folders": {"x": "en"}, "texts": []})",
                  "name \"a/b\" is not a file name of letters, digits and _-."},
        BadSource{"SetLanguage", SET(R"("US/USen": "en")", R"({"label": "a", "text": {"fr": "x"}})"),
                  "texts[0].text.fr is a language no folder is written in"},
        BadSource{"SetLabel", SET(R"("US/USen": "en")", R"({"text": {"en": "x"}})"), "texts[0].label is missing"},
        BadSource{"SetTag", SET(R"("US/USen": "en")", R"({"label": "a", "text": {"en": [{"tag": "Size"}]}})"),
                  "texts[0].text.en[0].percent is missing"},
        BadSource{"FlowNext", R"({"kind": "flow", "nodes": [{"type": "Entry", "next": 1}]})",
                  "NODE.nodes[0].Rawdata0 next node 1 of 1 nodes"},
        BadSource{"FlowWord", R"({"kind": "flow", "nodes": [{"type": "Entry", "file": 1}]})",
                  "nodes[0].file is not a word of Entry nodes"},
        BadSource{"FlowHugeNode", R"({"kind": "flow", "nodes": [{"type": "Entry", "next": 65535}]})",
                  "nodes[0].next 65535 is outside 0 to 65534"},
        BadSource{"ProjectType", R"({"kind": "project", "attributes": [{"name": "a", "type": "U64", "offset": 0}]})",
                  "attributes[0].type \"U64\" is not an attribute type"}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return info.param.name; });

#undef MSG
#undef SET

// This case stays out of the table because its label is put together at run time, while the rows
// hold pointers to literals. 256 bytes is one more than the limit.
TEST(MsgToolCommandTest, LongLabelsAreRefused) {
    test::ScratchDir dir;
    const auto source =
        dir.Write("s.json", R"({"kind": "message", "texts": [{"label": ")" + std::string(256, 'a') + R"("}]})");
    EXPECT_EQ(MsgTool({"build", source, dir.Path("o")}).err,
              "tavor-msgtool: " + source + ": texts[0].label 256 bytes above 255\n");
}

TEST(MsgToolCommandTest, FilesThatCannotBeRead) {
    test::ScratchDir dir;
    // A folder, a missing file, an empty file, a damaged file.
    EXPECT_EQ(MsgTool({"build", dir.Root(), dir.Path("o")}).err, "tavor-msgtool: " + dir.Root() + " is a directory\n");
    EXPECT_EQ(MsgTool({"check", dir.Path("none")}).err, "tavor-msgtool: " + dir.Path("none") + " does not exist\n");
    const auto empty = dir.Write("empty.bytes", "");
    EXPECT_EQ(MsgTool({"check", empty}).err,
              "tavor-msgtool: " + empty + ": empty file, not a message, project or flowchart file\n");
    // The length is passed explicitly because the data contains zero bytes, at which a plain
    // literal would end. The 4 bytes at offset 8 read 0x11 in little-endian order, so the header
    // claims 17 bytes while 16 are there.
    const auto damaged = dir.Write("bad.bytes", std::string("TQMS\x01\x00\x00\x00\x11\x00\x00\x00\x00\x00\x00\x00", 16));
    const auto run = MsgTool({"check", damaged});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavor-msgtool: " + damaged + ": not a readable file: fileSize says 17 bytes, the data holds 16 at offset 8\n");
    // An output folder that is a file.
    const auto source = dir.Write("s.json", R"({"kind": "messageSet", "name": "N", "folders": {"a": "en"}, "texts": []})");
    // The path of the empty file written above serves as the output folder. The source itself is
    // valid, so the refusal can only come from making the folder.
    const auto blocked = MsgTool({"build-set", source, empty});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("cannot be made"), std::string::npos) << blocked.err;
}

TEST(MsgToolCommandTest, UsageErrors) {
    // Status 2 marks a command line that is wrong in itself, status 1 an input that was looked at
    // and refused.
    EXPECT_EQ(MsgTool({}).status, 2);
    EXPECT_EQ(MsgTool({"build", "only-one"}).status, 2);
    // The 37 characters end one letter before the end of "compile", so whatever the tool prints
    // after the command name is left open.
    EXPECT_EQ(MsgTool({"compile", "a", "b"}).err.substr(0, 37), "tavor-msgtool: unknown command compil");
    // Help is asked for after a command that lacks its file, and still wins over the usage error.
    const auto help = MsgTool({"check", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, kMsgToolHelp);
}

}  // namespace
}  // namespace tavor::msgtool
