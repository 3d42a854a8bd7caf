// The in-game item screen over the real board and rules engine: targets,
// the effects on the board, purchases and use requests, and the pause
// around it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Shop.pb.h"
#include "popups/items/ItemSceneFixture.h"

namespace tavor::testing {
namespace {

// Searches the blocks of all records, so it doesn't matter how breaks were grouped into messages.
// An empty list gives false, so a negative check also holds when no break was sent; the tests pair
// it with other checks for that reason.
bool HasBreakAt(const std::vector<proto::GameBreakBlockSig>& sigs, int x, int y) {
    for (const auto& sig : sigs)
        for (const auto& block : sig.blocklist())
            if (block.posx() == x && block.posy() == y) return true;
    return false;
}

// ---- Bomb and boomerang targets ---------------------------------------------------------

TEST_F(ItemSceneTest, ABombOnTheLowerHalfOfAnUprightPillBreaksThatCellAndPlayResumes) {
    ReadyStage();
    GiveSlot(proto::ITEM_CODE_ONE_BLOCK_DEL, 2);
    PopupActiveItemScene* scene = OpenScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::ActiveItem);
    // Opening the screen has paused the game once. OK stays hidden below because the bomb is
    // confirmed by tapping a cell, not by a button.
    EXPECT_EQ(Pauses(), std::vector<bool>{true});
    EXPECT_FALSE(scene->okButton->gameObject().activeSelf());
    EXPECT_EQ(scene->textExplain->text, "Popup_StageReady.OneBlockDel");

    // The pill stands on cells (1, 2) and (1, 3), with its main cell on top. Both facts are
    // asserted first, because the test means nothing if the tap lands on the main cell.
    const BlockPtr pill = At(1, 2);
    ASSERT_TRUE(pill && pill->Type() == proto::BLOCK_TYPE_PILL_TWO);
    ASSERT_EQ(pill->GetCurMainCell(), Point(1, 3));
    Tap(Cell(1, 2));
    // The request does not follow the tap in the same call, so frames are run until it shows up.
    ASSERT_TRUE(FramesUntil([&] { return !SentOf<proto::UseItemReq>().empty(); }, 3.0)) << "no use request";
    EXPECT_EQ(SentOf<proto::UseItemReq>()[0].useitemcode(), proto::ITEM_CODE_ONE_BLOCK_DEL);
    // Two bombs are owned, so the use must go out without a purchase before it.
    EXPECT_TRUE(SentOf<proto::BuyItemReq>().empty());
    Answer(UseOk(proto::ITEM_CODE_ONE_BLOCK_DEL));

    ASSERT_TRUE(WaitClosed(3.0)) << "screen stays open";
    const auto breaks = SentOf<proto::GameBreakBlockSig>();
    // The break has to follow the tapped cell. Breaking by the pill's main cell would report (1,
    // 3) and leave (1, 2).
    EXPECT_TRUE(HasBreakAt(breaks, 1, 2));
    EXPECT_FALSE(HasBreakAt(breaks, 1, 3));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    // Comparing the whole list also catches a second pause or a second resume, which a look at the
    // last entry would miss.
    EXPECT_EQ(Pauses(), (std::vector<bool>{true, false}));
    EXPECT_EQ(playInfo->usedItemCounts[proto::ITEM_CODE_ONE_BLOCK_DEL], 1);
    // Two owned minus one used leaves one, and the slot and the player's inventory must agree on
    // it.
    EXPECT_EQ(slot->ItemCount(), 1);
    EXPECT_EQ(myInfo->GetItemQuantity(proto::ITEM_CODE_ONE_BLOCK_DEL), 1);
    const std::vector<std::string> keys = sounds.Keys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "SOUND_GAME_PUX.Active_Item_Bomb"), keys.end());
}

