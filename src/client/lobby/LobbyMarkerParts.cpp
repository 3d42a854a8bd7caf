/*
 * Builds the player's marker for the lobby map and the portrait for the world list, both around
 * the profile icon that the side menu also uses. The marker gets services of its own, while the
 * list's portrait borrows the side menu's each time it is refreshed.
 */
#include "client/lobby/LobbyMarkerParts.h"

#include "client/ClientRoles.h"
#include "client/PopupTemplateParts.h"
#include "client/RootParts.h"
#include "client/lobby/LobbyMenuParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/icons/UiResources.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyScene.h"
#include "world/lobby/LobbyWorld.h"

namespace tavor {

namespace {

// The marker's portrait is as wide as the side menu's.
constexpr float kMarkerPortraitSize = 96.0f;

}  // namespace

// The portrait hangs below "Body", so whatever moves the body's transform moves the picture and
// its tap area too. Services are left to the caller.
LobbyCharacter* BuildLobbyMarker(engine::GameObject& mapObj) {
    engine::GameObject* markerObj = popup_parts::Child(mapObj, "Character");
    markerObj->AddComponent<engine::RectTransform>();
    auto* marker = markerObj->AddComponent<LobbyCharacter>();
    engine::GameObject* bodyObj = popup_parts::Child(*markerObj, "Body");
    bodyObj->AddComponent<engine::RectTransform>();
    marker->body = &bodyObj->transform();
    engine::GameObject* profileObj = popup_parts::Child(*bodyObj, "Profile");
    profileObj->AddComponent<engine::RectTransform>()->sizeDelta = {kMarkerPortraitSize, kMarkerPortraitSize};
    marker->profileIcon = AddProfileIcon(*profileObj);
    // The portrait is the tap target.
    marker->selectButton = profileObj->AddComponent<engine::Button>();
    return marker;
}

LobbyCharacter::Services LobbyMarkerServices() {
    LobbyCharacter::Services s{.indicator = Roles().indicator, .player = Roles().player};
    // A missing sprite resource counts as not loaded, so the marker can ask again later.
    s.isThumbnailLoaded = [] {
        const SpriteResource* sprites = UiResources::Sprites();
        return sprites != nullptr && sprites->IsLoaded(SpriteResource::TAG_THUMBNAIL);
    };
    return s;
}

void BuildWorldListMyPos(engine::GameObject& myPos) {
    auto* button = myPos.AddComponent<LobbyMyPosButton>();
    // The button is fetched, not added: the object passed in must already carry one.
    button->button = myPos.GetComponent<engine::Button>();
    button->profileIcon = AddProfileIcon(*popup_parts::Child(myPos, "Portrait"));
}

// The world is held through a Ref because the list may call this after the lobby has gone.
std::function<void(engine::GameObject& myPos)> WorldListMyPosRefresher(LobbyWorld* world) {
    return [worldRef = engine::Ref<LobbyWorld>(world)](engine::GameObject& myPos) {
        auto* portrait = myPos.GetComponent<LobbyMyPosButton>();
        const LobbyWorld* lobbyWorld = worldRef.Get();
        const LobbyScene* scene = lobbyWorld != nullptr ? lobbyWorld->lobbyScene : nullptr;
        const LobbyMenu* menu = scene != nullptr ? scene->menu : nullptr;
        // World, scene and menu are followed at each call, and a gap anywhere in that chain leaves
        // the portrait unchanged. A later call succeeds once the menu is set.
        if (portrait == nullptr || menu == nullptr) return;
        // Services go in before the refresh, which draws on them.
        portrait->SetServices(menu->GetServices());
        portrait->RefreshCharacterImage();
    };
}

}  // namespace tavor
