/*
 * Checks the data formats around asset bundles: the JSON manifest with its hashes and
 * dependencies, the CRC line of a manifest text, the table of sizes and the rule for bundle names.
 * A manifest comes from JSON text, from a list in memory or from a bundle, and is then queried or
 * written out and read back. Refusals are mostly table rows run through a parameterized test,
 * which compares the error's field or code. The tests share constants and no state, so they can
 * run in any order.
 */
#include "assets/bundle/format/AssetBundleManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/bundle/format/AssetBundleFile.h"
#include "assets/bundle/format/BundleName.h"
#include "assets/bundle/format/BundleServerFiles.h"

namespace tavor::test {
namespace {

// Both hashes have 32 lower-case hex digits, the form that Parse accepts. They differ, so a lookup
// that returned the wrong entry's hash would show.
const std::string kHashA = "0123456789abcdef0123456789abcdef";
const std::string kHashB = "fedcba9876543210fedcba9876543210";

TEST(BundleNameTest, OnlyPlainLowerCaseNamesWithoutALeadingDot) {
    // "x.." passes because only a leading dot is refused; dots at the end or in the middle are
    // allowed.
    for (const char* good : {"sprite.asset.resource", "scenes", "character.doc_a", "a-b_c.0", "x.."}) {
        EXPECT_TRUE(IsValidBundleName(good)) << good;
    }
    // The last row is two bytes above the ASCII range, so letters outside plain a to z are refused
    // too. The names with slashes or ".." would otherwise change a path built from them.
    for (const char* bad : {"", ".", "..", ".hidden", "a/b", "..\\x", "A", "sprite|x", "a b", "x\n", "\xc3\xa9"}) {
        EXPECT_FALSE(IsValidBundleName(bad)) << ShownBundleName(bad);
    }
    // One byte over the limit is enough for a refusal, even when each character is allowed.
    EXPECT_FALSE(IsValidBundleName(std::string(kMaxBundleNameBytes + 1, 'a')));
    // The newline is byte 0A and the backslash byte 5C. Escaping the backslash as well keeps a
    // literal "\x0A" in a name distinct from an escaped newline.
    EXPECT_EQ(ShownBundleName("a\nb\\"), "a\\x0Ab\\x5C");
    // 70 letters are cut to the first 64, and the three dots mark the cut.
    EXPECT_EQ(ShownBundleName(std::string(70, 'z')), std::string(64, 'z') + "...");
}

TEST(AssetBundleManifestTest, ReadsHashesAndDependenciesInOrder) {
    // The raw string is closed and reopened around each hash constant. The text also covers what
    // must be tolerated: an unknown member "extra", an entry without "dependencies", one with an
    // empty list, and dependencies on entries that come later in the array.
    auto manifest = AssetBundleManifest::Parse(R"({"manifestVersion": 1, "extra": true, "bundles": [
        {"name": "popup.sample", "hash": ")" + kHashA + R"(", "dependencies": ["sprite.asset.resource", "sound.effect"]},
        {"name": "sprite.asset.resource", "hash": ")" + kHashB + R"("},
        {"name": "sound.effect", "hash": ")" + kHashB + R"(", "dependencies": []}]})");
    ASSERT_TRUE(manifest) << manifest.Error().Describe();
    EXPECT_EQ(manifest->GetAssetBundleHash("popup.sample"), kHashA);
    // An unknown name gives 32 zeros, not an error. No listed bundle can have that value, because
    // Parse refuses it as a hash (row ZeroHash below).
    EXPECT_EQ(manifest->GetAssetBundleHash("unknown"), "00000000000000000000000000000000");
    EXPECT_EQ(manifest->GetDirectDependencies("popup.sample"),
              (std::vector<std::string>{"sprite.asset.resource", "sound.effect"}));
    EXPECT_TRUE(manifest->GetDirectDependencies("unknown").empty());
    EXPECT_TRUE(manifest->Contains("sound.effect"));

    // Writing and reading again must lose nothing, both as plain JSON and inside a bundle. The
    // second path also shows that ToBundle stores the text under the asset name that
    // ReadFromBundle looks for.
    auto again = AssetBundleManifest::Parse(manifest->ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *manifest);
    auto fromBundle = AssetBundleManifest::ReadFromBundle(manifest->ToBundle());
    ASSERT_TRUE(fromBundle) << fromBundle.Error().Describe();
    EXPECT_EQ(*fromBundle, *manifest);
}

