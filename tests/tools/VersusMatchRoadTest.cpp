// A versus match between two clients on the development server: this
// process's host and a second host program as a child, each going from the
// lobby's versus button through the search into the match the server pairs
// them into, playing with the automatic placer to the end. Once the match
// has ended each mini-map must show the other player's board as that board
// stands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "VersusChildHost.h"
#include "VersusPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/versus/VersusSceneBuilder.h"
#include "engine/Engine.h"
#include "session/BrisaNet.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/field/PuxmGameField.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

// The text after the last line that starts (after its tag) with `prefix`.
std::string LastAfter(const std::string& log, const std::string& prefix) {
    std::string found;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const auto at = line.find(prefix); at != std::string::npos) found = line.substr(at + prefix.size());
    }
    return found;
}

std::size_t CountIn(const std::string& log, const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

class VersusMatchRoadTest : public DevServerRoadFixture {
protected:
    // A match that no one clears ends by time-over within the test's bounds.
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 30;
        // Each player's first versus lobby meets a season change, whose OK
        // the versus player taps once its count has ended.
        serverOptions.seasonChange = std::make_pair(400, 2);
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        // No skills: the boards' reports name cells by position, and a
        // skill's breaks crossing an attack's push (each client lands it on
        // its own clock) would leave a mini-map a report behind. The single
        // host's road test covers skills.
        test::DevGameServerScript script = server->Game()->Script();
        script.versusSkillPerVirus = 0;
        server->Game()->SetScript(script);
    }
};

TEST_F(VersusMatchRoadTest, TwoHostsAreMatchedPlayToTheEndAndEachMiniMapShowsTheOtherBoard) {
    StartHost([](ClientHostOptions& o) { o.versus = true; });
    const fs::path otherData = folder / "other";
    const fs::path otherOut = folder / "other.out";
    // Both on the wall clock: the shots of an attack land on both clients
    // at the same moment, so each board's reports follow the lines.
    ChildHost other({"--settings", serverOptions.settingsFile.string(), "--versus", "--data", otherData.string(),
                     "--frames", "0", "--realtime", "--quiet"},
                    otherOut);
    ASSERT_TRUE(other.Spawned());

    VersusPlayer* me = host->Versus();
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(RunOnTheClock([&] { return me->Done(); }, 90)) << All();
    const int otherStatus = other.Wait(60);
    const std::string otherLog = ReadFile(otherData / "tavor.log");
    ASSERT_EQ(otherStatus, 0) << ReadFile(otherOut) << otherLog;

    // The road, in order, on this side; the other side's log has it too.
    // The ready sequence: the "go" banner, play, then the pills (no cut-ins).
    EXPECT_EQ(FirstOutOfOrder({"versus: tapped the versus button", "versus lobby: league change shown",
                               "league change: counted 400 mmr, 1200 coins", "versus: tapped OK",
                               "versus lobby: ready", "versus: tapped start", "scene PuxmGameScene",
                               "state CountDown", "versus ready: go", "state Play",
                               "versus ready: pills may spawn after 0 cut-ins", "versus: ended"}),
              "")
        << All();
    for (const char* line : {"versus: tapped OK", "scene PuxmGameScene", "state CountDown", "versus ready: go", "state Play",
                             "versus ready: pills may spawn", "versus: hurry-up", "versus: ended",
                             "versus end: sequence after", "versus end: outcome", "versus end: the result screen"}) {
        EXPECT_NE(otherLog.find(line), std::string::npos) << line << "\n" << otherLog;
    }
    // The hurry-up ten seconds before the time-over, then the end sequence
    // from the banner through the outcome to the result screen.
    EXPECT_EQ(FirstOutOfOrder({"state Play", "versus: hurry-up", "versus end: sequence after", "versus: ended",
                               "versus end: outcome", "versus end: the result screen"}),
              "")
        << All();
    // Every attack the server made landed on both clients.
    const int attacksSeen = Count("versus: attack of ");
    EXPECT_EQ(static_cast<std::size_t>(attacksSeen), CountIn(otherLog, "versus: attack of ")) << All() << otherLog;
    EXPECT_EQ(Count("versus: tapped the skill button"), 0);
    EXPECT_NE(me->Outcome(), "no match");
    EXPECT_GT(me->Pills(), 0) << All();

    // Each mini-map against the other board, once the end's asks are in.
    ASSERT_FALSE(me->LastMiniMap().empty()) << All();
    const std::string otherBoard = LastAfter(otherLog, "versus: board ");
    const std::string otherMiniMap = LastAfter(otherLog, "versus: mini-map ");
    ASSERT_FALSE(otherBoard.empty()) << otherLog;
    EXPECT_EQ(me->LastMiniMap(), otherBoard);
    EXPECT_EQ(otherMiniMap, me->LastBoard());

    // The server paired the two, heard both ready and relayed both boards.
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.versusPairings, 1);
    EXPECT_EQ(stats.versusStarts, 1);
    EXPECT_EQ(stats.versusEnds, 1);
    EXPECT_GT(stats.broadcastsRelayed, 2);
    EXPECT_EQ(stats.finalSnapshotRounds, 1);
    EXPECT_EQ(stats.regenAlerts, 1);
    EXPECT_EQ(attacksSeen, stats.attacks);
}

// A connection lost in play whose re-login names no versus game: play pauses
// while the device is down, then the match is over for this client, which
// shows the disconnection and opens the lobby three seconds later.
// The server holds no one whose connection drops: the re-login names no match.
class VersusLostMatchRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 30;
        serverOptions.versusRejoinSeconds = 0;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
};

TEST_F(VersusLostMatchRoadTest, AMatchTheReloginNoLongerNamesEndsInTheLobbyThreeSecondsLater) {
    StartHost([](ClientHostOptions& o) { o.versus = true; });
    ChildHost other({"--settings", serverOptions.settingsFile.string(), "--versus", "--data",
                     (folder / "other").string(), "--frames", "0", "--quiet"},
                    folder / "other.out");
    ASSERT_TRUE(other.Spawned());
    Global& root = Global::Inst();
    GlobalPlayInfo* play = root.PlayInfo();
    ASSERT_NE(play, nullptr);
    const auto inPlay = [&] {
        return root.Scene().CurrentMainScene() == SCENE_TYPE::PuxmGameScene && play->gameState.Value() == GameState::Play;
    };
    ASSERT_TRUE(RunUntil(inPlay, 400000, 0.05)) << All();

    ASSERT_GE(server->Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([&] { return play->gameState.Value() == GameState::None; }, 4000, 0.05)) << All();
    EXPECT_TRUE(BrisaNet::Inst()->GoToLobbyScene);
    const double lostAt = engine::Engine::Instance().time().time();
    const int lobbiesBefore = Count("scene LobbyScene");
    ASSERT_TRUE(RunUntil([&] { return Count("scene LobbyScene") > lobbiesBefore; }, 4000, 0.05)) << All();
    EXPECT_GE(engine::Engine::Instance().time().time() - lostAt, 3.0 - 0.051);
    EXPECT_FALSE(BrisaNet::Inst()->GoToLobbyScene);
    // The lost device paused play until the re-login came.
    EXPECT_EQ(FirstOutOfOrder({"scene PuxmGameScene", "state Play", "state Pause", "state None", "scene LobbyScene"}),
              "")
        << All();
}

}  // namespace
}  // namespace tavor
