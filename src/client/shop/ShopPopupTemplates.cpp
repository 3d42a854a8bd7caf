/*
 * Builds the shop's popups in code and registers them under the built-in popup folder, along with
 * prototypes for the offer banners and the heart timer. A popup builder creates an inactive
 * object, adds the popup component, fills its part pointers and activates it last. Shared pieces
 * come from helpers: one diamond row serves both the pack list and the spot offer, and one layout
 * serves both the plain and the cool-time purchase confirmation. Two popups also receive services
 * while they are built, and these reach into the root, the player data and the popup stack.
 */
#include "client/shop/ShopPopupTemplates.h"

#include <cstdint>
#include <string>
#include <utility>

#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "assets/bundle/BuiltInAssets.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "shop/bonus/BonusStagePopups.h"
#include "shop/bonus/ShopBonusStageBanner.h"
#include "shop/offers/BaseSpecialOfferView.h"
#include "world/map/bonus/BonusStageIconPaidTag.h"
#include "app/root/Global.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "shop/offers/PopupEventSpotDiamond.h"
#include "shop/offers/SpecialOfferShop.h"
#include "shop/products/PopupDiamondBalance.h"
#include "shop/purchase/PopupShopPaymentLimit.h"
#include "shop/screens/HeartTimeItemInfo.h"
#include "shop/screens/PopupConfirmPurchase.h"
#include "shop/screens/PopupConfirmPurchase_MultiCooltime.h"
#include "shop/screens/PopupHeartShopLoginSns.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "session/BrisaNet.h"
#include "session/events/PuxEventManager.h"
#include "shop/screens/PopupShop.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;
using ui_parts::RegisterPopupTemplate;
using root_parts::MyInfo;
using root_parts::ServerNow;

// The cool-time confirmation over the root's requests, the player's box data,
// the event registry and the network-retry prompt.
PopupConfirmPurchase_MultiCooltime::Services CooltimeServices() {
    // The clock is set at construction; the remaining services are filled in below before the
    // struct is handed to the popup.
    PopupConfirmPurchase_MultiCooltime::Services s{.clock = Roles().clock};
    Global* root = Global::GetInstance();
    // Taken once, when the popup is built, and null without a root. The functions below instead
    // look up their source on each call.
    s.server = root ? &root->Server() : nullptr;
    s.boxCoolTimeEndTime = [] {
        const GlobalMyInfo* me = MyInfo();
        // Without player data the end time is 0. The explicit 64-bit zero keeps both branches, and
        // so the return type, the same.
        return me ? me->leagueBoxData.boxCoolTimeEndTime() : std::int64_t{0};
    };
    s.cooltimeData = []() -> std::optional<proto::BoxInitCoolTimeData1_2> {
        const GlobalMyInfo* me = MyInfo();
        return me ? me->leagueBoxData.cooltimeData() : std::nullopt;
    };
    s.isSale = [] {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        // Three conditions in one: a registry must exist, and it must report a sale at the current
        // server time. The time is read on each call, so the answer changes when a sale starts or
        // ends while the popup is open.
        return registry != nullptr && registry->IsSaleLeagueBoxCooltime(ServerNow());
    };
    s.watchNetworkRetry = [](std::function<void(bool)> onChange) -> engine::Subscription {
        BrisaNet* net = BrisaNet::GetInstance();
        // Without a net object the caller gets an empty subscription, and onChange is not called.
        if (!net) return {};
        // The callback moves into the subscription's handler. The caller receives the subscription
        // and is responsible for holding on to it.
        return net->IsShowNetworkRetry.SubscribeChanges(
            [onChange = std::move(onChange)](const bool& shown) { onChange(shown); });
    };
    s.forceClose = [](std::string_view name) {
        // The popup stack is looked up at the moment of closing and may be gone by then, in which
        // case nothing happens.
        if (PopupManager* stack = PopupManager::Inst()) stack->ForceClose(name);
    };
    return s;
}

