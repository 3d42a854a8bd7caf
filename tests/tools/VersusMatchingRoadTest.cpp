// The versus lobby's matchmaking over the development server, as a player
// goes through it: the lobby's versus button opens the versus lobby, its
// battle button searches, the search is accepted and matched, and the
// match's cards and map (the test answers the search and pushes them as a
// pairing server would) lead 2.9 s of game time later into the versus game
// scene. Also the failures a player
// meets: a match without a readable map shows its error box and ends the
// search, a time-out's notice ends it once confirmed, and the back key
// cancels a search and then returns to the world lobby. And the lobby's
// start: each visit asks once for the league adjustment; a scripted season
// change shows its popup, counts its figures, and the lobby goes on after
// its OK.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "Multi.pb.h"
#include "TapPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "base.pb.h"
#include "client/ClientAssembly.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "support/StageMapBuilder.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "versus/league/LeagueChange2.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmMainScene.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;
namespace wire = com::velgrin::skarn::common::protocol;

class VersusMatchingRoadTest : public DevServerRoadFixture {
protected:
    // The connection and user that started matchmaking, for the test's push.
    struct Searcher {
        std::mutex mutex;
        std::optional<int> connection;
        std::string subId;
    };

    // `matchHere`: the test accepts the search and matches it itself (the
    // server's own pairing never sees it), so the match's answer is the
    // test's alone; otherwise the server's matchmaking runs.
    void StartInTheLobby(test::DevGameServerScript script, bool matchHere) {
        script.editLogin = ClearedFirstStage;
        script.answerFirst = [searcher = searcher, matchHere](test::LoopbackFramePeer& peer,
                                                              test::LoopbackFramePeer::ConnectionId id,
                                                              const Skarn::Network::InternalPacket& frame) {
            if (!test::frames::Is<wire::MatchUserStartReq>(frame)) return false;
            {
                std::lock_guard lock(searcher->mutex);
                searcher->connection = id;
                searcher->subId = frame.SubId();
            }
            if (!matchHere) return false;
            peer.Reply(id, frame, wire::MatchUserStartRes());
            wire::MatchUserDone done;
            done.set_created(true);
            done.set_room_id("multi-test");
            peer.Push(id, done, test::DevGameServer::GameServiceId, frame.SubId());
            return true;
        };
        server->Game()->SetScript(std::move(script));
        StartHost();
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    }
    static GlobalPlayInfo& Play() { return *Global::Inst().PlayInfo(); }
    static GlobalMyInfo& Me() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    static PuxmMainScene* VersusLobby() { return engine::FindObjectOfType<PuxmMainScene>(); }
    static engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name() == name) return button;
        }
        return nullptr;
    }
    // Frames past the popup stack's back-key guard, then the button's tap.
    bool Tap(engine::Button* button) {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        return button != nullptr && button->Click();
    }
    void BackKey() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        engine::Engine::Instance().input().InjectBackKey();
    }

    // The lobby's versus button, then the versus lobby idle and its start
    // button tapped.
    ::testing::AssertionResult EnterAndSearch() {
        auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
        if (!menu || !Tap(menu->btnMulti)) return ::testing::AssertionFailure() << "no versus button\n" << All();
        if (!RunUntil([] {
                return VersusLobby() && VersusLobby()->IsReady() && Play().gameState.Value() == GameState::WaitingRoom &&
                       !Global::Inst().Indicator().IsShow();
            })) {
            return ::testing::AssertionFailure() << "the versus lobby did not open\n" << All();
        }
        if (!Logged("scene PuxmMainScene")) return ::testing::AssertionFailure() << All();
        if (!Tap(ButtonNamed(PuxmLobbyMainArea::BattleButtonName))) return ::testing::AssertionFailure() << "no btnBattle";
        if (!RunUntil([] { return Play().multiMatchingStatus == proto::MATCHING_STATUS_USER_MATCHING_INFO; }, 400)) {
            return ::testing::AssertionFailure() << "the server did not accept the search\n" << All();
        }
        return ::testing::AssertionSuccess();
    }

    // The match's answer as the pairing server pushes it to the searcher.
    void PushMatch(const std::string& mapData) {
        devgame::UserMatchingRes res;
        devgame::MatchingInfo mine;
        mine.set_userno(Me().UserNo());
        mine.set_nickname("Me");
        mine.set_mmrpoints(1000);
        mine.add_characterdata()->set_rank(1);
        devgame::MatchingInfo rival;
        rival.set_userno(Me().UserNo() + 1);
        rival.set_nickname("Rival");
        rival.set_mmrpoints(1234);
        rival.add_characterdata()->set_rank(3);
        (*res.mutable_matchingusermap())[7] = mine;
        (*res.mutable_matchingusermap())[3] = rival;
        res.set_mapdata(mapData);
        std::lock_guard lock(searcher->mutex);
        ASSERT_TRUE(searcher->connection.has_value());
        server->Game()->Peer().Push(*searcher->connection, res, test::DevGameServer::GameServiceId, searcher->subId);
    }
    static std::string MapBytes() {
        test::StageMapBuilder builder(8, 12, 2);
        builder.Map().mapVirusCount = 9;
        builder.Map().regenVirusCount = 4;
        const std::vector<std::uint8_t> bytes = builder.Bytes();
        return std::string(bytes.begin(), bytes.end());
    }

    std::shared_ptr<Searcher> searcher = std::make_shared<Searcher>();
};

