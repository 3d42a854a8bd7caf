// The chapter's range, initialisation and node set-up over the progress, the
// crossway mark, the shared effects, the hidden-stage node, friend icons and
// the question-box marker.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/root/RandomSource.h"
#include "engine/ui/RectTransform.h"
#include "world/map/ChapterFixture.h"
#include "world/map/chapters/LobbyCastle.h"
#include "world/map/chapters/LobbyPipe.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor::test {
namespace {

using State = LobbyStageBase::State;

class ChapterTest : public ChapterFixture {};

// Each bound moves by half the difference between 960 and the canvas width. At 1280 that is 160
// inwards, so 1200 becomes 1040 and -1200 becomes -1040; at 720 it is 120 outwards, giving 1320
// and -1320. At 960 nothing moves.
TEST_F(ChapterTest, InitRangeCorrectsTheBoundsOnceForTheCanvasWidth) {
    struct Case {
        float canvasWidth;
        float start;
        float end;
    };
    // The sample chapter 1 runs from 1200 to -1200 on a 960 canvas.
    for (const Case c : {Case{960, 1200, -1200}, Case{1280, 1040, -1040}, Case{720, 1320, -1320}}) {
        SCOPED_TRACE(c.canvasWidth);
        LobbyChapter* chapter = Build(1);
        ASSERT_NE(chapter, nullptr);
        auto* canvas = engine::Engine::Instance().CreateObject("Canvas")->AddComponent<engine::RectTransform>();
        canvas->sizeDelta.x = c.canvasWidth;
        // A null canvas must leave the flag unset. If it counted as done, the call with the real
        // canvas would be skipped and the bounds would stay uncorrected.
        chapter->InitRange(nullptr);
        EXPECT_FALSE(chapter->isInitRange);
        chapter->InitRange(canvas);
        EXPECT_EQ(chapter->startXPos, c.start);
        EXPECT_EQ(chapter->endXPos, c.end);
        // The correction adds to the current values, so a second run would shift them again: 1040
        // would become 880 at a width of 1280. The 960 case cannot show this, since its shift is
        // 0.
        chapter->InitRange(canvas);
        EXPECT_EQ(chapter->startXPos, c.start);
        EXPECT_EQ(chapter->endXPos, c.end);
    }
}

TEST_F(ChapterTest, InitSetsTheNumberAndCompletesOverFrames) {
    AddWorldOne(0);
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    // Starting the task already runs Init up to its first wait. The number and the world are
    // therefore set before a single frame has passed, while completion still needs frames.
    engine::Engine::Instance().tasks().Start(chapter->Init(world, 1, nullptr));
    EXPECT_EQ(chapter->ChapterNumber(), 1);
    EXPECT_EQ(chapter->GetWorld(), world);
    EXPECT_FALSE(chapter->IsInitComplete());
    // The cap of 200 frames turns an Init that never finishes into a failed expectation instead of
    // an endless loop.
    for (int i = 0; i < 200 && !chapter->IsInitComplete(); ++i) Frame();
    EXPECT_TRUE(chapter->IsInitComplete());
    EXPECT_FALSE(chapter->HasInitFault());
    // Every main anchor of this world's four main stages and the crossway
    // anchor got a node under it; the sample layout's later anchors, for
    // stages this world lacks, got none.
    constexpr std::size_t kMainStages = 4;
    ASSERT_GE(chapter->baseData.size(), kMainStages);
    for (std::size_t i = 0; i < chapter->baseData.size(); ++i) {
        const auto& data = chapter->baseData[i];
        if (i >= kMainStages) {
            EXPECT_EQ(data.stageBase, nullptr) << "anchor " << i;
            continue;
        }
        ASSERT_NE(data.stageBase, nullptr) << "anchor " << i;
        EXPECT_EQ(data.stageBase->transform().parent(), data.baseTr);
    }
    ASSERT_NE(chapter->baseData[1].subBase[0].stageBase, nullptr);
    // Looking the node up by map id and reaching it through the anchors must lead to the same
    // object, crossway nodes included.
    EXPECT_EQ(Node(chapter, "1-2-1"), chapter->baseData[1].subBase[0].stageBase);
    EXPECT_EQ(chapter->GetFirstStageData()->stage.mapid(), "1-1-0");
}

TEST_F(ChapterTest, WithoutItsStageTableAChapterOpensBox9999AndNeverCompletes) {
    struct Case {
        const char* name;
        bool worldOne;       // the player's tables hold world 1 (chapters 1 and 2)
        std::int32_t chapter;
    };
    // Chapter 3 is named by the chapter table (a next world's answer) but
    // has no stages in the player's tables.
    for (const Case c : {Case{"no tables at all", false, 1}, Case{"no table for this chapter", true, 3}}) {
        SCOPED_TRACE(c.name);
        // The test framework calls SetUp once per test, so the loop calls it again to give each
        // case its own start. The table-driven tests further down do the same.
        SetUp();
        if (c.worldOne) {
            AddWorldOne(0);
            proto::Chapter third;
            third.set_worldindex(2);
            third.set_chapternumber(3);
            // Chapter 3 is entered in the chapter table alone. No stage is added for it, so Init
            // finds the chapter but nothing to place on its anchors.
            single.chapterInfo[3] = third;
        }
        LobbyChapter* chapter = Build(1);
        ASSERT_NE(chapter, nullptr);
        std::vector<std::int32_t> boxes;
        LobbyChapter::Services services;
        // The callback writes into a local vector by reference, so boxes has to outlive the use of
        // the chapter in this pass.
        services.openErrorBox = [&boxes](std::int32_t code) { boxes.push_back(code); };
        chapter->SetServices(std::move(services));
        EXPECT_FALSE(RunInit(chapter, c.chapter, 30));
        // The comparison with a one-element list also proves that the box opens once and is not
        // repeated over the frames.
        EXPECT_EQ(boxes, (std::vector<std::int32_t>{9999}));
        EXPECT_TRUE(chapter->HasInitFault());
        EXPECT_EQ(chapter->baseData[0].stageBase, nullptr);
    }
}

// One bad anchor is handled differently from a missing stage table: the box and the report go out,
// the remaining nodes are placed, and Init still completes without a fault.
TEST_F(ChapterTest, ANodeThatCannotBeAttachedIsReportedWithBox1006AndTheAnchorStaysEmpty) {
    AddWorldOne(0);
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    std::vector<std::int32_t> boxes;
    std::vector<std::string> reports;
    LobbyChapter::Services services;
    services.openErrorBox = [&boxes](std::int32_t code) { boxes.push_back(code); };
    services.sendReport = [&reports](std::int32_t code, std::string_view message) {
        // Code and message are joined by a space, so code 1006 becomes the leading "1006 " of the
        // expected string below.
        reports.push_back(std::to_string(code) + " " + std::string(message));
    };
    chapter->SetServices(std::move(services));
    // The first main anchor lost its place in the template.
    chapter->baseData[0].baseTr = nullptr;
    ASSERT_TRUE(RunInit(chapter, 1));
    EXPECT_EQ(boxes, (std::vector<std::int32_t>{1006}));
    EXPECT_EQ(reports, (std::vector<std::string>{"1006 stageBase is null. the anchor has no transform"}));
    EXPECT_EQ(chapter->baseData[0].stageBase, nullptr);
    EXPECT_NE(chapter->baseData[2].stageBase, nullptr) << "the other anchors get their nodes";
    EXPECT_FALSE(chapter->HasInitFault());
}

// States follow from the progress alone. With nothing cleared, even the player's own stage "1-1-0"
// is NotCleared. After one clear, "1-2-0" is Normal and the crossway behind it is Disabled. After
// two, both "1-2-1" and "1-3-0" are Normal, because clearing the branch point opens two ways.
TEST_F(ChapterTest, EachNodeTakesTheStateItDerivesFromTheProgress) {
    struct Case {
        std::int32_t clearedUpTo;
        std::vector<std::pair<std::string, State>> expected;
    };
    const std::vector<Case> cases = {
        {0, {{"1-1-0", State::NotCleared}, {"1-2-0", State::NotCleared}, {"1-2-1", State::Disabled},
             {"1-3-0", State::NotCleared}, {"1-4-0", State::NotCleared}}},
        {1, {{"1-1-0", State::Cleared}, {"1-2-0", State::Normal}, {"1-2-1", State::Disabled},
             {"1-3-0", State::NotCleared}, {"1-4-0", State::NotCleared}}},
        // The branch point cleared: the crossway opens.
        {2, {{"1-1-0", State::Cleared}, {"1-2-0", State::Cleared}, {"1-2-1", State::Normal},
             {"1-3-0", State::Normal}, {"1-4-0", State::NotCleared}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clearedUpTo);
        SetUp();
        AddWorldOne(c.clearedUpTo);
        // The player stands on the stage after the last cleared one: with 2 cleared, that is
        // "1-3-0". It is set before Init runs, because the nodes are set up from the progress
        // during Init.
        single.userStage = single.GetStageData(c.clearedUpTo + 1, 0, proto::GAME_MAP_TYPE_STAGE);
        LobbyChapter* chapter = Build(1);
        ASSERT_NE(chapter, nullptr);
        ASSERT_TRUE(RunInit(chapter, 1));
        for (const auto& [id, state] : c.expected) {
            LobbyStageBase* node = Node(chapter, id);
            ASSERT_NE(node, nullptr) << id;
            EXPECT_EQ(node->GetState(), state) << id;
            EXPECT_EQ(node->StageData()->stage.mapid(), id);
        }
    }
}

// Crossway "1-2-1" and "1-2-2" behind "1-2-0", then "1-3-0".
constexpr const char* kTwoCrossways = R"({
  "width": 1920, "startXPos": 480, "endXPos": -480,
  "stages": [{"x": -700}, {"x": -300, "sub": [-200, -100]}, {"x": 200}],
  "crosswayBoxes": [-200, -100]
})";