// Lays out the age question of the payment limit. The button children are called Under20 and
// Adult, while the fields speak of kid and adult; search for both when changing one.
engine::GameObject* BuildPaymentLimit(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupShopPaymentLimit>(), parent);
    // Off until the parts are set, so the popup does not run with empty pointers. The other popup
    // builders in this file follow the same order.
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

// Lays out the balance page: the free amount as one label, the paid amounts as a list with one
// cell per currency.
engine::GameObject* BuildDiamondBalance(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupDiamondBalance>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupDiamondBalance>();
    popup->txtFreeBalance = Label(*go, "FreeBalance", 28);
    engine::GameObject* panel = Child(*go, "PaidPanel");
    // The transform is fetched, not added: this relies on Child having given the panel one. The
    // popup gets the panel's transform so that it can adjust the panel itself.
    popup->outerTransform = panel->GetComponent<engine::RectTransform>();
    popup->imbPaidBackground = Child(*panel, "Background")->AddComponent<engine::Image>();
    // Both backgrounds are prepared here, one for a single row and one for several; the popup
    // picks between them.
    popup->spriteSingleRow = engine::Sprite::Create("shop_balance_single");
    popup->spriteMultipleRow = engine::Sprite::Create("shop_balance_multiple");
    engine::GameObject* cell = Child(*go, "CellTemplate");
    auto* slot = cell->AddComponent<DiamondBalanceSlotView>();
    slot->txtCurrency = Label(*cell, "Currency", 24);
    slot->txtQuantity = Label(*cell, "Quantity", 24);
    slot->imgDevide = Child(*cell, "Divider");
    // The cell is a pattern for the list and must stay off, or it would show as an empty entry. It
    // hangs below the popup and not below the list.
    cell->SetActive(false);
    popup->cellTemplate = cell;
    popup->scroller = Child(*panel, "List")->AddComponent<RecyclingList>();
    popup->okButton = ButtonOf(*go, "OK");
    go->SetActive(true);
    return go;
}

// The pack row that the diamond list copies per pack.
engine::GameObject* DiamondRow(engine::GameObject& parent) {
    // Returned switched off. The diamond list keeps it that way as a pattern; BuildSpotDiamond
    // uses the row directly and has to switch it on.
    engine::GameObject* row = Child(parent, "DiamondRow");
    row->SetActive(false);
    auto* item = row->AddComponent<ShopDiamondItem>();
    // Six pictures, Diamond0 to Diamond5, stored in that order, so index and name agree.
    for (int i = 0; i < 6; ++i) item->diamonds.emplace_back(Child(*row, "Diamond" + std::to_string(i)));
    // All pictures start hidden, so a row shows none until the item chooses. A picture left on
    // here would appear on every pack copied from this row.
    for (auto& picture : item->diamonds) picture->SetActive(false);
    item->txtQuantity = Label(*row, "Quantity", 30);
    item->txtPrice = Label(*row, "Price", 28);
    item->btnBuy = ButtonOf(*row, "Buy");
    item->btnBuyFull = ButtonOf(*row, "BuyFull");
    item->objBonus = Child(*row, "Bonus");
    // The bonus text sits inside the Bonus object, so a pack without a bonus hides both with one
    // switch.
    item->txtBonusQuantity = Label(*item->objBonus, "Text", 22);
    return row;
}

