/*
 * Runs a small tree of particle systems in quarter-second frames and checks when each one plays,
 * emits and still has living particles. Emission lasts for the duration, and particles live on for
 * their lifetime after it, so a system can be alive when it no longer emits or has been stopped.
 * Calls made with children go down the tree, and each system they reach keeps its own bounded
 * record, which the tests read to tell direct calls from passed-on ones.
 */
#include "engine/animation/ParticleSystem.h"

#include "engine/animation/CallRecord.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"

namespace tavor::engine {
namespace {

using testing::EngineTest;
using Kind = ParticleSystemCall::Kind;

class ParticleSystemTest : public EngineTest {
protected:
    // A one-shot burst of 1 s whose particles live 0.5 s, with a child spark
    // and an inactive grandchild.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = engine().CreateObject("Burst");
        // Kept inactive during set-up, so that playing on awake happens at the final SetActive
        // with the settings already in place.
        root->SetActive(false);
        burst = root->AddComponent<ParticleSystem>();
        burst->main.loop = false;
        burst->main.duration = 1.0;
        burst->main.startLifetime = 0.5f;
        GameObject* sparkObject = engine().CreateObject("Spark", &root->transform());
        spark = sparkObject->AddComponent<ParticleSystem>();
        spark->main.playOnAwake = false;
        spark->main.loop = false;
        spark->main.duration = 0.5;
        spark->main.startLifetime = 1.5f;
        GameObject* smokeObject = engine().CreateObject("Smoke", &sparkObject->transform());
        smoke = smokeObject->AddComponent<ParticleSystem>();
        // Switched off while the root is still inactive, so activating the root does not start it.
        smokeObject->SetActive(false);
        root->SetActive(true);
    }
    // 0.25 is exact in binary, so sums of frames can be compared exactly with EXPECT_DOUBLE_EQ.
    void Run(int n) { engine().RunFrames(n, 0.25); }

    ParticleSystem* burst = nullptr;
    ParticleSystem* spark = nullptr;
    ParticleSystem* smoke = nullptr;
};

TEST_F(ParticleSystemTest, AOneShotEmitsForItsDurationAndLivesOnForTheLifetime) {
    EXPECT_TRUE(burst->isPlaying());  // played on awake
    // Playing on awake is not a call and leaves no record.
    EXPECT_TRUE(burst->calls().empty());
    Run(2);
    EXPECT_TRUE(burst->isEmitting());
    EXPECT_DOUBLE_EQ(burst->time(), 0.5);
    Run(2);  // 1.0 s: emission over, particles left
    EXPECT_FALSE(burst->isEmitting());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_TRUE(burst->IsAlive(false));
    Run(1);
    EXPECT_TRUE(burst->IsAlive(false));
    // The last particles are emitted at 1.0 s and live 0.5 s, so the system is empty at 1.5 s and
    // counts as stopped without a Stop call.
    Run(1);  // 1.5 s
    EXPECT_FALSE(burst->IsAlive(false));
    EXPECT_TRUE(burst->isStopped());
    burst->Play(false);  // a stopped system starts over
    EXPECT_TRUE(burst->isEmitting());
    EXPECT_DOUBLE_EQ(burst->time(), 0.0);
}

TEST_F(ParticleSystemTest, CallsWithChildrenReachTheSystemsBelowAndAreRecorded) {
    burst->Play();
    EXPECT_TRUE(spark->isPlaying());
    EXPECT_FALSE(smoke->isPlaying());  // inactive: cannot play
    ASSERT_EQ(spark->calls().size(), 1u);
    EXPECT_TRUE(spark->calls()[0].fromParent);
    EXPECT_FALSE(burst->calls()[0].fromParent);
    Run(4);  // burst has particles left; spark stopped emitting at 0.5 s
    EXPECT_FALSE(spark->isEmitting());
    burst->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_TRUE(burst->isStopped());
    EXPECT_TRUE(burst->IsAlive(false));  // its last particles run out
    Run(2);
    // 1.5 s have passed, so the burst's own particles are gone. IsAlive() also asks the children,
    // and the spark's last ones live until 0.5 + 1.5 = 2.0 s.
    EXPECT_FALSE(burst->IsAlive(false));
    EXPECT_TRUE(burst->IsAlive());  // the spark's particles live 1.5 s
    burst->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(burst->IsAlive());
    // The Play that could not start it left no record, so the two stops are its whole list.
    ASSERT_EQ(smoke->calls().size(), 2u);  // both stops reached the inactive one
    EXPECT_EQ(smoke->calls()[1].kind, Kind::Stop);

    burst->Play(false);
    EXPECT_FALSE(spark->isPlaying());
    EXPECT_EQ(burst->calls().back().withChildren, false);
}

TEST_F(ParticleSystemTest, LoopsNeverEndPauseHoldsAndClearOnlyEmptiesTheParticles) {
    // Switched while the system already plays; the loop flag takes effect in the running cycle.
    burst->main.loop = true;
    Run(6);
    EXPECT_TRUE(burst->isEmitting());
    EXPECT_DOUBLE_EQ(burst->time(), 0.5);  // 1.5 s into 1-s cycles
    burst->Pause(false);
    EXPECT_TRUE(burst->isPaused());
    Run(2);
    EXPECT_DOUBLE_EQ(burst->time(), 0.5);
    EXPECT_TRUE(burst->IsAlive(false));
    burst->Play(false);  // resumes
    // Pause kept the time at 0.5 s, so one more frame gives 0.75.
    Run(1);
    EXPECT_DOUBLE_EQ(burst->time(), 0.75);
    burst->Clear(false);
    EXPECT_TRUE(burst->IsAlive(false));  // still emitting
    burst->Stop(false);
    // Emptying the system takes both calls: Stop ends emission, and Clear then removes the
    // particles already out.
    burst->Clear(false);
    EXPECT_FALSE(burst->IsAlive(false));
    const auto& calls = burst->calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::Pause);
    EXPECT_EQ(calls[2].kind, Kind::Clear);
    EXPECT_EQ(calls[0].frame, 6);
}

