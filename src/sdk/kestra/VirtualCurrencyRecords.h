/*
 * Holds store data as plain value classes and declares the calls that fetch it or buy with it. A
 * call takes a callback with two optionals, a result and a KestraError, so the caller has to test
 * which one is present before reading either. Texts start absent and numbers start at 0, so a
 * number that was never set cannot be told from a real 0.
 */
#pragma once
// The store records of the platform SDK: bundles, wallets, purchase
// summaries, unprocessed transactions and the subscription records. Fresh
// values for each answer; the SDK keeps none of them.
//
// Threading: none (plain values).
#include <cstdint>
#include <functional>
#include <vector>
#include <map>
#include <optional>
#include <string>

#include "sdk/kestra/KestraError.h"

namespace tavor::kestra {

// Declared ahead because WalletMap and the callback types below name these classes before their
// definitions. Naming them is enough there; code that builds or copies such a map or vector needs
// the full class.
class VirtualCurrencyWallet;
class VirtualCurrencyTransaction;
using WalletMap = std::map<std::string, VirtualCurrencyWallet>;

class VirtualCurrencyBundle {
public:
    using BundleMap = std::map<std::string, std::vector<VirtualCurrencyBundle>>;
    using RetrieveResult = std::function<void(std::optional<BundleMap> bundles, std::optional<KestraError> error)>;
    using UnprocessedPurchaseResult = std::function<void(
        std::optional<std::vector<VirtualCurrencyTransaction>> vcTransactions, std::optional<KestraError> error)>;
    using WalletResult = std::function<void(std::optional<WalletMap> wallets, std::optional<KestraError> error)>;

    // Phone only, each one command of the native half.
    static void GetAll(RetrieveResult callback);
    // WalletResult spells out the same std::function type as
    // VirtualCurrencyWallet::RetrieveResult, which cannot be named here while that class is still
    // incomplete. A callback of one type therefore passes as the other without conversion.
    static void RecoverPurchased(WalletResult callback);
    static void CheckUnprocessedPurchase(UnprocessedPurchaseResult callback);
    // Buys this bundle; the callback gets the wallets after the purchase.
    void Purchase(WalletResult callback) const;

    std::optional<std::string> SKU;
    std::optional<std::string> Title;
    double Price = 0;
    std::optional<std::string> PriceCode;
    std::optional<std::string> DisplayPrice;
    double USDPrice = 0;
    std::optional<std::string> Detail;
    std::optional<std::string> VirtualCurrencyName;
    std::int32_t Amount = 0;
    std::int32_t ExtraAmount = 0;
    std::optional<std::string> CustomAttribute;
    bool ShouldUsePendingPayment = false;
};

class VirtualCurrencyWallet {
public:
    using RetrieveResult = std::function<void(std::optional<WalletMap> wallets, std::optional<KestraError> error)>;
    static void GetAll(RetrieveResult callback);

    std::optional<std::string> VirtualCurrencyName;
    std::int32_t TotalBalance = 0;
    std::int32_t FreeBalance = 0;
    // The balances are separate fields: nothing here recomputes TotalBalance when FreeBalance or
    // an entry of this map changes.
    std::map<std::string, std::int32_t> PaidBalance;
};

class VirtualCurrencyPurchaseSummaryBySku {
public:
    std::optional<std::string> SKU;
    std::int32_t Count = 0;
    double PurchasedUSD = 0;
    std::int32_t PurchasedAmount = 0;
};

// Per SKU; none where the native half's object lacked one of its keys.
using PurchaseSummariesBySku = std::map<std::string, std::optional<VirtualCurrencyPurchaseSummaryBySku>>;

class VirtualCurrencyPurchasedSummary {
public:
    using SummaryMap = std::map<std::string, VirtualCurrencyPurchasedSummary>;
    using RetrieveResult =
        std::function<void(std::optional<SummaryMap> purchaseSummaries, std::optional<KestraError> error)>;
    // The native half's cached summaries for the given time-zone offset.
    static void GetAllCache(std::int32_t timezoneOffsetInMinutes, RetrieveResult callback);

    std::optional<std::string> VirtualCurrencyName;
    double LifeTimePurchasedUSD = 0;
    std::int32_t LifeTimePurchasedAmount = 0;
    double ThisDayPurchasedUSD = 0;
    std::int32_t ThisDayPurchasedAmount = 0;
    double ThisMonthPurchasedUSD = 0;
    std::int32_t ThisMonthPurchasedAmount = 0;
    // Finding a SKU in one of these three maps is not enough: the entry's optional may be empty
    // and has to be tested before it is read.
    PurchaseSummariesBySku LifeTimePurchasesBySKU;
    PurchaseSummariesBySku ThisDayPurchasesBySKU;
    PurchaseSummariesBySku ThisMonthPurchasesBySKU;
};

class VirtualCurrencyTransaction {
public:
    // A transaction whose State was never set reads as PURCHASED, so code that fills one must set
    // DEFERRED explicitly.
    enum class VCState : std::int32_t { PURCHASED = 0, DEFERRED = 1 };
    std::optional<std::string> OrderId;
    std::optional<std::string> SKU;
    VCState State = VCState::PURCHASED;
};

class SubscriptionProduct {
public:
    std::optional<std::string> SubscriptionId;
    std::optional<std::string> ProductId;
    std::int64_t StartsAt = 0;
    std::int64_t EndsAt = 0;
    std::map<std::string, std::string> Attributes;
    std::optional<std::string> Title;
    std::optional<std::string> Description;
    // Amounts in millionths are kept in 64 bits: 1990000 stands for 1.99, and a 32-bit integer
    // would overflow just above 2147 units of currency.
    std::int64_t PriceAmountMicros = 0;
    std::optional<std::string> Price;
    std::optional<std::string> PriceCurrencyCode;
    std::optional<std::string> SubscriptionPeriod;
    std::optional<std::string> FreeTrialPeriod;
    std::optional<std::string> IntroductoryPricePeriod;
    std::optional<std::string> IntroductoryPriceCycles;
    std::optional<std::string> IntroductoryPrice;
    std::int64_t IntroductoryPriceAmountMicros = 0;
};

class SubscriptionPurchase {
public:
    std::optional<std::string> SubscriptionId;
    std::optional<std::string> ProductId;
    std::int64_t StartsAt = 0;
    std::int64_t EndsAt = 0;
    bool InFreeTrialPeriod = false;
    std::int64_t RevokedAt = 0;
};

}  // namespace tavor::kestra
