#include "client/wiring/ShopWiring.h"

#include <utility>

#include "client/ClientLogin.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "session/shop/PurchaseVerification.h"

namespace tavor {

namespace {

ClientShop* current = nullptr;

}  // namespace

ClientShop::ClientShop(ClientLogin& login) : _login(login) {
    current = this;
    SocialHalvern::Inst().SetPurchaseEventSink(
        [](double usdPrice) { AttributionWrapper::Inst().SendPurchaseEvent(usdPrice); });
    auto& engine = engine::Engine::Instance();
    _pump = engine::Interval(
        engine.tasks(), 0,
        [this](std::int64_t) {
            if (_login.verification) _login.verification->Update(engine::Engine::Instance().time().unscaledTime());
        },
        true);
}

ClientShop::~ClientShop() {
    _pump.Dispose();
    *_alive = false;
    if (SocialHalvern* halvern = SocialHalvern::GetInstance()) halvern->SetPurchaseEventSink(nullptr);
    if (current == this) current = nullptr;
}

ClientShop* ClientShop::GetInstance() { return current; }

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
        return product ? product->USDPrice : 0.0;
    };
    services.isPurchaseIdle = [alive] {
        return !alive.expired() && SocialHalvern::Inst().PurchasePhase() == EPurchasePhase::None;
    };
    ClientLogin* login = &_login;
    services.verify = [alive, login](const VCPurchase& purchase, PurchaseVerification::Bought onBought) {
        if (!alive.expired() && login->verification) login->verification->Verify(purchase, std::move(onBought));
    };
    return std::make_unique<StorePurchase>(productId, saleRound, std::move(services));
}

}  // namespace tavor
