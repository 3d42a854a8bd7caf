/*
 * Declares a row, the tab that holds two such rows, and the popup that confirms a purchase. The
 * row knows nothing of buying: it is painted by the tab and reports taps through a function the
 * tab assigns. The tab owns the products and talks to the server, while the popup receives
 * finished figures and answers with a result. The tab and the popup each hold an alive flag for
 * callbacks that may outlive them.
 */
#pragma once
// The heart tab: hearts (`Single`) and unlimited hearts for some hours
// (`Unlimited`) sold for diamonds, as `HeartShopReq` lists them, each on a
// `ShopHeartItem` row; a purchase is confirmed in `PopupHeartPurchase` and
// sent as `PurchaseReq`. Single hearts are refused while unlimited hearts
// run ("FullHeart") and above the heart limit ("LimitPurchaseHeart"); too
// few diamonds offer the diamond tab.
//
// Threading: main thread only; answers that arrive after the tab is gone
// are dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Shop.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "shop/products/SingleItemProduct.h"
#include "shop/screens/ShopScreenServices.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

class ShopListWatch;
class PopupShop;

// One product row, used for both heart kinds. `SetData` paints everything; `CheckDisable` repeats
// only the part that changes with free or unlimited hearts.
class ShopHeartItem : public MonoBehaviourUI {
public:
    using OnBuyHeartItem = std::function<void()>;

    engine::Ref<engine::Text> txtItemQuantity;
    engine::Ref<engine::Text> txtItemUnlimited;
    engine::Ref<engine::Image> imgLoop;
    // Either this text is filled or the original and sale pair below; the other side is set to an
    // empty string.
    engine::Ref<engine::Text> txtNormalCost;
    engine::Ref<engine::Text> txtOriginalCost;
    engine::Ref<engine::Text> txtSaleCost;
    engine::Ref<engine::GameObject> objSaleUnderline;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::GameObject> objGoldCurrency;
    engine::Ref<engine::GameObject> objDiamondCurrency;
    engine::Ref<ReddotBalloon> reddot;
    // After `CheckDisable` one of these three is active: normal for a row that can be bought, one
    // of the other two for a row that cannot.
    engine::Ref<engine::GameObject> objNormal;
    engine::Ref<engine::GameObject> objDisable;
    engine::Ref<engine::GameObject> objDisableSale;
    engine::Ref<engine::Image> imgGold;
    engine::Ref<engine::Image> imgGoldOff;
    engine::Ref<engine::Image> imgDiamond;
    engine::Ref<engine::Image> imgDiamondOff;
    // The disabled counterparts of the three cost texts, filled with the same values.
    engine::Ref<engine::Text> txtDisablePrice;
    engine::Ref<engine::Text> txtDisableSaleOriginalPrice;
    engine::Ref<engine::Text> txtDisableSalePrice;
    // May be empty, in which case a tap has no effect beyond its sound.
    OnBuyHeartItem onBuyHeartItem;
    // Written by `SetData` and read by `CheckDisable`, so a call to `CheckDisable` before the
    // first `SetData` treats the row as Single.
    HeartShopItemType heartShopItemType = HeartShopItemType::Single;

    // `hours` is used for unlimited products only.
    void SetData(const SingleItemProduct& product, std::int32_t hours);
    void CheckDisable(bool onSale);
    static bool IsHeartFree();
    // The red dot's tag, none when it hides.
    std::optional<ReddotBase::TAG_TYPE> Tag() const { return _tag; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void SetPictures(bool off);
    // Kept so that `Tag()` can report the choice even when the row has no `reddot`.
    std::optional<ReddotBase::TAG_TYPE> _tag;
};

// Holds the state of one listing: two products, the hours and the maintenance flag, all replaced
// together by a good reply. `ResetUI` has to be called to load them; being enabled does not start
// a request.
class PopupHeartShop : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr std::int32_t ONE_HOUR_TO_MINUTES = 60;

    PopupHeartShop();
    // Written by hand because the `unique_ptr` member rules out an implicit copy.
    PopupHeartShop(const PopupHeartShop& other);
    ~PopupHeartShop() override;

    // Hidden from the start of a request until a reply with shop data arrives.
    engine::Ref<engine::GameObject> objItem;
    engine::Ref<ShopHeartItem> btnHeart;
    engine::Ref<ShopHeartItem> btnUnlimitedHeart;
    engine::Ref<engine::Button> btnReceiveHeart;
    engine::Ref<engine::Button> btnGiveMeHeart;
    engine::Ref<engine::Button> btnClose;
    // Switches the enclosing shop to the diamond tab.
    std::function<void()> showDiamondTab;
    double lastRequestedTime = -1;

    std::string HookOwnerName() const override { return "PopupHeartShop"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void ResetUI();
    void OnClickBuyHeart();
    void OnClickBuyUnlimitedHeart();
    void OnClickReceiveHeart();
    void OnClickGiveMeHeart();
    void OnClickClose();
    bool bReceivedShopRequest() const;
    // Empty until the first good list; after a failed refresh it still holds the earlier product.
    const std::optional<SingleItemProduct>& HeartProduct() const { return _heartProduct; }
    const std::optional<SingleItemProduct>& UnlimitedHeartProduct() const { return _unlimitedHeartProduct; }
    std::int32_t UnlimitedDurationHour() const { return _unlimitedDurationHour; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnHeartShop(const std::optional<proto::HeartShopRes>& res);
    void CheckPurchaseHeart(const SingleItemProduct& product);
    void PurchaseHeart(const SingleItemProduct& product);
    void OnPurchased(const std::optional<proto::PurchaseRes>& res);

    std::optional<SingleItemProduct> _heartProduct;
    std::optional<SingleItemProduct> _unlimitedHeartProduct;
    std::int32_t _unlimitedDurationHour = 0;
    // Comes with the list, not with the purchase, so it is as old as the last good list.
    bool _isMaintenanceScheduled = false;
    // Made in both constructors and never null, so it is used without a check.
    std::unique_ptr<ShopListWatch> _watch;
    // Callbacks keep a `weak_ptr` to this; it expires with the tab, whose destruction releases the
    // only owner.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Shows the price and the balance before and after, then closes with OK or CANCEL. It sends no
// request; the opener acts on the result.
class PopupHeartPurchase : public PopupBase {
public:
    using Args = HeartPurchaseArgs;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtMessage;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Text> txtBeforeBalance;
    engine::Ref<engine::Text> txtAfterBalance;
    engine::Ref<engine::Text> txtItemQuantity;
    engine::Ref<engine::GameObject> objSingle;
    engine::Ref<engine::GameObject> objUnlimited;
    engine::Ref<engine::Button> btnPurchase;
    engine::Ref<engine::Text> txtPurchase;
    // Together with the flag below this decides whether a tap on purchase asks once more about
    // maintenance. Both are set again on each show that has arguments.
    HeartShopItemType cachedHeartType = HeartShopItemType::Single;
    bool cachedMaintenanceScheduled = false;

    void OnShow(const PopupParam& param) override;
    void OnClickPurchase();

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
