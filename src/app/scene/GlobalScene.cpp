/*
 * Switches, adds and unloads scenes and keeps the observable current scenes in step. A main switch
 * passes through the empty scene, then starts a load task that polls the engine's operation once
 * per frame and feeds the indicator. Additive loads use the same task but leave the main scene
 * value alone. A failed load is reported and falls back to the login scene. `LoadingScene` holds
 * the type being loaded and must be cleared at each end, since it blocks a repeated switch to that
 * type.
 */
#include "app/scene/GlobalScene.h"

#include <algorithm>
#include <array>

#include "Result.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalObject.h"
#include "app/scene/SceneBase.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "foundation/logging/ErrorReport.h"

namespace tavor {

namespace {

// The index is used as the SCENE_TYPE value in both directions, so the order must match the enum:
// "LobbyScene" at index 2 is read as value 2.
constexpr std::array<const char*, 9> kSceneNames = {"NONE",          "LoginScene",    "LobbyScene",
                                                    "BuddyPopup",    "ScoutPopup",    "PuxsGameScene",
                                                    "PuxmMainScene", "PuxmGameScene", "Cutscene"};

bool IsVersusScene(SCENE_TYPE type) { return type == SCENE_TYPE::PuxmMainScene || type == SCENE_TYPE::PuxmGameScene; }

}  // namespace

// The tasks are started with `this` as owner and use its members after each wait, so they must not
// outlive the store.
GlobalScene::~GlobalScene() { engine::Engine::Instance().tasks().StopAll(this); }

void GlobalScene::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    const SCENE_TYPE start =
        Global::UseGameObejct ? GetScene(engine::Engine::Instance().scenes().GetActiveScene().name()) : SCENE_TYPE::NONE;
    m_CurMainScene.SetValue(start);
    m_CurScene.SetValue(start);
}

SCENE_TYPE GlobalScene::GetScene(std::string_view name) {
    for (std::size_t i = 0; i < kSceneNames.size(); ++i) {
        if (name == kSceneNames[i]) return static_cast<SCENE_TYPE>(i);
    }
    return SCENE_TYPE::NONE;
}

std::string GlobalScene::GetSceneName(SCENE_TYPE type) {
    // A value outside the table still gets a printable name for logs, such as "SCENE_TYPE(9)".
    const auto value = static_cast<std::int32_t>(type);
    if (value >= 0 && value < static_cast<std::int32_t>(kSceneNames.size())) return kSceneNames[value];
    return "SCENE_TYPE(" + std::to_string(value) + ")";
}

void GlobalScene::SetSceneBase(SceneBase* sceneBase) { _sceneBase = sceneBase; }

void GlobalScene::EventPrevKey() {
    if (SceneBase* scene = _sceneBase.Get()) scene->EventPrevKey();
}

// Moves from `minProgress` towards `maxProgress` and stays between them. Equal bounds return
// early, as the division needs a span. From 0 to 0.5 at speed 1, an elapsed 0.1 gives 0.1 / 0.5 =
// 0.2. Bounds may be reversed: from 1 to 0, an elapsed 0.25 gives 1 - 0.25 = 0.75, which is why
// the clamp sorts them first.
float GlobalScene::LoadProgress(float minProgress, float maxProgress, float speed, double elapsed) {
    if (maxProgress == minProgress) return minProgress;
    const double progress = minProgress + elapsed * speed / (maxProgress - minProgress);
    const double lo = std::min(minProgress, maxProgress);
    const double hi = std::max(minProgress, maxProgress);
    return static_cast<float>(std::clamp(progress, lo, hi));
}

// ---- Switches ----

std::shared_ptr<engine::AsyncOperation> GlobalScene::GoToScene(std::string_view name) {
    return GoToScene(GetScene(name));
}

