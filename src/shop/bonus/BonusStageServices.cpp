/*
 * Keeps the one installed set of bonus-stage services in a slot shared by the static Set, Clear
 * and Get.
 */
#include "shop/bonus/BonusStageServices.h"

#include <utility>

#include "foundation/ServicesSlot.h"

namespace tavor {

namespace {

ServicesSlot<BonusStageServices>& BonusStageServicesSlot() {
    // Built on the first call, so it does not depend on the order of static initialisation.
    static ServicesSlot<BonusStageServices> slot;
    return slot;
}

}  // namespace

void BonusStageServices::Set(BonusStageServices services) { BonusStageServicesSlot().Install(std::move(services)); }
void BonusStageServices::Clear() { BonusStageServicesSlot().Clear(); }
const BonusStageServices* BonusStageServices::Get() { return BonusStageServicesSlot().Get(); }

}  // namespace tavor
