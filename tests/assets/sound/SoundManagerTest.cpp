/*
 * Plays keys through SoundManager and checks what reaches the audio sources: which control takes
 * an effect, which replays are skipped, and how stopping, muting, the on/off switches and slow
 * loads behave. A play goes from the manager to one of the panel's controls, with clip, bundle and
 * volume taken from the sound table, and is heard once the scripted asset source has delivered the
 * clip. Time moves with the frames a test runs. The panel template has to be registered before the
 * manager is first asked for, or the manager has no panel.
 */
#include "assets/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PubSubSystem.h"
#include "assets/sound/SoundFixture.h"
#include "assets/sound/SoundSettings.h"
#include "engine/audio/AudioSource.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"

namespace tavor {
namespace {

// Gives effect controls 0 to 2; the expected clip lists and rotation indexes in the tests are
// written for this count.
constexpr int kEffectControls = 3;

class SoundManagerTest : public test::SoundFixture {
protected:
    void SetUp() override {
        // The base set-up resets the engine and the cached table, so it must run before anything
        // is added to them.
        SoundFixture::SetUp();
        // Entries without expirationTime or volume get the defaults 0.1 and 0.7, which the replay
        // and volume tests count on. SOUND_COMMON.Tutorial_Tab has no entry, and the replay test
        // needs it to stay that way.
        SetTable(R"({
            "SOUND_COMMON.Click_1": {"clipName": "click1", "bundleName": "sound"},
            "SOUND_COMMON.Click_2": {"clipName": "click2", "bundleName": "sound", "volume": 0.4},
            "SOUND_COMMON.PopupAppear": {"clipName": "popup", "bundleName": "sound"},
            "SOUND_COMMON.PopupButton": {"clipName": "button", "bundleName": "sound", "expirationTime": 0},
            "SOUND_LOBBY.BGM": {"clipName": "lobby", "bundleName": "sound", "volume": 0.9},
            "SOUND_LOGIN.BGM": {"clipName": "login", "bundleName": "sound"},
            "SOUND_GAME_PUX.Skill_Cumbro": {"clipName": "cumbro", "bundleName": "sound"}
        })");
        // Effects last one second, so a 1.5 s frame ends them. The music clips last 60 s, longer
        // than any test here runs.
        for (const char* name : {"click1", "click2", "popup", "button", "cumbro"}) AddClip(name, 1.0);
        AddClip("lobby", 60.0);
        AddClip("login", 60.0);
        SoundPanel::RegisterTemplate(engine().resources(), kEffectControls);
        manager = SoundManager::Inst();
        // A fatal failure in SetUp keeps the test body from running, so the tests use manager and
        // panel without checking them for null.
        ASSERT_NE(manager, nullptr);
        panel = manager->soundPanel();
        ASSERT_NE(panel, nullptr);
    }

    engine::AudioSource& Source(SoundControl* control) { return *control->audioSource(); }
    engine::AudioSource& Effect(int i) { return Source(panel->_effectControls.at(i).Get()); }
    engine::AudioSource& Bgm() { return Source(panel->_bgmControl.Get()); }
    engine::AudioSource& Loop() { return Source(panel->_effectLoopControl.Get()); }
    static std::string ClipName(const engine::AudioSource& source) { return source.clip ? source.clip->name : ""; }
    // Which effect controls hold which clip, "-" for none.
    std::vector<std::string> EffectClips() {
        std::vector<std::string> out;
        for (int i = 0; i < kEffectControls; ++i) out.push_back(Effect(i).clip ? Effect(i).clip->name : "-");
        return out;
    }

