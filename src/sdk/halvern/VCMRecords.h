#pragma once
// The shop's product and wallet records, built from the store's bundle and
// wallet records. Plain values.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "sdk/kestra/VirtualCurrencyRecords.h"

namespace tavor {

// Store amounts are outside data: sums and differences are taken in 64 bits
// and held to the 32-bit range.
inline std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
inline std::int32_t PaidPart(std::int32_t total, std::int32_t free) { return ClampToInt32(std::int64_t{total} - free); }

class VCMItemProduct {
public:
    explicit VCMItemProduct(const kestra::VirtualCurrencyBundle& bundle)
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

    double Price;
    bool ShouldUsePendingPayment;
    std::string CustomAttribute;
    std::int32_t ExtraAmount;
    std::int32_t Amount;
    std::string VirtualCurrencyName;
    std::string Detail;
    std::string SKU;
    std::string Title;
    std::string CurrencyCode;
    std::string DisplayPrice;
    double USDPrice;
};

class VCMWallet {
public:
    explicit VCMWallet(const kestra::VirtualCurrencyWallet& wallet)
        : VirtualCurrencyName(wallet.VirtualCurrencyName.value_or("")),
          TotalBalance(wallet.TotalBalance),
          FreeBalance(wallet.FreeBalance),
          PaidBalance(PaidPart(wallet.TotalBalance, wallet.FreeBalance)),
          PaidBalanceByStore(wallet.PaidBalance.begin(), wallet.PaidBalance.end()) {}

    std::string VirtualCurrencyName;
    std::int32_t TotalBalance;
    std::int32_t FreeBalance;
    std::int32_t PaidBalance;
    std::vector<std::pair<std::string, std::int32_t>> PaidBalanceByStore;
};

}  // namespace tavor
