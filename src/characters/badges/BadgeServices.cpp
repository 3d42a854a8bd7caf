#include "characters/badges/BadgeServices.h"

#include <utility>

namespace tavor {

namespace {
BadgeServices& BadgeServicesInstance() {
    static BadgeServices services;
    return services;
}
}  // namespace

void BadgeServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("badges", badges)
        .Need("requests", requests)
        .Need("badgeRow", badgeRow)
        .Need("text", text)
        .Need("loadPicture", loadPicture)
        .Need("isConnected", isConnected)
        .Need("showError", showError)
        .Need("getInt", getInt)
        .Need("setInt", setInt);
}

void BadgeServices::Set(BadgeServices services) { BadgeServicesInstance() = std::move(services); }

const BadgeServices& BadgeServices::Get() { return BadgeServicesInstance(); }

std::string BadgeText(MS_FILE_TYPE file, std::string_view label) {
    const auto& text = BadgeServicesInstance().text;
    return text ? text(file, label) : std::string();
}

}  // namespace tavor
