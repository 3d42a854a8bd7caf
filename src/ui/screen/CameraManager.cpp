/*
 * Finds the camera that draws the interface and publishes it through UICamera. Awake searches at
 * once and then on every scene load, each search replacing the earlier result, with null when no
 * camera qualifies.
 */
#include "ui/screen/CameraManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Layers.h"

namespace tavor {

engine::Camera* CameraManager::FindUICamera(const engine::Scene& scene) {
    const int layer = engine::LayerMask::NameToLayer(UILayerName);
    if (layer < 0) return nullptr;
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        for (engine::Camera* camera : root->GetComponentsInChildren<engine::Camera>(false)) {
            if (camera->isActiveAndEnabled() && camera->Draws(layer)) return camera;
        }
    }
    return nullptr;
}

void CameraManager::Awake() {
    SearchActiveScene();
    // The callback captures this, so the subscription is tied to the component's lifetime.
    engine::Engine::Instance()
        .scenes()
        .sceneLoaded()
        .Subscribe([this](const engine::SceneLoadedEvent&) { SearchActiveScene(); })
        .AddTo(lifetime());
}

void CameraManager::SearchActiveScene() {
    UICamera.SetValue(FindUICamera(engine::Engine::Instance().scenes().GetActiveScene()));
}

}  // namespace tavor