TEST_F(ItemSceneTest, UnbreakableOrSpentTargetsKeepTheBombWaiting) {
    ReadyStage();
    GiveSlot(proto::ITEM_CODE_ONE_BLOCK_DEL, 1);
    PopupActiveItemScene* scene = OpenScene();
    ASSERT_NE(scene, nullptr);

    Tap(Cell(4, 1));  // the rock
    // A missing request can't be waited for, so a fixed run of frames gives a wrong one the time
    // to appear.
    Frames(80);
    EXPECT_TRUE(SentOf<proto::UseItemReq>().empty());
    // Calling the use directly must be refused as well, so the refusal does not depend on the tap
    // path alone.
    EXPECT_FALSE(scene->OnUseItem());

    const BlockPtr virus = At(0, 0);
    // Zeroing the hit points on the block itself makes it spent while it still sits at (0, 0), so
    // the tap finds a block there and has to reject it by its state.
    virus->blockData.hp = 0;
    Tap(Cell(0, 0));
    Frames(80);
    EXPECT_TRUE(SentOf<proto::UseItemReq>().empty());
    EXPECT_FALSE(scene->OnUseItem());

    // Still waiting: a good target goes on.
    Tap(Cell(2, 0));
    // The third tap goes to the same screen with the single bomb still in the slot, which shows
    // that the two refusals neither closed it nor used the item up.
    EXPECT_TRUE(FramesUntil([&] { return !SentOf<proto::UseItemReq>().empty(); }, 3.0));
}

TEST_F(ItemSceneTest, TheBoomerangBreaksTheTargetRowLeftToRightOneColumnAt0_029s) {
    ReadyStage();
    GiveSlot(proto::ITEM_CODE_BOOMERANG, 1);
    ASSERT_NE(OpenScene(), nullptr);
    Tap(Cell(2, 0));
    ASSERT_TRUE(FramesUntil([&] { return !SentOf<proto::UseItemReq>().empty(); }, 3.0));
    Answer(UseOk(proto::ITEM_CODE_BOOMERANG));

    // Each column's record is drained by the board in its own fixed step.
    std::vector<std::pair<int, double>> columns;
    // Counts the records already read. The sent list grows from frame to frame, and without this
    // index each record would be added again with a later time.
    std::size_t seen = 0;
    // Frames of 0.005 are much shorter than the 0.029 between columns, so neighbouring columns get
    // distinct times. The cap of 800 frames is 4 s of engine time, which ends the loop if the
    // screen never closes.
    for (int i = 0; i < 800 && OpenActiveItemScene(stack); ++i) {
        engine().Frame(0.005);
        const auto breaks = SentOf<proto::GameBreakBlockSig>();
        for (; seen < breaks.size(); ++seen)
            for (const auto& block : breaks[seen].blocklist())
                if (block.posy() == 0) columns.push_back({block.posx(), engine().time().time()});
    }
    // Exactly six entries means that each column of row 0 was reported once; a repeated column
    // would give seven.
    ASSERT_EQ(columns.size(), 6u);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(columns[x].first, x);
    // Six columns have five gaps, so the ideal span is 5 × 0.029 = 0.145 s. The margin of 0.021
    // accepts 0.124 to 0.166, since the times seen are rounded to frames and fixed steps.
    const double span = columns.back().second - columns.front().second;
    EXPECT_GE(span, 5 * 0.029 - 0.021);
    EXPECT_LE(span, 5 * 0.029 + 0.021);
    // The loop also stops at its frame cap, so this tells a closed screen from one that ran out of
    // frames.
    EXPECT_EQ(OpenActiveItemScene(stack), nullptr);
}

// ---- Items that cannot be used now ---------------------------------------------------------

