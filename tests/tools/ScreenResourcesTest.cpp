// The data of the shared resource templates: what reads, and what bad data
// leaves behind.
#include "client/root/ScreenResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HostTestSupport.h"
#include "TavorSourceDir.h"
#include "app/root/GlobalResources.h"
#include "assets/resources/ColorResource.h"
#include "assets/resources/ThreeDModelResources.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor {
namespace {

// Opens in binary mode so the bytes reach the parser unchanged. A file that can't be opened gives
// an empty string and no error here, so the caller's own assertions have to notice it.
std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts one problem on each line for a failure message, so a failed check shows what the reader
// reported and not just a count. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return all;
}

// Covers the element shapes the reader accepts: null, a bare name, and an object with details. The
// raw text is parsed straight into the arrays, with no engine templates involved.
TEST(ScreenResourcesTest, SpritesTexturesMaterialsAndMiniBlocksRead) {
    SpriteResourceArrays out;
    const auto problems = ReadSpriteResourceData(R"({
        "goodsIcon": [null, "Coin", {"name": "Diamond", "width": 64, "height": 32, "pivot": [0.5, 0], "pixelsPerUnit": 50}],
        "lockDestroyEffect": [{"shader": "Additive", "name": "Red", "colors": {"_Color": "#FF000080"},
                               "floats": {"_Glow": 1.5}, "textures": {"_MainTex": {"name": "Spark", "width": 8, "height": 8}}}],
        "lockGimmickDestroyFlareEffect": [null, "#00FF00"],
        "miniBlocks_BlockType": [null, {"red": "MiniRed", "hp": ["Hp1", {"name": "Hp2", "width": 4, "height": 4}]}],
        "miniBlockStatus": [null, {"name": "Bubble", "width": 16, "height": 16}]
    })",
                                                 out);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // The null counts as an element, so "Coin" sits at index 1 and "Diamond" at index 2. Code that
    // looks icons up by number depends on this, so nulls must not be skipped.
    ASSERT_EQ(out.goodsIcon.size(), 3u);
    EXPECT_FALSE(out.goodsIcon[0]);
    EXPECT_EQ(out.goodsIcon[1].name(), "Coin");
    EXPECT_EQ(out.goodsIcon[2].texture().width(), 64);
    // The sprite's rect takes its height from the texture, here 32. The pivot y of 0 and the 50
    // pixels per unit come from the object.
    EXPECT_FLOAT_EQ(out.goodsIcon[2].rect().height, 32);
    EXPECT_FLOAT_EQ(out.goodsIcon[2].pivot().y, 0);
    EXPECT_FLOAT_EQ(out.goodsIcon[2].pixelsPerUnit(), 50);
    ASSERT_EQ(out.lockDestroyEffect.size(), 1u);
    const engine::Material& red = out.lockDestroyEffect[0];
    EXPECT_EQ(red.shaderName(), "Additive");
    EXPECT_EQ(red.name(), "Red");
    // The last hex pair is alpha: 80 is 128, so about 0.502 as a float. This also shows that
    // color() reads the entry stored under "_Color".
    EXPECT_NEAR(red.color().a, 128 / 255.0f, 1e-6);
    // A property that was not read falls back to 0 here, so a missing "_Glow" fails the comparison
    // instead of reading an empty optional.
    EXPECT_FLOAT_EQ(red.GetFloat("_Glow").value_or(0), 1.5f);
    EXPECT_EQ(red.GetTexture("_MainTex").width(), 8);
    ASSERT_EQ(out.lockGimmickDestroyFlareEffect.size(), 2u);
    EXPECT_FLOAT_EQ(out.lockGimmickDestroyFlareEffect[0].r, 1) << "an empty colour slot is white";
    EXPECT_FLOAT_EQ(out.lockGimmickDestroyFlareEffect[1].r, 0);
    ASSERT_EQ(out.miniBlocks_BlockType.size(), 2u);
    EXPECT_EQ(out.miniBlocks_BlockType[1].red.name(), "MiniRed");
    // A colour the object does not mention stays an empty texture and is not reported as a
    // problem.
    EXPECT_FALSE(out.miniBlocks_BlockType[1].blue);
    ASSERT_EQ(out.miniBlocks_BlockType[1].hp.size(), 2u);
    // The hp list takes bare names and objects side by side; the second entry is the object form,
    // whose height is 4.
    EXPECT_EQ(out.miniBlocks_BlockType[1].hp[1].height(), 4);
    // The size of this array is not asserted first, so at() is used: a short array throws, which
    // fails the test, instead of reading out of bounds.
    EXPECT_EQ(out.miniBlockStatus.at(1).width(), 16);
}

