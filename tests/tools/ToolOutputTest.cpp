// The converting tools never write over what they read: an output that is
// the input file (by the same name, another path, a symbolic or a hard
// link) is refused with status 1, and the input stays as it was; a bundle
// root that is, holds or lies inside its source folder likewise.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BundleCommand.h"
#include "MsgToolCommand.h"
#include "StageMapCommand.h"
#include "ToolFiles.h"
#include "ToolTestFiles.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Resource(const std::string& relative) { return std::string(TAVOR_SOURCE_DIR) + "/resources/" + relative; }

// The names by which `file` can be given as an output.
struct OtherName {
    const char* how;
    std::string (*make)(const test::ScratchDir& dir, const std::string& file);
};
const OtherName kNames[] = {
    {"the same name", [](const test::ScratchDir&, const std::string& file) { return file; }},
    {"another path", [](const test::ScratchDir& dir, const std::string& file) {
         fs::create_directories(dir.Path("sub"));
         return dir.Path("sub/../" + fs::path(file).filename().string());
     }},
    {"a symbolic link", [](const test::ScratchDir& dir, const std::string& file) {
         const std::string link = dir.Path("symlink-" + fs::path(file).filename().string());
         fs::create_symlink(file, link);
         return link;
     }},
    {"a hard link", [](const test::ScratchDir& dir, const std::string& file) {
         const std::string link = dir.Path("hardlink-" + fs::path(file).filename().string());
         fs::create_hard_link(file, link);
         return link;
     }},
};

// Copies a resource into the scratch folder under `name`.
std::string Copy(const test::ScratchDir& dir, const std::string& resource, const std::string& name) {
    return dir.Write(name, FileText(Resource(resource)));
}

TEST(ToolOutputTest, ACommandWhoseOutputIsItsInputIsRefusedAndTheInputKept) {
    struct Command {
        const char* name;
        const char* tool;
        int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
        const char* verb;
        const char* resource;  // the input, copied
        const char* file;
    };
    const Command commands[] = {
        {"stagemap build", "tavor-stagemap", stagemap::RunStageMapCommand, "build", "stages/classic-virus.json",
         "stage.json"},
        {"stagemap print", "tavor-stagemap", stagemap::RunStageMapCommand, "print", "stages/classic-virus.map",
         "stage.map"},
        {"msgtool build", "tavor-msgtool", msgtool::RunMsgToolCommand, "build", "messages/tavor.json",
         "project.json"},
    };
    for (const Command& c : commands) {
        for (const OtherName& name : kNames) {
            SCOPED_TRACE(std::string(c.name) + ", " + name.how);
            test::ScratchDir dir;
            const std::string input = Copy(dir, c.resource, c.file);
            const std::string before = FileText(input);
            const std::string output = name.make(dir, input);
            const CommandRun run = test::RunCommand(c.run, {c.verb, input, output});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, std::string(c.tool) + ": " + output + " is the input file " + input +
                                   "; nothing written\n");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(FileText(input), before);
        }
    }
}

TEST(ToolOutputTest, MsgToolPrintAndBuildSetNeverWriteOverTheirInput) {
    test::ScratchDir dir;
    // A built file printed onto itself.
    const std::string project = Copy(dir, "messages/tavor.json", "project.json");
    ASSERT_EQ(test::RunCommand(msgtool::RunMsgToolCommand, {"build", project, dir.Path("tavor.bytes")}).status, 0);
    const std::string bytes = FileText(dir.Path("tavor.bytes"));
    CommandRun run = test::RunCommand(msgtool::RunMsgToolCommand, {"print", dir.Path("tavor.bytes"), dir.Path("tavor.bytes")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is the input file"), std::string::npos) << run.err;
    EXPECT_EQ(FileText(dir.Path("tavor.bytes")), bytes);

    // A set whose source sits where one of its files would go.
    fs::create_directories(dir.Path("out/US/USen"));
    const std::string source = dir.Write("out/US/USen/Popup_Test.bytes", R"({"kind": "messageSet", "name": "Popup_Test",
        "folders": {"KR/KRko": "ko", "US/USen": "en"}, "texts": [{"label": "a", "text": {"en": "A"}}]})");
    const std::string before = FileText(source);
    run = test::RunCommand(msgtool::RunMsgToolCommand, {"build-set", source, dir.Path("out")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is the input file " + source + "; nothing written"), std::string::npos) << run.err;
    EXPECT_EQ(FileText(source), before);
    EXPECT_FALSE(fs::exists(dir.Path("out/KR/KRko/Popup_Test.bytes"))) << "a file of the set was written";
}

TEST(ToolOutputTest, ABundleRootThatIsHoldsOrLiesInsideItsSourceIsRefused) {
    struct Case {
        const char* name;
        const char* source;  // below the scratch folder
        const char* out;     // OUT; the root is OUT/Android/1
    };
    const Case cases[] = {
        // The root would be written inside the source.
        {"OUT is the source", "src", "src"},
        // The root is the source itself: --replace would remove it.
        {"the root is the source", "out/Android/1", "out"},
        // The source lies inside the root.
        {"the root holds the source", "out/Android/1/src", "out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const fs::path source = dir.Path(c.source);
        fs::create_directories(source);
        fs::copy(Resource("content"), source, fs::copy_options::recursive);
        std::vector<std::string> before;
        for (const auto& e : fs::recursive_directory_iterator(source)) before.push_back(e.path().string());
        std::sort(before.begin(), before.end());
        const std::string out = dir.Path(c.out);
        const CommandRun run =
            test::RunCommand(bundletool::RunBundleCommand, {"build", source.string(), out, "--platform", "Android",
                                                            "--version", "1", "--replace"});
        EXPECT_EQ(run.status, 1);
        const std::string root = (fs::path(out) / "Android" / "1").string();
        EXPECT_EQ(run.err, "tavor-bundle: " + root + " and the source folder " + source.string() +
                               " lie one inside the other; nothing written\n");
        std::vector<std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(source)) after.push_back(e.path().string());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}

TEST(ToolOutputTest, AnOutputThatDoesNotExistOrIsAnotherFileIsNotTheInput) {
    test::ScratchDir dir;
    const std::string a = dir.Write("a", "x");
    const std::string b = dir.Write("b", "x");
    EXPECT_TRUE(tools::CheckOutputIsNotInput(a, dir.Path("absent")));
    EXPECT_TRUE(tools::CheckOutputIsNotInput(a, b));
    EXPECT_TRUE(tools::CheckOutputIsNotInput(dir.Path("absent"), a));
    const auto same = tools::CheckOutputIsNotInput(a, a);
    ASSERT_FALSE(same);
    EXPECT_EQ(same.Error().Describe(), a + " is the input file " + a + "; nothing written");
}

}  // namespace
}  // namespace tavor
