/*
 * Awake and the tooltip click do nothing and call no service.
 */
#include "world/map/CrosswayBoxIcon.h"

namespace tavor {

void CrosswayBoxIcon::OnTooltipButtonClicked() {}

void CrosswayBoxIcon::Awake() {}

}  // namespace tavor
