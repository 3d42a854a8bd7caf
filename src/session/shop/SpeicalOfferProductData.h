#pragma once
// The offer record the offer views work on, made from a pushed or listed
// special offer or from the diamond shop's spot-diamond pack. A spot
// diamond's round is its event id and its end is `endTime` written as a
// decimal text of epoch milliseconds ("" for none); a special offer's end is
// its date-time text.
#include <cstdint>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "Shop.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct SpeicalOfferProductData {
    explicit SpeicalOfferProductData(const proto::SpecialOfferBundleProductData& offer);
    explicit SpeicalOfferProductData(const proto::SpotDiamondData& spot);

    std::string ProductId;
    std::int32_t SaleRound = 0;
    std::string Title;
    std::string Description;
    std::string BannerImage;
    std::vector<proto::ShopItemData> Items;
    std::string ExpiredAt;
    std::int32_t AvailableCount = 0;
    std::int32_t PurchasedCount = 0;
    proto::SpecialOfferDisplayType DisplayType = proto::SpecialOfferDisplayType();
    proto::SpecialOfferLocationType Location = proto::SpecialOfferLocationType();
    proto::SpecialOfferType SpecialOfferType = proto::SpecialOfferType();
    std::string BannerTitle;
    std::string PopupImage;
    std::string BannerImageUrl;
};

}  // namespace tavor
