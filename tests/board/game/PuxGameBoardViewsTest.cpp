// The board controller over real piece views from the shipped templates.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxGameBoard.h"
#include "board/pieces/PieceFixture.h"
#include "board/game/PuxUntargetableBlockList.h"
#include "board/pieces/PuxGameCellArea.h"
#include "assets/FakeAssetSource.h"
#include "assets/resources/AssetSource.h"
#include "ui/widgets/icons/UiResources.h"
#include "board/pieces/PuxPieceTemplates.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickFlaskObj.h"
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"
#include "rules/records/PuxUpdateCellData.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "engine/ui/RectTransform.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::testing {
namespace {

// Builds the board by hand with a cell area, its layers and a parking place, so that records
// produce real views that are taken from and given back to their pools.
class PuxGameBoardViewsTest : public PieceTest {
protected:
    void SetUp() override {
        PieceTest::SetUp();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        engine::GameObject* root = engine().CreateObject("Board");
        // Board and cell area have the same 3 to 4 shape as the 3 by 4 layouts used in most of the
        // tests.
        root->AddComponent<engine::RectTransform>()->sizeDelta = {210.0f, 280.0f};
        board = root->AddComponent<PuxGameBoard>();
        engine::GameObject* areaObj = engine().CreateObject("CellArea", &root->transform());
        areaObj->AddComponent<engine::RectTransform>()->sizeDelta = {210.0f, 280.0f};
        auto* area = areaObj->AddComponent<PuxGameCellArea>();
        // Makes an empty child of the cell area to serve as the parent for one kind of view.
        auto layer = [&](const char* name) {
            return engine::Ref<engine::Transform>(&engine().CreateObject(name, &areaObj->transform())->transform());
        };
        area->specialBigCoin = layer("specialBigCoin");
        area->normalBlock = layer("normalBlock");
        area->normalEdge = layer("normalEdge");
        area->specialUfo = layer("specialUfo");
        board->cellArea = engine::Ref<PuxGameCellArea>(area);
        board->objectPoolTr = engine::Ref<engine::Transform>(&engine().CreateObject("Pool", &root->transform())->transform());
        // Just the play info and the server are handed over, and the other services keep their
        // defaults. They are set before OnStart, as are the cell area and the parking place.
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
        // The play info and the board share this one map object, so a rule changed through either
        // is seen by both.
        auto shared = std::make_shared<MapInfo>(std::move(map));
        playInfo->PuxMapData = shared;
        // Play is set before the board is told, so the board is already in a stepping state when
        // it builds the layout.
        playInfo->SetGameState(GameState::Play);
        board->OnGameReady(shared);
    }

    // Declared before playInfo, which is built on it, so that the server is destroyed last.
    test::FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    PuxGameBoard* board = nullptr;
};

TEST_F(PuxGameBoardViewsTest, TheStartLayoutIsShownAndABrokenVirusLeavesItsViewAndTheCount) {
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "R..", "..B", "..."}).Build());
    ASSERT_EQ(board->ListUseBlock().size(), 2u);
    // Taken before the break, so that the later checks compare differences. The number of idle
    // views in the pool is not fixed by this test.
    const std::size_t activeViruses = PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus);
    const std::size_t idleViruses = PuxGameBlockResource::IdleCount(BlockObjectTypes::BlockVirus);
    EXPECT_EQ(activeViruses, 2u);
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 2);

    PuxGameBaseObj* red = board->ListUseBlock()[0].Get();
    ASSERT_TRUE(red && red->Block());
    auto& result = board->gameLogic.UpdateResult();
    auto record = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    // The entry is made from the view's own block, which lets the drain find the view that belongs
    // to it.
    record->data.emplace_back(*red->Block(), true);
    result.Add(record);
    board->UpdatedResultList(0.02f);
    // One of the two viruses is broken, so the display goes from 2 to 1.
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 1);
    EXPECT_EQ(board->SkippedPieceCount(), 0);
    // The broken view is parked when its break ends: off the board's list,
    // under the parking place, back among its pool's idle views.
    ASSERT_EQ(board->ListUseBlock().size(), 1u);
    // The view still listed must be the other one: a list of the right length with the wrong view
    // left in it would fail here.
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
    // The break is made and queued ahead of the add, so that the red view has gone back to its
    // pool before a new view is asked for.
    auto broken = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    broken->data.emplace_back(*red->Block(), true);
    result.Add(broken);
    auto added = result.Make<PuxUpdateAddCell>();
    proto::BlockInfo info;
    // A virus like the broken one, so both draw on the same pool and the view just given back can
    // be handed out again.
    info.set_blocktype(proto::BLOCK_TYPE_VIRUS);
    info.set_colortype1(proto::COLOR_TYPE_BLUE);
    info.set_posx(2);
    info.set_posy(2);
    info.set_uid(900);
    added->data.push_back({info, false});
    result.Add(added);
    board->UpdatedResultList(0.02f);
    // Two ways to go wrong meet here: a late removal of the broken view would leave none listed,
    // and adding it without a removal would leave two.
    ASSERT_EQ(board->ListUseBlock().size(), 1u);
    PuxGameBaseObj* blue = board->ListUseBlock()[0].Get();
    ASSERT_TRUE(blue && blue->Block());
    // The uid of the sent block becomes the ID of the block on the board, which shows that the
    // view now belongs to the new virus.
    EXPECT_EQ(blue->Block()->ID, 900);
    EXPECT_TRUE(blue->IsUsing());
}

