// The scout screen in the running client, over the development server: the
// lobby's scout button opens it with the server's prices and banner, a
// diamond draw is confirmed and paid, its items shown and closed, the back
// key leaves; the ticket drawn pays a second draw, whose confirmation shows
// the rates, and its character is shown and closed; a link cut after the
// draw is asked again once after the relogin; a costume ticket drawn
// dresses the doctor picked; a draw the server refuses leaves the screen
// usable with its message.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "characters/scout/ScoutPopup.h"
#include "characters/scout/info/PopupScoutInfo.h"
#include "client/wiring/ClientLooks.h"
#include "engine/Engine.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

class ScoutRoadTest : public DevServerRoadFixture {
protected:
    // A player past the first stage with 100 diamonds, in the lobby.
    void EnterTheLobby(test::DevGameServerScript script = {}) {
        if (!script.editLogin) script.editLogin = ClearedFirstStage;
        script.scoutBannerUrl = server->ScoutBannerUrl();
        server->Game()->SetScript(script);
        test::devgame::UserPropertyData wallet;
        wallet.set_diamonds(100);
        wallet.set_freediamonds(100);
        server->Game()->SetWallets(wallet);
        StartHost();
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
        ASSERT_TRUE(RunUntil([] { return NavigationBar() != nullptr; }, 400)) << All();
    }
    ScoutPopup* OpenScout() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        auto* menu = engine::Engine::Instance().FindObjectOfType<LobbyBottomMenu>();
        EXPECT_TRUE(menu && menu->btnScout && menu->btnScout->Click()) << All();
        EXPECT_TRUE(RunUntil([] { return Top<ScoutPopup>() && Top<ScoutPopup>()->IsInitialised(); }, 600)) << All();
        // The appear animation holds the touch blocker a moment.
        EXPECT_TRUE(RunUntil([] { return !Top<ScoutPopup>()->touchBlocker->activeSelf(); }, 200)) << All();
        return Top<ScoutPopup>();
    }
    // The diamond button, then the confirmation's purchase button.
    void DrawWithDiamonds(ScoutPopup& scout) {
        ASSERT_TRUE(scout.btnScout[1]->Click()) << All();
        ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
        ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->okButton->Click());
    }
    // Closes the result view on screen with its OK button.
    void CloseResult(ScoutResultBase& view) {
        RunUntil([] { return false; }, 2);  // the view's button listens from its start
        ASSERT_TRUE(view.btnOk->Click()) << All();
        ASSERT_TRUE(RunUntil([this] { return Logged("scout: result closed"); }, 100)) << All();
    }
    static ScoutState State() { return Global::Inst().PlayInfo()->scoutState; }
    static GlobalMyInfo& My() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
};

TEST_F(ScoutRoadTest, ADiamondDrawsTicketPaysASecondDrawWhoseConfirmationShowsTheRates) {
    EnterTheLobby();
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    EXPECT_TRUE(Logged("scout: prices coin 1000 diamond 30 medal 5")) << All();
    EXPECT_EQ(My().Location().Value(), proto::SCOUT);
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: banner Scout_Banner"); }, 400)) << All();
    EXPECT_TRUE(scout->goBanner->activeSelf());
    EXPECT_EQ(scout->bannerImage->texture.width(), 1) << "the server's picture";
    EXPECT_TRUE(scout->btnScout[1]->gameObject().activeSelf()) << "no ticket: the diamond button";
    EXPECT_FALSE(scout->btnScout[2]->gameObject().activeSelf());
    EXPECT_FALSE(scout->btnScout[0]->gameObject().activeSelf()) << "coins short: no coin button";

    DrawWithDiamonds(*scout);
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: result items 2"); }, 400)) << All();
    EXPECT_EQ(My().diamonds.Value(), 70);
    EXPECT_TRUE(Logged("\"L_MRSN\":\"U_GACHA\"")) << "the spend goes to analytics\n" << All();
    ScoutResultItem* items = scout->scoutResult->scoutResultItem;
    ASSERT_TRUE(items->gameObject().activeInHierarchy());
    ASSERT_GE(items->Icons().size(), 2u);
    EXPECT_EQ(items->Icons()[0]->textItemCount->text, "X1");
    EXPECT_EQ(My().GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL), 1) << "the drawn ticket";
    EXPECT_EQ(State(), ScoutState::Result);
    ASSERT_NO_FATAL_FAILURE(CloseResult(*items));
    EXPECT_EQ(State(), ScoutState::Idle);

    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
    EXPECT_NE(My().Location().Value(), proto::SCOUT);

    // Back again: the ticket held replaces the diamond button.
    scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    ASSERT_TRUE(scout->btnScout[2]->gameObject().activeSelf()) << All();
    EXPECT_FALSE(scout->btnScout[1]->gameObject().activeSelf());
    ASSERT_TRUE(scout->btnScout[2]->Click()) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->btnDetail->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupScoutInfo>() != nullptr; }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().scoutRateRequests, std::vector<std::int32_t>{proto::SCOUT_TYPE_BASIS});
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    ASSERT_TRUE(Top<PopupScoutInfo>()->exitButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->okButton->Click());

    ASSERT_TRUE(RunUntil([this] { return Logged("scout: result character 2"); }, 400)) << All();
    ScoutResultCharacter* character = scout->scoutResult->scoutResultCharacter;
    ASSERT_TRUE(character->gameObject().activeInHierarchy());
    EXPECT_EQ(scout->scoutResult->CharacterData().rankUpGauge, 50) << "a duplicate fills its gauge";
    EXPECT_EQ(My().GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL), 0);
    ASSERT_NO_FATAL_FAILURE(CloseResult(*character));
    EXPECT_EQ(State(), ScoutState::Idle);
    EXPECT_EQ(My().GetCharacterInfo(proto::CHARACTER_CODE_DR_02)->data.rankupgauge(), 50);
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 2);
    EXPECT_EQ(server->Game()->Stats().scoutPayTypes, (std::vector<std::int32_t>{2, 4}));

    ASSERT_TRUE(scout->btnBack->Click());
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
}

