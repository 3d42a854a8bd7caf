/*
 * Fills a price popup when it is shown and closes it with OK once the user confirms. OnShow takes
 * the pay type and item code from its typed parameter, writes the prices and the two balances, and
 * leaves the choice of the visible price to SetOnSale. Balances is static, so the amounts can be
 * worked out without an open popup.
 */
#include "characters/scout/PopupConfirmScout.h"

#include "shop/screens/PopupConfirmPurchase.h"
#include "shop/screens/ShopScreenServices.h"
#include "ui/util/UIUtilities.h"

namespace tavor {

namespace {

std::string ConfirmScoutNumber(std::int64_t value) { return ShopServices().Number(static_cast<std::int32_t>(value)); }

void SetScoutRegionText(const engine::Ref<engine::Text>& text, const char* label) {
    UIHelper::SetText(text, ShopServices().RegionText(MS_FILE_TYPE::Scene_Scout, label));
}

}  // namespace

void PopupConfirmScout::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    saleReddot = Remap(map, saleReddot);
    objFixedPrice = Remap(map, objFixedPrice);
    objDiscountPrice = Remap(map, objDiscountPrice);
    // The list holds addresses of the members, so the loop rewrites the fields themselves and not
    // copies.
    for (auto* text : {&textDesc, &textPay, &textPayAfterPurchase, &textPriceValue, &textFixedPriceValue,
                       &textDiscountPriceValue, &textPurchaseBtn}) {
        *text = Remap(map, *text);
    }
    RemapAll(map, imgPayType);
}

void PopupConfirmScout::OnAwake() {
    if (saleReddot) saleReddot->SetTag(ReddotBase::TAG_TYPE::Sale);
    SetScoutRegionText(textDesc, "Scout_PurchaseMsg");
    SetScoutRegionText(textPurchaseBtn, "Scout_PurchaseBtn");
}

std::pair<std::int64_t, std::int64_t> PopupConfirmScout::Balances(const ProductData& data) {
    switch (data.payType) {
        case proto::ITEM_TYPE_COIN:
        case proto::ITEM_TYPE_DIAMOND:
        case proto::ITEM_TYPE_GAME_ITEM: {
            // The purchase confirmation counts these three the same way.
            return PopupConfirmPurchase::Balances(
                {data.payType, data.payItemCode, data.fixedPrice, data.discountPrice, data.onSale});
        }
        default: return {0, 0};
    }
}

void PopupConfirmScout::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    // A parameter of another type leaves the popup's fields and texts as they were.
    if (args == nullptr) return;
    const ProductData& data = args->productData;
    _payType = data.payType;
    _payItemCode = data.payItemCode;
    UIHelper::SetText(textPriceValue, ConfirmScoutNumber(data.fixedPrice));
    UIHelper::SetText(textFixedPriceValue, ConfirmScoutNumber(data.fixedPrice));
    UIHelper::SetText(textDiscountPriceValue, ConfirmScoutNumber(data.discountPrice));
    for (auto& image : imgPayType) {
        if (image) image->sprite = ShopServices().items.Icon(_payItemCode, _payType);
    }
    const auto [now, after] = Balances(data);
    // A balance of 50 against a price of 80 leaves -30 and takes the negative colour; exactly 0
    // stays white.
    if (textPayAfterPurchase) {
        textPayAfterPurchase->text = ConfirmScoutNumber(after);
        textPayAfterPurchase->color = after < 0 ? PopupConfirmPurchase::kNegativeColor : engine::Color::white();
    }
    UIHelper::SetText(textPay, ConfirmScoutNumber(now));
    SetOnSale(data.onSale);
}

void PopupConfirmScout::SetOnSale(bool sale) {
    _onSale = sale;
    // The sale tag and the sale price appear together, and the regular price object shows in the
    // opposite case.
    if (saleReddot) saleReddot->SetActive(sale);
    SetObjectActive(objDiscountPrice, sale);
    SetObjectActive(objFixedPrice, !sale);
}

void PopupConfirmScout::OnOkButtonClicked() {
    // When the gate refuses, the popup stays open and no result is set.
    if (ShopServices().connection.PassServiceGate()) Close(POPUP_RESULT_ID::OK);
}

}  // namespace tavor