TEST_F(VersusMatchingRoadTest, AMatchLeadsIntoTheVersusGameTwoPointNineSecondsLater) {
    StartInTheLobby({}, true);
    ASSERT_TRUE(EnterAndSearch());
    EXPECT_TRUE(Logged("versus lobby: searching"));
    EXPECT_EQ(Play().gameState.Value(), GameState::MatchingWait);

    PushMatch(MapBytes());
    ASSERT_TRUE(RunUntil([&] { return Logged("versus lobby: matched"); }, 400)) << All();
    const double matchedAt = engine::Engine::Instance().time().time();
    EXPECT_EQ(Play().multiMatchingStatus, proto::MATCHING_STATUS_USER_READY);
    EXPECT_EQ(Play().gameState.Value(), GameState::Matching);
    EXPECT_EQ(Play().User[1].nickname.Value(), "Rival");
    EXPECT_EQ(Play().User[0].totalVirusCount.Value(), 13);
    ASSERT_NE(Play().PuxMapData, nullptr);

    ASSERT_TRUE(RunUntil([&] { return Global::Inst().Scene().LastLoadedScene == SCENE_TYPE::PuxmGameScene; }, 400))
        << All();
    const double switchedAt = engine::Engine::Instance().time().time();
    EXPECT_GE(switchedAt - matchedAt, 2.9 - frameLength);
    EXPECT_LE(switchedAt - matchedAt, 2.9 + 5 * frameLength);
    ASSERT_TRUE(RunUntil([&] { return Logged("scene PuxmGameScene"); }, 400)) << All();
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
    EXPECT_EQ(FirstOutOfOrder({"scene PuxmMainScene", "versus lobby: searching", "versus lobby: matched",
                               "scene PuxmGameScene"}),
              "")
        << All();
}

TEST_F(VersusMatchingRoadTest, AMatchWithoutAReadableMapShowsItsErrorAndEndsTheSearch) {
    StartInTheLobby({}, true);
    ASSERT_TRUE(EnterAndSearch());

    PushMatch("not a stage map");
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(Top<PopupMsgErrorBox>()->errorCode(), proto::INVALID_RESPONSE);
    // The text of an invalid response.
    EXPECT_EQ(Top<PopupMsgErrorBox>()->messageText->text, "Your player data could not be loaded. Please try again.");
    EXPECT_TRUE(Logged("versus lobby: search ended (no readable map)")) << All();
    EXPECT_FALSE(Logged("versus lobby: matched"));
    EXPECT_EQ(Play().gameState.Value(), GameState::WaitingRoom);
    EXPECT_FALSE(VersusLobby()->IsSearching());
    EXPECT_EQ(Play().PuxMapData, nullptr);
    EXPECT_EQ(Play().multiMatchingStatus, -1);
    EXPECT_TRUE(RunUntil([&] { return server->Game()->Stats().roomsLeft == 1; }, 400)) << All();
    ASSERT_TRUE(Tap(Top<PopupMsgErrorBox>()->okButton.Get()));
    // No game follows, whatever the time.
    RunUntil([] { return false; }, static_cast<int>(4.0 / frameLength));
    EXPECT_NE(Global::Inst().Scene().LastLoadedScene, SCENE_TYPE::PuxmGameScene);
    EXPECT_EQ(OpenPopups(), 0u);
}

TEST_F(VersusMatchingRoadTest, ATimeOutsNoticeEndsTheSearchOnceConfirmed) {
    test::DevGameServerScript script;
    script.matchTimeoutMilliseconds = 0;
    StartInTheLobby(std::move(script), false);
    ASSERT_TRUE(EnterAndSearch());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    EXPECT_TRUE(Play().matchTimeOut.Value());
    EXPECT_EQ(Top<PopupMsgBox>()->messageText->text, "No opponent could be found. Please try again.");
    EXPECT_TRUE(VersusLobby()->IsSearching()) << "the search ends once the notice is confirmed";
    ASSERT_TRUE(Tap(Top<PopupMsgBox>()->okButton.Get()));
    ASSERT_TRUE(RunUntil([&] { return Logged("versus lobby: search ended (time-out)"); }, 400)) << All();
    EXPECT_EQ(Play().gameState.Value(), GameState::WaitingRoom);
    EXPECT_FALSE(Play().matchTimeOut.Value());
}

