// The store side of the facade: product table, purchases, wallet, monthly
// sum, age checks, unprocessed purchases and the store error table.
#include <utility>

#include "engine/Debug.h"
#include "foundation/values/TextFormat.h"
#include "proto/messages/EnumNames.h"
#include "sdk/LogReportHelper.h"
#include "sdk/halvern/SocialHalvern.h"

namespace tavor {
namespace {

using Type = kestra::KestraError::KestraErrorType;
using SummaryMap = kestra::VirtualCurrencyPurchasedSummary::SummaryMap;

}  // namespace

// ---- product table ----

void SocialHalvern::LoadMarketProductList(std::function<void()> fallback) {
    // A load in flight answers every caller that joined it.
    _productListFallbacks.push_back(std::move(fallback));
    // The caller is already in the list at this point, so joining a running load needs nothing
    // more. Null fallbacks are stored as well and skipped when the list is worked through.
    if (_isLoadingVCMProducts) return;
    _isLoadingVCMProducts = true;
    kestra::VirtualCurrencyBundle::GetAll(
        Guarded<std::optional<kestra::VirtualCurrencyBundle::BundleMap>, std::optional<kestra::KestraError>>(
            [](SocialHalvern& self, std::optional<kestra::VirtualCurrencyBundle::BundleMap> bundles,
               std::optional<kestra::KestraError> error) { self.OnProductList(bundles, error); }));
}

void SocialHalvern::OnProductList(const std::optional<kestra::VirtualCurrencyBundle::BundleMap>& bundles,
                                  const kestra::KestraErrorResult& error) {
    // The loading flag is lowered and the list swapped for an empty one before any fallback runs.
    // A fallback may therefore call LoadMarketProductList again: that starts a new load, and its
    // entry goes into the new list instead of the one being walked.
    _isLoadingVCMProducts = false;
    auto fallbacks = std::exchange(_productListFallbacks, {});
    // An answer with no table is a failure even without an error, and is then reported as
    // VRK_VCM_ERROR.
    if (error || !bundles) {
        const ErrorCode code = error ? ConvertPurchaseErrorCode(error) : ErrorCode::VRK_VCM_ERROR;
        engine::Debug::LogError(FormatText("Failed to load VCM products({0})", EnumName(code)));
        LogReportHelper::SendReportWithMessage(code, "Failed to load VCM products");
        // Fallbacks run on failure only. After a successful load they are dropped uncalled, and
        // callers read the table instead.
        for (auto& fallback : fallbacks) {
            if (fallback) fallback();
        }
        return;
    }
    // Cleared only once a new table is in hand, so a failed load leaves the earlier products
    // usable. The table and its order list are cleared and filled together; GetMarketCurrencyCode
    // depends on that.
    vcmProductDic.clear();
    _vcmProductOrder.clear();
    for (const auto& [group, list] : *bundles) {
        for (const auto& bundle : list) {
            // A bundle without a SKU is filed under the empty string.
            const std::string sku = bundle.SKU.value_or("");
            // A repeated SKU keeps its first place in the table's order and
            // the last record.
            if (vcmProductDic.count(sku) == 0) _vcmProductOrder.push_back(sku);
            vcmProductDic[sku] = bundle;
        }
    }
}

std::optional<VCMItemProduct> SocialHalvern::GetVCMProduct(const std::string& sku) {
    if (auto it = vcmProductDic.find(sku); it != vcmProductDic.end()) return VCMItemProduct(it->second);
    engine::Debug::LogError(FormatText("No VCM product data({0})", sku));
    // A miss in a filled table just means an unknown SKU. An empty table means nothing is loaded,
    // so a load is started; this call still returns nothing, and the caller has to ask again
    // later. Further misses during the load join it and start no second one.
    if (vcmProductDic.empty()) {
        engine::Debug::LogError("No VCM products");
        LoadMarketProductList();
    }
    return std::nullopt;
}

std::string SocialHalvern::GetMarket() const { return kestra::KestraSDK::GetMarket().value_or(""); }

std::string SocialHalvern::GetMarketCurrencyCode() const {
    if (_vcmProductOrder.empty()) return "";
    // Takes the currency of the first product in load order. Each SKU in the order list is also a
    // key of the table, so at() finds it.
    return vcmProductDic.at(_vcmProductOrder.front()).PriceCode.value_or("");
}

// ---- purchase and wallet ----

void SocialHalvern::Purchase(const std::string& productId, ResultCallback callback) {
    // An unknown SKU is answered inside the call, before the phase changes, so it leaves a running
    // purchase's phase alone.
    const auto it = vcmProductDic.find(productId);
    if (it == vcmProductDic.end()) {
        if (callback) callback(ErrorCode::PRODUCT_NOT_FOUND);
        return;
    }
    purchasePhase = EPurchasePhase::KestraPurchase;
    // Copied now, because a reload may replace the table entry before the SDK answers.
    const double usdPrice = it->second.USDPrice;
    it->second.Purchase(Guarded<std::optional<kestra::WalletMap>, std::optional<kestra::KestraError>>(
        [callback = std::move(callback), usdPrice](SocialHalvern& self, std::optional<kestra::WalletMap>,
                                                   std::optional<kestra::KestraError> error) {
            // Also without a caller: a failed purchase must not leave the
            // phase blocking every later one.
            if (error) {
                // Lowered before the callback, so a caller that retries from inside it does not
                // have its new phase overwritten.
                self.purchasePhase = EPurchasePhase::None;
                if (callback) callback(ConvertPurchaseErrorCode(error));
                return;
            }
            // The phase stays KestraPurchase until the game server has
            // verified the purchase.
            if (self._purchaseEventSink) self._purchaseEventSink(usdPrice);
            // The event sink above has already run by now, and it runs whether or not there is a
            // callback.
            if (callback) callback(ErrorCode::NONE);
        }));
}

void SocialHalvern::GetWalletBalance(WalletCallback callback) {
    kestra::VirtualCurrencyWallet::GetAll(Guarded<std::optional<kestra::WalletMap>, std::optional<kestra::KestraError>>(
        [callback = std::move(callback)](SocialHalvern& self, std::optional<kestra::WalletMap> wallets,
                                         std::optional<kestra::KestraError> error) {
            if (!callback) return;
            if (error) {
                callback(ConvertPurchaseErrorCode(error), std::nullopt);
                return;
            }
            // Only one currency is supported. With two or more wallets the caller gets an error
            // and no list, and the stored balances stay as they were.
            if (wallets && wallets->size() > 1) {
                callback(ErrorCode::VRK_NOT_SUPPORT_MULTIPLE_VC, std::nullopt);
                return;
            }
            std::vector<VCMWallet> list;
            // Having no wallet is a success with an empty list. The stored balances then keep
            // their earlier values and do not drop to zero.
            if (wallets && !wallets->empty()) {
                const kestra::VirtualCurrencyWallet& wallet = wallets->begin()->second;
                list.emplace_back(wallet);
                self._totalVCBalance = wallet.TotalBalance;
                self._freeVCBalance = wallet.FreeBalance;
                self._paidVCBalance = PaidPart(wallet.TotalBalance, wallet.FreeBalance);
            }
            callback(ErrorCode::NONE, std::move(list));
        }));
}

void SocialHalvern::GetThisMonthPurchasedAmount(AmountCallback callback) {
    // The offset of 540 minutes is 9 hours, which sets where the month begins and ends for the
    // sum.
    kestra::VirtualCurrencyPurchasedSummary::GetAllCache(
        kPurchaseMonthOffsetMinutes,
        Guarded<std::optional<SummaryMap>, std::optional<kestra::KestraError>>(
            [callback = std::move(callback)](SocialHalvern&, std::optional<SummaryMap> summaries,
                                             std::optional<kestra::KestraError> error) {
                if (!callback) return;
                if (error) {
                    callback(ConvertErrorCode(error), 0);
                    return;
                }
                // Summed in 64 bits because several currencies together can pass the 32-bit limit:
                // two amounts of 1,500,000,000 make 3,000,000,000, above 2,147,483,647. It is
                // narrowed only when handed to the callback. With no summaries the answer is NONE
                // and 0.
                std::int64_t sum = 0;
                if (summaries) {
                    for (const auto& [name, summary] : *summaries) sum += summary.ThisMonthPurchasedAmount;
                }
                callback(ErrorCode::NONE, ClampToInt32(sum));
            }));
}

// ---- age checks ----

std::optional<std::int32_t> SocialHalvern::LinkedAccountAge() const {
    const auto account = LinkedAccount();
    // An empty result can mean no linked account or an unknown birth date, so a caller that treats
    // the two differently must check the link first.
    if (!account) return std::nullopt;
    return AccountAge::YearsOld({account->BirthdayYear, account->BirthdayMonth, account->BirthdayDay},
                                AccountAge::LocalToday());
}

bool SocialHalvern::IsLegalRequestUser() const {
    // Checked before the age, since an unlinked user also has no age and would otherwise be given
    // the child protections. For a linked user, age 12 gives true and 13 gives false.
    if (!IsLinkedHalvern()) return false;
    const auto age = LinkedAccountAge();
    // An unknown birth date gets the child protections.
    return !age || *age < 13;
}

bool SocialHalvern::IsAdultUser() const {
    const auto age = LinkedAccountAge();
    // An unknown age counts as not adult, so both checks fall on the cautious side. Age 19 gives
    // false, 20 gives true.
    return age && *age > 19;
}

// ---- unprocessed purchases ----

void SocialHalvern::CheckUnprocessedPurchase(UnprocessedCallback callback) {
    // Queued before the pending check, so a caller that comes during a running check is answered
    // along with it. Empty callbacks are left out, which is why the loop below can call each entry
    // without testing it.
    if (callback) _cachedUnprocessedPurchaseActions.push_back(std::move(callback));
    if (bPendingUnprocessedPurchase) return;
    bPendingUnprocessedPurchase = true;
    kestra::VirtualCurrencyBundle::CheckUnprocessedPurchase(
        Guarded<std::optional<std::vector<kestra::VirtualCurrencyTransaction>>, std::optional<kestra::KestraError>>(
            [](SocialHalvern& self, std::optional<std::vector<kestra::VirtualCurrencyTransaction>> transactions,
               std::optional<kestra::KestraError> error) {
                // Lowered before the waiting callbacks run, so one of them may start a fresh
                // check.
                self.bPendingUnprocessedPurchase = false;
                const ErrorCode code = error ? ConvertPurchaseErrorCode(error) : ErrorCode::NONE;
                // An error, a missing list and an empty list all give false.
                const bool any = !error && transactions && !transactions->empty();
                // The list is moved out first, so a callback that queues itself again does not
                // change the list being walked. If ClearUnprocessedPurchaseCalback emptied it in
                // the meantime, nobody is called.
                for (auto& waiting : std::exchange(self._cachedUnprocessedPurchaseActions, {})) waiting(code, any);
            }));
}

void SocialHalvern::RecoverUnprocessedPurchase(ResultCallback callback) {
    // A successful recovery leaves this phase in place; it ends through ResetPendingRecovery or
    // another phase update. A failure resets it below, before the callback.
    purchasePhase = EPurchasePhase::KestraRecovery;
    kestra::VirtualCurrencyBundle::RecoverPurchased(
        Guarded<std::optional<kestra::WalletMap>, std::optional<kestra::KestraError>>(
            [callback = std::move(callback)](SocialHalvern& self, std::optional<kestra::WalletMap>,
                                             std::optional<kestra::KestraError> error) {
                if (error) {
                    self.purchasePhase = EPurchasePhase::None;
                    // Process cancel 404 means there was nothing to recover. It is picked out here
                    // because the store table would turn it into VRK_RECEIPT_NOT_EXIST, and
                    // callers of a recovery get TRANSACTION_NOT_FOUND instead.
                    const bool nothingToRecover = error->ErrorType == Type::PROCESS_CANCEL && error->ErrorCode == 404;
                    if (callback) {
                        callback(nothingToRecover ? ErrorCode::TRANSACTION_NOT_FOUND : ConvertPurchaseErrorCode(error));
                    }
                    return;
                }
                if (callback) callback(ErrorCode::NONE);
            }));
}

// ---- store events ----

void SocialHalvern::OnVirtualCurrencyPurchaseProcessSuccess(const kestra::WalletMap&) {
    // The store events go straight to the listener if it still exists and are dropped otherwise.
    // They leave the purchase phase and the stored balances untouched.
    if (auto listener = virtualCurrencyCallback.lock()) listener->OnPurchaseSuccess();
}

void SocialHalvern::OnVirtualCurrencyPurchaseProcessError(const kestra::KestraError& error) {
    // Uses the store table, so the listener sees the same codes as the callback of Purchase.
    if (auto listener = virtualCurrencyCallback.lock()) listener->OnPurchaseFailed(ConvertPurchaseErrorCode(error));
}

void SocialHalvern::OnVirtualCurrencyPurchaseHasPendingPurchase() {
    if (auto listener = virtualCurrencyCallback.lock()) listener->OnHasPendingPurchase();
}

// ---- the store-side error table ----

ErrorCode SocialHalvern::ConvertPurchaseErrorCode(const kestra::KestraErrorResult& error) {
    if (!error) return ErrorCode::NONE;
    switch (error->ErrorType) {
        case Type::PROCESS_CANCEL:
            return error->ErrorCode == 404 ? ErrorCode::VRK_RECEIPT_NOT_EXIST : ErrorCode::PURCHASE_PROCESS_CANCELED;
        case Type::USER_CANCEL: return ErrorCode::PURCHASE_USER_CANCELED;
        case Type::NETWORK_ERROR: return ErrorCode::VRK_NETWORK_ERROR;
        case Type::KESTRA_ERROR:
            // The same numbers mean other things than in the account table: 403 is an unavailable
            // purchase here but an already linked account there. Unlisted numbers, such as 500,
            // give VRK_VCM_ERROR.
            switch (error->ErrorCode) {
                case 400: return ErrorCode::VRK_INVALID_RECEIPT;
                case 401: return ErrorCode::VRK_NOT_AUTHENTICATED;
                case 402: return ErrorCode::VRK_IAP_SERVER_ERROR;
                case 403: return ErrorCode::VRK_UNAVAILABLE_VC_PURCHASE;
                case 404: return ErrorCode::VRK_INCORRECT_VC_CONFIG;
                case 406: return ErrorCode::IAP_ERROR;
                case 407: return ErrorCode::VRK_WAIT_CHILDREN_APPLE_ACCOUNT_APPROVAL;
                default: return ErrorCode::VRK_VCM_ERROR;
            }
        // Takes in the token, agreement and user errors, which the account table tells apart but
        // the store reports as one general failure.
        default: return ErrorCode::VRK_VCM_ERROR;
    }
}

}  // namespace tavor
