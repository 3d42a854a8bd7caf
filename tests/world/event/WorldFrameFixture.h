/*
 * Builds an event world by hand and replaces what lies around it with recorders. SetUp resets the
 * engine and the static progress state, then makes master maps and inactive templates; BuildScene
 * wires copies of nothing but those templates into a scene. The scene's progress request is held
 * in pendingReply until Answer delivers a reply, so a test decides when loading goes on. Requests,
 * bundle loads and popups are stored in the order they happen, and a test answers a popup by
 * calling its onClosed. PlayStage and LeaveScene let a test play a stage and come back to a new
 * scene.
 */
#pragma once
// A fresh engine with a 3D world built from small test kinds of the
// framework's abstract bases: a world scene with its world and camera, one
// built-in chapter template (anchors, bounds, scenery and cleaning
// animations), a stage node template and a marker; master maps "6-1-0" to
// "6-5-0" of chapter 1; recording services; and the world-progress state
// reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Event.pb.h"
#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "proto/messages/EnumNames.h"
#include "rules/map/MapInfo.h"
#include "stage/field/PuxsGameField.h"
#include "ui/widgets/render/WorldAnimationController.h"
#include "world/event/base/PlayableCharacterController.h"
#include "world/event/base/WorldBase.h"
#include "world/event/base/WorldCameraHandler.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Scenes.h"
#include "world/event/base/WorldChapter.h"
#include "world/event/base/WorldMyThumbnail.h"
#include "world/event/base/WorldProgressState.h"
#include "world/event/base/WorldSceneBase.h"
#include "world/event/base/WorldStageBase.h"

namespace tavor::test {

// A world kind that records its own step after a stage's update.
class TestWorld final : public WorldBase {
public:
    // Counts how often the replay got as far as the world's own step; zero after a visit means
    // that nothing was replayed.
    int afterUpdates = 0;
    int rightEnds = 0;
    int leftEnds = 0;
    // Engine time when the world kind's step ran.
    double afterUpdateTime = -1.0;

    engine::Task OnAfterStageUpdatedRoutine() override { return CoAfter(); }
    void OnDragRightEndOfWorld() override { ++rightEnds; }
    void OnDragLeftEndOfWorld() override { ++leftEnds; }

private:
    engine::Task CoAfter() {
        ++afterUpdates;
        afterUpdateTime = engine::Engine::Instance().time().time();
        // Takes one frame, so the step is a real wait for whoever awaits it, not an instant
        // return.
        co_await engine::NextFrame();
    }
};

// A node kind that counts taps and remembers the stages it was set up with.
class TestStage final : public WorldStageBase {
public:
    int taps = 0;
    // Copies, in order of set-up, so the state shown first can still be checked after the node has
    // been redrawn.
    std::vector<proto::Stage> setUps;

    void Initialize(WorldBase* world, WorldChapter* chapter, const proto::Stage& stage,
                    engine::Transform* anchor) override {
        // Recorded before the base runs, so the entry is exactly what the caller passed in. The
        // base call must stay, as it does the real set-up.
        setUps.push_back(stage);
        WorldStageBase::Initialize(world, chapter, stage, anchor);
    }

protected:
    void OnClickStage() override { ++taps; }
};

class TestScene final : public WorldSceneBase {};

class WorldFrameFixture : public ::testing::Test {
public:
    static constexpr int kStages = 5;
    // Used both as the length of the cleaning clips and as the wait that the tests expect, so the
    // two cannot drift apart.
    static constexpr double kCleaningSeconds = 0.5;
    // Sets the camera tween's duration and is also the shortest delay the tests accept before the
    // marker moves.
    static constexpr double kCameraTweenSeconds = 0.3;
    static constexpr std::int32_t kCharacter = 3;