TEST_F(ItemSceneTest, CapsuleDeleteWithoutARestingPillOrSkillFullWithAFullGaugeCannotBeConfirmed) {
    struct Case {
        proto::ItemCode code;
        const char* text;
    } cases[] = {{proto::ITEM_CODE_CAPSULE_DEL, "Popup_StageReady.CapsuleDel_Cannot"},
                   {proto::ITEM_CODE_SKILL_FULL, "Popup_StageReady.SkillFull_Cannot"}};
    ReadyStage(false);
    // With sp equal to maxSp at 10 the gauge has no room left, which is what blocks the skill item
    // in the second case.
    playInfo->User[0].characterInfo[0].maxSp.SetValue(10);
    playInfo->User[0].characterInfo[0].sp.SetValue(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GiveSlot(c.code, 1);
        PopupActiveItemScene* scene = OpenScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->textExplain->text, c.text);
        EXPECT_FALSE(scene->CanActiveItem());
        EXPECT_FALSE(scene->okButton->gameObject().activeSelf());
        scene->cancelButton->Click();
        ASSERT_TRUE(WaitClosed(2.0));
        EXPECT_TRUE(SentOf<proto::UseItemReq>().empty());
        // Play must be back before the next pass, because a screen opened in any other state
        // closes at once.
        EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    }
}

TEST_F(ItemSceneTest, CapsuleDeleteWithAPlayedPillAtRestBreaksThePlayedPillsOnOk) {
    // Pills enter below the board and travel up: this one stops under the
    // top row.
    test::StageMapBuilder b(6, 8);
    b.Rows({"RBYRBY", "......", "......", "......", "......", "......", "......", "......"});
    // Fixing both colours makes the launched pill the same on every run.
    b.FixedPill(proto::COLOR_TYPE_SKY, proto::COLOR_TYPE_PINK);
    b.Rule().playType = 1;
    b.Rule().gameTimeLimit = 60;
    Ready(b.Build());
    // There has to be a spawned pill before LaunchPill has anything to launch.
    ASSERT_NE(WaitForSpawn(), nullptr);
    ASSERT_TRUE(board->LaunchPill());
    BlockPtr played;
    // Looks through the blocks in use after each frame and keeps a pill whose movement has
    // stopped. The result leaves the lambda through the captured pointer; the block name inside
    // hides the map builder of the same name.
    ASSERT_TRUE(FramesUntil([&] {
        for (const BlockPtr& b : board->gameLogic.ListUseBlock())
            if (b && b->IsPill() && b->blockState.MoveType() == PuxGameBlockState::MOVE_TYPE::STOP) played = b;
        return played != nullptr;
    }, 10.0)) << "the played pill never came to rest";
    // Both cells are copied now, because the item is about to break this pill and its block may
    // not be asked for them afterwards.
    const Point main = played->GetCurMainCell();
    const Point sub = played->GetCurSubCell();
    // Moves the start of the message checks past the launch, so that only what the item causes is
    // counted.
    sentFrom = server.Sent().size();

    GiveSlot(proto::ITEM_CODE_CAPSULE_DEL, 1);
    PopupActiveItemScene* scene = OpenScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->textExplain->text, "Popup_StageReady.CapsuleDel");
    ASSERT_TRUE(scene->okButton->gameObject().activeSelf());
    // This item needs no target: OK is offered straight away and the click alone leads to the use
    // request.
    scene->okButton->Click();
    ASSERT_TRUE(FramesUntil([&] { return !SentOf<proto::UseItemReq>().empty(); }, 1.0));
    Answer(UseOk(proto::ITEM_CODE_CAPSULE_DEL));
    ASSERT_TRUE(WaitClosed(3.0));
    const auto breaks = SentOf<proto::GameBreakBlockSig>();
    EXPECT_TRUE(HasBreakAt(breaks, main.x, main.y));
    EXPECT_TRUE(HasBreakAt(breaks, sub.x, sub.y));
    // Viruses are not the item's: they stay.
    EXPECT_FALSE(HasBreakAt(breaks, 2, 7));
    EXPECT_EQ(playInfo->usedItemCounts[proto::ITEM_CODE_CAPSULE_DEL], 1);
}

// ---- Purchases -----------------------------------------------------------------------------

