#include "tutorial/controllers/ScoutTutorialController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "popups/tutorial/PopupTutorial.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

class SilentServer final : public TutorialTableServices {
public:
    void CompleteTutorial(const std::vector<std::int32_t>& eventIds, bool) override { reports.push_back(eventIds); }
    void ShowNotice(std::string_view, std::string_view, std::function<void()> onClosed) override {
        if (onClosed) onClosed();
    }
    std::vector<std::vector<std::int32_t>> reports;
};

class ScreenControllersTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        manager = TutorialManager::Inst();
        TutorialManagerServices services;
        services.isGamePaused = [] { return false; };
        services.isConnected = [] { return true; };
        services.isLoggedIn = [] { return true; };
        manager->SetServices(std::move(services));
        manager->SetTutorials(&table);
        Frame();
    }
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
    void Entry(std::int32_t id, proto::TutorialType type, int lines) {
        info = TutorialInfo{};
        info.baseData.set_eventid(id);
        info.baseData.set_tutorialtype(type);
        for (int i = 1; i <= lines; ++i) {
            gameproto::TutorialDetailBaseData row;
            row.set_tutorialmsgkey("Scout_L" + std::to_string(i));
            row.set_time(0.3f);
            info.detailList.push_back(row);
        }
    }

    TutorialManager* manager = nullptr;
    SilentServer server;
    TutorialTable table{server};
    TutorialInfo info;
};

TEST_F(ScreenControllersTest, TheScoutShowsItsLinesOverTheDimLayerExceptForTheSecondAutoScout) {
    auto* scout = Make<ScoutTutorialController>();
    EXPECT_EQ(scout->ContentType, TutorialContentType::ScoutTutorial);
    Entry(10062, proto::TUTORIAL_TYPE_DEMO, 3);
    scout->StartTutorial(info);
    Frame();
    EXPECT_TRUE(scout->Scenarios().empty());
    EXPECT_EQ(server.reports, (std::vector<std::vector<std::int32_t>>{{10062}}));
    Frame();
    EXPECT_FALSE(scout->RunningTask().valid());

    Entry(10061, proto::TUTORIAL_TYPE_DEMO, 3);
    scout->StartTutorial(info);
    Frame();
    // Dim on, three lines, dim off.
    ASSERT_EQ(scout->Scenarios().size(), 5u);
    EXPECT_TRUE(scout->Dimmed->activeSelf());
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
    const std::vector<std::pair<TutorialBase*, std::int32_t>> cases = {{scout, 10062}, {buddy, 10071}};
    for (const auto& [controller, id] : cases) {
        SCOPED_TRACE(id);
        Entry(id, proto::TUTORIAL_TYPE_POPUP_IMAGE, 1);
        controller->StartTutorial(info);
        Frame();
        ASSERT_EQ(controller->Scenarios().size(), 1u);
        ASSERT_NE(Active<PopupTutorial>(), nullptr);
        EXPECT_EQ(Active<PopupTutorial>()->TutorialId(), "Scout_L1");
        stack->Close<PopupTutorial>();
        for (int i = 0; i < 10 && controller->RunningTask().valid(); ++i) Frame();
        EXPECT_FALSE(controller->RunningTask().valid());
    }
    // Any other buddy entry: its lines alone.
    Entry(10072, proto::TUTORIAL_TYPE_DEMO, 2);
    buddy->StartTutorial(info);
    Frame();
    EXPECT_EQ(buddy->Scenarios().size(), 2u);
    EXPECT_FALSE(buddy->Dimmed->activeSelf());
}

}  // namespace
}  // namespace tavor