// Filled textures carry solid pixels (and a one-pixel frame) in both their
// own copy and the drawn image; the shipped mini-board pictures all do.
TEST(ScreenResourcesTest, FilledTexturesCarryPixelsAndTheShippedMiniPicturesAreDistinct) {
    SpriteResourceArrays out;
    const auto problems = ReadSpriteResourceData(R"({
        "miniBlockStatus": [null, {"name": "Ice", "width": 3, "height": 2, "fill": "#80C0FF80"}],
        "miniBlocks_BlockType": [null, {"red": {"name": "R", "width": 3, "height": 3, "fill": "#FF0000", "border": "#400000"}}]
    })",
                                                 out);
    ASSERT_TRUE(problems.empty()) << Joined(problems);
    const engine::Texture ice = out.miniBlockStatus.at(1);
    // 3 by 2 gives 6 pixels. The size has to be asserted before the loop, because a loop over no
    // pixels would pass without checking anything.
    ASSERT_EQ(ice.GetPixels().size(), 6u);
    for (const engine::Color32& p : ice.GetPixels()) EXPECT_EQ(p, engine::Color32(0x80, 0xC0, 0xFF, 0x80));
    const engine::Texture red = out.miniBlocks_BlockType.at(1).red;
    // In a 3 by 3 picture with a one-pixel frame, (1, 1) is the only pixel that keeps the fill
    // colour.
    EXPECT_EQ(red.GetPixel(1, 1), engine::Color32(255, 0, 0, 255));
    // One corner and the middle of all four sides, so a frame missing on one side is caught. The
    // colour was written with six digits, so its alpha is 255.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 1}})
        EXPECT_EQ(red.GetPixel(x, y), engine::Color32(0x40, 0, 0, 255)) << x << "," << y;
    // The drawn copy is a flat array: index 4 is 1 * 3 + 1, the centre, and index 0 is a corner.
    // Both hold whichever row is stored first, because the picture is symmetric.
    EXPECT_EQ(red.uploadedPixels()[4], engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(red.uploadedPixels()[0], engine::Color32(0x40, 0, 0, 255));

    // Reads the real data file from the source tree, so an edit to that JSON can fail this test
    // without any code change.
    const std::string shipped = ReadTextFile(std::string(TAVOR_SOURCE_DIR) + "/resources/Prefabs/Common/SpriteResource.json");
    SpriteResourceArrays real;
    const auto realProblems = ReadSpriteResourceData(shipped, real);
    ASSERT_TRUE(realProblems.empty()) << Joined(realProblems);
    // Gathers the pictures from all the mini-board arrays into one list, because their centre
    // colours must differ across arrays and not only within one. Empty slots come along and are
    // skipped later.
    std::vector<engine::Texture> pictures(real.miniBlockStatus.begin(), real.miniBlockStatus.end());
    // Pointers let one loop walk the four arrays without copying them. A new mini-block array has
    // to be added here to be checked.
    for (const auto* list : {&real.miniBlocks_BlockType, &real.miniBlocks_GimmickType, &real.miniBlocks_HelpType,
                             &real.miniBlocks_HelpRandomType}) {
        for (const MiniBlock& b : *list) {
            for (const engine::Texture& t : {b.none, b.red, b.blue, b.yellow, b.green, b.sky, b.pink, b.purple,
                                             b.white, b.black, b.rainbow})
                pictures.push_back(t);
            pictures.insert(pictures.end(), b.hp.begin(), b.hp.end());
        }
    }
    // The virus's HP pictures stay names only: on the mini-board a picture by
    // HP replaces the coloured one, and a 1-HP virus keeps its colour.
    const auto& virusHp = real.miniBlocks_BlockType.at(proto::BLOCK_TYPE_VIRUS).hp;
    // Without this, an empty hp list would make the next loop pass without looking at a single
    // picture.
    ASSERT_FALSE(virusHp.empty());
    for (const engine::Texture& t : virusHp) EXPECT_FALSE(t.hasPixels()) << t.name();
    // These have no pixels, so they would fail the size and pixel checks below. They are taken out
    // by texture equality after having been gathered with the other hp pictures.
    std::erase_if(pictures, [&](const engine::Texture& t) {
        return std::find(virusHp.begin(), virusHp.end(), t) != virusHp.end();
    });
    // Colours are stored as tuples because std::set needs an ordering. A repeated colour shows up
    // as insert() returning false in its second member.
    std::set<std::tuple<int, int, int, int>> centres;
    int count = 0;
    for (const engine::Texture& t : pictures) {
        // Null slots and colours a mini block does not define arrive here as empty textures; they
        // are neither counted nor checked.
        if (!t) continue;
        SCOPED_TRACE(t.name());
        ++count;
        EXPECT_EQ(t.width(), 12);
        EXPECT_EQ(t.height(), 12);
        // 12 * 12 is 144. This is an ASSERT so that GetPixel(6, 6) is not reached for a picture
        // without its pixels.
        ASSERT_EQ(t.GetPixels().size(), 144u);
        // A one-pixel frame covers only rows and columns 0 and 11, so (6, 6) gives the fill colour
        // and two pictures that differ only in their frame still count as duplicates.
        const engine::Color32 c = t.GetPixel(6, 6);
        EXPECT_TRUE(centres.insert({c.r, c.g, c.b, c.a}).second) << "centre colour used twice";
    }
    // A lower bound, so the loop can't pass on a nearly empty data file. Adding pictures does not
    // break it; removing many does.
    EXPECT_GE(count, 30);
    // The tolerance of 1 accepts an alpha from 127 to 129.
    EXPECT_NEAR(real.miniBlockStatus.at(5).GetPixel(6, 6).a, 128, 1) << "the ice overlay is half transparent";
}

