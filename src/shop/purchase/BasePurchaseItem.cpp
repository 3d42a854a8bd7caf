/*
 * Carries one purchase through a chain of callbacks: `OnClickBuyItem` may detour through the age
 * question and the month's amount, every path to the store ends in `PurchaseItem`, and the store's
 * answer goes on to the verification or to the error box. The row can be destroyed while an answer
 * is pending, so each callback holds a weak pointer to `_alive` and touches the row only after
 * finding it true. No callback keeps the services pointer either; it is looked up again, since the
 * services can be cleared meanwhile.
 */
#include "shop/purchase/BasePurchaseItem.h"

#include <chrono>
#include <utility>

#include "foundation/ServicesSlot.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

namespace {

// Built on first use, so it does not depend on the order in which the files' statics are set up.
ServicesSlot<BasePurchaseItem::Services>& PurchaseItemServicesSlot() {
    static ServicesSlot<BasePurchaseItem::Services> slot;
    return slot;
}

}  // namespace

bool IsCancelCode(ErrorCode code) {
    return code == ErrorCode::USER_CANCELED || code == ErrorCode::PURCHASE_USER_CANCELED ||
           code == ErrorCode::PURCHASE_PROCESS_CANCELED;
}

void BasePurchaseItem::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("marketCurrencyCode", marketCurrencyCode)
        .Need("isLoggedIn", isLoggedIn)
        .Need("isAdultUser", isAdultUser)
        .Need("getThisMonthPurchasedAmount", getThisMonthPurchasedAmount)
        .Need("purchasePhase", purchasePhase)
        .Need("resetPendingPurchase", resetPendingPurchase)
        .Need("isSavedPurchaseItem", isSavedPurchaseItem)
        .Need("purchase", purchase)
        .Need("verify", verify)

        .Need("showErrorBox", showErrorBox)
        .Need("showNotice", showNotice)
        .Need("forceCloseShop", forceCloseShop)
        .Need("openPaymentLimit", openPaymentLimit)
        .Need("market", market)
        .Need("trackPurchase", trackPurchase);
}

void BasePurchaseItem::SetServices(Services services) { PurchaseItemServicesSlot().Install(std::move(services)); }
void BasePurchaseItem::ClearServices() { PurchaseItemServicesSlot().Clear(); }
const BasePurchaseItem::Services* BasePurchaseItem::GetServices() { return PurchaseItemServicesSlot().Get(); }

void BasePurchaseItem::DeclareRequired(RequiredHooks& hooks) const {
    PurchaseItemServicesSlot().DeclareRequired(hooks, "services");
}

void BasePurchaseItem::OnPurchasedResult(const std::string&, std::int32_t) {}
bool BasePurchaseItem::GetIsAbailablePurchase(std::int32_t) { return true; }

// The flag itself is freed only with the object, so it is lowered here for answers that come after
// the destroy but before the destructor. An override in a derived row has to call this one, or
// such answers would still act on the row.
void BasePurchaseItem::OnDestroy() {
    *_alive = false;
    MonoBehaviourUI::OnDestroy();
}

void BasePurchaseItem::OnClickBuyItem() {
    const Services* s = GetServices();
    if (!s) return;
    s->sounds.Effect("SOUND_COMMON", "Click_1");
    if (!s->connection.PassServiceGate()) return;
    _isRunningThisMonthPurchasedAmount = false;
    if (s->marketCurrencyCode && s->marketCurrencyCode() == kGuardedCurrency) {
        // A missing hook counts as no: without `isLoggedIn` the yen store asks the age, without
        // `isAdultUser` it checks the amount, and neither goes straight to the store.
        if (!s->isLoggedIn || !s->isLoggedIn()) {
            ShowPoupPaymentLimit();
            return;
        }
        if (!s->isAdultUser || !s->isAdultUser()) {
            CheckThisMonthPurchasedAmount();
            return;
        }
    }
    PurchaseItem();
}

void BasePurchaseItem::ShowPoupPaymentLimit() {
    const Services* s = GetServices();
    if (!s || !s->openPaymentLimit) return;
    _isRunningThisMonthPurchasedAmount = true;
    s->openPaymentLimit([this, alive = std::weak_ptr<bool>(_alive)](std::optional<EUserTarget> answer) {
        const auto live = alive.lock();
        if (!live || !*live) return;
        if (answer == EUserTarget::Kid) {
            CheckThisMonthPurchasedAmount();
        } else if (answer == EUserTarget::Adult) {
            PurchaseItem();  // the flag stays set until the next click
        } else {
            // An empty optional equals neither target, so a close without an answer ends here and
            // buys nothing.
            _isRunningThisMonthPurchasedAmount = false;
        }
    });
}

