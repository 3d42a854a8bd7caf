// The lobby after a stage, continued: the hidden stage opening and clear,
// the move to the next chapter and to the next world, the crossway reward
// box and the chapter-clear rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "popups/rewards/PopupChapterClearRewardItem.h"
#include "popups/rewards/PopupCrosswayReward.h"
#include "popups/rewards/PopupOpenNotices.h"
#include "world/lobby/LobbyDramaFixture.h"
#include "world/map/chapters/LobbyPipe.h"

namespace tavor::test {
namespace {

// These names are matched exactly. AddGatesCloudAndAnimations registers them on the character, and
// CharacterClips reads them back from the recorded calls, so a rename must reach both.
constexpr const char* kClipIn = "AN_WorldMap_Profile_In";
constexpr const char* kClipOut1 = "AN_WorldMap_Profile_Out_01";
constexpr const char* kClipOut2 = "AN_WorldMap_Profile_Out_02";

// Adds hidden-node stars, gate and cloud prototypes and readers for recorded sounds and clips to
// the shared fixture. A test first fills `single`, `layoutExtra` and any prototypes, then calls
// StartLobby and steps time until Ended. Tests that loop over cases call Restart between them and
// then set up again from the start.
class LobbyDramaMoreTest : public LobbyDramaFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the star loop below reads
        // world->hiddenStageBaseObj.
        LobbyDramaFixture::SetUp();
        GiveNodesStarsAndAnchors();
        // The hidden node's three stars.
        auto* hidden = world->hiddenStageBaseObj->GetComponent<LobbyHiddenStageBase>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* star =
                engine::GameObject::Create("HiddenStar" + std::to_string(i), &world->hiddenStageBaseObj->transform());
            // The stars begin inactive, so a test can tell which ones a clear switched on: a
            // two-star clear must leave stars 0 and 1 active and star 2 inactive.
            star->SetActive(false);
            hidden->starObj.push_back(star);
        }
    }

    // Stays true once the first sequence has reached its entry check. Tests that run a second
    // sequence in the same lobby therefore wait for entryChecks to reach 2 instead.
    bool Ended() const { return entryChecks > 0; }
    // Keeps the condition handler in the tutorial test from starting the tutorial again once it
    // has been finished.
    bool tutorialDone = false;
    // The popup stack counts blocker requests: each show needs its hide.
    int BlockerShares() const {
        // Adds 1 for a show and subtracts 1 for a hide, so the result is the number of shows still
        // open: show, show, hide gives 1. Zero at the end of a sequence means the requests are
        // balanced, while a negative value would mean a hide without its show.
        int shares = 0;
        for (const bool shown : popupBlocker) shares += shown ? 1 : -1;
        return shares;
    }

    // Prepares the lobby as it is right after `main` was won for the first time. With main 20,
    // ClearUpTo is given 19 and stage 20 is then marked by hand, because its star count may
    // differ. The highest, current and cleared stage all point to the same record. isGoToNextStage
    // is left alone, so a test that wants the move to the next stage sets it itself. StageOf(main)
    // must exist, as it is dereferenced.
    void FirstClear(std::int32_t main, std::int32_t stars) {
        ClearUpTo(main - 1);
        StageOf(main)->stage.set_clear(true);
        StageOf(main)->stage.set_star(stars);
        single.highestStage = StageOf(main);
        single.userStage = StageOf(main);
        single.clearedStage = StageOf(main);
        single.highestStageChanged = true;
        single.stagePlayed = true;
    }

    // The world's hidden stage, cleared with `stars`.
    void AddHiddenStage(std::int32_t stars) {
        auto m = std::make_shared<MapInfo>();
        // The same id goes into the map info and the stage message, so that both describe one
        // stage. Chapter number 2 places it in the chapter that the hidden-stage tests open with
        // userStage at stage 40.
        m->id = MapInfo::MakeMapID(proto::GAME_MAP_TYPE_HIDDEN_STAGE, 1, 0);
        m->mapType = proto::GAME_MAP_TYPE_HIDDEN_STAGE;
        m->mainIndex = 1;
        m->worldIndex = 1;
        m->chapterNumber = 2;
        auto stage = std::make_shared<SingleGameInfo::StageData>();
        stage->stage.set_mapid(m->id);
        stage->stage.set_maptype(proto::GAME_MAP_TYPE_HIDDEN_STAGE);
        stage->stage.set_clear(true);
        stage->stage.set_star(stars);
        stage->mainIndex = 1;
        stage->mapInfo = m;
        // The key 1 equals both the world index and the main index set above, so changing one of
        // those numbers means checking this key too.
        single.hiddenStageInfo[1] = stage;
    }

    static engine::Animation* AddAnimation(engine::GameObject& obj, const std::vector<std::string>& clips,
                                           double length) {
        auto* anim = obj.AddComponent<engine::Animation>();
        // Automatic play is off, so the calls recorded on the component come from explicit
        // requests and not from the object being activated.
        anim->playAutomatically = false;
        for (const std::string& name : clips) anim->AddClip(engine::AnimationClip{name, length, false});
        return anim;
    }

    // Gates with a place for the character and a dust effect, a cloud, and
    // a character whose animations take 0.3 s.
    void AddGatesCloudAndAnimations() {
        auto& resources = engine::Engine::Instance().resources();
        // One pass builds the entry gate and the other the exit gate. They are alike apart from
        // the prototype name and the world field that receives the pipe.
        for (const bool in : {true, false}) {
            engine::GameObject& proto = resources.CreatePrototype(in ? "drama.GateIn" : "drama.GateOut");
            auto* pipe = proto.AddComponent<LobbyPipe>();
            pipe->characterParent = &engine::GameObject::Create("CharacterParent", &proto.transform())->transform();
            pipe->effect_dust = engine::GameObject::Create("Dust", &proto.transform());
            pipe->animator = AddAnimation(proto, {"AN_WorldMap_Gate_Creation"}, 0.3);
            (in ? world->gate_in : world->gate_out) = pipe;
        }
        engine::GameObject& cloud = resources.CreatePrototype("drama.Cloud");
        engine::GameObject* cloudBody = engine::GameObject::Create("Body", &cloud.transform());
        engine::Animation* lift = AddAnimation(*cloudBody, {"AN_Cloud_Out"}, 0.5);
        // AddAnimation only adds clips to the component. The cloud also gets one set as its clip,
        // with the same name and the same 0.5 s length.
        lift->SetClip(engine::AnimationClip{"AN_Cloud_Out", 0.5, false});
        world->cloud = &cloud;
        map->character->anim = AddAnimation(map->character->gameObject(),
                                            {"AN_WorldMap_Profile_Idle", kClipIn, kClipOut1, kClipOut2}, 0.3);
        // This replaces the whole of layoutExtra and does not append to it. A test that wants
        // other anchors has to assign its own text after this call, as the pipe test does to leave
        // out gateIn.
        layoutExtra = ",\"gateIn\":-990,\"gateOut\":990";
    }

    // The lobby sounds of the given keys, in the order played.
    std::vector<std::string> SoundsOf(const std::vector<std::string>& keys) const {
        // The order of `keys` has no effect, as the result follows timedSounds. A key that was not
        // played is simply absent, so listing one in the filter but not in the expected result
        // also checks that it stayed silent.
        std::vector<std::string> out;
        for (const Sound& s : timedSounds)
            if (std::find(keys.begin(), keys.end(), s.key) != keys.end()) out.push_back(s.key);
        return out;
    }
    // The character's clips in the order played; showing the character
    // replays its last clip, so repeats count once.
    std::vector<std::string> CharacterClips() const {
        std::vector<std::string> out;
        for (const auto& call : map->character->anim->calls())
            if (call.kind == engine::AnimationCall::Kind::Play && call.name != "AN_WorldMap_Profile_Idle" &&
                (out.empty() || out.back() != call.name))
                out.push_back(call.name);
        return out;
    }
};

