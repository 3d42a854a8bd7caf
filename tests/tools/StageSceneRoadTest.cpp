// The single-player game scene as the client assembly builds it, over the
// development server: entered from the lobby with a chosen stage, its field
// opens the stage's room, takes the server's map, readies the board and the
// display and reaches Play once the server's start push arrives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "ClientHost.h"
#include "StagePlayer.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/ClientAssembly.h"
#include "client/stage/StageSceneBuilder.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/field/PuxsGameField.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "session/BrisaNet.h"
#include "stage/field/PuxsStageLink.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

class StageSceneRoadTest : public DevServerRoadFixture {
protected:
    // The stage the ready popup would set, then the scene switch.
    void EnterStage(const std::string& id) {
        MapInfo chosen;
        chosen.id = id;
        auto map = std::make_shared<MapInfo>(chosen);
        auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
        ASSERT_NE(myInfo, nullptr);
        myInfo->singleGameInfo.selectedMapInfo = map;
        GlobalPlayInfo* play = Global::Inst().PlayInfo();
        ASSERT_NE(play, nullptr);
        play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        play->PuxMapData = map;
        Global::Inst().Scene().GoToScene(SCENE_TYPE::PuxsGameScene);
    }
    GameState State() const { return Global::Inst().PlayInfo()->gameState.Value(); }

};

TEST_F(StageSceneRoadTest, TheSceneTakesTheServersMapAndReachesPlay) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EnterStage("1-2-0");
    ASSERT_TRUE(RunUntil([] { return StageSceneParts::Current() != nullptr; }, 400)) << All();
    ASSERT_TRUE(RunUntil([&] { return State() == GameState::Play; }, 2000)) << All();
    StageSceneParts* parts = StageSceneParts::Current();
    ASSERT_NE(parts, nullptr);
    GlobalPlayInfo* play = Global::Inst().PlayInfo();
    ASSERT_TRUE(play->PuxMapData);
    EXPECT_EQ(play->PuxMapData->title, "Second steps") << "the server's map replaced the chosen one";
    EXPECT_TRUE(parts->Field()->OnGameReadyRes());
    EXPECT_GT(parts->Board()->gameLogic.GetNumOfVirusesInMap(), 0);
    EXPECT_EQ(server->Game()->Stats().gameReadyMessages, 1);
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
    for (const char* state : {"state WaitingRoom", "state MissionCheck", "state CountDown", "state Play"})
        EXPECT_TRUE(Logged(state)) << state << "\n" << All();
}

