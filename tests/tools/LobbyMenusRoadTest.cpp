// The lobby's menus in the running client, against the development server
// in-process: the lobby logs its menus and the badge counts the server
// answered, the side menu's world-list button opens the list and the back
// key closes it, and the bottom menu's shop button opens the shop and comes
// back whenever the shop closes.
#include <gtest/gtest.h>

#include <string>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/root/Global.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "engine/Engine.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupManager.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyScene.h"
#include "world/lobby/NaviWorldList.h"

namespace tavor {
namespace {

class LobbyMenusRoadTest : public LoginRoadFixture {
protected:
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += kFrameSeconds) host->RunFrame(kFrameSeconds);
    }
    void PressBack() {
        engine::Engine::Instance().input().InjectBackKey();
        host->RunFrame(kFrameSeconds);
    }
    static void DismissHostPlayer() {
        auto& engine = engine::Engine::Instance();
        if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());
    }
    static PopupBase* OpenShop() {
        PopupManager* stack = PopupManager::GetInstance();
        return stack ? stack->GetActivePopup("PopupShop") : nullptr;
    }
    static std::string BadgeLine() {
        const GlobalNotificationBadge& badges = Global::Inst().NotificationBadge();
        auto n = [&](proto::NotificationType type) { return std::to_string(badges.Count(type)); };
        return "lobby: badges shop " + n(proto::NOTIFICATION_TYPE_SHOP) + ", mission " +
               n(proto::NOTIFICATION_TYPE_MISSION) + ", mailbox " + n(proto::NOTIFICATION_TYPE_MAILBOX) +
               ", friends " + n(proto::NOTIFICATION_TYPE_FRIENDS) + ", scout " + n(proto::NOTIFICATION_TYPE_SCOUT) +
               ", navigation " + n(proto::NOTIFICATION_TYPE_NAVIGATION);
    }
};

TEST_F(LobbyMenusRoadTest, TheMenusStartTheWorldListOpensAndTheShopButtonComesBackAfterEveryClose) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby()) << All();
    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: badges") && Logged("lobby: entry checks done"); }, 800,
                         kFrameSeconds))
        << All();
    EXPECT_EQ(Count("lobby: menus started: side menu yes (1 icons), bottom menu yes"), 1) << All();
    EXPECT_EQ(Count(BadgeLine()), 1) << "the counts the server answered\n" << All();
    EXPECT_FALSE(Logged("lobby: badges not answered"));
    DismissHostPlayer();

    auto& engine = engine::Engine::Instance();
    auto* menu = engine.FindObjectOfType<LobbyMenu>();
    auto* bottom = engine.FindObjectOfType<LobbyBottomMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(menu->lobbyScene, nullptr);
    NaviWorldList* list = menu->lobbyScene->naviWorldList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(menu->lobbyBottomMenu, bottom);

    // The side menu's world-list button, then the back key.
    ASSERT_TRUE(menu->navigation->Click());
    ASSERT_TRUE(RunUntil([&] { return list->IsOpen(); }, 40, kFrameSeconds)) << All();
    Wait(PopupManager::BackKeyGuardSeconds + kFrameSeconds);
    PressBack();
    ASSERT_TRUE(RunUntil([&] { return !list->IsOpen(); }, 80, kFrameSeconds)) << "the back key closes the list";

    // The bottom menu's shop: closed without a result, then by the back key
    // once its list is in (the key waits while the loading indicator shows).
    for (const bool byBackKey : {false, true}) {
        ASSERT_TRUE(bottom->btnShop->Click()) << byBackKey;
        ASSERT_TRUE(RunUntil([] { return OpenShop() != nullptr && !Global::Inst().Indicator().IsShow(); }, 200,
                             kFrameSeconds))
            << All();
        EXPECT_FALSE(bottom->btnShop->interactable) << "off while the shop is open";
        if (byBackKey) {
            Wait(PopupManager::BackKeyGuardSeconds + kFrameSeconds);
            PressBack();
        } else {
            PopupManager::GetInstance()->Close("PopupShop");
        }
        ASSERT_TRUE(RunUntil([] { return OpenShop() == nullptr; }, 80, kFrameSeconds)) << byBackKey;
        // The stack reports the close on a following frame.
        EXPECT_TRUE(RunUntil([&] { return bottom->btnShop->interactable; }, 10, kFrameSeconds))
            << (byBackKey ? "after the back key" : "after a close without result");
    }
}

}  // namespace
}  // namespace tavor
