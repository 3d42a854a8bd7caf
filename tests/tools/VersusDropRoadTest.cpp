// The host's versus drop (--versus-drop) against the development server: in
// a match with the server's sparring opponent the host cuts its game-server
// connection the set time after play began, as a lost network would; the
// client's network recovery logs in again, and the server, which held the
// player for its return, hands the match back to the new login; the client
// asks to continue, rebuilds both boards from the reply, waits for the
// resume and plays on.
#include <gtest/gtest.h>

#include <optional>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "VersusPlayer.h"
#include "engine/Engine.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

class VersusDropRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 120;
        serverOptions.versusDummyAfter = 0;
        serverOptions.versusRejoinSeconds = 60;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
};

TEST_F(VersusDropRoadTest, TheCutConnectionLogsInAgainContinuesTheMatchAndPlaysOn) {
    static constexpr double kDrop = 2.0;
    StartHost([](ClientHostOptions& o) {
        o.versus = true;
        o.versusDropSeconds = kDrop;
    });
    VersusPlayer* me = host->Versus();
    ASSERT_NE(me, nullptr);
    std::optional<double> playAt;
    std::optional<double> cutAt;
    const auto watch = [&] {
        const double now = engine::Engine::Instance().time().time();
        if (!playAt && Logged("state Play")) playAt = now;
        if (!cutAt && Logged("versus: connection cut")) cutAt = now;
    };
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().versusRejoins == 1; }, 20000, 0.05, watch)) << All();

    ASSERT_TRUE(playAt && cutAt) << All();
    EXPECT_TRUE(me->Cut());
    // The frame of the cut is the first at least the drop's time into play.
    EXPECT_GE(*cutAt - *playAt, kDrop - 0.05 - 1e-6) << All();
    EXPECT_LE(*cutAt - *playAt, kDrop + 0.1 + 1e-6) << All();
    EXPECT_EQ(FirstOutOfOrder({"scene PuxmGameScene", "state Play", "versus: connection cut"}), "") << All();
    EXPECT_EQ(Count("versus: connection cut"), 1);
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.versusDisconnects, 1);
    EXPECT_EQ(stats.versusEnds, 0) << "the player lost instead of being held";
    EXPECT_GE(stats.logins, 2);

    // The continue: one request and reply, the skill report, the wait, then
    // play with pills falling again.
    const std::int32_t pillsBefore = me->Pills();
    ASSERT_TRUE(RunUntil(
        [&] {
            return Logged("state WaitMultiContinuePlay") && Count("state Play") >= 2 && me->Pills() > pillsBefore;
        },
        20000, 0.05))
        << All();
    EXPECT_EQ(FirstOutOfOrder({"versus: connection cut", "state WaitMultiContinuePlay", "state Play"}), "") << All();
    const auto after = server->Game()->Stats();
    EXPECT_EQ(after.continues, 1);
    EXPECT_EQ(after.continueSkillSignals, 1);
    EXPECT_EQ(after.versusEnds, 0);
}

}  // namespace
}  // namespace tavor
