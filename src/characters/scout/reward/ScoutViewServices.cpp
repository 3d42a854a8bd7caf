#include "characters/scout/reward/ScoutViewServices.h"

#include <utility>

namespace tavor {

namespace {

ScoutViewServices& Shared() {
    static ScoutViewServices services;
    return services;
}

}  // namespace

void ScoutViewServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("myInfo", myInfo)
        .Need("master", master)
        .Need("text", text)
        .Need("richText", richText)
        .Need("languageCode", languageCode)
        .Need("playSound", playSound)
        .Need("characterNormal", characterNormal)
        .Need("profileThumbnail", profileThumbnail)
        .Need("itemIcon", itemIcon)
        .Need("sizeProperty", sizeProperty)
        .Need("showMainCharacter", showMainCharacter)
        .Need("deactivateMainCharacter", deactivateMainCharacter)
        .Need("trackGetItems", trackGetItems)
        .Need("trackCharacter", trackCharacter)
        .Need("updateUserCharacterInfo", updateUserCharacterInfo)
        .Need("trackCostumeTicket", trackCostumeTicket)
        .Need("flush", flush)
        .Need("report", report)
        .Need("showErrorBox", showErrorBox)
        .Need("pickCostume", pickCostume)
        .Need("scoutIdle", scoutIdle)
        .Need("skillText", skillText);
}

void ScoutViewServices::Set(ScoutViewServices services) { Shared() = std::move(services); }
const ScoutViewServices& ScoutViewServices::Get() { return Shared(); }

}  // namespace tavor