TEST(AssetBundleManifestTest, AllDependenciesAreTransitiveDepthFirstAndStopAtCycles) {
    // Each entry is name, hash and direct dependencies. The graph has a diamond (b and c both need
    // d), a cycle (a to c to a) and a bundle that depends on itself.
    auto manifest = AssetBundleManifest::Make({
        {"a", kHashA, {"b", "c"}},
        {"b", kHashA, {"d"}},
        {"c", kHashA, {"d", "a"}},
        {"d", kHashA, {}},
        {"self", kHashA, {"self"}},
    });
    ASSERT_TRUE(manifest) << manifest.Error().Describe();
    // From a: b comes first, then b's own d, then c. At c, d is already listed and a is the start,
    // so neither is added.
    EXPECT_EQ(manifest->GetAllDependencies("a"), (std::vector<std::string>{"b", "d", "c"}));
    // From c: d, then a, then a's b. The start is left out of its own result even though the cycle
    // leads back to it.
    EXPECT_EQ(manifest->GetAllDependencies("c"), (std::vector<std::string>{"d", "a", "b"}));
    EXPECT_TRUE(manifest->GetAllDependencies("self").empty());
}

// One refused manifest: the id becomes the test's name, and field is the exact place that the
// error must name.
struct BadManifest {
    const char* id;
    std::string json;
    std::string field;
    // GoogleTest finds this friend by argument lookup and prints the short id for a failed row
    // instead of the struct's raw bytes.
    friend void PrintTo(const BadManifest& row, std::ostream* os) { *os << row.id; }
};

class AssetBundleManifestRefusal : public ::testing::TestWithParam<BadManifest> {};

TEST_P(AssetBundleManifestRefusal, NamesTheEntryThatBreaksARule) {
    auto manifest = AssetBundleManifest::Parse(GetParam().json);
    ASSERT_FALSE(manifest);
    EXPECT_EQ(manifest.Error().field, GetParam().field) << manifest.Error().Describe();
}

// Wraps the text in a valid manifest, so the entry is the only thing wrong. The text may hold
// several entries separated by commas, as in RepeatedName.
std::string One(const std::string& entry) { return R"({"manifestVersion":1,"bundles":[)" + entry + "]}"; }

// Indexes count from 0 and point at the later of two equal items: RepeatedName expects
// bundles[1].name, RepeatedDependency bundles[0].dependencies[1]. UpperCaseHash has the right
// length, so only its letter case can cause the refusal. Text that is not JSON has an empty field,
// as there is no member to name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetBundleManifestRefusal,
    ::testing::Values(
        BadManifest{"NotJson", "{\"manifestVersion\":1,", ""},
        BadManifest{"NotAnObject", "[]", "manifest"},
        BadManifest{"NoVersion", R"({"bundles":[]})", "manifestVersion"},
        BadManifest{"Version2", R"({"manifestVersion":2,"bundles":[]})", "manifestVersion"},
        BadManifest{"BundlesNotAnArray", R"({"manifestVersion":1,"bundles":{}})", "bundles"},
        BadManifest{"EntryNotAnObject", One("7"), "bundles[0]"},
        BadManifest{"NameWithSlash", One(R"({"name":"../x","hash":")" + kHashA + R"("})"), "bundles[0].name"},
        BadManifest{"NameNotText", One(R"({"name":3,"hash":")" + kHashA + R"("})"), "bundles[0].name"},
        BadManifest{"RepeatedName",
                    One(R"({"name":"a","hash":")" + kHashA + R"("},{"name":"a","hash":")" + kHashB + R"("})"),
                    "bundles[1].name"},
        BadManifest{"ShortHash", One(R"({"name":"a","hash":"abc"})"), "bundles[0].hash"},
        BadManifest{"UpperCaseHash", One(R"({"name":"a","hash":"0123456789ABCDEF0123456789abcdef"})"),
                    "bundles[0].hash"},
        BadManifest{"ZeroHash", One(R"({"name":"a","hash":"00000000000000000000000000000000"})"), "bundles[0].hash"},
        BadManifest{"UnknownDependency", One(R"({"name":"a","hash":")" + kHashA + R"(","dependencies":["b"]})"),
                    "bundles[0].dependencies[0]"},
        BadManifest{"RepeatedDependency",
                    One(R"({"name":"a","hash":")" + kHashA + R"(","dependencies":["b","b"]},{"name":"b","hash":")" +
                        kHashB + R"("})"),
                    "bundles[0].dependencies[1]"},
        BadManifest{"DependencyNotText", One(R"({"name":"a","hash":")" + kHashA + R"(","dependencies":[1]})"),
                    "bundles[0].dependencies[0]"}),
    [](const ::testing::TestParamInfo<BadManifest>& info) { return std::string(info.param.id); });

