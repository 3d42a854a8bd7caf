/*
 * Connects the shop's purchase rows, diamond balance popup and payment limit popup to the running
 * client by filling their service tables with lambdas over the client's singletons. The shop's
 * constructor installs those tables and starts a repeating task that updates purchase
 * verification; its destructor stops the task and puts empty tables back. Lambdas that need the
 * login hold a plain pointer to it together with a weak pointer to the shop's `_alive` flag, and
 * do nothing with the login once that flag has expired. Single store purchases are built on
 * request with the same guard.
 */
#include "client/wiring/ShopWiring.h"

#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "assets/text/NumberExtensions.h"
#include "client/ClientLogin.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "session/SessionUi.h"
#include "session/shop/PurchaseVerification.h"
#include "shop/products/PopupDiamondBalance.h"
#include "shop/purchase/BasePurchaseItem.h"
#include "shop/purchase/PopupShopPaymentLimit.h"
#include "ui/popup/PopupManager.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

// Set by the constructor to the shop made last; null before the first shop and after the current
// one is destroyed.
ClientShop* current = nullptr;

constexpr const char* kShopPopupName = "PopupShop";

std::string Text(MS_FILE_TYPE file, std::string_view label) { return Localization::Inst().GetText(file, label).Text(); }

// Shared by the purchase rows and the balance popup. Does nothing when there is no application
// root.
void ShowIndicator() {
    if (Global* root = Global::GetInstance()) root->Indicator().Show(INDICATOR_TYPE::MINI, false);
}
void HideIndicator() {
    if (Global* root = Global::GetInstance()) root->Indicator().Hide();
}

// The table outlives this call, so the lambdas take copies of `alive` and a plain pointer to
// `login`, not the reference parameter itself.
BasePurchaseItem::Services RowServices(ClientLogin& login, std::weak_ptr<bool> alive) {
    BasePurchaseItem::Services s;
    s.checkServiceAvailable = [] {
        SystemManager* gate = SystemManager::Inst();
        return gate != nullptr && gate->CheckServiceAvailable();
    };
    s.marketCurrencyCode = [] { return SocialHalvern::Inst().GetMarketCurrencyCode(); };
    s.isLoggedIn = [] { return SocialHalvern::Inst().IsLoggedIn(); };
    s.isAdultUser = [] { return SocialHalvern::Inst().IsAdultUser(); };
    s.getThisMonthPurchasedAmount = [](std::function<void(ErrorCode, std::int32_t)> onDone) {
        SocialHalvern::Inst().GetThisMonthPurchasedAmount(std::move(onDone));
    };
    s.purchasePhase = [] { return SocialHalvern::Inst().PurchasePhase(); };
    s.resetPendingPurchase = [] { SocialHalvern::Inst().ResetPendingPurchase(); };
    s.isSavedPurchaseItem = [](std::string_view sku, std::int32_t round) {
        const Global* root = Global::GetInstance();
        const auto* info = root ? dynamic_cast<const GlobalMyInfo*>(root->MyInfo()) : nullptr;
        // Without a root, or when its info is not a `GlobalMyInfo`, the answer is false: the item
        // counts as not saved.
        return info != nullptr && info->CheckSavedPurchaseItem(sku, round);
    };
    s.purchase = [](const std::string& sku, std::function<void(ErrorCode)> onDone) {
        SocialHalvern::Inst().Purchase(sku, std::move(onDone));
    };
    ClientLogin* owner = &login;
    s.verify = [alive, owner](const VCPurchase& purchase, PurchaseVerification::Bought onBought) {
        // `verification` is looked up when the call comes, not when the table is filled, as the
        // login can be without one at either time. The expiry test must come first, since `owner`
        // may only be followed while the flag lives.
        if (!alive.expired() && owner->verification) owner->verification->Verify(purchase, std::move(onBought));
    };
    s.serverNow = []() -> std::optional<ServerTime> {
        const Global* root = Global::GetInstance();
        // An empty result tells the row that no server time is known.
        return root ? root->ServerClock() : std::nullopt;
    };
    s.showIndicator = ShowIndicator;
    s.hideIndicator = HideIndicator;
    s.showErrorBox = [alive, owner](const Error& error) {
        if (!alive.expired() && owner->ui) owner->ui->ShowErrorBox(error, kPopupDepthDefault, {});
    };
    // The third argument is ignored. Title and message are passed on as literal text.
    s.showNotice = [alive, owner](const std::string& title, const std::string& message, const std::string&) {
        if (!alive.expired() && owner->ui) {
            owner->ui->ShowMessageBox(SessionMessageBox::Literal(title, message, kPopupDepthDefault), {});
        }
    };
    s.text = Text;
    s.forceCloseShop = [] {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) return;
        // Walks a copy of the handle list, because closing a popup may change the stack's own list
        // during the loop.
        for (const auto& handle : std::vector(stack->Handles())) {
            if (handle->Popup && handle->Popup->PopupName() == kShopPopupName) {
                handle->Popup->Close(POPUP_RESULT_ID::FORCE);
            }
        }
    };
    s.openPaymentLimit = [](std::function<void(std::optional<BasePurchaseItem::EUserTarget>)> onAnswer) {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) {
            // With no popup stack nothing can be asked, so the caller gets an empty answer at once
            // instead of waiting for one.
            onAnswer(std::nullopt);
            return;
        }
        stack->Open<PopupShopPaymentLimit>({}, [onAnswer = std::move(onAnswer)](PopupHandle& handle) {
            onAnswer(PopupShopPaymentLimit::AnswerOf(handle));
        });
    };
    s.market = [] { return SocialHalvern::Inst().GetMarket(); };
    s.trackPurchase = [](const std::string& store, const VCMItemProduct& p, std::int64_t elapsed, bool ok) {
        UlmeterWrapper::Inst().TrackPurchaseEvent(store, p.SKU, p.Price, p.CurrencyCode, p.Title, p.Detail, elapsed,
                                                  ok);
    };
    s.playSound = [](std::string_view group, std::string_view key) {
        if (SoundManager* sound = SoundManager::Inst()) {
            // The sound's name is group and key joined by a dot: group "Shop" and key "Buy" give
            // "Shop.Buy".
            sound->PlaySound(std::string(group) + "." + std::string(key), SOUND_DATA_TYPE::Effect,
                             SOUND_PLAY_TYPE::Once);
        }
    };
    return s;
}

