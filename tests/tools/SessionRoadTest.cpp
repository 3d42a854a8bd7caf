// The client host against the development server in-process: what the game
// login sends and what its answer changes, the refusals of the session and
// of the game login, lost connections during the login, and network
// recovery in the lobby, seen as the player sees them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "platform/KestraNativeStandIn.h"
#include "platform/NativeCode.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

class SessionRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        platform::SetNativeCode(native);
    }

    std::shared_ptr<platform::KestraNativeStandIn> native = std::make_shared<platform::KestraNativeStandIn>();
};

// A player with a linked platform account and diamonds in the store's
// wallet: the game login names the account and the wallet's totals as the
// wallet read before it left them.
TEST_F(SessionRoadTest, TheGameLoginCarriesTheLinkedAccountAndTheWalletTotals) {
    native->account.linkedAccountId = native->platformAccount->halvernAccountId;
    native->store.wallets["diamond"] = platform::KestraNativeStandIn::Wallet{20, {{"google", 100}}};
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    const auto request = server.Game()->Stats().lastLoginRequest;
    EXPECT_EQ(request.baasuserid(), native->account.userId);
    EXPECT_EQ(request.halvernaccountid(), "halvern-1");
    EXPECT_EQ(request.totaldiamonds(), 120);
    EXPECT_EQ(request.freediamonds(), 20);
}

}  // namespace
}  // namespace tavor