// Each bad piece is named by its field; the rest of the data still reads,
// and a bad element keeps its slot so the later ones keep their index.
TEST(ScreenResourcesTest, BadDataIsNamedAndLeavesTheRestWhole) {
    // The problem text is a prefix, so a row can stop before details such as the byte position.
    // Its beginning also decides which further checks the row gets.
    struct Case {
        const char* name;
        const char* json;
        const char* problem;  // the one problem expected
    };
    // Rows not starting with "(file)" must carry a goodsIcon array holding just "Coin", the
    // healthy neighbour checked afterwards. Rows for itemIcon[1] also need three elements ending
    // in "C". A row without these fails even when its problem is reported correctly.
    const Case cases[] = {
        {"NotJson", R"({"itemIcon": [)", "(file): not JSON at byte"},
        {"NumberBeyondADouble", R"({"itemIcon": [1e999]})", "(file): not JSON: a number beyond the range of a double"},
        {"NotAnObject", R"(["itemIcon"])", "(file): not a JSON object"},
        {"UnknownField", R"({"itemIcons": [], "goodsIcon": ["Coin"]})", "itemIcons: not a field of this resource"},
        {"FieldNotAnArray", R"({"itemIcon": "Shell", "goodsIcon": ["Coin"]})", "itemIcon: not an array"},
        {"ElementNotASprite", R"({"itemIcon": ["A", 5, "C"], "goodsIcon": ["Coin"]})", "itemIcon[1]: not a sprite"},
        {"EmptyName", R"({"itemIcon": ["A", "", "C"], "goodsIcon": ["Coin"]})", "itemIcon[1]: not a sprite"},
        {"HugeSprite", R"({"itemIcon": ["A", {"name": "B", "width": 99999}, "C"], "goodsIcon": ["Coin"]})",
         "itemIcon[1]: width is not a whole number from 0 to 16384"},
        {"NegativeSide", R"({"itemIcon": ["A", {"name": "B", "height": -1}, "C"], "goodsIcon": ["Coin"]})",
         "itemIcon[1]: height is not a whole number"},
        {"BadPivot", R"({"itemIcon": ["A", {"name": "B", "pivot": [1]}, "C"], "goodsIcon": ["Coin"]})",
         "itemIcon[1]: pivot is not two numbers"},
        {"ZeroPixelsPerUnit", R"({"itemIcon": ["A", {"name": "B", "pixelsPerUnit": 0}, "C"], "goodsIcon": ["Coin"]})",
         "itemIcon[1]: pixelsPerUnit is not a positive number"},
        {"ShortColour", R"({"lockGimmickDestroyFlareEffect": ["#FFF"], "goodsIcon": ["Coin"]})",
         "lockGimmickDestroyFlareEffect[0]: not a colour"},
        {"ColourNotHex", R"({"lockGimmickDestroyFlareEffect": ["#GG0000"], "goodsIcon": ["Coin"]})",
         "lockGimmickDestroyFlareEffect[0]: not a colour"},
        {"MaterialWithoutShader", R"({"lockDestroyEffect": [{"name": "Red"}], "goodsIcon": ["Coin"]})",
         "lockDestroyEffect[0]: not a material"},
        {"MaterialColour", R"({"lockDestroyEffect": [{"shader": "S", "colors": {"_Color": "red"}}], "goodsIcon": ["Coin"]})",
         "lockDestroyEffect[0]: colors._Color: not a colour"},
        {"MaterialFloat", R"({"lockDestroyEffect": [{"shader": "S", "floats": {"_Glow": "x"}}], "goodsIcon": ["Coin"]})",
         "lockDestroyEffect[0]: floats._Glow: not a number"},
        {"MiniBlockColour", R"({"miniBlocks_HelpType": [{"orange": "T"}], "goodsIcon": ["Coin"]})",
         "miniBlocks_HelpType[0]: orange: not a colour of a mini block"},
        {"MiniBlockHp", R"({"miniBlocks_HelpType": [{"hp": [3]}], "goodsIcon": ["Coin"]})",
         "miniBlocks_HelpType[0]: hp[0]: not a texture"},
        {"FillNotAColour", R"({"miniBlockStatus": [{"name": "Ice", "width": 12, "height": 12, "fill": "#12"}], "goodsIcon": ["Coin"]})",
         "miniBlockStatus[0]: fill is not a colour"},
        {"FillWithoutSize", R"({"miniBlockStatus": [{"name": "Ice", "fill": "#FFFFFF80"}], "goodsIcon": ["Coin"]})",
         "miniBlockStatus[0]: fill needs width and height from 1 to 256"},
        {"FillTooLarge", R"({"miniBlockStatus": [{"name": "Ice", "width": 257, "height": 1, "fill": "#FFFFFF"}], "goodsIcon": ["Coin"]})",
         "miniBlockStatus[0]: fill needs width and height from 1 to 256"},
        {"BorderNotAColour", R"({"miniBlockStatus": [{"name": "Ice", "width": 2, "height": 2, "fill": "#FFFFFF", "border": 7}], "goodsIcon": ["Coin"]})",
         "miniBlockStatus[0]: border is not a colour"},
        {"BorderWithoutFill", R"({"miniBlockStatus": [{"name": "Ice", "width": 2, "height": 2, "border": "#000000"}], "goodsIcon": ["Coin"]})",
         "miniBlockStatus[0]: border needs a fill"},
        {"MiniBlockFill", R"({"miniBlocks_BlockType": [{"red": {"name": "R", "width": 0, "height": 3, "fill": "#FF0000"}}], "goodsIcon": ["Coin"]})",
         "miniBlocks_BlockType[0]: red: fill needs width and height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteResourceArrays out;
        const auto problems = ReadSpriteResourceData(c.json, out);
        // Exactly one problem is allowed, so a bad piece must not cause follow-up reports. A
        // failed ASSERT leaves the whole test, so the rows after it do not run.
        ASSERT_EQ(problems.size(), 1u) << Joined(problems);
        // rfind with position 0 can only match at the start, so a result of 0 means the problem
        // begins with the expected text.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
        // Here the whole text is refused, and these rows have no healthy neighbour to look at.
        if (std::string(c.problem).starts_with("(file)")) continue;
        ASSERT_EQ(out.goodsIcon.size(), 1u);
        EXPECT_EQ(out.goodsIcon[0].name(), "Coin");
        if (std::string(c.problem).starts_with("itemIcon[1]")) {
            // The bad middle element becomes an empty sprite. If it were dropped, "C" would move
            // to index 1 and later lookups by number would return the wrong icon.
            ASSERT_EQ(out.itemIcon.size(), 3u);
            EXPECT_FALSE(out.itemIcon[1]);
            EXPECT_EQ(out.itemIcon[2].name(), "C");
        }
    }
}

TEST(ScreenResourcesTest, ColourArraysReadAndRefuseBadColours) {
    ColorResourceArrays out;
    const auto problems = ReadColorResourceData(R"({
        "MainCharacterColor": [null, "#102030", "#0000FF00"],
        "MultiAttackLineColor": ["#FF0000", "#00FF00", 7, "#0000FF"]
    })",
                                                out);
    // Only the number 7 is a problem; the null in the first array is an accepted empty slot.
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(problems[0], "MultiAttackLineColor[2]: not a colour (#RRGGBB or #RRGGBBAA)");
    ASSERT_EQ(out.MainCharacterColor.size(), 3u);
    // The middle pair 20 is 32, so green is about 0.125. With six digits alpha becomes 1, while
    // the eight-digit colour after it ends in 00 and is fully transparent.
    EXPECT_NEAR(out.MainCharacterColor[1].g, 0x20 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(out.MainCharacterColor[1].a, 1);
    EXPECT_FLOAT_EQ(out.MainCharacterColor[2].a, 0);
    ASSERT_EQ(out.MultiAttackLineColor.size(), 4u);
    // Blue keeps index 3 although the element before it was refused; the refused slot itself holds
    // opaque white.
    EXPECT_EQ(out.MultiAttackLineColor[3], engine::Color32(0, 0, 255, 255));
    EXPECT_EQ(out.MultiAttackLineColor[2], engine::Color32(255, 255, 255, 255));
    // A field left out of the data stays empty without being reported.
    EXPECT_TRUE(out.SkillSlotStrokeColor.empty());
}

