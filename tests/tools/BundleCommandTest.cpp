/*
 * Runs the bundle tool's build and print commands with argument lists and checks the exit status,
 * the output and error text, and the files left on disk. A test writes or picks a source tree,
 * builds it into a scratch folder, then parses the written bundles back with the asset readers, so
 * writer and readers are checked against each other. Status 0 means done, 1 a refused source,
 * output folder or file, and 2 a wrong command line. Tests share no state: each one that touches
 * the disk makes its own ScratchDir, and the refusal cases are rows of one parameterised test.
 */
#include "BundleCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "TavorSourceDir.h"
#include "ToolTestFiles.h"
#include "assets/bundle/format/AssetBundleFile.h"
#include "assets/bundle/format/AssetBundleManifest.h"
#include "assets/bundle/format/BundleServerFiles.h"
#include "platform/codec/Checksums.h"

namespace tavor::bundletool {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;

// The list starts at the command word, with no program name in front; an empty list therefore
// means that no command was given.
CommandRun Bundle(const std::vector<std::string>& args) { return test::RunCommand(RunBundleCommand, args); }

// Reads in binary mode, since the result is hashed, measured and compared byte for byte. A file
// that cannot be opened gives an empty string and no error, so a missing output shows up in the
// check that follows.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Makes missing parent folders first, because ofstream creates the file but not its folder. An
// existing file is overwritten. The temporary stream closes at the end of the statement, so the
// text is on disk before the next command runs.
void Put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// With a null TAVOR_SOURCE_DIR the path is relative to the working directory, so the sample is
// then found only when the tests run from the source root.
std::string SampleSource() {
    const char* root = TAVOR_SOURCE_DIR;
    return std::string(root ? root : ".") + "/resources/content";
}

TEST(BundleCommand, HelpAndUsageErrors) {
    const CommandRun help = Bundle({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("  build  reads SOURCE"), std::string::npos);
    // Each row breaks one rule of the command line. In the row where "--version" directly follows
    // "--platform", the option must not be swallowed as the platform's name: the expected answer
    // is that the name is missing.
    const std::pair<std::vector<std::string>, std::string> usage[] = {
        {{}, "no command given"},
        {{"pack"}, "unknown command pack"},
        {{"build", "src"}, "build takes SOURCE and OUT"},
        {{"build", "src", "out", "--version", "1"}, "build needs --platform"},
        {{"build", "src", "out", "--platform", "Android"}, "build needs --version"},
        {{"build", "src", "out", "--platform", "Android", "--version", "-1"}, "--version -1 is not a whole number"},
        {{"build", "src", "out", "--platform", "--version", "1"}, "--platform needs a name"},
        {{"print"}, "wrong number of arguments for print"},
    };
    for (const auto& [args, message] : usage) {
        const CommandRun run = Bundle(args);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

// Goes from the manifest to the per-bundle records, then to single assets, the print command and a
// second build. The later steps reuse the root built first, so their order matters.
TEST(BundleCommand, TheSampleSourceBuildsAServableBundleRoot) {
    const test::ScratchDir dir;
    const CommandRun built =
        Bundle({"build", SampleSource(), dir.Root(), "--platform", "UnhandledPlatform", "--version", "1"});
    // Asserted, since everything below reads what this build wrote.
    ASSERT_EQ(built.status, 0) << built.err;
    // The build puts its files under OUT/platform/version, and the manifest bundle in there
    // carries the platform's name again.
    const fs::path root = fs::path(dir.Root()) / "UnhandledPlatform" / "1";
    EXPECT_NE(built.out.find("popup.sample: 2 assets"), std::string::npos) << built.out;

    auto manifest = AssetBundleManifest::ReadFromBundle(FileText(root / "UnhandledPlatform"));
    ASSERT_TRUE(manifest) << manifest.Error().Describe();
    // One bundle per folder of the sample source.
    std::size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(SampleSource())) folders += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(manifest->Bundles().size(), folders);
    // A floor for the sample itself: with an empty source the equality above would still hold, as
    // 0 equals 0.
    EXPECT_GE(folders, 5u);
    // Compared as a vector, so the order of the dependencies counts too.
    EXPECT_EQ(manifest->GetDirectDependencies("popup.sample"),
              (std::vector<std::string>{"sprite.asset.resource", "sound.effect"}));
    auto sizes = ParseSizeTable(FileText(root / "AssetBundleSizeInfo.json"));
    ASSERT_TRUE(sizes);
    // Hash, CRC and size are recorded in three places: the manifest bundle, the bundle's own
    // .manifest text and the JSON size table. Each is checked against the bytes of the finished
    // file, so a record taken before the last write to a bundle would fail here.
    for (const auto& entry : manifest->Bundles()) {
        const std::string bytes = FileText(root / entry.name);
        EXPECT_EQ(entry.hash, BundleHashText(bytes)) << entry.name;
        EXPECT_EQ(ReadManifestCrc(FileText(root / (entry.name + ".manifest"))).Value(), platform::Crc32(bytes));
        EXPECT_EQ(sizes->at(entry.name), static_cast<std::int32_t>(bytes.size())) << entry.name;
    }

    auto popup = ReadAssetBundle(FileText(root / "popup.sample"));
    ASSERT_TRUE(popup) << popup.Error().Describe();
    const BundleAsset* panel = popup->Find(BundleAssetKind::Template, "PopupSample");
    ASSERT_NE(panel, nullptr);
    const auto& node = std::get<BundleTemplateNode>(panel->data);
    EXPECT_EQ(node.sprite, "frame");
    // Asserted before indexing: children[2] needs three entries.
    ASSERT_EQ(node.children.size(), 3u);
    EXPECT_EQ(node.children[0].text, "Sample popup");
    EXPECT_FALSE(node.children[2].active);
    auto texts = ReadAssetBundle(FileText(root / "text.sample"));
    ASSERT_TRUE(texts);
    EXPECT_NE(texts->Find(BundleAssetKind::Text, "data/sample"), nullptr);  // named without the extension
    auto sprites = ReadAssetBundle(FileText(root / "sprite.asset.resource"));
    ASSERT_TRUE(sprites);
    const BundleAsset* diamond = sprites->Find(BundleAssetKind::Sprite, "icons/diamond");
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(std::get<BundleSprite>(diamond->data).pivotY, 0);

    const CommandRun printed = Bundle({"print", (root / "sound.effect").string()});
    EXPECT_EQ(printed.status, 0);
    EXPECT_NE(printed.out.find("  audio clip Stage_Clear 1.250 s"), std::string::npos) << printed.out;

    // The same source builds the same bytes; a filled root is kept unless replaced.
    const std::string before = FileText(root / "popup.sample");
    const CommandRun again =
        Bundle({"build", SampleSource(), dir.Root(), "--platform", "UnhandledPlatform", "--version", "1"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("already holds files (--replace removes them first)"), std::string::npos);
    // No source folder makes this file, so its absence after --replace shows that the root was
    // emptied and not just written over.
    Put(root / "stale.bundle", "old");
    ASSERT_EQ(Bundle({"build", SampleSource(), dir.Root(), "--platform", "UnhandledPlatform", "--version", "1",
                      "--replace"})
                  .status,
              0);
    // Holds only while nothing that differs between runs, such as a time or a random value, gets
    // into the bundle bytes.
    EXPECT_EQ(FileText(root / "popup.sample"), before);
    EXPECT_FALSE(fs::exists(root / "stale.bundle"));
}

// One source tree that the build must refuse, with a piece of the error text it must give.
struct BadSource {
    // Becomes the test's name suffix, so it must be unique among the rows and made of characters
    // GoogleTest accepts in a name.
    const char* id;
    // Path below the source folder, mapped to the file's text.
    std::map<std::string, std::string> files;
    std::string message;
    // GoogleTest finds this by argument-dependent lookup and prints the id for a failing row
    // instead of a dump of the struct.
    friend void PrintTo(const BadSource& row, std::ostream* os) { *os << row.id; }
};

class BundleCommandRefusal : public ::testing::TestWithParam<BadSource> {};

TEST_P(BundleCommandRefusal, NamesTheFileAndWritesNothing) {
    const test::ScratchDir dir;
    const fs::path source = fs::path(dir.Root()) / "src";
    fs::create_directories(source);
    for (const auto& [path, text] : GetParam().files) Put(source / path, text);
    // Not created here, so that its absence after the run proves the refusal came before any
    // output, even an empty folder. It lies beside the source, not inside it.
    const fs::path out = fs::path(dir.Root()) / "out";
    const CommandRun run = Bundle({"build", source.string(), out.string(), "--platform", "Android", "--version", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
}

// Number rows step just outside a stated range: width 20000 is above 16384, and pivot [0, 2] has a
// second value above 1. In TwoFilesOneAsset both names lose their extension and become the text
// 'a'; the message blames a.txt and cites a.json, so the order in which files are met must stay
// fixed. The cycle is likewise reported starting from a.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleCommandRefusal,
    ::testing::Values(
        BadSource{"UpperCaseBundle", {{"Bad.Name/a.txt", "x"}}, "Bad.Name bundle name holds 'B', outside [a-z0-9._-]"},
        BadSource{"FileAtTheTop", {{"readme.txt", "x"}}, "readme.txt is not a bundle folder"},
        BadSource{"SpriteWithoutHeight", {{"b/s.sprite.json", R"({"width": 4})"}}, "b/s.sprite.json needs \"height\""},
        BadSource{"SpriteUnknownMember", {{"b/s.sprite.json", R"({"width": 4, "height": 4, "colour": 1})"}},
                  "b/s.sprite.json has the unknown member \"colour\""},
        BadSource{"SpriteTooWide", {{"b/s.sprite.json", R"({"width": 20000, "height": 4})"}},
                  "\"width\" is outside 0..16384"},
        BadSource{"SpritePivotOutside", {{"b/s.sprite.json", R"({"width": 4, "height": 4, "pivot": [0, 2]})"}},
                  "\"pivot\" is outside 0..1"},
        BadSource{"ClipNegative", {{"b/c.clip.json", R"({"length": -1})"}}, "b/c.clip.json \"length\" is outside"},
        BadSource{"TemplateNotJson", {{"b/t.template.json", R"({"name": )"}}, "b/t.template.json"},
        BadSource{"TemplateNodeWithoutName", {{"b/t.template.json", R"({"name": "R", "children": [{}]})"}},
                  "the root node.children[0] needs a \"name\" text"},
        BadSource{"TemplateShowsAMissingSprite", {{"b/t.template.json", R"({"name": "R", "sprite": "x"})"}},
                  "node 'R' shows sprite 'x', which is not in the bundle"},
        BadSource{"TwoFilesOneAsset", {{"b/a.txt", "1"}, {"b/a.json", "2"}}, "b/a.txt makes the text 'a', as b/a.json"},
        BadSource{"UnknownDependency", {{"b/bundle.json", R"({"dependencies": ["c"]})"}},
                  "depends on c, which is not a bundle"},
        BadSource{"Cycle",
                  {{"a/bundle.json", R"({"dependencies": ["b"]})"}, {"b/bundle.json", R"({"dependencies": ["a"]})"}},
                  "dependency cycle a -> b -> a"},
        BadSource{"BundleFileUnknownMember", {{"b/bundle.json", R"({"deps": []})"}}, "has the unknown member \"deps\""},
        BadSource{"MaterialWithoutShader", {{"b/m.material.json", R"({"colors": {}})"}},
                  "b/m.material.json needs a \"shader\" text"},
        BadSource{"MaterialColourNotHex", {{"b/m.material.json", R"({"shader": "S", "colors": {"_Color": "red"}})"}},
                  "colour \"_Color\" is not \"#RRGGBB\" or \"#RRGGBBAA\""},
        BadSource{"MaterialTextureWithoutSize",
                  {{"b/m.material.json", R"({"shader": "S", "textures": {"_MainTex": {"name": "t"}}})"}},
                  "b/m.material.json needs \"width\""},
        BadSource{"ComponentWithoutType", {{"b/t.template.json", R"({"name": "R", "components": [{"states": []}]})"}},
                  "the root node.components[0] is not an object with a \"type\" text"},
        BadSource{"ComponentsEmpty", {{"b/t.template.json", R"({"name": "R", "components": []})"}},
                  "the root node \"components\" is not a list of 1..64 objects"}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return std::string(info.param.id); });

TEST(BundleCommand, MaterialsAndComponentsGoIntoTheBundleAsWritten) {
    const test::ScratchDir dir;
    const fs::path source = fs::path(dir.Root()) / "src";
    // The colour is written as RRGGBBAA: FF, 80, 00 and 40 must come back as 255, 128, 0 and 64,
    // with alpha last.
    Put(source / "character.dr09" / "Dr09_Rare_1.material.json",
        R"({"shader": "Tavor/Character", "colors": {"_Color": "#FF800040"}, "floats": {"_Outline": 0.5},
            "textures": {"_MainTex": {"name": "Dr09_Rare_Body", "width": 128, "height": 64}}})");
    // Components sit on the root and on a child, so the nested node's list is read as well.
    Put(source / "character.dr09" / "Dr09.template.json",
        R"({"name": "Dr09", "components": [{"type": "Animator", "states": [{"name": "idle"}]}],
            "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "materials": ["Dr09_Rare_1"]}]}]})");
    const fs::path out = fs::path(dir.Root()) / "out";
    const CommandRun built = Bundle({"build", source.string(), out.string(), "--platform", "Android", "--version", "1"});
    ASSERT_EQ(built.status, 0) << built.err;
    auto bundle = ReadAssetBundle(FileText(out / "Android" / "1" / "character.dr09"));
    ASSERT_TRUE(bundle) << bundle.Error().Describe();
    const BundleAsset* material = bundle->Find(BundleAssetKind::Material, "Dr09_Rare_1");
    ASSERT_NE(material, nullptr);
    // Compares the whole material at once; 0.5 has an exact float value, so plain equality works.
    EXPECT_EQ(std::get<BundleMaterial>(material->data),
              (BundleMaterial{"Tavor/Character",
                              {{"_Color", BundleColor{255, 128, 0, 64}}},
                              {{"_Outline", 0.5f}},
                              {{"_MainTex", "Dr09_Rare_Body", 128, 64}}}));
    const BundleAsset* model = bundle->Find(BundleAssetKind::Template, "Dr09");
    ASSERT_NE(model, nullptr);
    const auto& root = std::get<BundleTemplateNode>(model->data);
    ASSERT_EQ(root.components.size(), 1u);
    EXPECT_EQ(root.components[0].type, "Animator");
    // The type is taken out into its own field, and what remains is compact JSON. This is a text
    // comparison, so added spaces or another member order would fail it.
    EXPECT_EQ(root.components[0].settings, R"({"states":[{"name":"idle"}]})") << "the other members as JSON";
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].components[0].settings, R"({"materials":["Dr09_Rare_1"]})");
    const CommandRun printed = Bundle({"print", (out / "Android" / "1" / "character.dr09").string()});
    EXPECT_NE(printed.out.find("material Dr09_Rare_1 (shader Tavor/Character)"), std::string::npos) << printed.out;
}

TEST(BundleCommand, SymbolicLinksAndHiddenFiles) {
    const test::ScratchDir dir;
    const fs::path source = fs::path(dir.Root()) / "src";
    Put(source / "b" / "a.txt", "x");
    Put(source / "b" / ".hidden" / "skip.txt", "x");
    // Every character of ".git" is allowed in a bundle name, so the name rule alone would let this
    // folder through as a bundle; it has to be skipped for being hidden.
    Put(source / ".git" / "config", "x");
    const fs::path out = fs::path(dir.Root()) / "out";
    ASSERT_EQ(Bundle({"build", source.string(), out.string(), "--platform", "Android", "--version", "2"}).status, 0);
    auto bundle = ReadAssetBundle(FileText(out / "Android" / "2" / "b"));
    ASSERT_TRUE(bundle);
    // Just a.txt: the file below .hidden must not be packed.
    EXPECT_EQ(bundle->assets.size(), 1u);

    // Added after the first build, so the same source is known to be accepted without the link.
    fs::create_symlink("/etc/hostname", source / "b" / "link.txt");
    // A new version number gives an empty target; version 2 is already filled and would be refused
    // for that reason instead.
    const CommandRun run =
        Bundle({"build", source.string(), out.string(), "--platform", "Android", "--version", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("b/link.txt is a symbolic link"), std::string::npos) << run.err;
}

TEST(BundleCommand, PrintSaysWhyAFileIsNoBundle) {
    const test::ScratchDir dir;
    // Five bytes: four letters, then one byte of the version. The reader stands at offset 4 and
    // wants two bytes but has 5 - 4 = 1, which is what the message reports.
    const CommandRun run = Bundle({"print", dir.Write("x.bin", "TVBN\x02")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not a readable bundle: version needs 2 bytes, 1 left at offset 4"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tavor::bundletool
