#include "shop/bonus/BonusStagePopups.h"

#include <array>
#include <string>
#include <utility>

#include "app/stores/GlobalBonusStage.h"
#include "foundation/values/TextFormat.h"
#include "shop/bonus/BonusStageServices.h"
#include "shop/screens/ShopScreenServices.h"

namespace tavor {

namespace {

const BonusStageServices& B() { return BonusStageServices::Get(); }
const ShopScreenServices& S() { return ShopScreenServices::Get(); }

const GlobalBonusStage::BonusStageInfo* Info() {
    GlobalBonusStage* store = B().store ? B().store() : nullptr;
    return store ? &store->StageInfo() : nullptr;
}

std::string Number(std::int32_t value) {
    return S().localizedNumber ? S().localizedNumber(value) : std::to_string(value);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

// ---- PopupConfirmPurchase_BonusStage ----

void PopupConfirmPurchase_BonusStage::OnCopied(const engine::CopyMap& map) {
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
    cachedUsedItemPrice = args ? args->usedItemPrice : 0;
    const GlobalBonusStage::BonusStageInfo* info = Info();
    SetText(txtDesc, S().RegionText(MS_FILE_TYPE::Popup_BonusStage, "Purchase_BonusStage_Desc"));
    SetText(txtRemainingTodayCount, FormatText(S().Text(MS_FILE_TYPE::Popup_BonusStage, "BonusStage_Count_Desc"),
                                               info ? info->RemainPaidCount() : 0));
    SetText(txtPurchase, S().RegionText(MS_FILE_TYPE::Popup_BonusStage, "BonusStage_OK_Btn"));
    SetText(txtPrice, Number(info ? info->Price : 0));
}

void PopupConfirmPurchase_BonusStage::OnClickPurchase() {
    const GlobalBonusStage::BonusStageInfo* info = Info();
    if (info && info->BonusStageStatus() == BonusStageSatus::Free) {
        S().Sound("SFX_Button_Pay_Success01");
        const PopupMsgBox::Args box{MS_FILE_TYPE::None, {}, MS_FILE_TYPE::Popup_BonusStage, "BonusStage_FreePlay_Restart",
                                    {}, {}, PopupMsgBox::Style::Ok, std::nullopt};
        const std::string self = PopupName();
        if (S().showMessage) {
            S().showMessage(box, [self](POPUP_RESULT_ID result) {
                if (result != POPUP_RESULT_ID::OK) return;
                if (B().forceClose) {
                    B().forceClose("PopupStageReady");
                    B().forceClose(self);
                }
                if (B().openDiamondShop) B().openDiamondShop();
            });
        }
        return;
    }
    const bool diamond = info && info->PaymentType == proto::ITEM_TYPE_DIAMOND;
    const std::int32_t held = S().diamonds ? S().diamonds() : 0;
    if (diamond && held - cachedUsedItemPrice >= info->Price) {
        S().Sound("SFX_Button_Pay_Success01");
        PopupBase::OnOkButtonClicked();
        return;
    }
    if (!diamond) return;
    const PopupMsgBox::Args box{MS_FILE_TYPE::Base_Common, "Notice", MS_FILE_TYPE::Base_Error, "NotEnoughDiamonds",
                                {}, {}, PopupMsgBox::Style::OkCancel, std::nullopt};
    if (S().showMessage) {
        engine::Ref<PopupConfirmPurchase_BonusStage> self(this);
        S().showMessage(box, [self](POPUP_RESULT_ID result) {
            if (result == POPUP_RESULT_ID::CANCEL) {
                if (PopupConfirmPurchase_BonusStage* popup = self.Get()) popup->OnCancelButtonClicked();
            } else if (result == POPUP_RESULT_ID::OK && B().openDiamondShop) {
                B().openDiamondShop();
            }
        });
    }
    S().Sound("SFX_Button_Pay_Fail01");
}

void PopupConfirmPurchase_BonusStage::OnClickRewardDetail() {
    if (B().openRewardDetail) B().openRewardDetail();
}

// ---- PopupConfirmPurchase_BonusStageDetail ----

void PopupConfirmPurchase_BonusStageDetail::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtDesc = Remap(map, txtDesc);
}

void PopupConfirmPurchase_BonusStageDetail::OnShow(const PopupParam& param) {
    PopupBase::OnShow(param);
    const std::array<std::string, 4> values =
        B().rewardDetailValues ? B().rewardDetailValues() : std::array<std::string, 4>{"0", "0", "0", "0"};
    SetText(txtDesc, FormatText(S().Text(MS_FILE_TYPE::Popup_BonusStage, "BonusStage_RewardDetails_Desc"), values[0],
                                values[1], values[2], values[3]));
}

}  // namespace tavor
