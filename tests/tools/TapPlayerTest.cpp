// The host's player on the login road against the development server
// in-process: the back key through the host to the popup stack, and a
// button the screen lacks failing the script with both names.
#include <gtest/gtest.h>

#include <string>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "engine/Engine.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace {

class TapPlayerTest : public LoginRoadFixture {};

// The back key on the new-player screen opens the quit question; on the
// question it presses cancel, which closes it without quitting, and the
// new-player screen is on top again.
TEST_F(TapPlayerTest, TheBackKeyReachesTheTopPopup) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    WriteTaps(R"taps(
screen PopupRestoreUserData
    back
screen PopupMsgBox
    back
screen PopupRestoreUserData
    tap NewUser
screen PopupUserAgreement
    tap Agree
    wait log "master data: "
scene LobbyScene
)taps");
    StartHost();
    PopupManager* stack = nullptr;
    std::size_t boxOpen = 0;
    ASSERT_TRUE(RunUntil([&] {
        stack = PopupManager::GetInstance();
        if (stack && !stack->Handles().empty() && stack->Handles().back()->Popup &&
            stack->Handles().back()->Popup->PopupName() == "PopupMsgBox") {
            boxOpen = stack->Handles().size();
        }
        return Logged("scene LobbyScene") || host->Player()->Failed();
    })) << All();
    ASSERT_FALSE(host->Player()->Failed()) << host->Player()->Failure() << "\n" << All();
    EXPECT_EQ(boxOpen, 2u) << "the question went over the new-player screen";
    EXPECT_FALSE(engine::Engine::Instance().application().IsQuitRequested());
    EXPECT_LT(LineOf("screen PopupRestoreUserData: back"), LineOf("screen PopupMsgBox: back"));
    EXPECT_LT(LineOf("screen PopupMsgBox: back"), LineOf("screen PopupRestoreUserData: tap NewUser"));
    EXPECT_LT(LineOf("master data: "), LineOf("scene LobbyScene"));
    ASSERT_TRUE(RunUntil([&] { return Logged("taps: " + tapsFile.string() + " done"); }, 10)) << All();
    EXPECT_TRUE(host->Player()->Finished());
}

TEST_F(TapPlayerTest, AButtonTheScreenLacksFailsTheScriptNamingBoth) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    WriteTaps("screen PopupRestoreUserData\n    tap Continu\nscene LobbyScene\n");
    StartHost();
    ASSERT_TRUE(RunUntil([&] { return host->Player()->Failed(); })) << All();
    const std::string failure = tapsFile.string() + ":2: PopupRestoreUserData has no button Continu";
    EXPECT_EQ(host->Player()->Failure(), failure);
    const std::size_t line = LineOf("taps: " + failure);
    ASSERT_LT(line, lines.size()) << All();
    EXPECT_TRUE(lines[line].starts_with("[ERR]")) << lines[line];
    EXPECT_FALSE(Logged("screen PopupRestoreUserData:")) << "nothing was tapped";
    EXPECT_FALSE(host->Player()->Finished());
}

// The navigation bar stays over every scene, so a lobby block taps its mail
// button; the mailbox's friend tab is a toggle, which a tap switches on.
TEST_F(TapPlayerTest, TheLobbyTapsTheNavigationBarAndATabToggle) {
    serverOptions.newPlayerHearts = 1;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    WriteTaps(R"taps(
screen PopupRestoreUserData
    tap NewUser
screen PopupUserAgreement
    tap Agree
scene LobbyScene within 120
    wait log "lobby: entry checks done"
    tap ButtonMailBox
screen PopupMailbox
    wait log "mailbox: game mail"
    tap ToggleFriendMail
    wait log "mailbox: friend mail"
)taps");
    StartHost();
    ASSERT_TRUE(RunUntil([&] { return host->Player()->Finished() || host->Player()->Failed(); })) << All();
    ASSERT_FALSE(host->Player()->Failed()) << host->Player()->Failure() << "\n" << All();
    EXPECT_EQ(server.Game()->Stats().friendMailboxRequests, 1);
    EXPECT_LT(LineOf("screen LobbyScene: tap ButtonMailBox"), LineOf("screen PopupMailbox: tap ToggleFriendMail"));
}

}  // namespace
}  // namespace tavor
