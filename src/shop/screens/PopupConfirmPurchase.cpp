/*
 * Fills two confirmation popups from the arguments given to `OnShow` and closes them with a
 * result. The first formats the prices, gets the balance before and after from `Balances`, sizes
 * both balance texts alike and switches between the fixed and the discount price objects. The
 * second fills item slots and a total. Balances, icons, texts and the service gate are reached
 * through `ShopServices()`, and no balance is changed here.
 */
#include "shop/screens/PopupConfirmPurchase.h"

#include <cstdlib>

#include "engine/Debug.h"
#include "foundation/values/TextFormat.h"
#include "shop/screens/ShopScreenServices.h"
#include "ui/util/UIUtilities.h"

namespace tavor {

namespace {

// Without an installed formatter the number shows as plain digits.
std::string Grouped(std::int64_t value) {
    return ShopServices().localizedNumber ? ShopServices().localizedNumber(static_cast<std::int32_t>(value))
                                          : std::to_string(value);
}
bool ServiceOpen() { return ShopServices().connection.PassServiceGate(); }

}  // namespace

// ---- PopupConfirmPurchase ----

void PopupConfirmPurchase::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    saleReddot = Remap(map, saleReddot);
    objFixedPrice = Remap(map, objFixedPrice);
    objDiscountPrice = Remap(map, objDiscountPrice);
    // The list holds the addresses of the members, so the loop rewrites the members themselves and
    // not copies of them.
    for (auto* text : {&textTitle, &textDesc, &textPay, &textPayAfterPurchase, &textPriceValue, &textFixedPriceValue,
                       &textDiscountPriceValue, &textPurchaseBtn}) {
        *text = Remap(map, *text);
    }
    RemapAll(map, imgPayType);
}

void PopupConfirmPurchase::OnAwake() {
    if (saleReddot) saleReddot->SetTag(ReddotBase::TAG_TYPE::Sale);
}

int PopupConfirmPurchase::GetPayValueFontSize(std::int64_t payValue, int basicDigitNum) {
    int count = 0;
    // Counts divisions by ten, which is one less than the digits: 999999 gives 5. The second
    // condition makes negative values count the same way.
    for (std::int64_t v = payValue; v >= 10 || v <= -10; v /= 10) ++count;
    engine::Debug::Log(FormatText("Digit Num : {0}", count));
    if (count <= basicDigitNum) return BASIC_PAY_VALUE_FONT_SIZE;
    const int d = basicDigitNum - count;
    // `d` is negative here, and the sum rounds its half away from zero, so each started pair of
    // extra digits costs one step. With a basic count of 5, 7 digits give d = -1 and size 30, and
    // 9 digits give d = -3 and size 20.
    return BASIC_PAY_VALUE_FONT_SIZE - REDUCE_FONT_SIZE * std::abs(d / 2 + d % 2);
}

std::pair<std::int64_t, std::int64_t> PopupConfirmPurchase::Balances(const ProductData& data) {
    // With 1200 coins, a fixed price of 1500 and a sale price of 900, the result is {1200, 300} on
    // sale and {1200, -300} otherwise.
    const std::int64_t price = data.onSale ? data.discountPrice : data.fixedPrice;
    const auto spend = [price](std::int64_t now) { return std::pair<std::int64_t, std::int64_t>{now, now - price}; };
    switch (data.payType) {
        case kPayCoin: return spend(ShopServices().player.Coins());
        case kPayDiamond: return spend(ShopServices().player.Diamonds());
        case kPayDoctorMedal: return spend(ShopServices().doctorMedals ? ShopServices().doctorMedals() : 0);
        case kPayGameItem: {
            const std::optional<std::int32_t> held =
                ShopServices().items.HeldQuantity(static_cast<proto::ItemCode>(data.payItemCode));
            // An unknown quantity gives 0 and 0, not 0 and -1, so it is not shown as a shortage. A
            // known quantity of 0 does give -1.
            if (!held) return {0, 0};
            return {*held, static_cast<std::int64_t>(*held) - 1};
        }
        default: return {0, 0};
    }
}

