// The single-player room of the development server, reached from the running
// client once it is in the lobby: the room answers the asked stage's map from
// the sample master maps with the wallet and the items sent, the stored
// answer comes from the room held, a game-ready message is answered by the
// start push, the play's signals are counted in the summary; and the stage
// field's handshake over the real facade, whose pushes still arrive after a
// dropped connection and the re-login of network recovery.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "rules/map/MapInfoParser.h"
#include "session/BrisaNet.h"
#include "stage/field/PuxsGameField.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;
using CreateRoom = PuxsStageLink::CreateRoomResult;

std::shared_ptr<MapInfo> MapOf(const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
}

struct RoomAnswer {
    CreateRoom result = CreateRoom::CREATE_ROOM_FAIL_CONTENT;
    std::optional<proto::StageReadyRes> answer;
};

class SingleRoomRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        if (fieldObject != nullptr) engine::Engine::Instance().DestroyImmediate(fieldObject);
        LoginRoadFixture::TearDown();
        server.reset();
    }

    std::optional<RoomAnswer> AskRoom(PuxsStageLink& link, const std::string& stage,
                                      const std::vector<proto::UseItemData>& items) {
        std::optional<RoomAnswer> got;
        if (!link.ReadySingleStage(stage, items,
                                   [&](CreateRoom result, const std::string&,
                                       const std::optional<proto::StageReadyRes>& answer) {
                                       got = RoomAnswer{result, answer};
                                   })) {
            return std::nullopt;
        }
        RunUntil([&] { return got.has_value(); }, 400);
        return got;
    }

    // The stage field over the real facade, on the stage chosen; its scene
    // start runs at the next frame.
    ::testing::AssertionResult MakeField(const std::string& stage) {
        BrisaNet* net = BrisaNet::GetInstance();
        if (net == nullptr) return ::testing::AssertionFailure() << "no facade";
        link = std::make_unique<BrisaStageLink>(*net);
        playInfo = std::make_unique<GlobalPlayInfo>(net->User());
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        MapInfo chosen;
        chosen.id = stage;
        playInfo->PuxMapData = std::make_shared<MapInfo>(chosen);
        fieldObject = engine::Engine::Instance().CreateObject("PuxsGameField");
        field = fieldObject->AddComponent<PuxsGameField>();
        field->SetPlayInfo(playInfo.get());
        field->SetEventRoundOne([] { return false; });
        PuxsGameFieldServices services{.sounds = doors.sounds, .shops = doors.shops};
        services.link = link.get();
        services.boxes = &boxes;
        services.scenes = &scenes;
        services.doors = doors.Doors();
        field->SetServices(std::move(services));
        return ::testing::AssertionSuccess();
    }

    std::optional<DevServer> server;
    std::unique_ptr<BrisaStageLink> link;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    RecordingBoardBoxes boxes;
    RecordingBoardScenes scenes;
    RecordingFieldDoors doors;
    engine::GameObject* fieldObject = nullptr;
    PuxsGameField* field = nullptr;
};

