// The 2D character controller of the versus screens: the trigger it fires
// for the state to reach, a skill that an idle request does not cut short
// unless forced, and the action that runs once the state has played out.
#include "versus/game/hud/PuxmCharacterController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/animation/AnimatorController.h"

namespace tavor {
namespace {

using State = PuxmCharacterController::CharacterState;

class CharacterControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        auto c = std::make_shared<engine::AnimatorController>();
        // The idle clip loops, while skill (0.5 s) and groggy (0.4 s) end by themselves, which is
        // what lets a state play out.
        c->AddClip({"idle", 1.0, true}).AddClip({"skill", 0.5}).AddClip({"groggy", 0.4});
        c->AddState(0, {"Idle", "idle", "Idle"});
        c->AddState(0, {"Skill", "skill", "Skill"});
        c->AddState(0, {"Groggy", "groggy", "Groggy"});
        // The transitions name no source state. The tests rely on that: Groggy is reached from
        // Skill although no transition lists Skill.
        c->AddTriggerTransition(0, "", "Idle", "Idle");
        c->AddTriggerTransition(0, "", "Skill", "Skill");
        c->AddTriggerTransition(0, "", "Groggy", "Groggy");
        auto* obj = engine::Engine::Instance().CreateObject("Character");
        animator = obj->AddComponent<engine::Animator>();
        animator->SetController(c);
        character = obj->AddComponent<PuxmCharacterController>();
        character->SetAnimator(animator);
        character->Init(3, true);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }
    // Adding 0.5 rounds to the nearest frame count before the cast truncates: 0.1 s gives 5 frames
    // even if the division lands just below 5.
    void Seconds(double s) { engine::Engine::Instance().RunFrames(static_cast<int>(s / 0.02 + 0.5), 0.02); }

    engine::Animator* animator = nullptr;
    PuxmCharacterController* character = nullptr;
};

TEST_F(CharacterControllerTest, NamesAndStatesMatchBothWays) {
    for (State s : {State::IDLE, State::SKILL, State::GROGGY})
        EXPECT_EQ(PuxmCharacterController::ToCharacterState(PuxmCharacterController::ToTriggerName(s)), s);
    // NONE is left out of the round trip because it has no trigger; its name is empty, and unknown
    // names map back to it.
    EXPECT_EQ(PuxmCharacterController::ToTriggerName(State::NONE), "");
    EXPECT_EQ(PuxmCharacterController::ToCharacterState("Jump"), State::NONE);
}

TEST_F(CharacterControllerTest, SkillPlaysOutBeforeIdleUnlessForced) {
    int done = 0;
    character->SetState(State::SKILL, [&done] { ++done; });
    Seconds(0.1);
    EXPECT_EQ(animator->currentStateName(), "Skill");
    EXPECT_EQ(character->PlayingState(), State::SKILL);
    // Asked at 0.1 s, with 0.4 s of the skill still to play. At 0.2 s the skill must still run and
    // the action must not have fired; at 0.7 s it has fired exactly once.
    character->SetState(State::IDLE);
    Seconds(0.1);
    EXPECT_EQ(animator->currentStateName(), "Skill") << "an idle request waits for the skill";
    EXPECT_EQ(done, 0);
    Seconds(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(character->PrevState(), State::SKILL);

    character->SetState(State::SKILL);
    Seconds(0.1);
    // Forced 0.1 s into the second skill, so the change cannot come from the clip ending. The
    // check 0.1 s later still falls inside the 0.4 s groggy clip.
    character->ForceSetState(State::GROGGY);
    Seconds(0.1);
    EXPECT_EQ(animator->currentStateName(), "Groggy");
    EXPECT_EQ(character->PlayingState(), State::GROGGY);
}

}  // namespace
}  // namespace tavor