    // Neither pointer is owned here; both are fetched anew in SetUp, after the engine reset.
    SoundManager* manager = nullptr;
    SoundPanel* panel = nullptr;
};

TEST_F(SoundManagerTest, ThePanelComesFromItsTemplateUnderTheManager) {
    EXPECT_TRUE(panel->transform().IsChildOf(manager->transform()));
    ASSERT_EQ(panel->_effectControls.size(), static_cast<std::size_t>(kEffectControls));
    // The copy's wiring points at the copy's own controls.
    EXPECT_TRUE(panel->_bgmControl->transform().IsChildOf(panel->transform()));
    // A reference still aimed at the template's control would fail here, because that control is
    // not below the copied panel.
    EXPECT_TRUE(panel->_effectLoopControl->transform().IsChildOf(panel->transform()));
    for (const auto& control : panel->_effectControls) {
        EXPECT_TRUE(control->transform().IsChildOf(panel->transform()));
    }
}

TEST_F(SoundManagerTest, EffectsRotateStartingAtControlOne) {
    // The search begins after the control used last and starts out as if that were control 0, so
    // three effects in a row land on 1, 2 and 0.
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"-", "click1", "-"}));
    EXPECT_TRUE(Effect(1).isPlaying());
    manager->PlaySound(SOUND_COMMON::Click_2, SOUND_DATA_TYPE::Effect);
    manager->PlaySound(SOUND_COMMON::PopupAppear, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"popup", "click1", "click2"}));
    EXPECT_EQ(panel->recentlyUsedEffectIndex(), 0);
    // All busy: the control used last is taken again and its sound replaced.
    manager->PlaySound(SOUND_GAME_PUX::Skill_Cumbro, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"cumbro", "click1", "click2"}));
    // Once every effect has ended, rotation goes on after control 0.
    engine().RunFrames(1, 1.5);
    // An ended effect leaves its clip on the source, so this list does not tell which controls are
    // free; isPlaying does.
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"cumbro", "click1", "click2"}));
    // PopupAppear is accepted again because the 1.5 s that passed exceed its 0.1 s expiration
    // time.
    manager->PlaySound(SOUND_COMMON::PopupAppear, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"cumbro", "popup", "click2"}));
    EXPECT_EQ(panel->recentlyUsedEffectIndex(), 1);
}

TEST_F(SoundManagerTest, AFreeControlIsPreferredOverABusyOne) {
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);      // control 1
    manager->PlaySound(SOUND_COMMON::Click_2, SOUND_DATA_TYPE::Effect);      // control 2
    engine().RunFrames(1, 0.02);
    // Stopping the source directly frees control 2 behind the panel's back, so the next search
    // still starts after 2.
    Effect(2).Stop();
    // After 2 comes 0 (free): taken before wrapping round to busy 1.
    manager->PlaySound(SOUND_COMMON::PopupAppear, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(panel->recentlyUsedEffectIndex(), 0);
    // After 0: 1 busy, 2 free.
    manager->PlaySound(SOUND_COMMON::PopupButton, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(panel->recentlyUsedEffectIndex(), 2);
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"popup", "click1", "button"}));
}

TEST_F(SoundManagerTest, AKeyReplayedWithinItsExpirationTimeIsSkippedWithoutMovingItsTime) {
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    const double first = engine().time().time();
    engine().RunFrames(3, 0.02);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);  // 0.06 s later: skipped
    // The skip comes before any load, so the number of requests shows whether a play was accepted.
    EXPECT_EQ(assets->CountRequests("click1"), 1u);
    EXPECT_DOUBLE_EQ(panel->lastPlayedTime().at("SOUND_COMMON.Click_1"), first);
    // 0.12 s after the first play: accepted. Had the skip moved the time, it
    // would be only 0.06 s after that and skipped again.
    engine().RunFrames(3, 0.02);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(assets->CountRequests("click1"), 2u);
    // An expiration time of 0 never skips; a key missing from the table is
    // never skipped either (and gets no clip).
    manager->PlaySound(SOUND_COMMON::PopupButton, SOUND_DATA_TYPE::Effect);
    manager->PlaySound(SOUND_COMMON::PopupButton, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(assets->CountRequests("button"), 2u);
    const std::size_t before = assets->Requests().size();
    manager->PlaySound(SOUND_COMMON::Tutorial_Tab, SOUND_DATA_TYPE::BGM);
    // The missing entry means there is nothing to request, yet the music control still takes the
    // key and the play time is recorded.
    EXPECT_EQ(assets->Requests().size(), before);
    EXPECT_EQ(Bgm().clip, nullptr);
    EXPECT_EQ(panel->_bgmControl->audioClipKey(), "SOUND_COMMON.Tutorial_Tab");
    EXPECT_EQ(panel->lastPlayedTime().count("SOUND_COMMON.Tutorial_Tab"), 1u);
}