TEST_F(ParticleSystemTest, ReactivatingRestartsAPlayOnAwakeSystemAndCopiesKeepTheSettings) {
    burst->main.startColor = Color(1, 0, 0, 1);
    burst->main.startRotation = 1.5707964f;
    Run(3);
    burst->gameObject().SetActive(false);
    // Deactivating drops the living particles at once, with no frame in between.
    EXPECT_FALSE(burst->IsAlive(false));
    burst->gameObject().SetActive(true);
    EXPECT_TRUE(burst->isEmitting());
    EXPECT_DOUBLE_EQ(burst->time(), 0.0);

    GameObject* copy = Instantiate(burst->gameObject());
    auto* copied = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->main.startColor, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(copied->main.startRotation, 1.5707964f);
    EXPECT_TRUE(copied->calls().empty());
}

// Waits until the system and those below it have no particles left. A destroyed system counts as
// gone, so the task cannot hang on it.
Task WaitUntilGone(Ref<ParticleSystem> ps, bool& done) {
    auto gone = WaitUntil([ps] { return !ps || !ps->IsAlive(); });
    co_await gone;
    done = true;
}

TEST_F(ParticleSystemTest, TheRecordKeepsOnlyTheNewestCalls) {
    // A pooled effect is played over and over for a whole play.
    for (size_t i = 0; i < 3 * kRecordedCalls; ++i) {
        burst->Stop(false);
        // A frame passes between calls so that their frame numbers differ and the order of the
        // record can be checked below.
        engine().Frame(0.01);
    }
    burst->Play(false);
    const auto& calls = burst->calls();
    ASSERT_EQ(calls.size(), kRecordedCalls);
    EXPECT_EQ(calls.back().kind, Kind::Play);
    EXPECT_EQ(calls.back().frame, engine().time().frame());
    EXPECT_EQ(calls[calls.size() - 2].kind, Kind::Stop);
    // The record runs from oldest to newest, and the entries dropped are those at the front.
    EXPECT_LT(calls.front().frame, calls[calls.size() - 2].frame);
    // Children: each reached system keeps its own newest calls.
    for (size_t i = 0; i < 2 * kRecordedCalls; ++i) burst->Clear(true);
    EXPECT_EQ(spark->calls().size(), kRecordedCalls);
    EXPECT_TRUE(spark->calls().back().fromParent);
}

TEST_F(ParticleSystemTest, ATaskWaitsUntilTheSystemIsNoLongerAlive) {
    bool done = false;
    burst->StartTask(WaitUntilGone(burst, done));
    // 1.25 s: emission is over but particles live until 1.5 s. The spark was never played, so it
    // does not prolong the wait.
    Run(5);
    EXPECT_FALSE(done);
    ASSERT_TRUE(engine().RunUntil([&] { return done; }, 4, 0.25));
}

}  // namespace
}  // namespace tavor::engine
