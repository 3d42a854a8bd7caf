/*
 * Turns a tap on the box's button into a three-second reward tooltip, opened 110 units above the
 * box; without an openTooltip hook the tap does nothing.
 */
#include "world/map/rewards/CrosswayBoxIcon.h"

namespace tavor {

void CrosswayBoxIcon::OnTooltipButtonClicked() {
    if (!_services.openTooltip) return;
    _services.openTooltip(transform().position() + engine::Vector3{0, 110, 0}, MS_FILE_TYPE::Tutorial_Explain,
                          "Tooltip_Msg_ChallengeStageReward", 3.0f);
}

void CrosswayBoxIcon::Awake() {
    if (_tooltipButton) _tooltipButton->onClick.Subscribe([this] { OnTooltipButtonClicked(); }).AddTo(lifetime());
}

}  // namespace tavor
