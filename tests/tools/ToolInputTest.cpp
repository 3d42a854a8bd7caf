// Every file a tool reads is opened only when it is a regular file: a named
// pipe without a writer or a folder in its place is refused with status 1,
// naming it, and never holds the tool up.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TavorSourceDir.h"
#include "BundleCommand.h"
#include "MsgToolCommand.h"
#include "PlayCommand.h"
#include "StageMapCommand.h"
#include "ToolTestFiles.h"
#include "support/DevMasterData.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;

// Runs the command-line tools in-process, and the master data loader directly, with a pipe or a
// folder put where a regular file belongs. Inputs and outputs live in scratch folders, so the
// resources are only copied or read. A run passes when it fails with the expected text, and a pipe
// whose Released() is true counts as a reader that blocked.
std::string Resource(const std::string& relative) { return std::string(TAVOR_SOURCE_DIR) + "/resources/" + relative; }

using Runner = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// Crosses each command line with both bad inputs: 11 rows and 2 inputs give 22 runs. A tool that
// gains a file argument needs a row here to be covered.
TEST(ToolInputTest, EveryToolRefusesAPipeOrAFolderWhereItReadsAFile) {
    struct Case {
        const char* tool;
        Runner run;
        std::vector<std::string> args;  // "@" stands for the input under test
    };
    // A map from the resources, so that "@" is the only bad input in the rows for --moves and
    // --master.
    const std::string map = Resource("stages/classic-virus.map");
    const std::vector<Case> cases = {
        {"tavor-stagemap", stagemap::RunStageMapCommand, {"build", "@", "out.map"}},
        {"tavor-stagemap", stagemap::RunStageMapCommand, {"print", "@"}},
        {"tavor-stagemap", stagemap::RunStageMapCommand, {"check", "@"}},
        {"tavor-msgtool", msgtool::RunMsgToolCommand, {"build", "@", "out.bytes"}},
        {"tavor-msgtool", msgtool::RunMsgToolCommand, {"build-set", "@", "out"}},
        {"tavor-msgtool", msgtool::RunMsgToolCommand, {"print", "@"}},
        {"tavor-msgtool", msgtool::RunMsgToolCommand, {"check", "@"}},
        {"tavor-play", play::RunPlayCommand, {"@"}},
        {"tavor-play", play::RunPlayCommand, {map, "--moves", "@"}},
        {"tavor-play", play::RunPlayCommand, {map, "--board", "--master", "@"}},
        {"tavor-bundle", bundletool::RunBundleCommand, {"print", "@"}},
    };
    test::ScratchDir dir;
    // Declared after dir, so it is destroyed first, while its folder still exists.
    test::NamedPipe pipe(dir.Path("pipe"));
    ASSERT_TRUE(pipe.Made());
    fs::create_directories(dir.Path("folder"));
    const std::pair<std::string, std::string> inputs[] = {
        {pipe.Path(), " is not a regular file"},
        {dir.Path("folder"), " is a directory"},
    };
    for (const Case& c : cases) {
        for (const auto& [input, says] : inputs) {
            std::vector<std::string> args;
            for (const std::string& a : c.args) {
                // For the pipe, {"build", "@", "out.map"} becomes build, the pipe's path and
                // out.map inside the scratch folder. Any argument starting with "out" is
                // redirected this way, so an option spelled like that would be rewritten too.
                args.push_back(a == "@" ? input : a.starts_with("out") ? dir.Path(a) : a);
            }
            SCOPED_TRACE(std::string(c.tool) + " " + ::testing::PrintToString(args));
            const CommandRun run = test::RunCommand(c.run, args);
            EXPECT_EQ(run.status, 1);
            // The reason must follow the path directly, so a message that names another file does
            // not pass.
            EXPECT_NE(run.err.find(input + says), std::string::npos) << run.err;
            // All runs share one scratch folder, so an output left by one run also fails the runs
            // after it; the first failure is the one to read.
            EXPECT_FALSE(fs::exists(dir.Path("out.map")) || fs::exists(dir.Path("out.bytes")) ||
                         fs::exists(dir.Path("out")))
                << "an output was written";
        }
    }
    EXPECT_FALSE(pipe.Released()) << "a tool blocked on the pipe";
}

