/*
 * Holds the one set of hooks the badge screens use for data, requests and texts. Set installs it,
 * Clear removes it, and users of Get test for null.
 */
#include "characters/badges/BadgeServices.h"

#include <utility>

namespace tavor {

namespace {
ServicesSlot<BadgeServices>& BadgeServicesInstance() {
    // Created on first use, so it does not depend on the order in which other static objects are
    // built.
    static ServicesSlot<BadgeServices> slot;
    return slot;
}
}  // namespace

void BadgeServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("badges", badges)
        .Need("requests", requests)
        .Need("badgeRow", badgeRow)
        .Need("loadPicture", loadPicture)
        .Need("isConnected", isConnected)
        .Need("getInt", getInt)
        .Need("setInt", setInt);
}

void BadgeServices::Set(BadgeServices services) { BadgeServicesInstance().Install(std::move(services)); }

void BadgeServices::Clear() { BadgeServicesInstance().Clear(); }

const BadgeServices* BadgeServices::Get() { return BadgeServicesInstance().Get(); }

std::string BadgeText(MS_FILE_TYPE file, std::string_view label) {
    const BadgeServices* services = BadgeServicesInstance().Get();
    // Without services, labels come out empty.
    return services ? services->texts.Text(file, label) : std::string();
}

}  // namespace tavor
