/*
 * Unpacks gzip-compressed packs with ZipLib::DecompressToDirectory inside a temporary data root
 * and compares the resulting files with an expected map. A good pack must replace the whole
 * previous set; a damaged one must leave that set untouched. The pack and the target folder are
 * siblings in the persistent folder, so listing that folder also shows whether the pack was
 * deleted and whether any working folder was left behind.
 */
#include "assets/text/pack/ZipLib.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assets/text/pack/TextPackBytes.h"
#include "platform/codec/Gzip.h"
#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
using test::PackRecord;
using test::PackRecords;

// gtest builds a new fixture for each test, so each one starts with its own data root and has to
// install an old set or write a pack itself.
class ZipLibTest : public ::testing::Test {
protected:
    fs::path Persistent() const { return _root.PersistentDataPath(); }
    fs::path Target() const { return Persistent() / "Quirewright"; }
    fs::path Pack() const { return Persistent() / "quirewright.pack"; }

    // A failed ASSERT in a helper returns from the helper only; the test body carries on and fails
    // later at the unpack.
    void WritePack(std::string_view records) const {
        ASSERT_TRUE(platform::ReplaceFileAtomically(Pack(), platform::GzipCompress(records)));
    }
    // Every regular file below `folder`, by relative path, with its bytes.
    static std::map<std::string, std::string> Files(const fs::path& folder) {
        std::map<std::string, std::string> out;
        // A missing folder counts as empty, since the iterator's constructor would throw. Empty
        // subfolders do not show up in the result either.
        if (!fs::exists(folder)) return out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (e.is_regular_file()) out[fs::relative(e.path(), folder).string()] = *platform::ReadWholeFile(e.path());
        }
        return out;
    }
    // Names directly in the persistent folder.
    std::vector<std::string> PersistentNames() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Persistent())) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to be comparable with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Must write exactly what kOldSet lists, so change the two together. "only-old.txt" appears in
    // none of the packs here, which tells a replaced set from a merged one.
    void InstallOldSet() const {
        fs::create_directories(Target() / "KR/KRko");
        ASSERT_TRUE(platform::ReplaceFileAtomically(Target() / "msRevisionNumber.txt", "5"));
        ASSERT_TRUE(platform::ReplaceFileAtomically(Target() / "KR/KRko/Base_Common.bytes", "old common"));
        ASSERT_TRUE(platform::ReplaceFileAtomically(Target() / "only-old.txt", "old"));
    }
    const std::map<std::string, std::string> kOldSet = {
        {"msRevisionNumber.txt", "5"}, {"KR/KRko/Base_Common.bytes", "old common"}, {"only-old.txt", "old"}};

    platform::TemporaryDataRoot _root{"tavor-ziplib"};
};

// No old set is installed, so this covers the first unpack. The empty "Popup_Shop.bytes" must
// still become a file, and its name mixes both separators.
TEST_F(ZipLibTest, UnpacksIntoFoldersWithEitherSeparatorAndDeletesThePack) {
    WritePack(PackRecords({{"msRevisionNumber.txt", "7"},
                           {"tavor.bytes", "project"},
                           {"KR\\KRko\\Base_Common.bytes", "kr common"},
                           {"US/USen/Base_Common.bytes", "en common"},
                           {"US\\USen/Popup_Shop.bytes", ""}}));
    auto done = ZipLib::DecompressToDirectory(Pack(), Target());
    ASSERT_TRUE(done) << done.Error().Describe();
    const std::map<std::string, std::string> expected = {{"msRevisionNumber.txt", "7"},
                                                         {"tavor.bytes", "project"},
                                                         {"KR/KRko/Base_Common.bytes", "kr common"},
                                                         {"US/USen/Base_Common.bytes", "en common"},
                                                         {"US/USen/Popup_Shop.bytes", ""}};
    EXPECT_EQ(Files(Target()), expected);
    EXPECT_EQ(PersistentNames(), std::vector<std::string>{"Quirewright"});  // pack gone, no staging left
}