// The host's --stage: the stage's node tapped, start on the stage-ready
// popup, each pill dragged to the placer's choice through the board's touch
// input, the server's result, the last bonus, and the clear result's exit
// back to the lobby.
TEST_F(StageSceneRoadTest, TheHostsStagePlayerClearsTheStageAndGoesBackToTheLobbyFromTheResult) {
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 40000)) << All();
    std::size_t ready = 0;
    for (const char* line : {"stage: tapped the node of 1-1-0", "popup shown PopupStageReady",
                             "stage: start on PopupStageReady", "popup closed PopupStageReady", "scene PuxsGameScene"}) {
        while (ready < lines.size() && lines[ready].find(line) == std::string::npos) ++ready;
        EXPECT_LT(ready, lines.size()) << "in order: " << line << "\n" << All();
    }
    EXPECT_TRUE(Logged("scene PuxsGameScene")) << All();
    // The play took the equipped characters, so the assistants' start rows
    // are the starter assistants' own.
    const GlobalPlayInfo* play = Global::Inst().PlayInfo();
    EXPECT_EQ(play->User[0].characterInfo[0].characterCode.Value(), proto::CHARACTER_CODE_DR_01);
    EXPECT_EQ(play->User[0].characterInfo[1].characterCode.Value(), proto::CHARACTER_CODE_SUB_01);
    EXPECT_TRUE(Logged("of " + std::to_string(proto::CHARACTER_CODE_SUB_01))) << All();
    EXPECT_GT(host->Stage()->Pills(), 0);
    EXPECT_EQ(Count("pill 1: column"), 1) << All();
    // In order: the end, the result, the last bonus, the result state, the
    // clear result and its exit, the lobby.
    EXPECT_TRUE(Logged("stage: GameEndSig sent (Clear)")) << All();
    std::size_t at = LineOf("scene PuxsGameScene");
    for (const char* line : {"stage: result Clear, ", "state LastBonus", "state Result",
                             "popup shown PopupGameResultClear", "stage: exit on PopupGameResultClear",
                             "scene LobbyScene", "stage: back in the lobby"}) {
        while (at < lines.size() && lines[at].find(line) == std::string::npos) ++at;
        EXPECT_LT(at, lines.size()) << "in order: " << line << "\n" << All();
    }
    EXPECT_EQ(Count("scene LobbyScene"), 2) << All();
    // The play's end reached the analytics SDK once, with the funnel stage
    // and the player's profile update after it.
    const platform::UlmeterStandIn* analytics = AnalyticsStandIn();
    ASSERT_NE(analytics, nullptr);
    const auto ends = analytics->Events("PLAYEND");
    ASSERT_EQ(ends.size(), 1u) << All();
    const auto end = nlohmann::json::parse(ends[0]);
    EXPECT_EQ(end["L_GMOD"], "SINGLE");
    EXPECT_EQ(end["L_STG"], "1-1-0");
    EXPECT_EQ(end["L_PWIN"], "WIN");
    EXPECT_EQ(end["L_STR1"], "Dr01") << ends[0];
    EXPECT_EQ(end["L_SCR"], play->User[0].totalScore.Value());
    const auto steps = analytics->Steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "step STAGE_1"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "profile update"), steps.end());
    EXPECT_EQ(Count("analytics PLAYEND {"), 1) << "the stand-in logs what it would send";
    const std::string summary = host->Summary(0);
    EXPECT_NE(summary.find("; stage 1-1-0: cleared, "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" stars, score " + std::to_string(play->User[0].totalScore.Value()) + " after " +
                           std::to_string(host->Stage()->Pills()) + " pills"),
              std::string::npos)
        << summary;
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.singleRooms, 1);
    EXPECT_EQ(stats.pillSignals, host->Stage()->Pills()) << server->Summary();
    EXPECT_GE(stats.gameResults, 1);
    EXPECT_EQ(stats.roomsLeft, 1);
    // The clear is in the progress model: the world map shows it.
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(myInfo, nullptr);
    const auto stage = myInfo->singleGameInfo.GetStageData("1-1-0");
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->stage.clear());
    EXPECT_GE(stage->stage.star(), 1);
    EXPECT_EQ(myInfo->singleGameInfo.highestStage, stage);
    // The lobby's post-game sequence took the hand-over flags.
    EXPECT_FALSE(myInfo->singleGameInfo.highestStageChanged);
    EXPECT_FALSE(myInfo->singleGameInfo.stagePlayed);
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

// ---- Plays that do not clear: each ends in the lobby through the result
// panel's fail path (the continue offer declined) or the error's box ----

struct EndRow {
    const char* name;
    // The sample stage with these limits (0: its own).
    std::int32_t pills;
    std::int32_t seconds;
    proto::ErrorCode resultError;
    const char* outcome;
    const char* hostLine;
    friend void PrintTo(const EndRow& row, std::ostream* os) { *os << row.name; }
};