TEST_F(VersusMatchingRoadTest, TheBackKeyCancelsASearchThenReturnsToTheWorldLobby) {
    StartInTheLobby({}, false);
    ASSERT_TRUE(EnterAndSearch());
    BackKey();
    ASSERT_TRUE(RunUntil([&] { return Logged("versus lobby: search ended (cancelled)"); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().matchCancels, 1);
    EXPECT_EQ(Play().gameState.Value(), GameState::WaitingRoom);
    BackKey();
    ASSERT_TRUE(ReachTheLobby(2));
    EXPECT_EQ(Play().gameMode.Value(), proto::GAME_MODE_SINGLE);
}

TEST_F(VersusMatchingRoadTest, ASeasonChangeShowsItsFiguresAndTheLobbyGoesOnAfterItsOk) {
    test::DevGameServerScript script;
    // From the new player's 1000 points down to 400, at 2 coins a point.
    script.seasonChange = test::DevGameServerScript::SeasonChange{400, 2};
    StartInTheLobby(std::move(script), false);
    const std::int32_t coins = Me().coins.Value();
    const std::int32_t mmr = Me().mmrPoints.Value();
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_TRUE(menu && Tap(menu->btnMulti));
    ASSERT_TRUE(RunUntil([] { return Top<LeagueChange2>() != nullptr; }, 400)) << All();
    LeagueChange2* popup = Top<LeagueChange2>();
    EXPECT_EQ(popup->mmrTxt->text, "1000");
    EXPECT_EQ(popup->coinTxt->text, "0");
    EXPECT_EQ(popup->noticeTxt->text, "You receive 2 coins for every point above the new season's start.");
    EXPECT_FALSE(popup->okButton->gameObject().activeSelf()) << "OK waits for the count";
    EXPECT_FALSE(VersusLobby()->IsReady());
    const double shownAt = engine::Engine::Instance().time().time();
    ASSERT_TRUE(RunUntil([&] { return popup->CountEnded(); }, 400)) << All();
    // The in-clip, then the count's second.
    EXPECT_LE(engine::Engine::Instance().time().time() - shownAt, 0.5 + 1.0 + 5 * frameLength);
    EXPECT_EQ(popup->mmrTxt->text, "400");
    EXPECT_EQ(popup->coinTxt->text, "1200");
    EXPECT_TRUE(popup->okButton->gameObject().activeSelf());
    EXPECT_EQ(Me().coins.Value(), coins) << "the popup only shows the figures";
    EXPECT_EQ(Me().mmrPoints.Value(), mmr);
    EXPECT_FALSE(VersusLobby()->IsReady()) << "the lobby waits for the OK";

    ASSERT_TRUE(Tap(popup->okButton.Get()));
    ASSERT_TRUE(RunUntil([] { return VersusLobby()->IsReady() && OpenPopups() == 0; }, 400)) << All();
    EXPECT_EQ(Me().coins.Value(), coins);
    EXPECT_EQ(Me().mmrPoints.Value(), mmr);
    EXPECT_EQ(server->Game()->Stats().leagueAdjustmentAsks, 1);
    EXPECT_EQ(FirstOutOfOrder({"scene PuxmMainScene", "versus lobby: league change shown",
                               "league change: counted 400 mmr, 1200 coins", "versus lobby: league change closed",
                               "versus lobby: ready"}),
              "")
        << All();

    // The battle button searches; its second tap cancels.
    ASSERT_TRUE(Tap(ButtonNamed(PuxmLobbyMainArea::BattleButtonName)));
    ASSERT_TRUE(RunUntil([] { return Play().multiMatchingStatus == proto::MATCHING_STATUS_USER_MATCHING_INFO; }, 400))
        << All();
    ASSERT_TRUE(Tap(ButtonNamed(PuxmLobbyMainArea::BattleButtonName)));
    ASSERT_TRUE(RunUntil([&] { return Logged("versus lobby: search ended (cancelled)"); }, 400)) << All();
    EXPECT_EQ(Play().gameState.Value(), GameState::WaitingRoom);

    // The idle lobby's back key returns to the world lobby; the next visit
    // asks again, and the season change is behind the player.
    BackKey();
    ASSERT_TRUE(ReachTheLobby(2));
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0 && LobbyReady(); }, 2000)) << All();
    ASSERT_TRUE(Tap(engine::FindObjectOfType<LobbyBottomMenu>()->btnMulti));
    ASSERT_TRUE(RunUntil([] { return VersusLobby() && VersusLobby()->IsReady(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().leagueAdjustmentAsks, 2);
    EXPECT_EQ(server->Game()->Stats().seasonChangesGiven, 1);
    EXPECT_EQ(Top<LeagueChange2>(), nullptr);
}

}  // namespace
}  // namespace tavor
