/*
 * Runs the enclosing shop, which shows either the diamond tab or the heart tab, and loads the
 * diamond tab's list. Landing on a tab activates it and calls its `ResetUI`, which sends a new
 * request each time. The diamond reply is spread over the sections, and a timer keeps their
 * countdowns moving until the tab is disabled. A watch shared in kind by both tabs covers a
 * relogin that happens before the list has arrived.
 */
#include "shop/screens/PopupShop.h"

#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "proto/messages/ReplyErrors.h"
#include "shop/screens/ShopScreenServices.h"

namespace tavor {

// ---- ShopListWatch ----

void ShopListWatch::Watch() {
    const std::weak_ptr<bool> alive = _alive;
    _watch = ShopServices().connection.Relogin().SubscribeChanges([this, alive](bool reloggedIn) {
        // The flag is tested first because `_received` belongs to the watch, which may be gone. A
        // relogin counts only while the list is still awaited.
        if (alive.expired() || !reloggedIn || _received) return;
        // The list did not arrive before the relogin, so the shops are closed once the error box
        // gives a real result.
        ShopServices().ShowError(proto::NETWORK_ERROR, [](POPUP_RESULT_ID result) {
            if (result != POPUP_RESULT_ID::NONE && ShopServices().closeAllShops) ShopServices().closeAllShops();
        });
    });
}

// ---- PopupDiamondShop ----

PopupDiamondShop::PopupDiamondShop(const PopupDiamondShop& other)
    : MonoBehaviourUI(other),
      HookOwner(other),
      objShop(other.objShop),
      bonusStage(other.bonusStage),
      specialOfferShop(other.specialOfferShop),
      diamondShop(other.diamondShop),
      halvernShop(other.halvernShop),
      btnClose(other.btnClose) {}

void PopupDiamondShop::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    objShop = Remap(map, objShop);
    bonusStage = Remap(map, bonusStage);
    specialOfferShop = Remap(map, specialOfferShop);
    diamondShop = Remap(map, diamondShop);
    halvernShop = Remap(map, halvernShop);
    btnClose = Remap(map, btnClose);
}

void PopupDiamondShop::DeclareRequired(RequiredHooks& hooks) const { ShopServices().DeclareRequired(hooks); }

void PopupDiamondShop::Start() {
    if (btnClose) btnClose->onClick.Subscribe([this] { OnClickClose(); }).AddTo(lifetime());
    if (specialOfferShop) {
        // `ResetUI` hides `objShop`, and the special offers bring it back when they have finished
        // loading.
        specialOfferShop->onLoadingCompleted = [this, alive = std::weak_ptr<bool>(_alive)] {
            if (!alive.expired()) SetObjectActive(objShop, true);
        };
    }
}

void PopupDiamondShop::OnDisable() {
    if (ShopServices().resetPendingPurchase) ShopServices().resetPendingPurchase();
    // Stops the ticks while the tab is hidden; the next `ResetUI` starts them again.
    _timer.Dispose();
    MonoBehaviourUI::OnDisable();
}

void PopupDiamondShop::ResetUI(bool bExtend) {
    if (ShopServices().resetPendingPurchase) ShopServices().resetPendingPurchase();
    bCachedExtentionSpecialOffers = bExtend;
    // Ends the earlier timer first, so repeated resets do not leave two of them ticking.
    _timer.Dispose();
    _timer = engine::Interval(engine::Engine::Instance().tasks(), 1.0,
                              [this, alive = std::weak_ptr<bool>(_alive)](std::int64_t) {
                                  if (!alive.expired()) UpdateTimer();
                              });
    SetObjectActive(objShop, false);
    OnRequestLoadShopList();
    // Updates once right away, so the countdowns do not wait for the first tick.
    UpdateTimer();
    _watch.Watch();
}

void PopupDiamondShop::UpdateTimer() {
    if (bonusStage) bonusStage->UpdateRemainingTime();
    if (specialOfferShop) specialOfferShop->UpdateExpiredTimers();
}

void PopupDiamondShop::SetExtendSpecialOffers(bool extend) {
    if (specialOfferShop) specialOfferShop->OnClickExpansionSlot(extend);
}

void PopupDiamondShop::OnRequestLoadShopList() {
    ShopServices().indicator.Show(INDICATOR_TYPE::MINI);
    // Has to precede the request: with no server, `OnShopList` marks the list as received before
    // this method returns.
    _watch.Begin();
    if (!ShopServices().server) {
        OnShopList(std::nullopt);
        return;
    }
    ShopServices().server->Request<proto::DiamondShopRes>(
        proto::DiamondShopReq(),
        [this, alive = std::weak_ptr<bool>(_alive)](std::optional<proto::DiamondShopRes> res) {
            if (!alive.expired()) OnShopList(res);
        },
        true);
}

