/*
 * Checks colours parsed from hex text or built from channel numbers, plus small alpha and vector
 * helpers. The parser removes # and 0x wherever they occur, then reads two characters per channel.
 */
#include "foundation/values/ColorUtils.h"

#include <gtest/gtest.h>

#include "foundation/values/ColorExtension.h"
#include "foundation/containers/VectorUtil.h"

namespace tavor {
namespace {

void ExpectColor(const std::optional<engine::Color>& actual, int r, int g, int b, int a, const char* text) {
    // The assertion leaves only this helper, which prevents reading an empty optional while the
    // caller's loop goes on.
    ASSERT_TRUE(actual.has_value()) << text;
    EXPECT_FLOAT_EQ(actual->r, r / 255.0f) << text;
    EXPECT_FLOAT_EQ(actual->g, g / 255.0f) << text;
    EXPECT_FLOAT_EQ(actual->b, b / 255.0f) << text;
    EXPECT_FLOAT_EQ(actual->a, a / 255.0f) << text;
}

TEST(ColorUtilsTest, ParsesHexTexts) {
    struct Case {
        const char* text;
        int r, g, b, a;
    };
    // The first text leaves eight characters, so its last pair is the alpha, 0x80 or 128. With
    // seven or ten left, alpha stays 255.
    const Case cases[] = {
        {"#FF000080", 255, 0, 0, 128},
        {"0x00ff00", 0, 255, 0, 255},
        {"1234567", 0x12, 0x34, 0x56, 255},   // 7 characters: the seventh is ignored
        {"123456789A", 0x12, 0x34, 0x56, 255},  // 10 characters: all after the sixth ignored
        {"#0x#aBcDeF", 0xAB, 0xCD, 0xEF, 255},
        {" F 0 00", 0x0F, 0, 0, 255},   // blanks around a pair's digits
        {"10#20#30#40", 0x10, 0x20, 0x30, 0x40},
    };
    for (const Case& c : cases) {
        ExpectColor(ColorUtils::Color(c.text), c.r, c.g, c.b, c.a, c.text);
    }
}

TEST(ColorUtilsTest, RefusesShortOrNonHexTexts) {
    // A pair of blanks alone is refused, unlike a digit beside a blank. The final zz completes
    // eight characters, so it counts as alpha and must be hex.
    for (const char* text : {"", "#12345", "0x0x0x", "GG0000", "12  56", "00000-", "#FF0000zz"}) {
        EXPECT_FALSE(ColorUtils::Color(text).has_value()) << text;
    }
}

TEST(ColorUtilsTest, ChannelValuesAreDividedWithoutClamping) {
    engine::Color c = ColorUtils::Color(255, 0, 510);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // 510 / 255 gives 2, kept above one.
    EXPECT_FLOAT_EQ(c.b, 2.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(ColorUtils::Color(0, 0, 0, 51).a, 0.2f);

    engine::Color faded = ColorExtension::Alpha(engine::Color(0.1f, 0.2f, 0.3f, 1.0f), 0.5f);
    EXPECT_EQ(faded, engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(VectorUtil::Three(2.0f), engine::Vector3(2, 2, 2));
    EXPECT_EQ(VectorUtil::Four(-1.0f), engine::Vector4(-1, -1, -1, -1));
}

}  // namespace
}  // namespace tavor
