/*
 * Builds a playable lobby in memory and steps it frame by frame, so that tests can drive
 * LobbyWorldMap without real assets or a server. SetUp creates empty master data and player
 * tables, a test fills them through SetLastChapter and AddChapters, and MakeLobby wires the object
 * tree. After that, Start runs the map's OnStart and Run drives any further map task to its end.
 * Chapter loads come back through the callback in Services, which records each request and answers
 * at once from Template. Switches such as withCharacter must be set before the step that reads
 * them, and the recorders collect what the map asked of its services.
 */
#pragma once
// A lobby with its world map over a stepped engine: the master data's last
// chapter, the player's chapter table and stages, a lobby world, the map's
// anchors and pool templates, and a chapter loader that answers from small
// test templates (a node tree and a layout text) or refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "rules/map/MapInfo.h"
#include "roles/Account.h"
#include "roles/Tutorials.h"
#include "roles/Popups.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "engine/render/Camera.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyCoin.h"
#include "world/map/nodes/LobbyFriends.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"

namespace tavor::test {

class WorldMapFixture : public ::testing::Test {
protected:
    // Engine time per step. Run's default limit of 200 frames therefore covers 200 * 0.05 = 10
    // units of it.
    static constexpr double kFrame = 0.05;
    // Main stages per test chapter (the anchors of its layout).
    static constexpr int kStagesPerTestChapter = 2;

    // One call of the chapter loader, kept in call order in `requests`.
    struct Request {
        std::string bundle;
        std::string asset;
        // The chapters held when the request went out.
        std::vector<std::int32_t> held;
    };
    // Width and bounds of a test chapter template.
    struct Shape {
        // These values apply to any chapter without an entry in `shapes`. A width of 2000 puts the
        // two stage anchors at x -500 and 500.
        float width = 2000;
        float startXPos = 500;
        float endXPos = -500;
    };

    // Also called by hand from tests that need a second fresh lobby, so it clears the switches and
    // records a former run may have left. Such a call comes after TearDown, and MakeLobby has to
    // follow before `map` or `world` is used again.
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        templates.clear();
        shapes.clear();
        hiddenChapter = 0;
        refuseLoads = false;
        withCharacter = false;
        memCleans = 0;
        indicator = RecordingBusyIndicator{};
        sounds = RecordingSounds{};
        requests.clear();
        boxes.clear();
        myPos.clear();
        tutorials = RecordingTutorials{};
        popups = RecordingPopups{};
        lastChapterFaults = 0;
        master = std::make_unique<GlobalMaster>("/nonexistent/tavor-world-map-test",
                                                [] { return std::optional<std::string>(); });
        // Counts the faults instead of failing, so a test can provoke one and check the number.
        master->SetLastChapterFaultHandler([this](gameproto::ErrorCode) { ++lastChapterFaults; });
        // Built on *master, so it is created after it and released before it in TearDown.
        info = std::make_unique<SingleGameInfo>(*master);
    }
    // The engine goes first: the lobby world and the map were given raw pointers to `info` and
    // `master`, which must stay valid while their objects are torn down.
    void TearDown() override {
        engine::Engine::ResetForTests();
        info.reset();
        master.reset();
    }

    // Saves a part that holds nothing but the last chapter number.
    void SetLastChapter(std::int32_t last) {
        gameproto::MasterDataRes part;
        part.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(last);
        master->SaveMaster(part);
    }

