/*
 * Builds the list of diamond packs from the server's product ids, with a notice row, a law row and
 * a link to an outside store. `DiamondShop` clears its parent, instantiates the row templates in
 * order and computes its own height block by block, so a change to the rows must go with a change
 * to the heights. Each `ShopDiamondItem` looks up its own product and inherits the buying flow
 * from `BasePurchaseItem`, adding the limit test and the completion box. All of them reach the
 * rest of the client through `ShopServices()`.
 */
#include "shop/screens/DiamondShop.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/values/TextFormat.h"
#include "shop/screens/ShopScreenServices.h"

namespace tavor {

// ---- ShopDiamondItem ----

ShopDiamondItem::ShopDiamondItem(const ShopDiamondItem& other)
    : BasePurchaseItem(other),
      diamonds(other.diamonds),
      txtPrice(other.txtPrice),
      txtQuantity(other.txtQuantity),
      btnBuy(other.btnBuy),
      btnBuyFull(other.btnBuyFull),
      objBonus(other.objBonus),
      txtBonusQuantity(other.txtBonusQuantity) {}

// A new reference field needs an entry both in the copy constructor above and here; a row made
// from the template would otherwise lack it or skip the copy map.
void ShopDiamondItem::OnCopied(const engine::CopyMap& map) {
    BasePurchaseItem::OnCopied(map);
    RemapAll(map, diamonds);
    txtPrice = Remap(map, txtPrice);
    txtQuantity = Remap(map, txtQuantity);
    btnBuy = Remap(map, btnBuy);
    btnBuyFull = Remap(map, btnBuyFull);
    objBonus = Remap(map, objBonus);
    txtBonusQuantity = Remap(map, txtBonusQuantity);
}

void ShopDiamondItem::Awake() {
    for (engine::Button* buy : {btnBuy.Get(), btnBuyFull.Get()}) {
        if (buy) buy->onClick.Subscribe([this] { OnClickBuyItem(); }).AddTo(lifetime());
    }
}

void ShopDiamondItem::SetData(const std::string& id, std::int32_t round, bool bSpotDiamind,
                              OnPurchasedDiamondItem onPurchased) {
    onPurchasedDiamond = std::move(onPurchased);
    productId = id;
    saleRound = round;
    itemProduct = ShopServices().product ? ShopServices().product(id) : std::nullopt;
    // Both branches set the price and the buy button, so a row filled a second time keeps neither
    // from its previous product.
    if (itemProduct) {
        if (btnBuy) btnBuy->interactable = true;
        SetTextQuantity(itemProduct->Amount, itemProduct->ExtraAmount, bSpotDiamind);
        if (txtPrice) txtPrice->text = itemProduct->DisplayPrice;
    } else {
        SetObjectActive(objBonus, false);
        if (txtPrice) txtPrice->text.clear();
        if (btnBuy) btnBuy->interactable = false;
    }
}

// A pack of 100 with a bonus of 20 hands 100 and 20 to the bonus label and shows 120 as the
// quantity. With a bonus of 0 the bonus object is hidden and the quantity is 100.
void ShopDiamondItem::SetTextQuantity(std::int32_t quantity, std::int32_t bonus, bool spot) {
    const std::string format = ShopServices().texts.Text(MS_FILE_TYPE::Popup_HeartShop, "Heart_Quantity");
    if (bonus < 1) {
        SetObjectActive(objBonus, false);
        if (txtQuantity) txtQuantity->text = FormatText(format, ShopServices().Number(quantity));
        return;
    }
    SetObjectActive(objBonus, true);
    if (txtBonusQuantity) {
        txtBonusQuantity->text =
            FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Popup_Shop, spot ? "Bonus_DiaSale" : "Bonus_1"),
                       ShopServices().Number(quantity), ShopServices().Number(bonus));
    }
    if (txtQuantity) txtQuantity->text = FormatText(format, ShopServices().Number(quantity + bonus));
}

// Hides every picture first, so at most one is left on. An index outside the list shows none: with
// 6 pictures, index 6 leaves them all off.
void ShopDiamondItem::SetDiamondIcon(std::int32_t index) {
    for (auto& picture : diamonds) {
        if (picture && picture->activeSelf()) picture->SetActive(false);
    }
    if (index >= 0 && static_cast<std::size_t>(index) < diamonds.size()) SetObjectActive(diamonds[index], true);
}

