/*
 * Drives the tutorial manager through engine frames, with the table's server door and the
 * manager's services replaced by recording fakes. A test usually builds a table from rows, sets
 * the current event condition and runs frames; the manager then picks the entries whose rules hold
 * and starts them on a ScriptedController, which appends the id to `started`. A run stays open
 * until Finish raises `release`, so state can be read in the middle of it. The replay tests at the
 * end extend the same fixture with the popup, map and scene services.
 */
#include "tutorial/engine/TutorialManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "app/MasterWire.h"
#include "app/master/TutorialWire.h"
#include "proto/messages/MessageConventions.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "tutorial/runner/TutorialBase.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Ids = std::vector<std::int32_t>;

// kNone is the condition after a manager reset, and the predecessor given for a condition that was
// set first.
constexpr int kNone = 0;
constexpr int kIngamePlaying = gp::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING;  // 1
constexpr int kWorldMapStay = gp::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_MAP_STAY;   // 4
constexpr int kStageReady = gp::TUTORIAL_EVENT_CONDITION_TYPE_STAGE_READY_OPEN;   // 7
constexpr int kFlagClear = gp::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_INGAME_CLEAR;   // 101
constexpr int kAlways = gp::TUTORIAL_EVENT_CONDITION_TYPE_ALWAYS;                 // 1000

struct RecordingTableServices final : TutorialTableServices {
    std::vector<Ids> reports;
    std::vector<std::string> notices;
    std::function<void()> closeNotice;
    void CompleteTutorial(const Ids& eventIds, bool) override { reports.push_back(eventIds); }
    // The notice stays open until the test calls closeNotice, so a test can check what waits
    // behind it. A second notice would replace the callback, but `notices` would still show both.
    void ShowNotice(std::string_view, std::string_view message, std::function<void()> onClosed) override {
        notices.emplace_back(message);
        closeNotice = std::move(onClosed);
    }
};

// A controller whose run lasts until the test releases it and then counts the
// entry as the runner does; it records what the manager starts.
class ScriptedController final : public TutorialBase {
public:
    // Declaring the copy constructor below suppresses the implicit default one, so it is asked for
    // by name.
    ScriptedController() = default;
    ScriptedController(const ScriptedController&) = default;

    // Both point into the fixture. makeController sets them right after AddComponent, before the
    // manager is handed the controller and can start a run.
    std::vector<std::int32_t>* started = nullptr;
    bool* release = nullptr;
    int inits = 0;

    void Init(engine::GameObject* root) override {
        TutorialBase::Init(root);
        ++inits;
    }

protected:
    // A coroutine: the id is recorded as soon as the run starts, then the run is suspended until
    // the test raises the flag. Lowering the flag on waking makes one release end one run, so the
    // next entry is held in its turn.
    engine::Task BeginTutorial(TutorialInfo& info) override {
        started->push_back(info.baseData.eventid());
        auto wait = engine::WaitUntil([this] { return *release; });
        co_await wait;
        *release = false;
        // As the runner ends a run: counted unless forced.
        if (!info.forceToStart) {
            ++info.clearCount;
            info.isClear = true;
        }
        // Lowered only after the test above has read it, so forcing holds for a single run. A
        // forced run leaves clearCount and isClear as they were.
        info.forceToStart = false;
        Clear();
    }
    void LoadTutorialScenarios(TutorialInfo&) override {}
};

// Takes the row by value and returns the changed copy, so calls can be nested around TutorialRow
// inside a Build list. The default bounds of 0 mean that the count is not tested.
gp::TutorialBaseData WithNeed(gp::TutorialBaseData row, int need, int lower = 0, int higher = 0) {
    row.set_needactioncondition(need);
    row.set_needactionconditionlower(lower);
    row.set_needactionconditionhigher(higher);
    return row;
}

// `value` is the action's argument, such as the map id \"1-2-0\" for the stage action; actions
// without one leave it empty.
gp::TutorialBaseData WithAction(gp::TutorialBaseData row, int action, std::string value = "") {
    row.set_doaction(action);
    row.set_doactionvalue(std::move(value));
    return row;
}