TEST_F(PuxGameBoardViewsTest, EveryViewOfAGameGoesBackToItsPoolAtTheNextGame) {
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "R..", "..B", "..."}).Build());
    ASSERT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus), 2u);
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "...", "..Y", "..."}).Build());
    // The second layout has one virus. Had the two views of the first game not been given back,
    // the pool would report three in use.
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus), 1u);
    EXPECT_EQ(board->ListUseBlock().size(), 1u);
}

TEST_F(PuxGameBoardViewsTest, OnePreviewPillServesEveryGameUnderItsPlayTypesAnchor) {
    // Three separate anchors, so the parent check shows which one was chosen: play type 2 takes
    // the one at index 1.
    std::array<engine::Transform*, 3> anchors{};
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        anchors[i] = &engine().CreateObject("NextPill" + std::to_string(i))->transform();
        board->nextPillTr[i] = engine::Ref<engine::Transform>(anchors[i]);
    }
    auto b = test::StageMapBuilder(3, 4).Rows({"...", "R..", "...", "..."});
    b.Rule().playType = 2;
    Ready(b.Build());
    PuxGameBaseObj* preview = board->NextBlockObj();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->transform().parent(), anchors[1]);
    EXPECT_EQ(preview->transform().localScale, engine::Vector3(0.37f, 0.37f, 0.37f));
    EXPECT_EQ(preview->transform().localPosition, engine::Vector3());
    // The preview starts out hidden, yet the pool counts it as active below: that count means
    // handed out, not visible.
    EXPECT_FALSE(preview->gameObject().activeSelf());
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockPill), 1u);
    // Not a piece of the board: never listed, never parked by a clear.
    EXPECT_EQ(board->ListUseBlock().size(), 1u);

    Ready(test::StageMapBuilder(3, 4).Rows({"...", "...", "..Y", "..."}).Build());
    // The same object is kept and not taken again, so the pill pool still has one view out after
    // the second game.
    EXPECT_EQ(board->NextBlockObj(), preview);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockPill), 1u);
}

