/*
 * Builds the event world's scene in code and registers it with the scene manager under the
 * loader's name for it. An EventWorldKind supplies three functions that add the scene, world and
 * stage-node components; everything around them, such as templates, background and camera, is the
 * same for each kind. BuildEventWorldScene creates the objects first, then links world, camera
 * handler, templates and services. FrameWorldKind is a plain kind with no event logic, and its
 * nodes open the stage-ready popup directly.
 */
#include "client/events/EventWorldScene.h"

#include <string>
#include <utility>

#include "client/events/EventWorldFrame.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "proto/messages/EnumNames.h"
#include "ui/v2/SceneLoader.h"
#include "ui/widgets/render/WorldAnimationController.h"
#include "world/event/base/PlayableCharacterController.h"
#include "world/event/base/RepeatingBackground.h"
#include "world/event/base/WorldCameraEventPropagation.h"
#include "world/event/base/WorldCameraHandler.h"
#include "world/event/base/WorldChapter.h"
#include "world/event/base/WorldMyThumbnail.h"

namespace tavor {

namespace {

// Clean levels the built-in chapter's scenery shows (0 to this less one).
constexpr int kCleanLevels = kBuiltInChapterAnchors + 1;
// One pass of a cleaning clip, which does not loop.
constexpr double kCleaningClipSeconds = 0.6;
constexpr int kNodeStars = 3;
constexpr float kNodeSize = 2.0f;
constexpr float kBackgroundScrollSpeed = 0.02f;

engine::GameObject* Make(const std::string& name, engine::GameObject& parent) {
    return engine::Engine::Instance().CreateObject(name, &parent.transform());
}

// Adds one clip per clean level, in order, so the list index is the level: with prefix
// "Cleaning_", index 2 holds "Cleaning_2". Level 0 is included, hence one clip more than there are
// anchors.
WorldAnimationController* Clips(engine::GameObject& object, const std::string& prefix, double seconds, bool loop) {
    object.AddComponent<engine::Animation>();
    auto* controller = object.AddComponent<WorldAnimationController>();
    for (int level = 0; level < kCleanLevels; ++level) {
        controller->_animationClips.push_back({prefix + std::to_string(level), seconds, loop});
    }
    return controller;
}

// Fills the references of the node component that the kind has just added; the node must sit on
// `object` itself, where the collider takes the taps.
void BuildNodeTemplate(engine::GameObject& object, WorldStageBase& node) {
    // Taps reach the node through the world camera's raycaster; drags that
    // start on it go on to the camera.
    object.AddComponent<engine::BoxCollider2D>()->size = {kNodeSize, kNodeSize};
    object.AddComponent<WorldCameraEventPropagation>();
    // Colours and both sprite lists share one index: 0 is the normal look, 1 the hard one. Keep
    // the two entries in this order in all three.
    node._fontColors = {engine::Color(1.0f, 1.0f, 1.0f), engine::Color(1.0f, 0.35f, 0.35f)};
    node._stageNumberText = Make("StageNumber", object)->AddComponent<engine::Text>();
    node._stageBaseRenderer = Make("StageBase", object)->AddComponent<engine::SpriteRenderer>();
    node._cleared = {engine::Sprite::Create("EventWorld_Stage_Cleared"),
                     engine::Sprite::Create("EventWorld_Stage_Cleared_Hard")};
    node._NotCleared = {engine::Sprite::Create("EventWorld_Stage_Open"),
                        engine::Sprite::Create("EventWorld_Stage_Open_Hard")};
    engine::GameObject* stars = Make("Stars", object);
    engine::GameObject* starEffects = Make("StarEffects", object);
    // A star and its effect are added together, so the same index in both lists means the same
    // star.
    for (int i = 0; i < kNodeStars; ++i) {
        node._stars.push_back(Make("Star" + std::to_string(i), *stars)->AddComponent<engine::SpriteRenderer>());
        node._starsEffect.push_back(Make("StarEffect" + std::to_string(i), *starEffects));
    }
    node._idleEffect = Make("IdleEffect", object);
    node._activeEffect = Make("ActiveEffect", object);
    node._changeEffect = Make("ChangeEffect", object);
    engine::GameObject* character = Make("Character", object);
    auto* thumbnail = character->AddComponent<PlayableCharacterController>();
    thumbnail->_thumbnailRenderer = character->AddComponent<engine::SpriteRenderer>();
    // Starts at 1 to leave out code 0 and skips numbers the enum does not define. The list is
    // therefore packed: with codes 1, 2 and 4, the sprite for 4 is at index 2.
    for (int code = 1; code < proto::CharacterCode_ARRAYSIZE; ++code) {
        if (!proto::CharacterCode_IsValid(code)) continue;
        thumbnail->_thumbnails.push_back(engine::Sprite::Create(EnumName(static_cast<proto::CharacterCode>(code))));
    }
    node._playableCharacterController = thumbnail;
}

// Chapter 1: anchors in a row, bounds reaching half a spacing and a view's
// margin past the first and last anchor.
void BuildChapterTemplate(engine::GameObject& object) {
    // The stage anchors go into the list from left to right, and that order is the order of the
    // stages.
    auto* chapter = object.AddComponent<WorldChapter>();
    engine::GameObject* anchors = Make("StageParents", object);
    for (int i = 0; i < kBuiltInChapterAnchors; ++i) {
        engine::GameObject* anchor = Make("Stage" + std::to_string(i + 1), *anchors);
        // Anchors are evenly spaced and alternate in height: y is 0 for i = 0, 1.5 for i = 1 and 0
        // again for i = 2.
        anchor->transform().localPosition = {kBuiltInAnchorSpacing * static_cast<float>(i), (i % 2) * 1.5f, 0.0f};
        chapter->_stageParents.push_back(&anchor->transform());
    }
    const float last = kBuiltInAnchorSpacing * static_cast<float>(kBuiltInChapterAnchors - 1);
    // Added on both sides through the width below. If the last anchor were at 8 and the camera
    // size 5, the margin would be 10 and the bounds, centred on 4 and 28 wide, would run from -10
    // to 18.
    const float margin = 2.0f * kWorldCameraSize;
    engine::GameObject* bounds = Make("Bounds", object);
    bounds->AddComponent<engine::Renderer>()->localBounds =
        engine::Bounds({last / 2.0f, 0.0f, 0.0f}, {last + 2.0f * margin, 4.0f * kWorldCameraSize, 0.0f});
    chapter->_chapterBoundsObjs = {bounds};
    // The scenery loops at its level, while the cleaning clips play once; both have a clip for
    // each level.
    chapter->_worldAnimations = {Clips(*Make("Scenery", object), "Scenery_Level", 1.0, true)};
    chapter->_cleaningAnimation = Clips(*Make("Cleaning", object), "Cleaning_", kCleaningClipSeconds, false);
}

void BuildScrollingBackground(engine::GameObject& object) {
    auto* renderer = object.AddComponent<engine::Renderer>();
    engine::Material material = engine::Material::Create("Unlit/Texture", "EventWorld_Background");
    // The texture goes in under the property name that RepeatingBackground itself defines, so the
    // scroller and the material agree on it.
    material.SetTexture(RepeatingBackground::MAIN_TEXTURE_PROPERTY_NAME,
                        engine::Texture::Create("EventWorld_Background", 1024, 512));
    renderer->SetMaterial(material);
    object.AddComponent<RepeatingBackground>()->scrollSpeed = kBackgroundScrollSpeed;
}

}  // namespace

// This plain world has nothing to play after a stage update. The co_return is needed to make the
// body a coroutine that finishes at once.
engine::Task FrameWorld::OnAfterStageUpdatedRoutine() { co_return; }

void FrameWorldStage::OnClickStage() {
    WorldBase* world = World();
    if (world == nullptr) return;
    // A cleared stage can be replayed and the current one can be played. With the current index at
    // 5, a tap on cleared stage 3 or on stage 5 opens the popup, and a tap on uncleared stage 7
    // does nothing.
    if (!Stage().clear() && Stage().mainindex() != world->CurrentStageMainIndex()) return;
    world->OpenStageReadyPopup(Stage(), {});
}

EventWorldKind FrameWorldKind() {
    EventWorldKind kind;
    kind.addScene = [](engine::GameObject& root) -> WorldSceneBase* { return root.AddComponent<FrameWorldScene>(); };
    kind.addWorld = [](engine::GameObject& object) -> WorldBase* { return object.AddComponent<FrameWorld>(); };
    kind.addStageNode = [](engine::GameObject& object) -> WorldStageBase* {
        return object.AddComponent<FrameWorldStage>();
    };
    return kind;
}

void BuildEventWorldScene(engine::GameObject& sceneRoot, const EventWorldKind& kind) {
    // The components start on the scene's first frame, once all is set.
    WorldSceneBase* scene = kind.addScene(sceneRoot);

    engine::GameObject* templates = Make("Templates", sceneRoot);
    // Switched off before the templates are put in, so they neither show nor start in the scene;
    // only copies made elsewhere come to life.
    templates->SetActive(false);
    engine::GameObject* nodeObject = Make("StageBase", *templates);
    WorldStageBase* node = kind.addStageNode(*nodeObject);
    BuildNodeTemplate(*nodeObject, *node);
    engine::GameObject* marker = Make("MyThumbnail", *templates);
    marker->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create("EventWorld_MyThumbnail");
    // Raised above the node and slightly towards the camera, which stands at z -10, so the marker
    // is drawn in front of it.
    marker->transform().localPosition = {0.0f, 1.5f, -0.1f};
    auto* thumbnail = marker->AddComponent<WorldMyThumbnail>();
    engine::GameObject* chapter = Make("templatechapter1", *templates);
    BuildChapterTemplate(*chapter);

    BuildScrollingBackground(*Make("Background", sceneRoot));

    // World and camera handler need each other: the world is created first, the handler gets it
    // below, and the world receives the handler afterwards.
    engine::GameObject* worldObject = Make("World", sceneRoot);
    WorldBase* world = kind.addWorld(*worldObject);

    engine::GameObject* cameraObject = Make("WorldCamera", sceneRoot);
    cameraObject->transform().localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kWorldCameraSize;
    auto* tween = cameraObject->AddComponent<engine::TweenPosition>();
    tween->duration = kWorldCameraTweenSeconds;
    // Off until a camera move is wanted; enabled from the start, it would move the camera as the
    // scene opens.
    tween->SetEnabled(false);
    auto* handler = cameraObject->AddComponent<WorldCameraHandler>();
    handler->_world = world;

    world->_worldId = kEventWorldId;
    world->CameraMovementType = CameraMovementType::LINEAR;
    world->_worldCameraHandler = handler;
    world->_stageBaseTemplate = node;
    world->_myThumbnailTemplate = thumbnail;
    world->_chapterTemplates = {chapter};
    // Set together with the fields above before the first frame, because the components rely on
    // them once they start.
    world->SetServices(EventWorldServices());

    scene->_world = world;
    scene->SetServices(EventWorldSceneServices());
}

// `seams` is captured by reference and must outlive the registration. Name and kind are held by
// the stored function itself, so the scene can be loaded again and again.
void RegisterEventWorldScene(engine::SceneManager& scenes, SeamCheck& seams, EventWorldKind kind) {
    const std::string name(SceneLoader::SceneName(SCENE_TYPE_V2::AstrineEventWorld));
    scenes.RegisterScene(name, [name, kind = std::move(kind), &seams](engine::Scene& scene) {
        engine::GameObject* root = engine::Engine::Instance().CreateObject(name);
        BuildEventWorldScene(*root, kind);
        // Runs after the build so that the check sees the finished scene.
        seams.CheckScene(scene);
    });
}

}  // namespace tavor
