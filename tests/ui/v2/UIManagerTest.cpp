/*
 * Exercises the overlay manager on a root canvas built from in-memory prototypes. Showing an
 * overlay creates it from the prototype under its class name or reuses the existing instance, and
 * the canvas camera is on while at least one overlay is shown. Input blocking is tested
 * separately, by clicking the blocker object and watching the callbacks.
 */
#include "ui/v2/UIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace tavor {
namespace {

class OverlayA : public UIObjectBase {
public:
    int shows = 0;
    void Show(const UIArgs& args) override {
        ++shows;
        // Overwritten on each show, so a later call without arguments brings it back to 0.
        lastArgs = args.size();
        UIObjectBase::Show(args);
    }
    std::size_t lastArgs = 0;
};
class OverlayB : public UIObjectBase {};
class OverlayMissing : public UIObjectBase {};

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        auto& resources = engine::Engine::Instance().resources();
        // The prototypes are registered before the root canvas is first requested below, since the
        // manager has to find them by path.
        auto& root = resources.CreatePrototype("UI.V2/UIRootCanvas");
        root.AddComponent<engine::Canvas>()->sortingOrder = 70;
        auto* canvas = root.AddComponent<UIRootCanvas>();
        canvas->_uiCamera = engine::GameObject::Create("Camera", &root.transform())->AddComponent<engine::Camera>();
        canvas->_blocker = engine::GameObject::Create("Blocker", &root.transform());
        resources.CreatePrototype("UI.V2/OverlayA").AddComponent<OverlayA>();
        resources.CreatePrototype("UI.V2/OverlayB").AddComponent<OverlayB>();
        resources.CreatePrototype("UI.V2/NotAnOverlay");
        manager = UIManager::Inst();
        // A fatal failure here makes gtest skip the test body, which dereferences the canvas
        // without a check.
        ASSERT_NE(manager->RootCanvas(), nullptr);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    bool CameraOn() const { return manager->RootCanvas()->Camera()->enabled(); }

    UIManager* manager = nullptr;
};

TEST_F(UIManagerTest, OneInstancePerClassAndTheCameraFollowsTheShownList) {
    EXPECT_FALSE(CameraOn());
    EXPECT_EQ(manager->SortingOrder(), 70);
    manager->ShowUI<OverlayA>({1, std::string("x")});
    manager->ShowUI<OverlayA>();
    auto* a = manager->GetUI<OverlayA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->shows, 2);
    EXPECT_EQ(a->lastArgs, 0u);
    // Two shows of the same class leave one entry in the active list, while the instance counts
    // both calls.
    EXPECT_EQ(manager->ActiveUIObjects().size(), 1u);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_TRUE(CameraOn());

    manager->ShowUI<OverlayB>();
    // Each overlay goes under the root canvas, the blocker stays above them.
    const auto& children = manager->RootCanvas()->transform().children();
    EXPECT_EQ(children.back()->gameObject().name(), "Blocker");
    manager->HideUI<OverlayA>();
    EXPECT_FALSE(a->gameObject().activeSelf());
    // B is still shown, so hiding A must not switch the camera off.
    EXPECT_TRUE(CameraOn());
    manager->HideUI<OverlayB>();
    // Hiding an overlay that is already hidden changes nothing.
    manager->HideUI<OverlayB>();
    EXPECT_FALSE(CameraOn());
    EXPECT_TRUE(manager->ActiveUIObjects().empty());

    manager->ShowUI<OverlayMissing>();  // no template: nothing
    EXPECT_EQ(manager->GetUI<OverlayMissing>(), nullptr);
    EXPECT_FALSE(CameraOn());
}

TEST_F(UIManagerTest, TheBlockerRunsItsCallbacksInOrderUntilInputIsAllowed) {
    std::vector<int> calls;
    UIRootCanvas* root = manager->RootCanvas();
    EXPECT_FALSE(root->_blocker->activeSelf());
    manager->BlockInput([&] { calls.push_back(1); });
    // A second call adds its callback behind the first instead of replacing it.
    manager->BlockInput([&] { calls.push_back(2); });
    EXPECT_TRUE(root->_blocker->activeSelf());
    root->OnClickBlocker();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // A click runs the callbacks but does not lift the block. That takes AllowInput, which also
    // drops the callbacks, so the click after it leaves the count at 2.
    EXPECT_TRUE(root->_blocker->activeSelf());
    manager->AllowInput();
    EXPECT_FALSE(root->_blocker->activeSelf());
    root->OnClickBlocker();
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace tavor
