// The stage popups in the running client over the development server, used
// as a player would: the continue offer paid in diamonds, an in-game bomb
// bought and used on a board cell, and the pause menu's restart and main.
// The host's stage player enters the stage and plays; the test takes over
// where the player would choose otherwise.
//
// The shop's purchase confirmations ("PopupConfirmPurchase",
// "PopupConfirmItemPurchase") ask before each spend; the test presses their
// OK as the player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalServerNotification.h"
#include "assets/text/Localization.h"
#include "client/stage/StageSceneBuilder.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "popups/stage/items/PopupActiveItemScene.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "rules/map/MapInfoParser.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/characters/PuxCharacterManager.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/figures/CharacterFigure.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "support/DevGameServer.h"
#include "ui/indicator/Indicator.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

test::devgame::UserPropertyData Wallet(std::int32_t coins, std::int32_t diamonds) {
    test::devgame::UserPropertyData wallet;
    wallet.set_coins(coins);
    wallet.set_diamonds(diamonds);
    return wallet;
}

class StagePopupsRoadTest : public DevServerRoadFixture {
protected:
    // The popup on top (shown, taking taps) when it is the one of that name.
    static PopupBase* TopNamed(const std::string& name) {
        PopupBase* top = Top<PopupBase>();
        return top && top->PopupName() == name ? top : nullptr;
    }
protected:
    static GameState State() { return Global::Inst().PlayInfo()->gameState.Value(); }
    static GlobalMyInfo* My() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    static PuxsPanelPlay* Panel() {
        StageSceneParts* parts = StageSceneParts::Current();
        return parts ? parts->Panel() : nullptr;
    }