TEST_F(ItemSceneTest, AnUnownedItemIsConfirmedBoughtThenUsedAndItsTransactionIsLeftToTheServer) {
    ReadyStage();
    GiveSlot(proto::ITEM_CODE_SKILL_FULL, 0, proto::DIAMOND, 30);
    // The balance of 100 covers the price of 30, so the purchase is not stopped for lack of
    // diamonds.
    myInfo->UpdateDiamonadInfo(100, 0);
    // Only the maximum is raised, which leaves room in the gauge and so makes the item usable.
    playInfo->User[0].characterInfo[0].maxSp.SetValue(10);
    PopupActiveItemScene* scene = OpenScene();
    ASSERT_NE(scene, nullptr);
    scene->okButton->Click();
    ASSERT_TRUE(FramesUntil([&] { return stack->GetActivePopup<PopupConfirmItemPurchase>() != nullptr; }, 1.0));
    const auto* confirm = stack->GetActivePopup<PopupConfirmItemPurchase>();
    ASSERT_TRUE(confirm->args);
    EXPECT_EQ(confirm->args->itemData.itemCodeList, std::vector<proto::ItemCode>{proto::ITEM_CODE_SKILL_FULL});
    EXPECT_EQ(confirm->args->itemData.price, 30);
    // Committed: cancel no longer closes the screen.
    scene->OnCancelButtonClicked();
    EXPECT_NE(OpenActiveItemScene(stack), nullptr);
    stack->Close("PopupConfirmItemPurchase", POPUP_RESULT_ID::OK);

    ASSERT_TRUE(FramesUntil([&] { return !SentOf<proto::BuyItemReq>().empty(); }, 1.0));
    // The list is kept in a local because the item data below is a reference into its first
    // message.
    const auto buys = SentOf<proto::BuyItemReq>();
    const proto::ItemData& bought = buys[0].buyiteminfo();
    EXPECT_EQ(bought.itemid(), proto::ITEM_CODE_SKILL_FULL);
    EXPECT_EQ(bought.itemtype(), proto::ITEM_TYPE_GAME_ITEM);
    EXPECT_EQ(bought.quantity(), 1);
    proto::BuyItemRes res;
    // The reply carries the new balance, 100 - 30 = 70, and the local diamonds must show it
    // afterwards.
    res.mutable_propertydata()->set_diamonds(70);
    // A transaction id is supplied so that the screen has one it could confirm; the check below is
    // that it doesn't.
    res.set_transactionid("t-7");
    Answer(res);
    EXPECT_TRUE(SentOf<proto::CompleteTransactionReq>().empty()) << "the purchase's transaction is not confirmed";
    EXPECT_EQ(myInfo->diamonds.Value(), 70);

    // The use request is a second step that follows the answer to the purchase.
    ASSERT_TRUE(FramesUntil([&] { return !SentOf<proto::UseItemReq>().empty(); }, 1.0));
    Answer(UseOk(proto::ITEM_CODE_SKILL_FULL));
    ASSERT_TRUE(WaitClosed(2.0));
    EXPECT_FLOAT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 10.0f);
    // One bought and one used brings the quantity back to 0.
    EXPECT_EQ(myInfo->GetItemQuantity(proto::ITEM_CODE_SKILL_FULL), 0);
    // The purchase's spend, then each item event, each sent by its flush.
    EXPECT_EQ(analytics, (std::vector<std::string>{"flush", "G_BUY_ITEM", "flush", "U_GAME_PLAY", "flush"}));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
}

