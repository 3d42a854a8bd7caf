/*
 * Checks how one server text is read either as an image address or as the name of a built-in popup
 * layout. An address fills the banner and leaves the default layout in place; any other text gives
 * no banner.
 */
#include "proto/rules/OfferImages.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

TEST(OfferImagesTest, OnlyHttpsTextsAreDownloadedAnythingElseIsALayout) {
    struct Case {
        const char* text;
        bool address;
        const char* layout;
    };
    const Case cases[] = {
        {"https://cdn.example/offer.png", true, "SpecialOffer_League2"},
        {"http://cdn.example/offer.png", false, "SpecialOffer_League2"},
        {"file:///etc/passwd", false, "SpecialOffer_League2"},
        {"SpecialOffer_https://x", false, "SpecialOffer_League2"},
        {"https://", false, "SpecialOffer_League2"},
        {"SpecialOffer_League5", false, "SpecialOffer_League5"},
        {"SpecialOffer_League9", false, "SpecialOffer_League9"},
        {"SpecialOffer_League1", false, "SpecialOffer_League2"},
        {"SpecialOffer_League10", false, "SpecialOffer_League2"},
        {"", false, "SpecialOffer_League2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsServerImageAddress(c.text), c.address);
        EXPECT_EQ(BannerImageAddress(c.text).has_value(), c.address);
        const OfferPopupImage popup = OfferPopupImageOf(c.text);
        EXPECT_EQ(popup.layout, c.layout);
        EXPECT_EQ(popup.bannerAddress.has_value(), c.address);
        if (popup.bannerAddress) {
            EXPECT_EQ(*popup.bannerAddress, c.text);
        }
    }
}

}  // namespace
}  // namespace tavor