TEST_F(ScoutRoadTest, ADrawWhoseLinkDropsIsAskedAgainOnceAfterTheRelogin) {
    test::DevGameServerScript script;
    script.cutAfterScoutReq = true;
    EnterTheLobby(script);
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    DrawWithDiamonds(*scout);
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: draw asked again"); }, 2000)) << All();
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: result items 2"); }, 1000)) << All();
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 1) << "the draw itself was never sent twice";
    EXPECT_EQ(server->Game()->Stats().scoutRetries, 1);
    EXPECT_EQ(server->Game()->Stats().scoutPayTypes.size(), 1u);
    EXPECT_EQ(My().diamonds.Value(), 70);
}

TEST_F(ScoutRoadTest, ACostumeTicketDrawnDressesTheDoctorPickedFromThePicker) {
    test::DevGameServerScript script;
    // The doctor without any costume is the only one the picker offers.
    script.editLogin = [](test::devgame::GameLoginRes& res) {
        ClearedFirstStage(res);
        res.mutable_ownedcharacters()->mutable_charactercostumemap()->erase(test::devgame::CHARACTER_CODE_DR_19);
    };
    EnterTheLobby(script);
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    // The sample prizes in turn: items, a character, items with a costume ticket.
    for (int draw = 1; draw <= 3; ++draw) {
        SCOPED_TRACE(draw);
        engine::Button* pay = scout->btnScout[2]->gameObject().activeSelf() ? scout->btnScout[2].Get()
                                                                             : scout->btnScout[1].Get();
        ASSERT_TRUE(pay->Click()) << All();
        ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
        ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->okButton->Click());
        ASSERT_TRUE(RunUntil([] { return State() == ScoutState::Result; }, 400)) << All();
        if (draw == 3) break;
        ScoutResult& result = *scout->scoutResult;
        ScoutResultBase* view = result.scoutResultItem->gameObject().activeSelf()
                                    ? static_cast<ScoutResultBase*>(result.scoutResultItem)
                                    : result.scoutResultCharacter;
        ASSERT_NO_FATAL_FAILURE(CloseResult(*view));
    }
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 3);
    ScoutCostumeTicket* picker = scout->costumeTicket.Get();
    ASSERT_TRUE(picker->gameObject().activeInHierarchy()) << All();
    ASSERT_EQ(picker->costumeList->Characters().size(), 1u);
    EXPECT_EQ(picker->costumeList->Characters()[0].charactercode(), proto::CHARACTER_CODE_DR_19);
    EXPECT_EQ(My().GetItemQuantity(proto::ITEM_CODE_GACHA_RARE_TICKET), 1) << "the drawn ticket";

    PuxGameCharacterCard* card = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto* row : engine::Engine::Instance().FindObjectsOfType<ScoutCostumeTicketSlotView>()) {
                if (row->gameObject().activeInHierarchy() && row->gameObject().name() == "ScoutCotumeCell_0") {
                    card = row->characterCard[0];
                }
            }
            return card != nullptr;
        },
        100))
        << All();
    RunUntil([] { return false; }, 2);  // the card's button listens from its start
    ASSERT_TRUE(card->btnCard && card->btnCard->Click()) << All();
    ASSERT_TRUE(RunUntil([&] { return !picker->gameObject().activeSelf(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().costumePicks, std::vector<std::int32_t>{proto::CHARACTER_CODE_DR_19});
    EXPECT_TRUE(picker->resultCostume->gameObject().activeInHierarchy());
    EXPECT_EQ(My().GetItemQuantity(proto::ITEM_CODE_GACHA_RARE_TICKET), 0);
    EXPECT_TRUE(Logged("\"L_TAG\":\"K_TICKET\"")) << "the spend goes to analytics\n" << All();
    RunUntil([] { return false; }, 2);  // the view's button listens from its start
    ASSERT_TRUE(picker->resultCostume->btnOk->Click());
    EXPECT_FALSE(picker->resultCostume->gameObject().activeSelf());
    EXPECT_TRUE(My().HasCostume(proto::CHARACTER_CODE_DR_19));
}

TEST_F(ScoutRoadTest, ADrawTheServerRefusesShowsItsMessageAndLeavesTheScreenUsable) {
    test::DevGameServerScript script;
    script.answerFirst = [](test::LoopbackFramePeer& peer, test::LoopbackFramePeer::ConnectionId id,
                            const Skarn::Network::InternalPacket& frame) {
        if (!test::frames::Is<test::devgame::ScoutReq>(frame)) return false;
        test::devgame::ScoutRes1_2 refused;
        refused.set_error(test::devgame::OWNED_ALL_CHARACTERS_ARE_MAX_LEVEL);
        refused.mutable_propertydata()->set_diamonds(100);
        refused.mutable_propertydata()->set_freediamonds(100);
        peer.Reply(id, frame, refused);
        return true;
    };
    EnterTheLobby(script);
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    DrawWithDiamonds(*scout);
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(State(), ScoutState::Idle);
    EXPECT_TRUE(Logged("scout: draw ended without a result")) << All();
    ASSERT_TRUE(Top<PopupMsgBox>()->okButton && Top<PopupMsgBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() != nullptr; }, 200)) << All();
    EXPECT_FALSE(scout->touchBlocker->activeSelf());
    EXPECT_TRUE(scout->btnScout[1]->interactable);
    ASSERT_TRUE(scout->btnBack->Click());
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 0);
}

}  // namespace
}  // namespace tavor