    // Chapter entries 1..count (world 1 unless `worlds` says otherwise),
    // each with kStagesPerTestChapter main stages.
    void AddChapters(std::int32_t count, std::map<std::int32_t, std::int32_t> worlds = {}) {
        // The contains check keeps worlds[c] from inserting a world 0 for chapters the caller left
        // out.
        for (std::int32_t c = 1; c <= count; ++c) AddChapter(c, worlds.contains(c) ? worlds[c] : 1);
    }
    // Index and number are the same here, so tests can use one value for both.
    void AddChapter(std::int32_t chapter, std::int32_t world) {
        proto::Chapter entry;
        entry.set_worldindex(world);
        entry.set_chapterindex(chapter);
        entry.set_chapternumber(chapter);
        info->chapterInfo[chapter] = entry;
        for (int i = 1; i <= kStagesPerTestChapter; ++i) {
            // Main indexes run on across chapters, with gaps because a test chapter fills just its
            // first two places. Chapter 1 gets 1 and 2, and chapter 2 gets 21 and 22.
            const std::int32_t main = (chapter - 1) * SingleGameInfo::kStagesPerChapter + i;
            auto stage = MakeStage(main, 0, proto::GAME_MAP_TYPE_STAGE, world, chapter);
            // Both tables hold the same pointer. A test that replaces a stage's mapInfo changes it
            // for lookups by index and by chapter alike, and stages can be compared by address.
            info->stageInfo[main][0] = stage;
            info->chapterStage[chapter].push_back(stage);
        }
    }
    // Builds a stage without entering it in any table of `info`; the caller does that if the map
    // should find it.
    static SingleGameInfo::StagePtr MakeStage(std::int32_t main, std::int32_t sub, proto::GameMapType type,
                                              std::int32_t world, std::int32_t chapter) {
        auto map = std::make_shared<MapInfo>();
        map->mapType = type;
        map->mainIndex = main;
        map->subIndex = sub;
        map->worldIndex = world;
        map->chapterNumber = chapter;
        map->chapterIndex = chapter;
        // Type, main and sub index together keep ids apart: a hidden stage and a main stage with
        // the same main index get different ids. The stage's map id below must be the same string.
        map->id = std::to_string(static_cast<int>(type)) + "-" + std::to_string(main) + "-" + std::to_string(sub);
        auto stage = std::make_shared<SingleGameInfo::StageData>();
        stage->mainIndex = main;
        stage->subIndex = sub;
        stage->mapInfo = map;
        stage->stage.set_mapid(map->id);
        return stage;
    }
    // `i` counts from 0, so Stage(2, 0) is main stage 21. An unknown chapter or position throws
    // instead of adding an empty entry.
    SingleGameInfo::StagePtr Stage(std::int32_t chapter, int i) const {
        return info->chapterStage.at(chapter).at(static_cast<std::size_t>(i));
    }