// Builds the bonus stage banner with three separate groups: free, paid and the cool-down cover.
// Each group carries its own parts, and the banner decides which groups show.
ShopBonusStageBanner* BonusStageBanner(engine::GameObject& parent) {
    engine::GameObject* go = Child(parent, "BonusStageBanner");
    auto* banner = go->AddComponent<ShopBonusStageBanner>();
    banner->objFreeBtn = Child(*go, "Free");
    banner->btnFree = ButtonOf(*banner->objFreeBtn, "btnFree");
    banner->objPaid = Child(*go, "Paid");
    banner->btnPaid = ButtonOf(*banner->objPaid, "btnPaid");
    banner->txtPrice = Label(*banner->objPaid, "Price", 28);
    // The bonus ratio tag hangs below Paid, so it is hidden together with the price and the paid
    // button.
    engine::GameObject* tagObject = Child(*banner->objPaid, "PaidTag");
    auto* tag = tagObject->AddComponent<BonusStageIconPaidTag>();
    tag->txtBonusRatio = Label(*tagObject, "Ratio", 22);
    banner->paidTag = tag;
    banner->objCooldownDimed = Child(*go, "CooldownDimed");
    banner->txtCooldown = Label(*banner->objCooldownDimed, "Cooldown", 26);
    return banner;
}

// Builds the diamond tab from the top down: bonus stage banner, special offers, diamond packs and
// the web store entry. The tab's object is left active here; BuildShop switches it off.
PopupDiamondShop* DiamondTab(engine::GameObject& root) {
    engine::GameObject* tab = Child(root, "DiamondShop");
    auto* diamond = tab->AddComponent<PopupDiamondShop>();
    diamond->btnClose = ButtonOf(*tab, "Close");
    engine::GameObject* content = Child(*tab, "Shop");
    // The close button is a sibling of this content object, so hiding the content leaves the tab
    // closable.
    diamond->objShop = content;
    diamond->bonusStage = BonusStageBanner(*content);
    engine::GameObject* offers = Child(*content, "SpecialOfferShop");
    auto* panel = offers->AddComponent<SpecialOfferShop>();
    // Rows are placed below Items and not below the panel, which keeps them apart from the panel's
    // own button. The pointer refers to the child's transform and is good as long as that child
    // lives.
    panel->itemParent = &Child(*offers, "Items")->transform();
    panel->rootTransform = offers->GetComponent<engine::RectTransform>();
    panel->btnOpen = ButtonOf(*offers, "Open");
    panel->txtOpenState = Label(panel->btnOpen->gameObject(), "Text", 22);
    diamond->specialOfferShop = panel;
    // The name DiamondShop appears twice: on the tab and on this pack list inside it. The full
    // path is DiamondShop/Shop/DiamondShop, so a lookup by bare name could hit the wrong one.
    engine::GameObject* packs = Child(*content, "DiamondShop");
    auto* list = packs->AddComponent<DiamondShop>();
    list->itemParent = &Child(*packs, "Items")->transform();
    list->diamondRow = DiamondRow(*packs);
    engine::GameObject* notice = Child(*packs, "NoticeRow");
    // Notice row and law row are patterns like the diamond row, so both are switched off before
    // they are filled.
    notice->SetActive(false);
    // The pointer is dropped on purpose of layout alone: the list knows this row by its object,
    // and the label is found below it under the name Text.
    Label(*notice, "Text", 20);
    list->diamondNoticeRow = notice;
    engine::GameObject* law = Child(*packs, "LawRow");
    law->SetActive(false);
    auto* lawRow = law->AddComponent<ShopDiamondLaw>();
    lawRow->btnSingleLineFundingAct = ButtonOf(*law, "FundingAct");
    lawRow->btnSingleLineSpecificCommercialLaw = ButtonOf(*law, "SpecificCommercialLaw");
    // The law title is a child of the law button, so it goes away with the button.
    lawRow->txtSpecificCommercialLaw = Label(lawRow->btnSingleLineSpecificCommercialLaw->gameObject(), "Text", 20);
    list->diamondLawRow = law;
    diamond->diamondShop = list;
    engine::GameObject* web = Child(*content, "HalvernShop");
    auto* store = web->AddComponent<HalvernShop>();
    // Button and picture sit on the store entry's own object, so the whole entry reacts to a tap
    // without any child.
    store->button = web->AddComponent<engine::Button>();
    store->imgItem = web->AddComponent<engine::Image>();
    diamond->halvernShop = store;
    return diamond;
}

