// The league treasure box of the versus lobby in the running client, over
// the development server, as a player goes through it: a host whose box is
// full enters the versus lobby, taps the box open, waits out the preview and
// the shuffle, taps boxes until no pick is left and taps OK; the keys are
// spent, the rewards granted and the box cools down. A server error on a
// pick shows its error box, whose OK closes the pick. The first medal's tip
// shows the medal and plays its sound, again from a tap on the medal. The
// cool time's reset confirmation takes its price from the server's state
// push, and closes when that push carries an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/resources/SpriteResource.h"
#include "assets/sound/SoundManager.h"
#include "client/ClientAssembly.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "shop/screens/PopupConfirmPurchase_MultiCooltime.h"
#include "ui/widgets/icons/UiResources.h"
#include "versus/league/PopupMultiMedalGainRootTip.h"
#include "versus/league/PuxmTreasureBox.h"
#include "versus/league/PuxmTreasureBoxReward.h"
#include "versus/lobby/PuxmMainScene.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

class VersusBoxRoadTest : public DevServerRoadFixture {
protected:
    static constexpr const char* kMedalSound = "SOUND_MAIN_PUXM.Gain_Doctor_Medal";
    // The game time `key` last played at (-1: never).
    static double PlayedAt(const std::string& key) {
        const auto& played = SoundManager::Inst()->soundPanel()->lastPlayedTime();
        const auto at = played.find(key);
        return at == played.end() ? -1.0 : at->second;
    }
    // A player of league 1 (a box of 4 keys, 3 picks, 6 candidates) with
    // the box full, in the world lobby with the test as the player.
    void StartWithAFullBox(test::DevGameServerScript script, std::int32_t diamonds = 0) {
        script.editLogin = ClearedFirstStage;
        script.leagueBoxStartKeys = 4;
        script.editNewPlayer = [diamonds](devgame::GameLoginRes& player) {
            player.mutable_progressstate()->mutable_multiprogressstate()->set_leaguegrade(1);
            player.mutable_propertydata()->set_diamonds(diamonds);
            player.mutable_propertydata()->set_freediamonds(diamonds);
        };
        server->Game()->SetScript(std::move(script));
        StartHost();
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    }
    static GlobalMyInfo& Me() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    static PuxmTreasureBox* Box() { return engine::FindObjectOfType<PuxmTreasureBox>(); }
    static PuxmTreasureBoxReward* Pick() {
        PuxmTreasureBox* box = Box();
        return box ? box->boxReward.Get() : nullptr;
    }
    static bool PickShown() { return Pick() != nullptr && Pick()->gameObject().activeInHierarchy(); }
    bool Tap(engine::Button* button) {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        return button != nullptr && button->Click();
    }
    // The first closed box a player can tap.
    static engine::Button* TappableBox() {
        PuxmTreasureBoxReward* pick = Pick();
        if (pick == nullptr) return nullptr;
        for (const auto& slot : pick->Items()) {
            engine::Button* button = slot ? slot->btnBox.Get() : nullptr;
            if (button && button->IsInteractable()) return button;
        }
        return nullptr;
    }
    // Into the versus lobby, the box's state received and the box openable.
    ::testing::AssertionResult EnterWithTheBoxOpenable() {
        auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
        if (!menu || !Tap(menu->btnMulti)) return ::testing::AssertionFailure() << "no versus button\n" << All();
        if (!RunUntil([] {
                PuxmTreasureBox* box = Box();
                return box && box->btnOpenBox && box->btnOpenBox->IsInteractable() &&
                       !Global::Inst().Indicator().IsShow();
            })) {
            return ::testing::AssertionFailure() << "the box did not become openable\n" << All();
        }
        return ::testing::AssertionSuccess();
    }
    // A tap per pick until OK shows.
    ::testing::AssertionResult PickUntilOk() {
        for (int tap = 0; tap < 9 && !Pick()->objBtn->activeSelf(); ++tap) {
            engine::Button* box = TappableBox();
            const int picked = server->Game()->Stats().leagueBoxPicked;
            if (!Tap(box)) return ::testing::AssertionFailure() << "no box took the tap\n" << All();
            if (!RunUntil([&] { return server->Game()->Stats().leagueBoxPicked > picked; }, 400)) {
                return ::testing::AssertionFailure() << "the pick was not answered\n" << All();
            }
            RunUntil([] { return false; }, 3);
        }
        if (!Pick()->objBtn->activeSelf()) return ::testing::AssertionFailure() << "no OK\n" << All();
        return ::testing::AssertionSuccess();
    }
    static PopupConfirmPurchase_MultiCooltime* Confirm() { return Top<PopupConfirmPurchase_MultiCooltime>(); }
    // Taps the box open and waits out the preview and the shuffle.
    ::testing::AssertionResult OpenAndWaitForTheBoxes() {
        if (!Tap(Box()->btnOpenBox.Get())) return ::testing::AssertionFailure() << "the open button took no tap";
        if (!RunUntil([] { return PickShown(); }, 400)) return ::testing::AssertionFailure() << "no pick\n" << All();
        if (!RunUntil([] { return Pick()->IsDramaOver() && TappableBox() != nullptr; },
                      static_cast<int>(8.0 / frameLength))) {
            return ::testing::AssertionFailure() << "the boxes never took taps (drama over " << Pick()->IsDramaOver()
                                                 << ", " << Pick()->Items().size() << " slots)\n" << All();
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(VersusBoxRoadTest, AFullBoxOpensThePicksAreTappedAndOkClosesIt) {
    StartWithAFullBox({});
    ASSERT_TRUE(EnterWithTheBoxOpenable());
    EXPECT_EQ(Me().leagueBoxData.currentLeagueKey, 4);
    const std::int32_t coinsBefore = Me().coins.Value();
    ASSERT_TRUE(OpenAndWaitForTheBoxes());
    EXPECT_EQ(server->Game()->Stats().leagueBoxOpened, 1);
    EXPECT_EQ(Global::Inst().PlayInfo()->TreasureBoxRewardCount.Value(), 3);

    ASSERT_TRUE(PickUntilOk());
    EXPECT_EQ(server->Game()->Stats().leagueBoxPicked, 3);
    EXPECT_EQ(Global::Inst().PlayInfo()->TreasureBoxRewardCount.Value(), 0);
    int shown = 0;
    for (std::int32_t slot = 0; slot < 9; ++slot) shown += Pick()->RewardAt(slot) != nullptr ? 1 : 0;
    EXPECT_EQ(shown, 3);

    const int states = server->Game()->Stats().leagueBoxStates;
    ASSERT_TRUE(Tap(Pick()->btnOk.Get()));
    EXPECT_FALSE(PickShown());
    ASSERT_TRUE(RunUntil([&] {
        return server->Game()->Stats().leagueBoxStates > states &&
               Box()->BoxState() == PuxmTreasureBox::BOX_STATE::COOL_TIME;
    }, 400)) << All();
    EXPECT_EQ(Me().leagueBoxData.currentLeagueKey, 0);
    EXPECT_FALSE(Box()->btnOpenBox->IsInteractable());
    EXPECT_TRUE(Box()->objNormalCooltime->activeSelf() || Box()->objEventCooltime->activeSelf());
    EXPECT_GE(Me().coins.Value(), coinsBefore) << "coin rewards reach the wallet";
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();

    // The opening's blocker is down again: the back key closes a popup the
    // picks left open (the first medal's tip), then leaves the lobby.
    EXPECT_FALSE(Box()->objNoTouchPanel->activeSelf());
    const auto inWorldLobby = [] { return Global::Inst().Scene().CurrentScene() == SCENE_TYPE::LobbyScene; };
    for (int press = 0; press < 3 && !inWorldLobby(); ++press) {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        const bool popupOpen = PopupManager::GetInstance()->GetCurrentPopupHandle() != nullptr;
        engine::Engine::Instance().input().InjectBackKey();
        RunUntil(inWorldLobby, popupOpen ? 30 : 600);
        if (popupOpen) {
            EXPECT_FALSE(inWorldLobby()) << "a back key that closes a popup stays in the lobby";
        }
    }
    ASSERT_TRUE(inWorldLobby()) << All();
}

// The first medal picked opens the medal tip over the box, with the medal's
// picture and its sound; closed, a tap on the revealed medal opens it again
// and the sound plays again; the back key closes it.
TEST_F(VersusBoxRoadTest, TheMedalTipShowsTheMedalAndPlaysItsSoundFromThePickAndFromTheRevealedMedal) {
    StartWithAFullBox({});
    ASSERT_TRUE(EnterWithTheBoxOpenable());
    ASSERT_TRUE(OpenAndWaitForTheBoxes());
    const double opened = engine::Engine::Instance().time().time();
    ASSERT_TRUE(PickUntilOk());
    std::int32_t medalSlot = -1;
    for (std::int32_t slot = 0; slot < 9 && medalSlot < 0; ++slot) {
        const proto::RewardData* reward = Pick()->RewardAt(slot);
        if (reward != nullptr && reward->itemtype() == proto::ITEM_TYPE_DOCTOR_MEDAL) medalSlot = slot;
    }
    ASSERT_GE(medalSlot, 0) << "the sample box gives a medal among its picks\n" << All();

    ASSERT_TRUE(RunUntil([] { return Top<PopupMultiMedalGainRootTip>() != nullptr; }, 400)) << All();
    PopupMultiMedalGainRootTip* tip = Top<PopupMultiMedalGainRootTip>();
    ASSERT_TRUE(tip->imgMedal) << "the tip has its medal picture";
    EXPECT_TRUE(tip->imgMedal->gameObject().activeInHierarchy());
    const std::string medal = UiResources::Sprites()->GetGoodsIcon(proto::ITEM_TYPE_DOCTOR_MEDAL).name();
    EXPECT_FALSE(medal.empty());
    EXPECT_EQ(tip->imgMedal->sprite.name(), medal);
    EXPECT_GE(PlayedAt(kMedalSound), opened) << "the tip plays the medal sound";

    ASSERT_TRUE(Tap(tip->okButton.Get()));
    ASSERT_TRUE(RunUntil([] { return Top<PopupMultiMedalGainRootTip>() == nullptr; }, 200)) << All();
    const double closed = engine::Engine::Instance().time().time();
    ASSERT_TRUE(Tap(Pick()->Items()[static_cast<std::size_t>(medalSlot)]->btnItemIcon.Get()));
    ASSERT_TRUE(RunUntil([] { return Top<PopupMultiMedalGainRootTip>() != nullptr; }, 200)) << All();
    tip = Top<PopupMultiMedalGainRootTip>();
    EXPECT_TRUE(tip->imgMedal->gameObject().activeInHierarchy());
    EXPECT_EQ(tip->imgMedal->sprite.name(), medal);
    EXPECT_GT(PlayedAt(kMedalSound), closed) << "the sound plays at every showing";

    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMultiMedalGainRootTip>() == nullptr; }, 200)) << All();
    EXPECT_EQ(Global::Inst().Scene().CurrentScene(), SCENE_TYPE::PuxmMainScene) << "still in the versus lobby";
}