// ---- Hidden stage ----

TEST_F(LobbyDramaMoreTest, AReplayThatOpensTheHiddenStageScrollsThereThenOpensIt) {
    // This layout entry gives the chapter its hidden node. Without it HiddenStageBase() is null,
    // which the second half of the hidden-clear test relies on.
    layoutExtra = ",\"flag\":0";
    ClearUpTo(40, 3);
    StageOf(38)->stage.set_star(3);
    // Stage 38 now has three stars and had two before, a gain of one that agrees with
    // dramaGetMoreStar. The player's stage is 40, so 38 counts as a replay.
    single.prevStar = 2;
    single.clearedStage = StageOf(38);
    single.userStage = StageOf(40);
    single.dramaGetMoreStar = true;
    single.dramaHiddenStageOpen = true;
    // Set on purpose, to show at the end that the hidden opening uses up this request and no ready
    // popup appears.
    single.isGoToNextStage = true;
    single.stagePlayed = true;
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return Open(PopupNameOf<PopupOpenHidden>()) != nullptr; }, 30));
    ASSERT_NE(Chapter(), nullptr);
    EXPECT_EQ(Chapter()->ChapterNumber(), 2);
    LobbyHiddenStageBase* hidden = Chapter()->HiddenStageBase();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(SoundTimes("SFX_Item_Get01").size(), 1u);
    // Nothing opens while the notice is up.
    Step(100);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(hidden->state, LobbyHiddenStageBase::State::Disabled);
    EXPECT_TRUE(single.dramaHiddenStageOpen);

    const float before = map->transform().localPosition.x;
    const float target = map->Dragging()->GetFocusPos(&hidden->transform()).x;
    // The scroll has to be longer than the 1.0 tolerance used below, otherwise the position check
    // would pass without any movement.
    ASSERT_GT(std::fabs(target - before), 1.0f);
    ASSERT_TRUE(Close(PopupNameOf<PopupOpenHidden>(), POPUP_RESULT_ID::OK));

    // The opening follows the scroll: 0.1 s, then the node's 0.2 s.
    double scrolled = -1;
    double activated = -1;
    // Holds the lowest share count seen until activation. It starts at 1 and can only go down, so
    // a final value of at least 1 means the block did not lapse at any sampled step.
    int leastShares = 1;
    for (int i = 0; i < 3000 && !Ended(); ++i) {
        Step();
        // The end of the scroll is the first step on which the map has no tweener or a disabled
        // one. Activation is sampled in the same loop, so both times are accurate to one step.
        if (scrolled < 0 && !(map->Tweener() && map->Tweener()->isActiveAndEnabled())) scrolled = now;
        if (activated < 0 && hidden->state == LobbyHiddenStageBase::State::Activated) activated = now;
        // The screen stays blocked from the close to the opening.
        if (activated < 0) leastShares = std::min(leastShares, BlockerShares());
    }
    EXPECT_GE(leastShares, 1);
    ASSERT_TRUE(Ended());
    ASSERT_GE(scrolled, 0);
    ASSERT_GE(activated, 0);
    EXPECT_NEAR(map->transform().localPosition.x, target, 1.0f);
    // The two waits add up to 0.1 + 0.2 = 0.3 s. Two steps are allowed off because each of the two
    // times is read only after a step.
    EXPECT_GE(activated - scrolled, 0.3 - 2 * kStep);
    EXPECT_FALSE(single.dramaHiddenStageOpen);
    // The opening took the next stage's place.
    EXPECT_TRUE(readyPopups.empty());
    // The request set before the start has been dropped, not left waiting for a later visit to the
    // lobby.
    EXPECT_FALSE(single.isGoToNextStage);
    EXPECT_EQ(scene->InputBlockCount, 0);
    EXPECT_EQ(BlockerShares(), 0);
}

