// The continue answer after a lost connection, over the development server:
// as in the host's versus drop, the host cuts its connection in a match with
// the sparring opponent, logs in again and asks to continue. An answer that
// carries an error but a readable board still continues the match; one whose
// board cannot be read ends it with the disconnection's banner and the
// lobby.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "VersusPlayer.h"
#include "app/Error.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "support/DevGameServer.h"
#include "versus/game/banners/PuxmGameFinish.h"

namespace tavor {
namespace {

class VersusContinueRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 120;
        serverOptions.versusDummyAfter = 0;
        serverOptions.versusRejoinSeconds = 60;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    void Script(const std::function<void(test::DevGameServerScript&)>& edit) {
        test::DevGameServerScript script = server->Game()->Script();
        edit(script);
        server->Game()->SetScript(script);
    }
    // Plays until the server has handed the match back to the new login and
    // answered its continue request.
    void CutAndAskToContinue() {
        StartHost([](ClientHostOptions& o) {
            o.versus = true;
            o.versusDropSeconds = 2.0;
        });
        me = host->Versus();
        ASSERT_NE(me, nullptr);
        ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().continues == 1; }, 20000, 0.05)) << All();
        EXPECT_TRUE(me->Cut());
        EXPECT_EQ(FirstOutOfOrder({"state Play", "versus: connection cut"}), "") << All();
    }
    VersusPlayer* me = nullptr;
};

TEST_F(VersusContinueRoadTest, AnAnswerWithAnErrorAndAReadableBoardContinuesTheMatch) {
    Script([](test::DevGameServerScript& s) { s.versusContinueError = 1; });
    ASSERT_NO_FATAL_FAILURE(CutAndAskToContinue());
    ASSERT_TRUE(server->Game()->Stats().lastContinue.has_value());
    EXPECT_EQ(server->Game()->Stats().lastContinue->error(), 1);
    const std::size_t cut = LineOf("versus: connection cut");
    const std::int32_t pillsBefore = me->Pills();
    ASSERT_TRUE(RunUntil(
        [&] { return Count("state WaitMultiContinuePlay") == 1 && Count("state Play") >= 2 && me->Pills() > pillsBefore; },
        20000, 0.05))
        << All();
    EXPECT_EQ(FirstOutOfOrder({"state WaitMultiContinuePlay", "state Play"}, cut), "") << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.continueSkillSignals, 1);
    EXPECT_EQ(stats.versusEnds, 0);
    EXPECT_FALSE(Logged("the match goes to the lobby")) << All();
}

TEST_F(VersusContinueRoadTest, AnAnswerWhoseBoardCannotBeReadEndsTheMatchWithTheDisconnectionAndTheLobby) {
    Script([](test::DevGameServerScript& s) { s.versusContinueUnreadableMap = true; });
    ASSERT_NO_FATAL_FAILURE(CutAndAskToContinue());
    const std::size_t cut = LineOf("versus: connection cut");
    // The out-game banner shows the disconnection while the scene is open.
    std::string banner;
    const auto watch = [&] {
        if (!banner.empty()) return;
        const auto* finish = engine::FindObjectOfType<PuxmGameFinish>();
        const engine::GameObject* out = finish ? finish->goOutGame.Get() : nullptr;
        const engine::Text* text = finish ? finish->textOutGame.Get() : nullptr;
        if (out && out->activeInHierarchy() && text) banner = text->text;
    };
    const auto lobbyAfterCut = [&] {
        return Count(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(cut), lines.end()),
                     "scene LobbyScene") > 0;
    };
    ASSERT_TRUE(RunUntil(lobbyAfterCut, 20000, 0.05, watch)) << All();
    EXPECT_NE(banner.find(Error(ErrorCode::DISCONNECTED).Message()), std::string::npos) << banner;
    EXPECT_EQ(Count("state WaitMultiContinuePlay"), 0) << All();
    EXPECT_EQ(server->Game()->Stats().continueSkillSignals, 0);
}

}  // namespace
}  // namespace tavor
