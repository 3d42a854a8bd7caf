// A friend battle in the running client, over the development server: the
// versus lobby's friend-battle button opens the challenge popup on the
// server's connected friends (one free, one busy), a challenge to the free
// one goes out and the server's outcome takes the player into the named
// "friendbattle" room and the versus game scene; a refused outcome shows the
// error box and its close gives the choosing look back; a withdrawal by the
// cancel button and the back key's exit both tell the server.
//
// Then two players: this process's host waits in the lobby as the friend and
// a second host program (a child) challenges it from the versus lobby. An
// accepted challenge is played to its end in the versus game and both leave
// the result for the versus lobby; a declined or unanswered one ends on the
// notice box.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "VersusChildHost.h"
#include "VersusPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "client/RootParts.h"
#include "client/versus/VersusLobbySceneBuilder.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/native/YlemNativeStandIn.h"
#include "sdk/login/AuthenticationController.h"
#include "social/links/SocialZinnet.h"
#include "app/stores/GlobalFriend.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "social/popups/battle/PopupFriendBattle.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

class FriendBattleRoadTest : public DevServerRoadFixture {
protected:
    void Guard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    static bool Shown(const engine::Ref<engine::Button>& button) {
        return button && button->gameObject().activeInHierarchy();
    }
    static GlobalPlayInfo& Play() { return *Global::Inst().PlayInfo(); }

    // The versus lobby, then the challenge popup with the server's list.
    PopupFriendBattle* OpenChallenges(std::optional<std::int32_t> outcome = 0) {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        script.friendBattleOutcome = outcome;
        server->Game()->SetScript(script);
        StartHost();
        ReachTheLobbyAsThePlayer();
        auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
        if (menu == nullptr || !menu->btnMulti) return nullptr;
        Guard();
        menu->btnMulti->Click();
        RunUntil([] {
            auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();
            return area != nullptr && Shown(area->btnFriendBattle) && Shown(area->btnRanking);
        }, 400);
        auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();
        if (area == nullptr) return nullptr;
        Guard();
        area->btnFriendBattle->Click();
        RunUntil([] {
            PopupFriendBattle* popup = Top<PopupFriendBattle>();
            return popup != nullptr && popup->ConnectedFriends().size() == 2;
        }, 400);
        return Top<PopupFriendBattle>();
    }

    FriendBattleSlotView* Row(PopupFriendBattle& popup, int index) {
        engine::GameObject* view = popup.friendBattleList->scroller->ViewOf(index);
        return view ? view->GetComponent<FriendBattleSlotView>() : nullptr;
    }
};

TEST_F(FriendBattleRoadTest, AChallengeToTheFreeFriendEntersTheNamedRoomAndTheVersusScene) {
    PopupFriendBattle* popup = OpenChallenges();
    ASSERT_NE(popup, nullptr) << All();
    EXPECT_GE(server->Game()->Stats().connectedFriendLists, 1);
    FriendBattleSlotView* ren = Row(*popup, 0);
    FriendBattleSlotView* mika = Row(*popup, 1);
    ASSERT_TRUE(ren && mika) << All();
    EXPECT_EQ(ren->Data().nickname(), "Ren");
    EXPECT_TRUE(ren->btnMatch->interactable);
    EXPECT_FALSE(mika->btnMatch->interactable) << "busy";

    const int roomsBefore = server->Game()->Stats().namedRooms;
    ASSERT_TRUE(ren->btnMatch->Click());
    ASSERT_TRUE(RunUntil([&] { return Logged("scene PuxmGameScene"); }, 600)) << All();
    EXPECT_EQ(server->Game()->Stats().friendBattleChallenges, (std::vector<std::int64_t>{9002}));
    EXPECT_EQ(server->Game()->Stats().namedRooms, roomsBefore + 1);
    EXPECT_TRUE(Play().isFriendBattle);
}

TEST_F(FriendBattleRoadTest, ARefusedOutcomeShowsTheErrorBoxAndItsCloseGivesTheChoiceBack) {
    PopupFriendBattle* popup = OpenChallenges(test::devgame::NOT_FRIEND_BATTLE_MATCHING_USER);
    ASSERT_NE(popup, nullptr) << All();
    const int listsBefore = server->Game()->Stats().connectedFriendLists;
    ASSERT_TRUE(Row(*popup, 0)->btnMatch->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(Play().fbState.Value(), FRIEND_BATTLE_STATE::MatchingWait);
    Guard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendBattle>() != nullptr; }, 100)) << All();
    ASSERT_TRUE(RunUntil([&] { return Play().fbState.Value() == FRIEND_BATTLE_STATE::None; }, 100)) << All();
    EXPECT_TRUE(Shown(popup->btnReload));
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().connectedFriendLists > listsBefore; }, 400)) << All();
    EXPECT_FALSE(Logged("scene PuxmGameScene"));
}