TEST_F(PuxGameBoardViewsTest, GameReadyResetsTheChainLabelTheCellAreaAndTheSoapTargets) {
    PuxGameChainObj* chain = PuxPieceTemplates::BuildChainDisplay(&board->transform());
    board->gameChain = engine::Ref<PuxGameChainObj>(chain);
    // A chain of 4 switches on the label at index 2. This proves that the label can be shown
    // before the test relies on its being hidden.
    chain->Show(engine::Vector2(10.0f, 20.0f), 4);
    ASSERT_TRUE(chain->chainTr[2]->gameObject().activeSelf());
    PuxGameCellArea* area = board->cellArea.Get();
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "R..", "...", "..."}).Build());
    // Both point at a view that the next game parks. Left in place, they would refer to a piece
    // that is no longer on the board.
    area->clickObj = board->ListUseBlock()[0];
    area->lastDragObj = board->ListUseBlock()[0];
    auto soapTarget = board->ListUseBlock()[0]->Block();
    PuxUntargetableBlockList::Add(soapTarget);
    // The second add of the same block has no effect: the list holds each target once.
    PuxUntargetableBlockList::Add(soapTarget);
    EXPECT_EQ(PuxUntargetableBlockList::List().size(), 1u);
    // Shown again because a new game has been made ready since, and the next one needs a visible
    // label to hide.
    chain->Show(engine::Vector2(10.0f, 20.0f), 6);

    Ready(test::StageMapBuilder(3, 4).Rows({"...", "...", "..Y", "..."}).Build());
    for (const auto& grade : chain->chainTr) EXPECT_FALSE(grade->gameObject().activeSelf());
    EXPECT_EQ(area->GetClickObj(), nullptr);
    EXPECT_EQ(area->GetLastDragObj(), nullptr);
    EXPECT_FALSE(PuxUntargetableBlockList::Contains(soapTarget));
    EXPECT_TRUE(PuxUntargetableBlockList::List().empty());
}

