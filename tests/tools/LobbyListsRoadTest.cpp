// The lobby's lists one after another in one session over the development
// server, as a player goes through them: the navigation bar's mail button
// and receive all, the side menu's missions with a reward received and a
// mission given up, then the world list and a jump to chapter 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/ClientAssembly.h"
#include "client/root/ClientLooks.h"
#include "engine/Engine.h"
#include "popups/mail/PopupMailbox.h"
#include "popups/missions/PopupMission.h"
#include "support/DevGameServer.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/WorldListScrollerController.h"
#include "world/lobby/WorldListSlotView.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/ChapterListSlotView.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {
namespace {

// Plays one continuous lobby session in which each step starts from the state the previous one
// left, so the order of the steps matters. The helpers look up the current popup or chapter afresh
// and give null while there is none, which lets the test poll them from RunUntil. Each stage taps
// a button, waits for the client to show the result or for the server's counter to move, and
// closes what it opened before the next stage begins. Coins are checked as running offsets from
// one starting balance.
class LobbyListsRoadTest : public DevServerRoadFixture {
protected:
    static GlobalMyInfo& Me() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    template <typename T>
    static T* Active() {
        PopupManager* stack = PopupManager::GetInstance();
        return stack ? stack->GetActivePopup<T>() : nullptr;
    }
    // Null until both the world and its map exist, so wait conditions test the result before using
    // it.
    static LobbyChapter* Chapter() {
        auto* world = engine::FindObjectOfType<LobbyWorld>();
        return world && world->worldMap ? world->worldMap->CurrentChapter() : nullptr;
    }
    // Frames past the stack's back-key guard, then the button's tap.
    bool Tap(engine::Button* button) {
        // The condition is never true, so RunUntil spends its whole frame budget. The cast drops
        // any part frame, and the two added frames carry the wait past the guard.
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        return button != nullptr && button->Click();
    }
    // Accepts whichever message box is on top without looking at its text, so callers must first
    // wait for the event that brings up the box they mean.
    bool ConfirmTopBox() {
        if (!RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 200)) return false;
        return Tap(Top<PopupMsgBox>()->okButton.Get());
    }
    // A plain function pointer, so only lambdas without captures can be passed.
    bool BackKeyCloses(bool (*closed)()) {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        engine::Engine::Instance().input().InjectBackKey();
        return RunUntil(closed, 200);
    }
};

TEST_F(LobbyListsRoadTest, MailboxThenMissionsThenTheWorldListsChapterTwo) {
    test::DevGameServerScript script;
    // The script has to be in place before StartHost, so that the login is answered with the first
    // stage already cleared.
    script.editLogin = ClearedFirstStage;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0 && NavigationBar() != nullptr && Chapter() &&
                                     Chapter()->IsInitComplete() && !Global::Inst().Indicator().IsShow(); },
                         2000))
        << All();
    auto& engine = engine::Engine::Instance();
    // From here on the test is the player.
    if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());
    // Read before any reward arrives: the mail adds 600, then the mission another 100, which makes
    // the later total coins + 700.
    const std::int32_t coins = Me().coins.Value();

    // The mailbox: everything that can be received, the notice and the
    // expired mail left.
    ASSERT_TRUE(Tap(NavigationBar()->btnMailBox.Get()));
    ASSERT_TRUE(RunUntil([] { return Active<PopupMailbox>() && Active<PopupMailbox>()->bReceivedRequest(); }, 400))
        << All();
    ASSERT_TRUE(Tap(Active<PopupMailbox>()->receiveAllButton.Get()));
    ASSERT_TRUE(ConfirmTopBox()) << All();
    // Separates the two boxes: the first confirms the request, the second announces the rewards
    // once the server has counted it.
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().mailReceiveAlls == 1; }, 400)) << All();
    ASSERT_TRUE(ConfirmTopBox()) << "the rewards' notice\n" << All();
    // Vector equality also checks the order, so mail 4 must still come before mail 6.
    EXPECT_EQ(Active<PopupMailbox>()->mailboxIdList(), (std::vector<std::int64_t>{4, 6}));
    EXPECT_EQ(Me().coins.Value(), coins + 600);
    ASSERT_TRUE(BackKeyCloses([] { return Active<PopupMailbox>() == nullptr; })) << All();

    // The missions from the side menu: the complete one received, the one
    // under way given up.
    auto* menu = engine.FindObjectOfType<LobbyMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Tap(menu->mission));
    ASSERT_TRUE(RunUntil([] { return Active<PopupMission>() && Active<PopupMission>()->bReceivedMissionList(); }, 400))
        << All();
    PopupMission* missions = Active<PopupMission>();
    ASSERT_EQ(missions->normalMissionList().size(), 3u);
    NormalMissionSlotView* done = missions->RowOf(0);
    // Looked up before the reward is received but tapped afterwards, so the row's view must
    // outlive that update.
    NormalMissionSlotView* underway = missions->RowOf(1);
    ASSERT_TRUE(done && underway);
    ASSERT_TRUE(Tap(done->btnReceive.Get()));
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().missionsReceived == 1; }, 400)) << All();
    ASSERT_TRUE(ConfirmTopBox()) << All();
    EXPECT_TRUE(RunUntil([&] { return Me().coins.Value() == coins + 700; }, 200)) << Me().coins.Value();
    ASSERT_TRUE(Tap(underway->btnDelete.Get()));
    ASSERT_TRUE(ConfirmTopBox()) << All();
    // Giving a mission up counts as a change on the server, separate from the missions received.
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().missionsChanged == 1; }, 400)) << All();
    ASSERT_TRUE(BackKeyCloses([] { return Active<PopupMission>() == nullptr; })) << All();
    EXPECT_EQ(OpenPopups(), 0u) << All();

    // The world list from the side menu, then chapter 2.
    NaviWorldList* list = engine.FindObjectOfType<NaviWorldList>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Tap(menu->navigation));
    // A row's position need not equal its world index, so the data is searched for world 1 and
    // rows of another type are skipped. The result can be null, so the wait below polls it.
    auto firstWorld = [list]() -> WorldListSlotView* {
        WorldListScrollerController* rows = list->listController;
        if (!rows) return nullptr;
        for (int i = 0; i < static_cast<int>(rows->_data.size()); ++i) {
            const auto* row = dynamic_cast<const WorldListScrollerData*>(rows->_data[i].get());
            if (row && row->worldIndex == 1) return rows->ViewOfRow(i);
        }
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return list->IsOpen() && firstWorld() != nullptr; }, 200)) << All();
    host->RunFrame(frameLength);
    ChapterListSlotView* chapter2 = firstWorld()->SlotOfChapter(2);
    ASSERT_NE(chapter2, nullptr);
    ASSERT_TRUE(chapter2->button->Click());
    // The chapter may be null during the switch, and the jump counts as done only when the list
    // has closed too.
    ASSERT_TRUE(RunUntil([&] { return Chapter() && Chapter()->ChapterNumber() == 2 && !list->IsOpen(); }, 600))
        << All();
    EXPECT_TRUE(Logged("world map: chapter 2 shown")) << All();
    // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
    // entries.
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

}  // namespace
}  // namespace tavor
