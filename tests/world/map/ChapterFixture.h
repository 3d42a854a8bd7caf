/*
 * Gives map tests a wired but otherwise empty lobby, in which stage progress and chapters are
 * filled in by hand. SetUp resets the engine and the progress, then makes the world, the map and
 * the node pools. A test next adds stages to `single`, builds a chapter from a layout, and steps
 * frames until its initialisation is done. The raw pointers lead to objects made in the engine, so
 * a second SetUp replaces them all and any chapter or node kept from before is no longer valid.
 */
#pragma once
// A fresh engine with a lobby world and a map view (node, coin and friend
// icon pools, the shared effects), a hand-filled progress of world 1 as the
// sample master maps have it (chapter 1: "1-1-0".."1-4-0" with the crossway
// "1-2-1" behind "1-2-0"; chapter 2: "1-21-0"; hidden "2-20-0"), and chapters
// built by the layout builder from the sample layouts.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TavorSourceDir.h"
#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "foundation/containers/Pool.h"
#include "rules/map/MapInfo.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/ChapterLayout.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyCoin.h"
#include "world/map/nodes/LobbyFriends.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/WorldTestSounds.h"

namespace tavor::test {

class ChapterFixture : public ::testing::Test {
public:
    void SetUp() override {
        // Comes first, because everything below is created in this engine instance and a later
        // reset would take it away again.
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        ResetProgress();
        sounds.clear();
        auto& e = engine::Engine::Instance();
        world = e.CreateObject("LobbyWorld")->AddComponent<LobbyWorld>();
        LobbyWorld::Services s{.sounds = worldSounds,
                               .indicator = NoBusyIndicator(),
                               .player = player,
                               .relogin = NoConnection().Relogin(),
                               .clock = NoClock(),
                               .tutorials = NoTutorials(),
                               .popups = NoPopups(),
                               .badges = NoNotificationBadges(),
                               .shops = NoShopDoor()};
        s.singleGameInfo = &single;
        // Generic lambdas that take any arguments and do nothing, so popups and requests end here.
        s.openStageReadyPopup = [](auto&&...) {};
        s.sendCollectWorldMapReward = [](auto&&...) {};
        s.sendRefreshStageEventInfo = [](auto&&...) {};
        world->SetServices(std::move(s));
        world->SetIsOpenedDrestleNotice(true);

        map = e.CreateObject("WorldMap")->AddComponent<LobbyWorldMap>();
        // The map gets silent sounds while the world records its own, so `sounds` holds only what
        // was played through the world.
        LobbyWorldMap::Services ms{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .tutorials = NoTutorials(), .popups = NoPopups(),
            .account = NoAccount()};
        ms.master = &master;
        ms.singleGameInfo = &single;
        // Drops the callback, so the map never receives a chapter by loading. Tests build theirs
        // and pass it to the map themselves.
        ms.loadChapter = [](std::string_view, std::string_view, std::function<void(LobbyWorldMap::LoadedChapter)>) {};
        map->SetServices(std::move(ms));
        // World and map refer to each other, and both directions have to be set.
        map->world = world;
        world->worldMap = map;
        map->objectPoolTr = &e.CreateObject("Pool")->transform();
        map->cloudParentTr = &e.CreateObject("Clouds")->transform();
        map->crossroadRewardBoxParent = &e.CreateObject("Boxes")->transform();
        map->friendIconParent = &e.CreateObject("FriendIcons")->transform();
        chapters = &e.CreateObject("Chapters")->transform();

        engine::Transform* templates = &e.CreateObject("Templates")->transform();
        // The templates hang under an inactive parent, which keeps them out of the running scene
        // while the pools use them as patterns.
        templates->gameObject().SetActive(false);
        nodeTemplate = MakeNodeTemplate(templates);
        // The pool takes its template and objectPoolTr here, so both must exist by now.
        map->stageBasePool = std::make_unique<Pool<LobbyStageBase>>(nodeTemplate, map->objectPoolTr, 8);
        coinTemplate = e.CreateObject("Coin", templates)->AddComponent<LobbyCoin>();
        map->lobbyCoinPool = std::make_unique<Pool<LobbyCoin>>(coinTemplate, map->objectPoolTr, 4);
        auto* friendObj = e.CreateObject("FriendIcon", templates);
        friendTemplate = friendObj->AddComponent<LobbyFriends>();
        friendTemplate->imgProfileBack = e.CreateObject("Back", &friendObj->transform());
        friendTemplate->imgOutline = e.CreateObject("Outline", &friendObj->transform());
        map->friendIconPool = std::make_unique<Pool<LobbyFriends>>(friendTemplate, map->objectPoolTr, 4);
        map->_stageBaseEffect_Normal = e.CreateObject("EffectNormal", map->objectPoolTr)->AddComponent<engine::Animator>();
        map->_stageBaseEffect_Crossroad =
            e.CreateObject("EffectCrossroad", map->objectPoolTr)->AddComponent<engine::Animator>();
        map->_stageBaseCurrent_Normal = e.CreateObject("CurrentNormal", map->objectPoolTr);
    }
    // The engine is a single shared instance. Without this reset, objects of one test would still
    // be there in the next.
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Tests that loop over cases call SetUp again: the progress starts empty.
    void ResetProgress() {
        // `single` lives as long as the fixture, not as long as one SetUp. Left uncleared,
        // chapterStage would gain a second set of stages with every case.
        single.stageInfo.clear();
        single.hiddenStageInfo.clear();
        single.chapterStage.clear();
        single.chapterInfo.clear();
        single.worldInfo.clear();
        single.worldCoin = 0;
        single.chapterClearGainCoin = 0;
        // AddStage only ever raises this. A case that clears up to 40 followed by one that clears
        // up to 10 would otherwise keep the old stage 40.
        single.highestStage = nullptr;
        single.userStage = nullptr;
        single.clearedStage = nullptr;
        single.questionBoxStageId.clear();
        single.highestStageChanged = false;
        single.dramaHiddenStageOpen = false;
        single.clearedNewStage = false;
        single.clearedNewHiddenStage = false;
    }

