/*
 * Runs PuxGameCombo against a hand-built scene and checks its count, threshold, lit segments,
 * sounds and animation. The fixture fills the component's references, binds it to the play info
 * and a recording sound, calls OnGameReady and runs one frame, so a test starts in the Play state
 * of single mode. Tests then call AddCombo, ResetCombo or SetData and read the result back; those
 * that depend on time run frames through Seconds. The last test covers PuxWarningFrame, which uses
 * the same play info and engine.
 */
#include "board/game/PuxGameCombo.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using engine::Engine;

class PuxGameComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        playInfo->SetGameState(GameState::Play);
        auto* root = Engine::Instance().CreateObject("Combo");
        combo = root->AddComponent<PuxGameCombo>();
        for (int i = 0; i < PuxGameCombo::kComboBonusCount; ++i) {
            combo->comboObj.emplace_back(Engine::Instance().CreateObject("Segment" + std::to_string(i), &root->transform()));
        }
        auto* count = Engine::Instance().CreateObject("Count", &root->transform());
        combo->comboCountObj = count;
        combo->textCombo = count->AddComponent<engine::Text>();
        auto* rainbow = Engine::Instance().CreateObject("Rainbow", &root->transform());
        combo->comboCreationRainbow = rainbow->AddComponent<engine::Animation>();
        combo->Bind(playInfo.get(), &sound);
        combo->OnGameReady();
        Engine::Instance().RunFrames(1);
    }
    // The engine is reset before the fixture's members are destroyed, so the play info and the
    // sound, both bound by raw pointer, outlive the reset.
    void TearDown() override { Engine::ResetForTests(); }

    void Seconds(double s) {
        // The added half rounds to the nearest frame: 0.1 s gives 6.5, cut to 6 frames, and 0.4 s
        // gives 24.
        const int frames = static_cast<int>(s * 60.0 + 0.5);
        Engine::Instance().RunFrames(frames, 1.0 / 60.0);
    }

    // Declared before playInfo, which is built from it, and therefore destroyed after it.
    test::FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    RecordingPuxSound sound;
    PuxGameCombo* combo = nullptr;
};

TEST_F(PuxGameComboTest, ThresholdsEverySevenMoveOneStepPerAdd) {
    EXPECT_FALSE(combo->AddCombo(5));
    EXPECT_EQ(combo->LitSegments(), 5);
    // 5 + 9 = 14 fires once; the next threshold moves only to 14 ...
    EXPECT_TRUE(combo->AddCombo(9));
    EXPECT_EQ(combo->GetComboCount(), 14);
    EXPECT_EQ(combo->NextComboBonusCount(), 14);
    // ... so the next combo fires again.
    EXPECT_TRUE(combo->AddCombo(1));
    // 15 has passed 14, so this add fires and moves the threshold by one more step of seven.
    EXPECT_EQ(combo->NextComboBonusCount(), 21);
    EXPECT_EQ(combo->textCombo->text, "15");
    EXPECT_EQ(combo->GetMaxComboCount(), 15);

    combo->ResetCombo();
    EXPECT_EQ(combo->GetComboCount(), 0);
    EXPECT_EQ(combo->NextComboBonusCount(), 7);
    EXPECT_EQ(combo->LitSegments(), 0);
    EXPECT_FALSE(combo->comboCountObj->activeSelf());
    // The maximum outlives a reset; only the running count and its threshold start over.
    EXPECT_EQ(combo->GetMaxComboCount(), 15);
    EXPECT_FALSE(combo->AddCombo(6));
    EXPECT_TRUE(combo->AddCombo(1));
    EXPECT_TRUE(combo->comboCountObj->activeSelf());
}

TEST_F(PuxGameComboTest, LitSegmentsAreTheCountModSevenAndAllSevenOnAPositiveMultiple) {
    // -3 lights nothing although it is not zero, and 14 lights all seven where a plain remainder
    // would give 0.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0}, {-3, 0}, {1, 1}, {6, 6}, {7, 7}, {14, 7}, {15, 1}};
    for (const auto& [value, lit] : cases) {
        combo->SetData(value);
        EXPECT_EQ(combo->LitSegments(), lit) << value;
    }
}

TEST_F(PuxGameComboTest, SoundKeysByCount) {
    for (int i = 0; i < 11; ++i) combo->AddCombo(1);
    // An assert, because the lines below index up to 10. Eleven adds make eleven requests, so the
    // seventh, which reaches the threshold, asks for no extra sound.
    ASSERT_EQ(sound.requests.size(), 11u);
    // The first combo asks for key value 2 and the ninth for 10; from the tenth on the key stays
    // at Combo_10.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(sound.requests[i].key, static_cast<SOUND_GAME_PUX>(2 + i));
    EXPECT_EQ(sound.requests[9].key, SOUND_GAME_PUX::Combo_10);
    EXPECT_EQ(sound.requests[10].key, SOUND_GAME_PUX::Combo_10);
    EXPECT_EQ(sound.requests[0].dataType, SOUND_DATA_TYPE::Effect);
}