// A crossway stage gets the mark when it is the first uncleared one and the stage after it is
// uncleared as well. With "1-2-1" cleared, the candidate is "1-2-2", whose next stage is "1-3-0".
// Clearing "1-3-0" takes the mark away although "1-2-2" is still open, and a pending unlock
// suppresses it too.
TEST_F(ChapterTest, TheFirstUnclearedCrosswayStageWithAnUnclearedNextGetsTheMark) {
    struct Case {
        const char* name;
        bool firstCleared;
        bool secondCleared;
        bool thirdCleared;
        bool unlockPending;
        const char* marked;  // nullptr: none
    };
    const std::vector<Case> cases = {
        {"first uncleared", false, false, false, false, "1-2-1"},
        {"first cleared, second not", true, false, false, false, "1-2-2"},
        {"unlock pending", true, false, false, true, nullptr},
        {"next of the second cleared", true, false, true, false, nullptr},
        {"all cleared", true, true, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddStage(1, 0, {"1-2-0"}, true);
        // Stage 2 is the branch point: it names both "1-3-0" and "1-2-1" as next stages. The
        // crossway then runs from "1-2-1" to "1-2-2" and joins the main path at "1-3-0".
        AddStage(2, 0, {"1-3-0", "1-2-1"}, true, 3, std::pair(1, 0));
        AddStage(2, 1, {"1-2-2"}, c.firstCleared, 3, std::pair(2, 0));
        AddStage(2, 2, {"1-3-0"}, c.secondCleared, 3, std::pair(2, 1));
        AddStage(3, 0, {}, c.thirdCleared, 3, std::pair(2, 0));
        single.userStage = single.GetStageData(3, 0, proto::GAME_MAP_TYPE_STAGE);
        // This has to be set before Init, which reads it when it decides on the mark.
        world->dramaUnlockTwoway = c.unlockPending;
        LobbyChapter* chapter = Build(1, kTwoCrossways);
        ASSERT_NE(chapter, nullptr);
        ASSERT_TRUE(RunInit(chapter, 1));
        // Unlocked depends on the cleared branch point, so it holds in the pending case as well. A
        // pending unlock changes what is shown, not what IsTwoWayUnlocked answers.
        EXPECT_TRUE(chapter->IsTwoWayUnlocked());
        for (const char* id : {"1-2-1", "1-2-2"}) {
            LobbyStageBase* node = Node(chapter, id);
            ASSERT_NE(node, nullptr) << id;
            // The null check has to come first, because building a std::string from a null pointer
            // is undefined.
            const bool expected = c.marked != nullptr && std::string(c.marked) == id;
            EXPECT_EQ(node->HasCurrentEffect(), expected) << id;
        }
        // No main node holds the crossway effect.
        EXPECT_FALSE(Node(chapter, "1-2-0")->HasCurrentEffect());
    }
}

// With one stage cleared, the branch point "1-2-0" is still open. The crossway stage is uncleared
// and so is its next stage, which leaves the lock as the reason for the missing mark.
TEST_F(ChapterTest, ALockedCrosswayGetsNoMark) {
    AddWorldOne(1);
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));
    EXPECT_FALSE(chapter->IsTwoWayUnlocked());
    EXPECT_FALSE(Node(chapter, "1-2-1")->HasCurrentEffect());
}

