#pragma once
// The shop's product and wallet records, copied from the platform store's
// bundle and wallet records (any type with their members: the store's
// bridge builds them, the screens only read them). Plain values.
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/player/SaturatingInt.h"
#include "engine/tasks/Observable.h"

namespace tavor {

// Store amounts are outside data: the difference is taken in 64 bits and
// held to the 32-bit range.
inline std::int32_t PaidPart(std::int32_t total, std::int32_t free) { return ClampToInt32(std::int64_t{total} - free); }

class VCMItemProduct {
public:
    VCMItemProduct() = default;
    template <class Bundle>
        requires(!std::same_as<std::remove_cvref_t<Bundle>, VCMItemProduct>)
    explicit VCMItemProduct(const Bundle& bundle)
        : Price(bundle.Price),
          ShouldUsePendingPayment(bundle.ShouldUsePendingPayment),
          CustomAttribute(bundle.CustomAttribute.value_or("")),
          ExtraAmount(bundle.ExtraAmount),
          Amount(bundle.Amount),
          VirtualCurrencyName(bundle.VirtualCurrencyName.value_or("")),
          Detail(bundle.Detail.value_or("")),
          SKU(bundle.SKU.value_or("")),
          Title(bundle.Title.value_or("")),
          CurrencyCode(bundle.PriceCode.value_or("")),
          DisplayPrice(bundle.DisplayPrice.value_or("")),
          USDPrice(bundle.USDPrice) {}

    double Price = 0;
    bool ShouldUsePendingPayment = false;
    std::string CustomAttribute;
    std::int32_t ExtraAmount = 0;
    std::int32_t Amount = 0;
    std::string VirtualCurrencyName;
    std::string Detail;
    std::string SKU;
    std::string Title;
    std::string CurrencyCode;
    std::string DisplayPrice;
    double USDPrice = 0;

    // One store product is one SKU: the other fields are not compared (a
    // product and an empty optional are unequal).
    friend bool operator==(const VCMItemProduct& a, const VCMItemProduct& b) { return a.SKU == b.SKU; }
};

// An observable store product; empty or with a first value.
class VCMItemProductReactiveProperty : public engine::ReactiveProperty<std::optional<VCMItemProduct>> {
public:
    VCMItemProductReactiveProperty() : engine::ReactiveProperty<std::optional<VCMItemProduct>>(std::nullopt) {}
    explicit VCMItemProductReactiveProperty(VCMItemProduct first)
        : engine::ReactiveProperty<std::optional<VCMItemProduct>>(std::move(first)) {}
};

class VCMWallet {
public:
    VCMWallet() = default;
    template <class Wallet>
        requires(!std::same_as<std::remove_cvref_t<Wallet>, VCMWallet>)
    explicit VCMWallet(const Wallet& wallet)
        : VirtualCurrencyName(wallet.VirtualCurrencyName.value_or("")),
          TotalBalance(wallet.TotalBalance),
          FreeBalance(wallet.FreeBalance),
          PaidBalance(PaidPart(wallet.TotalBalance, wallet.FreeBalance)),
          PaidList(wallet.PaidBalance.begin(), wallet.PaidBalance.end()) {}

    std::string VirtualCurrencyName;
    std::int32_t TotalBalance = 0;
    std::int32_t FreeBalance = 0;
    // Total minus free, whatever the store's per-platform map sums to.
    std::int32_t PaidBalance = 0;
    // The store's paid balance per platform, in the map's key order.
    std::vector<std::pair<std::string, std::int32_t>> PaidList;
};

}  // namespace tavor
