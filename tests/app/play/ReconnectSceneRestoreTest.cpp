/*
 * Checks what happens to the play session when the connection returns, depending on the scene on
 * screen, the room mode the server still holds and the game state at that moment. Each table row
 * is one test: it sets up a session on a fake server, calls Restore once and compares every
 * possible effect. Effects that must not happen are checked as well, so a row fails if a branch
 * does too much. The outcomes are a new state, a pause message, a lobby load, two flags and the
 * matching values.
 */
#include "app/play/ReconnectSceneRestore.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

struct RestoreRow {
    const char* name;
    SCENE_TYPE scene;
    proto::GameMode serverMode;
    GameState state;
    // Decides the case of a paused single game whose room still exists: with the menu open the
    // state stays Pause and the server is told to pause, otherwise play resumes and nothing is
    // sent.
    bool pauseMenuOpen;
    // A running tutorial keeps a versus game as it is: the same scene, room and state without one
    // end in None with the continue flag set.
    bool tutorialRunning;
    // Expected afterwards.
    GameState stateAfter;
    bool pauseSent;
    // A lost room leads to the lobby in two ways: the single-player scene calls the loader at
    // once, while the versus scene only raises goToLobbyScene. No row expects both.
    bool lobbyLoaded;
    bool goToLobbyScene;
    bool continueMultiGame;
    // These two also serve as starting values. Outside the versus main scene they must survive
    // unchanged, and the status 7 used there differs from the 0 and -1 that the main scene writes.
    bool matchingComplete;
    int matchingStatus;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the row's namespace.
// Without it, failures would print the row as raw bytes.
void PrintTo(const RestoreRow& row, std::ostream* out) { *out << row.name; }

class ReconnectSceneRestoreTest : public ::testing::TestWithParam<RestoreRow> {};

constexpr auto Single = SCENE_TYPE::PuxsGameScene;
constexpr auto VersusGame = SCENE_TYPE::PuxmGameScene;
constexpr auto VersusMain = SCENE_TYPE::PuxmMainScene;
constexpr auto NoRoom = proto::GAME_MODE_NONE;
constexpr auto SingleRoom = proto::GAME_MODE_SINGLE;
constexpr auto VersusRoom = proto::GAME_MODE_MULTI;
using S = GameState;

TEST_P(ReconnectSceneRestoreTest, RestoresByTheSceneTheRoomHeldAndTheState) {
    const RestoreRow& row = GetParam();
    FakeGameServer server;
    GlobalPlayInfo play(server);
    play.SetGameState(row.state);
    // The versus main scene must overwrite the matching values; every other
    // scene must keep them.
    const bool main = row.scene == VersusMain;
    // For the main scene the start is the opposite of what is expected: a row expecting true and 0
    // starts at false and -1, one expecting false and -1 starts at true and 0. Values left
    // untouched would therefore fail.
    play.isMatchingComplete = main ? !row.matchingComplete : row.matchingComplete;
    play.multiMatchingStatus = main ? (row.matchingStatus == 0 ? -1 : 0) : row.matchingStatus;
    bool goToLobbyScene = false;
    bool continueMultiGame = false;
    int lobbyLoads = 0;
    // Holds references to the two flags and callbacks that read the locals, so all of them have to
    // be declared before it and outlive the call.
    const ReconnectSceneRestore restore{play,
                                        server,
                                        goToLobbyScene,
                                        continueMultiGame,
                                        [&] { ++lobbyLoads; },
                                        [&] { return row.pauseMenuOpen; },
                                        [&] { return row.tutorialRunning; }};

    restore.Restore(row.scene, row.serverMode);

    EXPECT_EQ(play.gameState.Value(), row.stateAfter) << GameStateName(play.gameState.Value());
    const auto oneWay = server.OneWay();
    EXPECT_EQ(oneWay.size(), row.pauseSent ? 1u : 0u);
    // The size check above does not stop the test, so the count is tested again before the first
    // message is read.
    if (row.pauseSent && oneWay.size() == 1) {
        const auto pause = oneWay[0].As<proto::GamePause>();
        ASSERT_TRUE(pause.has_value()) << oneWay[0].type;
        EXPECT_TRUE(pause->ispause());
    }
    // A count and not a flag, so loading the lobby twice would fail too.
    EXPECT_EQ(lobbyLoads, row.lobbyLoaded ? 1 : 0);
    EXPECT_EQ(goToLobbyScene, row.goToLobbyScene);
    EXPECT_EQ(continueMultiGame, row.continueMultiGame);
    EXPECT_EQ(play.isMatchingComplete, row.matchingComplete);
    EXPECT_EQ(play.multiMatchingStatus, row.matchingStatus);
}

// Columns: scene, server's mode, state, pause menu, tutorial -> state after,
// pause sent, lobby loaded, go-to-lobby flag, continue flag, matching
// complete, matching status.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReconnectSceneRestoreTest,
    ::testing::Values(
        // Single-player game scene.
        RestoreRow{"SinglePausedResumes", Single, SingleRoom, S::Pause, false, false, S::Play, false, false, false,
                   false, true, 7},
        RestoreRow{"SinglePausedUnderMenuSendsPause", Single, SingleRoom, S::Pause, true, false, S::Pause, true, false,
                   false, false, true, 7},
        RestoreRow{"SinglePlayingStaysPut", Single, SingleRoom, S::Play, false, false, S::Play, false, false, false,
                   false, true, 7},
        RestoreRow{"SingleRoomLostGoesToLobby", Single, NoRoom, S::Play, false, false, S::None, false, true, false,
                   false, true, 7},
        RestoreRow{"SingleRoomLostPausedGoesToLobby", Single, NoRoom, S::Pause, true, false, S::None, false, true,
                   false, false, true, 7},
        RestoreRow{"SingleRoomLostAtResultStays", Single, NoRoom, S::Result, false, false, S::Result, false, false,
                   false, false, true, 7},
        RestoreRow{"SingleRoomLostWhileLoadingStays", Single, NoRoom, S::Loading, false, false, S::Loading, false,
                   false, false, false, true, 7},
        // Versus game scene.
        RestoreRow{"VersusPlayingContinues", VersusGame, VersusRoom, S::Play, false, false, S::None, false, false,
                   false, true, true, 7},
        RestoreRow{"VersusRoomLostGoesToLobby", VersusGame, NoRoom, S::Play, false, false, S::None, false, false, true,
                   false, true, 7},
        RestoreRow{"VersusSingleRoomGoesToLobby", VersusGame, SingleRoom, S::CountDown, false, false, S::None, false,
                   false, true, false, true, 7},
        RestoreRow{"VersusEndedStays", VersusGame, VersusRoom, S::GameEnd, false, false, S::GameEnd, false, false,
                   false, false, true, 7},
        RestoreRow{"VersusLostStays", VersusGame, NoRoom, S::NetworkError_Lose, false, false, S::NetworkError_Lose,
                   false, false, false, false, true, 7},
        RestoreRow{"VersusTutorialStays", VersusGame, VersusRoom, S::Play, false, true, S::Play, false, false, false,
                   false, true, 7},
        // Versus main scene.
        RestoreRow{"MainVersusRoomCompletesMatching", VersusMain, VersusRoom, S::MatchingWait, false, false, S::None,
                   false, false, false, false, true, 0},
        RestoreRow{"MainSingleRoomResetsMatching", VersusMain, SingleRoom, S::MatchingWait, false, false, S::None,
                   false, false, false, false, false, -1},
        RestoreRow{"MainNoRoomKeepsOtherState", VersusMain, NoRoom, S::Matching, false, false, S::Matching, false,
                   false, false, false, false, -1},
        // Other scenes.
        RestoreRow{"LobbyUntouched", SCENE_TYPE::LobbyScene, NoRoom, S::Pause, false, false, S::Pause, false, false,
                   false, false, true, 7},
        RestoreRow{"LoginUntouched", SCENE_TYPE::LoginScene, VersusRoom, S::MatchingWait, false, false,
                   S::MatchingWait, false, false, false, false, true, 7}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor::test