// The map has one set of these effects that moves between nodes. The test puts it on a node by
// hand, runs Init and checks whether it stays: on "1-3-0", the current stage, it does, and on
// "1-1-0" it must be taken away.
TEST_F(ChapterTest, TheSharedEffectsStayOnlyOnTheCurrentStagesNode) {
    for (const char* holder : {"1-1-0", "1-3-0"}) {
        SCOPED_TRACE(holder);
        SetUp();
        AddWorldOne(2);
        single.userStage = single.GetStageData(3, 0, proto::GAME_MAP_TYPE_STAGE);
        LobbyChapter* chapter = Build(1);
        ASSERT_NE(chapter, nullptr);
        // A node left holding the effects from an earlier set-up.
        const auto stage = single.GetStageData(holder);
        // mainIndex counts from 1 and the anchors from 0, so "1-3-0" belongs to baseData[2].
        const std::int32_t anchor = stage->mainIndex - 1;
        LobbyStageBase* node = map->PopEmptyStageBase();
        ASSERT_NE(node, nullptr);
        node->OnStart(world);
        node->transform().SetParent(chapter->baseData[static_cast<std::size_t>(anchor)].baseTr);
        // Registering the node on its anchor is what makes it a leftover: Init then meets an
        // anchor that is already taken instead of an empty one.
        chapter->baseData[static_cast<std::size_t>(anchor)].stageBase = node;
        node->Init(stage, world, false);
        map->SetStageBaseEffect(node);
        // Both must hold before Init runs. Otherwise the expectation that "1-1-0" has lost them
        // would pass without anything having been removed.
        ASSERT_TRUE(node->HasCurrentEffect());
        ASSERT_TRUE(node->HasCurrentObject());

        ASSERT_TRUE(RunInit(chapter, 1));
        const bool current = std::string(holder) == "1-3-0";
        EXPECT_EQ(node->HasCurrentEffect(), current);
        EXPECT_EQ(node->HasCurrentObject(), current);
        if (!current) {
            // The effects go back to the pool's transform. They are not handed to the node of
            // "1-3-0", although that is the current stage.
            EXPECT_EQ(map->_stageBaseEffect_Normal->transform().parent(), map->objectPoolTr);
            EXPECT_EQ(map->_stageBaseCurrent_Normal->transform().parent(), map->objectPoolTr);
        }
    }
}