void BasePurchaseItem::CheckThisMonthPurchasedAmount() {
    const Services* s = GetServices();
    if (!s || !s->getThisMonthPurchasedAmount) return;
    _isRunningThisMonthPurchasedAmount = true;
    s->indicator.Show(INDICATOR_TYPE::MINI);
    s->getThisMonthPurchasedAmount([this, alive = std::weak_ptr<bool>(_alive)](ErrorCode code, std::int32_t amount) {
        const Services* s = GetServices();
        // The spinner is shared, so it is hidden even if the row is gone. It also has to be hidden
        // before `PurchaseItem` below, which shows it again for the store's wait.
        if (s) s->indicator.Hide();
        const auto live = alive.lock();
        if (!live || !*live) return;
        if (code != ErrorCode::NONE) {
            if (s && s->showErrorBox) s->showErrorBox(Error(code));
        } else if (GetIsAbailablePurchase(amount)) {
            PurchaseItem();
        } else if (s && s->showNotice) {
            s->showNotice(s->texts.Text(MS_FILE_TYPE::Base_Common, "Notice"),
                          FormatText(s->texts.Text(MS_FILE_TYPE::Popup_Shop, "AgePaymentLimitNotice"), kGuardianLimit),
                          s->texts.Text(MS_FILE_TYPE::Base_Common, "OK"));
        }
        _isRunningThisMonthPurchasedAmount = false;
    });
}

void BasePurchaseItem::PurchaseItem() {
    const Services* s = GetServices();
    if (!s || !s->purchasePhase || s->purchasePhase() != EPurchasePhase::None) return;
    if (s->isSavedPurchaseItem && s->isSavedPurchaseItem(productId, saleRound)) return;
    // Called after both refusals, so a refused click never reaches the hook.
    if (purchaseProcess) purchaseProcess->OnPrePurchase();
    startPurchaseClock = s->clock.ServerNow();
    // No verification task to stop: the verification is not this row's.
    s->indicator.Show(INDICATOR_TYPE::MINI);
    if (!s->purchase) return;
    // The record is copied into the callback now, because by the time the store answers the row
    // may be gone or filled with another product.
    s->purchase(productId, [this, alive = std::weak_ptr<bool>(_alive),
                           purchase = VCPurchase{productId, itemProduct ? itemProduct->USDPrice : 0.0, saleRound,
                                                 isPackageProduct}](ErrorCode code) {
        const Services* s = GetServices();
        const auto live = alive.lock();
        if (code == ErrorCode::NONE) {
            // Paid: verified whether or not this row is still there.
            if (live && *live) {
                if (purchaseProcess) purchaseProcess->OnPostPurchase(true);
                SendUlmeter(true);
            }
            if (!s) return;
            s->indicator.Hide();
            if (!s->verify) return;
            PurchaseVerification::Bought onBought;
            if (live && *live) {
                onBought = [this, alive](const VCPurchase& bought) {
                    // Checked a second time: the row was alive when the store answered, but the
                    // credit can come much later.
                    const auto still = alive.lock();
                    if (still && *still) OnPurchasedResult(bought.productId, bought.saleRound);
                };
            }
            s->verify(purchase, std::move(onBought));
            return;
        }
        if (live && *live && purchaseProcess) purchaseProcess->OnPostPurchase(false);
        if (!s) return;
        s->indicator.Hide();
        // Not tied to the row's life: `PurchaseItem` refuses to buy, on every row, until the phase
        // is None again.
        if (s->resetPendingPurchase) s->resetPendingPurchase();
        if (live && *live) SendUlmeter(false);
        if (s->showErrorBox) s->showErrorBox(Error(code));
        // Comes last, because closing the shop can take this row with it, and nothing of the row
        // is read afterwards.
        if (!IsCancelCode(code) && s->forceCloseShop) s->forceCloseShop();
    });
}

void BasePurchaseItem::SendUlmeter(bool bPurchaseSuccess) {
    const Services* s = GetServices();
    if (!s || !itemProduct || !s->trackPurchase) return;
    // Stays 0 when either clock reading is missing; a start at 10.0 s and an answer at 12.5 s give
    // 2500.
    std::int64_t elapsed = 0;
    const auto now = s->clock.ServerNow();
    if (now && startPurchaseClock) {
        elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(*now - *startPurchaseClock).count();
    }
    // Any market but GOOGLE, a missing hook included, is recorded as "as".
    const std::string store = s->market && s->market() == "GOOGLE" ? "gp" : "as";
    s->trackPurchase(store, *itemProduct, elapsed, bPurchaseSuccess);
}

}  // namespace tavor
