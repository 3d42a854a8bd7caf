// The converting tools never write over what they read: an output that is
// the input file (by the same name, another path, a symbolic or a hard
// link) is refused with status 1, and the input stays as it was; a bundle
// root that is, holds or lies inside its source folder likewise. An output
// is replaced whole through a temporary file, and a write that fails exits
// 1 naming the file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TavorSourceDir.h"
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

std::string ResourcePath(const std::string& relative) {
    return std::string(TAVOR_SOURCE_DIR) + "/resources/" + relative;
}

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
    return dir.Write(name, FileText(ResourcePath(resource)));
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
        fs::copy(ResourcePath("content"), source, fs::copy_options::recursive);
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

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(ToolOutputTest, AnOutputIsReplacedWholeByRenameKeepingItsModeAndWrittenThroughALink) {
    test::ScratchDir dir;
    const std::string source = Copy(dir, "stages/classic-virus.json", "stage.json");
    const std::string expected = FileText(ResourcePath("stages/classic-virus.map"));

    // A replaced file keeps its mode; a name hard-linked to it keeps the old
    // bytes, which a write in place would have changed as well.
    const std::string out = dir.Write("out.map", "old");
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    fs::create_hard_link(out, dir.Path("other.map"));
    CommandRun run = test::RunCommand(stagemap::RunStageMapCommand, {"build", source, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileText(out), expected);
    EXPECT_EQ(FileText(dir.Path("other.map")), "old");
    EXPECT_EQ(ModeOf(out), 0640u);

    // Through a symbolic link the file it names is replaced; the link stays.
    const std::string real = dir.Write("real.map", "old");
    fs::create_symlink(real, dir.Path("link.map"));
    run = test::RunCommand(stagemap::RunStageMapCommand, {"build", source, dir.Path("link.map")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir.Path("link.map")));
    EXPECT_EQ(FileText(real), expected);

    // A new file gets what a plain create would: 0666 less the umask.
    const mode_t mask = ::umask(027);
    run = test::RunCommand(stagemap::RunStageMapCommand, {"build", source, dir.Path("new.map")});
    ::umask(mask);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ModeOf(dir.Path("new.map")), 0640u);

    // No temporary file is left behind.
    EXPECT_EQ(Names(dir.Root()), (std::vector<std::string>{"link.map", "new.map", "other.map", "out.map", "real.map",
                                                           "stage.json"}));
}

TEST(ToolOutputTest, AWriteThatFailsExitsOneNamingTheFileAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
        const char* tool;
        const char* resource;
        std::vector<std::string> verb;  // before IN OUT
    };
    const Case cases[] = {
        {"stagemap build", stagemap::RunStageMapCommand, "tavor-stagemap", "stages/classic-virus.json", {"build"}},
        {"stagemap print", stagemap::RunStageMapCommand, "tavor-stagemap", "stages/classic-virus.map", {"print"}},
        {"msgtool build", msgtool::RunMsgToolCommand, "tavor-msgtool", "messages/tavor.json", {"build"}},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        const std::string input = Copy(dir, c.resource, "input");
        // A device that takes no bytes, and a folder that is not there.
        const std::pair<std::string, std::string> outputs[] = {
            {"/dev/full", "/dev/full cannot be written: No space left on device"},
            {dir.Path("none/out"), dir.Path("none/out") + " cannot"},
        };
        for (const auto& [output, says] : outputs) {
            SCOPED_TRACE(std::string(c.name) + " to " + output);
            std::vector<std::string> args = c.verb;
            args.push_back(input);
            args.push_back(output);
            const CommandRun run = test::RunCommand(c.run, args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.rfind(std::string(c.tool) + ": " + says, 0), 0u) << run.err;
            EXPECT_EQ(Names(dir.Root()), std::vector<std::string>{"input"});
        }
    }
}

}  // namespace
}  // namespace tavor