class ChapterHiddenTest : public ChapterFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the lines below fill members of the world it
        // provides.
        ChapterFixture::SetUp();
        auto& e = engine::Engine::Instance();
        engine::Transform* templates = &e.CreateObject("WorldTemplates")->transform();
        // Switching off the parent covers both templates. Their own active flags are left as they
        // are.
        templates->gameObject().SetActive(false);
        hiddenTemplate = e.CreateObject("HiddenStage", templates);
        hiddenTemplate->AddComponent<LobbyHiddenStageBase>();
        world->hiddenStageBaseObj = hiddenTemplate;
        world->castleObj = e.CreateObject("Castle", templates)->AddComponent<LobbyCastle>();
    }

    // World 1 all cleared with three stars, the last stage with `lastStars`.
    void Progress(std::int32_t lastStars, bool hiddenCleared) {
        // The stages have to exist first, because the next lines dereference the last stage and
        // the hidden one.
        AddWorldOne(21, true);
        // Lowering this one stage from three stars to two leaves the world exactly one star short
        // of its maximum.
        single.GetStageData(21, 0, proto::GAME_MAP_TYPE_STAGE)->stage.set_star(lastStars);
        single.hiddenStageInfo[20]->stage.set_clear(hiddenCleared);
        single.userStage = single.GetStageData(21, 0, proto::GAME_MAP_TYPE_STAGE);
    }

    engine::GameObject* hiddenTemplate = nullptr;
};

// Two conditions open the node: all the world's stars and no pending open sequence. A pending open
// keeps it Disabled even at the maximum, and once it is open the hidden stage's own clear flag
// decides between Activated and Cleared.
TEST_F(ChapterHiddenTest, TheHiddenNodeOpensOnlyAtTheWorldsMaximumWithoutPendingOpen) {
    using Hidden = LobbyHiddenStageBase::State;
    struct Case {
        const char* name;
        std::int32_t lastStars;
        bool openPending;
        bool hiddenCleared;
        Hidden expected;
    };
    const std::vector<Case> cases = {
        {"one star short", 2, false, false, Hidden::Disabled},
        {"at the maximum, open pending", 3, true, false, Hidden::Disabled},
        {"at the maximum", 3, false, false, Hidden::Activated},
        {"at the maximum, hidden cleared", 3, false, true, Hidden::Cleared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Progress(c.lastStars, c.hiddenCleared);
        single.dramaHiddenStageOpen = c.openPending;
        // This checks the test's own data. With lastStars at 2 the gap must be 1, and with 3 it
        // must be 0; any other gap would mean that another stage lacks stars and the table no
        // longer tests what it says.
        const std::int32_t short_ = single.GetMaxStarCount(1, false) - single.GetStarCount(1, false);
        ASSERT_EQ(short_, 3 - c.lastStars);
        LobbyChapter* chapter = Build(2);
        ASSERT_NE(chapter, nullptr);
        ASSERT_TRUE(RunInit(chapter, 2));
        LobbyHiddenStageBase* hidden = chapter->HiddenStageBase();
        ASSERT_NE(hidden, nullptr);
        EXPECT_EQ(hidden->transform().parent(), chapter->hiddenDummy);
        EXPECT_EQ(hidden->state, c.expected);
        ASSERT_NE(hidden->stageData, nullptr);
        EXPECT_EQ(hidden->stageData->stage.mapid(), "2-20-0");
        ASSERT_NE(chapter->castle, nullptr);
        // The castle stands on the flag anchor in all four cases, so it does not depend on the
        // stars.
        EXPECT_EQ(chapter->castle->transform().parent(), chapter->flagDummy);
    }
}

TEST_F(ChapterHiddenTest, AChapterWithoutAFlagGetsNoHiddenNodeNorCastle) {
    // The progress is at the maximum, so missing stars cannot explain the absent hidden node. What
    // is left is the layout of chapter 1, which has no flag.
    Progress(3, false);
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));
    EXPECT_EQ(chapter->HiddenStageBase(), nullptr);
    EXPECT_EQ(chapter->castle, nullptr);
}

