/*
 * Puts an "x" before the ratio text as given, without parsing it, and skips a null text field.
 */
#include "world/map/bonus/BonusStageIconPaidTag.h"

namespace tavor {

void BonusStageIconPaidTag::SetBonusRatio(const std::string& ratio) {
    if (txtBonusRatio) txtBonusRatio->text = "x" + ratio;
}

void BonusStageIconPaidTag::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    txtBonusRatio = Remap(map, txtBonusRatio);
    effectObject = Remap(map, effectObject);
}

}  // namespace tavor