TEST_F(SoundManagerTest, EffectSingleRestartsThePlayingKeyOnItsControl) {
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);  // control 1
    manager->PlaySound(SOUND_COMMON::Click_2, SOUND_DATA_TYPE::Effect);  // control 2
    // This makes 0.2 s, past Click_1's 0.1 s expiration time, so the replay is not skipped, and
    // short of its 1 s length, so it is still playing and can be restarted.
    engine().RunFrames(10, 0.02);
    EXPECT_GT(Effect(1).time(), 0.1);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::EffectSingle);
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"-", "click1", "click2"}));
    // The restart counts as a use: the index goes back from 2 to 1, and the next search starts
    // from there.
    EXPECT_EQ(panel->recentlyUsedEffectIndex(), 1);
    EXPECT_DOUBLE_EQ(Effect(1).time(), 0.0);
    // Two plays on the same source show a real restart rather than a moved position.
    EXPECT_EQ(Effect(1).plays().size(), 2u);
    // A key that no control plays takes the rotation.
    manager->PlaySound(SOUND_COMMON::PopupAppear, SOUND_DATA_TYPE::EffectSingle);
    // After control 1 the search passes busy control 2 and takes control 0, which has been free so
    // far.
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"popup", "click1", "click2"}));
}

TEST_F(SoundManagerTest, EntryVolumeAndPlayTypeReachTheSource) {
    // The data type picks the control, while the play type sets the source's loop flag.
    manager->PlaySound(SOUND_COMMON::Click_2, SOUND_DATA_TYPE::EffectLoop, SOUND_PLAY_TYPE::Loop);
    EXPECT_EQ(ClipName(Loop()), "click2");
    EXPECT_TRUE(Loop().loop);
    EXPECT_FLOAT_EQ(Loop().volume(), 0.4f);
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"-", "-", "-"}));
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    EXPECT_FALSE(Effect(1).loop);
    // Click_1's entry names no volume, so the table's default arrives at the source.
    EXPECT_FLOAT_EQ(Effect(1).volume(), 0.7f);
    EXPECT_TRUE(manager->IsPlaying(SOUND_COMMON::Click_2));
    EXPECT_TRUE(manager->IsPlaying(SOUND_COMMON::Click_1));
    EXPECT_FALSE(manager->IsPlaying(SOUND_COMMON::PopupAppear));
}

