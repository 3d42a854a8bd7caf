// Attacks, skills, the hurry-up and the end sequence in the running client,
// over the development server: one host matched with the server's sparring
// opponent, with gauges that fill in a few breaks, plays a short match to
// its time-over, tapping the skill button whenever it takes taps. (A full gauge that grows on asks again, so the server may refuse
// an attack request: that is not checked.)
#include <gtest/gtest.h>

#include <string>

#include "LoginRoadFixture.h"
#include "VersusPlayer.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

class VersusSkillRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 20;
        serverOptions.versusDummyAfter = 1;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        test::DevGameServerScript script = server->Game()->Script();
        script.versusAttackPerVirus = 50;
        script.versusSkillPerVirus = 100;
        server->Game()->SetScript(script);
    }
};

TEST_F(VersusSkillRoadTest, MyAttacksAndSkillsLandTheHurryUpWarnsAndTheEndReachesTheResultScreen) {
    StartHost([](ClientHostOptions& o) { o.versus = true; });
    VersusPlayer* me = host->Versus();
    ASSERT_NE(me, nullptr);
    // Frames on the wall clock, as the server's match timers run.
    ASSERT_TRUE(RunOnTheClock([&] { return me->Done(); }, 60)) << All();
    const auto stats = server->Game()->Stats();

    // Each attack the server made from my full gauge landed on the opponent.
    EXPECT_GE(stats.attacks, 1) << All();
    EXPECT_EQ(Count("versus: attack of 2 lines landed on the opponent's board"), stats.attacks) << All();
    // Each tap of the full skill button became my skill: its task ran on my
    // board and the client reported it once.
    const int taps = Count("versus: tapped the skill button");
    EXPECT_GE(taps, 1) << All();
    EXPECT_EQ(stats.skillActives, taps);
    EXPECT_EQ(stats.skillActivesRefused, 0);
    EXPECT_EQ(Count("versus: my skill 3001"), taps) << All();
    EXPECT_EQ(Count("skill task BreakLowermostHLine (3001)"), taps) << All();
    EXPECT_EQ(stats.skillUsedSignals, taps);
    EXPECT_EQ(FirstOutOfOrder({"state Play", "versus: tapped the skill button", "versus: my skill 3001",
                               "skill task BreakLowermostHLine (3001)"}),
              "")
        << All();

    // The hurry-up before the time-over, then the banner, the outcome and the
    // result screen.
    EXPECT_EQ(stats.regenAlerts, 1);
    EXPECT_EQ(FirstOutOfOrder({"state Play", "versus: hurry-up", "state TimesUp", "versus end: sequence after TimesUp",
                               "versus end: outcome", "versus end: the result screen"}),
              "")
        << All();
    EXPECT_EQ(me->Outcome(), "TimesUp");
    EXPECT_EQ(stats.versusDummyMatches, 1);
}

}  // namespace
}  // namespace tavor