std::shared_ptr<engine::AsyncOperation> GlobalScene::GoToScene(SCENE_TYPE type) {
    // A switch to the scene already being loaded is dropped with null, and so is NONE while
    // nothing loads.
    if (type == LoadingScene) return nullptr;
    Global* root = global();
    // Shown without its value. An ordinary switch that completes does not hide the panel here;
    // only a failure or the recovery to the login scene does.
    if (root != nullptr) root->Indicator().Show(INDICATOR_TYPE::FULL, false);

    GlobalPlayInfo* play = root != nullptr ? root->PlayInfo() : nullptr;
    if (play != nullptr) play->gameMode.SetValue(IsVersusScene(type) ? proto::GAME_MODE_MULTI : proto::GAME_MODE_SINGLE);

    float minProgress = 0, maxProgress = 1, speed = 0;
    // With both bounds at 1 the reported progress is 1 from the first frame; the other scenes have
    // speed 0 and stay at 0. PuxmMainScene is the one case that leaves the game state untouched.
    switch (type) {
        case SCENE_TYPE::PuxmMainScene:
            minProgress = 1;
            speed = 1;
            break;
        case SCENE_TYPE::PuxsGameScene:
            if (play != nullptr) play->SetGameState(GameState::Loading);
            break;
        case SCENE_TYPE::LobbyScene:
            if (play != nullptr) play->SetGameState(GameState::Loading);
            minProgress = 1;
            speed = 1;
            break;
        default:
            if (play != nullptr) play->SetGameState(GameState::None);
            break;
    }
    return GoToScene(type, minProgress, maxProgress, speed);
}

std::shared_ptr<engine::AsyncOperation> GlobalScene::GoToScene(SCENE_TYPE type, float minProgress, float maxProgress,
                                                               float speed) {
    auto& engine = engine::Engine::Instance();
    const auto& services = Global::Services();
    if (services.resetCameras) services.resetCameras();
    LoadingScene = type;
    // Character models go back to the pool before the single-mode load replaces the scene they may
    // belong to.
    if (GlobalObject* object = Global::globalObject.Get()) object->ReturnObject();
    engine.scenes().LoadScene(EmptySceneName, engine::LoadSceneMode::Single);
    if (Global* root = global()) root->MemClean();
    if (IsVersusScene(type) && services.loadSceneAssetBundle) services.loadSceneAssetBundle(SceneBundleName);

    const std::string name = GetSceneName(type);
    if (type == SCENE_TYPE::NONE || !engine.scenes().HasScene(name)) {
        // The current main scene has not been changed yet, so there is nothing to roll back and
        // `switched` is false.
        FailLoad(type, false, "the engine has no scene " + name);
        return nullptr;
    }
    // Kept for FailLoad, which restores it if the load fails after the values below have changed.
    PreviouslyScene = m_CurMainScene.Value();
    m_CurMainScene.SetValue(type);
    m_CurScene.SetValue(type);
    // LoadTask fills this in; clearing it first keeps the operation of an earlier load from being
    // returned.
    _async.reset();
    engine.tasks().Start(LoadTask(type, true, false, false, [this](int value) { SceneLoadCallBack(value); }, 0,
                                  minProgress, maxProgress, speed),
                         this);
    return _async;
}

void GlobalScene::LoadSceneAsync(SCENE_TYPE type, bool additive, bool active, LoadCallBack callback,
                                 int callbackValue, float minProgress, float maxProgress, float speed) {
    auto& engine = engine::Engine::Instance();
    LoadingScene = type;
    const std::string name = GetSceneName(type);
    if (type == SCENE_TYPE::NONE || !engine.scenes().HasScene(name)) {
        FailLoad(type, false, "the engine has no scene " + name);
        return;
    }
    engine.tasks().Start(LoadTask(type, false, additive, active,
                                  [this, callback = std::move(callback)](int value) {
                                      // Cleared before the caller's callback, so that a switch to
                                      // this same type from inside it is not dropped.
                                      LoadingScene = SCENE_TYPE::NONE;
                                      if (callback) callback(value);
                                  },
                                  callbackValue, minProgress, maxProgress, speed),
                         this);
}

void GlobalScene::SceneLoadCallBack(int) {
    LoadingScene = SCENE_TYPE::NONE;
    // Ends a recovery: once the login scene is in after a failed load, the panel put up by the
    // fallback switch is taken down.
    if (_recovering && m_CurMainScene.Value() == SCENE_TYPE::LoginScene) {
        _recovering = false;
        if (Global* root = global()) root->Indicator().Hide();
    }
}

void GlobalScene::MoveToEndOfAdditiveList(SCENE_TYPE type) {
    // Removing first keeps each type in the list once: {BuddyPopup, ScoutPopup} with BuddyPopup
    // moved becomes {ScoutPopup, BuddyPopup}.
    _additive.erase(std::remove(_additive.begin(), _additive.end(), type), _additive.end());
    _additive.push_back(type);
}

