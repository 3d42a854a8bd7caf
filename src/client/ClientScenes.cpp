#include "client/ClientScenes.h"

#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalObject.h"
#include "app/scene/GlobalScene.h"
#include "app/scene/SceneBase.h"
#include "engine/Engine.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

namespace {

// A scene whose screen is still to come: its root registers itself when the
// scene starts.
class SceneShell final : public SceneBase {
protected:
    void Start() override { StartTask(OnStart()); }
};

// The screen is up: the loading indicator goes.
class LiftIndicator final : public engine::Component {
protected:
    void Start() override {
        if (Global* root = Global::GetInstance()) root->Indicator().Hide();
    }
};

// The versus scenes leave the 3D event world, as the lobby does.
class LeaveEventWorld final : public engine::Component {
protected:
    void Start() override { WorldProgressState::SetCurrentWorld("", nullptr); }
};

constexpr SCENE_TYPE kGameScenes[] = {SCENE_TYPE::LoginScene,    SCENE_TYPE::LobbyScene,    SCENE_TYPE::BuddyPopup,
                                      SCENE_TYPE::ScoutPopup,    SCENE_TYPE::PuxsGameScene, SCENE_TYPE::PuxmMainScene,
                                      SCENE_TYPE::PuxmGameScene, SCENE_TYPE::Cutscene};

}  // namespace

void RegisterClientScenes(engine::SceneManager& scenes, ClientSceneBuilders builders, SeamCheck& seams) {
    scenes.RegisterScene(GlobalScene::EmptySceneName, [](engine::Scene&) {
        engine::Engine::Instance().CreateObject(GlobalScene::EmptySceneName)->AddComponent<GlobalDataStage>();
    });
    auto shared = std::make_shared<ClientSceneBuilders>(std::move(builders));
    for (SCENE_TYPE type : kGameScenes) {
        const std::string name = GlobalScene::GetSceneName(type);
        scenes.RegisterScene(name, [type, name, shared, &seams](engine::Scene& scene) {
            engine::GameObject* root = engine::Engine::Instance().CreateObject(name);
            if (type == SCENE_TYPE::LoginScene) {
                root->AddComponent<LoginScene>();
            } else if (type != SCENE_TYPE::ScoutPopup && type != SCENE_TYPE::Cutscene &&
                       !shared->rootFromBuilder.contains(type)) {
                // The two extra scenes go on top of a main scene and keep its root.
                root->AddComponent<SceneShell>();
            }
            root->AddComponent<LiftIndicator>();
            if (type == SCENE_TYPE::PuxmMainScene || type == SCENE_TYPE::PuxmGameScene) {
                root->AddComponent<LeaveEventWorld>();
            }
            if (auto it = shared->builders.find(type); it != shared->builders.end() && it->second) it->second(*root);
            if (shared->afterBuild) shared->afterBuild(type, *root);
            seams.CheckScene(scene);
            // What earlier steps made to last (the login's managers, the root's object).
            seams.CheckScene(engine::Engine::Instance().scenes().persistentScene());
        });
    }
}

}  // namespace tavor