// Templates from the data texts: the components carry what the data says,
// the materials become built-in materials by their text's name, a template
// already registered stays, and bad data is logged with its resource.
class ScreenResourceTemplatesTest : public ::testing::Test {
protected:
    // The resources and the log are reached through process-wide accessors, so the reset runs on
    // both sides of a test to keep templates, texts and logged errors from leaking between tests.
    void SetUp() override { ResetHostProcess(); }
    void TearDown() override { ResetHostProcess(); }
    static engine::Resources& Res() { return engine::Engine::Instance().resources(); }
    // Copies only the error entries, in the order they were logged, so tests can compare them by
    // index.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& e : engine::Debug::Entries()) {
            if (e.kind == engine::LogKind::Error) out.push_back(e.text);
        }
        return out;
    }
};

TEST_F(ScreenResourceTemplatesTest, TemplatesCarryTheirDataAndMaterialsRegisterByName) {
    // The texts have to be in place before RegisterScreenResourceTemplates runs, since that call
    // builds the templates from them.
    Res().AddText(std::string(GlobalResources::ColorResourcePath), R"({"MainCharacterColor": [null, "#FF0000"]})");
    Res().AddText(std::string(GlobalResources::SpriteResourcePath), R"({"goodsIcon": [null, "Coin", 12]})");
    const std::string folder = ThreeDModelResources::kMaterialFolder;
    // With no "name" in the text, the material is named after the last part of its path,
    // Dr01_Normal_1. The next one gives a name, and "Face" wins over the path.
    Res().AddText(folder + "dr01/Dr01_Normal_1", R"({"shader": "Toon"})");
    Res().AddText(folder + "dr01/Dr01_Normal_2", R"({"shader": "Toon", "name": "Face"})");
    Res().AddText(folder + "dr01/Dr01_Rare_1", R"({"name": "NoShader"})");
    RegisterScreenResourceTemplates(Res());

    engine::GameObject* colors = Res().Instantiate(GlobalResources::ColorResourcePath);
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(colors->GetComponent<ColorResource>(), nullptr);
    // Red has a green of 0, while the white used for an empty slot would give 1, so this proves
    // the colour came from the data.
    EXPECT_FLOAT_EQ(colors->GetComponent<ColorResource>()->GetCharacterColor(1).g, 0);
    engine::GameObject* sprites = Res().Instantiate(GlobalResources::SpriteResourcePath);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetComponent<SpriteResource>()->GetGoodsIcon(proto::ITEM_TYPE_COIN).name(), "Coin");
    engine::GameObject* models = Res().Instantiate(GlobalResources::ThreeDModelResourcesPath);
    ASSERT_NE(models, nullptr);
    auto* modelResources = models->GetComponent<ThreeDModelResources>();
    ASSERT_NE(modelResources, nullptr);
    // The first argument picks the model and the second the kind: 0 finds the two Normal
    // materials, in the order of their numbers, and 1 would be the Rare ones.
    const auto& normal = modelResources->GetModelMaterials(1, 0);
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_EQ(normal[0].name(), "Dr01_Normal_1");
    EXPECT_EQ(normal[1].name(), "Face");
    EXPECT_TRUE(modelResources->GetModelMaterials(1, 1).empty()) << "the rare material does not read";
    const std::vector<std::string> errors = Errors();
    // The bad sprite element and the material without a shader give one error each, the sprite
    // resource first. The good colour data logs nothing.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "resources: Prefabs/Common/SpriteResource: goodsIcon[2]: not a sprite (a name, or an object "
                         "with a name)");
    EXPECT_EQ(errors[1], "resources: " + folder + "dr01/Dr01_Rare_1: (file): not a material (an object with a shader)");
}

