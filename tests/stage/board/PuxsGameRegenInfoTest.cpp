// The regeneration arrows beside the board and the liquid background.
#include "stage/board/PuxsGameRegenInfo.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor::testing {
namespace {

// Builds a PuxsGameRegenInfo over two pairs of arrow objects and checks what is active after
// InitRegenArrow, StartRegenArrow and EndRegenArrow; a last test covers PuxsGameLiquidBG and its
// Animator. The component asks for the number of regeneration lines through the regenLine
// callback, which reads the fixture's lines field, so a test changes the stage by assigning that
// field between calls. The engine is one global instance, so it is reset before and after each
// test.
class RegenInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        root = engine().CreateObject("RegenInfo");
        info = root->AddComponent<PuxsGameRegenInfo>();
        info->regenLine = [this] { return lines; };
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* start = engine().CreateObject("Start", &root->transform());
            engine::GameObject* end = engine().CreateObject("End", &root->transform());
            auto* image = end->AddComponent<engine::Image>();
            // An alpha of 0.3 is neither the reset's opaque white nor an end of the fade, so a
            // change made by either one shows.
            image->color = engine::Color(1, 1, 1, 0.3f);
            auto* fade = end->AddComponent<engine::TweenAlpha>();
            fade->from = 0.0f;
            fade->to = 1.0f;
            fade->duration = 1.0;
            info->objArrowStart.emplace_back(start);
            info->objArrowEnd.emplace_back(end);
            info->twaArrow.emplace_back(fade);
        }
        info->objRegenBlockArea = engine::Ref<engine::GameObject>(engine().CreateObject("Area", &root->transform()));
        info->objRegenArrowArea = engine::Ref<engine::GameObject>(engine().CreateObject("Group", &root->transform()));
    }
    void TearDown() override { engine::Engine::ResetForTests(); }
    static engine::Engine& engine() { return engine::Engine::Instance(); }
    // Compares each object's own active flag and stops at the first mismatch; an empty list counts
    // as a match.
    bool AllShown(const std::vector<engine::Ref<engine::GameObject>>& list, bool shown) const {
        for (const auto& o : list)
            if (o->activeSelf() != shown) return false;
        return true;
    }

    engine::GameObject* root = nullptr;
    PuxsGameRegenInfo* info = nullptr;
    std::int32_t lines = 0;
};

TEST_F(RegenInfoTest, ResetHidesEverythingAndStartShowsOnlyOnStagesWithRegenerationLines) {
    // Starts inactive so that the reset has to switch the root on itself.
    root->SetActive(false);
    info->InitRegenArrow();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(AllShown(info->objArrowStart, false));
    EXPECT_TRUE(AllShown(info->objArrowEnd, false));
    EXPECT_FALSE(info->objRegenBlockArea->activeSelf());
    EXPECT_FALSE(info->objRegenArrowArea->activeSelf());
    for (const auto& fade : info->twaArrow) {
        EXPECT_FALSE(fade->enabled());
        EXPECT_EQ(fade->GetComponent<engine::Image>()->color, engine::Color::white());
    }

    // lines is still 0 here, so the call must leave the arrows hidden.
    info->StartRegenArrow();
    EXPECT_TRUE(AllShown(info->objArrowStart, false)) << "a stage without regeneration lines showed arrows";
    lines = 2;
    info->StartRegenArrow();
    EXPECT_TRUE(AllShown(info->objArrowStart, true));
    EXPECT_TRUE(info->objRegenArrowArea->activeSelf());
}

TEST_F(RegenInfoTest, EndShowsTheEndArrowsAndTheAreaAndRestartsTheFadesEvenWithoutLines) {
    info->InitRegenArrow();
    // lines stays 0 in this test, so what appears here cannot depend on regenLine.
    info->EndRegenArrow();
    EXPECT_TRUE(AllShown(info->objArrowEnd, true));
    EXPECT_TRUE(AllShown(info->objArrowStart, false));
    EXPECT_TRUE(info->objRegenBlockArea->activeSelf());
    for (const auto& fade : info->twaArrow) EXPECT_TRUE(fade->enabled());
    // 60 frames of 0.02 s make 1.2 s, longer than the 1 s fade, so each tween has reached its end
    // value of 1 and switched itself off.
    engine().RunFrames(60, 0.02);
    for (const auto& fade : info->twaArrow) {
        EXPECT_FLOAT_EQ(fade->GetComponent<engine::Image>()->color.a, 1.0f);
        EXPECT_FALSE(fade->enabled()) << "the fade did not play out";
    }
    // A reset brings the start back.
    info->InitRegenArrow();
    EXPECT_TRUE(AllShown(info->objArrowEnd, false));
    EXPECT_FALSE(info->objRegenBlockArea->activeSelf());
}

TEST_F(RegenInfoTest, TheLiquidBackgroundStopsItsAnimationWhenThePlayIsReadied) {
    auto* liquid = root->AddComponent<PuxsGameLiquidBG>();
    auto* animator = root->AddComponent<engine::Animator>();
    liquid->LiquidAnimation = engine::Ref<engine::Animator>(animator);
    // Without this guard the check after OnGameReady could pass on an animator that was off from
    // the start.
    ASSERT_TRUE(animator->enabled());
    liquid->OnGameReady();
    EXPECT_FALSE(animator->enabled());
    // Without an animation there is nothing to stop.
    liquid->LiquidAnimation = {};
    liquid->OnGameReady();
}

}  // namespace
}  // namespace tavor::testing