class StageEndTest : public StageSceneRoadTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(StageEndTest, ThePlayEndsInTheLobby) {
    const EndRow& row = GetParam();
    test::DevGameServerScript script;
    script.singleResultError = row.resultError;
    if (row.pills > 0 || row.seconds > 0) {
        std::ifstream in(std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "stages/classic-virus.map",
                         std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
        ASSERT_TRUE(map);
        if (row.pills > 0) {
            map->rule.playType = 2;
            map->rule.pillMoveLimitCount = row.pills;
        } else {
            map->rule.playType = 1;
            map->rule.gameTimeLimit = row.seconds;
        }
        const auto written = MapInfoParser::WriteMapToBytes(*map);
        script.singleMapData = std::string(written.begin(), written.end());
    }
    server->Game()->SetScript(script);
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 40000)) << All();
    EXPECT_TRUE(Logged(row.hostLine)) << All();
    EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
    EXPECT_EQ(Count("scene LobbyScene"), 2) << All();
    EXPECT_EQ(Count("state LastBonus"), 0) << All();
    const std::string summary = host->Summary(0);
    EXPECT_NE(summary.find(std::string("; stage 1-1-0: ") + row.outcome), std::string::npos) << summary;
    EXPECT_GE(server->Game()->Stats().gameResults, 1);
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(myInfo, nullptr);
    EXPECT_FALSE(myInfo->singleGameInfo.GetStageData("1-1-0")->stage.clear());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StageEndTest,
    ::testing::Values(EndRow{"PillOver", 1, 0, proto::NONE, "Pillover, score ",
                             "stage: exit on PopupGameResultFail"},
                      EndRow{"TimeOver", 0, 3, proto::NONE, "Timeover, score ",
                             "stage: exit on PopupGameResultFail"},
                      EndRow{"ErrorResult", 0, 0, proto::CONTINUE_GAME_LIMIT_COUNT_OVER, "error 5001", "stage: error box OK"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Ready failures: each ends the handshake with one box, and after it the
// player is back in the lobby (there is no stage-ready popup yet) ----

struct ReadyFailureRow {
    const char* name;
    const char* stage;
    bool answerRooms;
    const char* mapData;  // null: the stage's own map
    proto::ErrorCode box;
    // Rooms the server answered with a stage / refused.
    int rooms;
    int refused;
    friend void PrintTo(const ReadyFailureRow& row, std::ostream* os) { *os << row.name; }
};

class StageReadyFailureTest : public StageSceneRoadTest, public ::testing::WithParamInterface<ReadyFailureRow> {};

TEST_P(StageReadyFailureTest, OneBoxThenBackToTheLobby) {
    const ReadyFailureRow& row = GetParam();
    test::DevGameServerScript script;
    script.answerSingleRooms = row.answerRooms;
    if (row.mapData) script.singleMapData = std::string(row.mapData);
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EnterStage(row.stage);
    ASSERT_TRUE(RunUntil([&] { return Top<PopupMsgErrorBox>() != nullptr; }, 20000)) << All();
    EXPECT_NE(Top<PopupMsgErrorBox>()->errorCodeText->text.find(std::to_string(row.box)), std::string::npos)
        << Top<PopupMsgErrorBox>()->errorCodeText->text;
    // The handshake is over: no further room and no time-out box follow.
    RunUntil([] { return false; }, 400);
    EXPECT_EQ(OpenPopups(), 1u) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.singleRooms, row.rooms);
    EXPECT_EQ(stats.singleRoomsRefused, row.refused);
    EXPECT_EQ(stats.gameReadyMessages, 0);
    EXPECT_NE(State(), GameState::Play);

    PopupMsgErrorBox* box = Top<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Count("scene LobbyScene") == 2; }, 400)) << All();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StageReadyFailureTest,
    ::testing::Values(ReadyFailureRow{"TimeOut", "1-1-0", false, nullptr, proto::TIMEOUT, 0, 0},
                      ReadyFailureRow{"ErrorAnswer", "9-9-0", true, nullptr, proto::STAGE_NOT_FOUND, 0, 1},
                      ReadyFailureRow{"BadMap", "1-1-0", true, "not a stage map", proto::STAGE_NOT_FOUND, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A room still held with another stage: the field leaves it and opens the
// asked stage's room afresh.
TEST_F(StageSceneRoadTest, AStaleRoomOfAnotherStageIsLeftAndTheAskedStagePlays) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    BrisaNet* net = BrisaNet::GetInstance();
    ASSERT_NE(net, nullptr);
    BrisaStageLink link(*net);
    bool held = false;
    ASSERT_TRUE(link.ReadySingleStage("1-2-0", {},
                                      [&](PuxsStageLink::CreateRoomResult result, const std::string&,
                                          const std::optional<proto::StageReadyRes>&) {
                                          held = result == PuxsStageLink::CreateRoomResult::CREATE_ROOM_SUCCESS;
                                      }));
    ASSERT_TRUE(RunUntil([&] { return held; }, 400)) << All();

    EnterStage("1-1-0");
    ASSERT_TRUE(RunUntil([&] { return State() == GameState::Play; }, 4000)) << All();
    GlobalPlayInfo* play = Global::Inst().PlayInfo();
    ASSERT_TRUE(play->PuxMapData);
    EXPECT_EQ(play->PuxMapData->id, "1-1-0");
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.singleRooms, 2) << "the stale room, then the asked stage's";
    EXPECT_EQ(stats.lastSelectStage, "1-1-0");
    EXPECT_EQ(Count("popup shown PopupMsgErrorBox"), 0) << All();
}

}  // namespace
}  // namespace tavor