    // The positions are plain child objects, just enough for nodes to have somewhere to attach
    // effects and icons.
    static LobbyStageBase* MakeNodeTemplate(engine::Transform* parent) {
        auto& e = engine::Engine::Instance();
        auto* root = e.CreateObject("StageBase", parent);
        root->AddComponent<engine::Button>();
        auto* base = root->AddComponent<LobbyStageBase>();
        base->effectPos_Normal = e.CreateObject("EffectPos", &root->transform());
        base->effectPos_Crossroad = e.CreateObject("EffectPosCrossroad", &root->transform());
        base->currentObjPos_Normal = e.CreateObject("CurrentPos", &root->transform());
        base->friendIconParent = &e.CreateObject("FriendIconPos", &root->transform())->transform();
        return base;
    }

    // Builds the same stage twice over, as master data (MapInfo) and as the player's progress,
    // with matching ids and indices, then files it in `single`. The returned pointer is the filed
    // object, so a test can still change it.
    SingleGameInfo::StagePtr AddStage(std::int32_t main, std::int32_t sub, std::vector<std::string> next, bool clear,
                                      std::int32_t stars = 3,
                                      std::optional<std::pair<std::int32_t, std::int32_t>> pre = std::nullopt,
                                      proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
        auto m = std::make_shared<MapInfo>();
        m->id = MapInfo::MakeMapID(type, main, sub);
        m->mapType = type;
        m->mainIndex = main;
        m->subIndex = sub;
        m->worldIndex = 1;
        // Subtracting 1 first keeps a chapter's last stage in its own chapter: with 20 stages
        // each, main 20 gives 19 / 20 + 1 = 1 and main 21 gives 20 / 20 + 1 = 2. Other map types
        // are put in chapter 2.
        m->chapterNumber = type == proto::GAME_MAP_TYPE_STAGE ? (main - 1) / SingleGameInfo::kStagesPerChapter + 1 : 2;
        m->nextId = std::move(next);
        if (type == proto::GAME_MAP_TYPE_STAGE) m->worldRelationType = proto::WORLD_RELATION_TYPE_LAST_CHAPTER;
        auto stage = std::make_shared<SingleGameInfo::StageData>();
        stage->stage.set_mapid(m->id);
        stage->stage.set_maptype(type);
        stage->stage.set_mainindex(main);
        stage->stage.set_subindex(sub);
        stage->stage.set_worldindex(1);
        stage->stage.set_chapternumber(m->chapterNumber);
        stage->stage.set_clear(clear);
        // An uncleared stage has 0 stars whatever `stars` says.
        stage->stage.set_star(clear ? stars : 0);
        stage->mainIndex = main;
        stage->subIndex = sub;
        if (pre) stage->preStageIndex = Pair<std::int32_t, std::int32_t>(pre->first, pre->second);
        stage->mapInfo = m;
        // Hidden stages are filed by main index alone. They join no chapter list, create no
        // chapter and never count as the highest stage.
        if (type == proto::GAME_MAP_TYPE_HIDDEN_STAGE) {
            single.hiddenStageInfo[main] = stage;
            return stage;
        }
        // A second stage with the same indices replaces the first here but is appended to
        // chapterStage below, so each stage should be added once.
        single.stageInfo[main][sub] = stage;
        single.chapterStage[m->chapterNumber].push_back(stage);
        // The first stage of a chapter creates its entry and later ones leave it as it is.
        if (!single.chapterInfo.contains(m->chapterNumber)) {
            proto::Chapter chapter;
            chapter.set_worldindex(1);
            chapter.set_chapternumber(m->chapterNumber);
            single.chapterInfo.emplace(m->chapterNumber, chapter);
        }
        // Only cleared main stages count, and the greatest main index wins whatever the order of
        // the calls: 4 followed by 2 leaves 4.
        if (clear && sub == 0 && (!single.highestStage || single.highestStage->mainIndex < main)) {
            single.highestStage = stage;
        }
        return stage;
    }

