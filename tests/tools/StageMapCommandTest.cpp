/*
 * Runs the stage map command on real files and compares its exit status, output and error text
 * exactly. One test takes a sample stage from JSON to map bytes, back to JSON and to bytes again,
 * so a change in either direction shows as a byte difference. Another feeds broken sources, maps
 * and paths, where the wording of each message is part of what is tested. The last calls the JSON
 * reader directly and passes its map through the binary writer and reader.
 */
#include "StageMapCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TavorSourceDir.h"
#include "StageMapJson.h"
#include "ToolTestFiles.h"
#include "rules/map/MapInfoParser.h"

namespace tavor::stagemap {
namespace {

using test::CommandRun;

// Hands the command function its arguments without a program name and gathers status, out and err
// for the checks.
CommandRun StageMap(const std::vector<std::string>& args) { return test::RunCommand(RunStageMapCommand, args); }

// Binary mode and stream-buffer iterators keep every byte, whitespace and line ends included, so
// equal strings mean equal files. A file that cannot be opened reads as an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// With no source directory known, the path is relative to the working directory.
std::string Sample(const char* name) {
    const char* root = TAVOR_SOURCE_DIR;
    return std::string(root ? root : ".") + "/resources/stages/" + name;
}

TEST(StageMapCommand, HelpSaysWhatEachCommandDoes) {
    const CommandRun help = StageMap({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* text : {"  build  reads SOURCE.json", "  print  writes the readable form", "  check  reads IN.map"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
    const CommandRun bad = StageMap({"convert", "a"});
    // Wrong usage ends with 2, while input that cannot be processed ends with 1 in the tests
    // below. Only the first line of the error text is compared, so more may follow it.
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.substr(0, bad.err.find('\n')), "tavor-stagemap: unknown command convert");
}

TEST(StageMapCommand, BuildPrintAndCheckRoundTripTheSampleStage) {
    const test::ScratchDir dir;
    const std::string map = dir.Path("classic.map");
    const CommandRun built = StageMap({"build", Sample("classic-virus.json"), map});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(FileText(map), FileText(Sample("classic-virus.map")));
    const std::string json = dir.Path("classic.json");
    ASSERT_EQ(StageMap({"print", map, json}).status, 0);
    const std::string again = dir.Path("again.map");
    ASSERT_EQ(StageMap({"build", json, again}).status, 0);
    // Equal bytes after the detour through print show that the readable form keeps all that build
    // needs for this stage.
    EXPECT_EQ(FileText(again), FileText(map));
    const CommandRun checked = StageMap({"check", again});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out, again + ": map 1-1-0, 7 x 10\n");
}

TEST(StageMapCommand, BadInputNamesTheFileTheElementAndWhatIsWrong) {
    const test::ScratchDir dir;
    auto source = [&](const char* text) { return dir.Write("source.json", text); };
    const std::string out = dir.Path("out.map");
    struct Case {
        std::string text;
        std::string err;
    };
    // Every case rewrites this one path, so the expected messages can be put together before any
    // source exists.
    const std::string src = dir.Path("source.json");
    // Several values sit just past a limit: width 65 against 64, and x 2 in a layout whose columns
    // are 0 and 1. 1e39 fits a double but exceeds the float maximum of about 3.4e38. In the JSON
    // syntax case the stray brace is the 11th character of its line, counting the leading space.
    const Case cases[] = {
        {R"({"width": 2, "height": 2, "rule": {"pillMoveLineTim": 0.3}})", src + ": rule.pillMoveLineTim is an unknown key"},
        {R"({"width": 2, "height": 2, "startMap": [{"x": 0, "y": 0, "colour": "Red"}]})",
         src + ": startMap[0].colour is an unknown key"},
        {"{\"id\": \"a\",\n \"width\": }", src + ": not valid JSON at line 2, column 11: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        {"", src + ": empty file, not a stage map source"},
        {R"({"width": 2, "height": 2, "rule": {"fixedPills": [["Red", "Redd"]]}})",
         src + ": rule.fixedPills[0][1] \"Redd\" is not a ColorType member"},
        {R"({"width": 18446744073709551615})", src + ": width 18446744073709551615 is outside the 32-bit range"},
        {R"({"width": 65, "height": 2})", src + ": width 65 is outside 0 to 64"},
        {R"({"rule": {"pillMoveLineTime": 1e39}})", src + ": rule.pillMoveLineTime 1e+39 is outside the float range"},
        {R"({"width": 2, "height": 2, "startRows": ["R.", "Q."]})", src + ": startRows[1] 'Q' (column 0) is not a layout letter"},
        {R"({"width": 2, "height": 2, "startMap": [{"x": 2, "y": 0}]})", src + ": startMap[0] (2, 0) lies outside the 2 x 2 layout"},
        {R"({"width": 2, "height": 2, "startMap": [{"x": 0, "y": 0, "colorType1": 99}]})",
         src + ": the stage-map reader would reject this map: startMap[0][0].colorType1 99 is not a colour at offset 74"},
        {R"([1, 2])", src + ": the stage map source is not a JSON object"},
    };
    for (const Case& c : cases) {
        source(c.text.c_str());
        const CommandRun run = StageMap({"build", src, out});
        EXPECT_EQ(run.status, 1) << c.text;
        EXPECT_EQ(run.err, "tavor-stagemap: " + c.err + "\n");
        // The output path is shared too, so a file left by one case would also fail those after
        // it.
        EXPECT_FALSE(std::ifstream(out).good()) << "nothing written for " << c.text;
    }
    // Folders, missing, empty and corrupt maps.
    const std::string empty = dir.Write("empty.map", "");
    // Four 0xFF bytes read as a signed 32-bit length give -1, hence the refusal at offset 0.
    const std::string corrupt = dir.Write("corrupt.map", std::string(64, '\xFF'));
    const std::vector<std::pair<std::vector<std::string>, std::string>> files = {
        {{"check", dir.Root()}, dir.Root() + " is a directory"},
        {{"print", dir.Path("absent.map")}, dir.Path("absent.map") + " does not exist"},
        {{"check", empty}, empty + ": empty file, not a stage map"},
        {{"check", corrupt}, corrupt + ": not a readable stage map: id length -1 below 0 at offset 0"},
        {{"build", Sample("classic-virus.json"), dir.Root()}, dir.Root() + " is a directory"},
    };
    for (const auto& [args, err] : files) {
        const CommandRun run = StageMap(args);
        EXPECT_EQ(run.status, 1) << err;
        EXPECT_EQ(run.err, "tavor-stagemap: " + err + "\n");
    }
}

TEST(StageMapJsonTest, WidthZeroTakesAnyHeightAsTheReaderDoes) {
    // A width of 0 gives 0 cells whatever the height, so even the largest 32-bit height asks for
    // no cell storage.
    const auto map = FromJsonText(R"({"width": 0, "height": 2147483647, "regenLine": -4})");
    ASSERT_TRUE(map) << map.Error().Describe();
    EXPECT_EQ(map->height, 2147483647);
    const auto back = MapInfoParser::ReadMap(MapInfoParser::WriteMapToBytes(*map));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->regenLine, -4);
    // With no columns there is no layout to list cells in.
    const auto cells = FromJsonText(R"({"width": 0, "height": 3, "startRows": ["..."]})");
    ASSERT_FALSE(cells);
    EXPECT_EQ(cells.Error().Describe(), "startRows has 1 row, the layout has none");
}

}  // namespace
}  // namespace tavor::stagemap
