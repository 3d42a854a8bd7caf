// The tutorial actions that lead on to a screen, in the running client over
// the development server: a lesson on the world map whose action is the
// scout, the buddy screen or the social link invitation runs through the
// lobby's controller, the server counts it done, and its action opens that
// screen over the lobby, where the player can use it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/scout/ScoutPopup.h"
#include "engine/Engine.h"
#include "settings/tutorial/PopupTutorialSnsConnect.h"
#include "support/DevGameServer.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace {

constexpr std::int32_t kLesson = 90110;  // on the world map, no stage window

struct ScreenActionCase {
    const char* name;
    int doAction;
    // The tutorial content once the screen shows: its own family, if it has one.
    TutorialContentType content;
    // The screen the action opened, usable: empty; else what is wrong.
    std::function<std::string()> screenReady;
};

void PrintTo(const ScreenActionCase& c, std::ostream* out) { *out << c.name; }

template <class T>
T* TopScreen() {
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack || stack->Handles().empty()) return nullptr;
    return dynamic_cast<T*>(stack->Handles().back()->Popup.Get());
}

const ScreenActionCase kScreenActions[] = {
    {"Scout", 7, TutorialContentType::ScoutTutorial,
     [] {
         auto* scout = TopScreen<ScoutPopup>();
         if (!scout) return std::string("the scout is not on top");
         return scout->IsInitialised() ? std::string() : std::string("the scout has not started");
     }},
    {"Buddy", 8, TutorialContentType::BuddyTutorial,
     [] {
         auto* buddy = TopScreen<BuddyPopup>();
         if (!buddy) return std::string("the buddy screen is not on top");
         return buddy->IsInitialized() ? std::string() : std::string("the buddy screen has not started");
     }},
    {"SnsLink", 9, TutorialContentType::LobbyTutorial,
     [] {
         auto* link = TopScreen<PopupTutorialSnsConnect>();
         if (!link) return std::string("the link invitation is not on top");
         if (link->CurrentPopup() != PopupTutorialSnsConnect::EPopupType::Tutorial) {
             return std::string("the link popup is not the tutorial's invitation");
         }
         return link->btnZinnet && link->btnZinnet->gameObject().activeInHierarchy()
                    ? std::string()
                    : std::string("the invitation shows no link button");
     }},
};

class TutorialScreenActionsRoadTest : public LoginRoadFixture,
                                      public ::testing::WithParamInterface<ScreenActionCase> {};

TEST_P(TutorialScreenActionsRoadTest, AWorldMapLessonsActionOpensItsScreenOverTheLobby) {
    const ScreenActionCase& c = GetParam();
    EditMasterTable("table-07.json", [&c](nlohmann::json& json) {
        json["tutorialBaseData"]["95"] = {{"idx", 95},
                                          {"tutorialType", 2},
                                          {"eventId", kLesson},
                                          {"eventConditionType", 4},
                                          {"stageLvConditionStart", "0"},
                                          {"stageLvConditionEnd", "0"},
                                          {"doAction", c.doAction},
                                          {"doActionValue", ""},
                                          {"firstEvent", 1}};
    });
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby()) << All();
    // From here the test is the player.
    DismissHostPlayer();

    TutorialManager* manager = TutorialManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    std::string why = "nothing opened";
    ASSERT_TRUE(RunUntil([&] { return (why = c.screenReady()).empty(); }, 1600)) << why << "\n" << All();
    EXPECT_TRUE(manager->IsClearTutorial(kLesson));
    EXPECT_EQ(manager->CurTutorialContent(), c.content);
    ASSERT_TRUE(RunUntil([&] { return server.Game()->Stats().tutorialCompletions.count(kLesson) == 1; }, 200))
        << All();
    // The lesson is over and its screen stays, the only one opened.
    ASSERT_TRUE(RunUntil([&] { return !manager->OnTutorial(); }, 200));
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(c.screenReady(), "");
    EXPECT_EQ(OpenPopups(), 1u) << All();
}

INSTANTIATE_TEST_SUITE_P(Actions, TutorialScreenActionsRoadTest, ::testing::ValuesIn(kScreenActions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