TEST_F(PuxGameComboTest, ThresholdAnimationClearsTheGaugeSegmentBySegment) {
    combo->AddCombo(6);
    ASSERT_TRUE(combo->AddCombo(1));
    EXPECT_TRUE(combo->IsThresholdAnimationRunning());
    EXPECT_TRUE(combo->comboCreationRainbow->gameObject().activeSelf());
    EXPECT_EQ(combo->LitSegments(), 6);  // the first segment went at once
    Seconds(0.1);
    EXPECT_LT(combo->LitSegments(), 6);
    // With the 0.1 s above this makes 30 frames, half a second, by which time the gauge must be
    // empty.
    Seconds(0.4);
    EXPECT_FALSE(combo->IsThresholdAnimationRunning());
    EXPECT_EQ(combo->LitSegments(), 0);
    EXPECT_EQ(combo->GetComboCount(), 7);  // the count itself stays
}

TEST_F(PuxGameComboTest, AComboShortOfTheThresholdCutsTheAnimationShort) {
    combo->AddCombo(7);
    ASSERT_TRUE(combo->IsThresholdAnimationRunning());
    Seconds(0.1);
    // The first add moved the threshold to 14, so 8 falls short of it. The gauge is then drawn
    // from the count again: 8 mod 7 lights one segment.
    EXPECT_FALSE(combo->AddCombo(1));
    EXPECT_FALSE(combo->IsThresholdAnimationRunning());
    EXPECT_EQ(combo->LitSegments(), 1);
    EXPECT_EQ(combo->textCombo->text, "8");
}

TEST_F(PuxGameComboTest, VersusCountsButNeverReportsAThreshold) {
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    EXPECT_FALSE(combo->AddCombo(7));
    EXPECT_EQ(combo->GetComboCount(), 7);
    EXPECT_EQ(combo->GetMaxComboCount(), 7);
    // The combo sound is still requested in versus; what drops out is the true result and the
    // animation.
    EXPECT_EQ(sound.requests.size(), 1u);
    EXPECT_FALSE(combo->IsThresholdAnimationRunning());
}

TEST_F(PuxGameComboTest, RefusedInBonusPhasesAndBeforeTheRainbowTutorialStage) {
    playInfo->SetGameState(GameState::LastBonus);
    EXPECT_FALSE(combo->AddCombo(7));
    playInfo->SetGameState(GameState::HiddenStageReward);
    EXPECT_FALSE(combo->AddCombo(7));
    EXPECT_EQ(combo->GetComboCount(), 0);
    // Back to Play, or the state alone would refuse the adds below and hide the effect of the
    // tutorial stage.
    playInfo->SetGameState(GameState::Play);

    auto map = std::make_shared<MapInfo>();
    map->mapType = proto::GAME_MAP_TYPE_STAGE;
    map->mainIndex = 3;
    playInfo->PuxMapData = map;
    // No tutorial entry: counted as usual.
    EXPECT_TRUE(combo->AddCombo(7));
    // Takes the count back to 0 and the threshold to 7, which both the refusal and the last add
    // rely on.
    combo->ResetCombo();
    combo->SetFirstRainbowPillTutorialBegin(StageId{1, 4, 0});
    EXPECT_FALSE(combo->AddCombo(7));
    EXPECT_EQ(combo->GetComboCount(), 0);
    // The map's main index is 3: an entry at 4 still lies ahead and refuses the combo, while one
    // at 3 has been reached and lets it count.
    combo->SetFirstRainbowPillTutorialBegin(StageId{1, 3, 0});
    EXPECT_TRUE(combo->AddCombo(7));
}

TEST_F(PuxGameComboTest, WarningFrameShowsOnceAndNotInTheBonusPhase) {
    auto* frameObject = Engine::Instance().CreateObject("Warning");
    frameObject->AddComponent<engine::CanvasGroup>();
    auto* frame = frameObject->AddComponent<PuxWarningFrame>();
    frame->tween = frameObject->AddComponent<engine::TweenAlpha>();
    frame->Bind(playInfo.get());
    frameObject->SetActive(false);

    playInfo->SetGameState(GameState::LastBonus);
    frame->Show();
    EXPECT_FALSE(frameObject->activeSelf());
    playInfo->SetGameState(GameState::Play);
    frame->Show();
    EXPECT_TRUE(frameObject->activeSelf());
    Seconds(0.1);
    const float midway = frame->tween->tweenFactor();
    // The tween must have moved by now, or a restart from zero could not be told from no restart.
    ASSERT_GT(midway, 0.0f);
    frame->Show();  // already shown: the tween is not restarted
    EXPECT_EQ(frame->tween->tweenFactor(), midway);
    frame->Hide();
    EXPECT_FALSE(frameObject->activeSelf());
}

}  // namespace
}  // namespace tavor