// Init waits between its steps, so the chapter can be destroyed at different points of its work.
// The frame counts 0, 1, 3 and 6 stop it at several of them, and the task must end instead of
// going on with a destroyed chapter.
TEST_F(ChapterTest, AChapterReleasedWhileItInitialisesStopsCleanly) {
    AddWorldOne(2);
    for (int framesBefore : {0, 1, 3, 6}) {
        SCOPED_TRACE(framesBefore);
        LobbyChapter* chapter = Build(1);
        ASSERT_NE(chapter, nullptr);
        // The handle is kept because the chapter pointer must not be used after the destroy.
        // Whether the task has ended can then still be asked of the task list.
        const engine::TaskHandle init = engine::Engine::Instance().tasks().Start(chapter->Init(world, 1, nullptr));
        Frames(framesBefore);
        engine::Destroy(&chapter->gameObject());
        Frames(60);
        EXPECT_FALSE(engine::Engine::Instance().tasks().IsRunning(init));
    }
}

// The drama mutes the music when it starts and restores it at its end, but only if the music was
// on. With the music off, neither call may happen, or the unmute would switch on music the player
// had turned off.
TEST_F(ChapterHiddenTest, TheHiddenUnlockMutesTheMusicWhileTheNodeActivates) {
    Progress(3, false);
    LobbyChapter* chapter = Build(2);
    ASSERT_NE(chapter, nullptr);
    std::vector<bool> mutes;
    for (const bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn);
        mutes.clear();
        LobbyChapter::Services services;
        services.isBgmOn = [musicOn] { return musicOn; };
        services.muteBgm = [&mutes](bool mute) { mutes.push_back(mute); };
        chapter->SetServices(services);
        // The same chapter serves both passes, so Init runs in the first one and the second
        // changes just the services.
        if (!chapter->IsInitComplete()) {
            ASSERT_TRUE(RunInit(chapter, 2));
        }
        // Sounds recorded during Init are dropped, so that the list below holds those of the drama
        // alone.
        sounds.clear();
        auto& tasks = engine::Engine::Instance().tasks();
        const engine::TaskHandle drama = tasks.Start(chapter->DramaUnlockHiddenStage());
        // No frame has run yet, so the sound and the mute must come before the drama's first wait.
        EXPECT_EQ(sounds, (std::vector<std::string>{"SOUND_LOBBY.hiddenOpen"}));
        EXPECT_EQ(mutes, musicOn ? std::vector<bool>{true} : std::vector<bool>{});
        for (int i = 0; i < 400 && tasks.IsRunning(drama); ++i) Frame();
        EXPECT_FALSE(tasks.IsRunning(drama));
        EXPECT_EQ(mutes, musicOn ? (std::vector<bool>{true, false}) : std::vector<bool>{});
    }
}

class ChapterFriendsTest : public ChapterFixture {
protected:
    // Folds a failed build and a failed Init into one null result, so a test needs a single
    // assertion before it uses the chapter.
    LobbyChapter* Ready() {
        AddWorldOne(2);
        LobbyChapter* chapter = Build(1);
        if (chapter == nullptr || !RunInit(chapter, 1)) return nullptr;
        return chapter;
    }
    static LobbyChapter::FriendGroup Group(const SingleGameInfo::StagePtr& stage, int count) {
        LobbyChapter::FriendGroup g;
        // The group keeps a plain pointer, so the stage has to stay owned by the progress tables
        // while the group is in use.
        g.stage = stage.get();
        for (int i = 0; i < count; ++i) {
            // Numbers and friends are filled in step, so entry i of both lists is the same friend:
            // number 100 belongs to "f0".
            g.friendUserNos.push_back(100 + i);
            FriendStageInfo info;
            info.thumbnail = "f" + std::to_string(i);
            g.friends.push_back(info);
        }
        return g;
    }
    static std::vector<std::string> Shown(const LobbyFriends* icon) {
        std::vector<std::string> out;
        for (const auto& f : icon->friendsStageList) out.push_back(f.thumbnail);
        return out;
    }
    std::vector<LobbyFriends*> Icons(int n) {
        std::vector<LobbyFriends*> icons;
        for (int i = 0; i < n; ++i) icons.push_back(map->PopEmptyFriendIcon());
        return icons;
    }
};

TEST_F(ChapterFriendsTest, SevenFriendsShowFiveDrawnWithoutRepeatThreeShowThree) {
    LobbyChapter* chapter = Ready();
    ASSERT_NE(chapter, nullptr);
    // Always the last one left: the draw takes from those not drawn yet.
    LobbyChapter::Services services;
    // The upper bound is exclusive, so max - 1 picks the last friend still available.
    services.random = [](std::int32_t, std::int32_t max) { return max - 1; };
    chapter->SetServices(services);
    const auto icons = Icons(2);
    chapter->SettingFriendIcon({Group(single.GetStageData("1-1-0"), 7), Group(single.GetStageData("1-2-0"), 3)},
                               icons);
    // With seven friends the draw takes index 6, then 5, 4, 3 and 2 of a shrinking list, and stops
    // at five, so "f1" and "f0" are left out. Three friends are all shown, in the order in which
    // they were drawn.
    EXPECT_EQ(Shown(icons[0]), (std::vector<std::string>{"f6", "f5", "f4", "f3", "f2"}));
    EXPECT_EQ(Shown(icons[1]), (std::vector<std::string>{"f2", "f1", "f0"}));
    LobbyStageBase* first = Node(chapter, "1-1-0");
    EXPECT_EQ(first->FriendIcon(), icons[0]);
    // The icon is not a child of the node. It hangs under the map's common icon parent and merely
    // takes the position of the node's anchor.
    EXPECT_EQ(icons[0]->transform().parent(), map->friendIconParent);
    EXPECT_EQ(icons[0]->transform().position().x, first->friendIconParent->position().x);
    EXPECT_EQ(Node(chapter, "1-2-0")->FriendIcon(), icons[1]);
}