TEST_F(VersusBoxRoadTest, TheCoolTimeResetConfirmationTakesItsPriceFromTheStatePushAndClosesOnAnError) {
    // The reset is offered and the player holds enough diamonds for it.
    EditMasterTable("table-14.json", [](nlohmann::json& json) {
        json["systemBaseData"]["leagueBoxCooltimeResetEnable"] = true;
    });
    server.reset();
    server.emplace(serverOptions);
    ASSERT_TRUE(server->Start());
    test::DevGameServerScript script;
    script.leagueBoxResetCost = 40;
    script.leagueBoxResetsPerDay = 3;
    StartWithAFullBox(script, 100);
    ASSERT_TRUE(EnterWithTheBoxOpenable());
    ASSERT_TRUE(OpenAndWaitForTheBoxes());
    ASSERT_TRUE(PickUntilOk());
    ASSERT_TRUE(Tap(Pick()->btnOk.Get()));
    ASSERT_TRUE(RunUntil([] {
        return Box()->BoxState() == PuxmTreasureBox::BOX_STATE::COOL_TIME && Box()->btnNormalCost &&
               Box()->btnNormalCost->gameObject().activeInHierarchy();
    }, 400)) << All();

    const int states = server->Game()->Stats().leagueBoxStates;
    ASSERT_TRUE(Tap(Box()->btnNormalCost.Get()));
    ASSERT_TRUE(RunUntil([] { return Confirm() != nullptr && !Confirm()->IsPending(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().leagueBoxStates, states + 1) << "the state asked for once, one way";
    EXPECT_EQ(Confirm()->textFixedPriceValue->text, "40");
    EXPECT_EQ(Confirm()->textPayAfterPurchase->text, std::to_string(Me().diamonds.Value() - 40)) << "the diamonds held less the price";
    EXPECT_NE(Confirm()->txtRemainingResetCount->text.find('3'), std::string::npos)
        << Confirm()->txtRemainingResetCount->text;
    EXPECT_GT(Confirm()->CooltimeLeft().count(), 0);

    // The back key closes it; with the server failing the state, the next
    // one is force-closed and the box's error shows.
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Confirm() == nullptr; }, 100)) << All();
    script = server->Game()->Script();
    script.leagueBoxStateError = devgame::INTERNAL_SERVER_ERROR;
    server->Game()->SetScript(script);
    ASSERT_TRUE(Tap(Box()->btnNormalCost.Get()));
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(PopupManager::GetInstance()->GetActivePopup<PopupConfirmPurchase_MultiCooltime>(), nullptr);
    EXPECT_EQ(Top<PopupMsgErrorBox>()->errorCode(), proto::INTERNAL_SERVER_ERROR);
}

TEST_F(VersusBoxRoadTest, AServerErrorOnAPickShowsTheErrorBoxAndItsOkClosesThePick) {
    test::DevGameServerScript script;
    script.leagueBoxSelectError = devgame::INTERNAL_SERVER_ERROR;
    StartWithAFullBox(script);
    ASSERT_TRUE(EnterWithTheBoxOpenable());
    ASSERT_TRUE(OpenAndWaitForTheBoxes());
    ASSERT_TRUE(Tap(TappableBox()));
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(Top<PopupMsgErrorBox>()->errorCode(), proto::INTERNAL_SERVER_ERROR);
    EXPECT_TRUE(PickShown());
    const int states = server->Game()->Stats().leagueBoxStates;
    ASSERT_TRUE(Tap(Top<PopupMsgErrorBox>()->okButton.Get()));
    ASSERT_TRUE(RunUntil([] { return !PickShown() && Top<PopupMsgErrorBox>() == nullptr; }, 400)) << All();
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().leagueBoxStates > states; }, 400)) << All();
}

}  // namespace
}  // namespace tavor
