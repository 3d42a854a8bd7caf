/*
 * Reads the bonus-stage status afresh at each refresh and passes it to SetUI, which shows the
 * overlay for one status and hides it for the others.
 */
#include "popups/stage/ready/views/PopupStageReady_Bg_Overlay_BonusStage.h"

#include <memory>

#include "app/stores/GlobalBonusStage.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"

namespace tavor {

void PopupStageReady_Bg_Overlay_BonusStage::Awake() {
    GlobalBonusStage* bonusStage = StageReadyViewServices::Get().bonusStage;
    if (!bonusStage) return;
    // Only a change to true counts (the store pulses true, then false).
    auto seen = std::make_shared<bool>(bonusStage->OnNotifyBonusStage.Value());
    _notice = bonusStage->OnNotifyBonusStage.SubscribeChanges([this, seen](const bool& on) {
        if (on == *seen) return;
        *seen = on;
        // _fixedUI is read when the notice comes, not at awake, so Init may run after Awake and
        // still decide this.
        if (on && !_fixedUI) RefreshUI();
    });
}

void PopupStageReady_Bg_Overlay_BonusStage::OnCopied(const engine::CopyMap& map) {
    PopupStageReady_Bg_Overlay_Base::OnCopied(map);
    _paidBgOverlay = Remap(map, _paidBgOverlay);
}

void PopupStageReady_Bg_Overlay_BonusStage::Init(bool fixedUI) {
    PopupStageReady_Bg_Overlay_Base::Init(fixedUI);
    // This draws for a fixed view too, so a status given through SetUI must come after Init or it
    // is overwritten.
    RefreshUI();
}

void PopupStageReady_Bg_Overlay_BonusStage::RefreshUI() {
    GlobalBonusStage* bonusStage = StageReadyViewServices::Get().bonusStage;
    SetUI(bonusStage ? bonusStage->StageInfo().BonusStageStatus() : BonusStageSatus::Invalid);
}

void PopupStageReady_Bg_Overlay_BonusStage::SetUI(BonusStageSatus status) {
    SetObjectActive(_paidBgOverlay, status == BonusStageSatus::Paid);
}

}  // namespace tavor