// The exact draw depends on the seed, so the test checks what must hold for any seed: five names,
// all different, all from the group.
TEST_F(ChapterFriendsTest, TheSeededGeneratorDrawsFiveDifferentFriendsOfTheGroup) {
    LobbyChapter* chapter = Ready();
    ASSERT_NE(chapter, nullptr);
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        LobbyChapter::Services services;
        services.random = MakeSeededRandomSource(seed);
        chapter->SetServices(services);
        // The node still holds the icon of the previous seed. It is given back before a new one is
        // assigned.
        chapter->ReturnAllFriendIcon();
        const auto icons = Icons(1);
        chapter->SettingFriendIcon({Group(single.GetStageData("1-1-0"), 7)}, icons);
        const auto shown = Shown(icons[0]);
        EXPECT_EQ(shown.size(), 5u);
        const std::set<std::string> distinct(shown.begin(), shown.end());
        EXPECT_EQ(distinct.size(), 5u);
        // Names run from "f0" to "f6", so a valid one has two characters and a digit below 7.
        for (const auto& name : shown) EXPECT_TRUE(name.size() == 2 && name[0] == 'f' && name[1] < '7') << name;
    }
}

TEST_F(ChapterFriendsTest, AGroupWithoutANodeGetsNoIconAndTheNextGroupGetsIt) {
    LobbyChapter* chapter = Ready();
    ASSERT_NE(chapter, nullptr);
    const auto icons = Icons(2);
    // "1-21-0" lies in chapter 2: no node here.
    chapter->SettingFriendIcon({Group(single.GetStageData("1-21-0"), 2), Group(single.GetStageData("1-2-0"), 1)},
                               icons);
    // An icon is used up only when its group finds a node. The first group finds none, so the
    // second group receives icons[0] and not icons[1].
    EXPECT_EQ(Node(chapter, "1-2-0")->FriendIcon(), icons[0]);
    EXPECT_EQ(Shown(icons[0]), (std::vector<std::string>{"f0"}));
    EXPECT_TRUE(icons[1]->friendsStageList.empty());
    EXPECT_NE(icons[1]->transform().parent(), map->friendIconParent);

    chapter->ReturnAllFriendIcon();
    // Returning has to undo both sides: the node forgets its icon, and the icon is free to be
    // handed out again.
    EXPECT_EQ(Node(chapter, "1-2-0")->FriendIcon(), nullptr);
    EXPECT_FALSE(icons[0]->IsUsing());
}

TEST_F(ChapterFriendsTest, AnIconForANodeWithoutAnAnchorIsHiddenAndNotAttached) {
    LobbyChapter* chapter = Ready();
    ASSERT_NE(chapter, nullptr);
    LobbyStageBase* node = Node(chapter, "1-1-0");
    node->friendIconParent = nullptr;
    const auto icons = Icons(1);
    // The icon is made visible first, so that the hidden images below are the result of
    // SettingFriendIcon and not the state the icon came in.
    icons[0]->Show(true);
    ASSERT_TRUE(icons[0]->imgProfileBack->activeSelf());
    chapter->SettingFriendIcon({Group(single.GetStageData("1-1-0"), 3)}, icons);
    EXPECT_EQ(node->FriendIcon(), nullptr);
    EXPECT_FALSE(icons[0]->imgProfileBack->activeSelf());
    EXPECT_FALSE(icons[0]->imgOutline->activeSelf());
    // The friend list stays empty as well, so the icon carries nothing over from the group it
    // could not be placed for.
    EXPECT_TRUE(icons[0]->friendsStageList.empty());
}

class ChapterQuestionBoxTest : public ChapterFixture {
protected:
    void SetUp() override {
        ChapterFixture::SetUp();
        auto& e = engine::Engine::Instance();
        auto* templates = e.CreateObject("QuestionTemplates");
        templates->SetActive(false);
        auto* box = e.CreateObject("QuestionBox", &templates->transform());
        box->AddComponent<QuestionBoxIcon>();
        world->questionBoxTemplate = box;
    }
    // A marker that does not exist yet counts as not shown, so the pointer is checked before it is
    // used.
    bool MarkerShown() const { return world->questionBox && world->questionBox->gameObject().activeSelf(); }
};

// Init and RefreshQuestionBox differ on one point: Init shows the marker even on the player's own
// stage, while a refresh hides it there.
TEST_F(ChapterQuestionBoxTest, InitPlacesTheMarkerOnTheQuestionBoxStageEvenWhenItIsCurrent) {
    AddWorldOne(2);
    single.userStage = single.GetStageData("1-3-0");
    // The id has to be set before Init, which is the step that places the marker in this test.
    single.questionBoxStageId = "1-3-0";
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));
    ASSERT_TRUE(MarkerShown());
    EXPECT_EQ(world->questionBox->transform().parent(), chapter->stageInfoObj);
}