    // Stage 1-1-0's map with a pill limit (`pills` > 0) or a clock.
    static std::string LimitedMap(std::int32_t pills, std::int32_t seconds) {
        std::ifstream in(std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "stages/classic-virus.map",
                         std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
        EXPECT_TRUE(map);
        if (!map) return {};
        if (pills > 0) {
            map->rule.playType = 2;
            map->rule.pillMoveLimitCount = pills;
        } else {
            map->rule.playType = 1;
            map->rule.gameTimeLimit = seconds;
        }
        const auto written = MapInfoParser::WriteMapToBytes(*map);
        return std::string(written.begin(), written.end());
    }

    // The host plays stage 1-1-0 until Play, then stops.
    ::testing::AssertionResult PlayUntilPlayThenStop() {
        StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
        if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << "no host";
        if (!ReachTheLobby()) return ::testing::AssertionFailure() << "no lobby\n" << All();
        return PlayThenStop(4000);
    }

    // A pill stage with one pill and 50 diamonds in the wallet, played by the
    // host until the continue offer is on top.
    ::testing::AssertionResult ReachTheContinueOffer() {
        test::DevGameServerScript script;
        script.singleMapData = LimitedMap(1, 0);
        server->Game()->SetScript(script);
        server->Game()->SetWallets(Wallet(0, 50));
        StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
        if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << "no host";
        if (!ReachTheLobby()) return ::testing::AssertionFailure() << "no lobby\n" << All();
        host->Stage()->LeaveOffers(true);
        if (!RunUntil([] { return Top<PopupGameResultContinue>() != nullptr; }, 8000))
            return ::testing::AssertionFailure() << "no offer\n" << All();
        return ::testing::AssertionSuccess();
    }

    // Start on the ready popup on top, as the player presses it.
    static bool PressStart() {
        auto* popup = Top<PopupStageReady>();
        auto* start = popup ? popup->gameObject().GetComponentInChildren<PopupStageReady_StartButton>() : nullptr;
        return start && start->btnStart && start->btnStart->Click();
    }
};

// A pill stage's one pill runs out; the offer's price is paid in diamonds;
// the play resumes with the relay pills, runs out again, the second offer
// is declined and the host goes back to the lobby.
TEST_F(StagePopupsRoadTest, AContinuePaidInDiamondsResumesThePlay) {
    ASSERT_TRUE(ReachTheContinueOffer());
    EXPECT_EQ(My()->diamonds.Value(), 50);
    EXPECT_EQ(My()->GetItemQuantity(proto::ITEM_CODE_CONTINUE_MOVECOUNT), 0) << "no ticket: diamonds pay";
    PopupGameResultContinue* offer = Top<PopupGameResultContinue>();
    EXPECT_FALSE(offer->OnFree());
    EXPECT_EQ(offer->Price(), 10);
    ASSERT_TRUE(offer->priceButton && offer->priceButton->Click());
    ASSERT_TRUE(RunUntil([] { return TopNamed("PopupConfirmPurchase") != nullptr; }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().continueRequests, 0) << "nothing is sent before the confirmation";
    ASSERT_TRUE(TopNamed("PopupConfirmPurchase")->okButton->Click());

    // The continue: wallet, transaction, then Play with the relay pills.
    bool continued = false;
    std::int32_t pillsAfter = 0;
    auto watch = [&] {
        if (State() == GameState::Continue) continued = true;
        if (continued && State() == GameState::Play)
            pillsAfter = std::max(pillsAfter, Global::Inst().PlayInfo()->User[0].moveCountLimit.Value());
    };
    ASSERT_TRUE(RunUntil([&] { return continued && State() == GameState::Play; }, 400, 0, watch)) << All();
    watch();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.continueRequests, 1);
    EXPECT_EQ(stats.paidContinues, 1);
    EXPECT_EQ(stats.ticketContinues + stats.freeContinues, 0);
    ASSERT_EQ(stats.issuedTransactions.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return !server->Game()->Stats().settledTransactions.empty(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().settledTransactions, stats.issuedTransactions);
    EXPECT_EQ(My()->diamonds.Value(), 40);
    EXPECT_EQ(pillsAfter, 5) << "the relay pills";
    EXPECT_EQ(Global::Inst().PlayInfo()->continueLimitCount, 1);

    // The player plays on; the next offer is declined and the play fails.
    host->Stage()->LeaveOffers(false);
    const std::int32_t pillsBefore = host->Stage()->Pills();
    ASSERT_TRUE(RunUntil([&] { return host->Stage()->Done(); }, 40000)) << All();
    EXPECT_GT(host->Stage()->Pills(), pillsBefore);
    EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
    EXPECT_EQ(Count("scene LobbyScene"), 2) << All();
    EXPECT_EQ(server->Game()->Stats().paidContinues, 1);
    EXPECT_EQ(server->Game()->Stats().roomsLeft, 1);
}

// A maintenance notice that arrived during the play: the offer's price
// consults the service gate, whose maintenance box is the one box shown;
// nothing is asked, sent or spent.
TEST_F(StagePopupsRoadTest, AContinueRefusedByTheServiceGateShowsOnlyTheMaintenanceBox) {
    ASSERT_TRUE(ReachTheContinueOffer());
    auto* notices = dynamic_cast<GlobalServerNotification*>(Global::Inst().ServerNotification());
    ASSERT_NE(notices, nullptr);
    proto::NoticeSigS notice;
    notice.add_notimsg(proto::NOTI_MAINTENANCE_BREAK);
    notices->OnReceivedNotifications(notice);
    RunUntil([] { return false; }, 3);
    ASSERT_NE(Top<PopupGameResultContinue>(), nullptr) << "in the stage the notice waits for the gate";
    const std::size_t open = OpenPopups();

    ASSERT_TRUE(Top<PopupGameResultContinue>()->priceButton->Click());
    PopupMsgBox* box = WaitForTop<PopupMsgBox>(200);
    ASSERT_NE(box, nullptr) << All();
    EXPECT_EQ(box->messageText->text, Localization::Inst()
                                          .GetText(MS_FILE_TYPE::Popup_Login, "MSG_Maintenance")
                                          .GetRichText(box->messageText->fontSize));
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(OpenPopups(), open + 1) << "one box for the one refusal\n" << All();
    EXPECT_EQ(TopNamed("PopupConfirmPurchase"), nullptr);
    EXPECT_EQ(server->Game()->Stats().continueRequests, 0);
    EXPECT_EQ(My()->diamonds.Value(), 50);
    EXPECT_NE(engine::FindObjectOfType<PopupGameResultContinue>(), nullptr) << "the offer waits under the box";
}

// The ready popup's figure shows the player's doctor in the costume the
// player's character data holds, from the character models.
TEST_F(StagePopupsRoadTest, TheReadyPopupsFigureShowsThePlayersDoctor) {
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    CharacterFigure* figure = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        figure = Top<PopupStageReady>() ? engine::FindObjectOfType<CharacterFigure>() : nullptr;
        return figure != nullptr;
    }, 2000)) << All();
    const PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    const Pux3DModelController* main = manager->GetModelController(PuxCharacterManager::ControllerType::Main);
    ASSERT_NE(main, nullptr);
    const auto* doctor = My()->GetCharacterInfo(main->CharacterCode);
    ASSERT_NE(doctor, nullptr) << "a character the player holds: " << main->CharacterCode;
    EXPECT_TRUE(Pux3DModelController::IsMainCharacter(main->CharacterCode));
    EXPECT_EQ(main->CostumeType, doctor->data.charactercostumetype());
    EXPECT_TRUE(main->gameObject().activeSelf()) << "the figure's model is shown";
}