TEST(ToolInputTest, ABundleSourceFolderHoldingAPipeIsRefused) {
    test::ScratchDir dir;
    const fs::path source = dir.Path("source");
    fs::copy(Resource("content"), source, fs::copy_options::recursive);
    // Beside a real asset, where a file of the source would be.
    fs::path beside;
    // The iteration order is unspecified, and any folder that holds a regular file will do.
    for (const auto& e : fs::recursive_directory_iterator(source)) {
        if (e.is_regular_file()) {
            beside = e.path().parent_path();
            break;
        }
    }
    // With an empty path the pipe would be made in the working directory, outside the copied
    // source.
    ASSERT_FALSE(beside.empty());
    test::NamedPipe pipe((beside / "pipe.json").string());
    ASSERT_TRUE(pipe.Made());
    const CommandRun run = test::RunCommand(
        bundletool::RunBundleCommand, {"build", source.string(), dir.Path("out"), "--platform", "Android", "--version", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("pipe.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
    // The path is made up of the output folder, the platform and the version given above.
    EXPECT_FALSE(fs::exists(dir.Path("out/Android/1")));
    EXPECT_FALSE(pipe.Released()) << "the tool blocked on the pipe";
}

// Three files, each as a pipe and as a folder, make six rounds, each on a fresh copy because a
// round destroys one file.
TEST(ToolInputTest, TheDevelopmentServersMasterFilesArePlainFilesOnly) {
    // "maps.json", a part file and a stage map it names, each a pipe or a
    // folder in a copy of the sample master data (which names its maps as
    // "../../stages/NAME.map").
    const char* const files[] = {"maps.json", "table-01.json", "../../stages/first-lesson.map"};
    for (const char* file : files) {
        for (const bool asPipe : {true, false}) {
            SCOPED_TRACE(std::string(file) + (asPipe ? " as a pipe" : " as a folder"));
            test::ScratchDir dir;
            // Two levels deep on purpose: "../../stages/first-lesson.map" from here normalises to
            // stages/first-lesson.map in the scratch folder, where the stage maps are copied.
            const fs::path folder = dir.Path("devserver/master");
            fs::create_directories(folder);
            fs::copy(Resource("devserver/master"), folder, fs::copy_options::recursive);
            fs::copy(Resource("stages"), dir.Path("stages"), fs::copy_options::recursive);
            // The untouched copy has to load first, so that the later refusal can only come from
            // the replaced file.
            ASSERT_TRUE(test::LoadDevMasterData(folder));
            const fs::path path = (folder / file).lexically_normal();
            // remove returns false when nothing was there, which catches a renamed sample file;
            // the name must also be free for the pipe or folder.
            ASSERT_TRUE(fs::remove(path));
            // Kept outside the branch so that the pipe still exists during the load and can be
            // asked afterwards.
            std::optional<test::NamedPipe> pipe;
            if (asPipe) {
                pipe.emplace(path.string());
                ASSERT_TRUE(pipe->Made());
            } else {
                fs::create_directories(path);
            }
            const auto loaded = test::LoadDevMasterData(folder);
            ASSERT_FALSE(loaded);
            const std::string says = loaded.Error().Describe();
            // The loader's wording for a folder differs from the tools' "is a directory", and only
            // the reason is checked, not the path.
            EXPECT_NE(says.find(asPipe ? "is not a regular file" : "is a folder, not a file"), std::string::npos)
                << says;
            if (pipe) {
                EXPECT_FALSE(pipe->Released()) << "the server blocked on the pipe";
            }
        }
    }
}

}  // namespace
}  // namespace tavor