// Runs OnHiddenStageOpen directly for each pairing of request and close result. With a scroll
// requested, OK and EXIT move the map while FORCE leaves it in place. Without the request even OK
// does not scroll.
TEST_F(LobbyDramaMoreTest, TheHiddenOpeningScrollsOnlyWhenAskedAndClosedByThePlayer) {
    struct Case {
        bool scrollToBase;
        POPUP_RESULT_ID result;
        bool scrolls;
    };
    bool first = true;
    for (const Case c : {Case{true, POPUP_RESULT_ID::OK, true}, Case{true, POPUP_RESULT_ID::EXIT, true},
                         Case{true, POPUP_RESULT_ID::FORCE, false}, Case{false, POPUP_RESULT_ID::OK, false}}) {
        SCOPED_TRACE(std::string(c.scrollToBase ? "scroll " : "stay ") + std::to_string(static_cast<int>(c.result)));
        // The first case uses the state SetUp has just made, and later ones need a fresh lobby.
        // Restart comes before the settings so that each case is configured on the new state.
        if (!first) Restart();
        first = false;
        layoutExtra = ",\"flag\":0";
        ClearUpTo(40, 3);
        single.userStage = StageOf(40);
        single.dramaHiddenStageOpen = true;
        StartLobby();
        // stagePlayed is not set in this test. The lobby's own start reaches the first entry check
        // with the opening still pending, and the task started below supplies the second.
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 20));
        LobbyHiddenStageBase* hidden = Chapter()->HiddenStageBase();
        ASSERT_NE(hidden, nullptr);

        world->StartTask(world->OnHiddenStageOpen(c.scrollToBase));
        ASSERT_TRUE(StepUntil([this] { return Open(PopupNameOf<PopupOpenHidden>()) != nullptr; }, 5));
        const float before = map->transform().localPosition.x;
        const float target = map->Dragging()->GetFocusPos(&hidden->transform()).x;
        ASSERT_GT(std::fabs(target - before), 1.0f);
        ASSERT_TRUE(Close(PopupNameOf<PopupOpenHidden>(), c.result));
        ASSERT_TRUE(StepUntil([this] { return entryChecks == 2; }, 20));
        // Both outcomes are checked against positions read before the close. Since these differ by
        // more than 1.0, one position cannot satisfy both expectations.
        EXPECT_NEAR(map->transform().localPosition.x, c.scrolls ? target : before, 1.0f);
        // Any close opens the stage.
        EXPECT_EQ(hidden->state, LobbyHiddenStageBase::State::Activated);
        EXPECT_FALSE(single.dramaHiddenStageOpen);
        EXPECT_EQ(scene->InputBlockCount, 0);
    }

    // Without a pending opening it ends at once.
    Restart();
    layoutExtra = ",\"flag\":0";
    ClearUpTo(40, 3);
    single.userStage = StageOf(40);
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 20));
    // No flag is pending here, so a single step is enough: no popup and no sound, yet the entry
    // check still runs and brings the count to 2.
    world->StartTask(world->OnHiddenStageOpen(true));
    Step();
    EXPECT_EQ(entryChecks, 2);
    EXPECT_EQ(Open(PopupNameOf<PopupOpenHidden>()), nullptr);
    EXPECT_TRUE(SoundTimes("SFX_Item_Get01").empty());
}