TEST_F(FriendBattleRoadTest, TheCancelButtonAndTheBackKeyWithdrawTheChallenge) {
    // An outcome that never comes: the challenge waits until withdrawn.
    PopupFriendBattle* popup = OpenChallenges(std::nullopt);
    ASSERT_NE(popup, nullptr) << All();
    ASSERT_TRUE(Row(*popup, 0)->btnMatch->Click());
    ASSERT_TRUE(RunUntil([&] { return Shown(popup->btnCancel) && Top<PopupFriendBattle>() != nullptr; }, 100)) << All();
    ASSERT_TRUE(popup->btnCancel->Click());
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().friendBattleCancels == 1; }, 200)) << All();
    EXPECT_EQ(Play().fbState.Value(), FRIEND_BATTLE_STATE::None);

    ASSERT_TRUE(RunUntil([&] { return Row(*popup, 0) != nullptr && Shown(Row(*popup, 0)->btnMatch); }, 400)) << All();
    ASSERT_TRUE(Row(*popup, 0)->btnMatch->Click());
    ASSERT_TRUE(RunUntil([&] { return Top<PopupFriendBattle>() != nullptr; }, 100)) << All();
    Guard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendBattle>() == nullptr && OpenPopups() == 0; }, 200)) << All();
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().friendBattleCancels == 2; }, 200)) << All();
    EXPECT_EQ(server->Game()->Stats().friendBattleChallenges.size(), 2u);
    EXPECT_FALSE(Logged("scene PuxmGameScene"));
}

// The friend in this process, the challenger a child host.
class FriendBattleMatchRoadTest : public DevServerRoadFixture {
protected:
    static constexpr const char* kImpossible = "The battle cannot start right now. Please try again later.";

    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 20;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }

    // This host in the lobby, answering as `kind` asks, with an invitation
    // unanswered after `answerMs` on the server; true once it waits.
    bool WaitAsTheFriend(FriendBattleRole::Kind kind, std::int64_t answerMs) {
        test::DevGameServerScript script = server->Game()->Script();
        script.friendBattleAnswerMilliseconds = answerMs;
        server->Game()->SetScript(script);
        StartHost([kind](ClientHostOptions& o) {
            o.versus = true;
            o.friendBattle = FriendBattleRole{kind, 0};
        });
        return host->Versus() != nullptr &&
               RunOnTheClock([this] { return Logged("friend battle: waiting as user "); }, 60);
    }

    ChildHost Challenger() {
        const GlobalMyInfo* info = root_parts::MyInfo();
        const std::int64_t me = info ? info->UserNo() : 0;
        return ChildHost({"--settings", serverOptions.settingsFile.string(), "--friend-battle",
                          "challenge:" + std::to_string(me), "--data", OtherData().string(), "--frames", "0",
                          "--realtime", "--quiet"},
                         folder / "other.out");
    }
    std::filesystem::path OtherData() const { return folder / "other"; }
    std::string OtherLog() const { return ReadFile(OtherData() / "tavor.log"); }
    static bool Has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }
};

TEST_F(FriendBattleMatchRoadTest, AnAcceptedChallengeIsPlayedToItsEndAndBothPlayersReturnToTheVersusLobby) {
    ASSERT_TRUE(WaitAsTheFriend(FriendBattleRole::Kind::Accept, 30000)) << All();
    VersusPlayer* me = host->Versus();
    // The friend stands still, so the challenger's cleared viruses decide
    // the match whichever host runs faster.
    me->HoldPills();
    me->HoldSkills();
    ChildHost other = Challenger();
    ASSERT_TRUE(other.Spawned());
    ASSERT_TRUE(RunOnTheClock([&] { return me->Done(); }, 120)) << All();
    const int otherStatus = other.Wait(60);
    const std::string otherLog = OtherLog();
    ASSERT_EQ(otherStatus, 0) << ReadFile(folder / "other.out") << otherLog;

    // Both went from the room through the matching screen's ready signal to
    // play, the end, the result and the versus lobby.
    EXPECT_EQ(FirstOutOfOrder({"friend battle: invited by ", "friend battle: accepted", "scene PuxmGameScene",
                               "state CountDown", "state Play", "versus: ended", "versus result: shown (",
                               "versus: tapped the result's lobby button", "versus: back in the versus lobby"}),
              "")
        << All();
    for (const char* line : {"friend battle: tapped the friend-battle button", "friend battle: challenged ",
                             "scene PuxmGameScene", "state Play", "versus: ended", "versus result: shown (",
                             "versus: back in the versus lobby"}) {
        EXPECT_TRUE(Has(otherLog, line)) << line << "\n" << otherLog;
    }
    // One wins: the player who cleared viruses, against the one who stood still.
    EXPECT_TRUE(Logged("versus: result lose")) << All();
    EXPECT_TRUE(Has(otherLog, "versus: result win")) << otherLog;
    EXPECT_TRUE(me->Outcome() == "TimesUp" || me->Outcome() == "Finish") << me->Outcome();
    EXPECT_FALSE(Global::Inst().PlayInfo()->isFriendBattle);

    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.friendBattleInvites, 1);
    EXPECT_EQ(stats.friendBattleAnswers, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(stats.friendBattleMatches, 1);
    EXPECT_EQ(stats.versusReadySignals, 2);
    EXPECT_EQ(stats.versusStarts, 1);
    EXPECT_EQ(stats.versusEnds, 1);
    EXPECT_EQ(stats.versusDummyMatches, 0);
}

