/*
 * Sets up a lobby whose outside effects are recorded in members that a test can read or steer.
 * SetUp runs the base fixture first, then fills the stages, builds the map and installs the
 * services, whose callbacks write into this object. A test usually sets progress with ClearUpTo,
 * starts the lobby, advances it with Step or StepUntil and answers popups with Close. Sounds and
 * coin dramas are stamped with now, which moves only in Step, so frames run by other means would
 * put the stamps out of line.
 */
#pragma once
// The lobby over a real world map: chapters 1 and 2 of world 1 (main stages
// 1..40, each leading to the next), their maps in the master data, chapter
// pieces of 20 anchors loaded at once, the player's marker, a recording
// popup stack (opened names, close by hand) and the badge-gain helper on a
// pending list of its own. Time is kept by the fixture's own steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "app/player/BadgeData.h"
#include "engine/Resources.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "ui/widgets/icons/BadgeGainHelper.h"
#include "world/lobby/LobbyFixture.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/nodes/LobbyCoin.h"
#include "world/map/nodes/LobbyFriends.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"

namespace tavor::test {

class LobbyDramaFixture : public LobbyFixture {
protected:
    static constexpr double kStep = 0.01;
    static constexpr int kStages = 40;

    // One popup that was opened. Closing it only turns open off and the entry stays in the list,
    // so popups is also the history of what was shown, in order.
    struct OpenedPopup {
        std::string name;
        std::any param;
        std::function<void(POPUP_RESULT_ID)> onClosed;
        bool open = true;
    };
    struct Sound {
        std::string key;
        double at = 0;
    };

    // The base fixture has to come first because MakeMap hangs its objects under root and world.
    // The services come last and point at members of this fixture.
    void SetUp() override {
        LobbyFixture::SetUp();
        AddStages();
        MakeMap();
        world->SetServices(DramaServices());
        BadgeGainHelper::Services badges;
        badges.pending = &pendingBadges;
        badges.collection = &badgeData;
        badges.openGainPopup = [this](BadgeGainHelper::EGainRoot root, const BadgeGainHelper::BadgeList& list,
                                      std::function<void()> onClosed) {
            badgeRoot = static_cast<int>(root);
            shownBadges = list;
            // The badge popup joins the ordinary list, so it counts as open for the stack checks,
            // and Close on its name resumes the helper. The result id is dropped because the
            // helper's callback takes none.
            popups.push_back({"PopupBadgeGainReward", {}, [onClosed](POPUP_RESULT_ID) { onClosed(); }});
        };
        badges.recordBadgeEvent = [this](BadgeGainHelper::BadgeReason reason, std::int32_t type) {
            badgeEvents.emplace_back(static_cast<int>(reason), type);
        };
        badges.flushAnalytics = [this] { ++flushes; };
        BadgeGainHelper::SetServices(badges);
    }
    void TearDown() override {
        // The helper's services are static and hold pointers into this fixture, so they are
        // emptied before the fixture goes away.
        BadgeGainHelper::SetServices({});
        LobbyFixture::TearDown();
    }

    // ---- Progress and master data ----

    static std::string Id(std::int32_t main) { return MapInfo::MakeMapID(proto::GAME_MAP_TYPE_STAGE, main, 0); }

