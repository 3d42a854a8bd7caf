/*
 * Drives the reset popup's show and hide animations with fixed time steps and checks its answers.
 * SetUp builds a backdrop and a panel by hand and gives the three curves different lengths, so a
 * test can stop between their ends. Show and Hide return task handles, and Running tells whether
 * such a task is still going.
 */
#include "ui/reset/ResetPopup.h"

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor {
namespace {

class ResetPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        auto* root = engine::GameObject::Create("Reset");
        popup = root->AddComponent<ResetPopup>();
        auto* back = engine::GameObject::Create("Back", &root->transform());
        popup->backGroup = back->AddComponent<engine::CanvasGroup>();
        auto* panel = engine::GameObject::Create("Panel", &root->transform());
        popup->panel = panel->AddComponent<engine::RectTransform>();
        popup->panelGroup = panel->AddComponent<engine::CanvasGroup>();
        // The panel starts inactive, so PanelShown turning true proves that Show activated it.
        panel->SetActive(false);
        // The curves last 0.3, 0.5 and 0.4 s, so the panel's opacity decides when the show task
        // ends.
        popup->backAlphaCurve = Linear(0.0f, 0.8f, 0.3f);
        popup->panelAlphaCurve = Linear(0.0f, 1.0f, 0.5f);
        popup->panelScaleCurve = Linear(0.5f, 1.0f, 0.4f);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    static FromToCurve Linear(float from, float to, float duration) {
        FromToCurve curve = FromToCurve::DefaultLinear();
        curve.from = from;
        curve.to = to;
        curve.duration = duration;
        return curve;
    }
    // A frame lasts 0.05 s, so 8 frames make 0.4 s and 12 make 0.6 s.
    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.05); }
    bool Running(engine::TaskHandle h) const { return engine::Engine::Instance().tasks().IsRunning(h); }
    bool PanelShown() const { return popup->panel->gameObject().activeSelf(); }

    ResetPopup* popup = nullptr;
};

TEST_F(ResetPopupTest, ShowRunsUntilTheLongestCurveEndsAndAnswersOnce) {
    int confirms = 0;
    int cancels = 0;
    const engine::TaskHandle show = popup->Show([&] { ++confirms; }, [&] { ++cancels; });
    EXPECT_TRUE(PanelShown());
    Frames(8);  // 0.4 s: the backdrop is done, the panel's opacity is not
    EXPECT_FLOAT_EQ(popup->backGroup->alpha, 0.8f);
    EXPECT_TRUE(Running(show));
    // Now 0.6 s have passed, beyond the longest curve of 0.5 s.
    Frames(4);
    EXPECT_FALSE(Running(show));
    EXPECT_FLOAT_EQ(popup->panelGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(popup->panel->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(popup->panel->transform().localScale.z, 1.0f);

    popup->OnConfirm();
    popup->OnConfirm();  // the callback is gone: only the hide animation restarts
    popup->OnCancel();
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(cancels, 0);
    Frames(12);
    EXPECT_FALSE(PanelShown());
    // Hiding ends on the curves' from values: 0 for the backdrop's opacity and 0.5 for the panel's
    // scale.
    EXPECT_FLOAT_EQ(popup->backGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(popup->panel->transform().localScale.y, 0.5f);
}

TEST_F(ResetPopupTest, HideDuringShowEndsHidden) {
    popup->Show({}, {});
    // Only 0.1 s into the show, so all three curves are still under way when Hide takes over.
    Frames(2);
    const engine::TaskHandle hide = popup->Hide();
    ASSERT_TRUE(engine::Engine::Instance().RunUntil([&] { return !Running(hide); }, 40, 0.05));
    EXPECT_FALSE(PanelShown());
}

}  // namespace
}  // namespace tavor