    struct OpenedPopup {
        std::string kind;  // "ready", "error" or "message"
        std::string mapId;
        ErrorCode code = proto::NONE;
        // Nothing closes a popup by itself; a test calls this with the result the player would
        // have chosen.
        std::function<void(POPUP_RESULT_ID)> onClosed;
    };

    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        // This state is static and outlives scenes by design, so without the reset one test's play
        // would be replayed in the next.
        WorldProgressState::ResetForTests();
        AddMaps();
        auto& e = engine::Engine::Instance();
        templates = &e.CreateObject("Templates")->transform();
        // What hangs below this object is inactive along with it, so the templates only serve to
        // be copied.
        templates->gameObject().SetActive(false);
        MakeNodeTemplate();
        // One anchor per stage, so each of the five stages gets a node.
        MakeChapterTemplate(kStages);
        markerTemplate = e.CreateObject("Marker", templates)->AddComponent<WorldMyThumbnail>();
        // The marker sits one unit above whatever it hangs under.
        markerTemplate->transform().localPosition = {0.0f, 1.0f, 0.0f};
    }
    void TearDown() override {
        // The engine goes first, so whatever its objects still write to the progress state on
        // their way out is wiped by the second reset.
        engine::Engine::ResetForTests();
        WorldProgressState::ResetForTests();
    }

    // ---- Master data ----

    static std::string Id(std::int32_t main) { return MapInfo::MakeMapID(proto::GAME_MAP_TYPE_EVENT_WORLD, main, 0); }