// The service lambdas capture the fixture and read its members at each call, so a test changes the
// login state or the stage simply by assigning `loggedIn`, `highest` or `board` between frames.
class TutorialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        // The test of a need action outside the arrays counts log entries naming 20010, an id that
        // many tests use, so each test must begin with an empty log.
        engine::Debug::Clear();
        manager = TutorialManager::Inst();
        TutorialManagerServices s;
        s.isConnected = [this] { return connected; };
        s.isLoggedIn = [this] { return loggedIn; };
        s.isSceneLoading = [] { return false; };
        s.isGamePaused = [] { return false; };
        s.highestStage = [this] { return highest; };
        s.boardStage = [this] { return board; };
        // For End the result keeps its null controller, which the manager must take as \"nothing
        // can run here\". Otherwise a new object under the canvas carries the controller, marked
        // with the content it was made for.
        s.makeController = [this](TutorialContentType content, engine::GameObject& canvas) {
            TutorialControllerMade made;
            if (content == TutorialContentType::End) return made;  // no family
            auto* object = engine::Engine::Instance().CreateObject("controller", &canvas.transform());
            auto* controller = object->AddComponent<ScriptedController>();
            controller->started = &started;
            controller->release = &release;
            controller->ContentType = content;
            made.controller = controller;
            ++made_;
            return made;
        };
        s.loadLobbyScene = [this] { ++lobbyLoads; };
        // The request is left unanswered until the test calls pendingLeave: 0 grants it, another
        // code refuses it. Each new request replaces the callback of the one before.
        s.leaveRoom = [this](std::function<void(std::int32_t)> onResult) {
            ++leaveAsks;
            pendingLeave = std::move(onResult);
        };
        manager->SetServices(std::move(s));
        manager->SetContentType(TutorialContentType::LobbyTutorial);
    }
    // Runs while the fixture's members still exist; the controllers hold pointers to `started` and
    // `release`.
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Ids in `completed` start out clear. A highestMain above 0 also completes rows whose stage
    // the player has already passed, as the notice test uses it.
    void Build(const std::vector<gp::TutorialBaseData>& rows, Ids completed = {}, int highestMain = 0) {
        table.SetData(TutorialTables(rows), completed, highestMain);
        manager->SetTutorials(&table);
    }
    // Returns the table's own entry, so a test can change its state or hang callbacks on it. A
    // mistyped id throws and fails the test with the id in the message.
    TutorialInfo& Entry(int eventId) {
        TutorialInfo* entry = table.GetTutorialInfo(eventId);
        if (entry == nullptr) throw std::logic_error("no entry " + std::to_string(eventId));
        return *entry;
    }
    void Frames(int n = 1) { engine::Engine::Instance().RunFrames(n); }
    // Lets the running tutorial end, and its action with it.
    void Finish() {
        // The extra frames let the manager finish the action and go on to the next entry, so
        // `started` may already hold one more id afterwards. With no run to end, `release` stays
        // raised and the next run passes its wait without being held.
        release = true;
        Frames(3);
    }

    TutorialManager* manager = nullptr;
    RecordingTableServices tableServices;
    TutorialTable table{tableServices};
    std::vector<std::int32_t> started;
    bool release = false;
    bool connected = true;
    bool loggedIn = true;
    std::optional<StageId> highest;
    std::optional<StageId> board;
    int made_ = 0;
    int lobbyLoads = 0;
    int leaveAsks = 0;
    std::function<void(std::int32_t)> pendingLeave;
};

TEST_F(TutorialManagerTest, SettingAConditionKeepsThePreviousOnePerCondition) {
    EXPECT_EQ(manager->GetPrevEventConditionType(kStageReady), kStageReady);  // never set
    manager->SetCurEventConditionType(kWorldMapStay);
    manager->SetCurEventConditionType(kStageReady);
    EXPECT_EQ(manager->CurEventConditionType(), kStageReady);
    EXPECT_EQ(manager->PrevEventConditionType(), kWorldMapStay);
    // The predecessor is stored per condition: 7 was set after 4, and 4 after the initial 0. A
    // condition never set answers with itself, as the first check shows.
    EXPECT_EQ(manager->GetPrevEventConditionType(kStageReady), kWorldMapStay);
    EXPECT_EQ(manager->GetPrevEventConditionType(kWorldMapStay), kNone);
}

TEST_F(TutorialManagerTest, AConditionBecomingPreviousReArmsItsRepeatableEntries) {
    // The third argument tells the two kinds apart: 0 is repeatable, 1 runs one time only.
    Build({TutorialRow(20010, kWorldMapStay, 0), TutorialRow(20020, kWorldMapStay, 1)}, {20010, 20020});
    Entry(20010).isClear = true;  // repeatable, run once here
    ASSERT_TRUE(Entry(20020).isClear);
    manager->SetCurEventConditionType(kWorldMapStay);
    EXPECT_TRUE(Entry(20010).isClear);  // still current

    int notified = 0;
    auto subscription = manager->CurEventConditionObservable().SubscribeChanges([&](const int&) { ++notified; });
    // Reported again while current: the previous condition becomes 4 as well.
    manager->SetCurEventConditionType(kWorldMapStay);
    // Setting an equal value sends no change notice, yet it still moves the condition into the
    // previous slot, and that step re-arms 20010.
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(Entry(20010).isClear);
    EXPECT_TRUE(Entry(20020).isClear);  // one-time entries stay clear
}