TEST_F(PuxGameBoardViewsTest, TheEventLogDescribesABlockAndTheQueuedRecords) {
    // The log is static and outlives a single board, so it is emptied at both ends of the test.
    // Exactly one entry after the first call also shows that making the game ready wrote none.
    PuxGameBoard::cellDataEventLog.clear();
    Ready(test::StageMapBuilder(3, 4).Rows({"...", "R..", "...", "..."}).Build());
    const PuxGameBlock& red = *board->ListUseBlock()[0]->Block();
    PuxGameBoard::AddEventLog("drop", red);
    ASSERT_EQ(PuxGameBoard::cellDataEventLog.size(), 1u);
    const std::string entry = PuxGameBoard::cellDataEventLog[0];
    // Searching backwards from position 0 can match just at the very start, so this checks the
    // prefix.
    EXPECT_EQ(entry.rfind("-----------------------------------------------------\ntime : ", 0), 0u);
    // The lines are looked for one by one, so their order in the entry is not checked. The line
    // breaks keep a title or value from matching as part of a longer one.
    for (const std::string& line :
         {std::string("\ndrop\n"), "Uid : " + std::to_string(red.blockData.uid) + "\n",
          std::string("BlockType : BLOCK_TYPE_VIRUS\n"), std::string("StatusType : BLOCK_STATUS_NONE\n"),
          std::string("StatusValue : 0\n"), std::string("ColorType1 : COLOR_TYPE_RED\n"),
          "PosX : " + std::to_string(red.GetCurMainCell().x) + "\n",
          "PosY : " + std::to_string(red.GetCurMainCell().y) + "\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
    auto& result = board->gameLogic.UpdateResult();
    // A break without any entries is enough, since the log names the queued record and its
    // priority.
    result.Add(result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match));
    // This overload takes the whole rules object and writes the grid and the queue as one entry.
    PuxGameBoard::AddEventLog(board->gameLogic);
    ASSERT_EQ(PuxGameBoard::cellDataEventLog.size(), 2u);
    const std::string grid = PuxGameBoard::cellDataEventLog[1];
    EXPECT_NE(grid.find(board->gameLogic.MainCellDataToString()), std::string::npos);
    EXPECT_NE(grid.find("Break priority"), std::string::npos);
    const std::string all = PuxGameBoard::PrintAllEventLog();
    // The entries are joined in the order they were added, with nothing between them.
    EXPECT_EQ(all, entry + grid);
    PuxGameBoard::cellDataEventLog.clear();
}

TEST_F(PuxGameBoardViewsTest, ItsFirstFrameWarmsTheAssistantsPicturesOnlyWhenTheirBundleIsCached) {
    auto assets = std::make_shared<test::FakeAssetSource>();
    SetAssets(assets);
    SpriteResource* sprites = engine().CreateObject("Sprites")->AddComponent<SpriteResource>();
    // The source is registered globally and hands out an object of this test, so it is cleared
    // again at the end.
    UiResources::SetSources([sprites] { return sprites; }, nullptr);
    engine().RunFrames(3, 0.02);
    // Nothing is marked as cached yet, so the board's first frames must not ask for the asset.
    EXPECT_EQ(assets->CountRequests(std::string(SpriteResource::ASSETNAME_SPRITE_ASSET_RESOURCE)), 0u);

    assets->SetCached(std::string(SpriteResource::BUNDLENAME_SPRITE_ASSET_RESOURCE));
    // A second board is needed because the first has already had its first frame. It gets no
    // services, so the warming does not depend on them.
    engine().CreateObject("Board2")->AddComponent<PuxGameBoard>();
    engine().RunFrames(3, 0.02);
    EXPECT_EQ(assets->CountRequests(std::string(SpriteResource::ASSETNAME_SPRITE_ASSET_RESOURCE)), 1u);
    UiResources::SetSources(nullptr, nullptr);
    SetAssets(nullptr);
}

// ---- Gimmick and helper views through the drain ------------------------------------

class PieceKindsOnBoardTest : public PuxGameBoardViewsTest {
protected:
    // Gives the first listed view whose block has the type, passing over empty references and
    // views without a block, or null when there is none. With several of a kind it cannot tell
    // them apart.
    PuxGameBaseObj* ViewOf(proto::BlockType type) {
        for (const auto& r : board->ListUseBlock())
            if (PuxGameBaseObj* v = r.Get(); v && v->Block() && v->Block()->Type() == type) return v;
        return nullptr;
    }
    void Drain() { board->UpdatedResultList(0.02f); }
    // Frames of 0.02 s, 50 to the second. Adding 0.5 rounds to the nearest count, so that 0.06 s
    // gives 3 frames even if the product falls just below 3.
    void Seconds(double s) { engine().RunFrames(static_cast<int>(s * 50.0 + 0.5), 0.02); }
};

TEST_F(PieceKindsOnBoardTest, ABonusBoxCountsDownOnLaunchesAndAMatchAddsWhatIsLeftToThePills) {
    test::StageMapBuilder stage(3, 4);
    stage.Rows({"...", "R..", "...", "..."}).Cell(2, 2, proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, proto::COLOR_TYPE_RED);
    // The box keeps its remaining count in hp, so it starts with 4 pills to give.
    stage.At(2, 2).hp = 4;
    stage.Rule().playType = 2;
    stage.Rule().pillMoveLimitCount = 10;
    Ready(stage.Build());
    PuxGameBaseObj* box = ViewOf(proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX);
    ASSERT_NE(dynamic_cast<PuxGameBlockHelpBonusCntBoxObj*>(box), nullptr);
    // A launch in a pill-limited stage counts every box down by one; the
    // box's view writes the count into the rules' block.
    board->gameLogic.EventLaunch();
    Drain();
    // One launch takes the count from 4 to 3, and it is this 3, not the starting 4, that the match
    // pays out.
    EXPECT_EQ(box->Block()->blockData.hp, 3);
    auto& result = board->gameLogic.UpdateResult();
    auto record = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    record->data.emplace_back(*box->Block(), true);
    result.Add(record);
    Drain();
    EXPECT_FALSE(box->IsUsing());
    // Read after the break was drained, since the pills are not added at once.
    const std::int32_t before = playInfo->User[0].moveCountLimit.Value();
    // These are 38 frames, 0.76 s, with no pills yet. Three more make 0.82 s, so the pills must
    // arrive in between.
    Seconds(0.76);
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), before);
    Seconds(0.06);
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), before + 3);
    // The map's own rule is raised as well, 10 + 3 = 13, so it stays in step with the limit in the
    // play info.
    EXPECT_EQ(board->gameLogic.MapData()->rule.pillMoveLimitCount, 13);
}