// Starts the engine's load and polls it to its end. `m_CurScene` names the new scene from the
// start of the load, not from its completion. The operation is checked before the first wait, so
// one that is already done completes without a frame passing.
engine::Task GlobalScene::LoadTask(SCENE_TYPE type, bool mainSwitch, bool additive, bool active,
                                   LoadCallBack completion, int value, float minProgress, float maxProgress,
                                   float speed) {
    auto& engine = engine::Engine::Instance();
    const std::string name = GetSceneName(type);
    auto operation =
        engine.scenes().LoadScene(name, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    _async = operation;
    LastLoadedScene = type;
    m_CurScene.SetValue(type);
    double elapsed = 0;
    for (bool first = true;; first = false) {
        if (operation->isDone()) {
            if (operation->failed()) {
                FailLoad(type, mainSwitch, "the engine could not load the scene " + name);
                co_return;
            }
            if (active) {
                if (engine::Scene* scene = engine.scenes().GetSceneByName(name)) engine.scenes().SetActiveScene(*scene);
                if (additive) MoveToEndOfAdditiveList(type);
            }
            if (completion) completion(value);
            if (Global* root = global()) root->MemClean();
            co_return;
        }
        // The first pass counts no time; each later one adds a fixed step, whatever the frame
        // really took. With a step of 0.02 the passes see 0, 0.02, 0.04.
        if (!first) elapsed += engine.time().fixedDeltaTime();
        if (Global* root = global()) root->Indicator().SetValue(LoadProgress(minProgress, maxProgress, speed, elapsed));
        co_await engine::NextFrame();
    }
}

// Undoes the bookkeeping of a failed load and sends the player to the login scene. For a switch
// from LobbyScene to PuxsGameScene that fails in the task, the main scene goes back to LobbyScene,
// and the login switch then records LobbyScene as the previous one.
void GlobalScene::FailLoad(SCENE_TYPE type, bool switched, const std::string& why) {
    const std::string text = "scene load of " + GetSceneName(type) + " failed: " + why;
    CLog::ERR(text);
    ErrorReport::Send(proto::UNKNOWN, text);
    // Without this, a later switch to the failed scene would be dropped as already loading.
    LoadingScene = SCENE_TYPE::NONE;
    // A switch had already named the failed scene current: the previous main
    // scene is current again until the login scene replaces it.
    if (switched) m_CurMainScene.SetValue(PreviouslyScene);
    m_CurScene.SetValue(m_CurMainScene.Value());
    _additive.erase(std::remove(_additive.begin(), _additive.end(), type), _additive.end());
    if (Global* root = global()) root->Indicator().Hide();
    // The login scene is itself the fallback, so its failure ends here; trying it again could
    // recurse without end.
    if (type == SCENE_TYPE::LoginScene) {
        _recovering = false;
        return;
    }
    // Set before the switch, because the completion callback reads it to decide whether to hide
    // the panel.
    _recovering = true;
    if (!GoToScene(SCENE_TYPE::LoginScene)) _recovering = false;
}

// ---- Unloads ----

void GlobalScene::UnloadScene(SCENE_TYPE type, std::function<void()> callback) {
    auto& engine = engine::Engine::Instance();
    // A scene that is not loaded returns at once, and the callback is not called.
    if (engine.scenes().GetSceneByName(GetSceneName(type)) == nullptr) return;
    if (Global::Services().resetCameras) Global::Services().resetCameras();
    engine.tasks().Start(UnloadTask(type,
                                    [this, type, callback = std::move(callback)] {
                                        // The caller's callback runs before the list and
                                        // `m_CurScene` are updated, so it must not expect the new
                                        // values yet.
                                        if (callback) callback();
                                        auto it = std::find(_additive.begin(), _additive.end(), type);
                                        if (it != _additive.end()) {
                                            m_CurScene.SetValue(m_CurMainScene.Value());
                                            _additive.erase(it);
                                        }
                                    }),
                         this);
}

engine::Task GlobalScene::UnloadTask(SCENE_TYPE type, std::function<void()> completion) {
    auto& engine = engine::Engine::Instance();
    const std::string name = GetSceneName(type);
    engine::Scene* scene = engine.scenes().GetSceneByName(name);
    // The scene may have gone by the time the task runs; the completion still runs, so the
    // bookkeeping is done.
    if (scene == nullptr) {
        completion();
        co_return;
    }
    // Only this scene's models are returned, and before the unload, while the scene can still be
    // referred to.
    if (GlobalObject* object = Global::globalObject.Get()) object->ReturnObject(*scene);
    auto operation = engine.scenes().UnloadScene(name);
    while (!operation->isDone()) co_await engine::NextFrame();
    completion();
}

}  // namespace tavor
