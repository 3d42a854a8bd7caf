#pragma once
// The later screens' scene loader: loads the scenes of SCENE_TYPE_V2 behind
// the full loading indicator and waits until the scene's root reports itself
// ready; remembers every scene made active since the loader exists, so that
// a stage started from an event world can return to it; hands scenes of the
// main flow to the root's scene store.
//
// A V2 scene's root object carries the scene's name and a
// `V2::Scene::SceneBase`. A loaded scene without them is reported and the
// indicator hidden rather than left up.
//
// Threading: main thread only; the loading task runs on the loader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/scene/SceneType.h"
#include "engine/Component.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/MonoSingleton.h"

namespace tavor {

enum class SCENE_TYPE_V2 : std::int32_t { None = 0, AstrineEventWorld = 1 };

namespace V2::Scene {

// The root component of a V2 scene: not ready from its creation until it
// (or a subclass, when its own set-up is done) reports ready.
class SceneBase : public engine::Component {
public:
    virtual bool Initialized() const { return _initialized; }
    virtual void SetInitialized(bool initialized) { _initialized = initialized; }

protected:
    void Awake() override { _initialized = false; }

private:
    bool _initialized = false;
};

}  // namespace V2::Scene

class SceneLoader final : public MonoSingleton<SceneLoader> {
public:
    void LoadSceneAsync(SCENE_TYPE_V2 type);
    void LoadSceneAsync(SCENE_TYPE type);
    // Reloads the most recently visited event world; nothing when none was.
    void LoadLastWorld();
    static bool IsSceneTypeV2(std::string_view sceneName);
    // A member name of SCENE_TYPE_V2, else None.
    static SCENE_TYPE_V2 ConvertSceneNameToSceneV2(std::string_view sceneName);
    static std::string_view SceneName(SCENE_TYPE_V2 type);
    std::string CurrentScene() const;

    const std::vector<std::string>& SceneStack() const { return _sceneStack; }
    // A V2 load is under way (until its scene reports ready).
    bool IsLoading() const;

protected:
    void Awake() override;

private:
    engine::Task CoLoadSceneAsync(SCENE_TYPE_V2 type);

    std::vector<std::string> _sceneStack;
    engine::TaskHandle _loading;
};

}  // namespace tavor
