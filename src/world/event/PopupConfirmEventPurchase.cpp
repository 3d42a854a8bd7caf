/*
 * Fills the confirmation's texts from the localization tables and the caller's `Args` each time it
 * is shown, and stands between the OK button and the base popup's handling of it. The services
 * picked in `OnShow` for the label are the same ones that must be installed for OK to do anything.
 */
#include "world/event/PopupConfirmEventPurchase.h"

#include "assets/text/Localization.h"
#include "assets/text/MsFileType.h"

namespace tavor {

void PopupConfirmEventPurchase::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtDesc = Remap(map, txtDesc);
    txtOk = Remap(map, txtOk);
    txtPrice = Remap(map, txtPrice);
}

void PopupConfirmEventPurchase::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    Localization& texts = Localization::Inst();
    if (engine::Text* desc = txtDesc.Get()) {
        desc->text =
            texts.GetText(MS_FILE_TYPE::Popup_AstrineEvent, "AstrineEvent_Event_Buy_Popup").GetRichText(desc->fontSize);
    }
    if (engine::Text* ok = txtOk.Get()) {
        // Without services the ordinary label is used.
        const bool european =
            _services && _services->account.EulaRegion() == EulaRegionType::European;
        const char* label = european ? "Purchase_Item_Btn_EU_ENG" : "Purchase_Item_Btn";
        ok->text = texts.GetText(MS_FILE_TYPE::Popup_StageReady, label).GetRichText(ok->fontSize);
    }
    // When `args` is null the price reads 0.
    if (engine::Text* price = txtPrice.Get()) price->text = std::to_string(args ? args->itemData.price : 0);
    ShowPropertyInfo();
}

void PopupConfirmEventPurchase::OnOkButtonClicked() {
    if (!_services || !_services->connection.PassServiceGate()) return;
    PopupBase::OnOkButtonClicked();
}

}  // namespace tavor