    // The stored data of each map is nothing but its id. The reader set at the end turns those
    // bytes back into the id and returns the matching object from maps, so no real map encoding is
    // needed.
    void AddMaps() {
        gameproto::MasterDataRes part;
        // Makes chapter 1 the last one, which stage 5 needs to count as the end of the world.
        part.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(1);
        // A single-player map first: the world takes only event-world maps.
        auto other = std::make_shared<MapInfo>();
        other->id = "1-1-0";
        other->mapType = proto::GAME_MAP_TYPE_STAGE;
        other->mainIndex = 1;
        maps[other->id] = other;
        (*part.mutable_mapbasedata())[other->id].set_mapdata(other->id);
        for (std::int32_t main = 1; main <= kStages; ++main) {
            auto m = std::make_shared<MapInfo>();
            m->id = Id(main);
            m->mapType = proto::GAME_MAP_TYPE_EVENT_WORLD;
            m->mainIndex = main;
            m->worldIndex = 1;
            m->chapterNumber = 7;  // the world puts every stage in chapter 1
            // Map 2 has no character, so its node tests the hidden thumbnail; the others show
            // kCharacter.
            m->rule.playableCharacter = main == 2 ? 0 : kCharacter;
            // Only stage 5 ends the world: once it is cleared, the current stage stays at 5
            // instead of going on to 6.
            if (main == kStages) m->worldRelationType = proto::WORLD_RELATION_TYPE_LAST_WORLD;
            maps[m->id] = m;
            (*part.mutable_mapbasedata())[m->id].set_mapdata(m->id);
        }
        master.SaveMaster(part);
        // The reader keeps a pointer to the fixture, which is valid as long as master is, because
        // master is one of its members.
        master.SetStageMapReader([this](std::span<const std::uint8_t> bytes) -> std::shared_ptr<const MapInfo> {
            const std::string id(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            const auto it = maps.find(id);
            // An id that is not in maps gives null, not an empty map.
            return it == maps.end() ? nullptr : it->second;
        });
    }

    // ---- Templates ----

    // A node's number, base, state sprites, three stars and effects, as
    // children of its object.
    static void AddNodeParts(WorldStageBase& node) {
        auto& e = engine::Engine::Instance();
        engine::Transform* root = &node.gameObject().transform();
        node._fontColors = {engine::Color(1, 1, 1), engine::Color(1, 0, 0)};
        node._stageNumberText = e.CreateObject("Number", root)->AddComponent<engine::Text>();
        node._stageBaseRenderer = e.CreateObject("Base", root)->AddComponent<engine::SpriteRenderer>();
        // Both sprite lists have two entries, normal and then hard, and need the same order so
        // that one index fits both.
        node._cleared = {engine::Sprite::Create("cleared_normal"), engine::Sprite::Create("cleared_hard")};
        node._NotCleared = {engine::Sprite::Create("open_normal"), engine::Sprite::Create("open_hard")};
        for (int i = 0; i < 3; ++i) {
            // Star and effect i belong to mission i; both lists must have an entry for each of the
            // three missions.
            node._stars.push_back(e.CreateObject("Star" + std::to_string(i), root)->AddComponent<engine::SpriteRenderer>());
            node._starsEffect.push_back(e.CreateObject("StarEffect" + std::to_string(i), root));
        }
        node._idleEffect = e.CreateObject("Idle", root);
        node._activeEffect = e.CreateObject("Active", root);
        node._changeEffect = e.CreateObject("Change", root);
    }

    void MakeNodeTemplate() {
        auto& e = engine::Engine::Instance();
        engine::GameObject* root = e.CreateObject("StageBase", templates);
        nodeTemplate = root->AddComponent<TestStage>();
        AddNodeParts(*nodeTemplate);
        engine::GameObject* thumb = e.CreateObject("Character", &root->transform());
        auto* character = thumb->AddComponent<PlayableCharacterController>();
        character->_thumbnailRenderer = thumb->AddComponent<engine::SpriteRenderer>();
        // The wanted picture is at index 1 while the character code is 3, so it can only be found
        // by its name, not by using the code as an index.
        character->_thumbnails = {engine::Sprite::Create("Other"),
                                  engine::Sprite::Create(EnumName(static_cast<proto::CharacterCode>(kCharacter)))};
        // The reference points to a child of the node's own template object, so each copied node
        // has a thumbnail of its own.
        nodeTemplate->_playableCharacterController = character;
    }

    // Anchors 0..anchors-1 two units apart; `empty` anchors left unset.
    void MakeChapterTemplate(int anchors, std::vector<int> empty = {}) {
        auto& e = engine::Engine::Instance();
        engine::GameObject* root = e.CreateObject("Chapter", templates);
        chapterTemplate = root->AddComponent<WorldChapter>();
        for (int i = 0; i < anchors; ++i) {
            engine::GameObject* anchor = e.CreateObject("Anchor" + std::to_string(i), &root->transform());
            // Anchors lie at x = 0, 2, 4, 6 and 8 for five stages, so stage n stands at 2 * (n -
            // 1) inside the chapter.
            anchor->transform().localPosition = {static_cast<float>(2 * i), 0.0f, 0.0f};
            const bool unset = std::find(empty.begin(), empty.end(), i) != empty.end();
            // An unset anchor still takes its place in the list. Leaving it out would move each
            // later stage to the wrong anchor.
            chapterTemplate->_stageParents.push_back(unset ? nullptr : &anchor->transform());
        }
        engine::GameObject* bounds = e.CreateObject("Bounds", &root->transform());
        auto* box = bounds->AddComponent<engine::Renderer>();
        // Centred on 4, the middle of the five anchors, and 20 wide: the box runs from x = -6 to
        // 14.
        box->localBounds = engine::Bounds({4.0f, 0.0f, 0.0f}, {20.0f, 6.0f, 0.0f});
        chapterTemplate->_chapterBoundsObjs = {bounds};
        engine::GameObject* scenery = e.CreateObject("Scenery", &root->transform());
        scenery->AddComponent<engine::Animation>();
        auto* sceneryController = scenery->AddComponent<WorldAnimationController>();
        for (int level = 0; level < 4; ++level) {
            // The clip name carries the level, so a test can read the level shown from IsPlaying.
            sceneryController->_animationClips.push_back({"level" + std::to_string(level), 0.1, true});
        }
        chapterTemplate->_worldAnimations = {sceneryController};
        engine::GameObject* cleaning = e.CreateObject("Cleaning", &root->transform());
        cleaning->AddComponent<engine::Animation>();
        auto* cleaningController = cleaning->AddComponent<WorldAnimationController>();
        for (int level = 0; level < 4; ++level) {
            // Named after the level being left: the step from 0 to 1 plays "clean0".
            cleaningController->_animationClips.push_back({"clean" + std::to_string(level), kCleaningSeconds, false});
        }
        chapterTemplate->_cleaningAnimation = cleaningController;
    }

    // ---- The world scene ----

    WorldBase::Services WorldServices() {
        // The services lead back to members of the fixture. TearDown destroys the engine's objects
        // before those members go, so the world never outlives them.
        WorldBase::Services s{.indicator = indicator, .scenes = scenes, .boxes = boxes};
        s.master = &master;
        s.loadChapterTemplate = [this](const std::string& bundle, const std::string& asset,
                                       std::function<void(engine::GameObject*)> onLoaded) {
            bundleAsks.push_back(bundle + "/" + asset);
            // Answers within the call itself, with null as long as no test has set bundleTemplate.
            // That stands for a bundle that could not be loaded.
            onLoaded(bundleTemplate ? bundleTemplate.Get() : nullptr);
        };
        s.setSingleGameMode = [this] { ++singleModeSets; };
        s.openStageReadyPopup = [this](const MapInfo& map, std::function<void(POPUP_RESULT_ID)> onClosed) {
            // Only the map's id is kept, which is enough to tell which stage the popup was opened
            // for.
            popups.push_back({"ready", map.id, proto::NONE, std::move(onClosed)});
        };
        return s;
    }

    // The world's orthographic camera with its move tween and handler, a
    // child of `root`.
    void AddCamera(engine::GameObject& root, WorldBase& target) {
        engine::GameObject* camObject = engine::Engine::Instance().CreateObject("WorldCamera", &root.transform());
        auto* cam = camObject->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5.0f;
        // Ten units back from the nodes, which lie at z = 0, so that they are in front of the
        // camera.
        camObject->transform().localPosition = {0.0f, 0.0f, -10.0f};
        auto* tween = camObject->AddComponent<engine::TweenPosition>();
        tween->duration = kCameraTweenSeconds;
        // Off until a move is asked for; left on, it would run as soon as the scene becomes
        // active.
        tween->SetEnabled(false);
        camera = camObject->AddComponent<WorldCameraHandler>();
        camera->_world = &target;
    }

    // Builds the scene (inactive until set up), with `builtIn` chapter
    // templates; the progress request waits for `Answer`.
    void BuildScene(bool builtIn = true) {
        auto& e = engine::Engine::Instance();
        engine::GameObject* root = e.CreateObject("AstrineEventWorld");
        // Held inactive while the parts are put together, so nothing starts with a template,
        // camera or service still missing.
        root->SetActive(false);
        scene = root->AddComponent<TestScene>();
        engine::GameObject* worldObject = e.CreateObject("World", &root->transform());
        world = worldObject->AddComponent<TestWorld>();
        AddCamera(*root, *world);
        world->_worldId = "AstrineEvent";
        world->_worldCameraHandler = camera.Get();
        world->_stageBaseTemplate = nodeTemplate.Get();
        world->_myThumbnailTemplate = markerTemplate.Get();
        // With builtIn false the list stays empty, and the bundle is the only place left to get a
        // chapter from.
        if (builtIn) world->_chapterTemplates = {&chapterTemplate->gameObject()};
        world->SetServices(WorldServices());
        scene->_world = world.Get();
        scene->SetServices(SceneServices());
        // Must come last: this starts the scene, which then asks for the progress within the next
        // frame.
        root->SetActive(true);
    }

    // The scene's services: the fixture's master data, progress requests
    // held for `Answer`, error boxes recorded.
    WorldSceneBase::Services SceneServices() {
        WorldSceneBase::Services ss{.boxes = boxes};
        ss.master = &master;
        ss.requestStageProgress = [this](const proto::RichEventStageProgressReq& request,
                                         std::function<void(std::optional<proto::RichEventStageProgressRes>)> reply) {
            // The request is logged and its callback kept, so a test can look at the scene while
            // it waits. A second request would replace a callback that was not yet answered.
            progressRequests.push_back(request);
            pendingReply = std::move(reply);
        };
        return ss;
    }

    // Answers the pending progress request.
    void Answer(std::optional<proto::RichEventStageProgressRes> reply) {
        ASSERT_TRUE(pendingReply) << "no progress request is waiting";
        // Taken out before the call, so a request made from inside the callback is kept and not
        // wiped afterwards.
        auto call = std::move(pendingReply);
        // A moved-from std::function may hold anything, so it is emptied by hand; the checks on
        // pendingReply depend on that.
        pendingReply = nullptr;
        call(std::move(reply));
    }

    static proto::RichEventStageProgressRes Progress(const std::vector<proto::Stage>& stages) {
        proto::RichEventStageProgressRes res;
        // Added even when there are no stages: Progress({}) is a valid reply with one entry and an
        // empty stage map, not a missing reply.
        auto* info = res.add_stageprogressinfo();
        // Keyed by map id, so if a stage is passed twice the later one wins.
        for (const proto::Stage& stage : stages) (*info->mutable_stagemap())[stage.mapid()] = stage;
        return res;
    }
    // Stage `main` as the server keeps it.
    static proto::Stage Played(std::int32_t main, bool clear, std::int32_t star, std::vector<bool> missions,
                               bool raisesCleanLevel) {
        proto::Stage s;
        s.set_mapid(Id(main));
        s.set_maptype(proto::GAME_MAP_TYPE_EVENT_WORLD);
        s.set_mainindex(main);
        s.set_clear(clear);
        // Stars and missions are set separately and not compared, so a caller has to pass numbers
        // that fit, such as 2 stars with {true, false, true}.
        s.set_star(star);
        s.set_increasecleanlevel(raisesCleanLevel);
        // The position in the list is the mission's index, so missions that were not cleared must
        // be passed as false too.
        for (bool cleared : missions) s.add_missionlist()->set_cleared(cleared);
        return s;
    }

    // The scene is loaded (bounded).
    void RunUntilLoaded() {
        // At most 600 frames, 10 s at 60 per second; a scene that never loads fails the test
        // instead of blocking it.
        ASSERT_TRUE(engine::Engine::Instance().RunUntil([this] { return scene && scene->Initialized(); }, 600));
    }
    void Run(int frames) { engine::Engine::Instance().RunFrames(frames); }
    // The result says whether the condition was met within the frames allowed, so callers should
    // assert it.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        return engine::Engine::Instance().RunUntil(done, frames);
    }