TEST_F(SoundManagerTest, StopByKind) {
    manager->PlaySound(SOUND_LOBBY::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    manager->PlaySound(SOUND_COMMON::Click_2, SOUND_DATA_TYPE::EffectSingle);
    manager->PlaySound(SOUND_COMMON::PopupAppear, SOUND_DATA_TYPE::EffectLoop, SOUND_PLAY_TYPE::Loop);
    // Effect and EffectSingle share the rotating controls, so this one call stops both kinds.
    // Looped effects and music have controls of their own and go on.
    manager->Stop(SOUND_DATA_TYPE::Effect);
    EXPECT_FALSE(manager->IsPlaying(SOUND_COMMON::Click_1));
    EXPECT_FALSE(manager->IsPlaying(SOUND_COMMON::Click_2));
    // Stop removes the clip, unlike an effect that ends by itself and leaves its clip in place.
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_TRUE(manager->IsPlaying(SOUND_COMMON::PopupAppear));
    EXPECT_TRUE(manager->IsPlaying(SOUND_LOBBY::BGM));
    manager->Stop(SOUND_DATA_TYPE::EffectLoop);
    EXPECT_FALSE(manager->IsPlaying(SOUND_COMMON::PopupAppear));
    EXPECT_TRUE(manager->IsPlaying(SOUND_LOBBY::BGM));
    manager->Stop(SOUND_DATA_TYPE::BGM);
    EXPECT_FALSE(Bgm().isPlaying());
    EXPECT_EQ(panel->_bgmControl->audioClipKey(), "");
}

TEST_F(SoundManagerTest, StopAbandonsALoadStillRunning) {
    // Held loads stay unfinished until ReleaseHeld, which keeps the control in its loading state
    // for as long as the test needs.
    assets->SetHold(true);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    // The first effect goes to control 1, so that is the control whose load is pending.
    SoundControl* control = panel->_effectControls[1].Get();
    EXPECT_TRUE(control->IsLoading());
    manager->Stop(SOUND_DATA_TYPE::Effect);
    EXPECT_FALSE(control->IsLoading());
    // The clip becomes available only after Stop, and the frames that follow give a late result
    // its chance to arrive. It must not set the clip.
    assets->ReleaseHeld();
    engine().RunFrames(3, 0.02);
    EXPECT_EQ(Effect(1).clip, nullptr);
}

TEST_F(SoundManagerTest, ANewPlayAbandonsThePendingLoadAndTheOldClipGoesOnUntilTheNewOneLoads) {
    manager->PlaySound(SOUND_LOGIN::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    ASSERT_EQ(ClipName(Bgm()), "login");
    // The login music is already loaded and playing by now, so the hold affects only the two plays
    // that follow.
    assets->SetHold(true);
    manager->PlaySound(SOUND_LOBBY::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::BGM);
    engine().RunFrames(5, 0.02);
    EXPECT_EQ(ClipName(Bgm()), "login");
    EXPECT_TRUE(Bgm().isPlaying());
    assets->ReleaseHeld();
    engine().RunFrames(1, 0.02);
    // Both held requests are released, but only the latest play counts, so Click_1 replaces the
    // login music directly.
    EXPECT_EQ(ClipName(Bgm()), "click1");
    // The loop flag changes together with the clip: the login music looped, while Click_1 was
    // played with the default play type.
    EXPECT_FALSE(Bgm().loop);
    // The abandoned lobby clip never reached the source.
    for (const auto& play : Bgm().plays()) EXPECT_NE(play.clip, "lobby");
}

TEST_F(SoundManagerTest, MusicKeyThatIsPlayingGoesOn) {
    manager->PlaySound(SOUND_LOBBY::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    EXPECT_FLOAT_EQ(Bgm().volume(), 0.9f);
    // One second is far beyond the 0.1 s expiration time, so it is not the replay skip that keeps
    // the music going but the fact that its control already plays this key.
    engine().RunFrames(10, 0.1);
    const double at = Bgm().time();
    manager->PlaySound(SOUND_LOBBY::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    EXPECT_EQ(assets->CountRequests("lobby"), 1u);
    EXPECT_DOUBLE_EQ(Bgm().time(), at);
    EXPECT_EQ(Bgm().plays().size(), 1u);
}

TEST_F(SoundManagerTest, SwitchingMusicOffPausesAtOnceAndOnResumesWhereItWas) {
    manager->PlaySound(SOUND_LOBBY::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    engine().RunFrames(5, 0.1);
    // No frame runs between the switch and the check, so the change has to reach the control
    // within this call.
    SoundSettings::BGM::SetIsOn(false);
    EXPECT_TRUE(Bgm().isPaused());
    const double at = Bgm().time();
    engine().RunFrames(5, 0.1);
    EXPECT_DOUBLE_EQ(Bgm().time(), at);
    SoundSettings::BGM::SetIsOn(true);
    EXPECT_TRUE(Bgm().isPlaying());
    EXPECT_DOUBLE_EQ(Bgm().time(), at);
}

TEST_F(SoundManagerTest, NewMusicWhileMusicIsOffLoadsAndStaysPaused) {
    SoundSettings::BGM::SetIsOn(false);
    manager->PlaySound(SOUND_LOBBY::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    // The clip is loaded even while music is off, so switching it on later needs no second
    // PlaySound.
    EXPECT_EQ(ClipName(Bgm()), "lobby");
    EXPECT_TRUE(Bgm().isPaused());
    // A paused source does not count as playing, although its key and clip are in place.
    EXPECT_FALSE(manager->IsPlaying(SOUND_LOBBY::BGM));
    SoundSettings::BGM::SetIsOn(true);
    EXPECT_TRUE(manager->IsPlaying(SOUND_LOBBY::BGM));
}

TEST_F(SoundManagerTest, SwitchingEffectsOffSilencesOnlyLaterEffects) {
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    // Unlike the music switch, this one leaves a running sound alone and matters only when a new
    // effect would start.
    SoundSettings::Effect::SetIsOn(false);
    engine().RunFrames(1, 0.02);
    EXPECT_TRUE(Effect(1).isPlaying());
    manager->PlaySound(SOUND_COMMON::Click_2, SOUND_DATA_TYPE::Effect);
    // The silenced effect still takes its turn in the rotation and gets its clip; only the start
    // of playback is left out.
    EXPECT_EQ(ClipName(Effect(2)), "click2");
    EXPECT_FALSE(Effect(2).isPlaying());
    EXPECT_TRUE(Effect(2).plays().empty());
    EXPECT_TRUE(Effect(1).isPlaying());
}

TEST_F(SoundManagerTest, MuteReachesEveryControlAndMuteBgmOnlyTheMusic) {
    manager->MuteBGM(true);
    EXPECT_TRUE(Bgm().mute);
    EXPECT_FALSE(Effect(0).mute);
    EXPECT_FALSE(Loop().mute);
    manager->Mute(true);
    for (int i = 0; i < kEffectControls; ++i) EXPECT_TRUE(Effect(i).mute);
    EXPECT_TRUE(Loop().mute);
    manager->Mute(false);
    // There is one mute flag per source, so the last call wins: Mute(false) also lifts the earlier
    // MuteBGM(true).
    EXPECT_FALSE(Bgm().mute);
    EXPECT_FALSE(Loop().mute);
}

TEST_F(SoundManagerTest, ClipsLoadOverFramesAndAMissingClipIsSilent) {
    // A load now takes three polls, so the clip is not there right after PlaySound and arrives in
    // a later frame.
    assets->SetPollsToFinish(3);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(Effect(1).clip, nullptr);
    EXPECT_TRUE(engine().RunUntil([&] { return Effect(1).isPlaying(); }, 10, 0.02));
    // The table names a clip the bundle lacks: no clip, nothing heard.
    AudioClipTable::ResetForTests();
    // The reset just above drops the table cached by the first play; without it this text would
    // never be read.
    SetTable(R"({"SOUND_COMMON.Click_2": {"clipName": "gone", "bundleName": "sound"}})");
    assets->SetPollsToFinish(1);
    manager->PlaySound(SOUND_COMMON::Click_2, SOUND_DATA_TYPE::Effect);
    EXPECT_EQ(Effect(2).clip, nullptr);
    EXPECT_FALSE(Effect(2).isPlaying());
}

TEST_F(SoundManagerTest, BoardSoundsPlayThroughTheManager) {
    // The board object is not handed a manager, yet its sounds appear on this fixture's panel,
    // which shows that it uses the same shared manager.
    SoundManagerPuxSound board;
    board.PlaySound(SOUND_GAME_PUX::Skill_Cumbro, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    EXPECT_EQ(ClipName(Effect(1)), "cumbro");
    EXPECT_TRUE(board.IsPlaying(SOUND_GAME_PUX::Skill_Cumbro));
    EXPECT_FALSE(board.IsPlaying(SOUND_GAME_PUX::Max));
}

TEST_F(SoundManagerTest, TheControlUnsubscribesWhenDestroyed) {
    // The panel has five controls but one listener for this message.
    EXPECT_EQ(PubSubSystem::ListenerCount<BgmSettingChangedMessage>(), 1u);
    engine::Destroy(&manager->gameObject());
    // The frame lets the destruction be carried out before the listeners are counted.
    engine().RunFrames(1, 0.02);
    EXPECT_EQ(PubSubSystem::ListenerCount<BgmSettingChangedMessage>(), 0u);
    SoundSettings::BGM::SetIsOn(false);  // reaches no destroyed control
}

// Uses the plain fixture, without a sound table or panel template, so the switches are tested
// apart from any panel and the case of a missing template can arise.
class SoundSettingsTest : public test::SoundFixture {};

TEST_F(SoundSettingsTest, SwitchesAreStoredPreferencesThatDefaultToOn) {
    EXPECT_TRUE(SoundSettings::BGM::IsOn());
    EXPECT_TRUE(SoundSettings::Effect::IsOn());
    SoundSettings::Effect::SetIsOn(false);
    // The fallback of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(AdvancedPlayerPrefs::GetInt("tavor.effect.on", -1), 0);
    EXPECT_TRUE(SoundSettings::BGM::IsOn());
    // The message goes out before the value is stored.
    std::vector<std::pair<bool, bool>> heard;  // (message, stored at that time)
    // The listener refers to the local vector and stays registered until TearDown removes it, so
    // nothing may publish this message once the test body has ended.
    PubSubSystem::AddListener<BgmSettingChangedMessage>(
        this, [&](const BgmSettingChangedMessage& m) { heard.emplace_back(m.IsOn, SoundSettings::BGM::IsOn()); });
    SoundSettings::BGM::SetIsOn(false);
    EXPECT_EQ(AdvancedPlayerPrefs::GetInt("tavor.bgm.on", -1), 0);
    // During the message the stored setting still reads true although the message says false, so a
    // listener has to use the message's value.
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

TEST_F(SoundSettingsTest, WithoutAPanelTemplateTheManagerIsSilent) {
    SoundManager* manager = SoundManager::Inst();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->soundPanel(), nullptr);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect);
    // Without a panel the play is dropped, and asking about the key is still allowed and answers
    // false.
    EXPECT_FALSE(manager->IsPlaying(SOUND_COMMON::Click_1));
    bool logged = false;
    // Other entries may be in the log as well, so one that names the template's path is enough.
    for (const auto& e : engine::Debug::Entries()) logged |= e.text.find("Prefabs/Common/SoundPanel") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace tavor
