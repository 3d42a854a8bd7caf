/*
 * Checks which steps the scout and buddy controllers build for a table entry, and what the player
 * sees while they run. Entry fills the shared info, StartTutorial takes it, and frames then drive
 * the run, so results are read only after a Frame. The same ids are tried with different entry
 * types, because both the id and the type decide the steps.
 */
#include "tutorial/controllers/ScoutTutorialController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "settings/tutorial/PopupTutorial.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/controllers/ScreenControllerFixture.h"

namespace tavor {
namespace {

class ScreenControllersTest : public test::ScreenControllerFixture {
protected:
    // Both overlays start inactive, so an active Dimmed later is the controller's doing.
    template <class T>
    T* Make() {
        auto* root = engine::GameObject::Create("TutorialCanvas");
        auto* controller = root->AddComponent<T>();
        for (auto* slot : {&controller->Blocker, &controller->Dimmed}) {
            *slot = engine::GameObject::Create("Overlay", &root->transform());
            (*slot)->SetActive(false);
        }
        controller->Init(nullptr);
        return controller;
    }
};

TEST_F(ScreenControllersTest, TheScoutShowsItsLinesOverTheDimLayerExceptForTheSecondAutoScout) {
    auto* scout = Make<ScoutTutorialController>();
    EXPECT_EQ(scout->ContentType, TutorialContentType::ScoutTutorial);
    Entry(10062, proto::TUTORIAL_TYPE_DEMO, 3, "Scout_L", 0.3f);
    scout->StartTutorial(info);
    Frame();
    // Three lines were given, yet 10062 builds no step and is still reported as complete; 10061
    // with the same lines builds five.
    EXPECT_TRUE(scout->Scenarios().empty());
    EXPECT_EQ(server.reports, (std::vector<std::vector<std::int32_t>>{{10062}}));
    Frame();
    EXPECT_FALSE(scout->RunningTask().valid());

    Entry(10061, proto::TUTORIAL_TYPE_DEMO, 3, "Scout_L", 0.3f);
    scout->StartTutorial(info);
    Frame();
    // Dim on, three lines, dim off.
    ASSERT_EQ(scout->Scenarios().size(), 5u);
    EXPECT_TRUE(scout->Dimmed->activeSelf());
    // Bounded, so a run that never ends fails the next check instead of hanging.
    for (int i = 0; i < 40 && scout->RunningTask().valid(); ++i) Frame();
    EXPECT_FALSE(scout->RunningTask().valid());
    EXPECT_FALSE(scout->Dimmed->activeSelf());
    EXPECT_TRUE(info.isClear);
}

TEST_F(ScreenControllersTest, ImageEntriesOfTheScoutAndBuddyScreensShowTheirTipEvenWithScriptedIds) {
    RegisterPopup<PopupTutorial>({"exit"});
    auto* scout = Make<ScoutTutorialController>();
    auto* buddy = Make<BuddyTutorialController>();
    EXPECT_EQ(buddy->ContentType, TutorialContentType::BuddyTutorial);
    // As a demo entry 10062 had no steps; as an image entry it gets one.
    const std::vector<std::pair<TutorialBase*, std::int32_t>> cases = {{scout, 10062}, {buddy, 10071}};
    for (const auto& [controller, id] : cases) {
        SCOPED_TRACE(id);
        Entry(id, proto::TUTORIAL_TYPE_POPUP_IMAGE, 1, "Scout_L");
        controller->StartTutorial(info);
        Frame();
        ASSERT_EQ(controller->Scenarios().size(), 1u);
        ASSERT_NE(Active<PopupTutorial>(), nullptr);
        // The key is the prefix followed by the line's number.
        EXPECT_EQ(Active<PopupTutorial>()->TutorialId(), "Scout_L1");
        stack->Close<PopupTutorial>();
        for (int i = 0; i < 10 && controller->RunningTask().valid(); ++i) Frame();
        EXPECT_FALSE(controller->RunningTask().valid());
    }
    // Any other buddy entry: its lines alone.
    Entry(10072, proto::TUTORIAL_TYPE_DEMO, 2, "Scout_L");
    buddy->StartTutorial(info);
    Frame();
    // Two lines give two steps, with none for dimming.
    EXPECT_EQ(buddy->Scenarios().size(), 2u);
    EXPECT_FALSE(buddy->Dimmed->activeSelf());
}

}  // namespace
}  // namespace tavor
