#include "client/scenes/LobbySceneBuilder.h"

#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/scenes/LobbySceneParts.h"
#include "engine/Engine.h"

namespace tavor {

void LobbyEntryChecks::Start() { StartTask(CoProcessEventContents()); }

engine::Task LobbyEntryChecks::CoProcessEventContents() { co_await CoRegisterCountResetTime(); }

engine::Task LobbyEntryChecks::CoRegisterCountResetTime() {
    if (_services.registerCountResetTimer) _services.registerCountResetTimer();
    co_await engine::NextFrame();
}

void BuildLobbyScene(engine::GameObject& sceneRoot) {
    BuildLobbyWorld(sceneRoot);
    engine::GameObject* object = engine::Engine::Instance().CreateObject("LobbyEntryChecks", &sceneRoot.transform());
    object->SetActive(false);
    auto* checks = object->AddComponent<LobbyEntryChecks>();
    LobbyEntryChecks::Services services;
    // The store lives with the root, longer than any scene.
    if (auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo())) {
        services.registerCountResetTimer = [myInfo] { myInfo->RegisterCountResetTimer(); };
    }
    checks->SetServices(std::move(services));
    object->SetActive(true);
}

}  // namespace tavor