    // A played stage as the single-player stage reports its start and end.
    void PlayStage(std::int32_t main) {
        // Throws for a main index outside 1 to kStages, so a wrong number in a test shows at once.
        const auto map = maps.at(Id(main));
        // Start comes before end and both carry the same map. The result is left empty, so whether
        // the play counts as a clear is up to the next Progress reply.
        PuxsGameField::OnGameStarted().OnNext({map, proto::GameStartMsg()});
        PuxsGameField::OnGameEnded().OnNext({map, proto::GameResult()});
    }

    // The world scene leaves (as a scene switch would).
    void LeaveScene() {
        if (scene) engine::Engine::Instance().Destroy(&scene->gameObject());
        // Gives the engine a frame to finish the removal before another scene is built.
        Run(1);
    }

    // Null if the stage has no node, so tests check the pointer before they look at its parts.
    TestStage* Node(std::int32_t main) const { return dynamic_cast<TestStage*>(world->FindStageBase(main)); }
    // Looks at the object's own switch, not at its parents; an unset reference counts as not
    // active.
    static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

    // The callback supplies no text, and the maps used in the tests are put in by AddMaps.
    GlobalMaster master{"/nonexistent/tavor-event-world", [] { return std::optional<std::string>(); }};
    std::map<std::string, std::shared_ptr<MapInfo>> maps;
    engine::Transform* templates = nullptr;
    engine::Ref<TestStage> nodeTemplate;
    engine::Ref<WorldChapter> chapterTemplate;
    engine::Ref<WorldMyThumbnail> markerTemplate;
    // Unset by default, so bundle loads fail unless a test provides an object.
    engine::Ref<engine::GameObject> bundleTemplate;

