/*
 * Every test here starts from an engine reset and an empty progress table: `AddStage` fills
 * `single`, `MakeNode` builds a node under the world, and the test itself calls `Init` to bind the
 * two. The world reads the same `single` object, so progress edited by a test is what the node
 * sees. Hooks handed to the world, the nodes and the bubbles only record their arguments in the
 * fixture's vectors, which the tests then compare. Stages must be added before `Init`, because
 * that is where a node settles its first state.
 */
#pragma once
// A fresh engine with a lobby world over a hand-filled progress (normal
// stages of world 1 and 2, chapters 1 and 2), and stage nodes built as the
// node template has them: bases, three stars, base sprites per star count,
// two labels and the node's own button.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "rules/map/MapInfo.h"
#include "roles/Tutorials.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "world/WorldTestSounds.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/nodes/LobbyStageBase.h"

namespace tavor::test {

class NodeFixture : public ::testing::Test {
public:
    void SetUp() override {
        engine::Engine::ResetForTests();
        // `Logged` scans the whole log, so entries left by an earlier test could satisfy it.
        engine::Debug::Clear();
        auto& e = engine::Engine::Instance();
        world = e.CreateObject("LobbyWorld")->AddComponent<LobbyWorld>();
        LobbyWorld::Services s{.sounds = worldSoundLog,
                               .indicator = NoBusyIndicator(),
                               .player = NoPlayerData(),
                               .relogin = NoConnection().Relogin(),
                               .clock = NoClock(),
                               .tutorials = NoTutorials(),
                               .popups = NoPopups(),
                               .badges = NoNotificationBadges(),
                               .shops = NoShopDoor()};
        // The world gets a pointer to the fixture's own progress, so later edits of `stageInfo` or
        // `highestStage` need no second `SetServices`.
        s.singleGameInfo = &single;
        // The popup's entry: the map, and whether the open sound came first.
        s.openStageReadyPopup = [this](const MapInfo& map, auto) {
            // The flag is true only when the button sound is the latest world sound at the moment
            // of opening. Clearing the list afterwards keeps one tap's sound from being credited
            // to the next opening.
            opened.emplace_back(map.id, !worldSounds.empty() && worldSounds.back() == "SOUND_COMMON.SFX_Button_in01");
            worldSounds.clear();
        };
        // Only value and mask are kept; the trailing callback is dropped, so a collect request
        // gets no answer in these tests.
        s.sendCollectWorldMapReward = [this](std::int32_t value, std::int32_t mask, bool, auto) {
            collects.emplace_back(value, mask);
        };
        s.sendRefreshStageEventInfo = [](auto) {};
        world->SetServices(std::move(s));
        // Taps are ignored until this notice step is done, so it is set here for all tests; the
        // one about early taps turns it off again.
        world->SetIsOpenedDrestleNotice(true);
    }
    // gtest runs this before the fixture's members are destroyed, so the engine is reset while the
    // sounds, vectors and progress its objects refer to still exist.
    void TearDown() override { engine::Engine::ResetForTests(); }

    // A normal (sub 0) or crossway stage in the tables; `pre` names the stage
    // that leads to it.
    SingleGameInfo::StagePtr AddStage(std::int32_t main, std::int32_t sub, bool clear, std::int32_t stars = 0,
                                      std::optional<std::pair<std::int32_t, std::int32_t>> pre = std::nullopt,
                                      std::int32_t worldIndex = 1) {
        auto map = std::make_shared<MapInfo>();
        map->id = MapInfo::MakeMapID(proto::GAME_MAP_TYPE_STAGE, main, sub);
        map->mapType = proto::GAME_MAP_TYPE_STAGE;
        map->mainIndex = main;
        map->subIndex = sub;
        map->worldIndex = worldIndex;
        // Subtracting one first keeps a chapter's last stage in its own chapter. With 20 stages
        // per chapter, stage 20 gives 19 / 20 + 1 = 1 and stage 21 gives 20 / 20 + 1 = 2.
        map->chapterNumber = (main - 1) / SingleGameInfo::kStagesPerChapter + 1;
        auto stage = std::make_shared<SingleGameInfo::StageData>();
        // The same indices live in the map, the message and the stage data; all three must agree,
        // since each may be read on its own.
        stage->stage.set_mapid(map->id);
        stage->stage.set_maptype(proto::GAME_MAP_TYPE_STAGE);
        stage->stage.set_mainindex(main);
        stage->stage.set_subindex(sub);
        stage->stage.set_worldindex(worldIndex);
        stage->stage.set_chapternumber(map->chapterNumber);
        stage->stage.set_clear(clear);
        stage->stage.set_star(stars);
        stage->mainIndex = main;
        stage->subIndex = sub;
        if (pre) stage->preStageIndex = Pair<std::int32_t, std::int32_t>(pre->first, pre->second);
        stage->mapInfo = map;
        // The table and the caller share one object, so a test can change the returned stage after
        // `Init`. Adding the same main and sub index again replaces the entry.
        single.stageInfo[main][sub] = stage;
        // Only a cleared main stage with a larger number moves the highest stage; crossways never
        // do. Adding cleared 19 and then cleared 20 leaves it at 20, which some cases set back by
        // hand.
        if (clear && sub == 0 && (!single.highestStage || single.highestStage->mainIndex < main)) {
            single.highestStage = stage;
        }
        return stage;
    }

