#pragma once
// The bonus stage's popups:
//
// `PopupConfirmPurchase_BonusStage`: the stage-ready popup's confirmation of
// a paid play, with the paid plays left today and the price. Buying checks
// the store again: a play that turned free meanwhile shows
// "BonusStage_FreePlay_Restart" and, on OK, closes the stage-ready popup and
// this one and opens the diamond tab; enough diamonds (the diamonds less the
// ready items' diamond price reach the price) close with OK; too few show
// "NotEnoughDiamonds", whose cancel closes with CANCEL and whose OK opens the
// diamond tab over it. It never sends a request: the start goes on on OK.
//
// `PopupConfirmPurchase_BonusStageDetail`: what a paid play yields more.
//
// Threading: main thread only.
#include <cstdint>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/PopupStageReadyDoors.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupConfirmPurchase_BonusStage : public PopupBase {
public:
    using Args = StageReadyBonusStagePurchaseArgs;

    PopupConfirmPurchase_BonusStage() = default;
    PopupConfirmPurchase_BonusStage(const PopupConfirmPurchase_BonusStage& other) = default;

    engine::Ref<engine::Text> txtRemainingTodayCount;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Button> btnPurchase;
    engine::Ref<engine::Text> txtPurchase;
    engine::Ref<engine::Button> btnRewardDetail;
    std::int32_t cachedUsedItemPrice = 0;

    void OnShow(const PopupParam& param) override;
    void OnClickPurchase();
    void OnClickRewardDetail();

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;
};

class PopupConfirmPurchase_BonusStageDetail : public PopupBase {
public:
    struct Args {};

    PopupConfirmPurchase_BonusStageDetail() = default;
    PopupConfirmPurchase_BonusStageDetail(const PopupConfirmPurchase_BonusStageDetail& other) = default;

    engine::Ref<engine::Text> txtDesc;

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