void PopupDiamondShop::OnShopList(const std::optional<proto::DiamondShopRes>& res) {
    ShopServices().indicator.Hide();
    _watch.Received();
    const proto::ErrorCode code = ReplyError(res);
    if (code != proto::NONE) {
        ShopServices().ShowError(code);
        return;
    }
    // The bonus stage is hidden while the stage-ready screen is open; a missing hook counts as not
    // open.
    if (bonusStage)
        SetObjectActive(&bonusStage->gameObject(),
                        !(ShopServices().isStageReadyOpen && ShopServices().isStageReadyOpen()));
    if (specialOfferShop) {
        // The pointers reach into `res` and are null for absent parts, so they are good only while
        // the reply lives.
        specialOfferShop->SetData(res->has_offershop() ? &res->offershop() : nullptr,
                                  res->has_spotdiamonddata() ? &res->spotdiamonddata() : nullptr,
                                  bCachedExtentionSpecialOffers);
    } else {
        // Without a special offer section no loading callback will come, so the shop is shown
        // here.
        SetObjectActive(objShop, true);
    }
    if (diamondShop) {
        diamondShop->SetData(res->diamondshop(), res->has_spotdiamonddata() ? &res->spotdiamonddata() : nullptr);
    }
    if (halvernShop) halvernShop->SetData(res->halvernstoreurl(), res->enablehalvernstore());
    if (res->has_propertydata() && ShopServices().applyPropertyData)
        ShopServices().applyPropertyData(res->propertydata());
    engine::Debug::Log("shop: diamond tab, " + std::to_string(diamondShop ? diamondShop->Rows().size() : 0) +
                       " packs");
    // Asked only after a good list, so a failed load shows one error and not two.
    CheckUnprocessedPurchase();
}

void PopupDiamondShop::CheckUnprocessedPurchase() {
    if (!ShopServices().checkUnprocessedPurchase) return;
    ShopServices().checkUnprocessedPurchase([alive = std::weak_ptr<bool>(_alive)](ErrorCode code, bool hasUnprocessed) {
        // An error in the check itself stays silent; only a successful check that finds a leftover
        // purchase shows a message.
        if (alive.expired() || code != proto::NONE || !hasUnprocessed) return;
        ShopServices().ShowError(proto::VRK_VCM_ERROR);
    });
}

void PopupDiamondShop::OnClickClose() {
    // Drops the pending check's callback before the shops close.
    if (ShopServices().clearUnprocessedPurchaseCallback) ShopServices().clearUnprocessedPurchaseCallback();
    ShopServices().Sound("SFX_Button_Out01");
    if (ShopServices().closeAllShops) ShopServices().closeAllShops();
}

// ---- PopupShop ----

PopupShop::PopupShop(const PopupShop& other)
    : PopupBase(other), popupDiamond(other.popupDiamond), popupHeart(other.popupHeart) {}

void PopupShop::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    popupDiamond = Remap(map, popupDiamond);
    popupHeart = Remap(map, popupHeart);
}

void PopupShop::OnAwake() {
    prevShopType = ShopType::None;
    // Lets the heart tab's "NotEnoughDiamonds" box lead here without the tab knowing its parent.
    if (popupHeart) popupHeart->showDiamondTab = [this] { SetLandingType(ShopType::Diamond); };
}

void PopupShop::OnEnable() {
    if (ShopServices().setShopLocation) ShopServices().setShopLocation(true);
}

// Mirrors `OnEnable`, so the location flag follows the popup's active state.
void PopupShop::OnDisable() {
    if (ShopServices().setShopLocation) ShopServices().setShopLocation(false);
}

void PopupShop::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    SetLandingType(args ? args->LandingType : ShopType::None);
    ShowPropertyInfo();
}

// Everything except Diamond, None included, lands on the heart tab, so a show without arguments
// opens hearts.
void PopupShop::SetLandingType(ShopType type) {
    prevShopType = type;
    if (type == ShopType::Diamond) {
        if (popupDiamond) {
            // Activated before `ResetUI`, so the tab is running when its request and timer start.
            if (!popupDiamond->gameObject().activeSelf()) popupDiamond->gameObject().SetActive(true);
            popupDiamond->ResetUI(true);
        }
        if (popupHeart && popupHeart->gameObject().activeSelf()) popupHeart->gameObject().SetActive(false);
        return;
    }
    // Hiding the diamond tab also runs its `OnDisable`, which stops the timer and resets the
    // pending purchase.
    if (popupDiamond) popupDiamond->gameObject().SetActive(false);
    if (popupHeart) {
        if (!popupHeart->gameObject().activeSelf()) popupHeart->gameObject().SetActive(true);
        popupHeart->ResetUI();
    }
}

bool PopupShop::OnBackButtonClicked() {
    // Returning true uses up the back press, so the shop cannot be closed this way while a request
    // is running.
    if (ShopServices().indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

}  // namespace tavor