void PopupConfirmPurchase::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    // Without arguments nothing is written, and the popup keeps what it showed before.
    if (args == nullptr) return;
    const ProductData& data = args->productData;
    _payType = data.payType;
    _payItemCode = data.payItemCode;
    UIHelper::SetText(textPriceValue, Grouped(data.fixedPrice));
    UIHelper::SetText(textFixedPriceValue, Grouped(data.fixedPrice));
    UIHelper::SetText(textDiscountPriceValue, Grouped(data.discountPrice));
    UIHelper::SetText(textPurchaseBtn,
                      ShopServices().RegionText(MS_FILE_TYPE::Popup_StageReady, "Purchase_ContinueItem"));
    for (auto& image : imgPayType) {
        if (image) image->sprite = ShopServices().items.Icon(_payItemCode, static_cast<proto::ItemType>(_payType));
    }
    const auto [now, after] = Balances(data);
    // The size comes from the balance now and serves both texts, so they match even if the spend
    // removes a digit: 1000000 and 400000 both show at 30.
    const int size = GetPayValueFontSize(now, 5);
    if (textPayAfterPurchase) {
        textPayAfterPurchase->fontSize = size;
        textPayAfterPurchase->text = Grouped(after);
        // Set on both outcomes, so that a popup shown again does not keep the red of an earlier
        // show. A balance of exactly 0 stays white.
        textPayAfterPurchase->color = after < 0 ? kNegativeColor : engine::Color::white();
    }
    if (textPay) {
        textPay->fontSize = size;
        textPay->text = Grouped(now);
    }
    SetOnSale(data.onSale);
}

void PopupConfirmPurchase::SetOnSale(bool sale) {
    onSale = sale;
    if (saleReddot) saleReddot->SetActive(sale);
    SetObjectActive(objDiscountPrice, sale);
    SetObjectActive(objFixedPrice, !sale);
}

void PopupConfirmPurchase::OnOkButtonClicked() {
    // If the gate refuses, the popup stays open and the opener gets no result. Leaving through the
    // exit button is not gated.
    if (ServiceOpen()) Close(POPUP_RESULT_ID::OK);
}

void PopupConfirmPurchase::OnExitButtonClicked() { Close(POPUP_RESULT_ID::EXIT); }

// ---- PopupConfirmItemPurchase ----

void ConfirmItemPurchaseSlot::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    imgIcon = Remap(map, imgIcon);
    txtName = Remap(map, txtName);
}

void ConfirmItemPurchaseSlot::SetData(proto::ItemCode code) {
    if (code == proto::ITEM_CODE_NONE) return;
    if (imgIcon) imgIcon->sprite = ShopServices().items.Icon(code, proto::ITEM_TYPE_GAME_ITEM);
    if (txtName) txtName->text = ShopServices().items.Name(code);
}

void PopupConfirmItemPurchase::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtDesc = Remap(map, txtDesc);
    txtOk = Remap(map, txtOk);
    txtPrice = Remap(map, txtPrice);
    RemapAll(map, itemSlots);
}

void PopupConfirmItemPurchase::OnShow(const PopupParam& param) {
    ShopServices().Sound("SFX_Button_in01");
    const Args* args = ParamAs<Args>(param);
    // All slots are hidden first, so a show with one item does not leave slots visible from an
    // earlier show with three.
    for (auto& slot : itemSlots) {
        if (slot) slot->gameObject().SetActive(false);
    }
    if (args != nullptr) {
        const auto& codes = args->itemData.itemCodeList;
        // Stops at the shorter list: 5 codes and 3 slots show the first 3 items. The price comes
        // from the arguments and is not summed from the slots.
        for (std::size_t i = 0; i < codes.size() && i < itemSlots.size(); ++i) {
            if (!itemSlots[i]) continue;
            itemSlots[i]->SetData(codes[i]);
            itemSlots[i]->gameObject().SetActive(true);
        }
        UIHelper::SetText(txtPrice, Grouped(args->itemData.price));
    }
    UIHelper::SetText(txtDesc, ShopServices().RegionText(MS_FILE_TYPE::Popup_StageReady, "Purchase_Item_Confirm"));
    UIHelper::SetText(txtOk, ShopServices().RegionText(MS_FILE_TYPE::Popup_StageReady, "Purchase_Item_Btn"));
    ShowPropertyInfo();
}

void PopupConfirmItemPurchase::OnOkButtonClicked() {
    if (ServiceOpen()) Close(POPUP_RESULT_ID::OK);
}

}  // namespace tavor
