#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"

namespace tavor::engine {
namespace {

using testing::EngineTest;

class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = engine().CreateObject("Rock");
        object->SetActive(false);
        anim = object->AddComponent<Animation>();
        anim->SetClip({"rock_shake", 0.5});
        anim->AddClip({"rock_idle", 1.0, true});
        anim->AddClip({"rock_break", 0.3}, "Break");
    }
    void Run(int n, double dt = 0.1) { engine().RunFrames(n, dt); }

    GameObject* object = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, TheDefaultClipPlaysOnEnableUntilItsLengthHasPassed) {
    object->SetActive(true);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("rock_shake"));
    Run(4);
    EXPECT_NEAR(anim->GetState("rock_shake")->normalizedTime(), 0.8, 1e-9);
    Run(1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_DOUBLE_EQ(anim->GetState("rock_shake")->time, 0.0);  // rewound when done
    ASSERT_EQ(anim->calls().size(), 1u);
    EXPECT_EQ(anim->calls()[0].kind, AnimationCall::Kind::Play);
    EXPECT_EQ(anim->calls()[0].name, "");
}

TEST_F(AnimationTest, PlayByNameStopsTheOthersAndLoopingClipsGoOn) {
    anim->playAutomatically = false;
    object->SetActive(true);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->GetClipCount(), 3);
    EXPECT_EQ(anim->states()[2].name, "Break");  // in the order added
    EXPECT_TRUE(anim->Play("rock_idle"));
    Run(15);
    EXPECT_TRUE(anim->IsPlaying("rock_idle"));
    EXPECT_NEAR(anim->GetState("rock_idle")->normalizedTime(), 1.5, 1e-9);
    EXPECT_TRUE(anim->Play("Break"));
    EXPECT_FALSE(anim->IsPlaying("rock_idle"));
    EXPECT_DOUBLE_EQ(anim->GetState("rock_idle")->time, 0.0);
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_TRUE(anim->IsPlaying("Break"));

    anim->GetState("Break")->speed = 0.5f;
    Run(5);
    EXPECT_TRUE(anim->IsPlaying("Break"));
    Run(1);
    EXPECT_FALSE(anim->IsPlaying("Break"));
}

TEST_F(AnimationTest, StopRewindAndSampleAreRecordedAndDisablingStops) {
    object->SetActive(true);
    Run(2);
    anim->Rewind();
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_DOUBLE_EQ(anim->GetState("rock_shake")->time, 0.0);
    anim->Sample();
    anim->Stop("rock_shake");
    EXPECT_FALSE(anim->isPlaying());
    anim->Play();
    anim->SetEnabled(false);
    EXPECT_FALSE(anim->isPlaying());
    const auto& calls = anim->calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].kind, AnimationCall::Kind::Rewind);
    EXPECT_EQ(calls[2].kind, AnimationCall::Kind::Sample);
    EXPECT_EQ(calls[3].kind, AnimationCall::Kind::Stop);
    EXPECT_EQ(calls[3].name, "rock_shake");
    EXPECT_EQ(calls[3].frame, 2);

    GameObject* copy = Instantiate(*object);
    auto* copied = copy->GetComponent<Animation>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->clip(), nullptr);
    EXPECT_EQ(copied->clip()->name, "rock_shake");
    EXPECT_FALSE(copied->isPlaying());  // disabled like the original
    EXPECT_TRUE(copied->calls().empty());
}

Task WaitWhilePlaying(Ref<Animation> anim, bool& done) {
    auto playing = WaitWhile([anim] { return anim && anim->isPlaying(); });
    co_await playing;
    done = true;
}

TEST_F(AnimationTest, ATaskWaitsWhileTheClipPlays) {
    object->SetActive(true);
    bool done = false;
    anim->StartTask(WaitWhilePlaying(anim, done));
    Run(4);
    EXPECT_FALSE(done);
    ASSERT_TRUE(engine().RunUntil([&] { return done; }, 5, 0.1));
}

}  // namespace
}  // namespace tavor::engine