TEST(AssetBundleManifestTest, ManifestBundleWithoutTheManifestAssetIsRefused) {
    // This bundle can be read and its asset holds valid JSON, but under another name. The failure
    // is therefore a lookup that finds nothing.
    auto bytes = WriteAssetBundle(AssetBundleContent{{{"Other", BundleText{"{}"}}}});
    ASSERT_TRUE(bytes);
    auto manifest = AssetBundleManifest::ReadFromBundle(*bytes);
    ASSERT_FALSE(manifest);
    EXPECT_EQ(manifest.Error().code, ResultCode::NotFound);

    // Here the name is right, but the array never closes. The error keeps the JSON reader's
    // Truncated code, and its field names the asset.
    auto broken = WriteAssetBundle(AssetBundleContent{{{"AssetBundleManifest", BundleText{"[1,2"}}}});
    ASSERT_TRUE(broken);
    auto unreadable = AssetBundleManifest::ReadFromBundle(*broken);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.Error().code, ResultCode::Truncated);
    EXPECT_EQ(unreadable.Error().field, "AssetBundleManifest");
}

// A row with a crc expects success and its code is ignored; a row without one expects a failure
// with that code.
struct CrcCase {
    const char* id;
    std::string text;
    std::optional<std::uint32_t> crc;
    ResultCode code;
    friend void PrintTo(const CrcCase& row, std::ostream* os) { *os << row.id; }
};

class ManifestCrcText : public ::testing::TestWithParam<CrcCase> {};

TEST_P(ManifestCrcText, FirstCrcFollowedByDigitsOrDots) {
    auto crc = ReadManifestCrc(GetParam().text);
    if (GetParam().crc) {
        ASSERT_TRUE(crc) << crc.Error().Describe();
        EXPECT_EQ(*crc, *GetParam().crc);
    } else {
        ASSERT_FALSE(crc);
        EXPECT_EQ(crc.Error().code, GetParam().code);
    }
}

// A line counts only if "CRC: ", with the space, is followed by a digit or dot. So "CRC: none" is
// passed over and 7 is taken, while "CRC: 1.5" is chosen and then fails as a number. 4294967295 is
// the largest 32-bit unsigned value; one more is OutOfRange.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestCrcText,
    ::testing::Values(
        CrcCase{"Written", WriteBundleManifestText({"a", 2206072427u, "h", 5, {"b", "c"}}), 2206072427u, {}},
        CrcCase{"WindowsLineEnds", "X: 1\r\nCRC: 42\r\n", 42u, {}},
        CrcCase{"FirstWithDigitsWins", "CRC: none\nCRC: 7\nCRC: 8\n", 7u, {}},
        CrcCase{"MaxValue", "CRC: 4294967295", 4294967295u, {}},
        CrcCase{"LeadingZeros", "CRC: 0009", 9u, {}},
        CrcCase{"Zero", "CRC: 0", 0u, {}},
        CrcCase{"NoCrc", "Hash: abc\n", std::nullopt, ResultCode::NotFound},
        CrcCase{"NoSpace", "CRC:12", std::nullopt, ResultCode::NotFound},
        CrcCase{"Fraction", "CRC: 1.5", std::nullopt, ResultCode::Malformed},
        CrcCase{"OnlyDots", "CRC: ..", std::nullopt, ResultCode::Malformed},
        CrcCase{"TooLarge", "CRC: 4294967296", std::nullopt, ResultCode::OutOfRange}),
    [](const ::testing::TestParamInfo<CrcCase>& info) { return std::string(info.param.id); });

TEST(SizeTableTest, ReadsNamesAndSizesAndRefusesWhatIsNoSize) {
    // Zero is a valid size, and 2147483647 is the largest signed 32-bit value; the refused rows
    // below include the next number up.
    auto table = ParseSizeTable(R"({"scenes": 1234, "sprite.asset.resource": 0, "big": 2147483647})");
    ASSERT_TRUE(table) << table.Error().Describe();
    EXPECT_EQ(table->at("scenes"), 1234);
    EXPECT_EQ(table->at("big"), 2147483647);
    EXPECT_EQ(ParseSizeTable(WriteSizeTable(*table)).Value(), *table);

    // Each text breaks one rule: not an object, negative, too large, a fraction, a number as text,
    // a bad bundle name, and a missing closing brace.
    for (const char* bad : {R"([1])", R"({"a": -1})", R"({"a": 2147483648})", R"({"a": 1.5})", R"({"a": "1"})",
                            R"({"../x": 1})", R"({"a": 1)"}) {
        EXPECT_FALSE(ParseSizeTable(bad)) << bad;
    }
}

}  // namespace
}  // namespace tavor::test
