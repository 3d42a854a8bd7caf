// The board controller over real piece views from the shipped templates.
#include <gtest/gtest.h>

#include <memory>

#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxGameBoard.h"
#include "board/pieces/PieceFixture.h"
#include "board/pieces/PuxGameCellArea.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "engine/RectTransform.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::testing {
namespace {

class PuxGameBoardViewsTest : public PieceTest {
protected:
    void SetUp() override {
        PieceTest::SetUp();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        engine::GameObject* root = engine().CreateObject("Board");
        root->AddComponent<engine::RectTransform>()->sizeDelta = {210.0f, 280.0f};
        board = root->AddComponent<PuxGameBoard>();
        engine::GameObject* areaObj = engine().CreateObject("CellArea", &root->transform());
        areaObj->AddComponent<engine::RectTransform>()->sizeDelta = {210.0f, 280.0f};
        auto* area = areaObj->AddComponent<PuxGameCellArea>();
        auto layer = [&](const char* name) {
            return engine::Ref<engine::Transform>(&engine().CreateObject(name, &areaObj->transform())->transform());
        };
        area->specialBigCoin = layer("specialBigCoin");
        area->normalBlock = layer("normalBlock");
        area->normalEdge = layer("normalEdge");
        area->specialUfo = layer("specialUfo");
        board->cellArea = engine::Ref<PuxGameCellArea>(area);
        board->objectPoolTr = engine::Ref<engine::Transform>(&engine().CreateObject("Pool", &root->transform())->transform());
        PuxGameBoardServices s;
        s.playInfo = playInfo.get();
        s.server = &server;
        board->SetServices(s);
        board->OnStart();
    }
    void TearDown() override {
        playInfo.reset();
        PieceTest::TearDown();
    }

    void Ready(MapInfo map) {
        auto shared = std::make_shared<MapInfo>(std::move(map));
        playInfo->PuxMapData = shared;
        playInfo->SetGameState(GameState::Play);
        board->OnGameReady(shared);
    }

    test::FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    PuxGameBoard* board = nullptr;
};

TEST_F(PuxGameBoardViewsTest, TheStartLayoutIsShownAndABrokenVirusLeavesItsViewAndTheCount) {
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "R..", "..B", "..."}).Build());
    ASSERT_EQ(board->ListUseBlock().size(), 2u);
    const std::size_t activeViruses = PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus);
    const std::size_t idleViruses = PuxGameBlockResource::IdleCount(BlockObjectTypes::BlockVirus);
    EXPECT_EQ(activeViruses, 2u);
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 2);

    PuxGameBaseObj* red = board->ListUseBlock()[0].Get();
    ASSERT_TRUE(red && red->Block());
    auto& result = board->gameLogic.UpdateResult();
    auto record = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    record->data.emplace_back(*red->Block(), true);
    result.Add(record);
    board->UpdatedResultList(0.02f);
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 1);
    EXPECT_EQ(board->SkippedPieceCount(), 0);
    // The broken view is parked when its break ends: off the board's list,
    // under the parking place, back among its pool's idle views.
    ASSERT_EQ(board->ListUseBlock().size(), 1u);
    EXPECT_NE(board->ListUseBlock()[0].Get(), red);
    EXPECT_FALSE(red->IsUsing());
    EXPECT_EQ(red->transform().parent(), board->objectPoolTr.Get());
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus), activeViruses - 1);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BlockObjectTypes::BlockVirus), idleViruses + 1);
}

TEST_F(PuxGameBoardViewsTest, AViewBrokenAndHandedOutAgainInOneDrainIsListedOnce) {
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "R..", "...", "..."}).Build());
    PuxGameBaseObj* red = board->ListUseBlock()[0].Get();
    ASSERT_TRUE(red && red->Block());
    auto& result = board->gameLogic.UpdateResult();
    auto broken = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    broken->data.emplace_back(*red->Block(), true);
    result.Add(broken);
    auto added = result.Make<PuxUpdateAddCell>();
    proto::BlockInfo info;
    info.set_blocktype(proto::BLOCK_TYPE_VIRUS);
    info.set_colortype1(proto::COLOR_TYPE_BLUE);
    info.set_posx(2);
    info.set_posy(2);
    info.set_uid(900);
    added->data.push_back({info, false});
    result.Add(added);
    board->UpdatedResultList(0.02f);
    ASSERT_EQ(board->ListUseBlock().size(), 1u);
    PuxGameBaseObj* blue = board->ListUseBlock()[0].Get();
    ASSERT_TRUE(blue && blue->Block());
    EXPECT_EQ(blue->Block()->ID, 900);
    EXPECT_TRUE(blue->IsUsing());
}

TEST_F(PuxGameBoardViewsTest, EveryViewOfAGameGoesBackToItsPoolAtTheNextGame) {
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "R..", "..B", "..."}).Build());
    ASSERT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus), 2u);
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "...", "..Y", "..."}).Build());
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus), 1u);
    EXPECT_EQ(board->ListUseBlock().size(), 1u);
}

}  // namespace
}  // namespace tavor::testing