// The "." part stands in front of a file name, between folders and next to either separator; each
// record must land at the path without it.
TEST_F(ZipLibTest, DotComponentsAreDroppedAndTheFilesUnpackInPlace) {
    WritePack(PackRecords({{"./msRevisionNumber.txt", "8"},
                           {".\\tavor.bytes", "project"},
                           {"KR/./KRko/Base_Common.bytes", "kr common"},
                           {"US\\.\\USen\\.\\Popup_Shop.bytes", "shop"}}));
    auto done = ZipLib::DecompressToDirectory(Pack(), Target());
    ASSERT_TRUE(done) << done.Error().Describe();
    const std::map<std::string, std::string> expected = {{"msRevisionNumber.txt", "8"},
                                                         {"tavor.bytes", "project"},
                                                         {"KR/KRko/Base_Common.bytes", "kr common"},
                                                         {"US/USen/Popup_Shop.bytes", "shop"}};
    EXPECT_EQ(Files(Target()), expected);
    EXPECT_EQ(PersistentNames(), std::vector<std::string>{"Quirewright"});
}

// The two "Base_Common.bytes" records differ only in their separators, so they name one file and
// the later data must stand. "only-old.txt" has to disappear, as the new set is not merged into
// the old one.
TEST_F(ZipLibTest, NewSetReplacesTheOldOneWholeAndALaterRecordOfTheSameNameWins) {
    InstallOldSet();
    WritePack(PackRecords({{"msRevisionNumber.txt", "6"}, {"KR/KRko/Base_Common.bytes", "first"},
                           {"KR\\KRko\\Base_Common.bytes", "second"}}));
    auto done = ZipLib::DecompressToDirectory(Pack(), Target());
    ASSERT_TRUE(done) << done.Error().Describe();
    const std::map<std::string, std::string> expected = {{"msRevisionNumber.txt", "6"},
                                                         {"KR/KRko/Base_Common.bytes", "second"}};
    EXPECT_EQ(Files(Target()), expected);
    EXPECT_EQ(PersistentNames(), std::vector<std::string>{"Quirewright"});
}

// A damaged pack and the error code it must give. The bytes are written to disk as they are, so
// they need not be valid gzip.
struct Damage {
    const char* name;
    std::string compressed;  // the pack file's bytes
    ResultCode code;
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

std::string Gz(std::string_view records) { return platform::GzipCompress(records); }

// Adds the parameter through WithParamInterface because ZipLibTest already derives from Test;
// TestWithParam would bring in a second Test base.
class ZipLibDamage : public ZipLibTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ZipLibDamage, LeavesTheSetInUseAsItWasAndWritesNothingOutside) {
    // The old set has to be in place first, as the test is about what a failed unpack does to it.
    InstallOldSet();
    ASSERT_TRUE(platform::ReplaceFileAtomically(Pack(), GetParam().compressed));
    auto done = ZipLib::DecompressToDirectory(Pack(), Target());
    ASSERT_FALSE(done);
    EXPECT_EQ(done.Error().code, GetParam().code) << done.Error().Describe();
    EXPECT_EQ(Files(Target()), kOldSet);
    // Pack deleted, staging removed, no file beside or above the folder.
    EXPECT_EQ(PersistentNames(), std::vector<std::string>{"Quirewright"});
    EXPECT_FALSE(fs::exists(_root.Root() / "escape.txt"));
    // Both climbing names lead here: "KR/../../escape.txt" goes down one folder and up two, which
    // ends beside the target folder.
    EXPECT_FALSE(fs::exists(Persistent() / "escape.txt"));
}

// Its contents differ from the old set ("9" against "5", "new" against "old common"), so a partly
// applied pack would show. In most damaged packs these records come before the fault, so unpacking
// fails after good records rather than at the start.
const std::string kGood = PackRecords({{"msRevisionNumber.txt", "9"}, {"KR/KRko/Base_Common.bytes", "new"}});