    // Everything is cleared first because Restart runs this again on the same object; chapterStage
    // is appended to and would otherwise list each stage twice.
    void AddStages() {
        maps.clear();
        single.stageInfo.clear();
        single.chapterStage.clear();
        single.chapterInfo.clear();
        for (std::int32_t main = 1; main <= kStages; ++main) {
            auto m = std::make_shared<MapInfo>();
            m->id = Id(main);
            m->mapType = proto::GAME_MAP_TYPE_STAGE;
            m->mainIndex = main;
            m->worldIndex = 1;
            // Main indices start at 1, hence the shift before dividing. With 20 stages per
            // chapter, main 20 gives 19 / 20 + 1 = 1 and main 21 gives 20 / 20 + 1 = 2.
            m->chapterNumber = (main - 1) / SingleGameInfo::kStagesPerChapter + 1;
            m->chapterIndex = m->chapterNumber;
            // Stage 40 gets no next id, which ends the chain.
            if (main < kStages) m->nextId = {Id(main + 1)};
            maps[m->id] = m;
            auto stage = std::make_shared<SingleGameInfo::StageData>();
            stage->stage.set_mapid(m->id);
            stage->stage.set_maptype(proto::GAME_MAP_TYPE_STAGE);
            stage->stage.set_mainindex(main);
            stage->stage.set_worldindex(1);
            stage->stage.set_chapternumber(m->chapterNumber);
            stage->mainIndex = main;
            stage->mapInfo = m;
            single.stageInfo[main][0] = stage;
            single.chapterStage[m->chapterNumber].push_back(stage);
            // Only the first stage of a chapter, main 1 or 21, creates its chapter entry.
            if (!single.chapterInfo.contains(m->chapterNumber)) {
                proto::Chapter chapter;
                chapter.set_worldindex(1);
                chapter.set_chapterindex(m->chapterNumber);
                chapter.set_chapternumber(m->chapterNumber);
                single.chapterInfo[m->chapterNumber] = chapter;
            }
        }
        gameproto::MasterDataRes part;
        part.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(2);
        // The stored map data is just the id. The reader below turns those bytes back into the id
        // and looks it up in maps, so no real map format is needed, and an unknown id reads as
        // null.
        for (const auto& [id, m] : maps) (*part.mutable_mapbasedata())[id].set_mapdata(id);
        master.SaveMaster(part);
        master.SetStageMapReader([this](std::span<const std::uint8_t> bytes) -> std::shared_ptr<const MapInfo> {
            const std::string id(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            const auto it = maps.find(id);
            return it == maps.end() ? nullptr : it->second;
        });
        single.isFirstEnterWorldmapAfterLogin = false;
    }
    // Returns the shared stage record, so changes through it reach the lobby's own data. A main
    // index outside 1..40 throws from at().
    SingleGameInfo::StagePtr StageOf(std::int32_t main) const { return single.stageInfo.at(main).at(0); }

    // Stages 1..upTo cleared with `stars` each; the highest is upTo.
    void ClearUpTo(std::int32_t upTo, std::int32_t stars = 3) {
        for (std::int32_t main = 1; main <= upTo; ++main) {
            StageOf(main)->stage.set_clear(true);
            StageOf(main)->stage.set_star(stars);
        }
        single.highestStage = upTo > 0 ? StageOf(upTo) : nullptr;
    }

    // ---- Map ----

    void MakeMap() {
        auto& resources = engine::Engine::Instance().resources();
        auto* canvasObj = engine::GameObject::Create("Canvas", &root->transform());
        auto* canvas = canvasObj->AddComponent<engine::RectTransform>();
        canvas->sizeDelta = {960, 640};
        auto& hidden = resources.CreatePrototype("drama.HiddenStageBase");
        hidden.AddComponent<LobbyHiddenStageBase>();
        world->hiddenStageBaseObj = &hidden;

        auto* mapObj = engine::GameObject::Create("WorldMap", &world->transform());
        mapObj->AddComponent<engine::RectTransform>();
        map = mapObj->AddComponent<LobbyWorldMap>();
        map->canvas = canvas;
        map->chapterParentTr = &engine::GameObject::Create("Chapters", &mapObj->transform())->transform();
        map->crossroadRewardBoxParent = &engine::GameObject::Create("Boxes", &mapObj->transform())->transform();
        map->cloudParentTr = &engine::GameObject::Create("Clouds", &mapObj->transform())->transform();
        // The pool hangs from root and not from the map object, so what is parked there is not
        // part of the map's hierarchy.
        map->objectPoolTr = &engine::GameObject::Create("Pool", &root->transform())->transform();
        map->friendIconParent = &engine::GameObject::Create("Friends", &mapObj->transform())->transform();
        map->stageBaseTemplate = resources.CreatePrototype("drama.StageBase").AddComponent<LobbyStageBase>();
        map->coinTemplate = resources.CreatePrototype("drama.Coin").AddComponent<LobbyCoin>();
        map->friendIconTemplate = resources.CreatePrototype("drama.FriendIcon").AddComponent<LobbyFriends>();
        map->stageBaseEffectNormalTemplate = &resources.CreatePrototype("drama.EffectNormal");
        map->stageBaseEffectNormalTemplate->AddComponent<engine::Animator>();
        map->stageBaseEffectCrossroadTemplate = &resources.CreatePrototype("drama.EffectCrossroad");
        map->stageBaseEffectCrossroadTemplate->AddComponent<engine::Animator>();
        map->stageBaseCurrentTemplate = &resources.CreatePrototype("drama.Current");
        // At 0.01 per step this move time is 20 steps. The curve is a straight line from 0 to 1,
        // so half the time gives half the way. The four scroll times below all differ, so a
        // measured delay can be matched to one of them.
        map->moveChapterTime = 0.2f;
        map->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        map->newChapterScrollFirst = 1.0f;
        map->newChapterScrollSecond = 0.5f;
        map->nextChapterScrollFirst = 0.8f;
        map->nextChapterScrollSecond = 0.4f;
        map->character = engine::GameObject::Create("Character", &mapObj->transform())->AddComponent<LobbyCharacter>();
        auto* camera = engine::GameObject::Create("Camera", &root->transform())->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // Half of the canvas height of 640 set above.
        camera->orthographicSize = 320;
        world->worldCam = camera;
        world->worldMap = map;
        // The world and the map point at each other, and both links have to be set by hand here.
        map->world = world;

        LobbyWorldMap::Services s{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .tutorials = tutorials, .popups = NoPopups(),
            .account = NoAccount()};
        s.master = &master;
        s.singleGameInfo = &single;
        s.loadChapter = [this](std::string_view, std::string_view asset,
                               std::function<void(LobbyWorldMap::LoadedChapter)> onLoaded) {
            // The callback runs inside the load call, so the piece arrives before loadChapter
            // returns and no frame passes in between.
            onLoaded(Template(std::string(asset)));
        };
        map->SetServices(std::move(s));
    }

    // A chapter piece of 20 anchors, 100 apart, 2000 wide.
    LobbyWorldMap::LoadedChapter Template(const std::string& asset) {
        auto& proto = engine::Engine::Instance().resources().CreateDetachedPrototype(asset);
        templates.emplace_back(&proto);
        std::string stages;
        for (int i = 0; i < SingleGameInfo::kStagesPerChapter; ++i) {
            if (i) stages += ",";
            // Anchors run from -950 for i = 0 to 950 for i = 19, which leaves 50 free at each end
            // of the 2000 width.
            stages += "{\"x\":" + std::to_string(-950 + i * 100) + "}";
        }
        // layoutExtra is pasted inside the object after the stages array, so it must start with a
        // comma, and it has to be set before the chapter is loaded.
        return {&proto, "{\"width\":2000,\"startXPos\":500,\"endXPos\":-500,\"stages\":[" + stages + "]" +
                            layoutExtra + "}"};
    }

    LobbyChapter* Chapter() const { return map->CurrentChapter(); }
    // Null while the map has no current chapter. The node is looked up by the address of the stage
    // record, so it must be the record held in single.
    LobbyStageBase* Node(std::int32_t main) const {
        return Chapter() ? Chapter()->GetStageBase(StageOf(main).get()) : nullptr;
    }

    // ---- Services ----

    LobbyWorld::Services DramaServices() {
        LobbyWorld::Services s = WorldServices();
        s.openStageReadyPopup = [this](const MapInfo& m, std::function<void(POPUP_RESULT_ID)> onClosed) {
            // A ready popup is noted twice: its map id in readyPopups, and a closable entry in
            // popups under the name PopupStageReady.
            readyPopups.push_back(m.id);
            popups.push_back({"PopupStageReady", m, std::move(onClosed)});
        };
        s.openPopup = [this](std::string_view name, PopupParam param, std::function<void(POPUP_RESULT_ID)> onClosed) {
            popups.push_back({std::string(name), std::move(param), std::move(onClosed)});
        };
        s.isPopupOpen = [this](std::string_view name) { return Open(std::string(name)) != nullptr; };
        // Closed entries stay in the list, so the test is that none is open, not that the list is
        // empty. With no entries it is true.
        s.isPopupStackEmpty = [this] {
            return std::none_of(popups.begin(), popups.end(), [](const OpenedPopup& p) { return p.open; });
        };
        // The key without its group, with the time it played.
        worldSounds.onPlay = [this](std::string_view key) {
            // Cuts up to the first dot, so a key such as group.name is kept as name. Without a
            // dot, find gives npos, npos + 1 wraps to 0 and the whole key stays.
            timedSounds.push_back({std::string(key.substr(key.find('.') + 1)), now});
        };
        s.checkServiceAvailable = [this] { return serviceAvailable; };
        s.clearGainCoins = [this] { return clearGain; };
        s.resetClearGainCoins = [this] {
            clearGain = 0;
            ++gainResets;
        };
        s.addCoins = [this](std::int32_t amount, LobbyWorld::CoinDisplay display) {
            // coins takes every amount and barCoins only those shown at once. After 10 at once and
            // 5 with another display, coins has grown by 15 and barCoins by 10.
            coins += amount;
            if (display == LobbyWorld::CoinDisplay::AtOnce) barCoins += amount;
        };
        s.trackSequentialEvent = [this](std::int32_t type) { sequential.push_back(type); };
        s.playCoinAndDiamondGetDrama = [this] { coinDramas.push_back(now); };
        // Reading the reward does not use it up; it stays until clearChapterClearReward, and
        // rewardClears counts those calls.
        s.chapterClearReward = [this] { return chapterReward; };
        s.clearChapterClearReward = [this] {
            chapterReward.reset();
            ++rewardClears;
        };
        return s;
    }

    // Searches from the newest entry back, so of two open popups with one name the later is found.
    // The pointer goes into a vector and is valid only until another popup is pushed.
    OpenedPopup* Open(const std::string& name) {
        for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
            if (it->open && it->name == name) return &*it;
        }
        return nullptr;
    }
    // Closes the top open popup of `name`; false when none is open.
    bool Close(const std::string& name, POPUP_RESULT_ID result = POPUP_RESULT_ID::OK) {
        OpenedPopup* popup = Open(name);
        if (!popup) return false;
        // Marked closed before the callback runs, so a callback that asks whether the popup is
        // open or the stack is empty gets the state after closing.
        popup->open = false;
        // The callback is copied out because it may open another popup; that can move the vector's
        // storage and destroy the function while it is running.
        auto onClosed = popup->onClosed;
        if (onClosed) onClosed(result);
        return true;
    }