    // The lobby, its world and map; `canvasWidth` is the canvas's width.
    void MakeLobby(float canvasWidth = 960) {
        // Needs the `info` and `master` of SetUp. `withCharacter` is read once in here, so setting
        // it later has no effect, while `shapes`, `hiddenChapter` and `refuseLoads` are read at
        // each chapter load.
        auto& resources = engine::Engine::Instance().resources();
        root = engine::GameObject::Create("Lobby");
        auto* worldObj = engine::GameObject::Create("LobbyWorld", &root->transform());
        world = worldObj->AddComponent<LobbyWorld>();
        LobbyWorld::Services ws{.sounds = NoSounds(),
                                .indicator = NoBusyIndicator(),
                                .player = NoPlayerData(),
                                .relogin = NoConnection().Relogin(),
                                .clock = NoClock(),
                                .tutorials = NoTutorials(),
                                .popups = NoPopups(),
                                .badges = NoNotificationBadges(),
                                .shops = NoShopDoor()};
        ws.singleGameInfo = info.get();
        // The three callbacks do nothing and never report back, so a test that needs an answer has
        // to supply its own.
        ws.openStageReadyPopup = [](const MapInfo&, std::function<void(POPUP_RESULT_ID)>) {};
        ws.sendCollectWorldMapReward = [](std::int32_t, std::int32_t, bool, auto) {};
        ws.sendRefreshStageEventInfo = [](auto) {};
        world->SetServices(std::move(ws));
        auto& hidden = resources.CreatePrototype("test.HiddenStageBase");
        hidden.AddComponent<LobbyHiddenStageBase>();
        world->hiddenStageBaseObj = &hidden;

        auto* canvasObj = engine::GameObject::Create("Canvas", &root->transform());
        canvas = canvasObj->AddComponent<engine::RectTransform>();
        canvas->sizeDelta = {canvasWidth, 640};

        auto* mapObj = engine::GameObject::Create("WorldMap", &root->transform());
        mapObj->AddComponent<engine::RectTransform>();
        map = mapObj->AddComponent<LobbyWorldMap>();
        map->canvas = canvas;
        map->chapterParentTr = &engine::GameObject::Create("Chapters", &mapObj->transform())->transform();
        map->crossroadRewardBoxParent = &engine::GameObject::Create("Boxes", &mapObj->transform())->transform();
        map->cloudParentTr = &engine::GameObject::Create("Clouds", &mapObj->transform())->transform();
        map->objectPoolTr = &engine::GameObject::Create("Pool", &root->transform())->transform();
        map->friendIconParent = &engine::GameObject::Create("Friends", &mapObj->transform())->transform();
        engine::GameObject& stageBase = resources.CreatePrototype("test.StageBase");
        map->stageBaseTemplate = stageBase.AddComponent<LobbyStageBase>();
        // Where a friend icon stands on the node.
        map->stageBaseTemplate->friendIconParent =
            &engine::GameObject::Create("FriendIconPos", &stageBase.transform())->transform();
        map->coinTemplate = resources.CreatePrototype("test.Coin").AddComponent<LobbyCoin>();
        map->friendIconTemplate = resources.CreatePrototype("test.FriendIcon").AddComponent<LobbyFriends>();
        map->stageBaseEffectNormalTemplate = &resources.CreatePrototype("test.EffectNormal");
        map->stageBaseEffectNormalTemplate->AddComponent<engine::Animator>();
        map->stageBaseEffectCrossroadTemplate = &resources.CreatePrototype("test.EffectCrossroad");
        map->stageBaseEffectCrossroadTemplate->AddComponent<engine::Animator>();
        map->stageBaseCurrentTemplate = &resources.CreatePrototype("test.Current");
        map->moveChapterTime = 0.2f;
        // Without the switch map->character is left unassigned, and the map has to work with no
        // character.
        if (withCharacter) {
            map->character =
                engine::GameObject::Create("Character", &mapObj->transform())->AddComponent<LobbyCharacter>();
        }
        auto* camera = engine::GameObject::Create("Camera", &root->transform())->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // Half of the canvas height of 640 set above.
        camera->orthographicSize = 320;
        world->worldCam = camera;
        world->worldMap = map;
        // Comes after the anchors, templates and camera are in place. Tests may call SetServices
        // again with an altered copy before Start.
        map->SetServices(Services());
    }

    // The callbacks capture the fixture, so the map may use them just as long as the fixture
    // lives.
    LobbyWorldMap::Services Services() {
        LobbyWorldMap::Services s{
            .sounds = sounds, .indicator = indicator, .tutorials = tutorials, .popups = popups, .account = account};
        s.master = master.get();
        s.singleGameInfo = info.get();
        s.loadChapter = [this](std::string_view bundle, std::string_view asset,
                               std::function<void(LobbyWorldMap::LoadedChapter)> onLoaded) {
            // `held` is filled before the answer goes out, so it shows which chapters were still
            // in memory at the moment of the request and not after the new one arrived.
            Request r{std::string(bundle), std::string(asset), {}};
            for (const auto& [n, c] : map->dicChapter) r.held.push_back(n);
            requests.push_back(r);
            if (refuseLoads) {
                // A refusal is an empty LoadedChapter, delivered through the same callback as a
                // success. The load is still listed in `requests`.
                onLoaded({});
                return;
            }
            // Answers inside the call itself, so the map must cope with onLoaded running before
            // loadChapter returns.
            onLoaded(Template(std::string(asset)));
        };
        s.openMessageBox = [this](std::string_view file, std::string_view title, std::string_view message) {
            boxes.push_back(std::string(file) + "/" + std::string(title) + "/" + std::string(message));
        };
        s.showMyPosButton = [this](bool show, bool left) { myPos.emplace_back(show, left); };
        s.memCleanUnusedAssets = [this] { ++memCleans; };
        return s;
    }

