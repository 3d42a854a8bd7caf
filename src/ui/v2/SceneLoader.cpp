/*
 * Loads V2 scenes in a task and keeps a history of loaded scene names. Awake subscribes to the
 * engine's scene-loaded event, which feeds the history; LoadLastWorld searches it to choose what
 * to load again. The task shows the indicator, waits for the load, finds the scene's root
 * component and waits until that is ready, hiding the indicator on both ways out. Main-flow scenes
 * skip the task and go through Global.
 */
#include "ui/v2/SceneLoader.h"

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"

namespace tavor {

namespace {

GlobalIndicator* RootIndicator() {
    Global* root = Global::GetInstance();
    return root != nullptr ? &root->Indicator() : nullptr;
}

void HideIndicator() {
    if (GlobalIndicator* indicator = RootIndicator()) indicator->Hide();
}

}  // namespace

void SceneLoader::Awake() {
    // The handler holds a checked handle instead of a bare pointer, so an event that arrives after
    // the loader is destroyed does nothing.
    engine::Ref<SceneLoader> self(this);
    engine::Engine::Instance()
        .scenes()
        .sceneLoaded()
        .Subscribe([self](const engine::SceneLoadedEvent& event) {
            // Scenes loaded in another mode than Single stay out of the history. Repeated names
            // are kept, in load order.
            if (self && event.scene != nullptr && event.mode == engine::LoadSceneMode::Single) {
                self->_sceneStack.push_back(event.scene->name());
            }
        })
        .AddTo(lifetime());
}

std::string_view SceneLoader::SceneName(SCENE_TYPE_V2 type) {
    switch (type) {
        case SCENE_TYPE_V2::None:
            return "None";
        case SCENE_TYPE_V2::AstrineEventWorld:
            return "AstrineEventWorld";
    }
    return {};
}

SCENE_TYPE_V2 SceneLoader::ConvertSceneNameToSceneV2(std::string_view sceneName) {
    // "None" and unknown names both end up as None, so IsSceneTypeV2 is false for either.
    return sceneName == SceneName(SCENE_TYPE_V2::AstrineEventWorld) ? SCENE_TYPE_V2::AstrineEventWorld
                                                                     : SCENE_TYPE_V2::None;
}

bool SceneLoader::IsSceneTypeV2(std::string_view sceneName) {
    return ConvertSceneNameToSceneV2(sceneName) != SCENE_TYPE_V2::None;
}

std::string SceneLoader::CurrentScene() const { return engine::Engine::Instance().scenes().GetActiveScene().name(); }

void SceneLoader::LoadSceneAsync(SCENE_TYPE_V2 type) {
    if (type == SCENE_TYPE_V2::None) return;
    // IsLoading asks about this handle, so it answers for the load started last.
    _loading = StartTask(CoLoadSceneAsync(type));
}

bool SceneLoader::IsLoading() const { return engine::Engine::Instance().tasks().IsRunning(_loading); }

void SceneLoader::LoadSceneAsync(SCENE_TYPE type) {
    if (Global* root = Global::GetInstance()) root->Scene().GoToScene(type);
}

void SceneLoader::LoadLastWorld() {
    // Searches from the newest entry: after event world, stage, stage it steps back over both
    // stages and loads the world.
    for (auto it = _sceneStack.rbegin(); it != _sceneStack.rend(); ++it) {
        if (ConvertSceneNameToSceneV2(*it) == SCENE_TYPE_V2::AstrineEventWorld) {
            LoadSceneAsync(SCENE_TYPE_V2::AstrineEventWorld);
            return;
        }
    }
}

engine::Task SceneLoader::CoLoadSceneAsync(SCENE_TYPE_V2 type) {
    if (GlobalIndicator* indicator = RootIndicator()) indicator->Show(INDICATOR_TYPE::FULL, false);
    const std::string name(SceneName(type));
    auto& scenes = engine::Engine::Instance().scenes();
    auto operation = scenes.LoadScene(name);
    // An operation that is already done skips the wait, and the task goes straight on.
    if (!operation->isDone()) {
        auto wait = engine::WaitUntil([operation] { return operation->isDone(); });
        co_await wait;
    }
    engine::Ref<V2::Scene::SceneBase> root;
    // A failed load leaves root empty and so takes the same error exit as a scene without its root
    // object.
    if (engine::Scene* scene = operation->failed() ? nullptr : scenes.GetSceneByName(name)) {
        for (engine::GameObject* object : scene->GetRootGameObjects()) {
            if (object->name() == name) {
                root = object->GetComponent<V2::Scene::SceneBase>();
                break;
            }
        }
    }
    if (!root) {
        CLog::ERR("scene ", name, " has no root object ", name, " with its scene root; the loading ends here");
        HideIndicator();
        co_return;
    }
    // Also ends when the root is destroyed while waiting; otherwise the task would never finish
    // and the indicator would stay up.
    auto wait = engine::WaitUntil([root] { return !root || root->Initialized(); });
    co_await wait;
    HideIndicator();
}

}  // namespace tavor
