#pragma once
// Which images the special-offer banner and popup load from the offer's
// texts (`SpecialOfferBundleProductData`). A text is an image address to
// download only when it starts with "https://"; any other text is the name of
// a layout shipped with the client, never an address (no plain-HTTP or other
// scheme is ever loaded).
//
// Plain functions.
#include <optional>
#include <string>
#include <string_view>

namespace tavor {

// Whether the text is an image address that may be downloaded.
bool IsServerImageAddress(std::string_view text);

// The banner's downloaded image: `bannerImageUrl` when it is an address.
std::optional<std::string> BannerImageAddress(std::string_view bannerImageUrl);

// The offer popup from `popupImage`: the layout ("SpecialOffer_League2" to
// "SpecialOffer_League9"; any other text, an address included, the first),
// and the banner image to download when the text is an address.
struct OfferPopupImage {
    std::string layout;
    std::optional<std::string> bannerAddress;
};
OfferPopupImage OfferPopupImageOf(std::string_view popupImage);

}  // namespace tavor
