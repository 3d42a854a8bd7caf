// The tutorial manager in the running client, against the development server
// in-process: the login's table completes the tutorial the new player's
// progress has passed and the server counts it; the world map's condition
// report reaches the manager, whose loop picks the sample entry that follows
// it, shows the skipped-predecessor notice over the tutorial first, runs the
// entry through the lobby family's controller, whose completion the server
// counts, and then its action opens the stage-ready popup of stage 1-1.
#include <gtest/gtest.h>

#include <string>

#include "LoginRoadFixture.h"
#include "engine/Engine.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "support/DevGameServer.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {
namespace {

constexpr std::int32_t kPassed = 90010;     // condition 101, no bound: passed by any player
constexpr std::int32_t kFollowing = 90020;  // world map, after 90010

nlohmann::json TutorialRow(int idx, int eventId, int condition, int privEvent, int doAction, std::string value) {
    return {{"idx", idx},
            {"tutorialType", 2},
            {"eventId", eventId},
            {"privEvent", privEvent},
            {"eventConditionType", condition},
            {"stageLvConditionStart", "0"},
            {"stageLvConditionEnd", "0"},
            {"doAction", doAction},
            {"doActionValue", std::move(value)},
            {"firstEvent", 1}};
}

class TutorialManagerRoadTest : public LoginRoadFixture {
protected:
    // The top box when it shows the skipped-predecessor notice.
    static PopupMsgBox* Notice() {
        PopupMsgBox* box = Top<PopupMsgBox>();
        if (box == nullptr || !box->messageText) return nullptr;
        return box->messageText->text.find("marked as completed") != std::string::npos ? box : nullptr;
    }
};

TEST_F(TutorialManagerRoadTest, TheWorldMapsReportRunsTheFollowingTutorialAfterTheNoticeAndItsActionOpensTheStage) {
    EditMasterTable("table-07.json", [](nlohmann::json& json) {
        auto& rows = json["tutorialBaseData"];
        rows["90"] = TutorialRow(90, kPassed, 101, 0, 0, "");
        rows["91"] = TutorialRow(91, kFollowing, 4, kPassed, 4, "1-1-0");
    });
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby()) << All();
    DismissHostPlayer();

    TutorialManager* manager = TutorialManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->Tutorials(), nullptr);
    EXPECT_TRUE(manager->IsClearTutorial(kPassed));
    // The build's report is blocking and fire-and-forget; the server counts it.
    ASSERT_TRUE(RunUntil([&] { return server.Game()->Stats().tutorialCompletions.count(kPassed) == 1; }, 400)) << All();

    // The lobby reports "WorldMapStay" once idle; the loop waits on the notice.
    ASSERT_TRUE(RunUntil([&] { return Notice() != nullptr; }, 800)) << All();
    EXPECT_EQ(manager->CurEventConditionType(), 4);
    const auto* handle = PopupManager::GetInstance()->Handles().back().get();
    EXPECT_EQ(handle->SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    EXPECT_EQ(Top<PopupStageReady>(), nullptr);
    PopupManager::GetInstance()->Close(Notice(), POPUP_RESULT_ID::OK);

    // The entry runs through the lobby's controller, then its action opens the
    // stage-ready popup; the notice does not come again.
    ASSERT_TRUE(RunUntil([&] { return Top<PopupStageReady>() != nullptr; }, 800)) << All();
    EXPECT_TRUE(manager->IsClearTutorial(kFollowing));
    EXPECT_EQ(manager->CurTutorialContent(), TutorialContentType::LobbyTutorial);
    ASSERT_TRUE(RunUntil([&] { return !manager->OnTutorial(); }, 200));
    EXPECT_EQ(Notice(), nullptr);
    // The run's completion reaches the server once; the build's stays single.
    ASSERT_TRUE(RunUntil([&] { return server.Game()->Stats().tutorialCompletions.count(kFollowing) == 1; }, 200))
        << All();
    EXPECT_EQ(server.Game()->Stats().tutorialCompletions.at(kFollowing), 1);
    EXPECT_EQ(server.Game()->Stats().tutorialCompletions.at(kPassed), 1);
}

}  // namespace
}  // namespace tavor
