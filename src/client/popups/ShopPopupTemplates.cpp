/*
 * Supplies the shop's UI objects in two ways. The payment limit and diamond balance popups are
 * registered as builders that run when the popup is asked for, each giving a new active object.
 * The special offer banners are built at once, during registration, as inactive prototypes stored
 * under the asset paths of the offer shop's bundle. Both kinds wire the fields of their view to
 * named child objects made here.
 */
#include "client/popups/ShopPopupTemplates.h"

#include <string>

#include "client/popups/UiTemplateParts.h"
#include "assets/bundle/BuiltInAssets.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "shop/offers/BaseSpecialOfferView.h"
#include "shop/offers/SpecialOfferShop.h"
#include "shop/products/PopupDiamondBalance.h"
#include "shop/purchase/PopupShopPaymentLimit.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

// The object is switched off before its components are added and on again once the fields are set,
// so the popup does not go live with null buttons or text.
engine::GameObject* BuildPaymentLimit(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupShopPaymentLimit>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupShopPaymentLimit>();
    popup->txtLimitComment = Label(*go, "LimitComment", 24);
    popup->btnPaymentTargetKid = ButtonOf(*go, "Under20");
    popup->btnPaymentTargetAdult = ButtonOf(*go, "Adult");
    popup->exitButton = ButtonOf(*go, "Close");
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildDiamondBalance(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupDiamondBalance>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupDiamondBalance>();
    popup->txtFreeBalance = Label(*go, "FreeBalance", 28);
    // The panel's transform is exposed as outerTransform, and both the background and the list are
    // its children, so resizing the panel concerns the paid rows only and not the free balance
    // above.
    engine::GameObject* panel = Child(*go, "PaidPanel");
    popup->outerTransform = panel->GetComponent<engine::RectTransform>();
    popup->imbPaidBackground = Child(*panel, "Background")->AddComponent<engine::Image>();
    popup->spriteSingleRow = engine::Sprite::Create("shop_balance_single");
    popup->spriteMultipleRow = engine::Sprite::Create("shop_balance_multiple");
    // The row template hangs under the popup root, not under the list, and is switched off after
    // wiring, so it neither shows nor counts among the list's own children.
    engine::GameObject* cell = Child(*go, "CellTemplate");
    auto* slot = cell->AddComponent<DiamondBalanceSlotView>();
    slot->txtCurrency = Label(*cell, "Currency", 24);
    slot->txtQuantity = Label(*cell, "Quantity", 24);
    slot->imgDevide = Child(*cell, "Divider");
    cell->SetActive(false);
    popup->cellTemplate = cell;
    popup->scroller = Child(*panel, "List")->AddComponent<RecyclingList>();
    popup->okButton = ButtonOf(*go, "OK");
    go->SetActive(true);
    return go;
}

// The bonus icon a banner copies per bonus item.
CommonSpecialOfferItemIcon* BonusIcon(engine::GameObject& parent) {
    // The icon nests a GameItemIcon on its own child object, apart from the quantity text and its
    // background. It ends inactive because it only serves as the source of copies.
    engine::GameObject* go = Child(parent, "BonusIcon");
    auto* icon = go->AddComponent<CommonSpecialOfferItemIcon>();
    engine::GameObject* item = Child(*go, "Item");
    auto* itemIcon = item->AddComponent<GameItemIcon>();
    itemIcon->imgIcon = Child(*item, "Icon")->AddComponent<engine::Image>();
    icon->itemIcon = itemIcon;
    icon->txtQuantity = Label(*go, "Quantity", 20);
    icon->rectQuantityBackground = Child(*go, "QuantityBack")->GetComponent<engine::RectTransform>();
    go->SetActive(false);
    return icon;
}

// A banner row of the offer panel, as the bundle "popup" ships it.
template <class View>
void AddBanner(engine::Resources& resources, std::string_view name) {
    // The path joins the offer shop's bundle with the banner name, so name must match the one the
    // shop asks for. View has to offer all the fields set below; a banner class lacking one fails
    // to compile here.
    engine::GameObject& go = resources.CreatePrototype(BuiltInAssetPath(SpecialOfferShop::kBundle, name));
    // Stays off for good: unlike the popup builders, this function has no closing SetActive(true),
    // since the object is a prototype rather than something on screen.
    go.SetActive(false);
    go.AddComponent<engine::RectTransform>();
    auto* view = go.AddComponent<View>();
    view->txtTitle = Label(go, "Title", 28);
    view->txtQuantity = Label(go, "Quantity", 32);
    view->txtBonusQuantity = Label(go, "BonusQuantity", 22);
    view->objSaledDate = Child(go, "SaledDate");
    // The time text is a child of the SaledDate object, so switching that object off hides the
    // time as well. The object must therefore be assigned first.
    view->txtSaledDate = Label(*view->objSaledDate, "Time", 20);
    view->txtAvailableCount = Label(go, "AvailableCount", 20);
    view->txtPrice = Label(go, "Price", 26);
    view->btnBuy = ButtonOf(go, "Buy");
    view->btnDetail = ButtonOf(go, "Detail");
    view->bonusParent = Child(go, "BonusParent");
    view->bonusIconTemplate = BonusIcon(go);
    engine::GameObject* banner = Child(go, "RemoteBanner");
    view->remoteBanner = banner->AddComponent<RemoteRawImage>();
    auto* deco = Child(go, "Decoration")->AddComponent<SpecialOfferBannerDecoration>();
    // Makes Pile0 to Pile5 under the decoration object and stores them in that order, so an index
    // into decoDiamonds equals the number in the name.
    for (int i = 0; i < 6; ++i) deco->decoDiamonds.emplace_back(Child(deco->gameObject(), "Pile" + std::to_string(i)));
    view->decoDiamonds = deco;
}

}  // namespace

void RegisterShopPopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupShopPaymentLimit>(),
                               [](engine::Transform* parent) { return BuildPaymentLimit(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupDiamondBalance>(),
                               [](engine::Transform* parent) { return BuildDiamondBalance(parent); });
    // The same view class is registered under two names, the spot diamond template and the
    // ordinary diamond pack, giving two separate prototypes.
    AddBanner<SpecialOfferBannerDiamondPack>(resources, SpecialOfferShop::kSpotDiamondTemplate);
    AddBanner<SpecialOfferBannerDiamondPack>(resources, "SpecialOffer_DiamondPack");
    AddBanner<SpecialOfferBannerExperiencePack>(resources, "SpecialOffer_ExperiencePack");
    AddBanner<SpecialOfferBannerLeaguepack>(resources, "SpecialOffer_LeaguePack");
    AddBanner<SpecialOfferBannerValuePack>(resources, "SpecialOffer_ValuePack");
    AddBanner<SpecialOfferBannerValuePackA>(resources, "SpecialOffer_ValuePackA");
    AddBanner<SpecialOfferBannerValuePackB>(resources, "SpecialOffer_ValuePackB");
}

}  // namespace tavor
