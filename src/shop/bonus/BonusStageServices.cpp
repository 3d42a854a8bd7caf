#include "shop/bonus/BonusStageServices.h"

#include <utility>

namespace tavor {

namespace {

BonusStageServices& BonusStageServicesInstance() {
    static BonusStageServices services;
    return services;
}

}  // namespace

void BonusStageServices::Set(BonusStageServices services) { BonusStageServicesInstance() = std::move(services); }
const BonusStageServices& BonusStageServices::Get() { return BonusStageServicesInstance(); }

}  // namespace tavor