    engine::Ref<TestScene> scene;
    engine::Ref<TestWorld> world;
    engine::Ref<WorldCameraHandler> camera;

    std::vector<proto::RichEventStageProgressReq> progressRequests;
    std::function<void(std::optional<proto::RichEventStageProgressRes>)> pendingReply;
    // Has to be declared before boxes, which binds a reference to this list when it is built.
    std::vector<OpenedPopup> popups;
    // The boxes, into `popups` in order with the stage-ready popups.
    struct PopupLogBoxes final : Boxes {
        // Keeps a reference, not a copy, so error boxes and ready popups share one list and their
        // order can be compared.
        explicit PopupLogBoxes(std::vector<OpenedPopup>& log) : log(log) {}
        using Boxes::OpenErrorBox;
        using Boxes::OpenMessageBox;
        void OpenErrorBox(const Error& error, Closed onClosed) override {
            // The map id stays empty for error boxes; tests tell them apart by kind and code.
            log.push_back({"error", {}, error.Type(), std::move(onClosed)});
        }
        void OpenMessageBox(const PopupMsgBox::Args&, Closed onClosed) override {
            log.push_back({"message", {}, proto::NONE, std::move(onClosed)});
        }
        std::vector<OpenedPopup>& log;
    } boxes{popups};
    std::vector<std::string> bundleAsks;
    RecordingBusyIndicator indicator;
    // Goes up each time the world asks for single-player mode; opening one reserved stage is
    // expected to do so once.
    int singleModeSets = 0;
    RecordingScenes scenes;
};

}  // namespace tavor::test
