#include "app/root/GlobalObject.h"

#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "engine/Engine.h"

namespace tavor {

engine::Task GlobalObject::Init() {
    // Held for the run, should the pool be replaced meanwhile.
    std::shared_ptr<CharacterPool> pool = character;
    if (pool) co_await pool->Init();
}

void GlobalObject::ReturnObject() {
    if (character) character->ReturnObject();
}

void GlobalObject::ReturnObject(const engine::Scene& scene) {
    if (character) character->ReturnObject(scene);
}

void GlobalObject::ReleaseCharacters() {
    if (character) character->ReleaseCharacters();
}

void GlobalObject::Update() {
    auto& engine = engine::Engine::Instance();
    const auto platform = engine.application().platform();
    if (platform != engine::RuntimePlatform::Android && platform != engine::RuntimePlatform::Windows) return;
    const auto& input = engine.input();
    if (!input.GetBackKeyDown() && !input.GetKeyDown(engine::KeyCode::Escape)) return;
    const GlobalServices& services = Global::Services();
    if (services.systemCanGoBack && services.systemCanGoBack()) {
        if (services.systemGoBack) services.systemGoBack();
        return;
    }
    if (services.popupBackKey && services.popupBackKey()) return;
    if (Global* root = Global::GetInstance()) root->Scene().EventPrevKey();
}

}  // namespace tavor