TEST_F(LobbyDramaMoreTest, AHiddenStageClearPlaysItsStarsAndDropsTheNextStage) {
    layoutExtra = ",\"flag\":0";
    AddHiddenStage(2);
    ClearUpTo(40, 3);
    single.userStage = StageOf(40);
    single.clearedNewHiddenStage = true;
    single.isGoToNextStage = true;
    single.stagePlayed = true;
    StartLobby();
    // Waits for the node to enter its clear state, so that the time measured below leaves out the
    // start of the lobby.
    ASSERT_TRUE(StepUntil(
        [this] {
            return Chapter() && Chapter()->HiddenStageBase() &&
                   Chapter()->HiddenStageBase()->state == LobbyHiddenStageBase::State::DramaClear;
        },
        20));
    const double began = now;
    LobbyHiddenStageBase* hidden = Chapter()->HiddenStageBase();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 20));
    EXPECT_EQ(Sequences(), std::vector<std::string>{"OnHiddenStageClear"});
    // 1 s, then 0.3 s a star.
    EXPECT_NEAR(now - began, 1.0 + 2 * 0.3, 3 * kStep);
    EXPECT_EQ(hidden->state, LobbyHiddenStageBase::State::Cleared);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(hidden->starObj[i]->activeSelf(), i < 2) << i;
    EXPECT_FALSE(single.clearedNewHiddenStage);
    EXPECT_FALSE(single.isGoToNextStage);
    EXPECT_TRUE(readyPopups.empty());
    EXPECT_EQ(conditions.back(), "WorldMapStay");
    EXPECT_EQ(scene->InputBlockCount, 0);
    EXPECT_EQ(BlockerShares(), 0);

    // A chapter without the hidden node: the flags are still cleared.
    Restart();
    // Removes the layout entry that creates the hidden node. The sequence still has to run and
    // release its blocks, since otherwise the flags would remain set and the lobby would stay
    // locked.
    layoutExtra.clear();
    ClearUpTo(40, 3);
    single.userStage = StageOf(40);
    single.clearedNewHiddenStage = true;
    single.isGoToNextStage = true;
    single.stagePlayed = true;
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 20));
    EXPECT_EQ(Chapter()->HiddenStageBase(), nullptr);
    EXPECT_EQ(Sequences(), std::vector<std::string>{"OnHiddenStageClear"});
    EXPECT_FALSE(single.clearedNewHiddenStage);
    EXPECT_FALSE(single.isGoToNextStage);
    EXPECT_TRUE(readyPopups.empty());
    EXPECT_EQ(scene->InputBlockCount, 0);
    EXPECT_EQ(BlockerShares(), 0);
}

// ---- Next chapter, next world ----

TEST_F(LobbyDramaMoreTest, TheSecondHalfOfChapterOneMovesOnToChapterTwo) {
    AddGatesCloudAndAnimations();
    // Stage 20 is the last one of chapter 1 and 21 the first of chapter 2, so this clear ends the
    // chapter.
    FirstClear(20, 3);
    single.isGoToNextStage = true;
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 120));
    EXPECT_EQ(Sequences(), std::vector<std::string>{"OnChapterClear"});
    ASSERT_NE(Chapter(), nullptr);
    EXPECT_EQ(Chapter()->ChapterNumber(), 2);
    // The whole-chapter cleaning of chapter 1, then chapter 2 opening.
    EXPECT_EQ(sequential, (std::vector<std::int32_t>{35, 38}));
    // No pipes within a world; the cloud lifts between the move and the
    // target's light.
    EXPECT_EQ(SoundsOf({"Thumbnail_In", "Pipe_InOut", "NewMap1", "NewMap2", "Base_Light", "Thumbnail_Appear"}),
              (std::vector<std::string>{"Base_Light", "NewMap1", "NewMap2", "Base_Light", "Thumbnail_Appear"}));
    ASSERT_NE(Chapter()->CloudAnimation(), nullptr);
    const auto& cloudCalls = Chapter()->CloudAnimation()->calls();
    EXPECT_TRUE(std::any_of(cloudCalls.begin(), cloudCalls.end(),
                            [](const auto& c) { return c.kind == engine::AnimationCall::Kind::Play; }));
    // The character lands on stage 21 and its ready popup opens.
    ASSERT_NE(single.userStage, nullptr);
    EXPECT_EQ(single.userStage->stage.mapid(), Id(21));
    ASSERT_NE(Node(21), nullptr);
    EXPECT_EQ(map->character->transform().position().x, Node(21)->transform().position().x);
    EXPECT_EQ(map->character->transform().parent(), &map->transform());
    // One clip only, the one for coming out on the target. The move between worlds plays five,
    // because the character also goes through two pipes.
    EXPECT_EQ(CharacterClips(), std::vector<std::string>{kClipOut2});
    EXPECT_EQ(readyPopups, std::vector<std::string>{Id(21)});
    EXPECT_FALSE(single.isGoToNextStage);
    EXPECT_FALSE(world->dramaChapterClear);
    EXPECT_FALSE(world->dramaWorldUnlock);
    EXPECT_EQ(conditions.back(), "WorldMapStay");
    EXPECT_EQ(scene->InputBlockCount, 0);
    EXPECT_EQ(BlockerShares(), 0);
}

