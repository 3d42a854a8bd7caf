/*
 * Holds the single set of hooks through which the scout views reach the client, and hands it out
 * by reference. Set and Clear change the shared slot, and Get falls back to an inert set while the
 * slot is empty.
 */
#include "characters/scout/reward/ScoutViewServices.h"

#include <utility>

namespace tavor {

namespace {

// Built on first use, so it does not depend on the order in which other static objects are
// initialised.
ServicesSlot<ScoutViewServices>& Shared() {
    static ServicesSlot<ScoutViewServices> slot;
    return slot;
}

}  // namespace

// Each std::function member is named here, so a new hook needs its line too. The three references
// cannot be left unset and are not listed.
void ScoutViewServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("myInfo", myInfo)
        .Need("master", master)
        .Need("languageCode", languageCode)
        .Need("characterNormal", characterNormal)
        .Need("profileThumbnail", profileThumbnail)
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

void ScoutViewServices::Set(ScoutViewServices services) { Shared().Install(std::move(services)); }
void ScoutViewServices::Clear() { Shared().Clear(); }
const ScoutViewServices& ScoutViewServices::Get() {
    // The hooks here are empty, and calling an empty std::function throws, so callers test a hook
    // before using it.
    static const ScoutViewServices uninstalled{.sounds = NoSounds(), .texts = NoTexts(), .items = NoItems()};
    const ScoutViewServices* installed = Shared().Get();
    return installed ? *installed : uninstalled;
}
// Unlike Get, this lets a caller tell that nothing is installed.
const ScoutViewServices* ScoutViewServices::Installed() { return Shared().Get(); }

}  // namespace tavor
