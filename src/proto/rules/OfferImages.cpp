/*
 * Sorts an offer's texts into addresses to download and names of shipped layouts.
 */
#include "proto/rules/OfferImages.h"

namespace tavor {

bool IsServerImageAddress(std::string_view text) {
    constexpr std::string_view kScheme = "https://";
    return text.size() > kScheme.size() && text.substr(0, kScheme.size()) == kScheme;
}

std::optional<std::string> BannerImageAddress(std::string_view bannerImageUrl) {
    if (!IsServerImageAddress(bannerImageUrl)) return std::nullopt;
    return std::string(bannerImageUrl);
}

OfferPopupImage OfferPopupImageOf(std::string_view popupImage) {
    constexpr std::string_view kPrefix = "SpecialOffer_League";
    OfferPopupImage image{"SpecialOffer_League2", BannerImageAddress(popupImage)};
    // Exactly one digit may follow the prefix: "SpecialOffer_League7" is kept, while
    // "SpecialOffer_League1" and "SpecialOffer_League10" fall back to "SpecialOffer_League2".
    if (popupImage.size() == kPrefix.size() + 1 && popupImage.substr(0, kPrefix.size()) == kPrefix &&
        popupImage.back() >= '2' && popupImage.back() <= '9') {
        image.layout = std::string(popupImage);
    }
    return image;
}

}  // namespace tavor