// Each call passes the question box's previous stage id, while the new one is read from the
// progress data. So the id is changed first and the refresh follows.
TEST_F(ChapterQuestionBoxTest, RefreshHidesTheMarkerOnTheCurrentStageAndPlacesItElsewhere) {
    AddWorldOne(2);
    single.userStage = single.GetStageData("1-3-0");
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));
    // No question box stage has been set at this point, so Init leaves the marker hidden and the
    // next step can show that a refresh brings it up.
    ASSERT_FALSE(MarkerShown());

    single.questionBoxStageId = "1-4-0";
    chapter->RefreshQuestionBox("");
    ASSERT_TRUE(MarkerShown());
    EXPECT_EQ(world->questionBox->transform().parent(), chapter->stageInfoObj);

    // The question box moved to the player's own stage.
    single.questionBoxStageId = "1-3-0";
    chapter->RefreshQuestionBox("1-4-0");
    EXPECT_FALSE(MarkerShown());

    // A stage of another chapter changes nothing; an empty id hides it.
    single.questionBoxStageId = "1-4-0";
    chapter->RefreshQuestionBox("1-3-0");
    ASSERT_TRUE(MarkerShown());
    single.questionBoxStageId = "1-21-0";
    chapter->RefreshQuestionBox("1-4-0");
    // "1-21-0" has no node in chapter 1, so this refresh neither moves nor hides the marker, which
    // stays as the previous call left it.
    EXPECT_TRUE(MarkerShown());
    single.questionBoxStageId.clear();
    chapter->RefreshQuestionBox("1-21-0");
    EXPECT_FALSE(MarkerShown());
}

class ChapterObjectsTest : public ChapterFixture {
protected:
    void SetUp() override {
        ChapterFixture::SetUp();
        auto& e = engine::Engine::Instance();
        auto* templates = e.CreateObject("ObjectTemplates");
        templates->SetActive(false);
        world->gate_in = e.CreateObject("GateIn", &templates->transform())->AddComponent<LobbyPipe>();
        world->gate_out = e.CreateObject("GateOut", &templates->transform())->AddComponent<LobbyPipe>();
        auto* box = e.CreateObject("TwowayBox", &templates->transform());
        // The clip name has to match the one BoxIdle asks for, since the idle state is recognised
        // by that name.
        box->AddComponent<engine::Animation>()->AddClip(engine::AnimationClip{"AN_Box_W_Icon_Idle", 1.0, true});
        world->twowayBox = box;
        // Table-driven tests call SetUp several times on the same object, so the member's initial
        // value is not enough and the count is reset here.
        blockers = 0;
        LobbyChapter::Services services;
        // Showing adds one and hiding takes one away, so 0 at the end means that the calls were
        // balanced, and a negative count would reveal a hide too many.
        services.showBlocker = [this] { ++blockers; };
        services.hideBlocker = [this] { --blockers; };
        chapterServices = services;
    }
    LobbyChapter* Ready(std::int32_t n, std::optional<std::string> layout = std::nullopt) {
        LobbyChapter* chapter = Build(n, std::move(layout));
        if (chapter == nullptr) return nullptr;
        // The services have to be in place before Init starts, because Init can already call them.
        chapter->SetServices(chapterServices);
        return RunInit(chapter, n) ? chapter : nullptr;
    }
    static bool BoxIdle(const engine::GameObject* box) {
        return box->GetComponent<engine::Animation>()->IsPlaying("AN_Box_W_Icon_Idle");
    }

    int blockers = 0;
    LobbyChapter::Services chapterServices;
};

TEST_F(ChapterObjectsTest, GatesStandOnTheirAnchors) {
    AddWorldOne(2);
    LobbyChapter* one = Ready(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetInGate(), nullptr);
    ASSERT_NE(one->GetOutGate(), nullptr);
    EXPECT_EQ(one->GetOutGate()->transform().parent(), one->gateOutDummy);
    // The gate has to be the first child of its anchor, ahead of any sibling.
    EXPECT_EQ(one->GetOutGate()->transform().GetSiblingIndex(), 0);

    // Set before chapter 2 is initialised. The gate is then still created on its anchor but left
    // inactive.
    world->dramaWorldUnlock = true;
    LobbyChapter* two = Ready(2);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(two->GetInGate(), nullptr);
    EXPECT_EQ(two->GetInGate()->transform().parent(), two->gateInDummy);
    // The next-world sequence shows it.
    EXPECT_FALSE(two->GetInGate()->gameObject().activeSelf());
    EXPECT_EQ(two->GetOutGate(), nullptr);
}

