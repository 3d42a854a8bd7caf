/*
 * Keeps the one process-wide service set, created empty on first use; Set replaces it whole, so an
 * omitted hook becomes unset.
 */
#include "popups/stage/ready/views/StageReadyViewServices.h"

#include <utility>

namespace tavor {

namespace {

StageReadyViewServices& TheServices() {
    static StageReadyViewServices services;
    return services;
}

}  // namespace

void StageReadyViewServices::Set(StageReadyViewServices services) { TheServices() = std::move(services); }
const StageReadyViewServices& StageReadyViewServices::Get() { return TheServices(); }

}  // namespace tavor