TEST_F(SingleRoomRoadTest, TheSingleRoomAnswersTheStageItemsAndWalletThenStartsAndCountsThePlay) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    BrisaNet* net = BrisaNet::GetInstance();
    ASSERT_NE(net, nullptr);
    BrisaStageLink link(*net);
    ASSERT_TRUE(link.IsConnected() && link.IsLoggedIn());

    std::vector<proto::UseItemData> items(1);
    items[0].set_itemcode(proto::ITEM_CODE_TIMEPLUS);
    items[0].set_itemtype(proto::ITEM_TYPE_COIN);
    const auto first = AskRoom(link, "1-1-0", items);
    ASSERT_TRUE(first) << All();
    ASSERT_EQ(first->result, CreateRoom::CREATE_ROOM_SUCCESS);
    ASSERT_TRUE(first->answer);
    EXPECT_EQ(first->answer->error(), proto::NONE);
    const auto map = MapOf(first->answer->mapdata());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->id, "1-1-0");
    EXPECT_EQ(map->nextId, std::vector<std::string>{"1-2-0"});
    ASSERT_EQ(first->answer->itemuselist_size(), 1);
    EXPECT_EQ(first->answer->itemuselist(0).itemcode(), proto::ITEM_CODE_TIMEPLUS);
    EXPECT_TRUE(first->answer->has_propertydata());
    EXPECT_EQ(first->answer->propertydata().heartsdata().hearts(), 5);

    // Held: a second room is refused, the stored answer is the room's.
    const auto second = AskRoom(link, "1-2-0", {});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->result, CreateRoom::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM);
    std::optional<proto::StageReadyRes> stored;
    bool storedAnswered = false;
    link.Requests().Request<proto::StageReadyRes>(
        proto::SingleStageResReq(),
        [&](std::optional<proto::StageReadyRes> res) {
            stored = res;
            storedAnswered = true;
        },
        true);
    ASSERT_TRUE(RunUntil([&] { return storedAnswered; }, 400)) << All();
    ASSERT_TRUE(stored);
    EXPECT_EQ(MapOf(stored->mapdata())->id, "1-1-0");

    int starts = 0;
    const auto sub = link.Requests().Subscribe<proto::GameStartMsg>([&](const proto::GameStartMsg&) { ++starts; });
    link.Requests().Send(proto::GameReadyMsg());
    ASSERT_TRUE(RunUntil([&] { return starts == 1; }, 400)) << All();

    for (int i = 0; i < 2; ++i) link.Requests().Send(proto::GamePillSig());
    link.Requests().Send(proto::GameBreakBlockSig());
    proto::GameSkillSig skill;
    link.Requests().Send(skill);
    skill.set_state(proto::GameSkillSig::DR_QUILLO_SKILL_STATE_END);
    link.Requests().Send(skill);
    link.Requests().Send(proto::GamePause());
    link.Requests().Send(proto::GameEndSig());
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().gameEndSignals == 1; }, 400)) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.singleRooms, 1);
    EXPECT_EQ(stats.storedStageAnswers, 1);
    EXPECT_EQ(stats.gameReadyMessages, 1);
    EXPECT_NE(server->Summary().find("single: 1 rooms, 1 starts, 2 pills, 1 breaks, 2 skills, 1 pauses, 1 ends, 1 results"),
              std::string::npos)
        << server->Summary();
    link.Requests().Unsubscribe(sub);

    // Left: the next room is a fresh one; an unknown stage is refused.
    bool left = false;
    link.LeaveRoom([&](PuxsStageLink::LeaveRoomResult) { left = true; });
    ASSERT_TRUE(RunUntil([&] { return left; }, 400)) << All();
    const auto unknown = AskRoom(link, "9-9-0", {});
    ASSERT_TRUE(unknown && unknown->answer);
    EXPECT_EQ(unknown->answer->error(), proto::STAGE_NOT_FOUND);
    const auto next = AskRoom(link, "1-3-0", {});
    ASSERT_TRUE(next && next->answer);
    const auto timeStage = MapOf(next->answer->mapdata());
    ASSERT_TRUE(timeStage);
    EXPECT_EQ(timeStage->rule.playType, 1);
    EXPECT_EQ(timeStage->rule.gameTimeLimit, 60);
}

// The end of a play is answered with its result, each resend alike; a
// clear's stars are the map's goal scores reached, and the clear joins the
// player's progress, which the next login brings.
TEST_F(SingleRoomRoadTest, ThePlaysEndIsAnsweredWithItsResultAndAClearIsKeptForTheNextLogin) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    BrisaNet* net = BrisaNet::GetInstance();
    ASSERT_NE(net, nullptr);
    auto link = std::make_unique<BrisaStageLink>(*net);
    const auto room = AskRoom(*link, "1-1-0", {});
    ASSERT_TRUE(room && room->answer) << All();
    const auto map = MapOf(room->answer->mapdata());
    ASSERT_TRUE(map);
    ASSERT_GE(map->rule.goalScore.size(), 2u);
    const std::int32_t coins = room->answer->propertydata().coins();

    std::vector<proto::GameResult> results;
    const auto sub =
        link->Requests().Subscribe<proto::GameResult>([&](const proto::GameResult& r) { results.push_back(r); });
    proto::GameEndSig end;
    end.set_gameendtype(proto::GAME_END_TYPE_CLEAR);
    end.set_totalscore(map->rule.goalScore[1]);
    end.set_gainbonusbrickcoin(3);
    link->Requests().Send(end);
    link->Requests().Send(end);
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }, 400)) << All();
    link->Requests().Unsubscribe(sub);
    EXPECT_EQ(results[0].SerializeAsString(), results[1].SerializeAsString()) << "a resend gets the same answer";
    const proto::GameResult& result = results[0];
    EXPECT_EQ(result.error(), proto::NONE);
    EXPECT_EQ(result.gameendtype(), proto::GAME_END_TYPE_CLEAR);
    EXPECT_EQ(result.star(), 2);
    EXPECT_EQ(result.lastclearedstage().mapid(), "1-1-0");
    EXPECT_EQ(result.usergainedmoneybonusbrick(), 3);
    EXPECT_EQ(result.usergainedmoneyfirstbonus(), 50);
    EXPECT_EQ(result.usertotalmoney(), coins + 53);
    EXPECT_EQ(result.hearts(), 5);
    EXPECT_EQ(server->Game()->Stats().gameResults, 2);

    // The next login (a fresh start of the client on its data) brings the clear.
    link.reset();
    host.reset();
    ResetHostProcess();
    StartHost();
    ASSERT_TRUE(ReachTheLobby(2));
    EXPECT_EQ(server->Game()->Stats().players, 1) << "the same player";
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(myInfo, nullptr);
    const auto stage = myInfo->singleGameInfo.GetStageData("1-1-0");
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->stage.clear());
    EXPECT_EQ(stage->stage.star(), 2);
    EXPECT_EQ(myInfo->singleGameInfo.highestStage, stage);
}

