// Input files: regular files are read whole within the bound; anything else
// is refused by name, and a pipe without a writer does not hold the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ToolFiles.h"
#include "ToolTestFiles.h"

namespace tavor {
namespace {

// Sets up a five-byte file, a folder and a named pipe in one scratch folder, reads them through
// ReadInputFile, and compares the bytes or the whole error text. The pipe is asked last whether it
// was released, so that answer covers every read before it.
TEST(ToolFilesTest, ReadsRegularFilesAndRefusesTheRestByName) {
    test::ScratchDir dir;
    const std::string file = dir.Write("five", "12345");
    std::filesystem::create_directories(dir.Path("folder"));
    test::NamedPipe pipe(dir.Path("pipe"));
    ASSERT_TRUE(pipe.Made());

    auto read = tools::ReadInputFile(file);
    ASSERT_TRUE(read) << read.Error().Describe();
    EXPECT_EQ(std::string(read->begin(), read->end()), "12345");
    // The limit is inclusive: five bytes pass with a limit of 5, and the row below with a limit of
    // 4 refuses the same file.
    EXPECT_TRUE(tools::ReadInputFile(file, 5));

    struct Bad {
        std::string path;
        std::size_t limit;
        std::string says;
    };
    // Texts are compared whole, so rewording an error breaks its row. An empty name has its own
    // message instead of "does not exist".
    const Bad cases[] = {
        {dir.Path("nothing"), tools::kMaxInputBytes, dir.Path("nothing") + " does not exist"},
        {dir.Path("folder"), tools::kMaxInputBytes, dir.Path("folder") + " is a directory"},
        {pipe.Path(), tools::kMaxInputBytes, pipe.Path() + " is not a regular file"},
        {"/dev/null", tools::kMaxInputBytes, "/dev/null is not a regular file"},
        {file, 4, file + " is larger than 4 bytes"},
        {"", tools::kMaxInputBytes, "no file name given"},
    };
    for (const Bad& bad : cases) {
        auto refused = tools::ReadInputFile(bad.path, bad.limit);
        ASSERT_FALSE(refused) << bad.path;
        EXPECT_EQ(refused.Error().Describe(), bad.says);
    }
    EXPECT_FALSE(pipe.Released()) << "the reader blocked on the pipe";
}

}  // namespace
}  // namespace tavor
