/*
 * Checks playback as timing and bookkeeping: a source counts as playing until its clip's length
 * has passed in frames, and every accepted play leaves a record of clip, volume, group and time.
 * The fixture builds one source with a half-second clip and steps the engine by 0.1 s, so
 * positions can be worked out by counting frames. Volume is worked out apart from playback, from
 * the source and the mixer groups above it, so muting does not stop a sound.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineFixture.h"

namespace tavor::engine {
namespace {

using testing::EngineTest;

std::shared_ptr<const AudioClip> Clip(const char* name, double length) {
    return std::make_shared<AudioClip>(AudioClip{name, length});
}

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = engine().CreateObject("EffectControl");
        source = object->AddComponent<AudioSource>();
        source->clip = Clip("Click_1", 0.5);
    }
    // At 0.1 s a frame, the fixture's 0.5 s clip lasts five frames.
    void Run(int n) { engine().RunFrames(n, 0.1); }

    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysUntilTheClipLengthHasPassedOnTheEngineClock) {
    engine().time().SetTimeScale(0);  // sound runs in real time
    Run(1);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Run(4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4, 1e-9);
    // The fifth frame brings the position to 0.5, the clip's length: the play ends and the
    // position goes back to 0.
    Run(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    ASSERT_EQ(source->plays().size(), 1u);
    const AudioPlay& p = source->plays()[0];
    EXPECT_EQ(p.clip, "Click_1");
    EXPECT_DOUBLE_EQ(p.clipLength, 0.5);
    // One frame ran before Play(), so the record holds frame 1 and 0.1 s, although the time scale
    // is 0.
    EXPECT_EQ(p.frame, 1);
    EXPECT_NEAR(p.time, 0.1, 1e-9);
    EXPECT_FALSE(p.oneShot);
}

TEST_F(AudioSourceTest, MutingSilencesButKeepsThePlayAndItsRecord) {
    auto mixer = std::make_shared<AudioMixer>();
    source->outputAudioMixerGroup = mixer->AddGroup("Effects");
    source->SetVolume(0.8f);
    source->mute = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
    ASSERT_EQ(source->plays().size(), 1u);
    EXPECT_TRUE(source->plays()[0].mute);
    // The record keeps the source's own volume beside the mute flag, not the 0 that results from
    // them.
    EXPECT_FLOAT_EQ(source->plays()[0].volume, 0.8f);
    EXPECT_EQ(source->plays()[0].group, "Master/Effects");
    source->mute = false;
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.8f);
    mixer->master()->volume = 0.5f;
    // Volumes multiply up the tree: 0.8 for the source times 0.5 for Master gives 0.4.
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.4f);
    mixer->FindGroup("Effects")->mute = true;
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    // Out of range, so it is held at the upper limit of 1.
    source->SetVolume(7.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, LoopsPlayOnAndPauseHoldsWhereItIs) {
    source->loop = true;
    source->Play();
    // 0.7 s of a 0.5 s loop: it wraps once and stands at 0.2.
    Run(7);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-9);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Run(3);
    EXPECT_NEAR(source->time(), 0.2, 1e-9);
    source->UnPause();
    Run(1);
    EXPECT_NEAR(source->time(), 0.3, 1e-9);
    source->Play();  // from 0 again
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // One record for each Play(); pausing and resuming add none.
    EXPECT_EQ(source->plays().size(), 2u);
    EXPECT_TRUE(source->plays()[0].loop);
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideWithoutTakingTheClip) {
    source->pitch = 2.0f;
    // At pitch 2 the 0.6 s clip lasts 0.3 s, so it still sounds after two frames and has ended
    // after the third.
    source->PlayOneShot(Clip("Coin", 0.6), 0.5f);
    EXPECT_EQ(source->clip->name, "Click_1");
    EXPECT_TRUE(source->isPlaying());
    Run(2);
    EXPECT_TRUE(source->isPlaying());
    Run(1);  // 0.3 s at double rate
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(source->plays().size(), 1u);
    EXPECT_TRUE(source->plays()[0].oneShot);
    EXPECT_EQ(source->plays()[0].clip, "Coin");
    EXPECT_FLOAT_EQ(source->plays()[0].volume, 0.5f);

    source->clip = nullptr;
    source->Play();  // nothing to play: recorded, ends at once
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(source->plays().size(), 2u);
    EXPECT_EQ(source->plays()[1].clip, "");
}

TEST_F(AudioSourceTest, AnInactiveSourceCannotPlayAndEnablingPlaysOnAwake) {
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    // The refused Play() leaves no record, only the warning looked for below.
    EXPECT_EQ(source->plays().size(), 1u);
    bool warned = false;
    for (const auto& e : Debug::Entries()) {
        if (e.kind == LogKind::Warning && e.text.find("inactive or disabled") != std::string::npos) warned = true;
    }
    EXPECT_TRUE(warned);
    object->SetActive(true);  // play on awake, with its clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->plays().size(), 2u);

    GameObject* copy = Instantiate(*object);
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // The copy shares the clip with the original but starts a list of plays of its own.
    EXPECT_EQ(copied->clip, source->clip);
    EXPECT_EQ(copied->plays().size(), 1u);  // its own play on awake only
}

// The task keeps its own Ref, and testing it first ends the wait if the source is gone. `done` is
// held by reference, so the caller's variable must outlive the task.
Task WaitForSilence(Ref<AudioSource> source, bool& done) {
    auto playing = WaitWhile([source] { return source && source->isPlaying(); });
    co_await playing;
    done = true;
}

TEST_F(AudioSourceTest, ATaskWaitsUntilTheSoundHasEnded) {
    bool done = false;
    source->Play();
    source->StartTask(WaitForSilence(source, done));
    Run(4);
    EXPECT_FALSE(done);
    ASSERT_TRUE(engine().RunUntil([&] { return done; }, 3, 0.1));
}

TEST(AudioMixerTest, GroupsFormATreeUnderMaster) {
    AudioMixer mixer("Sound");
    auto effects = mixer.AddGroup("Effects");
    auto ui = mixer.AddGroup("UI", "Effects");
    // The existing group comes back and stays where it is, under Effects, though this call names
    // no parent.
    EXPECT_EQ(mixer.AddGroup("UI"), ui);  // the name is taken
    EXPECT_EQ(ui->path(), "Master/Effects/UI");
    EXPECT_EQ(ui->parent(), effects);
    // Matches the group itself and UI below it, whose path contains the name.
    EXPECT_EQ(mixer.FindMatchingGroups("Effects").size(), 2u);
    EXPECT_EQ(mixer.FindMatchingGroups("Master/Effects/UI").front(), ui);
    EXPECT_TRUE(mixer.FindMatchingGroups("BGM").empty());
    EXPECT_EQ(mixer.AddGroup("Voice", "Nowhere"), nullptr);
    effects->volume = 0.5f;
    ui->volume = 0.5f;
    // 0.5 for Effects times 0.5 for UI; a mute on any group above, as set next, makes it 0.
    EXPECT_FLOAT_EQ(ui->EffectiveVolume(), 0.25f);
    mixer.master()->mute = true;
    EXPECT_FLOAT_EQ(ui->EffectiveVolume(), 0.0f);
}

}  // namespace
}  // namespace tavor::engine