PopupDiamondBalance::Services BalanceServices() {
    PopupDiamondBalance::Services s;
    s.getWalletBalance = [](auto onDone) { SocialHalvern::Inst().GetWalletBalance(std::move(onDone)); };
    s.showIndicator = ShowIndicator;
    s.hideIndicator = HideIndicator;
    s.showErrorBox = [](const Error& error) {
        // Finds the shop at call time instead of capturing the login, so no expiry flag is needed
        // here: without a shop the error is not shown.
        if (ClientShop* shop = ClientShop::GetInstance()) shop->ShowErrorBox(error);
    };
    s.localizedNumber = [](std::int32_t value) { return NumberExtensions::ToLocalizedString(value); };
    return s;
}

}  // namespace

// The tables are set through static functions, one per popup or row class, so a shop made later
// replaces what an earlier one installed.
ClientShop::ClientShop(ClientLogin& login) : _login(login) {
    current = this;
    SocialHalvern::Inst().SetPurchaseEventSink(
        [](double usdPrice) { AttributionWrapper::Inst().SendPurchaseEvent(usdPrice); });
    BasePurchaseItem::SetServices(RowServices(login, _alive));
    PopupDiamondBalance::SetServices(BalanceServices());
    PopupShopPaymentLimit::SetText(Text);
    auto& engine = engine::Engine::Instance();
    _pump = engine::Interval(
        engine.tasks(), 0,
        [this](std::int64_t) {
            // Checked on every tick, as the login may have no verification at the moment.
            if (_login.verification) _login.verification->Update(engine::Engine::Instance().time().unscaledTime());
        },
        true);
}

ClientShop::~ClientShop() {
    // Stopped first, because the task's lambda uses `this`. The empty tables that follow drop the
    // lambdas that point at the login.
    _pump.Dispose();
    *_alive = false;
    BasePurchaseItem::SetServices({});
    PopupDiamondBalance::SetServices({});
    PopupShopPaymentLimit::SetText({});
    if (SocialHalvern* halvern = SocialHalvern::GetInstance()) halvern->SetPurchaseEventSink(nullptr);
    // A shop made after this one has taken the slot over, and must stay reachable through
    // `GetInstance`.
    if (current == this) current = nullptr;
}

ClientShop* ClientShop::GetInstance() { return current; }

void ClientShop::ShowErrorBox(const Error& error) const {
    if (_login.ui) _login.ui->ShowErrorBox(error, kPopupDepthDefault, {});
}

// The item belongs to the caller and may outlive this shop, so its services capture the weak flag
// and the login's address, not `this`.
std::unique_ptr<StorePurchase> ClientShop::MakePurchaseItem(const std::string& productId,
                                                               std::int32_t saleRound) const {
    StorePurchase::Services services;
    const std::weak_ptr<bool> alive = _alive;
    services.purchase = [alive](const std::string& sku, StorePurchase::StoreResult onDone) {
        if (alive.expired()) return;
        SocialHalvern::Inst().Purchase(sku, std::move(onDone));
    };
    services.usdPrice = [](const std::string& sku) {
        const auto product = SocialHalvern::Inst().GetVCMProduct(sku);
        // A product the store does not know is priced at 0.0.
        return product ? product->USDPrice : 0.0;
    };
    services.isPurchaseIdle = [alive] {
        // Once the shop is gone the answer is false, the same as when a purchase is under way.
        return !alive.expired() && SocialHalvern::Inst().PurchasePhase() == EPurchasePhase::None;
    };
    ClientLogin* login = &_login;
    services.verify = [alive, login](const VCPurchase& purchase, PurchaseVerification::Bought onBought) {
        if (!alive.expired() && login->verification) login->verification->Verify(purchase, std::move(onBought));
    };
    return std::make_unique<StorePurchase>(productId, saleRound, std::move(services));
}

}  // namespace tavor