TEST_F(ItemSceneTest, ADeclinedOrRefusedPurchaseClosesTheScreenWithoutAUse) {
    ReadyStage();
    playInfo->User[0].characterInfo[0].maxSp.SetValue(10);
    // 500 coins cover the price of 100 in both passes, so the refusal can come only from the
    // server's answer.
    myInfo->SetCoinTotal(500);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "declined");
        GiveSlot(proto::ITEM_CODE_SKILL_FULL, 0, proto::COIN, 100);
        // Both passes share one server, so the start point is moved to let each pass count its own
        // requests.
        sentFrom = server.Sent().size();
        PopupActiveItemScene* scene = OpenScene();
        ASSERT_NE(scene, nullptr);
        scene->okButton->Click();
        ASSERT_TRUE(FramesUntil([&] { return stack->GetActivePopup<PopupConfirmItemPurchase>() != nullptr; }, 1.0));
        stack->Close("PopupConfirmItemPurchase", refused ? POPUP_RESULT_ID::OK : POPUP_RESULT_ID::CANCEL);
        if (refused) {
            ASSERT_TRUE(FramesUntil([&] { return !SentOf<proto::BuyItemReq>().empty(); }, 1.0));
            proto::BuyItemRes res;
            res.set_error(proto::NOT_ENOUGH_COIN);
            Answer(res);
            ASSERT_TRUE(FramesUntil([&] { return stack->GetActivePopup<PopupMsgErrorBox>() != nullptr; }, 1.0));
            // The refusal is shown in an error box, and the item screen is expected to close once
            // that box is confirmed.
            stack->Close("PopupMsgErrorBox", POPUP_RESULT_ID::OK);
        }
        ASSERT_TRUE(WaitClosed(2.0));
        EXPECT_EQ(SentOf<proto::BuyItemReq>().size(), refused ? 1u : 0u);
        EXPECT_TRUE(SentOf<proto::UseItemReq>().empty());
        EXPECT_TRUE(SentOf<proto::CompleteTransactionReq>().empty());
        EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    }
}

// ---- The stage around it ----------------------------------------------------------------------

TEST_F(ItemSceneTest, OpenedOutsidePlayItClosesAtOnceWithoutPausing) {
    ReadyStage();
    GiveSlot(proto::ITEM_CODE_ONE_BLOCK_DEL, 1);
    playInfo->SetGameState(GameState::Pause);
    stack->Open(PuxsGameActiveItemSlot::ActiveItemScenePopupName,
                ActiveItemSceneArgs{engine::Ref<PuxGameField>(field), engine::Ref<PuxsGameActiveItemSlot>(slot)}, {},
                false);
    Frames(3);
    EXPECT_EQ(OpenActiveItemScene(stack), nullptr);
    // No entry at all means neither a pause nor a resume. A resume on closing would wrongly
    // restart a game that something else had paused.
    EXPECT_TRUE(Pauses().empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Pause);
}

TEST_F(ItemSceneTest, TheStagesResultClosesTheWaitingScreen) {
    ReadyStage();
    GiveSlot(proto::ITEM_CODE_ONE_BLOCK_DEL, 1);
    ASSERT_NE(OpenScene(), nullptr);
    StagePanelPopups popups(stack);
    popups.HideActiveItemActionScreen(false);
    Frames(2);
    EXPECT_EQ(OpenActiveItemScene(stack), nullptr);
    // Closing from outside has to resume the game just as a finished use does, or the stage would
    // stay paused.
    EXPECT_EQ(Pauses(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(SentOf<proto::UseItemReq>().empty());
}

TEST_F(ItemSceneTest, AConnectionLostDuringTheUseShowsTheNetworkBoxWhoseOkCloses) {
    ReadyStage();
    GiveSlot(proto::ITEM_CODE_ONE_BLOCK_DEL, 1);
    ASSERT_NE(OpenScene(), nullptr);
    Tap(Cell(2, 0));
    ASSERT_TRUE(FramesUntil([&] { return !SentOf<proto::UseItemReq>().empty(); }, 3.0));
    // The connection drops after the request has left and before any answer, so the screen is
    // caught waiting for a reply.
    connection.connected = false;
    ASSERT_TRUE(FramesUntil([&] { return stack->GetActivePopup<PopupMsgBox>() != nullptr; }, 1.0));
    EXPECT_EQ(stack->GetActivePopup<PopupMsgBox>()->messageText->text, "Lost");
    stack->Close("PopupMsgBox", POPUP_RESULT_ID::OK);
    ASSERT_TRUE(WaitClosed(2.0));
    // Without an answer the use doesn't count, and the target at (2, 0) must stay unbroken even
    // though its request was sent.
    EXPECT_EQ(playInfo->usedItemCounts[proto::ITEM_CODE_ONE_BLOCK_DEL], 0);
    EXPECT_FALSE(HasBreakAt(SentOf<proto::GameBreakBlockSig>(), 2, 0));
}

}  // namespace
}  // namespace tavor::testing