int ShopDiamondItem::ShownIcon() const {
    for (std::size_t i = 0; i < diamonds.size(); ++i) {
        if (diamonds[i] && diamonds[i]->activeSelf()) return static_cast<int>(i);
    }
    return -1;
}

void ShopDiamondItem::OnPurchasedResult(const std::string& sku, std::int32_t) {
    engine::Debug::Log("shop: bought " + sku);
    // Rows made by `DiamondShop::SetData` have no callback; the completion box opens for them all
    // the same.
    if (onPurchasedDiamond) onPurchasedDiamond(sku);
    PopupMsgBox::Args box;
    box.TitleFile = MS_FILE_TYPE::MAX;
    box.MessageFile = MS_FILE_TYPE::Popup_Shop;
    box.Message = "PurchaseComplete";
    ShopServices().boxes.OpenMessageBox(box);
}

// The sum may reach the limit but not pass it: for an Amount of 300, a month's amount of 700 gives
// 1000 < 1001 and is allowed, while 701 gives 1001 and is refused. Without a product the answer is
// no.
bool ShopDiamondItem::GetIsAbailablePurchase(std::int32_t owningAmount) {
    return itemProduct && owningAmount + itemProduct->Amount < kGuardianLimit + 1;
}

// ---- DiamondShop ----

void DiamondShop::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    diamondRow = Remap(map, diamondRow);
    diamondLawRow = Remap(map, diamondLawRow);
    diamondNoticeRow = Remap(map, diamondNoticeRow);
    itemParent = Remap(map, itemParent);
    rootTransform = Remap(map, rootTransform);
}

void DiamondShop::Awake() {
    if (!rootTransform) rootTransform = gameObject().GetComponent<engine::RectTransform>();
}