    // A chapter template for asset "chapter{n}": a node tree with its layout.
    LobbyWorldMap::LoadedChapter Template(const std::string& asset) {
        // The digits after "chapter" choose the shape. An asset name without them makes stoi or
        // substr throw, which ends the test.
        const std::int32_t n = std::stoi(asset.substr(std::string("chapter").size()));
        const Shape shape = shapes.contains(n) ? shapes[n] : Shape{};
        auto& proto = engine::Engine::Instance().resources().CreateDetachedPrototype(asset);
        templates.emplace_back(&proto);
        std::string stages;
        for (int i = 0; i < kStagesPerTestChapter; ++i) {
            if (i) stages += ",";
            // Spreads the two anchors evenly around the chapter's middle: with width 2000, i = 0
            // gives -500 and i = 1 gives -500 + 1000 = 500.
            stages += "{\"x\":" + std::to_string(-shape.width / 4 + static_cast<float>(i) * shape.width / 2) + "}";
        }
        std::string layout = "{\"width\":" + std::to_string(shape.width) +
                             ",\"startXPos\":" + std::to_string(shape.startXPos) +
                             ",\"endXPos\":" + std::to_string(shape.endXPos) + ",\"stages\":[" + stages + "]";
        // Just the chosen chapter gets a flag and a hidden node. With width 2000 the flag stands
        // at 900, and the hidden node sits at x 0, the chapter's own origin.
        if (n == hiddenChapter) layout += ",\"flag\":" + std::to_string(shape.width / 2 - 100) + ",\"hidden\":0";
        layout += "}";
        return {&proto, layout};
    }

    // Runs `task` on the map until it ends; false when it did not end within
    // `maxFrames` frames.
    bool Run(engine::Task task, int maxFrames = 200) {
        // Starts the task on the map, then steps the whole engine, so other running tasks and
        // animations advance too. A task that finishes at once costs no frame, and one that hits
        // the limit is left running.
        engine::TaskHandle h = map->StartTask(std::move(task));
        auto& runner = engine::Engine::Instance().tasks();
        for (int i = 0; i < maxFrames && runner.IsRunning(h); ++i) Frame();
        return !runner.IsRunning(h);
    }
    static void Frame(double dt = kFrame) { engine::Engine::Instance().RunFrames(1, dt); }
    static void Frames(int n, double dt = kFrame) { engine::Engine::Instance().RunFrames(n, dt); }

    // The assertion returns from this method alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void Start() { ASSERT_TRUE(Run(map->OnStart(world), 400)); }

    LobbyWorldMapDragging& Drag() { return *map->Dragging(); }
    float MapX() const { return map->transform().position().x; }
    static float WorldX(LobbyChapter* chapter) { return chapter->transform().position().x; }
    // Matches any part of the text, but the kind must be equal. Entries last until the next SetUp.
    static bool Logged(const std::string& part, engine::LogKind kind) {
        for (const auto& e : engine::Debug::Entries())
            if (e.kind == kind && e.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<GlobalMaster> master;
    std::unique_ptr<SingleGameInfo> info;
    engine::GameObject* root = nullptr;
    LobbyWorld* world = nullptr;
    LobbyWorldMap* map = nullptr;
    engine::RectTransform* canvas = nullptr;
    std::vector<engine::Ref<engine::GameObject>> templates;

    std::map<std::int32_t, Shape> shapes;
    // 0 means no chapter has a hidden node, as test chapters count from 1.
    std::int32_t hiddenChapter = 0;
    bool refuseLoads = false;
    bool withCharacter = false;
    int memCleans = 0;
    RecordingBusyIndicator indicator;
    RecordingSounds sounds;
    std::vector<Request> requests;
    // Each entry reads file/title/message.
    std::vector<std::string> boxes;
    // The arguments (show, left) of each showMyPosButton call, in order.
    std::vector<std::pair<bool, bool>> myPos;
    RecordingTutorials tutorials;
    RecordingAccount account;
    RecordingPopups popups;
    // Counts the `true` entries of the recorded blocker calls. Shows and hides are counted apart,
    // so a test can check that they balance.
    long BlockerShows() const { return std::count(popups.blocker.begin(), popups.blocker.end(), true); }
    long BlockerHides() const { return std::count(popups.blocker.begin(), popups.blocker.end(), false); }
    int lastChapterFaults = 0;
};

}  // namespace tavor::test
