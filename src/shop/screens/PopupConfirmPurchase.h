#pragma once
// Spend confirmations that never send the spending request themselves: each
// closes with OK (past the service gate) or EXIT, and the opener acts on OK.
//
// `PopupConfirmPurchase`: one price in one currency (coins 1, diamonds 2, a
// game item 4, doctor medals 7), the sale price when on sale, the balance
// now and after the spend (red below 0; a game item counts one item
// whatever the price). Balance texts shrink with their digits: 40 up to 6
// digits, 30 for 7 or 8, 20 for 9 or 10.
//
// `PopupConfirmItemPurchase`: the game items bought before a stage, one slot
// per item as far as there are slots, and their total price.
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "popups/stage/items/ConfirmItemPurchaseArgs.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

class PopupConfirmPurchase : public PopupBase {
public:
    using Args = PopupConfirmPurchaseArgs;
    using ProductData = PopupConfirmPurchaseArgs::ProductData;
    static constexpr int BASIC_PAY_VALUE_FONT_SIZE = 40;
    static constexpr int REDUCE_FONT_SIZE = 10;
    static constexpr std::int32_t kPayCoin = 1;
    static constexpr std::int32_t kPayDiamond = 2;
    static constexpr std::int32_t kPayGameItem = 4;
    static constexpr std::int32_t kPayDoctorMedal = 7;
    static constexpr engine::Color kNegativeColor{1.0f, 0.23f, 0.23f, 1.0f};

    PopupConfirmPurchase() = default;
    PopupConfirmPurchase(const PopupConfirmPurchase& other) = default;

    engine::Ref<ReddotBase> saleReddot;
    engine::Ref<engine::GameObject> objFixedPrice;
    engine::Ref<engine::GameObject> objDiscountPrice;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textDesc;
    engine::Ref<engine::Text> textPay;
    engine::Ref<engine::Text> textPayAfterPurchase;
    engine::Ref<engine::Text> textPriceValue;
    engine::Ref<engine::Text> textFixedPriceValue;
    engine::Ref<engine::Text> textDiscountPriceValue;
    engine::Ref<engine::Text> textPurchaseBtn;
    std::vector<engine::Ref<engine::Image>> imgPayType;

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;
    void OnExitButtonClicked() override;

    bool OnSale() const { return onSale; }
    void SetOnSale(bool sale);
    static int GetPayValueFontSize(std::int64_t payValue, int basicDigitNum);
    // The balance now and after the spend.
    static std::pair<std::int64_t, std::int64_t> Balances(const ProductData& data);

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

    std::int32_t _payType = 0;
    std::int32_t _payItemCode = 0;
    bool onSale = false;
};

class ConfirmItemPurchaseSlot : public MonoBehaviourUI {
public:
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtName;

    void SetData(proto::ItemCode code);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PopupConfirmItemPurchase : public PopupBase {
public:
    using Args = PopupConfirmItemPurchaseArgs;

    PopupConfirmItemPurchase() = default;
    PopupConfirmItemPurchase(const PopupConfirmItemPurchase& other) = default;

    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtOk;
    engine::Ref<engine::Text> txtPrice;
    std::vector<engine::Ref<ConfirmItemPurchaseSlot>> itemSlots;

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