    // Plain pointers to the parts of one node. The engine owns the objects, so none may be used
    // after a reset.
    struct Node {
        LobbyStageBase* base = nullptr;
        engine::GameObject* deactive = nullptr;
        engine::GameObject* unlock = nullptr;
        engine::GameObject* normal = nullptr;
        engine::GameObject* crossroad = nullptr;
        std::vector<engine::GameObject*> stars;
        engine::Text* label = nullptr;
        engine::Text* label2 = nullptr;
        ChapterClearRewardBubble* bubble = nullptr;
    };

    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        return engine::Engine::Instance().CreateObject(name, &parent->transform());
    }

    // The node's services with the fixture's sounds and no hooks.
    LobbyStageBase::Services NodeServices() { return {.sounds = nodeSounds}; }

    Node MakeNode() { return MakeNode(NodeServices()); }
    // The returned node is started and has its button, but has no stage until the test calls
    // `Init`.
    Node MakeNode(LobbyStageBase::Services services) {
        Node n;
        auto* root = engine::Engine::Instance().CreateObject("StageBase");
        root->AddComponent<engine::Button>();
        n.deactive = Child(root, "Deactive");
        n.unlock = Child(root, "Unlock");
        n.normal = Child(root, "Normal");
        n.crossroad = Child(root, "Crossroad");
        auto* img = Child(n.normal, "ClearBase")->AddComponent<engine::Image>();
        // The node shows this template sprite again in the Current state, so it needs a name
        // distinct from the per-star sprites.
        img->sprite = engine::Sprite::Create("current");
        auto* crossImg = Child(n.crossroad, "ClearBase")->AddComponent<engine::Image>();
        n.label = Child(n.normal, "Label")->AddComponent<engine::Text>();
        n.label2 = Child(n.crossroad, "Label")->AddComponent<engine::Text>();
        auto* bubbleObj = Child(root, "Bubble");
        n.bubble = bubbleObj->AddComponent<ChapterClearRewardBubble>();
        ChapterClearRewardBubble::Services bubbleServices;
        bubbleServices.openTooltip = [this](engine::Vector3 pos, MS_FILE_TYPE type, std::string_view key, float time) {
            // The key arrives as a view, so it is copied into a string that outlives the call.
            tooltips.push_back({pos, type, std::string(key), time});
        };
        n.bubble->SetServices(std::move(bubbleServices));
        for (int i = 0; i < 3; ++i) n.stars.push_back(Child(root, "Star" + std::to_string(i)));
        // Added last so that Awake sees its parts.
        root->SetActive(false);
        n.base = root->AddComponent<LobbyStageBase>();
        n.base->deactiveObj = n.deactive;
        n.base->unlockObj = n.unlock;
        n.base->normalObj = n.normal;
        n.base->crossroadObj = n.crossroad;
        n.base->text_normal = n.label;
        n.base->text_crossroad = n.label2;
        n.base->textColor_normal = engine::Color{0.1f, 0.2f, 0.3f, 1};
        n.base->textColor_crossroad = engine::Color{0.4f, 0.5f, 0.6f, 1};
        // Indexed by star count, 0 to 3: black, red, green, blue. One colour channel is then
        // enough for a test to tell which entry was used.
        n.base->textColors_Clear = {engine::Color{0, 0, 0, 1}, engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1},
                                    engine::Color{0, 0, 1, 1}};
        n.base->clearBaseImg = img;
        n.base->clearBaseImg_Crossroad = crossImg;
        n.base->clearBaseSprite = {engine::Sprite::Create("s0"), engine::Sprite::Create("s1"),
                                   engine::Sprite::Create("s2"), engine::Sprite::Create("s3")};
        n.base->starObj = n.stars;
        n.base->labelStageNum = {n.label, n.label2};
        n.base->_rewardBubble = n.bubble;
        n.base->SetServices(std::move(services));
        // Activation waits until the fields and services are set, so the node never wakes half
        // wired.
        root->SetActive(true);
        n.base->OnStart(world);
        return n;
    }

    // Reads the image the node itself selected, main or crossway, and gives an empty string while
    // none is selected.
    static std::string ClearSpriteName(const Node& n) {
        return n.base->_clearBaseImg ? n.base->_clearBaseImg->sprite.name() : std::string();
    }

    // Compares the whole text, not a part of it.
    static bool Logged(const std::string& text) {
        for (const auto& entry : engine::Debug::Entries()) {
            if (entry.text == text) return true;
        }
        return false;
    }

    struct Tooltip {
        engine::Vector3 position;
        MS_FILE_TYPE type;
        std::string key;
        float autoClose;
    };

    // Declaration order matters here: `single` is constructed from `master`, and further down
    // `worldSoundLog` from `worldSounds`.
    GlobalMaster master{"/nonexistent/tavor-world-nodes", [] { return std::optional<std::string>(); }};
    SingleGameInfo single{master};
    LobbyWorld* world = nullptr;
    std::vector<std::pair<std::string, bool>> opened;
    std::vector<std::pair<std::int32_t, std::int32_t>> collects;
    // The world's sounds in order (see `WorldTestSounds`).
    std::vector<std::string> worldSounds;
    WorldTestSounds worldSoundLog{worldSounds};
    std::vector<Tooltip> tooltips;
    // Kept apart from the world's sounds, so a test can tell which side played a click.
    RecordingSounds nodeSounds;
};

}  // namespace tavor::test
