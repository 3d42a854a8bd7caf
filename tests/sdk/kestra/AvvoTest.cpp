#include "sdk/kestra/Avvo.h"

#include <gtest/gtest.h>

namespace tavor::kestra {
namespace {

Avvo Make(const char* urlTemplate, std::optional<std::string> etag = "e7") {
    return Avvo(urlTemplate, "A1", {}, {}, "https://img.example", std::move(etag), "pink");
}

const char* kDefaultQuery =
    "?expression=normal&type=face&width=96&bgColor=FFFFFF00&clothesColor=default&cameraXRotate=0"
    "&cameraYRotate=0&cameraZRotate=0&characterXRotate=0&characterYRotate=0&characterZRotate=0";

TEST(AvvoTest, DefaultAddressFillsThePlaceholders) {
    const Avvo avvo = Make("{imageOrigin}/av/{id}/{etag}.{format}?size={w}");
    EXPECT_EQ(avvo.UrlTemplate, "imageOrigin}/av/id}/etag}.format}");
    EXPECT_EQ(avvo.FavoriteColor, Avvo::AvvoColor::PINK);
    EXPECT_EQ(avvo.GetImageUrl(), std::string("https://img.example/av/A1/e7.png") + kDefaultQuery);
}

TEST(AvvoTest, RenderSettingsShapeTheQuery) {
    Avvo avvo = Make("{imageOrigin}/{id}.{format}");
    avvo.Format = Avvo::AvvoFormat::TGA;
    avvo.Type = Avvo::AvvoType::FACE_ONLY_270;
    avvo.Expression = Avvo::AvvoExpression::SMILE_OPEN_MOUTH;
    avvo.BgColor = {0.5f, 0.0f, 1.5f, 1.0f};  // 127.5 rounds to even; 1.5 clamps
    avvo.ClothesColor = Avvo::AvvoColor::YELLOWGREEN;
    avvo.CameraYRotate = -15;
    avvo.CharacterZRotate = 30;
    EXPECT_EQ(avvo.GetImageUrl(),
              "https://img.example/A1.tga?expression=smile_open_mouth&type=face_only&width=270&bgColor=8000FFFF"
              "&clothesColor=yellowgreen&cameraXRotate=0&cameraYRotate=-15&cameraZRotate=0&characterXRotate=0"
              "&characterYRotate=0&characterZRotate=30");
}

TEST(AvvoTest, TemplateWithoutPlaceholdersAndMissingEtag) {
    EXPECT_EQ(Make("https://fixed/pic?x=1").GetImageUrl(), std::string("https://fixed/pic") + kDefaultQuery);
    EXPECT_EQ(Make("{imageOrigin}/{id}", std::nullopt).GetImageUrl(), std::nullopt);
    EXPECT_EQ(Avvo("t", "i", {}, {}, "o", "e", "nocolour").FavoriteColor, Avvo::AvvoColor::DEFAULT);
}

}  // namespace
}  // namespace tavor::kestra