// The bomb slot (unlocked by tutorial 20200) with none owned: the item
// screen pauses the play, the tapped virus is the target, the purchase is
// confirmed, bought and used, and the cell breaks.
TEST_F(StagePopupsRoadTest, ABombIsBoughtAndBreaksTheTappedVirus) {
    ServeLessonRow(20200);
    server.reset();
    server.emplace(serverOptions);
    ASSERT_TRUE(server->Start());
    test::DevGameServerScript script;
    script.loginTutorials = {20200};
    server->Game()->SetScript(script);
    server->Game()->SetWallets(Wallet(0, 50));
    ASSERT_TRUE(PlayUntilPlayThenStop());

    PuxsPanelPlay* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeItemSlots.empty());
    auto* slot = dynamic_cast<PuxsGameActiveItemSlot*>(panel->activeItemSlots[0]);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->ItemCode(), proto::ITEM_CODE_ONE_BLOCK_DEL);
    EXPECT_FALSE(slot->IsLocked()) << "tutorial 20200 is cleared";
    EXPECT_EQ(slot->ItemCount(), 0);
    ASSERT_TRUE(slot->useItemButton && slot->useItemButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupActiveItemScene>() != nullptr; }, 200)) << All();
    EXPECT_EQ(State(), GameState::ActiveItem);

    // A still virus, tapped through the board's touch input.
    PuxsGameBoard* board = StageSceneParts::Current()->Board();
    Point cell{-1, -1};
    using MOVE = PuxGameBlockState::MOVE_TYPE;
    for (const BlockPtr& b : board->gameLogic.ListBlock()) {
        if (!b || b->Type() != proto::BLOCK_TYPE_VIRUS || !b->IsBreakableBlock() || b->blockData.hp < 1) continue;
        const MOVE move = b->blockState.MoveType();
        if (move != MOVE::MOVE && move != MOVE::LANDING && move != MOVE::PASS_WAIT && move != MOVE::DRAG) {
            cell = b->GetCurMainCell();
            break;
        }
    }
    ASSERT_GE(cell.x, 0) << "no still virus";
    const std::int32_t viruses = board->gameLogic.GetNumOfVirusesInMap();
    const engine::Vector2 at = StageSceneParts::Current()->CellCentre(static_cast<float>(cell.x),
                                                                      static_cast<float>(cell.y));
    auto& input = engine::Engine::Instance().input();
    input.InjectPointer({engine::PointerPhase::Down, 1, at.x, at.y});
    RunUntil([] { return false; }, 1);
    input.InjectPointer({engine::PointerPhase::Up, 1, at.x, at.y});
    ASSERT_TRUE(RunUntil([] { return TopNamed("PopupConfirmItemPurchase") != nullptr; }, 200)) << All();
    EXPECT_EQ(server->Game()->Stats().itemPurchaseRequests, 0) << "nothing is bought before the confirmation";
    ASSERT_TRUE(TopNamed("PopupConfirmItemPurchase")->okButton->Click());

    ASSERT_TRUE(RunUntil([] { return State() == GameState::Play && Top<PopupActiveItemScene>() == nullptr; }, 400))
        << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.itemPurchaseRequests, 1);
    EXPECT_EQ(stats.itemsBought, 1);
    EXPECT_EQ(stats.itemUseRequests, 1);
    EXPECT_EQ(stats.itemsUsed, 1);
    // The purchase's transaction is the server's: the client confirms none.
    ASSERT_EQ(stats.issuedTransactions.size(), 1u);
    RunUntil([] { return false; }, 40);
    EXPECT_TRUE(server->Game()->Stats().settledTransactions.empty());
    EXPECT_EQ(My()->diamonds.Value(), 40);
    EXPECT_EQ(My()->GetItemQuantity(proto::ITEM_CODE_ONE_BLOCK_DEL), 0) << "bought one, used one";
    EXPECT_EQ(Global::Inst().PlayInfo()->usedItemCounts[proto::ITEM_CODE_ONE_BLOCK_DEL], 1);
    EXPECT_TRUE(slot->IsUse());
    EXPECT_EQ(board->gameLogic.GetNumOfVirusesInMap(), viruses - 1) << "the tapped virus broke";
}