TEST_F(ScreenResourceTemplatesTest, TemplatesAndMaterialsRegisteredFirstAreKept) {
    // Registered before the data is read, with an empty sprite in slot 0 so that "Mine" sits where
    // the coin lookup finds it. The competing text puts "Data" in the same slot, so the name tells
    // which one won.
    Res().CreatePrototype(std::string(GlobalResources::SpriteResourcePath)).AddComponent<SpriteResource>()->goodsIcon = {
        engine::Sprite(), engine::Sprite::Create("Mine")};
    Res().AddText(std::string(GlobalResources::SpriteResourcePath), R"({"goodsIcon": [null, "Data"]})");
    const std::string material = std::string(ThreeDModelResources::kMaterialFolder) + "dr01/Dr01_Normal_1";
    // The finished material and the text share one path, so registration meets a material that
    // already exists and must not build another from the text.
    Res().AddAsset(material, engine::Material::Create("Mine"));
    Res().AddText(material, R"({"shader": "Data"})");
    RegisterScreenResourceTemplates(Res());
    engine::GameObject* sprites = Res().Instantiate(GlobalResources::SpriteResourcePath);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetComponent<SpriteResource>()->GetGoodsIcon(proto::ITEM_TYPE_COIN).name(), "Mine");
    // "Mine" is the shader given to Create; a material rebuilt from the text would report "Data".
    EXPECT_EQ(Res().LoadAsset<engine::Material>(material).shaderName(), "Mine");
    // Without data the other two are still made, empty.
    engine::GameObject* colors = Res().Instantiate(GlobalResources::ColorResourcePath);
    ASSERT_NE(colors, nullptr);
    EXPECT_TRUE(colors->GetComponent<ColorResource>()->MainCharacterColor.empty());
    // Keeping what was registered first, and finding no text for the other templates, are normal
    // cases and log no error.
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace tavor