// A scripted error is every result's.
TEST_F(SingleRoomRoadTest, AScriptedResultErrorIsAnswered) {
    test::DevGameServerScript script;
    script.singleResultError = devgame::TIMEOUT;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    BrisaStageLink link(*BrisaNet::GetInstance());
    ASSERT_TRUE(AskRoom(link, "1-1-0", {})) << All();
    std::optional<proto::GameResult> result;
    const auto sub = link.Requests().Subscribe<proto::GameResult>([&](const proto::GameResult& r) { result = r; });
    link.Requests().Send(proto::GameEndSig());
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 400)) << All();
    link.Requests().Unsubscribe(sub);
    EXPECT_EQ(result->error(), proto::TIMEOUT);
}

// The time and pill items sent count in the map's limits (the client takes
// them off and counts them back in as it shows each item); others do not.
TEST_F(SingleRoomRoadTest, TheTimeAndPillItemsSentCountInTheMapsLimits) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    BrisaNet* net = BrisaNet::GetInstance();
    ASSERT_NE(net, nullptr);
    BrisaStageLink link(*net);
    std::vector<proto::UseItemData> items(3);
    items[0].set_itemcode(proto::ITEM_CODE_TIMEPLUS);
    items[1].set_itemcode(proto::ITEM_CODE_MOVECOUNT);
    items[2].set_itemcode(proto::ITEM_CODE_SHELL);
    const auto plain = AskRoom(link, "1-3-0", {});
    ASSERT_TRUE(plain && plain->answer) << All();
    const auto base = MapOf(plain->answer->mapdata());
    ASSERT_TRUE(base);
    bool left = false;
    link.LeaveRoom([&](PuxsStageLink::LeaveRoomResult) { left = true; });
    ASSERT_TRUE(RunUntil([&] { return left; }, 400)) << All();

    const auto withItems = AskRoom(link, "1-3-0", items);
    ASSERT_TRUE(withItems && withItems->answer) << All();
    const auto map = MapOf(withItems->answer->mapdata());
    ASSERT_TRUE(map);
    // The sample item rows: Timeplus 10 s, MoveCount 5 pills.
    EXPECT_EQ(map->rule.gameTimeLimit, base->rule.gameTimeLimit + 10);
    EXPECT_EQ(map->rule.pillMoveLimitCount, base->rule.pillMoveLimitCount + 5);
    EXPECT_EQ(map->id, "1-3-0");
}

TEST_F(SingleRoomRoadTest, TheFieldsHandshakeRunsOverTheFacadeAndItsPushesOutliveARelogin) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(MakeField("1-2-0"));

    ASSERT_TRUE(RunUntil([&] { return playInfo->gameState.Value() == GameState::MissionCheck; }, 400)) << All();
    ASSERT_TRUE(playInfo->PuxMapData);
    EXPECT_EQ(playInfo->PuxMapData->title, "Second steps") << "the server's map replaced the chosen one";
    EXPECT_TRUE(boxes.boxes.empty());

    ASSERT_EQ(server->Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([] { return !BrisaNet::Inst()->IsSessionLoggedIn(); }, 2000, 0.002)) << All();
    ASSERT_TRUE(RunUntil([&] { return link->IsLoggedIn() && Logged("recovery: logged in again"); }, 20000)) << All();

    playInfo->SetGameState(GameState::CountDown);
    link->Requests().Send(proto::GameReadyMsg());
    ASSERT_TRUE(RunUntil([&] { return field->OnGameReadyRes(); }, 400)) << All();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_EQ(server->Game()->Stats().gameStartPushes, 1);
}