// Builds one heart row. The normal and the unlimited item share this layout, so each row carries
// both the quantity and the unlimited label, and ShopHeartItem uses what fits.
ShopHeartItem* HeartRow(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    auto* row = go->AddComponent<ShopHeartItem>();
    row->txtItemQuantity = Label(*go, "Quantity", 30);
    row->txtItemUnlimited = Label(*go, "Unlimited", 30);
    row->imgLoop = Child(*go, "Loop")->AddComponent<engine::Image>();
    // Prices come in three groups: Normal, which also holds the sale prices, Disable, and
    // DisableSale. Having an object per state lets the row switch a whole group at once.
    row->objNormal = Child(*go, "Normal");
    row->txtNormalCost = Label(*row->objNormal, "Cost", 28);
    row->txtOriginalCost = Label(*row->objNormal, "OriginalCost", 22);
    row->txtSaleCost = Label(*row->objNormal, "SaleCost", 28);
    // The line belonging to the sale display is an object of its own, so it can be hidden when
    // there is no sale while the normal cost stays.
    row->objSaleUnderline = Child(*row->objNormal, "SaleUnderline");
    row->objDisable = Child(*go, "Disable");
    row->txtDisablePrice = Label(*row->objDisable, "Price", 28);
    row->objDisableSale = Child(*go, "DisableSale");
    row->txtDisableSaleOriginalPrice = Label(*row->objDisableSale, "OriginalPrice", 22);
    row->txtDisableSalePrice = Label(*row->objDisableSale, "Price", 28);
    // Each currency has an On and an Off picture below one object. The outer object selects the
    // currency, the pair inside it the enabled or disabled look.
    row->objGoldCurrency = Child(*go, "Gold");
    row->imgGold = Child(*row->objGoldCurrency, "On")->AddComponent<engine::Image>();
    row->imgGoldOff = Child(*row->objGoldCurrency, "Off")->AddComponent<engine::Image>();
    row->objDiamondCurrency = Child(*go, "Diamond");
    row->imgDiamond = Child(*row->objDiamondCurrency, "On")->AddComponent<engine::Image>();
    row->imgDiamondOff = Child(*row->objDiamondCurrency, "Off")->AddComponent<engine::Image>();
    engine::GameObject* dot = Child(*go, "Reddot");
    auto* balloon = dot->AddComponent<ReddotBalloon>();
    balloon->tagText = Label(*dot, "Tag", 18);
    row->reddot = balloon;
    // The buy button is outside the price groups, so it stays in place whichever group is shown.
    row->btnBuy = ButtonOf(*go, "Buy");
    return row;
}

// Builds the heart tab. The two item rows hang below Items, while the receive, ask and close
// buttons are beside it and survive when Items is hidden.
PopupHeartShop* HeartTab(engine::GameObject& root) {
    engine::GameObject* tab = Child(root, "HeartShop");
    auto* heart = tab->AddComponent<PopupHeartShop>();
    heart->objItem = Child(*tab, "Items");
    heart->btnHeart = HeartRow(*heart->objItem, "Heart");
    heart->btnUnlimitedHeart = HeartRow(*heart->objItem, "UnlimitedHeart");
    heart->btnReceiveHeart = ButtonOf(*tab, "ReceiveHeart");
    heart->btnGiveMeHeart = ButtonOf(*tab, "GiveMeHeart");
    heart->btnClose = ButtonOf(*tab, "Close");
    return heart;
}

// Joins both tabs in one popup. The tab builders leave their objects active, so this function sets
// the starting state.
engine::GameObject* BuildShop(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupShop>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupShop>();
    popup->popupDiamond = DiamondTab(*go);
    popup->popupHeart = HeartTab(*go);
    // Both tabs start hidden, so activating the popup shows neither until PopupShop opens the
    // requested one. Without this the two tabs would lie on top of each other.
    popup->popupDiamond->gameObject().SetActive(false);
    popup->popupHeart->gameObject().SetActive(false);
    go->SetActive(true);
    return go;
}

