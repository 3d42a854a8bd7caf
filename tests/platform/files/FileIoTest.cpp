/*
 * Checks whole-file reads, atomic replacement, the joining of names to a folder and the temporary
 * data root. Writes go to a temporary file beside the target, and Commit renames it into place, so
 * readers see the old content or the new and nothing between. The fixture gives each test a folder
 * of its own, and Names() lists it to show that no temporary file is left.
 */
#include "platform/files/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files/DataRoot.h"

namespace tavor::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class FileIoTest : public ::testing::Test {
protected:
    fs::path Dir() const { return _root.PersistentDataPath(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir())) names.push_back(entry.path().filename().string());
        // Directory iteration has no set order, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Read(const fs::path& p) const {
        auto r = ReadWholeFile(p);
        EXPECT_TRUE(r) << r.Error().Describe();
        // A failed read is recorded above and gives an empty string, so the test goes on to its
        // own comparison.
        return r ? *r : std::string();
    }

    TemporaryDataRoot _root{"tavor-fileio"};
};

TEST_F(FileIoTest, ReplaceWritesExactBytesAndLeavesNoTemporaryFile) {
    const fs::path target = Dir() / "cache.bin";
    // The s suffix keeps the bytes after the embedded zero; as a plain C string the content would
    // end at "one".
    const std::string first = "one\0two\xff"s;
    ASSERT_TRUE(ReplaceFileAtomically(target, first));
    EXPECT_EQ(Read(target), first);
    // 7 bytes over the earlier 8, so a file overwritten in place without being cut would show a
    // leftover byte.
    ASSERT_TRUE(ReplaceFileAtomically(target, "shorter"));
    EXPECT_EQ(Read(target), "shorter");
    EXPECT_EQ(Names(), std::vector<std::string>{"cache.bin"});
}

TEST_F(FileIoTest, TargetChangesOnlyAtCommitAndAnAbandonedWriterLeavesItAsItWas) {
    const fs::path target = Dir() / "pack";
    ASSERT_TRUE(ReplaceFileAtomically(target, "old"));
    {
        auto writer = AtomicFileWriter::Open(target);
        ASSERT_TRUE(writer) << writer.Error().Describe();
        ASSERT_TRUE(writer->Write("new content"));
        EXPECT_EQ(writer->BytesWritten(), 11u);
        EXPECT_TRUE(fs::exists(writer->TemporaryPath()));
        // The temporary file shares the target's folder so that the rename stays within one file
        // system, where it can be atomic.
        EXPECT_EQ(writer->TemporaryPath().parent_path(), Dir());
        EXPECT_EQ(Read(target), "old");
    }  // destroyed without Commit
    EXPECT_EQ(Read(target), "old");
    // Destroying the writer without Commit also removed its temporary file.
    EXPECT_EQ(Names(), std::vector<std::string>{"pack"});

    auto writer = AtomicFileWriter::Open(target);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->Write("new "));
    ASSERT_TRUE(writer->Write("content"));
    ASSERT_TRUE(writer->Commit());
    EXPECT_FALSE(writer->IsOpen());
    // Commit closes the writer, so a later write returns an error and cannot reach the file that
    // is now in place.
    EXPECT_FALSE(writer->Write("late"));
    EXPECT_EQ(Read(target), "new content");
    EXPECT_EQ(Names(), std::vector<std::string>{"pack"});
}

TEST_F(FileIoTest, FailuresAreValuesThatNameThePath) {
    // No folder to write into.
    auto missing = ReplaceFileAtomically(Dir() / "absent" / "f", "x");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().code, ResultCode::NotFound);
    // The error names the target the caller asked for, not the temporary file that could not be
    // created.
    EXPECT_EQ(missing.Error().field, (Dir() / "absent" / "f").string());
    EXPECT_TRUE(missing.Error().Describe().starts_with((Dir() / "absent" / "f").string() + " cannot "))
        << missing.Error().Describe();

    // A folder where the file should go: the rename fails, the folder stays.
    fs::create_directory(Dir() / "taken");
    auto overFolder = ReplaceFileAtomically(Dir() / "taken", "x");
    ASSERT_FALSE(overFolder);
    EXPECT_TRUE(fs::is_directory(Dir() / "taken"));
    // The temporary file is removed after a failed rename as well.
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});

    auto readMissing = ReadWholeFile(Dir() / "nothing");
    ASSERT_FALSE(readMissing);
    EXPECT_EQ(readMissing.Error().code, ResultCode::NotFound);
    auto readFolder = ReadWholeFile(Dir() / "taken");
    ASSERT_FALSE(readFolder);
    EXPECT_EQ(readFolder.Error().code, ResultCode::WrongType);
    EXPECT_EQ(readFolder.Error().Describe(), (Dir() / "taken").string() + " is a folder, not a file");

    ASSERT_TRUE(ReplaceFileAtomically(Dir() / "big", std::string(100, 'b')));
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100. A file over the limit
    // is an error, not a shortened result.
    auto tooBig = ReadWholeFile(Dir() / "big", 99);
    ASSERT_FALSE(tooBig);
    EXPECT_EQ(tooBig.Error().code, ResultCode::OutOfRange);
    EXPECT_EQ(ReadWholeFile(Dir() / "big", 100).Value().size(), 100u);
}

TEST(JoinInsideTest, KeepsEveryAcceptedNameInsideTheFolder) {
    const fs::path folder = "/data/Quirewright";
    struct Case {
        std::string name;
        const char* expected;  // nullptr: refused
    };
    // Names are judged by whole segments, so "a..b" and "c." pass while "." and ".." are refused,
    // even in "ja/..", which would not leave the folder. Empty segments, a leading or trailing
    // slash and a zero byte are refused too; system calls would end the path at that zero and open
    // "ja".
    const std::vector<Case> cases = {
        {"ja/Base_Error.bytes", "/data/Quirewright/ja/Base_Error.bytes"},
        {"msRevisionNumber.txt", "/data/Quirewright/msRevisionNumber.txt"},
        {"a..b/c.", "/data/Quirewright/a..b/c."},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"../outside", nullptr},
        {"ja/../../outside", nullptr},
        {"ja/..", nullptr},
        {"./ja", nullptr},
        {"ja//x", nullptr},
        {"ja/", nullptr},
        {"ja\0x"s, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name: " + c.name);
        auto joined = JoinInside(folder, c.name);
        if (c.expected) {
            ASSERT_TRUE(joined) << joined.Error().Describe();
            EXPECT_EQ(joined->string(), c.expected);
        } else {
            ASSERT_FALSE(joined);
            EXPECT_EQ(joined.Error().code, ResultCode::Malformed);
        }
    }
}

TEST(DataRootTest, TemporaryRootMakesBothFoldersAndRemovesThemAfterwards) {
    fs::path root;
    {
        TemporaryDataRoot temp("tavor-dataroot");
        // Copied out because the path is needed after the root object is gone.
        root = temp.Root();
        EXPECT_TRUE(fs::is_directory(temp.PersistentDataPath()));
        EXPECT_TRUE(fs::is_directory(temp.StreamingAssetsPath()));
        EXPECT_NE(temp.PersistentDataPath(), temp.StreamingAssetsPath());
        // Leaves a file behind so that the cleanup has to remove a folder that is not empty.
        ASSERT_TRUE(ReplaceFileAtomically(temp.PersistentDataPath() / "f", "x"));
    }
    EXPECT_FALSE(fs::exists(root));
}

}  // namespace
}  // namespace tavor::platform