TEST_F(TutorialManagerTest, ScenesMapToContentAndAFamilyChangeDestroysTheController) {
    const std::map<SCENE_TYPE, TutorialContentType> expected = {
        {SCENE_TYPE::LobbyScene, TutorialContentType::LobbyTutorial},
        {SCENE_TYPE::BuddyPopup, TutorialContentType::BuddyTutorial},
        {SCENE_TYPE::ScoutPopup, TutorialContentType::ScoutTutorial},
        {SCENE_TYPE::PuxsGameScene, TutorialContentType::SingleGameTutorial},
        {SCENE_TYPE::PuxmMainScene, TutorialContentType::MultiLobbyTutorial},
        {SCENE_TYPE::PuxmGameScene, TutorialContentType::MultiGameTutorial},
        {SCENE_TYPE::LoginScene, TutorialContentType::None},
        {SCENE_TYPE::Cutscene, TutorialContentType::None},
    };
    for (const auto& [scene, content] : expected) {
        EXPECT_EQ(TutorialManager::ContentOfScene(scene), content) << static_cast<int>(scene);
    }

    Build({TutorialRow(20010, kWorldMapStay)});
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(2);
    ASSERT_THAT(started, ElementsAre(20010));
    TutorialBase* running = manager->CurTutorialController();
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(manager->OnTutorial());
    // Lets the test watch the object's lifetime: the reference turns false once the controller is
    // destroyed.
    engine::Ref<TutorialBase> held(running);

    // `release` is never raised here, so the run cannot end by itself. The manager drops its
    // pointer at once, while the destruction is checked after two more frames; OnTutorial must
    // fall as well, or the manager would stay busy with a run that no longer exists.
    manager->OnSceneChanged(SCENE_TYPE::PuxsGameScene);  // in the middle of its steps
    EXPECT_EQ(manager->CurTutorialController(), nullptr);
    EXPECT_EQ(manager->CurTutorialContent(), TutorialContentType::SingleGameTutorial);
    Frames(2);
    EXPECT_FALSE(held);  // destroyed with its object
    EXPECT_FALSE(manager->OnTutorial());
}

TEST_F(TutorialManagerTest, NeedActionCountsAndClearQueries) {
    manager->SetNeedConditionData(1, true);
    manager->SetNeedConditionData(1, true, Point{3, 4});
    manager->SetNeedConditionData(1, false);
    manager->SetNeedConditionData(1, false, engine::Vector3{1, 2, 3});
    // The flag follows the latest call, while the count grows only on raising calls: two of the
    // four here. The points are stored either way, as the z of 3 comes from a call that lowered
    // the flag.
    EXPECT_FALSE(manager->OnActionConditions()[1]);
    EXPECT_EQ(manager->CountActionConditions()[1], 2);  // lowering adds nothing
    EXPECT_EQ(manager->CellPointActionConditions()[1], (Point{3, 4}));
    EXPECT_EQ(manager->PointActionConditions()[1].z, 3);
    // With a number the count is set, not added to: 12 and then 4 leaves 4, not 16.
    manager->SetNeedConditionData(6, true, 12);
    manager->SetNeedConditionData(6, true, 4);
    EXPECT_EQ(manager->CountActionConditions()[6], 4);  // replaced
    manager->SetNeedConditionData(17, true);             // outside the arrays: ignored
    manager->SetNeedConditionData(-1, true, 3);
    // Lowers the flags only; the count of 4 outlasts it.
    manager->ResetOnValueOfNeedConditionData();
    EXPECT_FALSE(manager->OnActionConditions()[6]);
    EXPECT_EQ(manager->CountActionConditions()[6], 4);

    Build({TutorialRow(20010, kWorldMapStay)}, {20010});
    EXPECT_TRUE(manager->IsClearTutorial(20010));
    EXPECT_FALSE(manager->IsClearTutorial(99999));
    // While tutorials are hidden, even an id the table does not hold answers as clear, where the
    // same question was false just before.
    manager->SetHideTutorial(true);
    EXPECT_TRUE(manager->IsClearTutorial(99999));
}

