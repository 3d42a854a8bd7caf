/*
 * Tests the watch over mission trails, which registers an id and a deadline for each trail and
 * throws when a deadline passes while its id is still registered. Ids and deadlines are kept
 * apart: RemoveEvent ends only the id, and the deadline stays until a later check drops it. Most
 * tests set the time by hand and call CheckOnce themselves; the last one lets the component do so
 * in the engine's fixed steps. The registry is static, so it is reset before and after each test.
 */
#include "board/game/MissionCountLogicValidator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor {
namespace {

using engine::Engine;

class MissionCountLogicValidatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetForTests();
        engine::Debug::Clear();
        MissionCountLogicValidator::ResetForTests();
        // The clock reads the fixture's now, so a test moves time by assigning to it.
        MissionCountLogicValidator::SetClock([this] { return now; });
    }
    void TearDown() override {
        MissionCountLogicValidator::ResetForTests();
        Engine::ResetForTests();
    }

    // True only for the lost trail's message; a logic_error with another text counts as false.
    static bool ThrowsTrailError() {
        try {
            MissionCountLogicValidator::CheckOnce();
        } catch (const std::logic_error& e) {
            return std::string(e.what()) == "Mission trail animation has not been finished";
        }
        return false;
    }

    double now = 10.0;
};

TEST_F(MissionCountLogicValidatorTest, ALostTrailIsReportedAtTheFirstStepPastItsDeadline) {
    // The deadline lies one second after the given duration: 10 + 0.8 + 1 = 11.8.
    MissionCountLogicValidator::InsertNewEvent(0.8f);
    now = 11.8;
    EXPECT_FALSE(ThrowsTrailError());
    now = 11.82;
    EXPECT_TRUE(ThrowsTrailError());
    // Every deadline is forgotten after the error; the id stays registered.
    EXPECT_EQ(MissionCountLogicValidator::DeadlineCount(), 0u);
    EXPECT_EQ(MissionCountLogicValidator::PendingEventCount(), 1u);
}

TEST_F(MissionCountLogicValidatorTest, ArrivedTrailsAreDroppedOneDeadlinePerStep) {
    const auto a = MissionCountLogicValidator::InsertNewEvent(0.8f);
    const auto b = MissionCountLogicValidator::InsertNewEvent(0.8f);
    EXPECT_EQ(b, a + 1);
    const auto& deadlines = MissionCountLogicValidator::Deadlines();
    ASSERT_EQ(deadlines.size(), 2u);
    // Both trails would fall due at 11.8. The second is moved on by 0.01, so that each keeps an
    // entry of its own.
    EXPECT_NEAR(std::next(deadlines.begin())->first - deadlines.begin()->first, 0.01f, 1e-5f);
    MissionCountLogicValidator::RemoveEvent(a);
    MissionCountLogicValidator::RemoveEvent(b);
    // Both deadlines are long past by now, yet each check drops just one, which is why two calls
    // are needed.
    now = 20.0;
    EXPECT_FALSE(ThrowsTrailError());
    EXPECT_EQ(MissionCountLogicValidator::DeadlineCount(), 1u);
    EXPECT_FALSE(ThrowsTrailError());
    EXPECT_EQ(MissionCountLogicValidator::DeadlineCount(), 0u);
}

// Entries made after others ended (their storage reused) carry their own id
// and deadline only.
TEST_F(MissionCountLogicValidatorTest, TrailsAfterEndedOnesKeepTheirOwnIdAndDeadline) {
    std::uint64_t a = 0;
    for (int i = 0; i < 3; ++i) {
        a = MissionCountLogicValidator::InsertNewEvent(0.8f);
        MissionCountLogicValidator::RemoveEvent(a);
    }
    now = 20.0;
    // One check for each of the three deadlines left behind by the loop above.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ThrowsTrailError());
    ASSERT_EQ(MissionCountLogicValidator::DeadlineCount(), 0u);

    const auto b = MissionCountLogicValidator::InsertNewEvent(0.5f);
    // Ids go on counting and are not given out again, so an old id cannot stand for a new trail.
    EXPECT_EQ(b, a + 1);
    const auto& deadlines = MissionCountLogicValidator::Deadlines();
    ASSERT_EQ(deadlines.size(), 1u);
    EXPECT_NEAR(deadlines.begin()->first, 21.5f, 1e-4f);
    EXPECT_EQ(deadlines.begin()->second, b);
    // The failed removal must leave b registered, as the next count shows.
    EXPECT_THROW(MissionCountLogicValidator::RemoveEvent(a), std::logic_error);
    EXPECT_EQ(MissionCountLogicValidator::PendingEventCount(), 1u);
    now = 21.4;
    EXPECT_FALSE(ThrowsTrailError());
    now = 21.6;
    EXPECT_TRUE(ThrowsTrailError());  // b never arrived
}

TEST_F(MissionCountLogicValidatorTest, RemovingAnIdTwiceNamesIt) {
    const auto id = MissionCountLogicValidator::InsertNewEvent(0.8f);
    MissionCountLogicValidator::RemoveEvent(id);
    try {
        MissionCountLogicValidator::RemoveEvent(id);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "Not exist mission check event id: " + std::to_string(id));
    }
}

TEST_F(MissionCountLogicValidatorTest, TheComponentChecksEachFixedStepAndForgetsDeadlinesWhenDisabled) {
    MissionCountLogicValidator::SetClock(nullptr);  // the engine's clock
    auto* object = Engine::Instance().CreateObject("Validator");
    auto* validator = object->AddComponent<MissionCountLogicValidator>();
    MissionCountLogicValidator::InsertNewEvent(0.8f);
    auto trailErrorLogged = [] {
        for (const auto& e : engine::Debug::Entries())
            if (e.text.find("Mission trail animation has not been finished") != std::string::npos) return true;
        return false;
    };
    Engine::Instance().RunFrames(60, 0.02);  // 1.2 s
    EXPECT_FALSE(trailErrorLogged());
    Engine::Instance().RunFrames(40, 0.02);  // 2.0 s: past 1.8
    // The error thrown in the component's step does not leave RunFrames; it ends up as an entry in
    // the debug log.
    EXPECT_TRUE(trailErrorLogged());

    engine::Debug::Clear();
    MissionCountLogicValidator::InsertNewEvent(0.8f);
    validator->SetEnabled(false);
    // Disabling the component drops the deadlines though the trail never arrived.
    EXPECT_EQ(MissionCountLogicValidator::DeadlineCount(), 0u);
    validator->SetEnabled(true);
    // The engine's time goes from 2.0 to 4.0 s, past the 3.8 s at which the forgotten deadline
    // would have been reported.
    Engine::Instance().RunFrames(100, 0.02);
    EXPECT_FALSE(trailErrorLogged());
}

}  // namespace
}  // namespace tavor
