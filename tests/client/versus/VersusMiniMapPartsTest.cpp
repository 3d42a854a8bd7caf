// The versus scene's mini-board as the client builds it: its objects, its
// doors over the shared resource objects made from the shipped data, and
// the shipped mini pictures painted into its texture.
#include "client/versus/VersusMiniMapParts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TavorSourceDir.h"
#include "app/root/GlobalResources.h"
#include "client/root/ScreenResources.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/StageMapBuilder.h"

namespace tavor {
namespace {

// Checks the mini-board against the real resource files: Shipped reads their JSON from the source
// tree, SetUp turns it into the sprite and colour stores, and the test hands these to a freshly
// built mini-map. A small map is then painted, and single pixels of its texture are compared with
// the store's own pictures.
std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(TAVOR_SOURCE_DIR) + "/resources/" + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owns neither store: both are components of engine objects, so the pointers are good until the
// engine is reset.
class VersusMiniMapPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        auto& res = engine::Engine::Instance().resources();
        // The texts are registered before anything is instantiated, since the stores are made from
        // them.
        res.AddText(std::string(GlobalResources::SpriteResourcePath), Shipped("Prefabs/Common/SpriteResource"));
        res.AddText(std::string(GlobalResources::ColorResourcePath), Shipped("Prefabs/Common/ColorResource"));
        RegisterScreenResourceTemplates(res);
        sprites = res.Instantiate(GlobalResources::SpriteResourcePath)->GetComponent<SpriteResource>();
        colors = res.Instantiate(GlobalResources::ColorResourcePath)->GetComponent<ColorResource>();
        ASSERT_NE(sprites, nullptr);
        ASSERT_NE(colors, nullptr);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    SpriteResource* sprites = nullptr;
    ColorResource* colors = nullptr;
};

TEST_F(VersusMiniMapPartsTest, TheBuiltWidgetPaintsTheShippedPicturesAndNamesAMissingSpriteStore) {
    auto* parent = engine::Engine::Instance().CreateObject("VersusPlay");
    MiniMapLooks looks;
    looks.size = {48.0f, 96.0f};
    PuxmGameBoardMiniMap* miniMap = BuildMiniMap(&parent->transform(), looks, nullptr);
    ASSERT_NE(miniMap, nullptr);
    EXPECT_EQ(miniMap->gameObject().name(), kMiniMapObject);
    // Without doors the widget names the sprites as its one missing hook, and with them set the
    // same check comes out complete.
    EXPECT_EQ(CheckRequired(*miniMap).Missing(), std::vector<std::string>{"sprites"});
    ASSERT_TRUE(miniMap->imageMiniMap && miniMap->rectTransformForBlock && miniMap->disconnectEnemy &&
                miniMap->efConditionMinimap && miniMap->tsMinimap && miniMap->animPinch && miniMap->imgLockSkill &&
                miniMap->imgCapsuleSpeedUpSkill && miniMap->minimapWarnigEffect && miniMap->efGorvathSkill);

    miniMap->SetDoors(MiniMapDoorsOf(sprites, colors, nullptr));
    std::vector<int> lines;
    SetMiniMapLowestLineReport(*miniMap, [&lines](int line) { lines.push_back(line); });
    EXPECT_TRUE(CheckRequired(*miniMap).Complete());
    engine::Engine::Instance().RunFrames(1, 1.0 / 64.0);

    miniMap->OnStart();
    // The picture stays off until a map arrives, so an empty texture is not shown.
    EXPECT_FALSE(miniMap->imageMiniMap->enabled());
    test::StageMapBuilder b(8, 16);
    // Both viruses lie in row 3, so the lowest line is reported once, as 3. The ice on the second
    // cell is there for the blending check below.
    b.Virus(0, 3, proto::COLOR_TYPE_RED);
    b.Virus(1, 3, proto::COLOR_TYPE_BLUE);
    b.Status(1, 3, proto::BLOCK_STATUS_ICE, 2);
    miniMap->OnGameReady(std::make_shared<const MapInfo>(b.Build()));
    EXPECT_TRUE(miniMap->imageMiniMap->enabled());
    EXPECT_EQ(lines, std::vector<int>{3});
    // Each cell is 12 pixels wide, so 8 columns make 96.
    EXPECT_EQ(miniMap->texture().width(), 96);

    // Reads the middle pixel of a cell from the uploaded texture. For cell (1, 3) that is x = 18
    // and y = 42, so index 42 * 96 + 18 = 4050.
    const auto drawn = [&](int x, int y) {
        const auto& t = miniMap->texture();
        return t.uploadedPixels()[static_cast<std::size_t>((y * 12 + 6) * t.width() + x * 12 + 6)];
    };
    const engine::Color32 red = sprites->GetMiniColorBlock(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED).GetPixel(6, 6);
    // The sampled pixel has to be opaque, or comparing it with the painted cell would say little.
    EXPECT_EQ(red.a, 255);
    EXPECT_EQ(drawn(0, 3), red);
    const engine::Color32 blue = sprites->GetMiniColorBlock(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE).GetPixel(6, 6);
    const engine::Color32 ice = sprites->GetMiniBlockStatus(proto::BLOCK_STATUS_ICE).GetPixel(6, 6);
    const engine::Color32 overIce = drawn(1, 3);
    EXPECT_NE(overIce, blue);
    const float a = ice.a / 255.0f;
    // The ice is laid over the virus by its alpha: with a at 0.5, a blue.r of 200 and an ice.r of
    // 100 would give 150. The tolerance of 1 covers rounding to whole bytes.
    EXPECT_NEAR(overIce.r, blue.r * (1 - a) + ice.r * a, 1.0);
    EXPECT_EQ(overIce.a, 255);
    EXPECT_EQ(drawn(2, 3).a, 0);
    std::istringstream text(miniMap->CellText());
    std::vector<std::string> rows;
    for (std::string row; std::getline(text, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 16u);
    // The text starts with the top row, 15, so row 3 is found at index 12. The two viruses come
    // first and the six empty columns are dots.
    EXPECT_EQ(rows[15 - 3], "1:1:0 1:2:0 . . . . . .");
}

}  // namespace
}  // namespace tavor
