// Textures with pixels: reads and writes by rectangle, the upload, and the
// textures that carry no pixels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace tavor::engine::testing {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
// Also what pixels hold when a texture is created without a fill colour.
constexpr Color32 kClear{0, 0, 0, 0};

TEST(TexturePixelsTest, RectangleWritesLandRowByRowFromTheLowerEdgeAndOnlyApplyUploads) {
    Texture t = Texture::CreateWithPixels("mini", 4, 3);
    ASSERT_TRUE(t.hasPixels());
    EXPECT_TRUE(t.isReadable());
    ASSERT_EQ(t.GetPixels().size(), 12u);
    // The uploaded copy has its full size from the start, although no upload has been counted yet.
    EXPECT_EQ(t.uploadCount(), 0);
    EXPECT_EQ(t.uploadedPixels().size(), 12u);

    // A 2 x 2 block at (1, 1): lower row first.
    const std::vector<Color32> block{kRed, kBlue, kBlue, kRed};
    // The first two entries go to (1, 1) and (2, 1), the next two to the row above.
    ASSERT_TRUE(t.SetPixels(1, 1, 2, 2, block));
    EXPECT_EQ(t.GetPixel(1, 1), kRed);
    EXPECT_EQ(t.GetPixel(2, 1), kBlue);
    EXPECT_EQ(t.GetPixel(1, 2), kBlue);
    EXPECT_EQ(t.GetPixel(2, 2), kRed);
    EXPECT_EQ(t.GetPixel(0, 0), kClear);
    // Pixels are stored row by row, so (x, y) is at y * width + x; here 1 * 4 + 2 = 6.
    EXPECT_EQ(t.GetPixels()[1 * 4 + 2], kBlue);
    EXPECT_EQ(t.GetPixels(1, 1, 2, 2), block);

    // Not drawn until uploaded.
    EXPECT_EQ(t.uploadedPixels()[1 * 4 + 1], kClear);
    // Writes change the readable pixels, and this call carries them over to the uploaded copy;
    // until then the two differ.
    t.Apply();
    EXPECT_EQ(t.uploadCount(), 1);
    EXPECT_EQ(t.uploadedPixels()[1 * 4 + 1], kRed);
    EXPECT_EQ(t.uploadedPixels()[2 * 4 + 1], kBlue);
}

// A refused write must not change even the part that would have fitted, which the loop over the
// still blue pixels checks.
TEST(TexturePixelsTest, WritesThatDoNotFitAreRefusedWhole) {
    Texture t = Texture::CreateWithPixels("mini", 4, 3, kBlue);
    const std::vector<Color32> four(4, kRed);
    // Columns 3 and 4 are asked for, but a width of 4 ends at column 3.
    EXPECT_FALSE(t.SetPixels(3, 0, 2, 2, four));   // runs past the right edge
    EXPECT_FALSE(t.SetPixels(0, 2, 2, 2, four));   // past the top
    EXPECT_FALSE(t.SetPixels(-1, 0, 2, 2, four));
    // A 2 x 1 block needs two colours, and four are given; surplus is refused just like a
    // shortage.
    EXPECT_FALSE(t.SetPixels(0, 0, 2, 1, four));   // wrong count
    EXPECT_FALSE(t.SetPixels(four));               // whole texture needs 12
    EXPECT_FALSE(t.SetPixel(4, 0, kRed));
    EXPECT_TRUE(t.GetPixels(3, 0, 2, 2).empty());
    for (const Color32& p : t.GetPixels()) EXPECT_EQ(p, kBlue);

    const std::vector<Color32> twelve(12, kRed);
    EXPECT_TRUE(t.SetPixels(twelve));
    EXPECT_EQ(t.GetPixel(3, 2), kRed);
}

TEST(TexturePixelsTest, TexturesWithoutPixelsOrNoLongerReadableAnswerNothing) {
    // This texture has a name and a size but no pixel storage, so reads are empty, writes fail and
    // Apply counts no upload.
    Texture named = Texture::Create("Mini_Virus_Red", 12, 12);
    EXPECT_FALSE(named.hasPixels());
    EXPECT_TRUE(named.GetPixels().empty());
    EXPECT_TRUE(named.GetPixels(0, 0, 1, 1).empty());
    EXPECT_FALSE(named.SetPixel(0, 0, kRed));
    named.Apply();
    EXPECT_EQ(named.uploadCount(), 0);
    EXPECT_TRUE(Texture().GetPixels().empty());

    Texture t = Texture::CreateWithPixels("once", 2, 2, kRed);
    // Passing true uploads the pixels and then gives up access to them: reads and writes fail
    // afterwards, while the uploaded copy keeps its red.
    t.Apply(true);
    EXPECT_FALSE(t.isReadable());
    EXPECT_TRUE(t.GetPixels().empty());
    EXPECT_FALSE(t.SetPixel(0, 0, kBlue));
    EXPECT_EQ(t.uploadedPixels()[3], kRed);
}

TEST(TexturePixelsTest, SettingsAndAWholeTextureSpriteShownAsOverride) {
    Texture t = Texture::CreateWithPixels("mini", 96, 192);
    EXPECT_EQ(t.wrapMode(), TextureWrapMode::Repeat);
    t.SetWrapMode(TextureWrapMode::Clamp);
    t.SetFilterMode(FilterMode::Point);
    EXPECT_EQ(t.wrapMode(), TextureWrapMode::Clamp);
    EXPECT_EQ(t.filterMode(), FilterMode::Point);

    // The empty rectangle stands for the whole texture, here 96 x 192.
    Sprite s = Sprite::Create("mini", t, {}, {0.5f, 0.5f}, 100.0f);
    EXPECT_EQ(s.rect(), Rect(0, 0, 96, 192));
    EXPECT_TRUE(s.texture() == t);

    Image image;
    image.sprite = Sprite::Create("authored");
    EXPECT_EQ(image.activeSprite().name(), "authored");
    // The override wins over the authored sprite, which stays set beneath it.
    image.overrideSprite = s;
    EXPECT_TRUE(image.activeSprite() == s);
}

}  // namespace
}  // namespace tavor::engine::testing