// Lays out the heart purchase question with the price and the balance before and after. Single and
// Unlimited are two objects for the two kinds of item.
engine::GameObject* BuildHeartPurchase(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupHeartPurchase>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupHeartPurchase>();
    popup->txtTitle = Label(*go, "Title", 32);
    popup->txtMessage = Label(*go, "Message", 26);
    popup->txtPrice = Label(*go, "Price", 28);
    popup->txtBeforeBalance = Label(*go, "BeforeBalance", 28);
    popup->txtAfterBalance = Label(*go, "AfterBalance", 28);
    popup->txtItemQuantity = Label(*go, "ItemQuantity", 28);
    popup->objSingle = Child(*go, "Single");
    popup->objUnlimited = Child(*go, "Unlimited");
    popup->btnPurchase = ButtonOf(*go, "Purchase");
    // The caption is a child of the button, here and on the other purchase buttons, so button and
    // caption are hidden together.
    popup->txtPurchase = Label(popup->btnPurchase->gameObject(), "Text", 28);
    popup->exitButton = ButtonOf(*go, "Close");
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildHeartShopLoginSns(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupHeartShopLoginSns>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupHeartShopLoginSns>();
    popup->txtMessage = Label(*go, "Message", 26);
    popup->btnZinnet = LinkButtonOf<social::ZinnetButton>(*go, "BtnZinnet");
    popup->btnFacebook = LinkButtonOf<social::FacebookButton>(*go, "BtnFacebook");
    popup->exitButton = ButtonOf(*go, "Close");
    go->SetActive(true);
    return go;
}

// The plain purchase confirmation: the whole content comes from LayConfirmPurchase, so changes
// there show here and in the cool-time version.
engine::GameObject* BuildConfirmPurchase(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmPurchase>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    LayConfirmPurchase(*go, *go->AddComponent<PopupConfirmPurchase>());
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildCooltimeConfirm(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmPurchase_MultiCooltime>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupConfirmPurchase_MultiCooltime>();
    // The cool-time popup is passed as a PopupConfirmPurchase, so it gets the common parts first.
    // The timer parts below are its own additions.
    LayConfirmPurchase(*go, *popup);
    popup->objTimer = Child(*go, "Timer");
    popup->objTimerText = Child(*popup->objTimer, "TimerText");
    // The text component goes on the TimerText object itself, so objTimerText hides just the text
    // while objTimer hides the whole group.
    popup->txtCooltime = popup->objTimerText->AddComponent<engine::Text>();
    popup->txtRemainingResetCount = Label(*go, "ResetCount", 24);
    // Set before activation, so the popup has its services by the time it becomes active.
    popup->SetServices(CooltimeServices());
    go->SetActive(true);
    return go;
}

// The bonus stage confirmation does not use LayConfirmPurchase: it has its own, smaller set of
// parts with the remaining count of the day and a button for the reward details.
engine::GameObject* BuildBonusStageConfirm(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmPurchase_BonusStage>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupConfirmPurchase_BonusStage>();
    popup->txtDesc = Label(*go, "Desc", 26);
    popup->txtRemainingTodayCount = Label(*go, "RemainingTodayCount", 24);
    popup->txtPrice = Label(*go, "Price", 32);
    popup->btnPurchase = ButtonOf(*go, "Purchase");
    popup->txtPurchase = Label(popup->btnPurchase->gameObject(), "Text", 28);
    popup->btnRewardDetail = ButtonOf(*go, "RewardDetail");
    popup->exitButton = ButtonOf(*go, "Close");
    go->SetActive(true);
    return go;
}

// The text page with reward details. OK and Close are two separate buttons; the popup has no
// purchase button.
engine::GameObject* BuildBonusStageDetail(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmPurchase_BonusStageDetail>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupConfirmPurchase_BonusStageDetail>();
    popup->txtDesc = Label(*go, "Desc", 24);
    popup->okButton = ButtonOf(*go, "Ok");
    popup->exitButton = ButtonOf(*go, "Close");
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildConfirmItemPurchase(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmItemPurchase>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupConfirmItemPurchase>();
    popup->txtDesc = Label(*go, "Desc", 26);
    popup->txtPrice = Label(*go, "Price", 32);
    // Exactly three slots, Slot0 to Slot2, are built and stored in that order. A purchase with
    // more items would need more slots here; one with fewer leaves slots to be hidden by the
    // popup.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* slotObj = Child(*go, "Slot" + std::to_string(i));
        auto* slot = slotObj->AddComponent<ConfirmItemPurchaseSlot>();
        slot->imgIcon = Child(*slotObj, "Icon")->AddComponent<engine::Image>();
        slot->txtName = Label(*slotObj, "Name", 22);
        popup->itemSlots.emplace_back(slot);
    }
    popup->okButton = ButtonOf(*go, "Ok");
    popup->txtOk = Label(popup->okButton->gameObject(), "Text", 28);
    popup->exitButton = ButtonOf(*go, "Close");
    go->SetActive(true);
    return go;
}

// The bonus icon a banner copies per bonus item.
CommonSpecialOfferItemIcon* BonusIcon(engine::GameObject& parent) {
    // Builds a pattern with an item picture, a quantity and the quantity's background.
    engine::GameObject* go = Child(parent, "BonusIcon");
    auto* icon = go->AddComponent<CommonSpecialOfferItemIcon>();
    engine::GameObject* item = Child(*go, "Item");
    auto* itemIcon = item->AddComponent<GameItemIcon>();
    itemIcon->imgIcon = Child(*item, "Icon")->AddComponent<engine::Image>();
    icon->itemIcon = itemIcon;
    icon->txtQuantity = Label(*go, "Quantity", 20);
    // The popup code gets the transform and not the object, for sizing the background. As with the
    // balance panel, Child is expected to have added it.
    icon->rectQuantityBackground = Child(*go, "QuantityBack")->GetComponent<engine::RectTransform>();
    // A pattern stays off; the banner makes its own copies below bonusParent.
    go->SetActive(false);
    return icon;
}

// A banner row of the offer panel, as the bundle "popup" ships it.
template <class View>
void AddBanner(engine::Resources& resources, std::string_view name) {
    // The path joins the offer panel's bundle and the asset name, the same place the panel looks
    // for a row. View must derive from BaseSpecialOfferView, since FillOfferParts takes that type.
    engine::GameObject& go = resources.CreatePrototype(BuiltInAssetPath(SpecialOfferShop::kBundle, name));
    // Named as the bundle's asset, so that a row is found by its path.
    go.SetName(std::string(name));
    // Unlike a popup, a prototype is not switched on at the end. It is a source for copies and
    // should not appear by itself.
    go.SetActive(false);
    go.AddComponent<engine::RectTransform>();
    FillOfferParts(go, *go.AddComponent<View>());
}

// The root hands out its offers through a more general type, so the cast can give null, as does a
// missing root. Callers test the result.
GlobalSpecialOffers* RootOffers() {
    Global* root = Global::GetInstance();
    return root ? dynamic_cast<GlobalSpecialOffers*>(root->SpecialOffers()) : nullptr;
}

// One pack row, the exit, and the root's offer store.
engine::GameObject* BuildSpotDiamond(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupEventSpotDiamond>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupEventSpotDiamond>();
    // This child is named "exit" in lower case, unlike the Close used in the other popups here.
    popup->exitButton = ButtonOf(*go, "exit");
    engine::GameObject* row = DiamondRow(*go);
    // DiamondRow returns a hidden pattern. This popup shows that row itself instead of copying it,
    // so it must be switched on.
    row->SetActive(true);
    popup->diamondItem = row->GetComponent<ShopDiamondItem>();
    PopupEventSpotDiamond::Services s;
    // The offer store is looked up when the popup reports something, not when it is built. If
    // there is none at that moment, the call is ignored.
    s.deleteSpecialOffers = [](ESpecialOfferType slot) {
        if (GlobalSpecialOffers* offers = RootOffers()) offers->DeleteSpecialOffers(slot);
    };
    s.setPopupClose = [](const std::string& productId, std::int32_t saleRound) {
        if (GlobalSpecialOffers* offers = RootOffers()) offers->SetPopupClose(productId, saleRound);
    };
    // The services move into the popup before it becomes active; `s` is empty after this.
    popup->SetServices(std::move(s));
    go->SetActive(true);
    return go;
}

}  // namespace

// Fills the parts common to both purchase confirmations. `popup` must sit on `go`, and `go` should
// still be inactive, as both callers arrange. It adds no root transform and leaves activation to
// the caller.
void LayConfirmPurchase(engine::GameObject& go, PopupConfirmPurchase& popup) {
    engine::GameObject* dot = Child(go, "SaleTag");
    popup.saleReddot = dot->AddComponent<ReddotTag>();
    popup.textTitle = Label(go, "Title", 32);
    popup.textDesc = Label(go, "Desc", 26);
    // Two price groups: FixedPrice has a single value, DiscountPrice has the original price beside
    // the reduced one. The popup shows the group that fits.
    popup.objFixedPrice = Child(go, "FixedPrice");
    popup.textFixedPriceValue = Label(*popup.objFixedPrice, "Value", 36);
    popup.objDiscountPrice = Child(go, "DiscountPrice");
    popup.textPriceValue = Label(*popup.objDiscountPrice, "Price", 30);
    popup.textDiscountPriceValue = Label(*popup.objDiscountPrice, "Value", 36);
    // Both balance labels start with the same size constant, taken from the popup class, so a size
    // change there reaches the two together.
    popup.textPay = Label(go, "Pay", PopupConfirmPurchase::BASIC_PAY_VALUE_FONT_SIZE);
    popup.textPayAfterPurchase = Label(go, "PayAfterPurchase", PopupConfirmPurchase::BASIC_PAY_VALUE_FONT_SIZE);
    // The order matters: index 0 is the icon next to the present balance, index 1 the one next to
    // the balance after the purchase.
    for (const char* name : {"PayTypeIcon", "PayTypeIconAfter"}) {
        popup.imgPayType.emplace_back(Child(go, name)->AddComponent<engine::Image>());
    }
    popup.okButton = ButtonOf(go, "Purchase");
    popup.textPurchaseBtn = Label(popup.okButton->gameObject(), "Text", 28);
    popup.exitButton = ButtonOf(go, "Close");
}

// Fills the parts shared by the offer banners, whatever their concrete view type. Parts that one
// kind of banner does not need are created all the same.
void FillOfferParts(engine::GameObject& go, BaseSpecialOfferView& view) {
    view.txtTitle = Label(go, "Title", 28);
    view.txtQuantity = Label(go, "Quantity", 32);
    view.txtBonusQuantity = Label(go, "BonusQuantity", 22);
    view.objSaledDate = Child(go, "SaledDate");
    // The remaining time is below SaledDate, so an offer without an end can hide label and frame
    // with one switch.
    view.txtSaledDate = Label(*view.objSaledDate, "Time", 20);
    view.txtAvailableCount = Label(go, "AvailableCount", 20);
    view.txtPrice = Label(go, "Price", 26);
    view.btnBuy = ButtonOf(go, "Buy");
    view.btnDetail = ButtonOf(go, "Detail");
    view.bonusParent = Child(go, "BonusParent");
    // The pattern hangs beside bonusParent, not inside it, so it is not among the children that
    // hold the real bonus icons.
    view.bonusIconTemplate = BonusIcon(go);
    engine::GameObject* banner = Child(go, "RemoteBanner");
    view.remoteBanner = banner->AddComponent<RemoteRawImage>();
    auto* deco = Child(go, "Decoration")->AddComponent<SpecialOfferBannerDecoration>();
    // Six piles, Pile0 to Pile5, go below the decoration object and are stored in order. They are
    // not switched off here, unlike the pictures of the diamond row.
    for (int i = 0; i < 6; ++i) deco->decoDiamonds.emplace_back(Child(deco->gameObject(), "Pile" + std::to_string(i)));
    view.decoDiamonds = deco;
}

// Popups are registered as builder functions, while the heart timer and the banners are created as
// prototype objects during this call. The engine's resources must therefore be ready to create
// objects when it runs.
void RegisterShopPopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupShopPaymentLimit>(),
                               [](engine::Transform* parent) { return BuildPaymentLimit(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupDiamondBalance>(),
                               [](engine::Transform* parent) { return BuildDiamondBalance(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupShop>(),
                               [](engine::Transform* parent) { return BuildShop(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmPurchase>(),
                               [](engine::Transform* parent) { return BuildConfirmPurchase(parent); });
    resources.RegisterTemplate(
        std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmPurchase_BonusStage>(),
        [](engine::Transform* parent) { return BuildBonusStageConfirm(parent); });
    // Confirmation and detail page are separate templates with separate names, so the detail page
    // can be opened on top of the confirmation.
    resources.RegisterTemplate(
        std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmPurchase_BonusStageDetail>(),
        [](engine::Transform* parent) { return BuildBonusStageDetail(parent); });
    resources.RegisterTemplate(
        std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmPurchase_MultiCooltime>(),
        [](engine::Transform* parent) { return BuildCooltimeConfirm(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmItemPurchase>(),
                               [](engine::Transform* parent) { return BuildConfirmItemPurchase(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupHeartPurchase>(),
                               [](engine::Transform* parent) { return BuildHeartPurchase(parent); });
    // Goes through the shared helper, which takes the popup type and the builder; the neighbouring
    // calls spell the folder and name out.
    RegisterPopupTemplate<PopupHeartShopLoginSns>(resources, BuildHeartShopLoginSns);
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupEventSpotDiamond>(),
                               [](engine::Transform* parent) { return BuildSpotDiamond(parent); });
    {
        // The heart timer is found by bundle and asset name and not by a popup name, so it becomes
        // a prototype like the banners. It stays off, and its label starts at the size used for
        // hours.
        engine::GameObject& go = resources.CreatePrototype(BuiltInAssetPath(
            SpriteResource::BUNDLENAME_HEART_TIME_INFO, SpriteResource::ASSETNAME_HEART_TIME_INFO));
        go.SetActive(false);
        go.AddComponent<engine::RectTransform>();
        go.AddComponent<HeartTimeItemInfo>()->txtTime = Label(go, "Time", HeartTimeItemInfo::kHourFontSize);
    }
    // The spot offer and the ordinary diamond pack share one view type and differ only in the
    // asset name under which they are found.
    AddBanner<SpecialOfferBannerDiamondPack>(resources, SpecialOfferShop::kSpotDiamondTemplate);
    AddBanner<SpecialOfferBannerDiamondPack>(resources, "SpecialOffer_DiamondPack");
    AddBanner<SpecialOfferBannerExperiencePack>(resources, "SpecialOffer_ExperiencePack");
    AddBanner<SpecialOfferBannerLeaguepack>(resources, "SpecialOffer_LeaguePack");
    // The three value packs have a view type each, so name and type must be changed as a pair.
    AddBanner<SpecialOfferBannerValuePack>(resources, "SpecialOffer_ValuePack");
    AddBanner<SpecialOfferBannerValuePackA>(resources, "SpecialOffer_ValuePackA");
    AddBanner<SpecialOfferBannerValuePackB>(resources, "SpecialOffer_ValuePackB");
}

}  // namespace tavor
