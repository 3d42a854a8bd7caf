#include "shop/bonus/BonusStageServices.h"

#include <utility>

namespace tavor {

namespace {

BonusStageServices& Shared() {
    static BonusStageServices services;
    return services;
}

}  // namespace

void BonusStageServices::Set(BonusStageServices services) { Shared() = std::move(services); }
const BonusStageServices& BonusStageServices::Get() { return Shared(); }

}  // namespace tavor
