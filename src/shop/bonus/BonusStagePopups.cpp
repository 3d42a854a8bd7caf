/*
 * Fills the two bonus-stage popups from the store and the shop services, and decides what a tap on
 * the buy button leads to. Store figures are read again for the tap, so its outcome may differ
 * from the texts drawn at show time; only the ready items' price is carried over from OnShow.
 * Message box answers look the services up again, because they arrive later.
 */
#include "shop/bonus/BonusStagePopups.h"

#include <array>
#include <string>
#include <utility>

#include "app/stores/GlobalBonusStage.h"
#include "foundation/values/TextFormat.h"
#include "shop/bonus/BonusStageServices.h"
#include "shop/screens/ShopScreenServices.h"
#include "ui/util/UIUtilities.h"

namespace tavor {

namespace {

// Null when the services, the store hook or the store itself is absent. The result points into the
// store, so callers fetch it anew for each show or tap and do not keep it.
const GlobalBonusStage::BonusStageInfo* Info() {
    const BonusStageServices* bonus = BonusStageServices::Get();
    GlobalBonusStage* store = bonus && bonus->store ? bonus->store() : nullptr;
    return store ? &store->StageInfo() : nullptr;
}

}  // namespace

// ---- PopupConfirmPurchase_BonusStage ----

void PopupConfirmPurchase_BonusStage::OnCopied(const engine::CopyMap& map) {
    // The copy constructor is defaulted, so a new widget reference has to be added here; left out,
    // the copy would go on pointing at the source's widget.
    PopupBase::OnCopied(map);
    txtRemainingTodayCount = Remap(map, txtRemainingTodayCount);
    txtDesc = Remap(map, txtDesc);
    txtPrice = Remap(map, txtPrice);
    btnPurchase = Remap(map, btnPurchase);
    txtPurchase = Remap(map, txtPurchase);
    btnRewardDetail = Remap(map, btnRewardDetail);
}

void PopupConfirmPurchase_BonusStage::OnAwake() {
    if (btnPurchase) btnPurchase->onClick.Subscribe([this] { OnClickPurchase(); }).AddTo(lifetime());
    if (btnRewardDetail) btnRewardDetail->onClick.Subscribe([this] { OnClickRewardDetail(); }).AddTo(lifetime());
}

void PopupConfirmPurchase_BonusStage::OnShow(const PopupParam& param) {
    PopupBase::OnShow(param);
    const Args* args = ParamAs<Args>(param);
    // Without Args nothing is set aside for ready items.
    cachedUsedItemPrice = args ? args->usedItemPrice : 0;
    const GlobalBonusStage::BonusStageInfo* info = Info();
    UIHelper::SetText(txtDesc, ShopServices().RegionText(MS_FILE_TYPE::Popup_BonusStage, "Purchase_BonusStage_Desc"));
    UIHelper::SetText(txtRemainingTodayCount,
                      FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Popup_BonusStage, "BonusStage_Count_Desc"),
                                 info ? info->RemainPaidCount() : 0));
    UIHelper::SetText(txtPurchase, ShopServices().RegionText(MS_FILE_TYPE::Popup_BonusStage, "BonusStage_OK_Btn"));
    UIHelper::SetText(txtPrice, ShopServices().Number(info ? info->Price : 0));
}

void PopupConfirmPurchase_BonusStage::OnClickPurchase() {
    const GlobalBonusStage::BonusStageInfo* info = Info();
    // Tested ahead of the diamonds, so a play that has turned free is not confirmed as a paid one.
    if (info && info->BonusStageStatus() == BonusStageSatus::Free) {
        ShopServices().Sound("SFX_Button_Pay_Success01");
        const PopupMsgBox::Args box{MS_FILE_TYPE::None, {}, MS_FILE_TYPE::Popup_BonusStage, "BonusStage_FreePlay_Restart",
                                    {}, {}, PopupMsgBox::Style::Ok, std::nullopt};
        // The answer works with the name alone and does not need this popup to be alive by then.
        const std::string self = PopupName();
        ShopServices().boxes.OpenMessageBox(box, [self](POPUP_RESULT_ID result) {
            const BonusStageServices* bonus = BonusStageServices::Get();
            if (result != POPUP_RESULT_ID::OK || !bonus) return;
            if (bonus->forceClose) {
                bonus->forceClose("PopupStageReady");
                bonus->forceClose(self);
            }
            bonus->shops.OpenFromBar(ShopType::Diamond);
        });
        return;
    }
    // True only with info present, which is what lets the next test read info->Price.
    const bool diamond = info && info->PaymentType == proto::ITEM_TYPE_DIAMOND;
    const std::int32_t held = ShopServices().player.Diamonds();
    // The ready items' price is set aside first: with 100 diamonds held and 30 for items, a price
    // of 70 passes (70 >= 70) and 71 does not.
    if (diamond && held - cachedUsedItemPrice >= info->Price) {
        ShopServices().Sound("SFX_Button_Pay_Success01");
        PopupBase::OnOkButtonClicked();
        return;
    }
    // Without info, or with another payment type, the tap ends here with neither box nor sound.
    if (!diamond) return;
    const PopupMsgBox::Args box{MS_FILE_TYPE::Base_Common, "Notice", MS_FILE_TYPE::Base_Error, "NotEnoughDiamonds",
                                {}, {}, PopupMsgBox::Style::OkCancel, std::nullopt};
    // The popup may be gone when the box is answered, so the answer holds a Ref and tests it
    // before cancelling.
    engine::Ref<PopupConfirmPurchase_BonusStage> self(this);
    ShopServices().boxes.OpenMessageBox(box, [self](POPUP_RESULT_ID result) {
        if (result == POPUP_RESULT_ID::CANCEL) {
            if (PopupConfirmPurchase_BonusStage* popup = self.Get()) popup->OnCancelButtonClicked();
        } else if (result == POPUP_RESULT_ID::OK) {
            if (const BonusStageServices* bonus = BonusStageServices::Get()) bonus->shops.OpenFromBar(ShopType::Diamond);
        }
    });
    ShopServices().Sound("SFX_Button_Pay_Fail01");
}

void PopupConfirmPurchase_BonusStage::OnClickRewardDetail() {
    const BonusStageServices* bonus = BonusStageServices::Get();
    if (bonus && bonus->openRewardDetail) bonus->openRewardDetail();
}

// ---- PopupConfirmPurchase_BonusStageDetail ----

void PopupConfirmPurchase_BonusStageDetail::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtDesc = Remap(map, txtDesc);
}

void PopupConfirmPurchase_BonusStageDetail::OnShow(const PopupParam& param) {
    PopupBase::OnShow(param);
    const BonusStageServices* bonus = BonusStageServices::Get();
    // The text takes four values in this order; four zeros stand in when the services or the hook
    // are absent.
    const std::array<std::string, 4> values = bonus && bonus->rewardDetailValues
                                                  ? bonus->rewardDetailValues()
                                                  : std::array<std::string, 4>{"0", "0", "0", "0"};
    UIHelper::SetText(txtDesc,
                      FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Popup_BonusStage, "BonusStage_RewardDetails_Desc"),
                                 values[0], values[1], values[2], values[3]));
}

}  // namespace tavor
