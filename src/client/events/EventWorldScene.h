#pragma once
// The 3D event world's scene as the client builds it, registered under
// "AstrineEventWorld" (the scene loader's SCENE_TYPE_V2 name). Its root
// object bears the scene's name and carries the world kind's scene
// component; below it: the world controller, the orthographic world camera
// (drag handler and position tween), a scrolling background, and the
// inactive templates the world copies: a stage node, the player's marker
// and the built-in chapter 1 ("templatechapter1": anchors for
// `kBuiltInChapterAnchors` stages in a row, its bounds, scenery and
// cleaning animations). Later chapters come from the bundles
// "template.world.chapter{n}".
//
// The world kind (the event's own scene, world and node classes) is given
// at registration; `FrameWorldKind` is the framework's plain kind: no step
// after a stage's update, nothing at the world's ends, and a tap on a
// cleared node or the current one opens its stage-ready popup.
//
// Main thread only: the builder runs inside the engine's scene load; the
// scene is checked for missing hooks once built.
#include <functional>
#include <string>

#include "client/SeamCheck.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "world/event/base/WorldBase.h"
#include "world/event/base/WorldSceneBase.h"
#include "world/event/base/WorldStageBase.h"

namespace tavor {

// The world's id: the popups of its stages are named "<base>_" + this, its
// assets come from the bundle "<id in lower case>.popup".
inline constexpr const char* kEventWorldId = "AstrineEventWorld";
inline constexpr int kBuiltInChapterAnchors = 10;
// World units between two anchors of the built-in chapter.
inline constexpr float kBuiltInAnchorSpacing = 3.5f;
inline constexpr float kWorldCameraSize = 5.0f;
inline constexpr double kWorldCameraTweenSeconds = 0.4;

struct EventWorldKind {
    std::function<WorldSceneBase*(engine::GameObject& sceneRoot)> addScene;
    std::function<WorldBase*(engine::GameObject& worldObject)> addWorld;
    std::function<WorldStageBase*(engine::GameObject& nodeObject)> addStageNode;
};

// The framework's plain world kind.
class FrameWorldScene final : public WorldSceneBase {};

class FrameWorld final : public WorldBase {
public:
    engine::Task OnAfterStageUpdatedRoutine() override;
    void OnDragRightEndOfWorld() override {}
    void OnDragLeftEndOfWorld() override {}
};

class FrameWorldStage final : public WorldStageBase {
protected:
    // A stage not cleared and not the current one is locked.
    void OnClickStage() override;
};

EventWorldKind FrameWorldKind();

// Builds the scene's objects below `sceneRoot` (the scene's root object,
// named after the scene) and sets their services.
void BuildEventWorldScene(engine::GameObject& sceneRoot, const EventWorldKind& kind);

// `seams` must outlive the registration.
void RegisterEventWorldScene(engine::SceneManager& scenes, SeamCheck& seams, EventWorldKind kind);

}  // namespace tavor