    // World 1 as the sample master maps: cleared up to (main) `clearedUpTo`,
    // the crossway "1-2-1" cleared when `crossCleared`.
    void AddWorldOne(std::int32_t clearedUpTo, bool crossCleared = false) {
        // With clearedUpTo 3, stages 1 to 3 are cleared, 4 and 21 are not, and the highest stage
        // is 3.
        AddStage(1, 0, {"1-2-0"}, clearedUpTo >= 1);
        AddStage(2, 0, {"1-3-0", "1-2-1"}, clearedUpTo >= 2, 3, std::pair(1, 0));
        // Cleared by its own flag, apart from clearedUpTo. With sub index 1 it can't become the
        // highest stage.
        AddStage(2, 1, {"1-3-0"}, crossCleared, 3, std::pair(2, 0));
        AddStage(3, 0, {"1-4-0"}, clearedUpTo >= 3, 3, std::pair(2, 0));
        // Leads straight on to 21, the first stage of chapter 2, so this chapter 1 has only four
        // main stages.
        AddStage(4, 0, {"1-21-0"}, clearedUpTo >= 4, 3, std::pair(3, 0));
        AddStage(21, 0, {}, clearedUpTo >= 21, 3, std::pair(4, 0));
        AddStage(20, 0, {}, false, 3, std::nullopt, proto::GAME_MAP_TYPE_HIDDEN_STAGE);
    }

    static std::string ReadSource(const std::string& relative) {
        // A file that can't be opened gives an empty string here, not an error.
        std::ifstream in(std::string(TAVOR_SOURCE_DIR) + "/" + relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static engine::GameObject* MakeChapterTemplate(std::int32_t n) {
        auto& e = engine::Engine::Instance();
        auto* root = e.CreateObject("Chapter" + std::to_string(n));
        for (const char* name : {"Paint", "Clean", "PaintSky", "CleanSky", "GradientSky", "PaintSkyFront",
                                 "PaintSkyFrontGradient", "PaintSkyBackGradient", "CleaningEffect"}) {
            e.CreateObject(name, &root->transform());
        }
        // Whoever builds from the template has to activate the result, as Build does.
        root->SetActive(false);
        return root;
    }

    // Chapter n built from a layout text (the sample's when none).
    LobbyChapter* Build(std::int32_t n, std::optional<std::string> layoutText = std::nullopt) {
        const std::string text = layoutText ? *layoutText
                                            : ReadSource("resources/content/worldmap.world1/chapter" +
                                                         std::to_string(n) + ".layout.json");
        std::string error;
        const auto layout = ChapterLayout::Parse(text, &error);
        // EXPECT reports the parser's message but doesn't stop, and ASSERT can't be used in a
        // function that returns a value. Hence the null return that follows.
        EXPECT_TRUE(layout) << error;
        if (!layout) return nullptr;
        LobbyChapter* chapter = BuildChapter(MakeChapterTemplate(n), *layout, chapters);
        if (chapter) chapter->gameObject().SetActive(true);
        return chapter;
    }

    void Frame() { engine::Engine::Instance().Frame(1.0 / 30.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Runs the chapter's initialisation to its end (bounded).
    bool RunInit(LobbyChapter* chapter, std::int32_t n, int maxFrames = 200) {
        // The state is checked before each frame, so an initialisation that ends inside Start
        // costs no frame. 200 frames are about 6.7 s of engine time, after which the result is
        // false.
        engine::Engine::Instance().tasks().Start(chapter->Init(world, n, nullptr));
        for (int i = 0; i < maxFrames && !chapter->IsInitComplete(); ++i) Frame();
        return chapter->IsInitComplete();
    }

    LobbyStageBase* Node(LobbyChapter* chapter, const std::string& mapId) { return chapter->GetStageBase(mapId); }

    // Points at a path meant not to exist and a source that returns nothing, so tests rely on the
    // stages they add. Declared before `single`, which is constructed from it.
    GlobalMaster master{"/nonexistent/tavor-world-chapter", [] { return std::optional<std::string>(); }};
    SingleGameInfo single{master};
    LobbyWorld* world = nullptr;
    LobbyWorldMap* map = nullptr;
    engine::Transform* chapters = nullptr;
    LobbyStageBase* nodeTemplate = nullptr;
    LobbyCoin* coinTemplate = nullptr;
    LobbyFriends* friendTemplate = nullptr;
    // The world's sounds in order (see `WorldTestSounds`).
    std::vector<std::string> sounds;
    // Constructed from `sounds`, so it has to be declared after it.
    WorldTestSounds worldSounds{sounds};
    // The wallet the chapter's coin analytics reads.
    RecordingPlayerData player;
};

}  // namespace tavor::test