// A first clear whose next stage lies in a later chapter of the same world
// (stage 4 followed by 21): the map moves there, the cloud lifts, and the
// next node is lit with the character on it; in another world nothing moves.
TEST_F(LobbyDramaMoreTest, ANextStageInALaterChapterTakesTheMapThereToLightIt) {
    for (const bool sameWorld : {true, false}) {
        SCOPED_TRACE(sameWorld ? "same world" : "another world");
        if (!sameWorld) Restart();
        AddGatesCloudAndAnimations();
        // The map info is shared as const, so the cast is needed to rewire it. The assignment
        // replaces the whole list and leaves 21 as the only stage after 4.
        std::const_pointer_cast<MapInfo>(StageOf(4)->mapInfo)->nextId = {Id(21)};
        // Only stage 21 changes world, which is enough to turn the next stage into one of another
        // world. The same-world case sets the index to 1 explicitly.
        std::const_pointer_cast<MapInfo>(StageOf(21)->mapInfo)->worldIndex = sameWorld ? 1 : 2;
        // isGoToNextStage is not requested here, so the move to chapter 2 comes from the first
        // clear itself.
        FirstClear(4, 3);
        StartLobby();
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 120));
        EXPECT_EQ(Sequences(), std::vector<std::string>{"OnStageClear"});
        ASSERT_NE(Chapter(), nullptr);
        EXPECT_EQ(Chapter()->ChapterNumber(), sameWorld ? 2 : 1);
        EXPECT_EQ(SoundsOf({"NewMap1", "NewMap2", "Base_Light", "Thumbnail_Appear"}),
                  sameWorld ? (std::vector<std::string>{"Base_Light", "NewMap1", "NewMap2", "Base_Light",
                                                        "Thumbnail_Appear"})
                            : std::vector<std::string>{"Base_Light"});
        if (sameWorld) {
            LobbyStageBase* next = Node(21);
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(next->HasCurrentEffect());
            EXPECT_EQ(next->GetState(), LobbyStageBase::State::NotCleared);
            ASSERT_NE(single.userStage, nullptr);
            EXPECT_EQ(single.userStage->stage.mapid(), Id(21));
            EXPECT_EQ(map->character->transform().position().x, next->transform().position().x);
            EXPECT_TRUE(map->character->IsShow());
            EXPECT_EQ(sequential, std::vector<std::int32_t>{38});
        }
        EXPECT_EQ(conditions.back(), "WorldMapStay");
        EXPECT_EQ(scene->InputBlockCount, 0);
        EXPECT_EQ(BlockerShares(), 0);
        // The sequence must reach its entry check exactly once, whether the map moved or not.
        EXPECT_EQ(entryChecks, 1);
    }
}

TEST_F(LobbyDramaMoreTest, TheMoveToTheNextChapterWaitsForTheTutorialItStarts) {
    // A tutorial starts on the new chapter's stay condition.
    tutorials.onConditionName = [this](std::string_view condition) {
        // The same condition can be raised before the move, so the handler waits until NewMap1 has
        // been heard. Without that guard the tutorial could start on the old chapter and the test
        // would check the wrong wait.
        if (condition == "WorldMapStay" && !SoundTimes("NewMap1").empty() && !tutorialDone) tutorialRunning = true;
    };
    // The handler is assigned before the services are made and given to the world, so it is in
    // place when the lobby starts.
    world->SetServices(DramaServices());
    FirstClear(20, 3);
    single.isGoToNextStage = true;
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return tutorialRunning; }, 120));
    // Time passes with the tutorial running, and the sequence must neither end, open the ready
    // popup nor release the input.
    Step(300);
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(readyPopups.empty());
    EXPECT_GT(scene->InputBlockCount, 0);
    // Set before the running flag is dropped, so that a further WorldMapStay raised while the
    // sequence finishes does not start the tutorial again.
    tutorialDone = true;
    tutorialRunning = false;
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 5));
    EXPECT_EQ(readyPopups, std::vector<std::string>{Id(21)});
    EXPECT_EQ(scene->InputBlockCount, 0);
    EXPECT_EQ(BlockerShares(), 0);
}

