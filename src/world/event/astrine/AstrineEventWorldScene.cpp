/*
 * Ties a list of overlays to the active state of the scene object, showing them through the UI
 * manager on enable and hiding them on disable. Start raises the flag that OnEnable tests and does
 * the first showing itself.
 */
#include "world/event/astrine/AstrineEventWorldScene.h"

#include "ui/v2/UIManager.h"

namespace tavor {

void AstrineEventWorldScene::Start() {
    _started = true;
    ShowOverlays();
    WorldSceneBase::Start();
}

void AstrineEventWorldScene::OnEnable() {
    // An enable that comes before Start shows nothing; each later one brings back what OnDisable
    // hid.
    if (_started) ShowOverlays();
}

void AstrineEventWorldScene::ShowOverlays() {
    UIManager* manager = UIManager::Inst();
    if (manager == nullptr) return;
    for (const std::type_info* overlay : _overlays) {
        if (overlay != nullptr) manager->ShowUI(*overlay, {});
    }
}

void AstrineEventWorldScene::OnDisable() {
    // No manager is made on the way out.
    UIManager* manager = UIManager::GetInstance();
    if (manager == nullptr) return;
    for (const std::type_info* overlay : _overlays) {
        if (overlay != nullptr) manager->HideUI(*overlay);
    }
}

engine::Task AstrineEventWorldScene::CoInitialize() {
    auto start = WorldSceneBase::CoInitialize();
    co_await start;
}

}  // namespace tavor