// A declined challenge and one the friend leaves unanswered both end on the
// notice box for the challenger (and, unanswered, for the friend too); no
// match is played.
struct UnmetChallenge {
    FriendBattleRole::Kind kind;
    const char* outcome;
    std::vector<std::int32_t> answers;
    int timeouts;
};

void PrintTo(const UnmetChallenge& c, std::ostream* os) { *os << c.outcome; }

class FriendBattleUnmetRoadTest : public FriendBattleMatchRoadTest,
                                  public ::testing::WithParamInterface<UnmetChallenge> {};

TEST_P(FriendBattleUnmetRoadTest, TheChallengerGetsTheNoticeBoxAndNoMatchIsPlayed) {
    const UnmetChallenge& c = GetParam();
    ASSERT_TRUE(WaitAsTheFriend(c.kind, 4000)) << All();
    VersusPlayer* me = host->Versus();
    ChildHost other = Challenger();
    ASSERT_TRUE(other.Spawned());
    ASSERT_TRUE(RunOnTheClock([&] { return me->Done(); }, 90)) << All();
    // The challenger's run wanted a match: it fails, naming the box.
    const int otherStatus = other.Wait(60);
    const std::string otherLog = OtherLog();
    EXPECT_NE(otherStatus, 0) << otherLog;
    EXPECT_TRUE(Has(otherLog, "friend battle: challenged ")) << otherLog;
    EXPECT_TRUE(Has(otherLog, std::string("friend battle: box ") + kImpossible)) << otherLog;
    EXPECT_FALSE(Has(otherLog, "scene PuxmGameScene")) << otherLog;

    EXPECT_EQ(me->Outcome(), c.outcome);
    EXPECT_TRUE(me->AnsweredAsAsked());
    EXPECT_TRUE(Logged("friend battle: invited by ")) << All();
    EXPECT_EQ(Logged(std::string("friend battle: box ") + kImpossible), c.timeouts == 1) << All();
    EXPECT_FALSE(Logged("scene PuxmGameScene")) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.friendBattleInvites, 1);
    EXPECT_EQ(stats.friendBattleAnswers, c.answers);
    EXPECT_EQ(stats.friendBattleTimeouts, c.timeouts);
    EXPECT_EQ(stats.friendBattleMatches, 0);
}

INSTANTIATE_TEST_SUITE_P(DeclinedOrUnanswered, FriendBattleUnmetRoadTest,
                         ::testing::Values(UnmetChallenge{FriendBattleRole::Kind::Decline, "declined", {1}, 0},
                                           UnmetChallenge{FriendBattleRole::Kind::Ignore, "unanswered", {}, 1}),
                         [](const ::testing::TestParamInfo<UnmetChallenge>& info) {
                             return std::string(info.param.outcome);
                         });

// A friend's picture on a versus player card in the running client: the
// messenger's cached picture once the messenger is linked, none from a
// network that is not linked or for a friend it does not know.
class FriendBattleCardPictureRoadTest : public MessengerRoadFixture {
};

TEST_F(FriendBattleCardPictureRoadTest, TheCardTakesAMessengerFriendsPictureOnlyWhileTheMessengerIsLinked) {
    YlemStandIn_SetAccount("zinnet-me", "zinnet-token");
    YlemStandIn_SetFriends(1200, 40);
    StartHost();
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    ASSERT_TRUE(ReachTheLobby()) << All();
    const PuxmMatchingUserData::Services card = LiveMatchingCardServices();
    ASSERT_TRUE(card.snsPictureUrl);
    EXPECT_EQ(card.snsPictureUrl(FriendshipType::ZINNET, "g10"), std::nullopt);

    social::SocialZinnet& zinnet = social::SocialZinnet::Inst();
    std::vector<ErrorCode> linked;
    zinnet.Login([&](ErrorCode code) { linked.push_back(code); });
    ASSERT_TRUE(RunUntil([&] { return !linked.empty(); }, 400)) << All();
    ASSERT_EQ(linked[0], ErrorCode::NONE);
    auto& friends = *dynamic_cast<GlobalFriend*>(Global::Inst().Friend());
    friends.VerifyGameServerLinkedZinnet(true, false);
    ASSERT_TRUE(RunUntil([&] { return friends.ZinnetFriendsCount == 1200; }, 600)) << All();
    const auto cached = zinnet.GetFriendInfo("g10");
    ASSERT_TRUE(cached);
    ASSERT_FALSE(cached->ProfileUrl.empty());

    EXPECT_EQ(card.snsPictureUrl(FriendshipType::ZINNET, "g10"), cached->ProfileUrl);
    EXPECT_EQ(card.snsPictureUrl(FriendshipType::FACEBOOK, "g10"), std::nullopt);
    EXPECT_EQ(card.snsPictureUrl(FriendshipType::ZINNET, "nobody"), std::nullopt);
}

}  // namespace
}  // namespace tavor