TEST_F(LobbyDramaMoreTest, TheNextWorldTakesThePipesAndStoresTheNewRecords) {
    // With an entry-pipe anchor the chapter builds its pipe; without one the
    // move makes it.
    for (const bool anchor : {true, false}) {
        SCOPED_TRACE(anchor ? "entry anchor" : "no entry anchor");
        if (!anchor) Restart();
        AddGatesCloudAndAnimations();
        // Overrides the layout set by the helper and keeps only the exit anchor. The helper's call
        // therefore has to come first.
        if (!anchor) layoutExtra = ",\"gateOut\":990";
        // Chapter 2 is the next world's; the result brings its fresh record.
        for (std::int32_t main = 21; main <= kStages; ++main) {
            // The world index is held both in the map info and in the stage message, and both are
            // changed for stages 21 to kStages so that they agree.
            maps[Id(main)]->worldIndex = 2;
            StageOf(main)->stage.set_worldindex(2);
        }
        single.chapterInfo[2].set_worldindex(2);
        // An outdated value. The result below carries index 1 for the same chapter, so reading 1
        // after the move proves that the stored record was replaced.
        single.chapterInfo[2].set_chapterindex(5);
        proto::GameResult result;
        // Both world records are filled in, with different contents: 7 as the clear character for
        // world 1 and the open flag for world 2. This shows that each is stored under its own key.
        result.mutable_currentworld()->set_worldindex(1);
        result.mutable_currentworld()->set_clearcharacter(7);
        result.mutable_nextworld()->set_worldindex(2);
        result.mutable_nextworld()->set_open(true);
        proto::Chapter* chapter2 = result.add_nextchapter();
        chapter2->set_worldindex(2);
        chapter2->set_chapterindex(1);
        chapter2->set_chapternumber(2);
        single.resultMsg = result;
        FirstClear(20, 3);
        single.isGoToNextStage = true;
        StartLobby();
        // The chapter-clear sequence ends first; the move goes on by itself.
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 120));
        // At least one of the two drama flags is still set after the first entry check, which
        // shows that the move has yet to finish. Both must be false at the end.
        EXPECT_TRUE(world->dramaWorldUnlock || world->dramaChapterClear);
        // The character goes into the exit pipe, then comes out of the entry
        // pipe.
        const engine::Transform* outParent = nullptr;
        const engine::Transform* inParent = nullptr;
        std::vector<const engine::Transform*> parents;
        // The exit pipe is read now, while chapter 1 is still shown. Once the move is over,
        // Chapter() gives chapter 2, which is where the entry pipe is read from.
        if (LobbyPipe* out = Chapter() ? Chapter()->GetOutGate() : nullptr) outParent = out->characterParent;
        ASSERT_NE(outParent, nullptr);
        for (int i = 0; i < 12000 && entryChecks < 2; ++i) {
            Step();
            const engine::Transform* parent = map->character->transform().parent();
            // A parent is stored only when it differs from the last one, so thousands of steps
            // shrink to four entries: map, exit pipe, entry pipe, map. The final return is kept
            // because only neighbours are compared.
            if (parents.empty() || parents.back() != parent) parents.push_back(parent);
        }
        ASSERT_EQ(entryChecks, 2);
        if (LobbyPipe* in = Chapter()->GetInGate()) inParent = in->characterParent;
        ASSERT_NE(inParent, nullptr);
        EXPECT_EQ(parents,
                  (std::vector<const engine::Transform*>{&map->transform(), outParent, inParent, &map->transform()}));

        // Presence is asserted before the index operator is used, because on a standard map that
        // operator would insert an empty record for a missing key.
        ASSERT_TRUE(single.worldInfo.contains(1));
        EXPECT_EQ(single.worldInfo[1].clearcharacter(), 7);
        ASSERT_TRUE(single.worldInfo.contains(2));
        EXPECT_TRUE(single.worldInfo[2].open());
        ASSERT_TRUE(single.chapterInfo.contains(2));
        EXPECT_EQ(single.chapterInfo[2].chapterindex(), 1);

        ASSERT_NE(Chapter(), nullptr);
        EXPECT_EQ(Chapter()->ChapterNumber(), 2);
        EXPECT_EQ(SoundsOf({"Thumbnail_In", "Thumbnail_Out1", "Pipe_InOut", "NewMap1", "NewMap2", "Thumbnail_Appear"}),
                  (std::vector<std::string>{"Thumbnail_Out1", "Thumbnail_In", "Thumbnail_Out1", "Pipe_InOut", "NewMap1",
                                            "NewMap2", "Pipe_InOut", "Thumbnail_In", "Thumbnail_Appear"}));
        // The five clips match the five Thumbnail sounds above one for one: Out1, In, Out1, In,
        // and Appear for the last. Neither list should change without the other.
        EXPECT_EQ(CharacterClips(), (std::vector<std::string>{kClipOut1, kClipIn, kClipOut1, kClipIn, kClipOut2}));
        // The entry pipe, hidden while the worlds change, is shown, plays its
        // creation and has its dust hidden at the end.
        LobbyPipe* in = Chapter()->GetInGate();
        ASSERT_NE(in, nullptr);
        // The parent is checked only with the anchor, where the chapter built the pipe under its
        // gateInDummy. The remaining checks hold for a pipe from either source.
        if (anchor) {
            EXPECT_EQ(in->transform().parent(), Chapter()->gateInDummy);
        }
        EXPECT_TRUE(in->gameObject().activeSelf());
        ASSERT_NE(in->effect_dust, nullptr);
        EXPECT_FALSE(in->effect_dust->activeSelf());
        ASSERT_NE(in->animator, nullptr);
        EXPECT_TRUE(std::any_of(in->animator->calls().begin(), in->animator->calls().end(), [](const auto& c) {
            return c.kind == engine::AnimationCall::Kind::Play && c.name == "AN_WorldMap_Gate_Creation";
        }));
        // Back under the map, on stage 21, at full size; no ready popup across
        // worlds.
        EXPECT_EQ(map->character->transform().parent(), &map->transform());
        EXPECT_EQ(map->character->transform().localScale.x, 1.0f);
        ASSERT_NE(single.userStage, nullptr);
        EXPECT_EQ(single.userStage->stage.mapid(), Id(21));
        EXPECT_EQ(map->character->transform().position().x, Node(21)->transform().position().x);
        EXPECT_TRUE(readyPopups.empty());
        EXPECT_FALSE(single.isGoToNextStage);
        EXPECT_FALSE(world->dramaWorldUnlock);
        EXPECT_FALSE(world->dramaChapterClear);
        EXPECT_EQ(sequential, (std::vector<std::int32_t>{35, 38}));
        EXPECT_EQ(scene->InputBlockCount, 0);
        EXPECT_EQ(BlockerShares(), 0);
    }
}