    // A fresh lobby over fresh progress, for tests that loop over cases.
    // Nodes with three star pieces and the anchors of the shared effects.
    void GiveNodesStarsAndAnchors() {
        LobbyStageBase* node = map->stageBaseTemplate;
        engine::Transform& nodeTr = node->gameObject().transform();
        node->effectPos_Normal = engine::GameObject::Create("EffectPos", &nodeTr);
        node->effectPos_Crossroad = engine::GameObject::Create("EffectPosCrossroad", &nodeTr);
        node->currentObjPos_Normal = engine::GameObject::Create("CurrentPos", &nodeTr);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* star = engine::GameObject::Create("Star" + std::to_string(i), &nodeTr);
            star->SetActive(false);
            node->starObj.push_back(star);
        }
    }

    // The old lobby is torn down first, then progress and records are emptied, and SetUp comes
    // last because it fills single and maps again. now is not set back, so times in a later case
    // should be compared with each other and not with zero.
    void Restart() {
        TearDown();
        single.Reset();
        single.highestStage = single.userStage = single.clearedStage = nullptr;
        single.highestStageChanged = single.isGoToNextStage = single.isGotoShopFromBonusStage = false;
        single.stagePlayed = single.dramaGetMoreStar = single.dramaHiddenStageOpen = false;
        single.clearedNewHiddenStage = single.clearedNewSubStage = false;
        single.prevStar = 0;
        readyPopups.clear();
        popups.clear();
        timedSounds.clear();
        sounds.clear();
        conditions.clear();
        indicator.clear();
        pendingBadges.clear();
        sequential.clear();
        entryChecks = 0;
        gainResets = 0;
        coinDramas.clear();
        chapterReward.reset();
        rewardClears = 0;
        SetUp();
    }

