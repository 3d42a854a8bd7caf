/*
 * Checks the static bundle cache against a real folder: the tests write bundle files and index
 * text by hand, call the cache, then compare its answers with what is left on disk. The index
 * holds one row per line, "name|hash|crc", and a bundle is used only when its row and its file
 * agree. A parameterized fixture damages a verified bundle in one way per case and expects both
 * the check and the load to refuse it. Where the index is rewritten after the cache has been used,
 * ResetForTests must come before the next call.
 */
#include "assets/bundle/cache/AssetBundleCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "assets/bundle/BundleTestSupport.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/codec/Checksums.h"

namespace tavor::test {
namespace {

namespace fs = std::filesystem;

class AssetBundleCacheTest : public BundleTest {
protected:
    // The index lies inside the cache folder beside the bundle files, so removing the folder
    // removes the rows as well.
    fs::path IndexFile() const { return CacheFolder() / "CachedAssetBundleList.txt"; }

    // A cache file holding a valid bundle; its CRC.
    std::uint32_t PutBundleFile(const std::string& name, const std::string& text = "hello") {
        // Only the file is written. The index gets no row here, so a test can set up file and row
        // independently, and the returned CRC covers the whole file.
        const std::string bytes = WriteAssetBundle(ContentOf({TextAssetOf("readme", text)})).Value();
        WriteFile(CacheFolder() / name, bytes);
        return platform::Crc32(bytes);
    }
};

TEST_F(AssetBundleCacheTest, IndexRowsAreReadWithAnyLineEndAndWrittenWithLineFeeds) {
    // The text mixes CR LF, a lone CR, a blank line and a last row without a line end. CR LF has
    // to count as one break and the blank line as no row, which leaves four rows.
    WriteFile(IndexFile(), "a|h1|1\r\nb|h2|2\rc|h3|3\n\nd|h4");
    EXPECT_EQ(AssetBundleCache::CacheList(), (std::vector<std::string>{"a|h1|1", "b|h2|2", "c|h3|3", "d|h4"}));
    EXPECT_TRUE(AssetBundleCache::HasCache("d"));
    EXPECT_EQ(AssetBundleCache::GetCRC("d"), 0u);  // two fields: no CRC
    EXPECT_EQ(AssetBundleCache::GetCRC("b"), 2u);

    // Deleting one row writes the whole index anew, so the remaining rows end in a line feed
    // however they were read, and "d|h4" gains the one it lacked.
    AssetBundleCache::DeleteCache("c", false);
    EXPECT_EQ(ReadFile(IndexFile()), "a|h1|1\nb|h2|2\nd|h4\n");
}

TEST_F(AssetBundleCacheTest, DuplicateRowsHasCacheGetCrcFromTheFirstFullRowDeleteTheLast) {
    // "x|h1" has no CRC field, so GetCRC passes over it and reads 22 from the second row. HasCache
    // with a hash looks at all rows of the bundle, which is why "h3" in the third one is found.
    WriteFile(IndexFile(), "x|h1\nx|h2|22\nx|h3|33\n");
    EXPECT_TRUE(AssetBundleCache::HasCache("x"));
    EXPECT_TRUE(AssetBundleCache::HasCache("x", "h3"));
    EXPECT_FALSE(AssetBundleCache::HasCache("x", "h4"));
    EXPECT_FALSE(AssetBundleCache::HasCache("y"));
    EXPECT_EQ(AssetBundleCache::GetCRC("x"), 22u);

    // One call removes one row, here "x|h3|33". Two rows for "x" remain, so a single delete does
    // not make a bundle with duplicate rows uncached.
    AssetBundleCache::DeleteCache("x", false);
    EXPECT_EQ(ReadFile(IndexFile()), "x|h1\nx|h2|22\n");
}

TEST_F(AssetBundleCacheTest, AddCacheVerifiesTheFileAndRecordsOneRow) {
    // The two rows of "pack" stand around a foreign one, which shows that both are dropped, that
    // "other" is kept unchanged, and that the new row goes to the end.
    WriteFile(IndexFile(), "pack|old|1\nother|h|2\npack|older|3\n");
    const std::uint32_t crc = PutBundleFile("pack");
    ASSERT_TRUE(AssetBundleCache::AddCache("pack", "newhash", crc));
    // Every old row of the bundle went, so GetCRC reads the new one.
    EXPECT_EQ(ReadFile(IndexFile()), "other|h|2\npack|newhash|" + std::to_string(crc) + "\n");
    EXPECT_EQ(AssetBundleCache::GetCRC("pack"), crc);

    auto bundle = AssetBundleCache::GetCache("pack");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("readme").text(), "hello");
}

TEST_F(AssetBundleCacheTest, AddCacheWithAWrongCrcDeletesRowAndFile) {
    // The row from before the call must go too. If it stayed, HasCache would still report a bundle
    // whose file has just been deleted.
    WriteFile(IndexFile(), "pack|old|1\n");
    const std::uint32_t crc = PutBundleFile("pack");
    EXPECT_FALSE(AssetBundleCache::AddCache("pack", "h", crc + 1));
    EXPECT_FALSE(AssetBundleCache::HasCache("pack"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "pack"));
    EXPECT_EQ(ReadFile(IndexFile()), "");
}

TEST_F(AssetBundleCacheTest, AddCacheWritesGivenBytesAndZeroCrcSkipsTheCheck) {
    const std::string bytes = WriteAssetBundle(ContentOf({ClipAssetOf("Click_1", 250)})).Value();
    // With bytes passed in, AddCache writes the file itself, so no PutBundleFile is needed first.
    ASSERT_TRUE(AssetBundleCache::AddCache("sound.effect", "h", 0, bytes));
    EXPECT_EQ(ReadFile(CacheFolder() / "sound.effect"), bytes);
    auto bundle = AssetBundleCache::GetCache("sound.effect");
    ASSERT_NE(bundle, nullptr);
    // The fatal assertion ends the test on null, because the next line dereferences the clip. The
    // 250 given to ClipAssetOf comes back as a length of 0.25.
    ASSERT_NE(bundle->LoadAsset<AudioClipRef>("Click_1"), nullptr);
    EXPECT_DOUBLE_EQ(bundle->LoadAsset<AudioClipRef>("Click_1")->length, 0.25);

    // A CRC of 0 switches off the comparison but not the reading of the bundle: bytes that are no
    // bundle are refused, and the file written for them is removed.
    EXPECT_FALSE(AssetBundleCache::AddCache("junk", "h", 0, std::string("not a bundle")));
    EXPECT_FALSE(fs::exists(CacheFolder() / "junk"));
}

TEST_F(AssetBundleCacheTest, ACorruptedCacheFileIsRemovedWithItsRow) {
    const std::uint32_t crc = PutBundleFile("pack");
    ASSERT_TRUE(AssetBundleCache::AddCache("pack", "h", crc));
    // The replacement is itself a well-formed bundle, so it would load without trouble. Only the
    // CRC in the row, taken from the first content, tells the two apart.
    PutBundleFile("pack", "changed on disk");
    EXPECT_EQ(AssetBundleCache::GetCache("pack"), nullptr);
    EXPECT_FALSE(AssetBundleCache::HasCache("pack"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "pack"));

    // A row whose CRC is 0 loads whatever the file's CRC.
    PutBundleFile("loose", "any");
    WriteFile(IndexFile(), "loose|h|0\n");
    // The index was replaced by hand after earlier calls had used it. The reset makes the next
    // call start from the new text.
    AssetBundleCache::ResetForTests();
    EXPECT_NE(AssetBundleCache::GetCache("loose"), nullptr);
    // A file without a row is never loaded.
    PutBundleFile("stray");
    // Refusal for want of a row deletes nothing, unlike refusal for a wrong CRC.
    EXPECT_EQ(AssetBundleCache::GetCache("stray"), nullptr);
    EXPECT_TRUE(fs::exists(CacheFolder() / "stray"));
}

// ---- The check before use ---------------------------------------------------

// Whatever happened to a verified bundle on disk, or to its row, it is not
// used: VerifyCache and GetCache each say no and remove row and file (a
// folder too), so the bundle counts as not cached and is fetched again.
struct CacheDamage {
    // Becomes the last part of the generated test name, so it must be unique among the cases and
    // hold only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // `file`: the cache file of a verified bundle holding `bytes`, whose row
    // "{bundle}|h|{crc}" is the index's only one. The size the check expects
    // is the size of `bytes`.
    std::function<void(const fs::path& file, const std::string& bytes, std::uint32_t crc, std::string& row)> damage;
    // GoogleTest finds this through the argument's type and prints the case name in failures.
    // Without it the struct would be shown as raw bytes.
    friend void PrintTo(const CacheDamage& row, std::ostream* os) { *os << row.name; }
};

// WithParamInterface adds just the parameter, since BundleTest already brings the test base class.
// TestWithParam would add that base a second time.
class AssetBundleCacheDamage : public AssetBundleCacheTest, public ::testing::WithParamInterface<CacheDamage> {
protected:
    // A verified bundle "name" with its row changed by the damage; the
    // expected size.
    std::uint64_t PutDamaged(const std::string& name) {
        const std::string bytes = WriteAssetBundle(ContentOf({TextAssetOf("readme", "hello")})).Value();
        WriteFile(CacheFolder() / name, bytes);
        const std::uint32_t crc = platform::Crc32(bytes);
        std::string row = name + "|h|" + std::to_string(crc);
        // The damage may change the file, the row text or both, so it runs after the file is
        // written and before the row goes to the index.
        GetParam().damage(CacheFolder() / name, bytes, crc, row);
        WriteFile(IndexFile(), row + "\n");
        AssetBundleCache::ResetForTests();
        // This is the size of the undamaged bundle, so a case that changes the file's length is
        // measured against the right value.
        return bytes.size();
    }
    void ExpectGone(const std::string& name) {
        EXPECT_FALSE(AssetBundleCache::HasCache(name));
        // symlink_status looks at the entry itself. A plain exists would follow a link, and a link
        // left behind with its target gone would pass as removed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(CacheFolder() / name)));
        EXPECT_EQ(ReadFile(IndexFile()), "");
    }
};

TEST_P(AssetBundleCacheDamage, TheBundleIsNotUsedAndLosesRowAndFile) {
    const std::uint64_t size = PutDamaged("pack");
    EXPECT_FALSE(AssetBundleCache::VerifyCache("pack", size));
    ExpectGone("pack");
    EXPECT_EQ(LoggedErrors("pack"), 0) << "a damaged cache is fetched again, not an error";

    // The first check already removed row and file, so the damage is set up again to test GetCache
    // by itself, without a VerifyCache before it.
    const std::uint64_t again = PutDamaged("pack");
    EXPECT_EQ(AssetBundleCache::GetCache("pack", again), nullptr);
    ExpectGone("pack");
}

void FlipByte(const fs::path& file, const std::string& bytes) {
    std::string flipped = bytes;
    // XOR with 1 always changes the byte and keeps the length, so the size check cannot notice it.
    // CRC-32 detects every single-bit change.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x01);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << flipped;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetBundleCacheDamage,
    ::testing::Values(
        CacheDamage{"FlippedByte", [](const fs::path& f, const std::string& b, std::uint32_t, std::string&) { FlipByte(f, b); }},
        CacheDamage{"Emptied", [](const fs::path& f, const std::string&, std::uint32_t, std::string&) {
                        std::ofstream(f, std::ios::binary | std::ios::trunc);
                    }},
        CacheDamage{"Deleted", [](const fs::path& f, const std::string&, std::uint32_t, std::string&) { fs::remove(f); }},
        CacheDamage{"ReplacedByAFolder",
                    [](const fs::path& f, const std::string& b, std::uint32_t, std::string&) {
                        // The file has to go first, because a directory cannot be created where a
                        // file stands.
                        fs::remove(f);
                        fs::create_directories(f / "inner");
                        // With content inside, the folder can only be removed recursively;
                        // fs::remove fails on a directory that is not empty.
                        std::ofstream(f / "inner" / "file", std::ios::binary) << b;
                    }},
        CacheDamage{"ReplacedByALink",
                    [](const fs::path& f, const std::string& b, std::uint32_t, std::string&) {
                        // The target lies outside the cache folder and holds the correct bytes, so
                        // size and CRC would both match if read through the link. The link itself
                        // is the reason to refuse.
                        const fs::path elsewhere = f.parent_path().parent_path() / "elsewhere";
                        std::ofstream(elsewhere, std::ios::binary) << b;
                        fs::remove(f);
                        fs::create_symlink(elsewhere, f);
                    }},
        // The CRC field must read as what it says; an overflow is no 0.
        CacheDamage{"CrcOverflowsWithAFlippedByte",
                    [](const fs::path& f, const std::string& b, std::uint32_t crc, std::string& row) {
                        FlipByte(f, b);
                        // Adding 2^32 leaves the low 32 bits unchanged: a CRC of 5 becomes
                        // 4294967301, which cut to 32 bits is 5 again. Reading the overflow as 0
                        // would skip the comparison and let the flipped byte through.
                        row = "pack|h|" + std::to_string(std::uint64_t{crc} + (std::uint64_t{1} << 32));
                    }},
        CacheDamage{"CrcOverflowsOnly",
                    [](const fs::path&, const std::string&, std::uint32_t, std::string& row) {
                        // This number is too large even for 64 bits. The file is intact here, so
                        // the row alone must cause the refusal.
                        row = "pack|h|99999999999999999999";
                    }},
        CacheDamage{"CrcNoNumber",
                    [](const fs::path&, const std::string&, std::uint32_t crc, std::string& row) {
                        // The digits are the right CRC, so a parser that stops at the first
                        // non-digit would accept the row.
                        row = "pack|h|" + std::to_string(crc) + "x";
                    }},
        CacheDamage{"CrcNegative",
                    [](const fs::path&, const std::string&, std::uint32_t crc, std::string& row) {
                        // Parsers such as strtoul accept a minus sign and wrap the value, so the
                        // sign needs a refusal of its own.
                        row = "pack|h|-" + std::to_string(crc);
                    }},
        CacheDamage{"NoCrcField", [](const fs::path&, const std::string&, std::uint32_t, std::string& row) { row = "pack|h"; }},
        // A row without CRC still has its size checked: a valid bundle of
        // another size is not used.
        CacheDamage{"ZeroCrcAnotherBundle",
                    [](const fs::path& f, const std::string&, std::uint32_t, std::string& row) {
                        std::ofstream(f, std::ios::binary | std::ios::trunc)
                            << WriteAssetBundle(ContentOf({TextAssetOf("readme", "an older hello")})).Value();
                        row = "pack|h|0";
                    }}),
    [](const ::testing::TestParamInfo<CacheDamage>& info) { return std::string(info.param.name); });

TEST_F(AssetBundleCacheTest, AnIntactBundlePassesAndAZeroCrcChecksTheSizeAlone) {
    const std::uint32_t crc = PutBundleFile("pack");
    ASSERT_TRUE(AssetBundleCache::AddCache("pack", "h", crc));
    const std::uint64_t size = fs::file_size(CacheFolder() / "pack");
    EXPECT_TRUE(AssetBundleCache::VerifyCache("pack", size));
    EXPECT_TRUE(AssetBundleCache::VerifyCache("pack"));  // no size known: the CRC alone
    EXPECT_NE(AssetBundleCache::GetCache("pack", size), nullptr);
    EXPECT_TRUE(AssetBundleCache::HasCache("pack"));

    // A CRC of 0 turns only the CRC comparison off.
    PutBundleFile("loose", "any");
    ASSERT_TRUE(AssetBundleCache::AddCache("loose", "h", 0));
    const std::uint64_t looseSize = fs::file_size(CacheFolder() / "loose");
    EXPECT_TRUE(AssetBundleCache::VerifyCache("loose", looseSize));
    // One byte off is enough to fail, and the failed check also removes the row of "loose", while
    // "pack" keeps its own.
    EXPECT_FALSE(AssetBundleCache::VerifyCache("loose", looseSize + 1));
    EXPECT_FALSE(AssetBundleCache::HasCache("loose"));
    EXPECT_TRUE(AssetBundleCache::HasCache("pack"));

    // No row: nothing to check, nothing removed.
    PutBundleFile("stray");
    EXPECT_FALSE(AssetBundleCache::VerifyCache("stray"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "stray"));
}

TEST_F(AssetBundleCacheTest, NamesThatAreNoPlainBundleNamesNeverBecomePathsOrRows) {
    PutBundleFile("pack");
    // Each name would do harm if used as it stands: "../pack" leaves the folder, "a|b|1" adds
    // fields, the line feed starts a second row, and "." is the folder itself. Upper case and the
    // empty name are refused as well.
    for (const char* bad : {"../pack", "a|b|1", "x\ny|z|0", ".", "Pack", ""}) {
        EXPECT_FALSE(AssetBundleCache::GetCachePath(bad)) << bad;
        EXPECT_FALSE(AssetBundleCache::AddCache(bad, "h", 0, std::string("x"))) << bad;
    }
    // The hash is written into the row too, so a separator or line feed in it would shift the
    // fields or split the row.
    EXPECT_FALSE(AssetBundleCache::AddCache("pack", "bad|hash", 0));
    EXPECT_FALSE(AssetBundleCache::AddCache("pack", "bad\nhash", 0));
    EXPECT_TRUE(AssetBundleCache::CacheList().empty());
    EXPECT_FALSE(fs::exists(root->PersistentDataPath() / "pack"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "pack"));  // refused hashes leave the file alone
}

TEST_F(AssetBundleCacheTest, GetCachePathCreatesTheFolderAndClearCacheRemovesIt) {
    // Asking for the path creates the folder as a side effect, although no bundle of that name is
    // cached yet.
    auto path = AssetBundleCache::GetCachePath("scenes");
    ASSERT_TRUE(path) << path.Error().Describe();
    EXPECT_EQ(*path, CacheFolder() / "scenes");
    EXPECT_TRUE(fs::is_directory(CacheFolder()));

    PutBundleFile("scenes");
    ASSERT_TRUE(AssetBundleCache::AddCache("scenes", "h", 0));
    AssetBundleCache::ClearCache();
    EXPECT_FALSE(fs::exists(CacheFolder()));
    EXPECT_FALSE(AssetBundleCache::HasCache("scenes"));
}

TEST_F(AssetBundleCacheTest, WithoutAPersistentFolderNothingIsCached) {
    // An empty path stands for a platform without persistent storage. Each call has to answer with
    // a failure or false.
    engine::Engine::Instance().application().SetPersistentDataPath({});
    EXPECT_FALSE(AssetBundleCache::GetCachePath("scenes"));
    EXPECT_FALSE(AssetBundleCache::AddCache("scenes", "h", 0, std::string("x")));
    EXPECT_FALSE(AssetBundleCache::HasCache("scenes"));
}

TEST_F(AssetBundleCacheTest, SizeMemoIsHashDotSizeUnderThePerBundleKey) {
    AssetBundleCache::AddSizeCache("scenes", "abc123", 4096);
    EXPECT_EQ(AdvancedPlayerPrefs::GetString("tavor.assetbundle.size.scenes"), "abc123.4096");
    EXPECT_TRUE(AssetBundleCache::HasSizeCache("scenes", "abc123"));
    EXPECT_EQ(AssetBundleCache::GetSize("scenes", "abc123"), 4096u);
    // The key names only the bundle and the hash is part of the value, so a size stored for one
    // hash does not count for another.
    EXPECT_FALSE(AssetBundleCache::HasSizeCache("scenes", "other"));
    EXPECT_EQ(AssetBundleCache::GetSize("scenes", "other"), 0u);

    // A stored value must be exactly a hash, one dot and a size. These have no dot, two dots, no
    // hash, or nothing at all.
    for (const char* stored : {"abc123", "abc123.1.2", ".4096", ""}) {
        AdvancedPlayerPrefs::SetString("tavor.assetbundle.size.x", stored);
        EXPECT_FALSE(AssetBundleCache::HasSizeCache("x", "abc123")) << stored;
        EXPECT_EQ(AssetBundleCache::GetSize("x", "abc123"), 0u) << stored;
    }
    AdvancedPlayerPrefs::SetString("tavor.assetbundle.size.x", "abc123.lots");
    // HasSizeCache compares only the hash, so it can be true while GetSize returns 0 for a size
    // that is no number.
    EXPECT_TRUE(AssetBundleCache::HasSizeCache("x", "abc123"));
    EXPECT_EQ(AssetBundleCache::GetSize("x", "abc123"), 0u);

    AssetBundleCache::AddSizeCache("../x", "h", 1);
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey("tavor.assetbundle.size.../x"));
}

}  // namespace
}  // namespace tavor::test