// Calls OnOpenNextWorld directly, without starting the lobby. The result names the current world
// and a chapter 3 but no next world, so nothing may be stored, not even the chapter that is
// present.
TEST_F(LobbyDramaMoreTest, ANextWorldWithoutBothWorldRecordsStoresNothing) {
    proto::GameResult result;
    result.mutable_currentworld()->set_worldindex(1);
    result.add_nextchapter()->set_chapternumber(3);
    single.resultMsg = result;
    // Emptied first, so that any record written by the call would show up.
    single.worldInfo.clear();
    world->OnOpenNextWorld();
    EXPECT_TRUE(single.worldInfo.empty());
    EXPECT_FALSE(single.chapterInfo.contains(3));
    // The second call has no result message at all and must also return without storing anything.
    single.resultMsg.reset();
    world->OnOpenNextWorld();
    EXPECT_TRUE(single.worldInfo.empty());
}

// ---- Crossway reward box ----

TEST_F(LobbyDramaMoreTest, TheCrosswayBoxShowsTheRewardsThenTheCoinsThenGoesOn) {
    struct Case {
        const char* name;
        bool next;
        bool hiddenOpen;
    };
    bool first = true;
    for (const Case c : {Case{"with a next stage", true, false}, Case{"last, hidden opens", false, true},
                         Case{"last", false, false}}) {
        SCOPED_TRACE(c.name);
        if (!first) Restart();
        first = false;
        ClearUpTo(5, 3);
        single.userStage = StageOf(6);
        if (c.next) {
            // With a next stage, the cleared one is main stage 5 and the node to light is 6. The
            // other two cases use a sub-stage built by hand.
            single.clearedStage = StageOf(5);
        } else {
            // A crossway stage with nothing behind it.
            auto m = std::make_shared<MapInfo>();
            // Main index 5 with sub index 1 appears in the id, in both records and in the
            // stageInfo keys, and these must agree. No nextId is given, so no stage follows this
            // one.
            m->id = MapInfo::MakeMapID(proto::GAME_MAP_TYPE_STAGE, 5, 1);
            m->mapType = proto::GAME_MAP_TYPE_STAGE;
            m->mainIndex = 5;
            m->subIndex = 1;
            m->worldIndex = 1;
            m->chapterNumber = 1;
            auto sub = std::make_shared<SingleGameInfo::StageData>();
            sub->stage.set_mapid(m->id);
            sub->stage.set_clear(true);
            sub->stage.set_star(2);
            sub->mainIndex = 5;
            sub->subIndex = 1;
            sub->mapInfo = m;
            // The list and clearedStage share one object, so a change made through either is seen
            // by both.
            single.stageInfo[5][1] = sub;
            single.clearedStage = sub;
        }
        single.dramaHiddenStageOpen = c.hiddenOpen;
        single.clearedNewSubStage = true;
        single.stagePlayed = true;
        proto::RewardData coin;
        coin.set_itemtype(proto::ITEM_TYPE_COIN);
        coin.set_quantity(30);
        proto::RewardData diamond;
        diamond.set_itemtype(proto::ITEM_TYPE_DIAMOND);
        diamond.set_quantity(2);
        // The order matters: the box must receive the coins at index 0 and the diamonds at index
        // 1, as checked below.
        single.rewardsList = {coin, diamond};
        StartLobby();
        ASSERT_TRUE(StepUntil([this] { return Open(PopupNameOf<PopupCrosswayReward>()) != nullptr; }, 20));
        EXPECT_EQ(Sequences(), std::vector<std::string>{"OnStageClear"});
        // The pointer form of any_cast returns null on a type mismatch instead of throwing, so the
        // assert below reports a wrong argument type as a plain test failure.
        const auto* args = std::any_cast<PopupCrosswayReward::Args>(&Open(PopupNameOf<PopupCrosswayReward>())->param);
        ASSERT_NE(args, nullptr);
        ASSERT_EQ(args->Items.size(), 2u);
        EXPECT_EQ(args->Items[0].itemtype(), proto::ITEM_TYPE_COIN);
        EXPECT_EQ(args->Items[0].quantity(), 30);
        EXPECT_EQ(args->Items[1].itemtype(), proto::ITEM_TYPE_DIAMOND);
        // The flag is already down while the box is open, before the player has closed it.
        EXPECT_FALSE(single.clearedNewSubStage);
        // The box takes input; the sequence waits for it.
        Step(40);
        EXPECT_EQ(scene->InputBlockCount, 0);
        EXPECT_EQ(BlockerShares(), 0);
        Step(200);
        EXPECT_TRUE(coinDramas.empty());
        EXPECT_FALSE(Ended());
        // Lights heard before the close are counted here, so that only those caused by going on
        // are judged below.
        const std::size_t lightsBefore = SoundTimes("Base_Light").size();
        const double closed = now;
        ASSERT_TRUE(Close(PopupNameOf<PopupCrosswayReward>()));
        ASSERT_TRUE(StepUntil([this] { return !coinDramas.empty(); }, 5));
        // The coins start 0.3 s after the close. With a next stage its node lights 0.4 s later,
        // about 0.7 s after the close in all.
        EXPECT_NEAR(coinDramas[0] - closed, 0.3, 3 * kStep);

        if (c.hiddenOpen) {
            ASSERT_TRUE(StepUntil([this] { return Open(PopupNameOf<PopupOpenHidden>()) != nullptr; }, 5));
            EXPECT_FALSE(Ended());
            ASSERT_TRUE(Close(PopupNameOf<PopupOpenHidden>()));
        }
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 20));
        EXPECT_EQ(coinDramas.size(), 1u);
        EXPECT_EQ(Open(PopupNameOf<PopupOpenCrossway>()), nullptr);
        const std::vector<double> lights = SoundTimes("Base_Light");
        if (c.next) {
            // A crossway stage: 0.4 s, then the next node lights; the
            // character stays.
            ASSERT_EQ(lights.size(), lightsBefore + 1);
            EXPECT_NEAR(lights.back() - coinDramas[0], 0.4, 3 * kStep);
            EXPECT_EQ(Node(6)->GetState(), LobbyStageBase::State::NotCleared);
            EXPECT_TRUE(SoundTimes("Thumbnail_Appear").empty());
        } else {
            EXPECT_EQ(lights.size(), lightsBefore);
            EXPECT_FALSE(single.dramaHiddenStageOpen);
            if (!c.hiddenOpen) {
                // With nothing left to show, the sequence may not wait: the entry check has to
                // follow the start of the coins within two steps.
                EXPECT_NEAR(now - coinDramas[0], 0, 2 * kStep);
            }
        }
        EXPECT_EQ(scene->InputBlockCount, 0);
        EXPECT_EQ(BlockerShares(), 0);
    }
}