TEST_F(PieceKindsOnBoardTest, ABonusBoxInAStageWithoutALimitGivesNothing) {
    test::StageMapBuilder stage(3, 4);
    stage.Rows({"...", "R..", "...", "..."}).Cell(2, 2, proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, proto::COLOR_TYPE_RED);
    stage.At(2, 2).hp = 4;
    stage.Rule().playType = 0;
    Ready(stage.Build());
    PuxGameBaseObj* box = ViewOf(proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX);
    ASSERT_NE(box, nullptr);
    // Called directly, without a break: play type 0 has no limit to add to, and the board says so
    // by returning false.
    EXPECT_FALSE(board->GiveBonusCount(4, proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, {}));
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    // Now the stage is limited by pills, so it is the versus mode alone that refuses the bonus.
    board->gameLogic.MapData()->rule.playType = 2;
    EXPECT_FALSE(board->GiveBonusCount(4, proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, {}));
}

TEST_F(PieceKindsOnBoardTest, ASetOffShellKeepsTheBoardBusyFromItsHit) {
    test::StageMapBuilder stage(3, 4);
    stage.Rows({"...", "R..", "...", "..."}).Cell(2, 2, proto::BLOCK_TYPE_HELP_SHELL, proto::COLOR_TYPE_RED);
    Ready(stage.Build());
    auto* shell = dynamic_cast<PuxGameBlockHelpShellObj*>(ViewOf(proto::BLOCK_TYPE_HELP_SHELL));
    ASSERT_NE(shell, nullptr);
    // The rules' own list of blocks in use is emptied, so that the busy check starts from false
    // and can be turned by the shell alone.
    board->gameLogic.listUseBlock.clear();
    EXPECT_FALSE(board->AvailableBlockCheck());
    // The record is built on its own and never queued, as the shell is hit directly and not
    // through a drain.
    PuxUpdateBreak record(board->gameLogic.UpdateResult().Priority(), PuxUpdateBreak::BREAK_TYPE::Match);
    EXPECT_TRUE(shell->OnBreak(PuxUpdateBreak::Data(*shell->Block(), true), record));
    // No frame has run since the hit, so the shell must count as busy at once and not just when
    // its effect starts.
    EXPECT_TRUE(board->AvailableBlockCheck());
}

TEST_F(PieceKindsOnBoardTest, AFlaskBurstDuringTheDrainGetsViewsForItsBlocksInTheSameStep) {
    test::StageMapBuilder stage(4, 6);
    stage.Rows({"....", "....", "....", "....", "....", "R..."}).Cell(3, 0, proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK);
    stage.At(3, 0).hp = 5;
    // Viruses are the one kind this flask may create, which keeps the burst's result to pieces
    // with a known view.
    stage.Rule().flaskBlock.creationBlockTypeList = {proto::BLOCK_TYPE_VIRUS};
    stage.Rule().flaskBlock.virusCreationProb = 1;
    stage.Rule().gimmickFlaskCreatoinTable = {{0, 6, 100}};
    Ready(stage.Build());
    auto* flask = dynamic_cast<PuxGameBlockGimmickFlaskObj*>(ViewOf(proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK));
    ASSERT_NE(flask, nullptr);
    const std::size_t before = board->ListUseBlock().size();
    auto& result = board->gameLogic.UpdateResult();
    // The count is raised in the block itself, from 5 to 6. The record queued below carries just
    // the block's ID and makes the view look at it.
    ++flask->Block()->blockData.hp;
    auto update = result.Make<PuxUpdateCellData>();
    update->Add(PuxUpdateCellData::UPDATE_TYPE::NONE, flask->Block()->ID, 0);
    result.Add(update);
    Drain();
    ASSERT_GE(flask->SpawnBlockNum(), 1);
    // The flask's view stays listed, so the list grows by exactly the number of blocks spawned.
    EXPECT_EQ(board->ListUseBlock().size(), before + static_cast<std::size_t>(flask->SpawnBlockNum()));
    EXPECT_EQ(board->SkippedPieceCount(), 0);
    // The records the burst adds while the drain is running are handled in the same call and not
    // left for the next step.
    EXPECT_TRUE(result.resultList.empty());
}

}  // namespace
}  // namespace tavor::testing