// The server still holds the player in the first stage's room: a try of
// another stage gets the held answer, leaves the room and starts afresh; an
// unknown stage then ends the handshake with its box.
TEST_F(SingleRoomRoadTest, AnotherStageLeavesTheHeldRoomAndAnUnknownStageEndsWithItsBox) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(MakeField("1-1-0"));
    ASSERT_TRUE(RunUntil([&] { return playInfo->gameState.Value() == GameState::MissionCheck; }, 400)) << All();

    playInfo->SetGameState(GameState::GameEnd);
    field->SendReadySingleStage("1-3-0", {});
    ASSERT_TRUE(RunUntil([&] { return playInfo->gameState.Value() == GameState::MissionCheck; }, 400)) << All();
    EXPECT_EQ(playInfo->PuxMapData->id, "1-3-0");
    EXPECT_EQ(playInfo->PuxMapData->rule.gameTimeLimit, 60);
    auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.singleRooms, 2);
    EXPECT_EQ(stats.storedStageAnswers, 1);
    EXPECT_EQ(stats.lastSelectStage, "1-3-0");
    EXPECT_TRUE(boxes.boxes.empty());

    bool left = false;
    link->LeaveRoom([&](PuxsStageLink::LeaveRoomResult) { left = true; });
    ASSERT_TRUE(RunUntil([&] { return left; }, 400)) << All();
    field->SendReadySingleStage("9-9-0", {});
    ASSERT_TRUE(RunUntil([&] { return !boxes.boxes.empty(); }, 400)) << All();
    EXPECT_EQ(boxes.boxes[0].code, proto::STAGE_NOT_FOUND);
    EXPECT_EQ(boxes.boxes[0].depth, 20);
    const int rooms = server->Game()->Stats().roomsCreated;
    RunUntil([] { return false; }, 400);  // 20 s of play time
    EXPECT_EQ(server->Game()->Stats().roomsCreated, rooms) << "no room after the refusal";
    EXPECT_EQ(boxes.boxes.size(), 1u) << "no time-out box";
    boxes.Close(PopupResult::OK);
    ASSERT_EQ(doors.readyPopups.size(), 1u);
}

// A server that never answers the room: the time-out box over the tutorial
// once the third 5 s wait has ended, whose OK leads to the lobby. (The user
// agent keeps the later rooms queued behind the unanswered one, so the
// server sees the first.)
TEST_F(SingleRoomRoadTest, AnUnansweredHandshakeEndsInTheTimeOutBoxAfterItsThirdWait) {
    test::DevGameServerScript script = server->Game()->Script();
    script.answerSingleRooms = false;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    const int before = server->Game()->Stats().roomsCreated;
    ASSERT_TRUE(MakeField("1-1-0"));
    const double start = engine::Engine::Instance().time().time();
    ASSERT_TRUE(RunUntil([&] { return !boxes.boxes.empty(); }, 1000)) << All();
    EXPECT_GE(engine::Engine::Instance().time().time() - start, 15.0);
    EXPECT_GE(server->Game()->Stats().roomsCreated - before, 1);
    EXPECT_EQ(boxes.boxes[0].code, proto::TIMEOUT);
    EXPECT_EQ(boxes.boxes[0].depth, OVER_THE_TUTORIAL);
    boxes.Close(PopupResult::OK);
    EXPECT_EQ(scenes.requested, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    EXPECT_EQ(playInfo->gameState.Value(), GameState::None);
}

// Map bytes that do not read: the stage-not-found box, no play, no more rooms.
TEST_F(SingleRoomRoadTest, UnreadableMapBytesEndTheHandshakeWithTheStageNotFoundBox) {
    test::DevGameServerScript script = server->Game()->Script();
    script.singleMapData = std::string("not a stage map");
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(MakeField("1-1-0"));
    ASSERT_TRUE(RunUntil([&] { return !boxes.boxes.empty(); }, 400)) << All();
    EXPECT_EQ(boxes.boxes[0].code, proto::STAGE_NOT_FOUND);
    const int rooms = server->Game()->Stats().roomsCreated;
    RunUntil([] { return false; }, 400);
    EXPECT_EQ(server->Game()->Stats().roomsCreated, rooms);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(doors.Count("hudOnGameReady"), 0);
    boxes.Close(PopupResult::OK);
    EXPECT_EQ(doors.readyPopups.size(), 1u);
}

}  // namespace
}  // namespace tavor
