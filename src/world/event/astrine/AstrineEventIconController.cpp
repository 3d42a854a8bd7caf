/*
 * Switches between the lobby and the event world: a tap compares the loader's current scene with
 * the event world's scene name and loads the other place.
 */
#include "world/event/astrine/AstrineEventIconController.h"

#include "ui/v2/SceneLoader.h"

namespace tavor {

void AstrineEventIconController::OnCopied(const engine::CopyMap& map) {
    UIObjectBase::OnCopied(map);
    _button = Remap(map, _button);
}

void AstrineEventIconController::Start() {
    if (engine::Button* button = _button.Get()) _click = button->onClick.Subscribe([this] { OnClick(); });
}

void AstrineEventIconController::OnClick() {
    SceneLoader* loader = SceneLoader::Inst();
    // Without a scene loader the tap has no effect.
    if (!loader) return;
    if (loader->CurrentScene() == SceneLoader::SceneName(SCENE_TYPE_V2::AstrineEventWorld)) {
        loader->LoadSceneAsync(SCENE_TYPE::LobbyScene);
    } else {
        loader->LoadSceneAsync(SCENE_TYPE_V2::AstrineEventWorld);
    }
}

}  // namespace tavor