// A box is missing in one case only: the stage is cleared and no unlock is pending. It plays its
// idle clip when the crossway is unlocked and no unlock is pending; a locked crossway or a pending
// unlock leaves the box standing still.
TEST_F(ChapterObjectsTest, ABoxStandsOnEveryUnclearedCrosswayStage) {
    struct Case {
        const char* name;
        std::int32_t clearedUpTo;
        bool crossCleared;
        bool unlockPending;
        bool box;
        bool idle;
    };
    const std::vector<Case> cases = {
        {"locked", 1, false, false, true, false},
        {"unlocked", 2, false, false, true, true},
        {"unlock pending", 2, false, true, true, false},
        {"cleared", 3, true, false, false, false},
        {"cleared, unlock pending", 3, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddWorldOne(c.clearedUpTo, c.crossCleared);
        world->dramaUnlockTwoway = c.unlockPending;
        LobbyChapter* chapter = Ready(1);
        ASSERT_NE(chapter, nullptr);
        // The list keeps one slot per crossway stage even when no box stands there. A cleared
        // stage has a null entry, so indexes go on matching twowayBoxDummies.
        ASSERT_EQ(chapter->TwowayBoxes().size(), 1u);
        engine::GameObject* box = chapter->TwowayBoxes()[0];
        ASSERT_EQ(box != nullptr, c.box);
        if (!box) continue;
        // The boxes hang under the map's common parent and only take the position of the chapter's
        // anchor. Hiding the chapter would therefore not hide them by itself, which is why Show is
        // checked on the box below.
        EXPECT_EQ(box->transform().parent(), map->crossroadRewardBoxParent);
        EXPECT_EQ(box->transform().position().x, chapter->twowayBoxDummies[0]->position().x);
        EXPECT_EQ(BoxIdle(box), c.idle);
        chapter->Show(false);
        EXPECT_FALSE(box->activeSelf());
        chapter->Show(true);
        EXPECT_TRUE(box->activeSelf());
        chapter->DestroyCrossroadRewardBoxes();
        // The slot becomes null and the list keeps its length, so no pointer to a destroyed box is
        // left behind.
        EXPECT_EQ(chapter->TwowayBoxes()[0], nullptr);
    }
}

// The layout has one sub anchor and leaves out crosswayBoxes. The reader accepts the missing
// member, so the mismatch of 0 box anchors for 1 crossway stage reaches the chapter, which then
// makes no boxes and keeps an empty list.
TEST_F(ChapterObjectsTest, CrosswayAnchorsThatDoNotMatchTheCrosswayGiveNoBoxes) {
    AddWorldOne(2);
    LobbyChapter* chapter = Ready(1, std::string(R"({"width": 1920, "startXPos": 480, "endXPos": -480,
        "stages": [{"x": -700}, {"x": -300, "sub": [-150]}, {"x": 200}, {"x": 650}]})"));
    ASSERT_NE(chapter, nullptr);
    EXPECT_TRUE(chapter->TwowayBoxes().empty());
    // The crossway node still works.
    EXPECT_EQ(Node(chapter, "1-2-1")->GetState(), LobbyStageBase::State::Normal);
}

// The pending flag holds the crossway back: "1-2-0" is cleared, yet its crossway node is Disabled,
// has no mark and its box stands still. The drama then opens all three.
TEST_F(ChapterObjectsTest, TheCrosswayUnlockOpensTheCrosswayAndMarksItsFirstStage) {
    AddWorldOne(2);
    world->dramaUnlockTwoway = true;
    LobbyChapter* chapter = Ready(1);
    ASSERT_NE(chapter, nullptr);
    LobbyStageBase* cross = Node(chapter, "1-2-1");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetState(), LobbyStageBase::State::Disabled);
    EXPECT_FALSE(cross->HasCurrentEffect());
    engine::GameObject* box = chapter->TwowayBoxes()[0];
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(BoxIdle(box));

    sounds.clear();
    const engine::TaskHandle drama =
        engine::Engine::Instance().tasks().Start(chapter->DramaUnlockTwoway(single.GetStageData("1-2-0").get()));
    // The blocker goes up as soon as the drama starts, before a frame has passed, so no input gets
    // between.
    EXPECT_EQ(blockers, 1);
    for (int i = 0; i < 300 && engine::Engine::Instance().tasks().IsRunning(drama); ++i) Frame();
    EXPECT_FALSE(engine::Engine::Instance().tasks().IsRunning(drama));
    // The drama leaves the node NotCleared and not Normal, which is the state Init gives the same
    // stage when no unlock is pending.
    EXPECT_EQ(cross->GetState(), LobbyStageBase::State::NotCleared);
    EXPECT_TRUE(cross->HasCurrentEffect());
    EXPECT_TRUE(BoxIdle(box));
    // The list is compared in order, so the two crossway sounds have to come before the one that
    // goes with the light.
    EXPECT_EQ(sounds, (std::vector<std::string>{"SOUND_LOBBY.Crossway1", "SOUND_LOBBY.Crossway2",
                                                "SOUND_LOBBY.Base_Light"}));
    // Every blocker shown is lifted.
    EXPECT_EQ(blockers, 0);
}

}  // namespace
}  // namespace tavor::test
