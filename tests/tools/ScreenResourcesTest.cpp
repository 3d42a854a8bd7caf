// The data of the shared resource templates: what reads, and what bad data
// leaves behind.
#include "client/wiring/ScreenResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "app/root/GlobalResources.h"
#include "assets/resources/ColorResource.h"
#include "assets/resources/ThreeDModelResources.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor {
namespace {

std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return all;
}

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
    ASSERT_EQ(out.goodsIcon.size(), 3u);
    EXPECT_FALSE(out.goodsIcon[0]);
    EXPECT_EQ(out.goodsIcon[1].name(), "Coin");
    EXPECT_EQ(out.goodsIcon[2].texture().width(), 64);
    EXPECT_FLOAT_EQ(out.goodsIcon[2].rect().height, 32);
    EXPECT_FLOAT_EQ(out.goodsIcon[2].pivot().y, 0);
    EXPECT_FLOAT_EQ(out.goodsIcon[2].pixelsPerUnit(), 50);
    ASSERT_EQ(out.lockDestroyEffect.size(), 1u);
    const engine::Material& red = out.lockDestroyEffect[0];
    EXPECT_EQ(red.shaderName(), "Additive");
    EXPECT_EQ(red.name(), "Red");
    EXPECT_NEAR(red.color().a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(red.GetFloat("_Glow").value_or(0), 1.5f);
    EXPECT_EQ(red.GetTexture("_MainTex").width(), 8);
    ASSERT_EQ(out.lockGimmickDestroyFlareEffect.size(), 2u);
    EXPECT_FLOAT_EQ(out.lockGimmickDestroyFlareEffect[0].r, 1) << "an empty colour slot is white";
    EXPECT_FLOAT_EQ(out.lockGimmickDestroyFlareEffect[1].r, 0);
    ASSERT_EQ(out.miniBlocks_BlockType.size(), 2u);
    EXPECT_EQ(out.miniBlocks_BlockType[1].red.name(), "MiniRed");
    EXPECT_FALSE(out.miniBlocks_BlockType[1].blue);
    ASSERT_EQ(out.miniBlocks_BlockType[1].hp.size(), 2u);
    EXPECT_EQ(out.miniBlocks_BlockType[1].hp[1].height(), 4);
    EXPECT_EQ(out.miniBlockStatus.at(1).width(), 16);
}

// Each bad piece is named by its field; the rest of the data still reads,
// and a bad element keeps its slot so the later ones keep their index.
TEST(ScreenResourcesTest, BadDataIsNamedAndLeavesTheRestWhole) {
    struct Case {
        const char* name;
        const char* json;
        const char* problem;  // the one problem expected
    };
    const Case cases[] = {
        {"NotJson", R"({"itemIcon": [)", "(file): not JSON at byte"},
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteResourceArrays out;
        const auto problems = ReadSpriteResourceData(c.json, out);
        ASSERT_EQ(problems.size(), 1u) << Joined(problems);
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
        if (std::string(c.problem).starts_with("(file)")) continue;
        ASSERT_EQ(out.goodsIcon.size(), 1u);
        EXPECT_EQ(out.goodsIcon[0].name(), "Coin");
        if (std::string(c.problem).starts_with("itemIcon[1]")) {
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
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(problems[0], "MultiAttackLineColor[2]: not a colour (#RRGGBB or #RRGGBBAA)");
    ASSERT_EQ(out.MainCharacterColor.size(), 3u);
    EXPECT_NEAR(out.MainCharacterColor[1].g, 0x20 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(out.MainCharacterColor[1].a, 1);
    EXPECT_FLOAT_EQ(out.MainCharacterColor[2].a, 0);
    ASSERT_EQ(out.MultiAttackLineColor.size(), 4u);
    EXPECT_EQ(out.MultiAttackLineColor[3], engine::Color32(0, 0, 255, 255));
    EXPECT_EQ(out.MultiAttackLineColor[2], engine::Color32(255, 255, 255, 255));
    EXPECT_TRUE(out.SkillSlotStrokeColor.empty());
}

// Templates from the data texts: the components carry what the data says,
// the materials become built-in materials by their text's name, a template
// already registered stays, and bad data is logged with its resource.
class ScreenResourceTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHostProcess(); }
    void TearDown() override { ResetHostProcess(); }
    static engine::Resources& Res() { return engine::Engine::Instance().resources(); }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& e : engine::Debug::Entries()) {
            if (e.kind == engine::LogKind::Error) out.push_back(e.text);
        }
        return out;
    }
};

