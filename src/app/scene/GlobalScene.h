#pragma once
// The root's store of the flow between the game's scenes.
//
// `GoToScene(type)` is the main scene switch: it puts up the full loading
// indicator, sets the play session's mode and state for the coming scene,
// parks the character models, passes through the empty scene "EmptyScene",
// cleans memory and loads the target over frames, handing the progress to
// the indicator. `LoadSceneAsync` puts extra scenes on top of the main one;
// `UnloadScene` takes them off.
//
// A load that cannot be carried out (a scene the engine does not have, or a
// load that fails) is never left half done: the loading scene is cleared,
// the indicator hidden, the fault reported, and the flow goes back to the
// login scene (whose load then lifts the indicator); a failing login scene
// is only reported.
//
// Threading and re-entrancy: main thread only. Loads and unloads are tasks
// advanced in the engine's task pass; completion callbacks run there. The
// first step of a load runs inside the call that starts it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/root/GlobalBase.h"
#include "app/scene/SceneType.h"
#include "engine/tasks/AsyncOperation.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"

namespace tavor {

class SceneBase;

class GlobalScene final : public GlobalBase {
public:
    static constexpr const char* EmptySceneName = "EmptyScene";
    static constexpr const char* SceneBundleName = "scenes";

    using LoadCallBack = std::function<void(int value)>;

    ~GlobalScene() override;

    // The main and current scene take the engine's active scene (with the
    // scene-object switch on; NONE otherwise).
    void OnAwake(Global* global) override;

    // The scene in front: the main scene, or the extra scene put on it last.
    SCENE_TYPE CurrentScene() const { return m_CurScene.Value(); }
    // Tests that need a scene without loading one.
    void SetCurrentSceneForTests(SCENE_TYPE type) { m_CurScene.SetValue(type); }
    // The scene that replaced all others when it was loaded.
    SCENE_TYPE CurrentMainScene() const { return m_CurMainScene.Value(); }
    engine::ReadOnlyReactiveProperty<SCENE_TYPE> CurSceneProperty() const { return m_CurScene.AsReadOnly(); }
    engine::ReadOnlyReactiveProperty<SCENE_TYPE> CurMainSceneProperty() const { return m_CurMainScene.AsReadOnly(); }
    // Extra scenes loaded and made active, oldest first.
    const std::vector<SCENE_TYPE>& CurAddtiveSceneList() const { return _additive; }

    // The scene whose load is under way (NONE when none), the one whose load
    // was started last, and the main scene before the last switch.
    SCENE_TYPE LoadingScene = SCENE_TYPE::NONE;
    SCENE_TYPE LastLoadedScene = SCENE_TYPE::NONE;
    SCENE_TYPE PreviouslyScene = SCENE_TYPE::NONE;

    // NONE for a name no member has.
    static SCENE_TYPE GetScene(std::string_view name);
    // "SCENE_TYPE(<n>)" for a value that is no member.
    static std::string GetSceneName(SCENE_TYPE type);

    void SetSceneBase(SceneBase* sceneBase);
    SceneBase* sceneBase() const { return _sceneBase.Get(); }

    // The main switch; nothing when `type` is already loading (and when the
    // switch cannot be carried out).
    std::shared_ptr<engine::AsyncOperation> GoToScene(std::string_view name);
    std::shared_ptr<engine::AsyncOperation> GoToScene(SCENE_TYPE type);
    // The switch without the mode, state and indicator preparation.
    std::shared_ptr<engine::AsyncOperation> GoToScene(SCENE_TYPE type, float minProgress, float maxProgress,
                                                      float speed);
    // A load without the switch preparation (extra scenes).
    void LoadSceneAsync(SCENE_TYPE type, bool additive, bool active, LoadCallBack callback, int callbackValue,
                        float minProgress, float maxProgress, float speed);
    // Nothing (and no callback) for a scene that is not loaded.
    void UnloadScene(SCENE_TYPE type, std::function<void()> callback);
    // The completion of every GoToScene load.
    void SceneLoadCallBack(int value);
    // Hands the back key to the registered scene root.
    void EventPrevKey();

    // The progress a load shows after `elapsed` seconds.
    static float LoadProgress(float minProgress, float maxProgress, float speed, double elapsed);

private:
    // `mainSwitch`: the load of a GoToScene.
    engine::Task LoadTask(SCENE_TYPE type, bool mainSwitch, bool additive, bool active, LoadCallBack completion,
                          int value, float minProgress, float maxProgress, float speed);
    engine::Task UnloadTask(SCENE_TYPE type, std::function<void()> completion);
    // The recovery from a load that cannot be carried out; `switched`: the
    // main scene had already been set to `type`.
    void FailLoad(SCENE_TYPE type, bool switched, const std::string& why);
    void MoveToEndOfAdditiveList(SCENE_TYPE type);

    engine::ReactiveProperty<SCENE_TYPE> m_CurMainScene{SCENE_TYPE::NONE};
    engine::ReactiveProperty<SCENE_TYPE> m_CurScene{SCENE_TYPE::NONE};
    std::vector<SCENE_TYPE> _additive;
    engine::Ref<SceneBase> _sceneBase;
    // Where the load task hands its operation back.
    std::shared_ptr<engine::AsyncOperation> _async;
    // Set while the flow returns to the login scene after a failed load.
    bool _recovering = false;
};

}  // namespace tavor
