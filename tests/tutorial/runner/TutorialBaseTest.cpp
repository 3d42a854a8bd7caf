/*
 * Runs tutorials whose steps the tests write and checks in which frame each event of a step fires.
 * A script fills the controller's step list in the loading frame; the run then goes through the
 * steps, marks the entry as cleared and reports it through the table to a server that records the
 * calls. The manager asks fixture flags for pause, connection and login, so a test can hold a run
 * midway. Services and table must be set, and one frame run, before a tutorial starts. Later tests
 * call the controller directly for its pointing effects and focusing masks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/TweenComponents.h"
#include "engine/ui/Image.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialBase.h"
#include "tutorial/runner/TutorialLayout.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

// A controller whose steps the test writes.
class ScriptedController final : public TutorialBase {
public:
    using TutorialBase::AddScenarioData;
    using TutorialBase::ShowSpeechBubbleGuide;
    using TutorialBase::WaitButtonToClick;
    using TutorialBase::WaitFor;
    std::function<void(ScriptedController&, TutorialInfo&)> script;
    int loads = 0;

protected:
    // Called by the run in its loading frame, not by Start, so a script may be set until then.
    // With no script the step list stays empty and the run closes in that same frame.
    void LoadTutorialScenarios(TutorialInfo& info) override {
        ++loads;
        if (script) script(*this, info);
    }
};

// The table's door to the server: records every report and its blocking.
class RecordingServer final : public TutorialTableServices {
public:
    void CompleteTutorial(const std::vector<std::int32_t>& eventIds, bool blocking) override {
        reports.push_back(eventIds);
        // Adding the bool counts the blocking reports, so 0 means that every recorded report let
        // play go on.
        blockingReports += blocking;
    }
    void ShowNotice(std::string_view, std::string_view, std::function<void()> onClosed) override {
        // Closes the notice at once, so a caller that waits for the callback is not held up.
        if (onClosed) onClosed();
    }
    std::vector<std::vector<std::int32_t>> reports;
    int blockingReports = 0;
};

class TutorialBaseTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        auto* root = engine::GameObject::Create("TutorialCanvas");
        root->SetActive(false);
        controller = root->AddComponent<ScriptedController>();
        for (auto* slot : {&controller->Blocker, &controller->Dimmed, &controller->ClickHandEffect,
                           &controller->PressHandEffect, &controller->ArrowEffect}) {
            *slot = engine::GameObject::Create("Overlay", &root->transform());
            (*slot)->SetActive(false);
        }
        controller->TutorialCamera = engine::GameObject::Create("Camera", &root->transform());
        manager = TutorialManager::Inst();
        TutorialManagerServices services;
        // The lambdas read the flags at each call, so flipping a flag in the middle of a run takes
        // effect without setting the services again.
        services.isGamePaused = [this] { return paused; };
        services.isConnected = [this] { return connected; };
        services.isLoggedIn = [this] { return loggedIn; };
        manager->SetServices(std::move(services));
        manager->SetTutorials(&table);
        Frame();  // the manager starts its loop
        goToNextStage = TutorialRunnerHooks::clearGoToNextStage.Install([this] { ++goToNextStageCleared; });
        screen = engine::GameObject::Create("Screen");
        controller->Init(screen);
        info.baseData.set_eventid(10011);
        info.baseData.set_tutorialtype(proto::TUTORIAL_TYPE_DEMO);
    }
    void TearDown() override {
        // The hook's handler writes to this fixture, so it is dropped before the rest is taken
        // down.
        goToNextStage.Dispose();
        PopupFixture::TearDown();
    }
    bool held() const { return paused || !connected || !loggedIn; }

    // An entry looks like "a.before@12". The number is the engine's absolute frame, so the tests
    // note the frame at the start and add offsets to it.
    void Log(const std::string& what) { log.push_back(what + "@" + std::to_string(engine().time().frame())); }
    // The script: one step of `delay` whose wait fails its first `fails`
    // polls (counted in `polls`).
    void FailingStep(float delay, int fails, int& polls) {
        // The wait returns true on every poll, so it is over at once and `success` alone decides
        // the outcome. With `fails` at 1, poll 1 gives 1 > 1, a failure, and poll 2 gives 2 > 1, a
        // pass. The counter is held by reference and must outlive the run.
        controller->script = [this, delay, fails, &polls](ScriptedController& c, TutorialInfo&) {
            c.AddScenarioData(delay, Logs("before"), Logs("after"),
                              [&polls, fails](bool& success) {
                                  success = ++polls > fails;
                                  return true;
                              },
                              Logs("fail"));
        };
    }
    // Binds the text now but reads the frame number when the event fires, so the log shows when a
    // step really ran.
    std::function<void()> Logs(std::string what) {
        return [this, what] { Log(what); };
    }
    // The task handle is valid from the start until the run has closed, one frame after the last
    // step when there were steps.
    bool Running() const { return controller->RunningTask().valid(); }
    bool onTutorial() const { return manager->OnTutorial(); }
    const std::vector<std::vector<std::int32_t>>& sent() const { return server.reports; }
    void Start() { controller->StartTutorial(info); }
    // Frames until the run ends, failing after `bound`.
    void RunToEnd(int bound = 500) {
        // The bound keeps a run that hangs from hanging the test. A failed assertion here returns
        // from this helper alone, and the calling test goes on.
        for (int i = 0; i < bound && Running(); ++i) Frame();
        ASSERT_FALSE(Running()) << "run still going";
    }
    std::int64_t Now() const { return engine().time().frame(); }

    ScriptedController* controller = nullptr;
    engine::GameObject* screen = nullptr;
    TutorialInfo info;
    std::vector<std::string> log;
    RecordingServer server;
    // Declared after the server it refers to, so it is built later and destroyed earlier.
    TutorialTable table{server};
    TutorialManager* manager = nullptr;
    engine::Subscription goToNextStage;
    int goToNextStageCleared = 0;
    bool paused = false;
    bool connected = true;
    bool loggedIn = true;
};

// Counted from the start, a and b begin at +1, b ends and c's delay begins at +2, c fires at +5
// and the run closes at +6. Steps without a wait take no frame of their own.
TEST_F(TutorialBaseTest, StepsRunInOrderAStepWithoutWaitEndsInItsFrameWithoutAfterEvent) {
    bool second = false;
    controller->script = [&](ScriptedController& c, TutorialInfo&) {
        c.AddScenarioData(0, Logs("a.before"), Logs("a.after"), {});
        c.AddScenarioData(0, Logs("b.before"), Logs("b.after"), [&](bool& success) {
            success = true;
            // Hands back the old value while storing true, so the first poll says "not yet" and
            // the second ends the step.
            return std::exchange(second, true);
        });
        c.AddScenarioData(0.25f, Logs("c.before"), Logs("c.after"), {});
    };
    Start();
    // The tutorial counts as running straight after the start, before any frame has passed and
    // before the steps exist.
    EXPECT_TRUE(onTutorial());
    EXPECT_EQ(goToNextStageCleared, 1);
    EXPECT_TRUE(controller->Blocker->activeSelf());
    EXPECT_TRUE(controller->TutorialCamera->activeSelf());
    const auto start = Now();
    Frame();  // loading frame: the blocker goes, the steps are built and start
    EXPECT_EQ(controller->loads, 1);
    const auto s = [&](std::int64_t f) { return std::to_string(start + f); };
    EXPECT_EQ(log, (std::vector<std::string>{"a.before@" + s(1), "b.before@" + s(1)}));
    Frame();  // b's second poll is done; c waits its 0.25 s (three frames of 0.1 s)
    Frame(2);
    // This is frame +4, only 0.2 s into c's delay, so the log still ends with b.after.
    EXPECT_EQ(log.size(), 3u);
    Frame();
    // Neither a.after nor c.after appears: an empty wait function ends the step without firing its
    // after event.
    EXPECT_EQ(log, (std::vector<std::string>{"a.before@" + s(1), "b.before@" + s(1), "b.after@" + s(2),
                                             "c.before@" + s(5)}));
    // The clear marks and the report belong to the frame of the last step. Only the cleanup of the
    // canvas and the step list comes a frame later.
    EXPECT_TRUE(info.isClear);
    EXPECT_EQ(info.clearCount, 1);
    EXPECT_EQ(manager->ClearedTutorialEvenIdList(), std::vector<std::int32_t>{10011});
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], std::vector<std::int32_t>{10011});
    EXPECT_EQ(server.blockingReports, 0);
    EXPECT_TRUE(Running());  // closing waits one frame
    Frame();
    EXPECT_FALSE(Running());
    EXPECT_EQ(controller->CurTutorialInfo(), nullptr);
    EXPECT_FALSE(controller->Blocker->activeSelf());
    EXPECT_FALSE(controller->TutorialCamera->activeSelf());
    EXPECT_TRUE(controller->Scenarios().empty());
}

// The wait is polled in the same frame as the before event, so the failure shows at once. The
// retry serves the whole delay again and fires the before event a second time.
TEST_F(TutorialBaseTest, AFailedWaitRunsFailEventThenTheStepAgainFromItsDelay) {
    int polls = 0;
    FailingStep(0.15f, 1, polls);
    Start();
    const auto start = Now();
    RunToEnd();
    const auto s = [&](std::int64_t f) { return std::to_string(start + f); };
    // Loading at +1, delay of 0.15 s ends at +3, again at +5.
    EXPECT_EQ(log, (std::vector<std::string>{"before@" + s(3), "fail@" + s(3), "before@" + s(5), "after@" + s(5)}));
}

// Two failures make three tries, at +1, +2 and +3. The frame between tries matters: with no delay
// to wait out, a step that keeps failing would otherwise loop inside one frame.
TEST_F(TutorialBaseTest, AStepWithoutADelayThatFailsAtOnceTriesAgainInTheNextFrame) {
    int polls = 0;
    FailingStep(0.0f, 2, polls);
    Start();
    const auto start = Now();
    RunToEnd();
    const auto s = [&](std::int64_t f) { return std::to_string(start + f); };
    EXPECT_EQ(log, (std::vector<std::string>{"before@" + s(1), "fail@" + s(1), "before@" + s(2), "fail@" + s(2),
                                             "before@" + s(3), "after@" + s(3)}));
}

TEST_F(TutorialBaseTest, AnEmptyScenarioClosesInTheLoadingFrameAndAutoPlaySendsNothing) {
    for (auto type : {proto::TUTORIAL_TYPE_DEMO, proto::TUTORIAL_TYPE_AUTO_PLAY}) {
        server.reports.clear();
        // A fresh entry for each type, as an isClear left over from the first run would let the
        // second check pass by itself.
        info = {};
        info.baseData.set_eventid(10012);
        info.baseData.set_tutorialtype(type);
        Start();
        Frame();
        EXPECT_TRUE(info.isClear);
        EXPECT_EQ(sent().size(), type == proto::TUTORIAL_TYPE_AUTO_PLAY ? 0u : 1u) << "type " << type;
        // The first run needs its closing frame before the loop starts another one on the same
        // controller.
        RunToEnd(3);
    }
}

// A forced run is still reported to the server once; it is the local clear flag and the count that
// stay untouched.
TEST_F(TutorialBaseTest, AForcedRunDoesNotCountAsClearAndDropsTheForcedFlag) {
    info.forceToStart = true;
    Start();
    RunToEnd();
    EXPECT_FALSE(info.isClear);
    EXPECT_EQ(info.clearCount, 0);
    EXPECT_FALSE(info.forceToStart);
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(TutorialBaseTest, PollingHoldsWhilePausedOfflineOrLoggedOut) {
    int polls = 0;
    bool done = false;
    controller->script = [&](ScriptedController& c, TutorialInfo&) {
        c.AddScenarioData(0, {}, {}, [&](bool& success) {
            ++polls;
            success = true;
            return done;
        });
    };
    Start();
    Frame(2);
    EXPECT_EQ(polls, 2);
    // The step is made ready to end before the hold begins, so a single poll during a hold would
    // both raise the count and finish the run.
    done = true;
    for (bool* hold : {&paused, &connected, &loggedIn}) {
        *hold = !*hold;
        Frame(3);
        EXPECT_EQ(polls, 2);
        *hold = !*hold;
    }
    EXPECT_TRUE(Running());
    Frame();
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(info.isClear);
}

TEST_F(TutorialBaseTest, SkippingLeavesOutDelaysAndPollsButNotUnskippableStepsOrPopupsOverTheTutorial) {
    RegisterPopup<test::PopupTop>();
    int unskippablePolls = 0;
    bool release = false;
    controller->script = [&](ScriptedController& c, TutorialInfo&) {
        c.AddScenarioData(0, Logs("a.before"), Logs("a.after"), [](bool&) { return false; });
        c.AddScenarioData(5.0f, Logs("b.before"), Logs("b.after"), [](bool&) { return false; });
        // Filled in by hand to set `unskippable`. Its wait must really return true before the step
        // ends, even while the run is skipping.
        ScenarioData locked;
        locked.unskippable = true;
        locked.beforeEvent = Logs("c.before");
        locked.waitForEvent = [&](bool& success) {
            ++unskippablePolls;
            success = false;  // a skipped run still counts the step as passed
            return release;
        };
        locked.afterEvent = Logs("c.after");
        c.AddScenarioData(locked);
        c.AddScenarioData(3.0f, Logs("d.before"), Logs("d.after"), [](bool&) { return false; });
    };
    Start();
    Frame(3);
    // The wait of a never ends, so three frames bring nothing beyond a.before.
    EXPECT_EQ(log.size(), 1u);
    controller->ForceSkip();
    Frame();
    // One frame: a ends, b runs without its delay and ends unpolled, c begins.
    ASSERT_EQ(log.size(), 5u);
    const std::string now = "@" + std::to_string(Now());
    EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end()),
              (std::vector<std::string>{"a.after" + now, "b.before" + now, "b.after" + now, "c.before" + now}));
    Frame(3);
    EXPECT_GE(unskippablePolls, 3);

    // c goes on polling while the popup opens, so `release` is set only after the popup is up.
    // That way d is the step that meets it.
    auto* top = OpenAndShow<test::PopupTop>({}, true, POPUP_DEPTH::OVER_THE_TUTORIAL);
    ASSERT_NE(top, nullptr);
    release = true;
    Frame(3);  // c ends; d waits for the popup before it begins
    // Compares the first seven characters, which is the event's name without its frame number, as
    // the exact frame is not the point here.
    EXPECT_EQ(log.back().substr(0, 7), "c.after");
    EXPECT_TRUE(Running());
    top->Close(POPUP_RESULT_ID::OK);
    // Twenty frames of 0.1 s are 2 s, less than d's delay of 3 s, so a run that ends within them
    // has left the delay out.
    RunToEnd(20);
    EXPECT_EQ(log.back().substr(0, 7), "d.after");
    EXPECT_TRUE(info.isClear);
    EXPECT_FALSE(controller->IsSkipping());
}

TEST_F(TutorialBaseTest, ButtonStepsLockOtherControlsPointTheHandAndWaitEffectivelyForever) {
    auto* button = engine::GameObject::Create("Go", &screen->transform())->AddComponent<engine::Button>();
    button->transform().localPosition = {30, 40, 0};
    // Starts out locked on purpose: the step has to unlock the button for its own use and put the
    // old value back afterwards.
    button->interactable = false;
    auto* other = engine::GameObject::Create("Other", &screen->transform())->AddComponent<engine::Button>();
    auto* tween = controller->ClickHandEffect->AddComponent<engine::TweenScale>();
    tween->from = {0.5f, 0.5f, 1};
    controller->script = [&](ScriptedController& c, TutorialInfo&) {
        // A null button adds no step, and the result is the index of the last step in the list: -1
        // while it is empty, 0 once the first step is in.
        EXPECT_EQ(c.WaitButtonToClick(nullptr, 0, {}, {}, true), -1);
        EXPECT_EQ(c.WaitButtonToClick(button, 0, Logs("before"), Logs("after"), true), 0);
        EXPECT_EQ(c.WaitButtonToClick(nullptr, 0, {}, {}, true), 0);
        c.WaitButtonToClick(button, 0, Logs("second.before"), Logs("second.after"), false);
    };
    Start();
    Frame();
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_FALSE(other->IsInteractable());
    EXPECT_TRUE(controller->ClickHandEffect->activeSelf());
    EXPECT_EQ(controller->ClickHandEffect->transform().position(), button->transform().position());
    // Moving the button during the step shows that the hand is placed again each frame and not
    // just when the step begins.
    button->transform().localPosition = {50, 60, 0};
    Frame();
    EXPECT_EQ(controller->ClickHandEffect->transform().position(), button->transform().position());
    EXPECT_FALSE(other->Click());

    ASSERT_TRUE(button->Click());
    // The click is noticed in the next frame, in which the first step ends and the second begins,
    // so the other control stays locked across the change.
    Frame();
    EXPECT_EQ(log.size(), 3u);  // before, after, second.before
    // The second step passed false as its last argument, so it locks the controls but shows no
    // hand.
    EXPECT_FALSE(controller->ClickHandEffect->activeSelf());
    EXPECT_FALSE(other->IsInteractable());

    // Raises the limits on frame time so that a single frame can carry millions of seconds. After
    // 9,999,990 s the button still waits; 20 s more take it past 10,000,000 s and the step ends
    // without a click.
    engine().time().SetFixedDeltaTime(1e6);
    engine().time().SetMaximumDeltaTime(1e7);
    engine().Frame(9999990.0);
    EXPECT_EQ(log.size(), 3u);
    engine().Frame(20.0);
    Frame();
    EXPECT_EQ(log.back().substr(0, 12), "second.after");
    EXPECT_TRUE(other->IsInteractable());
    EXPECT_FALSE(button->interactable);  // as it was before the step
}

// The first call passes over the empty key and adds Line_A, the second passes over "0" and adds
// Line_B, and the last two find no row left and return -1. `next` moves beyond the rows used or
// passed over and stops at 4.
TEST_F(TutorialBaseTest, SpeechLinesPassOverEmptyKeysAndEndByTimeOrTap) {
    auto* guideObject = engine::GameObject::Create("Guide", &controller->transform());
    auto* guide = guideObject->AddComponent<TutorialSpeechBubbleGuide>();
    guide->ClickArea = engine::GameObject::Create("Area", &guideObject->transform())->AddComponent<engine::Button>();
    controller->SpeechBubbleGuide = guide;
    // A time above zero ends the line by itself, while zero makes it wait for a tap on the click
    // area.
    for (auto [key, time] : std::vector<std::pair<const char*, float>>{{"", 0}, {"Line_A", 0.5f}, {"0", 0}, {"Line_B", 0}}) {
        auto& row = info.detailList.emplace_back();
        row.set_tutorialmsgkey(key);
        row.set_time(time);
    }
    std::vector<int> indices;
    controller->script = [&](ScriptedController& c, TutorialInfo& entry) {
        int next = 0;
        for (int i = 0; i < 4; ++i) indices.push_back(c.ShowSpeechBubbleGuide(entry, next, Logs("line"), Logs("end")));
        indices.push_back(next);
    };
    Start();
    Frame();
    EXPECT_EQ(indices, (std::vector<int>{0, 1, -1, -1, 4}));
    EXPECT_TRUE(guide->IsShow());
    // Only 0.4 s of Line_A's 0.5 s have passed here, so its end has not been logged.
    Frame(4);
    EXPECT_TRUE(guide->IsShow());
    EXPECT_EQ(log.size(), 1u);
    // 0.5 s after it began; the step sees its timer in that frame's task
    // pass or the next.
    Frame(2);
    // The three entries are Line_A's beginning and end and then Line_B's beginning, so the guide
    // passes straight to the next line.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(guide->IsShow());  // the tapped line waits
    Frame(20);
    EXPECT_EQ(log.size(), 3u);
    ASSERT_TRUE(guide->ClickArea->Click());
    RunToEnd(5);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FALSE(guide->IsShow());

    info.baseData.set_tutorialtype(proto::TUTORIAL_TYPE_CUTSCENE);
    // Row 1 holds the usable key Line_A, so it is the cut-scene type that makes the call return
    // -1, leave `next` alone and add no step.
    int next = 1;
    EXPECT_EQ(controller->ShowSpeechBubbleGuide(info, next), -1);
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(controller->Scenarios().empty());
}

// One loop lasts 0.25 + 0.5 + 0.8 = 1.55 s and is sampled every 0.125 s. Samples 2 to 12 (0.25 to
// 1.5 s) see the arrow, 13 and 14 fall into the next hidden part, and 15 (1.875 s) sees it again.
TEST_F(TutorialBaseTest, GuideLineLoopsHiddenTravellingResting) {
    auto* arrow = controller->ArrowEffect.Get();
    controller->AnimateGuideLine({0, 10, 0}, {10, 10, 0}, 0.25f, 0.5f, true);
    std::string shown;
    engine::Vector3 resting;
    for (int i = 0; i < 16; ++i) {
        shown += arrow->activeSelf() ? '#' : '.';
        // Sample 10 is at 1.25 s, inside the rest from 0.75 to 1.55 s, so the arrow must stand
        // exactly on the end point.
        if (i == 10) resting = arrow->transform().position();
        engine().RunFrames(1, 0.125);
    }
    // 0.25 s hidden; 0.5 s travel and 0.8 s rest shown; hidden 0.25 s again.
    EXPECT_EQ(shown, "..###########..#");
    EXPECT_EQ(resting, (engine::Vector3{10, 10, 0}));
    controller->StopGuideLineAnimation();
    EXPECT_FALSE(arrow->activeSelf());
    // Two seconds are longer than a whole loop, so a loop still running would have shown the arrow
    // again by now.
    Frame(20);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(TutorialBaseTest, FocusingMasksAreAddedBehindTheOverlaysAndRemovedByIndex) {
    auto& circleTemplate = engine().resources().CreatePrototype("Circle");
    auto* circle = circleTemplate.AddComponent<TutorialCircleFocusing>();
    circle->Mask = engine::GameObject::Create("Mask", &circleTemplate.transform())->AddComponent<engine::Image>();
    controller->circleFocusingTemplate = &circleTemplate;
    auto& rectTemplate = engine().resources().CreatePrototype("Rect");
    rectTemplate.AddComponent<TutorialRectFocusing>();
    controller->rectFocusingTemplate = &rectTemplate;

    // The type of the size picks the mask: a float radius makes a circle, a Vector2 makes a
    // rectangle. The result is the index that later calls use.
    EXPECT_EQ(controller->AddFocusing({1, 2, 0}, 80.0f), 0);
    EXPECT_EQ(controller->AddFocusing({3, 4, 0}, engine::Vector2{94.5f, 252}), 1);
    // Each new mask becomes the first child, so siblings are drawn over it. Child order is thus
    // the reverse of index order, and the second mask sits at child 0.
    EXPECT_EQ(controller->transform().GetChild(0), &controller->Focusing(1)->transform());
    EXPECT_EQ(controller->Focusing(0)->transform().position(), (engine::Vector3{1, 2, 0}));
    // With two masks the valid indices are 0 and 1. Removing index 2 reports false, and attaching
    // at index 5 below does nothing.
    EXPECT_FALSE(controller->RemoveFocusing(2));
    EXPECT_EQ(controller->FocusingCount(), 2u);
    auto* target = engine::GameObject::Create("Target");
    target->transform().localPosition = {7, 7, 0};
    controller->FocusingAttachTo(1, target);
    controller->FocusingAttachTo(5, target);
    EXPECT_EQ(controller->Focusing(1)->transform().position(), (engine::Vector3{7, 7, 0}));
    engine::Ref<TutorialFocusingBase> first(controller->Focusing(0));
    EXPECT_TRUE(controller->RemoveFocusing(0));
    // Removal closes the gap, so the mask that was index 1 now answers to 0. A caller that keeps
    // indices has to allow for this shift.
    EXPECT_EQ(controller->Focusing(0)->transform().position(), (engine::Vector3{7, 7, 0}));
    // The removed mask leaves the list at once, but its object is checked a frame later, when the
    // reference has become empty.
    Frame();
    EXPECT_FALSE(first);
}

// The overlay is set at target plus offset at once and then follows each frame. Five frames make
// 0.5 s, past its 0.35 s; it is then hidden and keeps its last place, {10, 5, 0}, although the
// target moves on.
TEST_F(TutorialBaseTest, AttachedOverlayFollowsItsTargetUntilItsTimeEnds) {
    auto* target = engine::GameObject::Create("Target");
    auto* hand = controller->PressHandEffect.Get();
    controller->AttachTo(hand, target, {0, 5, 0}, 0.35f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(hand->transform().position(), (engine::Vector3{0, 5, 0}));
    target->transform().localPosition = {10, 0, 0};
    Frame();
    EXPECT_EQ(hand->transform().position(), (engine::Vector3{10, 5, 0}));
    Frame(4);
    EXPECT_FALSE(hand->activeSelf());
    target->transform().localPosition = {20, 0, 0};
    Frame();
    EXPECT_EQ(hand->transform().position(), (engine::Vector3{10, 5, 0}));
}

TEST_F(TutorialBaseTest, EndingARunFromInsideAStepOrByDestructionReportsNothing) {
    controller->script = [&](ScriptedController& c, TutorialInfo&) {
        // Clears the controller while the run is still inside this step's before event. The run
        // has to notice that on return and not go on to the second step.
        c.AddScenarioData(0, [&c] { c.Clear(); }, {}, {});
        c.AddScenarioData(0, Logs("never"), {}, {});
    };
    Start();
    Frame(3);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(info.isClear);
    EXPECT_TRUE(sent().empty());

    controller->script = [&](ScriptedController& c, TutorialInfo&) {
        c.AddScenarioData(0, Logs("waiting"), {}, [](bool&) { return false; });
    };
    Start();
    Frame(2);
    ASSERT_EQ(log.size(), 1u);
    // Destroys the controller while its step is still waiting. The entry belongs to the fixture
    // and outlives it, so it can still be checked for a clear mark.
    engine().Destroy(&controller->gameObject());
    Frame(3);
    EXPECT_FALSE(info.isClear);
    EXPECT_TRUE(sent().empty());
}

// Uses its own controller with the generated layout in place of the fixture's hand-made canvas, so
// the fixture's helpers, which watch `controller`, do not apply to this run.
TEST_F(TutorialBaseTest, TheBuiltLayoutServesLinesHandsAndMasksAndGoesWithTheController) {
    auto* go = engine::GameObject::Create("Built");
    auto* built = go->AddComponent<ScriptedController>();
    BuildTutorialLayout(*built);
    built->Init(screen);
    ASSERT_TRUE(built->SpeechBubbleGuide);
    ASSERT_TRUE(built->Blocker && built->ClickHandEffect && built->ArrowEffect && built->TutorialCamera);
    EXPECT_FALSE(built->SpeechBubbleGuide->SpeechBubble.front()->NPCModel);  // no model pool given
    auto& row = info.detailList.emplace_back();
    row.set_tutorialmsgkey("Line_A");
    row.set_speech_bubble_type(proto::TUTORIAL_SPEECH_BUBBLE_TYPE_NORMAL);
    built->script = [&](ScriptedController& c, TutorialInfo& entry) {
        int next = 0;
        c.ShowSpeechBubbleGuide(entry, next, {}, {});
        // Runs while the script is being loaded and adds no step, so the mask is there from the
        // loading frame on, whatever the speech line does.
        c.AddFocusing({0, 0, 0}, 90.0f);
    };
    built->StartTutorial(info);
    Frame();
    TutorialSpeechBubbleGuide* guide = built->SpeechBubbleGuide.Get();
    EXPECT_TRUE(guide->IsShow());
    ASSERT_NE(guide->CurTutorialSpeechBubble(), nullptr);
    EXPECT_EQ(guide->CurTutorialSpeechBubble()->Speech->text, "Line_A");
    EXPECT_TRUE(guide->CurTutorialSpeechBubble()->Tap->activeSelf());
    // The row sets no time, so the line ends by this tap and the run can close.
    ASSERT_TRUE(guide->ClickArea->Click());
    Frame();
    EXPECT_EQ(built->FocusingCount(), 1u);
    EXPECT_TRUE(built->Focusing(0)->gameObject().activeInHierarchy());
    for (int i = 0; i < 5 && built->RunningTask().valid(); ++i) Frame();
    EXPECT_FALSE(built->RunningTask().valid());
    EXPECT_TRUE(info.isClear);

    // The mask templates belong to the built layout. This reference becomes empty once the
    // controller's object is destroyed, which shows that they are not left behind.
    engine::Ref<engine::GameObject> circle = built->circleFocusingTemplate;
    ASSERT_TRUE(circle);
    engine().Destroy(go);
    Frame();
    EXPECT_FALSE(circle);
}

}  // namespace
}  // namespace tavor