TEST_F(TutorialManagerTest, NeedActionTestReadsTheSnapshotFlagAndTheLiveCount) {
    struct Case {
        int need, lower, higher;
        bool on;
        int count;
        bool met;
    };
    // Both bounds are inclusive and count only when neither is zero: with [2,3] a count of 3
    // passes while 4 and 1 fail, but with [0,3] a count of 9 passes.
    const Case cases[] = {
        {0, 0, 0, false, 0, true},   // no need action
        {5, 0, 0, false, 0, false},  // flag down
        {5, 0, 3, true, 9, true},    // a zero bound: no count test
        {5, 2, 3, true, 3, true},    {5, 2, 3, true, 4, false}, {5, 2, 3, true, 1, false},
        {17, 0, 0, true, 0, false},  // outside the arrays: never met
        {-2, 0, 0, true, 0, false},
    };
    for (const Case& c : cases) {
        TutorialInfo entry;
        entry.baseData = WithNeed(TutorialRow(30000 + c.need, kWorldMapStay), c.need, c.lower, c.higher);
        // This raises the live flag in each of the rows for 5, even where `on` is false. That row
        // must still fail, which shows that the flag comes from the argument and only the count
        // from the manager.
        if (c.need == 5) manager->SetNeedConditionData(5, true, c.count);
        EXPECT_EQ(manager->CheckNeedActoinCondition(c.on, entry), c.met)
            << "need " << c.need << " [" << c.lower << "," << c.higher << "] on " << c.on << " count " << c.count;
    }
}

TEST_F(TutorialManagerTest, CurrentConditionBeforeAlwaysAndAListIsLeftWithItsCondition) {
    // The Always row comes first in the table on purpose of the order check: entries of the
    // current condition are still tried before it.
    Build({TutorialRow(20030, kAlways), TutorialRow(20010, kWorldMapStay), TutorialRow(20020, kWorldMapStay)});
    // The first entry's run moves the player on: the rest of its list drops.
    Entry(20010).oneTimeBeforeStart = [this] { manager->SetCurEventConditionType(kStageReady); };
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(2);
    EXPECT_THAT(started, ElementsAre(20010));
    EXPECT_FALSE(Entry(20010).oneTimeBeforeStart);  // cleared once run
    Finish();
    EXPECT_THAT(started, ElementsAre(20010, 20030));  // the same pass goes on with Always
    Finish();
    // 20010 and 20030 are one-time and now clear, so the returning condition leaves only 20020,
    // which was dropped earlier without being used up.
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(3);
    EXPECT_THAT(started, ElementsAre(20010, 20030, 20020));
}

// In the first pass no highest stage is known, so the 1-3-1 window is shut, 20090 is not clear and
// 20091 is; only 20040 gets through. Once the stage is 1-3-1 and 20090 is clear, 20010 and 20020
// follow. 20030 stays barred, since its negative chain id needs 20091 not to be clear.
TEST_F(TutorialManagerTest, ChainWindowAndRepeatRules) {
    Build({TutorialRow(20010, kWorldMapStay, 1, 0, "1-3-1"),  // window: from 1-3-1
           TutorialRow(20020, kWorldMapStay, 1, 20090),       // after 20090
           TutorialRow(20030, kWorldMapStay, 1, -20091),      // while 20091 is not clear
           TutorialRow(20040, kWorldMapStay, 1, 0, "1-1-0"),  // main 1 holds before any stage
           TutorialRow(20090, kFlagClear, 1, 0, "1-50-1"), TutorialRow(20091, kFlagClear, 1, 0, "1-50-1")},
          {20091});
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(2);
    // One Finish for each world map row, so a missing id means the rules refused it and not that
    // it was still queued behind a held run.
    for (int i = 0; i < 4; ++i) Finish();
    EXPECT_THAT(started, ElementsAre(20040));

    highest = StageId{1, 3, 1};
    Entry(20090).isClear = true;
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(2);
    for (int i = 0; i < 4; ++i) Finish();
    EXPECT_THAT(started, ElementsAre(20040, 20010, 20020));
}

TEST_F(TutorialManagerTest, ForcedEntriesSkipTheRulesAndResetCountsDecideOneTimeRuns) {
    // 20010 fails each rule at once: already completed, stage window at 1-40-1, predecessor 20099
    // not clear, need action 5 never raised. Without force it could not start.
    Build({WithNeed(TutorialRow(20010, kWorldMapStay, 1, 20099, "1-40-1"), 5), TutorialRow(20020, kWorldMapStay),
           TutorialRow(20099, kFlagClear, 1, 0, "1-50-1")},
          {20010, 20020});
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(3);
    EXPECT_THAT(started, IsEmpty());

    manager->ForceToStartTutorial(20010);  // clear, outside its window, chain failing, flag down
    Frames(2);
    EXPECT_THAT(started, ElementsAre(20010));
    Finish();

    // The second argument is the clear count to put back. At 1 a one-time entry still counts as
    // used; only 0 lets it run again.
    manager->ResetClearValueOfTutorial(20020, 1);
    Frames(3);
    EXPECT_THAT(started, ElementsAre(20010));  // one-time and counted once
    manager->ResetClearValueOfTutorial(20020, 0);
    Frames(2);
    EXPECT_THAT(started, ElementsAre(20010, 20020));
}

