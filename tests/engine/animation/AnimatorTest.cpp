/*
 * Drives an Animator through frames of a fixed length and checks the state it is in, how far that
 * state has run and which calls it recorded. The fixture gives the animator the graph from
 * VirusController; tests that need more extend a second copy and set it before they touch
 * parameters. Play switches state within the call, while triggers, conditions and exit times take
 * effect when a frame runs, so tests set something, call Run and then read. Normalised time is
 * seconds in the state over its length, so expected values follow from frames times dt.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"

namespace tavor::engine {
namespace {

using testing::EngineTest;

// A moving virus: idles, appears, disappears and is destroyed.
std::shared_ptr<AnimatorController> VirusController() {
    auto c = std::make_shared<AnimatorController>();
    // A clip is given as name, length in seconds and loop flag. Idle's clip alone loops; the other
    // two play out, which the finish and exit-time tests depend on.
    c->AddClip({"virus_idle", 0.5, true})
        .AddClip({"virus_appear", 0.5})
        .AddClip({"virus_destroy", 1.2});
    // The first state added to the layer is the one the animator enters, so Idle has to stay
    // first.
    c->AddState(0, {"Idle", "virus_idle"});
    c->AddState(0, {"Appear", "virus_appear"});
    // The third field is the state's tag, which WaitForEnd looks for through IsTag.
    c->AddState(0, {"Destroy", "virus_destroy", "End"});
    // The clip is deliberately absent from the table, so this state exercises the default length.
    c->AddState(0, {"Stunned", "no_such_clip"});
    c->AddTriggerTransition(0, "Idle", "Appear", "Appear");
    // An empty source name makes this a transition from any state.
    c->AddTriggerTransition(0, "", "Destroy", "Destroy");
    // This transition has no conditions and is taken on time alone. Exit time 1.0 is one full run
    // of the clip, so Appear returns to Idle after 0.5 s.
    AnimatorStateTransition back;
    back.destinationState = "Idle";
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    c->AddTransition(0, "Appear", back);
    return c;
}

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = engine().CreateObject("Virus");
        animator = object->AddComponent<Animator>();
        animator->SetController(VirusController());
    }
    void Run(int n, double dt = 0.1) { engine().RunFrames(n, dt); }
    // Normalised time of layer 0. It is not wrapped or capped: it goes past 1 both for loops and
    // for states that have played out.
    float Time() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, NormalisedTimeFollowsTheEngineClockOverTheClipLength) {
    animator->Play("Destroy");
    Run(6);  // 0.6 s of a 1.2-s state
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // A state answers to its short name and to the name qualified by its layer.
    EXPECT_TRUE(info.IsName("Destroy"));
    EXPECT_TRUE(info.IsName("Base Layer.Destroy"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(info.length, 1.2f);
    EXPECT_FALSE(info.loop);
    EXPECT_FALSE(animator->IsFinished());
    // 1.1 s of 1.2 s: just short of the end.
    Run(5);
    EXPECT_FALSE(animator->IsFinished());
    Run(1);  // 1.2 s
    EXPECT_TRUE(animator->IsFinished());
    EXPECT_GE(Time(), 1.0f);
    // 1.8 s over 1.2 s gives 1.5. Destroy has no way out, so the animator remains in it.
    Run(6);  // a played-out state stays, its time grows on
    EXPECT_NEAR(Time(), 1.5f, 1e-5);
    EXPECT_EQ(animator->currentStateName(), "Destroy");
}

TEST_F(AnimatorTest, StatesWithoutAClipInTheTableTakeTheDefaultLength) {
    animator->Play("Stunned");
    Run(5);
    EXPECT_NEAR(Time(), 0.5f / AnimatorController::kDefaultStateLength, 1e-5);
    // Pins the default length at 1 s, so 0.5 s above reads as 0.5.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.0f);
    // Without a clip there is no clip info, although the state still has a length and keeps time.
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(0).empty());
    animator->Play("Destroy");
    ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip.name, "virus_destroy");
}

TEST_F(AnimatorTest, ATriggerMovesTheStateAlongItsTransitionAndIsConsumed) {
    EXPECT_EQ(animator->currentStateName(), "Idle");  // the entry state
    Run(3);
    animator->SetTrigger("Appear");
    EXPECT_TRUE(animator->IsTriggerSet("Appear"));
    EXPECT_EQ(animator->currentStateName(), "Idle");  // taken in the animator's pass
    Run(1);
    EXPECT_EQ(animator->currentStateName(), "Appear");
    // The frame that takes the transition enters Appear at 0; its 0.1 s is not counted towards the
    // new state. The five frames below then make exactly the 0.5 s that the exit time needs.
    EXPECT_FLOAT_EQ(Time(), 0.0f);
    EXPECT_FALSE(animator->IsTriggerSet("Appear"));
    // Appear plays out and leaves by its exit time.
    Run(5);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // A trigger no transition of the current state uses stays set.
    animator->SetTrigger("Appear");
    // Destroy has no transition on this trigger, and neither Play nor the frames that follow clear
    // it, so it takes ResetTrigger to remove it.
    animator->Play("Destroy");
    Run(2);
    EXPECT_TRUE(animator->IsTriggerSet("Appear"));
    animator->ResetTrigger("Appear");
    EXPECT_FALSE(animator->IsTriggerSet("Appear"));
}

TEST_F(AnimatorTest, ATransitionWithADurationBlendsIntoTheNextState) {
    auto c = VirusController();
    // The last argument is the blend length in seconds. During the blend the old state is still
    // the current one and the target is reported as next.
    c->AddTriggerTransition(0, "Idle", "Stunned", "Hit", 0.3);
    animator->SetController(c);
    animator->SetTrigger("Hit");
    Run(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->nextStateName(), "Stunned");
    Run(2);
    EXPECT_TRUE(animator->IsInTransition(0));
    // The blend began at 0 in the first frame, so two more frames give 0.2 s of Stunned's 1-s
    // length. One more reaches 0.3 s and ends the blend.
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5);
    Run(1);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->currentStateName(), "Stunned");
    // The state keeps the time it gathered while blending in and does not start again at 0.
    EXPECT_NEAR(Time(), 0.3f, 1e-5);
    EXPECT_EQ(animator->nextStateName(), "");
}

TEST_F(AnimatorTest, AnyStateTransitionsMayBeBarredFromRestartingTheirState) {
    auto c = VirusController();
    AnimatorStateTransition toAppear;
    toAppear.destinationState = "Appear";
    // Without this, the any-state transition would fire in every frame while Flash is true and
    // hold Appear at time 0.
    toAppear.canTransitionToSelf = false;
    toAppear.conditions.push_back({AnimatorConditionMode::If, "Flash"});
    c->AddParameter({"Flash", AnimatorControllerParameterType::Bool});
    c->AddTransition(0, "", toAppear);
    animator->SetController(c);
    animator->SetBool("Flash", true);
    Run(1);
    EXPECT_EQ(animator->currentStateName(), "Appear");
    Run(2);
    // Entered at 0 in the first frame, then 0.2 s of 0.5 s.
    EXPECT_NEAR(Time(), 0.4f, 1e-5);  // not restarted though the bool holds
    // Flash is cleared first so that its any-state transition cannot pull the animator back to
    // Appear.
    animator->SetBool("Flash", false);
    animator->SetTrigger("Destroy");  // may restart itself: the default
    Run(1);
    EXPECT_EQ(animator->currentStateName(), "Destroy");
    animator->SetTrigger("Destroy");
    Run(3);
    // The first of the three frames restarts Destroy at 0 and the other two add 0.2 s. Without the
    // restart the result would be 0.3 / 1.2.
    EXPECT_NEAR(Time(), 0.2f / 1.2f, 1e-5);
}

// One row of the condition table: a parameter of `type` is set to `value`, compared with
// `threshold` by `mode`, and `taken` says whether Idle must leave for Stunned.
struct ConditionCase {
    const char* name;
    AnimatorControllerParameterType type;
    AnimatorConditionMode mode;
    float threshold;
    float value;  // set through the matching setter
    bool taken;
    // GoogleTest finds this by name and prints the row's name on failure instead of its raw bytes.
    friend void PrintTo(const ConditionCase& row, std::ostream* os) { *os << row.name; }
};

class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, ParametersDecideTransitions) {
    const ConditionCase& k = GetParam();
    auto c = VirusController();
    c->AddParameter({"p", k.type});
    AnimatorStateTransition t;
    t.destinationState = "Stunned";
    t.conditions.push_back({k.mode, "p", k.threshold});
    c->AddTransition(0, "Idle", t);
    animator->SetController(c);
    // Every row stores its value as a float, so it is converted here to what the setter of its
    // type takes. The rows use Bool, Int and Float.
    switch (k.type) {
        case AnimatorControllerParameterType::Bool: animator->SetBool("p", k.value != 0); break;
        case AnimatorControllerParameterType::Int: animator->SetInteger("p", static_cast<int>(k.value)); break;
        case AnimatorControllerParameterType::Float: animator->SetFloat("p", k.value); break;
        case AnimatorControllerParameterType::Trigger: break;
    }
    Run(1);
    // No trigger is set, so the condition under test is the one thing that can move the animator
    // out of Idle.
    EXPECT_EQ(animator->currentStateName(), k.taken ? "Stunned" : "Idle");
}

using T = AnimatorControllerParameterType;
using M = AnimatorConditionMode;
// The comparisons are strict: 4 > 3 holds but 3 < 3 does not. Equals is not supported for floats,
// so 0.5 against 0.5 is still not taken. The lambda uses the row names as test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"BoolTrue", T::Bool, M::If, 0, 1, true},
                      ConditionCase{"BoolFalse", T::Bool, M::If, 0, 0, false},
                      ConditionCase{"BoolIfNot", T::Bool, M::IfNot, 0, 0, true},
                      ConditionCase{"IntEquals", T::Int, M::Equals, 3, 3, true},
                      ConditionCase{"IntNotEqual", T::Int, M::NotEqual, 3, 3, false},
                      ConditionCase{"IntGreater", T::Int, M::Greater, 3, 4, true},
                      ConditionCase{"IntLessNot", T::Int, M::Less, 3, 3, false},
                      ConditionCase{"FloatGreater", T::Float, M::Greater, 0.5f, 0.75f, true},
                      ConditionCase{"FloatLess", T::Float, M::Less, 0.5f, 0.75f, false},
                      ConditionCase{"FloatEqualsNever", T::Float, M::Equals, 0.5f, 0.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, LoopingStatesNeverFinishAndCountTheirLoops) {
    Run(13);  // 1.3 s of a 0.5-s loop
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.loop);
    // 1.3 / 0.5 = 2.6: the whole part counts two finished loops and the fraction is the place in
    // the third.
    EXPECT_NEAR(info.normalizedTime, 2.6f, 1e-4);
    EXPECT_NEAR(info.normalizedTime - std::floor(info.normalizedTime), 0.6f, 1e-4);
    EXPECT_FALSE(animator->IsFinished());
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndEveryCallIsRecorded) {
    Run(2);
    animator->Play("Appear");
    EXPECT_EQ(animator->currentStateName(), "Appear");
    Run(2);
    animator->Play("Appear");  // already playing: goes on
    EXPECT_NEAR(Time(), 0.4f, 1e-5);
    // An explicit start time forces a restart, whereas the plain Play above left the running state
    // alone at 0.2 / 0.5 = 0.4.
    animator->Play(Animator::StringToHash("Appear"), 0, 0.0f);  // from its start
    EXPECT_FLOAT_EQ(Time(), 0.0f);
    // An unknown state leaves the current one running, but the call is still recorded.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->currentStateName(), "Appear");
    animator->SetTrigger(Animator::StringToHash("Destroy"));
    animator->ResetTrigger(12345);
    animator->SetTrigger("Unknown");

    const auto& calls = animator->calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].kind, AnimatorCall::Kind::Play);
    EXPECT_EQ(calls[0].name, "Appear");
    EXPECT_EQ(calls[0].frame, 2);
    // NaN in the record means that no start time was passed, which keeps it distinct from an
    // explicit 0.
    EXPECT_TRUE(std::isnan(calls[0].normalizedTime));
    EXPECT_EQ(calls[2].name, "Appear");  // by hash, named by the controller
    EXPECT_EQ(calls[2].layer, 0);
    EXPECT_EQ(calls[3].name, "Nowhere");
    EXPECT_EQ(calls[4].kind, AnimatorCall::Kind::SetTrigger);
    EXPECT_EQ(calls[4].name, "Destroy");
    EXPECT_EQ(calls[5].kind, AnimatorCall::Kind::ResetTrigger);
    // A hash that matches no known name is recorded as # and its number.
    EXPECT_EQ(calls[5].name, "#12345");
    EXPECT_EQ(calls[6].name, "Unknown");
    bool warned = false;
    for (const auto& e : Debug::Entries()) {
        if (e.kind == LogKind::Warning && e.text.find("'Unknown'") != std::string::npos) warned = true;
    }
    EXPECT_TRUE(warned);
}

TEST_F(AnimatorTest, EnablingRestartsFromTheEntryStateUnlessToldToKeepIt) {
    auto c = VirusController();
    // The last value, 2, is the parameter's default, to which enabling resets it.
    c->AddParameter({"Level", AnimatorControllerParameterType::Int, 0, 2});
    animator->SetController(c);
    animator->SetInteger("Level", 5);
    animator->Play("Destroy");
    Run(3);
    object->SetActive(false);
    Run(3);  // no advance while inactive
    object->SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(Time(), 0.0f);
    // The 5 set earlier is gone: the restart resets parameters as well as the state.
    EXPECT_EQ(animator->GetInteger("Level"), 2);

    animator->keepAnimatorStateOnDisable = true;
    animator->Play("Destroy");
    Run(3);
    animator->SetEnabled(false);
    Run(3);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->currentStateName(), "Destroy");
    // 0.3 / 1.2 = 0.25: the time from before the disable is kept, and the three disabled frames
    // add nothing.
    EXPECT_NEAR(Time(), 0.25f, 1e-5);
}

TEST_F(AnimatorTest, LayersRunSideBySideAndSpeedAndTimeModeScaleTheClock) {
    auto c = VirusController();
    // The base layer has index 0, so the added one gets 1.
    const int face = c->AddLayer("Face", 0.5f);
    c->AddClip({"blink", 0.2});
    c->AddState(face, {"Open", ""});
    c->AddState(face, {"Blink", "blink"});
    animator->SetController(c);
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    animator->Play("Blink");  // found in layer 1
    EXPECT_EQ(animator->currentStateName(1), "Blink");
    EXPECT_EQ(animator->currentStateName(0), "Idle");

    animator->speed = 2.0f;
    engine().time().SetTimeScale(0.5);
    Run(1);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-5);  // 0.05 s × 2 / 0.2
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    Run(1);
    // Unscaled time ignores the 0.5 scale but speed still applies: 0.1 s × 2 / 0.2 adds 1.0.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.5f, 1e-5);
}

// Finishes when the animator has played past the end of a state tagged End. `done` is a reference,
// so the caller's flag must outlive the task.
Task WaitForEnd(Ref<Animator> animator, bool& done) {
    auto ended = WaitUntil([animator] {
        // A destroyed animator counts as ended; otherwise the task would wait for ever.
        if (!animator) return true;
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        return info.IsTag("End") && info.normalizedTime > 1.0f;
    });
    co_await ended;
    done = true;
}

TEST_F(AnimatorTest, ATaskWaitsForTheTaggedEndState) {
    bool done = false;
    animator->StartTask(WaitForEnd(animator, done));
    animator->SetTrigger("Destroy");
    // One frame takes the transition and nine advance it: 0.9 s of 1.2 s.
    Run(10);
    EXPECT_FALSE(done);
    ASSERT_TRUE(engine().RunUntil([&] { return done; }, 20, 0.1));
    EXPECT_EQ(animator->currentStateName(), "Destroy");
    EXPECT_TRUE(animator->IsFinished());
}

TEST_F(AnimatorTest, CopiesShareTheControllerAndStartAfresh) {
    animator->speed = 0.5f;
    animator->Play("Destroy");
    GameObject* copy = Instantiate(*object);
    auto* other = copy->GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->runtimeAnimatorController(), animator->runtimeAnimatorController());
    EXPECT_FLOAT_EQ(other->speed, 0.5f);
    EXPECT_TRUE(other->calls().empty());
    // The copy begins in the entry state although the original is in Destroy.
    EXPECT_EQ(other->currentStateName(), "Idle");

    auto* bare = engine().CreateObject("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Idle");  // no controller: recorded, nothing else
    bare->Play("Idle");
    Run(1);
    EXPECT_EQ(bare->calls().size(), 2u);
    EXPECT_EQ(bare->currentStateName(), "");
    EXPECT_FALSE(bare->IsFinished());
}

}  // namespace
}  // namespace tavor::engine
