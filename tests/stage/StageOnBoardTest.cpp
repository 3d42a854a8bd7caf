// The mission panel, the single-player launcher and the play limit over a
// real board, reached through PuxGameBoardDoor: what they do shows on the
// board and in what the board sends to the game server.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/PubSubSystem.h"
#include "app/play/GlobalPlayInfo.h"
#include "board/field/PuxGameField.h"
#include "board/game/PuxGameBoard.h"
#include "board/game/PuxGameCombo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/missions/MissionBoardStage.h"
#include "stage/missions/PuxsGameLauncher.h"
#include "stage/missions/PuxsGameMission.h"
#include "stage/missions/StageBoardDoor.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {
namespace {

class StageOnBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        PubSubSystem::RemoveAllListeners();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        master.mutable_drquillobasedata()->mutable_score()->set_scorepervirus(100);
        auto& e = engine::Engine::Instance();
        combo = e.CreateObject("Combo")->AddComponent<PuxGameCombo>();
        combo->Bind(playInfo.get(), &sound);
        board = e.CreateObject("Board")->AddComponent<PuxGameBoard>();
        PuxGameBoardServices s;
        s.playInfo = playInfo.get();
        s.master = &master;
        s.server = &server;
        s.link = &link;
        s.boxes = &boxes;
        s.scenes = &scenes;
        s.stage = &missionStage;
        s.skill = &skill;
        s.combo = combo;
        s.sound = &sound;
        board->SetServices(s);
        board->OnStart();
        auto* fieldObj = e.CreateObject("Field");
        fieldObj->SetActive(false);
        field = fieldObj->AddComponent<PuxGameField>();
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
        door.SetField(field);
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        PubSubSystem::RemoveAllListeners();
    }

    void Ready(MapInfo map) {
        auto shared = std::make_shared<MapInfo>(std::move(map));
        playInfo->PuxMapData = shared;
        playInfo->SetGameState(GameState::Play);
        combo->OnGameReady();
        board->OnGameReady(shared);
    }
    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.02); }
    std::vector<proto::GameEndSig> SentEnds() const {
        std::vector<proto::GameEndSig> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::GameEndSig>()) out.push_back(*sig);
        return out;
    }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    proto::MasterDataRes master;
    FixedBoardLink link;
    RecordingBoardBoxes boxes;
    RecordingBoardScenes scenes;
    RecordingBoardStage stage;
    // The board's stage door: the missions from the panel, the rest recorded.
    MissionBoardStage missionStage{&stage};
    PuxBoardSkillValues skill;
    RecordingPuxSound sound;
    PuxGameCombo* combo = nullptr;
    PuxGameBoard* board = nullptr;
    PuxGameField* field = nullptr;
    PuxGameBoardDoor door;
};

TEST_F(StageOnBoardTest, TheClockEndsThePlayOnTheBoardWithTimeover) {
    auto map = StageMapBuilder(4, 4).Type(proto::GAME_MAP_TYPE_STAGE, 1).Build();
    map.rule.playType = 1;
    Ready(map);
    auto* limit = engine::Engine::Instance().CreateObject("PlayLimit")->AddComponent<PuxGamePlayLimit>();
    limit->timeLimit = engine::Engine::Instance().CreateObject("Time");
    limit->textTime = limit->timeLimit.Get()->AddComponent<engine::Text>();
    PuxGamePlayLimitServices s;
    s.playInfo = playInfo.get();
    s.board = &door;
    s.showWarning = [] {};
    s.hideWarning = [] {};
    s.isMissionAllClear = [] { return false; };
    limit->SetServices(s);
    playInfo->SetGameTime(2000);
    limit->OnStart();
    limit->OnGameReady(field);
    for (int i = 0; i < 200 && SentEnds().empty(); ++i) Frames(1);
    const auto ends = SentEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].gameendtype(), proto::GAME_END_TYPE_TIMEOVER);
    EXPECT_EQ(playInfo->gameTime, 800);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    // The clock stops with the play.
    Frames(50);
    EXPECT_EQ(playInfo->gameTime, 800);
    EXPECT_EQ(SentEnds().size(), 1u);
}

TEST_F(StageOnBoardTest, AllClearStopsTheLauncherAndEndsAsClearOnTheBoard) {
    Ready(StageMapBuilder(4, 4).Rows({"....", "....", "....", "R..."}).Mission(proto::MISSION_TYPE_ALL_VIRUS).Build());
    auto& e = engine::Engine::Instance();
    auto* panelObj = e.CreateObject("Mission");
    auto* panel = panelObj->AddComponent<PuxsGameMission>();
    auto* blockObj = e.CreateObject("Block", &panelObj->transform());
    panel->missionBlock = blockObj->AddComponent<PuxGameMissionBlock>();
    PuxsGameMissionServices ms;
    ms.playInfo = playInfo.get();
    ms.board = &door;
    int locks = 0;
    ms.lockPlayButtons = [&] { ++locks; };
    panel->SetServices(ms);
    missionStage.SetMission(panel);
    panel->OnInit(field);
    EXPECT_EQ(panel->GetCurAllMissionCount(), 1);
    // A virus a board piece adds counts up through the board's stage door.
    board->AddMissionCount(proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(panel->GetCurAllMissionCount(), 2);

    auto* launcher = e.CreateObject("Launcher")->AddComponent<PuxsGameLauncher>();
    launcher->imgCoolTime = e.CreateObject("Gauge")->AddComponent<engine::Image>();
    PuxsGameLauncherServices ls;
    ls.playInfo = playInfo.get();
    ls.board = &door;
    ls.isMissionAllClear = [panel] { return panel->IsMissionAllClear(); };
    launcher->SetServices(ls);
    launcher->OnGameReady(*field);
    Frames(2);
    EXPECT_FALSE(board->IsLastMovingCheck());

    for (int i = 0; i < 2; ++i) {
        panel->CheckMissionCount(proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, proto::COLOR_TYPE_RED, nullptr, 1);
    }
    ASSERT_TRUE(panel->IsMissionAllClear());
    EXPECT_EQ(locks, 1);
    launcher->imgCoolTime.Get()->SetFillAmount(0.7f);
    Frames(1);
    EXPECT_TRUE(board->IsLastMovingCheck());
    EXPECT_EQ(launcher->imgCoolTime.Get()->fillAmount(), 0.0f);

    panel->RefreshMissionCount();
    for (int i = 0; i < 100 && playInfo->gameEndType.Value() == proto::GAME_END_TYPE_NONE; ++i) Frames(1);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_CLEAR);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Pause);
}

}  // namespace
}  // namespace tavor::test
