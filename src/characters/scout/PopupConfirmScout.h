#pragma once
// A stand-alone confirmation of one scout draw's price: the regular and the
// sale price, the balance now and after the draw (red below 0), the sale
// tag. It never draws: it closes with OK (past the service gate) or EXIT
// and the opener acts on OK.
//
// Balances: coins and diamonds take the price (the sale price when on
// sale); a game item counts one item of its code (0 and 0 when none is
// held); any other currency shows 0 and 0.
//
// Threading: main thread only.
#include <cstdint>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

class PopupConfirmScout : public PopupBase {
public:
    struct ProductData {
        proto::ItemType payType = proto::ITEM_TYPE_NONE;
        proto::ItemCode payItemCode = proto::ITEM_CODE_NONE;
        std::int32_t fixedPrice = 0;
        std::int32_t discountPrice = 0;
        bool onSale = false;
    };
    struct Args {
        ProductData productData;
    };

    PopupConfirmScout() = default;
    PopupConfirmScout(const PopupConfirmScout& other) = default;

    engine::Ref<ReddotBase> saleReddot;
    engine::Ref<engine::GameObject> objFixedPrice;
    engine::Ref<engine::GameObject> objDiscountPrice;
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

    bool OnSale() const { return _onSale; }
    void SetOnSale(bool sale);
    proto::ItemType PayType() const { return _payType; }
    proto::ItemCode PayItemCode() const { return _payItemCode; }
    // The balance now and after the draw.
    static std::pair<std::int64_t, std::int64_t> Balances(const ProductData& data);

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    proto::ItemType _payType = proto::ITEM_TYPE_NONE;
    proto::ItemCode _payItemCode = proto::ITEM_CODE_NONE;
    bool _onSale = false;
};

}  // namespace tavor