// ---- Chapter-clear rewards ----

TEST_F(LobbyDramaMoreTest, AChapterRewardOpensTheItemOrCharacterPopupAndIsClearedAfter) {
    struct Case {
        proto::ItemType type;
        bool character;
    };
    bool first = true;
    for (const Case c : {Case{proto::ITEM_TYPE_COIN, false}, Case{proto::ITEM_TYPE_GAME_ITEM, false},
                         Case{proto::ITEM_TYPE_CHARACTER, true}, Case{proto::ITEM_TYPE_DOCTOR_MEDAL, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        if (!first) Restart();
        first = false;
        FirstClear(20, 3);
        proto::RewardData reward;
        reward.set_itemtype(c.type);
        reward.set_itemid(77);
        reward.set_quantity(4);
        chapterReward = reward;
        StartLobby();
        const std::string shown =
            c.character ? PopupNameOf<PopupChapterClearRewardCharacter>() : PopupNameOf<PopupChapterClearRewardItem>();
        const std::string other =
            c.character ? PopupNameOf<PopupChapterClearRewardItem>() : PopupNameOf<PopupChapterClearRewardCharacter>();
        ASSERT_TRUE(StepUntil([&] { return Open(shown) != nullptr; }, 20));
        // 0.8 s of stars, star x 0.3 + 0.2 s, then 0.5 s.
        const std::vector<double> lights = SoundTimes("Base_Light");
        // Exactly one light so far makes lights[0] a sure starting point for the time measured on
        // the next line.
        ASSERT_EQ(lights.size(), 1u);
        // For three stars this is 0.8 + 0.9 + 0.2 + 0.5 = 2.4 s from the light to the popup.
        EXPECT_NEAR(now - lights[0], 0.8 + 3 * 0.3 + 0.2 + 0.5, 3 * kStep);
        const proto::RewardData* passed = nullptr;
        if (c.character) {
            const auto* args = std::any_cast<PopupChapterClearRewardCharacter::Args>(&Open(shown)->param);
            ASSERT_NE(args, nullptr);
            // This points into the arguments held by the open popup, so the fields are compared
            // before the popup is closed.
            passed = &args->Reward;
        } else {
            const auto* args = std::any_cast<PopupChapterClearRewardItem::Args>(&Open(shown)->param);
            ASSERT_NE(args, nullptr);
            passed = &args->Reward;
        }
        EXPECT_EQ(passed->itemtype(), c.type);
        EXPECT_EQ(passed->itemid(), 77);
        EXPECT_EQ(passed->quantity(), 4);
        // The cleaning waits for the popup.
        Step(200);
        EXPECT_FALSE(Ended());
        EXPECT_TRUE(SoundTimes("NewMap1").empty());
        // The reward must still be stored while its popup is up. The count rises to 1 within one
        // step of the close, before the map moves on.
        EXPECT_EQ(rewardClears, 0);
        ASSERT_TRUE(Close(shown));
        Step();
        EXPECT_EQ(rewardClears, 1);
        EXPECT_FALSE(chapterReward.has_value());
        ASSERT_TRUE(StepUntil([this] { return Ended(); }, 120));
        EXPECT_TRUE(std::none_of(popups.begin(), popups.end(), [&](const OpenedPopup& p) { return p.name == other; }));
        EXPECT_EQ(rewardClears, 1);
        // isGoToNextStage was not set, yet the lobby ends on chapter 2: clearing the chapter's
        // last stage is enough to move the map.
        EXPECT_EQ(Chapter()->ChapterNumber(), 2);
    }

    // No reward, no popup.
    Restart();
    FirstClear(20, 3);
    StartLobby();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 120));
    for (const OpenedPopup& p : popups) {
        EXPECT_NE(p.name, PopupNameOf<PopupChapterClearRewardItem>());
        EXPECT_NE(p.name, PopupNameOf<PopupChapterClearRewardCharacter>());
    }
    // Without a reward there is nothing to clear, so the clearing call must not be made either.
    EXPECT_EQ(rewardClears, 0);
}

}  // namespace
}  // namespace tavor::test