std::string CutGzip() {
    std::string bytes = Gz(kGood);
    // A gzip member ends in 8 bytes, a checksum and the length, so dropping 6 leaves the
    // compressed data whole and cuts only that trailer. The unpack must therefore read to the end
    // of the gzip stream before it accepts the set.
    bytes.resize(bytes.size() - 6);
    return bytes;
}
std::string FlippedGzip() {
    std::string bytes = Gz(kGood);
    // XOR with a nonzero value is sure to change the byte while the length stays the same, so the
    // expected error is Malformed and not Truncated.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    return bytes;
}
// Built by hand because PackRecord takes the size from its data and so cannot write -1.
std::string NegativeSize() {
    std::string bytes = kGood;
    test::AppendI32(bytes, 1);
    test::AppendUnits(bytes, u"x");
    test::AppendI32(bytes, -1);
    return Gz(bytes);
}

// "RecordCutShort" is intact gzip whose last record stops after 30 of its 48 bytes: the 4-byte
// length and 26 of the 30 name bytes. "GzipCutShort" expects the same code from the compressed
// layer. In "FileThenFolder" each record is valid alone, but "KR" cannot be both a file and a
// folder, so the failure comes from the file system.
INSTANTIATE_TEST_SUITE_P(
    Packs, ZipLibDamage,
    ::testing::Values(Damage{"RecordCutShort", Gz(kGood + PackRecord("US/USen/x.bytes", "0123456789").substr(0, 30)),
                             ResultCode::Truncated},
                      Damage{"ParentComponent", Gz(kGood + PackRecord("..\\escape.txt", "x")), ResultCode::Malformed},
                      Damage{"DeepParent", Gz(kGood + PackRecord("KR/../../escape.txt", "x")), ResultCode::Malformed},
                      Damage{"AbsoluteName", Gz(kGood + PackRecord("/tmp/escape.txt", "x")), ResultCode::Malformed},
                      Damage{"NegativeSize", NegativeSize(), ResultCode::OutOfRange},
                      Damage{"GzipCutShort", CutGzip(), ResultCode::Truncated},
                      Damage{"GzipCorrupt", FlippedGzip(), ResultCode::Malformed},
                      Damage{"NotGzip", kGood, ResultCode::Malformed},
                      // A name used as a file and then as a folder.
                      Damage{"FileThenFolder", Gz(PackRecords({{"KR", "file"}, {"KR/KRko/x.bytes", "x"}})),
                             ResultCode::IoFailed}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// With no pack to read, the call must fail before it touches the set in use.
TEST_F(ZipLibTest, MissingPackLeavesTheSetInUse) {
    InstallOldSet();
    auto done = ZipLib::DecompressToDirectory(Pack(), Target());
    ASSERT_FALSE(done);
    EXPECT_EQ(done.Error().code, ResultCode::NotFound);
    EXPECT_EQ(Files(Target()), kOldSet);
}

TEST_F(ZipLibTest, LeftoversOfAnInterruptedUnpackAreRemoved) {
    InstallOldSet();
    fs::create_directories(Persistent() / "Quirewright.incoming-abc123/KR");
    fs::create_directories(Persistent() / "Quirewright.old-def456");
    ASSERT_TRUE(platform::ReplaceFileAtomically(Persistent() / "Quirewright.incoming-abc123/KR/x", "half"));
    // Shares the first letters of the folder's name but lacks the "." that follows it in the two
    // leftovers, so a cleanup that matched on "Quirewright" alone would delete it.
    ASSERT_TRUE(platform::ReplaceFileAtomically(Persistent() / "Quirewrightish.txt", "not ours"));
    WritePack(kGood);
    // The filename() of a path ending in a separator is empty, so sibling names cannot be built
    // from it directly; the leftovers must be found all the same.
    auto done = ZipLib::DecompressToDirectory(Pack(), Target() / "");  // a trailing "/" names the same folder
    ASSERT_TRUE(done) << done.Error().Describe();
    EXPECT_EQ(PersistentNames(), (std::vector<std::string>{"Quirewright", "Quirewrightish.txt"}));
    EXPECT_EQ(Files(Target()).at("msRevisionNumber.txt"), "9");
}

}  // namespace
}  // namespace tavor
