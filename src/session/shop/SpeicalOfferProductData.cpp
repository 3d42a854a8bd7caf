/*
 * Flattens two different protocol messages into one record, so that code reading an offer can
 * treat a special offer and a spot-diamond pack through the same fields.
 */
#include "session/shop/SpeicalOfferProductData.h"

namespace tavor {

SpeicalOfferProductData::SpeicalOfferProductData(const proto::SpecialOfferBundleProductData& offer)
    : ProductId(offer.productid()),
      SaleRound(offer.saleround()),
      Title(offer.title()),
      Description(offer.description()),
      BannerImage(offer.bannerimage()),
      Items(offer.items().begin(), offer.items().end()),
      ExpiredAt(offer.expiredat()),
      AvailableCount(offer.availablecount()),
      PurchasedCount(offer.purchasedcount()),
      DisplayType(offer.displaytype()),
      Location(offer.location()),
      SpecialOfferType(offer.specialoffertype()),
      BannerTitle(offer.bannertitle()),
      PopupImage(offer.popupimage()),
      BannerImageUrl(offer.bannerimageurl()) {}

// Title, Description, Items and the image and banner fields are not set here and stay empty, while
// the display type, location and offer type are fixed constants. An end time of 0 gives an empty
// ExpiredAt; 1500 gives "1500".
SpeicalOfferProductData::SpeicalOfferProductData(const proto::SpotDiamondData& spot)
    : ProductId(spot.productid()),
      SaleRound(spot.eventid()),
      ExpiredAt(spot.endtime() == 0 ? std::string() : std::to_string(spot.endtime())),
      AvailableCount(spot.totalavailablecount()),
      PurchasedCount(spot.purchasedcount()),
      DisplayType(proto::SPECIAL_OFFER_DISPLAY_SHOP),
      Location(proto::SPECIAL_OFFER_LOCATION_SHOP),
      SpecialOfferType(proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND) {}

}  // namespace tavor
