#pragma once
// The heart shop's products, sold by the game server for diamonds, and the
// currency and kind enumerations that go with the shop's products.
#include <cstdint>
#include <string>
#include <string_view>

#include "Shop.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

enum class PurchasingCurrencyType : std::int32_t { DIAMOND = 0, COIN = 1, NONE = 2 };
enum class HeartShopItemType : std::int32_t { Single = 0, Unlimited = 1 };

// The wire's currency value: 0 diamonds, anything else none (coins are never
// sold this way).
PurchasingCurrencyType ConvertCurrencyTypeValueToEnum(std::int32_t value);

class SingleItemProduct {
public:
    SingleItemProduct(const proto::SingleItemProductData& data, HeartShopItemType type);

    std::string ProductId;
    PurchasingCurrencyType Currency = PurchasingCurrencyType::NONE;
    std::int32_t Price = 0;
    std::int32_t OriginalPrice = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemQuantity = 0;
    std::int32_t ItemBonusQuantity = 0;
    HeartShopItemType HeartShopType = HeartShopItemType::Single;

    // Whole numbers with the culture's group separator ("N0").
    std::string DisplayPrice(std::string_view groupSeparator = ",") const;
    std::string OriginalDisplayPrice(std::string_view groupSeparator = ",") const;
    bool OnSale() const { return Price < OriginalPrice; }
    bool HasBonus() const { return ItemBonusQuantity > 0; }
};

}  // namespace tavor