TEST_F(TutorialManagerTest, NeedActionFlagStartsAnEntryAndIsLoweredByIt) {
    Build({WithNeed(TutorialRow(20010, kIngamePlaying, 0), 1)});
    manager->SetCurEventConditionType(kIngamePlaying);
    Frames(3);
    EXPECT_THAT(started, IsEmpty());
    // Raising the flag is enough; the condition need not be set again, because the manager keeps
    // checking while it is current.
    manager->SetNeedConditionData(1, true);
    Frames(2);
    EXPECT_THAT(started, ElementsAre(20010));
    // The row is repeatable, so a flag left up could start it again from the same action.
    EXPECT_FALSE(manager->OnActionConditions()[1]);
}

TEST_F(TutorialManagerTest, ANeedActionOutsideTheArraysNeverStartsAndIsReportedOnce) {
    Build({WithNeed(TutorialRow(20010, kWorldMapStay), 40)});
    manager->SetCurEventConditionType(kWorldMapStay);
    // Several frames, so that the entry is looked at more than once and a report on each pass
    // would show up in the count below.
    Frames(5);
    EXPECT_THAT(started, IsEmpty());
    int reports = 0;
    for (const auto& entry : engine::Debug::Entries()) {
        if (entry.text.find("20010") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(TutorialManagerTest, SkippedPredecessorNoticeShowsOncePerRun) {
    // 20090 completed by the build (the player is past it); 20010 and 20020
    // follow it.
    Build({TutorialRow(20090, kFlagClear, 1, 0, "1-1-1"), TutorialRow(20010, kWorldMapStay, 1, 20090),
           TutorialRow(20020, kWorldMapStay, 1, 20090)},
          {}, 5);
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(3);
    // ASSERT, because closeNotice is empty until a notice was shown, and calling an empty
    // std::function throws.
    ASSERT_THAT(tableServices.notices, ElementsAre("Tutorial_ExceptionUserNotice"));
    EXPECT_THAT(started, IsEmpty());  // waits for the notice
    tableServices.closeNotice();
    Frames(2);
    EXPECT_THAT(started, ElementsAre(20010));
    Finish();
    // 20020 has the same skipped predecessor, yet it starts without a second notice and without
    // waiting.
    EXPECT_THAT(started, ElementsAre(20010, 20020));
    EXPECT_EQ(tableServices.notices.size(), 1u);
}

TEST_F(TutorialManagerTest, CallbacksAroundTheActionRunOnceAndNoControllerMeansNoRun) {
    Build({TutorialRow(20010, kWorldMapStay)});
    int after = 0;
    Entry(20010).oneTimeAfterDoAction = [&] { ++after; };
    // makeController returns no controller for End. The entry is passed over without being used
    // up, so it starts as soon as the content has a controller again.
    manager->SetContentType(TutorialContentType::End);  // a family without a controller
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(3);
    EXPECT_THAT(started, IsEmpty());
    manager->SetContentType(TutorialContentType::LobbyTutorial);
    Frames(2);
    ASSERT_THAT(started, ElementsAre(20010));
    // The run is still held here; the callback belongs to the end of the action, not to the start
    // of the run.
    EXPECT_EQ(after, 0);
    Finish();
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(Entry(20010).oneTimeAfterDoAction);
    EXPECT_FALSE(manager->OnTutorial());
}

TEST_F(TutorialManagerTest, ActionWaitsForTheLoginAndLeavesTheStageRoomFirst) {
    Build({WithAction(TutorialRow(20010, kIngamePlaying), gp::TUTORIAL_DO_ACTION_TYPE_LOAD_WORLD_MAP_SCENE),
           WithAction(TutorialRow(20020, kIngamePlaying), gp::TUTORIAL_DO_ACTION_TYPE_LOAD_WORLD_MAP_SCENE)});
    manager->SetCurEventConditionType(kIngamePlaying);
    Frames(2);
    // The login drops while 20010 is still running, so the action that follows the run finds the
    // player logged out.
    loggedIn = false;
    Finish();
    Frames(10);
    EXPECT_EQ(leaveAsks, 0);  // waits for the login
    loggedIn = true;
    Frames(1);
    EXPECT_EQ(leaveAsks, 1);
    // 60 frames of 0.1 s pass the 5 s limit for an answer once, which brings exactly one repeated
    // request.
    engine::Engine::Instance().RunFrames(60, 0.1);  // 6 s without an answer
    EXPECT_EQ(leaveAsks, 2);
    // A refusal ends the action without loading the lobby, and it must not block the manager:
    // 20020 starts all the same.
    pendingLeave(7);  // refused: no lobby
    engine::Engine::Instance().RunFrames(60, 0.1);
    EXPECT_EQ(lobbyLoads, 0);
    ASSERT_THAT(started, ElementsAre(20010, 20020));  // the next entry runs

    Finish();
    pendingLeave(0);
    // 30 frames make 3 s, short of the 5 s that are waited out even after a granted leave. The
    // next 30 bring it to 6 s, and the lobby is loaded once.
    engine::Engine::Instance().RunFrames(30, 0.1);
    EXPECT_EQ(lobbyLoads, 0);  // the rest of the 5 s first
    engine::Engine::Instance().RunFrames(30, 0.1);
    EXPECT_EQ(lobbyLoads, 1);
}

// The stage action holds the manager's blocker while the stage scene
// loads; a load that never begins (an unknown map) ends the action at once.
TEST_F(TutorialManagerTest, TheStageActionWaitsOnlyForALoadUnderWay) {
    bool loading = false;
    bool stageScene = false;
    std::vector<std::string> asked;
    // A copy of the fixture's services with a few doors replaced, so the login, the connection and
    // makeController keep working as set up.
    TutorialManagerServices s = manager->Services();
    s.isSceneLoading = [&] { return loading; };
    s.isStageSceneCurrent = [&] { return stageScene; };
    // The task ends at once, even for the known map, so its end says nothing about the scene. The
    // manager has to watch isSceneLoading, which goes up only for \"1-2-0\".
    s.loadAdventureStage = [&](std::string mapId) -> engine::Task {
        asked.push_back(mapId);
        loading = mapId == "1-2-0";
        co_return;
    };
    manager->SetServices(std::move(s));
    Build({WithAction(TutorialRow(20010, kWorldMapStay), gp::TUTORIAL_DO_ACTION_TYPE_LOAD_ADVENTURE_SCENE, "1-2-0"),
           WithAction(TutorialRow(20020, kWorldMapStay), gp::TUTORIAL_DO_ACTION_TYPE_LOAD_ADVENTURE_SCENE, "9-9-9")});
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(2);
    Finish();
    ASSERT_THAT(asked, ElementsAre("1-2-0"));
    Frames(20);
    EXPECT_THAT(started, ElementsAre(20010)) << "held while the stage scene loads";
    // The load ends with the stage scene in place, which releases the blocker and lets 20020
    // start.
    loading = false;
    stageScene = true;
    Frames(3);
    ASSERT_THAT(started, ElementsAre(20010, 20020));
    // Taken down again before the second action, so that action cannot end merely because a stage
    // scene is current.
    stageScene = false;
    Finish();
    EXPECT_THAT(asked, ElementsAre("1-2-0", "9-9-9"));
    EXPECT_FALSE(manager->OnTutorial()) << "no load began: the action ended";
}

TEST_F(TutorialManagerTest, StageOfTheCurrentConditionFollowsItsSource) {
    // Two different stages, so each read below shows which source the condition used.
    board = StageId{1, 2, 1};
    highest = StageId{1, 7, 3};
    manager->SetCurEventConditionType(kIngamePlaying);
    EXPECT_EQ(manager->CurMapInfo(), board);
    manager->SetCurEventConditionType(kWorldMapStay);
    EXPECT_EQ(manager->CurMapInfo(), highest);
    manager->SetCurEventConditionType(kStageReady);  // no stage-ready source: unchanged
    EXPECT_EQ(manager->CurMapInfo(), highest);
}

TEST_F(TutorialManagerTest, ResetManagerDropsTheControllerAndRestartsTheLoop) {
    Build({TutorialRow(20010, kWorldMapStay, 0)});
    manager->SetCurEventConditionType(kWorldMapStay);
    Frames(2);
    ASSERT_THAT(started, ElementsAre(20010));
    // Reset in the middle of a held run: `release` was never raised, so 20010 has neither ended
    // nor been counted.
    manager->ResetManager();
    EXPECT_EQ(manager->CurTutorialController(), nullptr);
    EXPECT_FALSE(manager->OnTutorial());
    EXPECT_EQ(manager->CurEventConditionType(), kNone);
    manager->SetCurEventConditionType(kWorldMapStay);  // repeatable: re-armed by leaving None
    Frames(3);
    // The second start shows that the loop runs again and that a new controller was made after the
    // old one was dropped.
    EXPECT_THAT(started, ElementsAre(20010, 20010));
}


// ---- Replay ----

class TutorialReplayTest : public TutorialManagerTest {
protected:
    // The base set-up comes first; its services are then copied, extended and put back, so
    // `lobbyLoads` and the scripted controller go on working.
    void SetUp() override {
        TutorialManagerTest::SetUp();
        TutorialManagerServices s = manager->Services();
        s.openReplayPopup = [this](bool closeAll, std::function<void(POPUP_RESULT_ID)> onResult) {
            closeAllAsked.push_back(closeAll);
            answer = std::move(onResult);
        };
        s.loadAdventureStage = [this](std::string mapId) -> engine::Task {
            stageLoads.push_back(mapId);
            co_return;
        };
        s.loadMultiGameScene = [this] { ++versusLoads; };
        // The map reply is kept back until the test calls mapReply, which leaves room to check
        // that nothing starts before it arrives.
        s.requestPracticeMap = [this](std::string mapId, std::function<void(std::string)> onMap) {
            mapAsks.push_back(mapId);
            mapReply = std::move(onMap);
        };
        s.preparePracticeMatch = [this](const std::string& bytes) {
            prepared.push_back(bytes);
            // False means that the bytes could not be read as a map; one agreed text selects that
            // case.
            return bytes != "unreadable";
        };
        s.showErrorOverTutorial = [this](std::int32_t code) { errors.push_back(code); };
        s.loadScene = [this](SCENE_TYPE scene) { scenes.push_back(scene); };
        manager->SetServices(std::move(s));
        auto row = [](int id, int condition, int action, std::string value = "") {
            auto r = TutorialRow(id, condition);
            r.set_tutorialtype(gp::TUTORIAL_TYPE_AUTO_PLAY);
            r.set_doaction(action);
            r.set_doactionvalue(std::move(value));
            return r;
        };
        constexpr int kStage = gp::TUTORIAL_DO_ACTION_TYPE_LOAD_ADVENTURE_SCENE;
        constexpr int kVersus = gp::TUTORIAL_DO_ACTION_TYPE_LOAD_MULTI_GAME_SCENE;
        constexpr int kMultiLobby = 8;
        // The first row of each lesson carries the action that loads its stage or versus game; the
        // rows after it wait for play to begin. 20110 has no action at all. Every row is
        // completed, so nothing starts unless a replay forces it.
        Build({row(10010, kWorldMapStay, kStage, "1-1-0"), row(10011, kIngamePlaying, 0),
               row(10012, kIngamePlaying, gp::TUTORIAL_DO_ACTION_TYPE_LOAD_WORLD_MAP_SCENE),
               row(10050, kWorldMapStay, kStage, "1-5-0"), row(10051, kIngamePlaying, 0),
               row(10080, kWorldMapStay, kStage, "1-4-0"), row(10081, kIngamePlaying, 0),
               row(40010, kMultiLobby, kVersus, "practice-map"), row(40011, kIngamePlaying, 0),
               row(20110, kWorldMapStay, 0)},
              {10010, 10011, 10012, 10050, 10051, 10080, 10081, 40010, 40011, 20110});
        Frames(1);
    }
    // Opens the popup, gives the answer and runs two frames for what follows. An ASSERT that fails
    // in here leaves only this helper, not the test that called it.
    void Ask(int eventId, POPUP_RESULT_ID result, SCENE_TYPE scene = SCENE_TYPE::LobbyScene) {
        manager->OpenReplayTutorialPopup(
            Entry(eventId), [this] { ++oks; }, [this] { ++exits; }, false, scene);
        ASSERT_TRUE(answer);
        // Empties `answer` before calling it, so a callback left from an earlier popup cannot
        // satisfy the check above in the next call.
        std::exchange(answer, nullptr)(result);
        Frames(2);
    }

    std::vector<bool> closeAllAsked;
    std::function<void(POPUP_RESULT_ID)> answer;
    std::vector<std::string> stageLoads;
    int versusLoads = 0;
    std::vector<std::string> mapAsks;
    std::function<void(std::string)> mapReply;
    std::vector<std::string> prepared;
    std::vector<std::int32_t> errors;
    std::vector<SCENE_TYPE> scenes;
    int oks = 0;
    int exits = 0;
};

TEST_F(TutorialReplayTest, TheAnswerDecidesWhichActionRuns) {
    struct Case {
        int eventId;
        POPUP_RESULT_ID result;
        int oks, exits;
        bool chainStarted;
    };
    // EXIT calls only the exit callback and CANCEL calls neither. OK always calls the ok callback,
    // but only an entry with a lesson chain loads a stage: 20110 does not, 10050 does.
    for (const Case& k : {Case{10010, POPUP_RESULT_ID::EXIT, 0, 1, false},
                          Case{10010, POPUP_RESULT_ID::CANCEL, 0, 0, false},
                          Case{20110, POPUP_RESULT_ID::OK, 1, 0, false},
                          Case{10050, POPUP_RESULT_ID::OK, 1, 0, true}}) {
        SCOPED_TRACE(k.eventId);
        // The rows share one fixture, so the counters and the load list must be cleared before
        // each.
        oks = exits = 0;
        stageLoads.clear();
        Ask(k.eventId, k.result);
        EXPECT_EQ(oks, k.oks);
        EXPECT_EQ(exits, k.exits);
        EXPECT_EQ(!stageLoads.empty(), k.chainStarted);
        EXPECT_FALSE(Entry(20110).forceToStart);
    }
}

TEST_F(TutorialReplayTest, BasicRulesForceTheirLessonsAndTheLastOneLoadsTheLobbyOnce) {
    const int cleared = Entry(10012).clearCount;
    Ask(10010, POPUP_RESULT_ID::OK);
    EXPECT_EQ(manager->CurEventConditionType(), kWorldMapStay);
    EXPECT_THAT(stageLoads, ElementsAre("1-1-0"));
    EXPECT_TRUE(Entry(10011).forceToStart);
    EXPECT_TRUE(Entry(10012).forceToStart);
    // The row's own action would load the lobby too. It is switched off for the replay and a
    // one-time callback loads the lobby instead; with both active it could be loaded twice.
    EXPECT_FALSE(Entry(10012).doAction);
    // The stage reports play: both lessons run, forced, and keep their clear state.
    manager->SetCurEventConditionType(kIngamePlaying);
    Frames(2);
    Finish();
    Finish();
    // 10010 is not among them: the replay carries out its stage load without playing the entry
    // itself.
    EXPECT_THAT(started, ElementsAre(10011, 10012));
    EXPECT_EQ(lobbyLoads, 1);  // the callback, not the row's own action
    // The switch is put back after the run and the callback is gone, so a later ordinary run acts
    // as its row says.
    EXPECT_TRUE(Entry(10012).doAction);
    EXPECT_FALSE(Entry(10012).oneTimeAfterDoAction);
    EXPECT_EQ(Entry(10012).clearCount, cleared);
}

TEST_F(TutorialReplayTest, PillPassLessonsForceTheirSecondPart) {
    struct Case {
        int eventId, forced, other;
    };
    for (const Case& k : {Case{10050, 10051, 10081}, Case{10080, 10081, 10051}}) {
        SCOPED_TRACE(k.eventId);
        // Play is never reported in this test, so the forced flag of the first row is still up
        // when the second begins.
        Entry(k.forced).forceToStart = Entry(k.other).forceToStart = false;
        Ask(k.eventId, POPUP_RESULT_ID::OK);
        EXPECT_TRUE(Entry(k.forced).forceToStart);
        EXPECT_FALSE(Entry(k.other).forceToStart);
        // Unlike the last basic lesson, this entry keeps its own action switched on.
        EXPECT_TRUE(Entry(k.forced).doAction);
    }
}

TEST_F(TutorialReplayTest, VersusReplayAsksForTheMapThenPlaysAndReturnsToTheGivenScene) {
    Ask(40010, POPUP_RESULT_ID::OK, SCENE_TYPE::PuxmMainScene);
    EXPECT_THAT(mapAsks, ElementsAre("practice-map"));
    // Until the map arrives the versus game is not loaded and the lesson is not forced, so a
    // failed request leaves no forced entry behind.
    EXPECT_EQ(versusLoads, 0);
    EXPECT_FALSE(Entry(40011).forceToStart);
    ASSERT_TRUE(mapReply);
    mapReply("map bytes");
    Frames(2);
    EXPECT_THAT(prepared, ElementsAre("map bytes"));
    EXPECT_EQ(versusLoads, 1);
    EXPECT_TRUE(Entry(40011).forceToStart);
    // Lowered for the length of the replay only; the check after the run finds it raised again.
    EXPECT_FALSE(Entry(40011).doAction);
    manager->SetCurEventConditionType(kIngamePlaying);
    Frames(2);
    Finish();
    // The return goes to the scene handed to the popup, not to the lobby that the basic rules
    // load.
    EXPECT_THAT(scenes, ElementsAre(SCENE_TYPE::PuxmMainScene));
    EXPECT_TRUE(Entry(40011).doAction);
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(TutorialReplayTest, AMapThatDoesNotReadShowsTheErrorAndPlaysNothing) {
    Ask(40010, POPUP_RESULT_ID::OK, SCENE_TYPE::PuxmMainScene);
    ASSERT_TRUE(mapReply);
    mapReply("unreadable");
    Frames(2);
    // The failed preparation is reported through the error service, and the chain stops before the
    // versus load. The lesson's forceToStart and doAction keep their old values, so there is
    // nothing to put back.
    EXPECT_THAT(errors, ElementsAre(gp::INVALID_RESPONSE));
    EXPECT_EQ(versusLoads, 0);
    EXPECT_FALSE(Entry(40011).forceToStart);
    EXPECT_TRUE(Entry(40011).doAction);
}

}  // namespace
}  // namespace tavor::test
