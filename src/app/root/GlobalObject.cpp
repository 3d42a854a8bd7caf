/*
 * Passes character-pool calls on to the pool, if one is set, and routes the back key. Each frame
 * Update checks the platform, then the key, and offers one press to the handlers in turn until one
 * takes it.
 */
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

bool GlobalObject::AnswersBackKey(engine::RuntimePlatform platform) {
    return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::Windows;
}

void GlobalObject::OfferBackKey() {
    const GlobalServices& services = Global::Services();
    // Once the system manager can go back the press is used up, even with no `systemGoBack` set;
    // popups and the scene do not see it.
    if (services.systemCanGoBack && services.systemCanGoBack()) {
        if (services.systemGoBack) services.systemGoBack();
        return;
    }
    // True from the popup stack means that it took the press, so the scene flow is left out.
    if (services.popupBackKey && services.popupBackKey()) return;
    if (Global* root = Global::GetInstance()) root->Scene().EventPrevKey();
}

void GlobalObject::Update() {
    auto& engine = engine::Engine::Instance();
    if (!AnswersBackKey(engine.application().platform())) return;
    const auto& input = engine.input();
    if (!input.GetBackKeyDown() && !input.GetKeyDown(engine::KeyCode::Escape)) return;
    OfferBackKey();
}

}  // namespace tavor
