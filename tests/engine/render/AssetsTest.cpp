/*
 * Covers the handle types for materials, textures, sprites and fonts, and the resource table that
 * stores them by path. Copying a handle shares the asset behind it, while cloning a material makes
 * a separate one. Empty handles and unusable sizes are expected to give neutral answers.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace tavor::engine::testing {
namespace {

TEST(MaterialTest, HandlesShareOneMaterialAndACloneStandsAlone) {
    Material fade = Material::Create("Hidden/FadeCameraShader");
    Material same = fade;
    same.SetColor(Color::black());
    same.SetFloat("_opacity", 0.5f);
    EXPECT_EQ(fade.color(), Color::black());
    EXPECT_EQ(fade.GetFloat("_opacity"), 0.5f);
    EXPECT_EQ(fade.name(), "Hidden/FadeCameraShader");

    // The clone starts with the colour and shader of its source; the write to it below must leave
    // the source at 0.5.
    Material copy = fade.Clone();
    EXPECT_FALSE(copy == fade);
    copy.SetFloat("_opacity", 1.0f);
    EXPECT_EQ(fade.GetFloat("_opacity"), 0.5f);
    EXPECT_EQ(copy.shaderName(), fade.shaderName());
    EXPECT_EQ(copy.color(), Color::black());

    EXPECT_FALSE(fade.GetFloat("_never"));
    Material none;
    none.SetFloat("_opacity", 1);  // nothing to change
    EXPECT_FALSE(none.GetFloat("_opacity"));
    EXPECT_EQ(none.name(), "");
    EXPECT_FALSE(none.Clone());
}

TEST(SpriteTest, SizeComesFromThePixelRectanglePivotAndPixelsPerUnit) {
    Texture atlas = Texture::Create("atlas", 512, 256);
    // Without further arguments the sprite takes the whole texture, a centred pivot and 100 pixels
    // per unit: 512 / 100 = 5.12 units wide.
    Sprite whole = Sprite::Create("whole", atlas);
    EXPECT_EQ(whole.rect(), Rect(0, 0, 512, 256));
    EXPECT_EQ(whole.bounds(), Bounds({0, 0, 0}, {5.12f, 2.56f, 0}));

    // 70 pixels at 70 per unit make one unit, and a pivot at the lower left puts the centre at
    // (0.5, 0.5).
    Sprite cell = Sprite::Create("cell", atlas, Rect(0, 0, 70, 70), {0, 0}, 70);
    EXPECT_EQ(cell.bounds(), Bounds({0.5f, 0.5f, 0}, {1, 1, 0}));
    EXPECT_EQ(cell.texture(), atlas);

    // Zero pixels per unit would divide by zero in the size, so the default of 100 takes its
    // place; a negative texture width becomes 0.
    EXPECT_FLOAT_EQ(Sprite::Create("bad", atlas, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 0).pixelsPerUnit(), 100.0f);
    EXPECT_EQ(Texture::Create("neg", -4, 8).width(), 0);
    EXPECT_EQ(Sprite().bounds(), Bounds());
}

TEST_F(EngineTest, ResourcesLoadAssetsByNameAndKind) {
    Resources& res = engine().resources();
    const Font font = Font::Create("AsiaKGD17-R");
    res.AddAsset("Fonts/Halvern/AsiaKGD17-R", font);
    res.AddAsset("Materials/doctor_Normal_1", Material::Create("Standard", "doctor_Normal_1"));

    EXPECT_EQ(res.LoadAsset<Font>("Fonts/Halvern/AsiaKGD17-R"), font);
    // A resource of another kind counts as missing.
    EXPECT_FALSE(res.LoadAsset<Font>("Materials/doctor_Normal_1"));
    // The path finds the material, but its name is the one given to Create, not the path.
    EXPECT_EQ(res.LoadAsset<Material>("Materials/doctor_Normal_1").name(), "doctor_Normal_1");
    EXPECT_FALSE(res.LoadAsset<Material>("Materials/doctor_Normal_2"));

    // The result tells whether something was removed, so unloading the same path again answers
    // false.
    EXPECT_TRUE(res.UnloadAsset("Fonts/Halvern/AsiaKGD17-R"));
    EXPECT_FALSE(res.LoadAsset<Font>("Fonts/Halvern/AsiaKGD17-R"));
    EXPECT_EQ(font.name(), "AsiaKGD17-R");  // handles given out stay usable
    EXPECT_FALSE(res.UnloadAsset("Fonts/Halvern/AsiaKGD17-R"));
}

}  // namespace
}  // namespace tavor::engine::testing
