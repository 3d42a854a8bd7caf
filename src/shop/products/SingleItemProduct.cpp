/*
 * Copies one product message of the game server into plain fields, so that later reads don't need
 * the message, and builds the price texts from those fields on each call.
 */
#include "shop/products/SingleItemProduct.h"

#include "foundation/values/TextFormat.h"

namespace tavor {

// A wire value of 1 also becomes NONE, although COIN has that number, so a plain cast to the enum
// would not do.
PurchasingCurrencyType ConvertCurrencyTypeValueToEnum(std::int32_t value) {
    return value == 0 ? PurchasingCurrencyType::DIAMOND : PurchasingCurrencyType::NONE;
}

SingleItemProduct::SingleItemProduct(const proto::SingleItemProductData& data, HeartShopItemType type)
    : ProductId(data.productid()),
      Currency(ConvertCurrencyTypeValueToEnum(data.purchasingcurrency())),
      Price(data.price()),
      OriginalPrice(data.originalprice()),
      ItemId(data.item().itemid()),
      ItemQuantity(data.item().quantity()),
      ItemBonusQuantity(data.item().bonusquantity()),
      HeartShopType(type) {}

std::string SingleItemProduct::DisplayPrice(std::string_view groupSeparator) const {
    return GroupDigits(Price, groupSeparator);
}

std::string SingleItemProduct::OriginalDisplayPrice(std::string_view groupSeparator) const {
    return GroupDigits(OriginalPrice, groupSeparator);
}

}  // namespace tavor