TEST_F(ScreenResourceTemplatesTest, TemplatesCarryTheirDataAndMaterialsRegisterByName) {
    Res().AddText(std::string(GlobalResources::ColorResourcePath), R"({"MainCharacterColor": [null, "#FF0000"]})");
    Res().AddText(std::string(GlobalResources::SpriteResourcePath), R"({"goodsIcon": [null, "Coin", 12]})");
    const std::string folder = ThreeDModelResources::kMaterialFolder;
    Res().AddText(folder + "dr01/Dr01_Normal_1", R"({"shader": "Toon"})");
    Res().AddText(folder + "dr01/Dr01_Normal_2", R"({"shader": "Toon", "name": "Face"})");
    Res().AddText(folder + "dr01/Dr01_Rare_1", R"({"name": "NoShader"})");
    RegisterScreenResourceTemplates(Res());

    engine::GameObject* colors = Res().Instantiate(GlobalResources::ColorResourcePath);
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(colors->GetComponent<ColorResource>(), nullptr);
    EXPECT_FLOAT_EQ(colors->GetComponent<ColorResource>()->GetCharacterColor(1).g, 0);
    engine::GameObject* sprites = Res().Instantiate(GlobalResources::SpriteResourcePath);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetComponent<SpriteResource>()->GetGoodsIcon(proto::ITEM_TYPE_COIN).name(), "Coin");
    engine::GameObject* models = Res().Instantiate(GlobalResources::ThreeDModelResourcesPath);
    ASSERT_NE(models, nullptr);
    auto* modelResources = models->GetComponent<ThreeDModelResources>();
    ASSERT_NE(modelResources, nullptr);
    const auto& normal = modelResources->GetModelMaterials(1, 0);
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_EQ(normal[0].name(), "Dr01_Normal_1");
    EXPECT_EQ(normal[1].name(), "Face");
    EXPECT_TRUE(modelResources->GetModelMaterials(1, 1).empty()) << "the rare material does not read";
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "resources: Prefabs/Common/SpriteResource: goodsIcon[2]: not a sprite (a name, or an object "
                         "with a name)");
    EXPECT_EQ(errors[1], "resources: " + folder + "dr01/Dr01_Rare_1: (file): not a material (an object with a shader)");
}

TEST_F(ScreenResourceTemplatesTest, TemplatesAndMaterialsRegisteredFirstAreKept) {
    Res().CreatePrototype(std::string(GlobalResources::SpriteResourcePath)).AddComponent<SpriteResource>()->goodsIcon = {
        engine::Sprite(), engine::Sprite::Create("Mine")};
    Res().AddText(std::string(GlobalResources::SpriteResourcePath), R"({"goodsIcon": [null, "Data"]})");
    const std::string material = std::string(ThreeDModelResources::kMaterialFolder) + "dr01/Dr01_Normal_1";
    Res().AddAsset(material, engine::Material::Create("Mine"));
    Res().AddText(material, R"({"shader": "Data"})");
    RegisterScreenResourceTemplates(Res());
    engine::GameObject* sprites = Res().Instantiate(GlobalResources::SpriteResourcePath);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetComponent<SpriteResource>()->GetGoodsIcon(proto::ITEM_TYPE_COIN).name(), "Mine");
    EXPECT_EQ(Res().LoadAsset<engine::Material>(material).shaderName(), "Mine");
    // Without data the other two are still made, empty.
    engine::GameObject* colors = Res().Instantiate(GlobalResources::ColorResourcePath);
    ASSERT_NE(colors, nullptr);
    EXPECT_TRUE(colors->GetComponent<ColorResource>()->MainCharacterColor.empty());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace tavor