// ---- The pause menu: restart reopens the ready popup, main the lobby ----

struct PauseRow {
    const char* name;
    bool restart;
    friend void PrintTo(const PauseRow& row, std::ostream* os) { *os << row.name; }
};

class PauseMenuRoadTest : public StagePopupsRoadTest, public ::testing::WithParamInterface<PauseRow> {};

TEST_P(PauseMenuRoadTest, TheGiveUpLeavesTheRoom) {
    const PauseRow& row = GetParam();
    ASSERT_TRUE(PlayUntilPlayThenStop());
    PuxsPanelPlay* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->btnPause && panel->btnPause->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupPauseMenu>() != nullptr; }, 200)) << All();
    EXPECT_EQ(State(), GameState::Pause);
    EXPECT_EQ(Top<PopupPauseMenu>()->PrevState(), GameState::Play);
    EXPECT_TRUE(RunUntil([&] { return server->Game()->Stats().pauseSignals >= 1; }, 100)) << "GamePause {true}";
    EXPECT_EQ(server->Game()->Stats().gameEndSignals, 0);

    PopupPauseMenu* menu = Top<PopupPauseMenu>();
    engine::Button* button = row.restart ? menu->btnRestart.Get() : menu->btnMain.Get();
    ASSERT_TRUE(button && button->Click());
    // Main waits for the leave behind the full indicator; restart shows none.
    ASSERT_EQ(Global::Inst().Indicator().IsShow(), !row.restart);
    if (!row.restart) {
        const auto* shown = dynamic_cast<const Indicator*>(Global::Inst().Indicator().indicator());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->indicatorType, INDICATOR_TYPE::FULL);
    }
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().roomsLeft == 1; }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().gameEndSignals, 1) << "the give-up";
    if (row.restart) {
        ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 400)) << All();
        EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::PuxsGameScene);
        EXPECT_EQ(Count("popup shown PopupStageReady"), 2) << All();
        // Start again: a new room and Play.
        ASSERT_TRUE(RunUntil([&] { return PressStart(); }, 200)) << All();
        ASSERT_TRUE(RunUntil([] { return State() == GameState::Play; }, 4000)) << All();
        EXPECT_EQ(server->Game()->Stats().singleRooms, 2);
        EXPECT_EQ(Global::Inst().PlayInfo()->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
    } else {
        EXPECT_EQ(Global::Inst().PlayInfo()->gameEndType.Value(), proto::GAME_END_TYPE_GIVEUP);
        ASSERT_TRUE(RunUntil([&] { return Count("scene LobbyScene") == 2; }, 2000)) << All();
        EXPECT_EQ(Top<PopupStageReady>(), nullptr);
        EXPECT_EQ(server->Game()->Stats().singleRooms, 1);
    }
    EXPECT_EQ(Count("popup shown PopupMsgErrorBox"), 0) << All();
}

INSTANTIATE_TEST_SUITE_P(Rows, PauseMenuRoadTest,
                         ::testing::Values(PauseRow{"Restart", true}, PauseRow{"Main", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
