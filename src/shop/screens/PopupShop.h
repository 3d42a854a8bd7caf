#pragma once
// The shop popup with its two tabs: diamonds (`PopupDiamondShop`: the
// bonus-stage banner, the special-offer panel, the packs, the notice, the law
// links and the web-store link, loaded with `DiamondShopReq` at every reset)
// and hearts (`PopupHeartShop`). Opened by name with `Args` (the navigation
// bar's record); `SetLandingType` switches tabs, `None` lands on hearts.
//
// While a tab's list is out, a re-login shows the `NetworkError` box, whose
// close shuts every shop. The back key does nothing while the loading
// indicator shows.
//
// Threading: main thread only; answers that arrive after the popup is gone
// are dropped.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Shop.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "shop/bonus/ShopBonusStageBanner.h"
#include "shop/offers/SpecialOfferShop.h"
#include "shop/screens/DiamondShop.h"
#include "shop/screens/PopupHeartShop.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

// A tab's list request: a re-login before its answer shows the network
// error box, whose close (with a result) shuts every shop.
class ShopListWatch {
public:
    void Begin() { _received = false; }
    void Received() { _received = true; }
    bool IsReceived() const { return _received; }
    // Watches the re-login for as long as the owner lives; a later call
    // replaces the earlier watch, so one re-login shows one box.
    void Watch();

private:
    bool _received = false;
    engine::Subscription _watch;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class PopupDiamondShop : public MonoBehaviourUI, public HookOwner {
public:
    PopupDiamondShop() = default;
    PopupDiamondShop(const PopupDiamondShop& other);

    engine::Ref<engine::GameObject> objShop;
    engine::Ref<ShopBonusStageBanner> bonusStage;
    engine::Ref<SpecialOfferShop> specialOfferShop;
    engine::Ref<DiamondShop> diamondShop;
    engine::Ref<HalvernShop> halvernShop;
    engine::Ref<engine::Button> btnClose;
    double lastRequestedTime = -1;
    bool bCachedExtentionSpecialOffers = false;

    std::string HookOwnerName() const override { return "PopupDiamondShop"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void ResetUI(bool bExtend);
    void UpdateTimer();
    void SetExtendSpecialOffers(bool extend);
    void OnRequestLoadShopList();
    void OnClickClose();
    bool bReceivedShopRequest() const { return _watch.IsReceived(); }

protected:
    void Start() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnShopList(const std::optional<proto::DiamondShopRes>& res);
    void CheckUnprocessedPurchase();

    ShopListWatch _watch;
    engine::Subscription _timer;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class PopupShop : public PopupBase {
public:
    using ShopType = tavor::ShopType;
    using Args = PropertyInfoBar::ShopArgs;

    PopupShop() = default;
    PopupShop(const PopupShop& other);

    engine::Ref<PopupDiamondShop> popupDiamond;
    engine::Ref<PopupHeartShop> popupHeart;
    ShopType prevShopType = ShopType::None;

    void OnShow(const PopupParam& param) override;
    void SetLandingType(ShopType type);
    bool OnBackButtonClicked() override;

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
