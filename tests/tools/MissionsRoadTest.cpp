// The missions popup in the running client, over the development server: in
// the lobby the player taps the side menu's mission button, receives the complete mission's reward,
// gives up the one under way, and leaves with the back key.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "popups/missions/PopupMission.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "world/lobby/LobbyMenu.h"

namespace tavor {
namespace {

class MissionsRoadTest : public DevServerRoadFixture {
protected:
    static PopupMission* Missions() {
        PopupManager* stack = PopupManager::GetInstance();
        return stack ? stack->GetActivePopup<PopupMission>() : nullptr;
    }
    static GlobalMyInfo* Me() {
        Global* root = Global::GetInstance();
        return root ? dynamic_cast<GlobalMyInfo*>(root->MyInfo()) : nullptr;
    }
    // The row showing mission `id`, null when none does.
    static NormalMissionSlotView* RowShowing(std::int32_t id) {
        PopupMission* popup = Missions();
        if (!popup) return nullptr;
        for (int i = 0; i < static_cast<int>(popup->normalMissionList().size()); ++i) {
            NormalMissionSlotView* row = popup->RowOf(i);
            if (row && row->targetMissionId() == id) return row;
        }
        return nullptr;
    }
    // Taps `button` once it can be tapped (shown, interactable, no blocker,
    // past the stack's back-key guard of 1 s, taken as 1.2 s of frames).
    bool Tap(engine::Button* button) {
        RunUntil([] { return false; }, 24);
        return button != nullptr && button->Click();
    }
    bool ConfirmTopBox() {
        if (!RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 100)) return false;
        return Tap(Top<PopupMsgBox>()->okButton.Get());
    }
};

TEST_F(MissionsRoadTest, ThePlayerReceivesARewardGivesAMissionUpAndLeavesWithTheBackKey) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done") && OpenPopups() == 0; }, 2000)) << All();
    ASSERT_NE(Me(), nullptr);
    const std::int32_t coins = Me()->coins.Value();

    auto* menu = engine::FindObjectOfType<LobbyMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Tap(menu->mission)) << "the side menu's mission button takes the tap";
    ASSERT_TRUE(RunUntil([] { return Missions() != nullptr && Missions()->bReceivedMissionList(); }, 400)) << All();
    PopupMission* popup = Missions();
    EXPECT_EQ(popup->lobbyMenu(), menu) << "the menu hands itself to the popup";
    ASSERT_EQ(popup->normalMissionList().size(), 3u) << All();
    EXPECT_EQ(Me()->Location().Value(), proto::MISSION);
    NormalMissionSlotView* done = RowShowing(101);
    NormalMissionSlotView* underway = RowShowing(102);
    NormalMissionSlotView* locked = RowShowing(103);
    ASSERT_TRUE(done && underway && locked);
    EXPECT_TRUE(done->btnReceive->gameObject().activeSelf());
    EXPECT_EQ(done->missionText->text, "Clear 3 stages");
    EXPECT_TRUE(underway->btnGo->gameObject().activeSelf());
    EXPECT_TRUE(locked->closedPanel->activeSelf());
    EXPECT_FALSE(locked->openPanel->activeSelf());
    const std::string countdown = locked->remainTimeText->text;
    // 90 minutes on the server's clock, less the frames run since.
    EXPECT_TRUE(std::regex_match(countdown, std::regex("01:30:00|01:2[89]:[0-5][0-9]"))) << countdown;

    // Receive: 100 coins on the server and in the player's data.
    ASSERT_TRUE(Tap(done->btnReceive.Get()));
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().missionsReceived == 1; }, 400)) << All();
    ASSERT_TRUE(RunUntil([&] { return Me()->coins.Value() == coins + 100; }, 200))
        << "coins " << Me()->coins.Value() << " of " << coins << "\n" << All();
    ASSERT_TRUE(ConfirmTopBox()) << All();
    ASSERT_TRUE(RunUntil([&] { return RowShowing(101) == nullptr && RowShowing(1001) != nullptr; }, 200)) << All();
    EXPECT_TRUE(RowShowing(1001)->closedPanel->activeSelf()) << "the next mission is locked";
    EXPECT_EQ(popup->normalMissionList()[0].MissionId, 1001);

    // Give up: confirmed, answered with the next mission.
    ASSERT_TRUE(Tap(underway->btnDelete.Get()));
    ASSERT_TRUE(ConfirmTopBox()) << All();
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().missionsChanged == 1; }, 400)) << All();
    ASSERT_TRUE(RunUntil([&] { return RowShowing(1002) != nullptr; }, 200)) << All();
    EXPECT_EQ(RowShowing(102), nullptr);
    EXPECT_EQ(server->Game()->Stats().missionRewardRequests, 1);
    EXPECT_EQ(server->Game()->Stats().missionChangeRequests, 1);

    // The back key closes the popup.
    RunUntil([] { return false; }, 24);
    ASSERT_NE(Top<PopupMission>(), nullptr);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Missions() == nullptr; }, 100)) << All();
    EXPECT_EQ(OpenPopups(), 0u);
    EXPECT_NE(Me()->Location().Value(), proto::MISSION);
    EXPECT_EQ(Count("PopupMission: the hook"), 0) << All();

    // Opened again: the server kept the player's new missions.
    PopupManager::GetInstance()->Open<PopupMission>(PopupMission::Args{});
    ASSERT_TRUE(RunUntil([] { return Missions() != nullptr && Missions()->bReceivedMissionList(); }, 400)) << All();
    const auto& again = Missions()->normalMissionList();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].MissionId, 1001);
    EXPECT_EQ(again[1].MissionId, 1002);
    EXPECT_EQ(again[2].MissionId, 103);
    EXPECT_EQ(server->Game()->Stats().missionListRequests, 2);
}

}  // namespace
}  // namespace tavor