    // ---- Running ----

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Instance().RunFrames(1, kStep);
            // The clock moves after the frame, so an event is stamped with the time its frame
            // began: 0 in the first frame, 0.01 in the second.
            now += kStep;
        }
    }
    // Steps until `done` holds; false after `seconds` of steps.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
        // The condition is tested before each step, so one that already holds costs no time. It is
        // evaluated once more for the result and should therefore have no side effects. The
        // default of 30 seconds is about 3000 steps.
        for (int i = 0; i < static_cast<int>(seconds / kStep) && !done(); ++i) Step();
        return done();
    }
    // Matches the whole text of an entry, not a part of it.
    bool Logged(const std::string& text) const {
        for (const auto& e : engine::Debug::Entries())
            if (e.text == text) return true;
        return false;
    }
    // Lists the sequences in the order they were logged, taking only entries that begin with the
    // prefix and returning what follows it.
    std::vector<std::string> Sequences() const {
        std::vector<std::string> names;
        const std::string prefix = "lobby: sequence ";
        for (const auto& e : engine::Debug::Entries())
            if (e.text.rfind(prefix, 0) == 0) names.push_back(e.text.substr(prefix.size()));
        return names;
    }
    // Pass the key without its group, as it was stored. The list is empty if the sound was not
    // played.
    std::vector<double> SoundTimes(const std::string& key) const {
        std::vector<double> at;
        for (const Sound& s : timedSounds)
            if (s.key == key) at.push_back(s.at);
        return at;
    }

    // Wakes the lobby and runs the controller's start over the map; the
    // sequence it chooses runs on.
    void StartLobby() {
        WakeWithoutStart();
        // The controller's start is launched by hand after the wake-up, and its task then advances
        // with the steps.
        world->StartTask(world->OnStart(scene));
    }
    // Starts the lobby and waits for the map to show the player's chapter.
    void StartLobbyAndFocus() {
        StartLobby();
        // A failed ASSERT returns from this helper only, and the calling test goes on unless it
        // checks for a fatal failure. Chapter() is tested first because it is null until the map
        // has one.
        ASSERT_TRUE(StepUntil([this] { return Chapter() && Chapter()->IsInitComplete(); }, 10));
    }

    // The same MapInfo objects are held by the stages in single, so a change to one is seen from
    // both sides.
    std::map<std::string, std::shared_ptr<MapInfo>> maps;
    LobbyWorldMap* map = nullptr;
    std::vector<engine::Ref<engine::GameObject>> templates;
    std::vector<OpenedPopup> popups;
    std::vector<Sound> timedSounds;
    double now = 0;
    bool serviceAvailable = true;
    // Another name for the flag in the base fixture's tutorials; writing it changes what the
    // lobby's services see.
    bool& tutorialsHidden = tutorials.hidden;
    std::int32_t clearGain = 0;
    int gainResets = 0;
    std::int32_t barCoins = 0;
    std::vector<std::int32_t> sequential;
    BadgeGainHelper::BadgeList pendingBadges;
    BadgeData badgeData;
    BadgeGainHelper::BadgeList shownBadges;
    // Stays -1 until a badge popup is opened.
    int badgeRoot = -1;
    std::vector<std::pair<int, std::int32_t>> badgeEvents;
    int flushes = 0;
    // Appended to every chapter piece's layout (",\"flag\":0" and such).
    std::string layoutExtra;
    std::vector<double> coinDramas;
    std::optional<proto::RewardData> chapterReward;
    int rewardClears = 0;
};

}  // namespace tavor::test
