#pragma once
// The bonus stage's background overlay: the paid overlay shows exactly for
// the `Paid` status. Made by the ready popup (`Init(false)`), it follows the
// bonus-stage store each time its notice turns true; the in-game and result
// copies (`Init(true)`) keep the status they are given through `SetUI`.
//
// Threading: main thread only. The notice subscription is made on awake and
// ends with the view.
#include "app/play/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "popups/stage/ready/StageReadyViews.h"

namespace tavor {

class PopupStageReady_Bg_Overlay_BonusStage : public PopupStageReady_Bg_Overlay_Base {
public:
    PopupStageReady_Bg_Overlay_BonusStage() = default;
    // A copy has its own notice subscription (made when it awakes).
    PopupStageReady_Bg_Overlay_BonusStage(const PopupStageReady_Bg_Overlay_BonusStage& other)
        : PopupStageReady_Bg_Overlay_Base(other), _paidBgOverlay(other._paidBgOverlay) {}

    engine::Ref<engine::GameObject> _paidBgOverlay;

    void Init(bool fixedUI) override;
    void RefreshUI();
    void SetUI(BonusStageSatus status);

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Subscription _notice;
};

}  // namespace tavor