void DiamondShop::SetData(const proto::DiamondShopData& data, const proto::SpotDiamondData*) {
    // The loop ends only because `DestroyImmediate` lowers the child count at once; a deferred
    // destroy would keep it running forever.
    if (itemParent) {
        while (itemParent->childCount() > 0) engine::DestroyImmediate(&itemParent->GetChild(0)->gameObject());
    }
    makedRowCount = 0;
    std::vector<std::string> skus(data.productidlist().begin(), data.productidlist().end());
    // Runs from the back so that an erase does not shift ids still to be tested; for 3 ids, i
    // takes 2, 1, 0. Without the `existProduct` hook no id is kept.
    for (std::size_t i = skus.size(); i-- > 0;) {
        if (!ShopServices().existProduct || !ShopServices().existProduct(skus[i]))
            skus.erase(skus.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Counts the rows made, not the server's positions: if the second of three ids was dropped,
    // the third gets picture 1, without a gap.
    std::int32_t index = 0;
    for (const std::string& sku : skus) {
        if (!diamondRow || !itemParent) break;
        engine::GameObject* row = engine::Instantiate(*diamondRow, itemParent.Get());
        row->SetActive(true);
        if (auto* item = row->GetComponent<ShopDiamondItem>()) {
            item->SetData(sku, 0, false, nullptr);
            item->SetDiamondIcon(index);
        }
        ++index;
    }
    makedRowCount += static_cast<std::int32_t>(skus.size());
    // Assigned, not added, so a refill drops the previous height. The notice and law heights are
    // added on top and have to come after this line.
    if (rootTransform) rootTransform->sizeDelta.y = static_cast<float>(skus.size()) * kRowHeight + kBaseHeight;
    if (diamondNoticeRow && itemParent) {
        engine::Instantiate(*diamondNoticeRow, itemParent.Get())->SetActive(true);
        AddHeight(kNoticeHeight);
    }
    const std::string currency =
        ShopServices().marketCurrencyCode ? ShopServices().marketCurrencyCode() : std::string();
    // The yen test comes first, so the yen store gets the law row even where the
    // `isVisibleCommercialLaw` hook says no.
    if (currency == BasePurchaseItem::kGuardedCurrency || ShopDiamondLaw::ShowsCommercialLaw(currency)) {
        if (diamondLawRow && itemParent) engine::Instantiate(*diamondLawRow, itemParent.Get())->SetActive(true);
        AddHeight(kLawHeight);
    }
    Relayout();
}

void DiamondShop::SetExpiredSpotDiamond() {
    AddHeight(-kSpotDiamondHeight);
    Relayout();
}

// Children without a `ShopDiamondItem` are passed over. The pointers hold only until the next
// `SetData`, which destroys the rows.
std::vector<ShopDiamondItem*> DiamondShop::Rows() const {
    std::vector<ShopDiamondItem*> rows;
    if (!itemParent) return rows;
    for (int i = 0; i < itemParent->childCount(); ++i) {
        if (auto* row = itemParent->GetChild(i)->gameObject().GetComponent<ShopDiamondItem>()) rows.push_back(row);
    }
    return rows;
}

void DiamondShop::AddHeight(float height) {
    if (rootTransform) rootTransform->sizeDelta.y += height;
}

// Switches the object off and on once the rows and the height are in place. It ends up active even
// if it was inactive before.
void DiamondShop::Relayout() {
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

// ---- HalvernShop ----

void HalvernShop::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    rootTransform = Remap(map, rootTransform);
    imgItem = Remap(map, imgItem);
    button = Remap(map, button);
}

void HalvernShop::Awake() {
    if (!rootTransform) rootTransform = gameObject().GetComponent<engine::RectTransform>();
}

void HalvernShop::Start() {
    if (button) button->onClick.Subscribe([this] { OpenHalvernStore(); }).AddTo(lifetime());
}

// The address is stored even while the button stays hidden. Without the `country` hook the country
// is empty and the object is hidden, whatever `visible` says.
void HalvernShop::SetData(const std::string& url, bool visible) {
    halvernStoreUrl = url;
    const std::string country = ShopServices().country ? ShopServices().country() : std::string();
    gameObject().SetActive(visible && country == "JP");
}

void HalvernShop::OpenHalvernStore() {
    if (ShopServices().openUrl && !halvernStoreUrl.empty()) ShopServices().openUrl(halvernStoreUrl);
}

// ---- ShopDiamondLaw ----

bool ShopDiamondLaw::ShowsCommercialLaw(const std::string& currency) {
    // An installed hook decides alone, for yen too; the currency comparison is only the fallback.
    if (ShopServices().isVisibleCommercialLaw) return ShopServices().isVisibleCommercialLaw(currency);
    return currency == BasePurchaseItem::kGuardedCurrency;
}

void ShopDiamondLaw::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    btnSingleLineFundingAct = Remap(map, btnSingleLineFundingAct);
    btnSingleLineSpecificCommercialLaw = Remap(map, btnSingleLineSpecificCommercialLaw);
    txtSpecificCommercialLaw = Remap(map, txtSpecificCommercialLaw);
}

void ShopDiamondLaw::Awake() {
    // Called inside the click handlers, so the page opens for the currency at the time of the
    // click, not the one at `Awake`.
    const auto currency = [] {
        return ShopServices().marketCurrencyCode ? ShopServices().marketCurrencyCode() : std::string();
    };
    if (btnSingleLineFundingAct) {
        btnSingleLineFundingAct->onClick
            .Subscribe([currency] {
                if (ShopServices().openPaymentServicePage) ShopServices().openPaymentServicePage(currency());
            })
            .AddTo(lifetime());
    }
    if (btnSingleLineSpecificCommercialLaw) {
        btnSingleLineSpecificCommercialLaw->onClick
            .Subscribe([currency] {
                if (ShopServices().openCommercialLawPage) ShopServices().openCommercialLawPage(currency());
            })
            .AddTo(lifetime());
    }
}

void ShopDiamondLaw::Start() {
    const std::string currency =
        ShopServices().marketCurrencyCode ? ShopServices().marketCurrencyCode() : std::string();
    // The funding button is for yen alone, the law button for yen and whatever
    // `ShowsCommercialLaw` accepts: "JPY" shows both, another accepted currency only the second.
    const bool yen = currency == BasePurchaseItem::kGuardedCurrency;
    const bool law = yen || ShowsCommercialLaw(currency);
    if (btnSingleLineFundingAct) SetObjectActive(&btnSingleLineFundingAct->gameObject(), yen);
    if (btnSingleLineSpecificCommercialLaw) SetObjectActive(&btnSingleLineSpecificCommercialLaw->gameObject(), law);
    if (law && txtSpecificCommercialLaw && ShopServices().commercialLawTitle) {
        txtSpecificCommercialLaw->text = ShopServices().commercialLawTitle(currency);
    }
}

}  // namespace tavor
