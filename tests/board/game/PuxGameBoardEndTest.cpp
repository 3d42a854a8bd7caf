/*
 * Drives SendGameEnd on a small board and watches what leaves it: signals to the server,
 * callbacks, the timeout box and scene requests. An end first moves the game state to GameEnd,
 * then is sent up to three times, five seconds apart, until the stage reports a result. Without
 * one, the box opens five seconds after the third send, and its OK leads to the lobby. The tests
 * move time by hand and steer the shared link, stage and play info fakes between steps. Bonus
 * stages and versus games take paths of their own without resends.
 */
#include <gtest/gtest.h>

#include "board/game/BoardFixture.h"

namespace tavor::test {
namespace {

class PuxGameBoardEndTest : public BoardFixture {
protected:
    // The base must be set up first, since it provides the board that Ready starts. The limit of
    // 12 pills is also what the bonus score is worked out from in a later test.
    void SetUp() override {
        BoardFixture::SetUp();
        auto b = StageMapBuilder(3, 4).Rows({"...", "...", "R..", "..B"});
        b.Rule().playType = 2;
        b.Rule().pillMoveLimitCount = 12;
        Ready(b.Build());
    }
};

TEST_F(PuxGameBoardEndTest, ThreeSendsFiveSecondsApartThenTheTimeoutBoxAndTheLobby) {
    bool done = false;
    board->SendGameEnd(proto::GAME_END_TYPE_GIVEUP, [&] { done = true; });
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_GIVEUP);
    EXPECT_EQ(SentEnds().size(), 1u);
    // The steps add up to 4.9, 5.1, 10.1 and 15.1 s, each just before or just after a mark, so the
    // sends fall at 0, 5 and 10 s and the box at 15 s.
    Seconds(4.9);
    EXPECT_EQ(SentEnds().size(), 1u);
    Seconds(0.2);
    EXPECT_EQ(SentEnds().size(), 2u);
    Seconds(5.0);
    EXPECT_EQ(SentEnds().size(), 3u);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(done);
    Seconds(5.0);
    EXPECT_EQ(SentEnds().size(), 3u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::TIMEOUT);
    EXPECT_EQ(boxes.boxes[0].depth, 55);
    EXPECT_TRUE(boxes.boxes[0].dimmed);
    EXPECT_TRUE(done);  // the callback runs once the box is open
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    Seconds(20);
    EXPECT_EQ(SentEnds().size(), 3u);

    ASSERT_TRUE(boxes.Close(PopupResult::OK));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::None);
    EXPECT_EQ(scenes.requested, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
}

TEST_F(PuxGameBoardEndTest, ClosingTheBoxWithoutAnAnswerOrOutsideTheStageStaysPut) {
    board->SendGameEnd(proto::GAME_END_TYPE_FAIL);
    Seconds(15.1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    boxes.Close(PopupResult::NONE);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    EXPECT_TRUE(scenes.requested.empty());
}

TEST_F(PuxGameBoardEndTest, AnAnswerStopsTheResends) {
    bool done = false;
    board->SendGameEnd(proto::GAME_END_TYPE_CLEAR, [&] { done = true; });
    Seconds(2);
    // The answer comes between two sends. The next step runs to 5.1 s, past the moment the second
    // send was due, to show that it was dropped.
    stage.gameEndResult = true;
    Seconds(3.1);
    EXPECT_TRUE(done);
    Seconds(20);
    EXPECT_EQ(SentEnds().size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PuxGameBoardEndTest, TheFirstSendWaitsForTheLinkAndTheTriesCountFromThere) {
    // Both flags are needed: being connected without being logged in still holds the send back.
    // The 21 s of waiting use up none of the three tries.
    link.connected = false;
    board->SendGameEnd(proto::GAME_END_TYPE_GIVEUP);
    Seconds(20);
    EXPECT_TRUE(SentEnds().empty());
    link.connected = true;
    link.loggedIn = false;
    Seconds(1);
    EXPECT_TRUE(SentEnds().empty());
    link.loggedIn = true;
    Frames(2);
    EXPECT_EQ(SentEnds().size(), 1u);
    Seconds(10.1);
    EXPECT_EQ(SentEnds().size(), 3u);
    EXPECT_TRUE(boxes.boxes.empty());
    Seconds(5);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(PuxGameBoardEndTest, EverySendIsBuiltFromTheValuesOfItsMoment) {
    // Fractions are cut off, not rounded: 1234.9 is sent as 1234, the 7999 ms of game time as 7 s
    // and the 17.9 skill points as 17.
    playInfo->User[0].score.SetValue(1234.9f);
    playInfo->gameTime = 7999;
    // The two continue items are sent as one sum, 1 + 2 = 3, while the pill move addition count
    // stays 0.
    playInfo->usedItemCounts[proto::ITEM_CODE_CONTINUE_MOVECOUNT] = 1;
    playInfo->usedItemCounts[proto::ITEM_CODE_CONTINUE_TIMEPLUS] = 2;
    playInfo->usedItemCounts[proto::ITEM_CODE_ONE_BLOCK_DEL] = 3;
    playInfo->usedItemCounts[proto::ITEM_CODE_BOOMERANG] = 4;
    playInfo->mainSkillActiveCount = 5;
    board->GainTotalSp(17.9f);
    combo->AddCombo(3);
    auto* pills = master.mutable_drquillobasedata()->mutable_score()->mutable_lastcapsulebonusmap();
    (*pills)[1] = 10;
    board->SendGameEnd(proto::GAME_END_TYPE_GIVEUP);
    auto sent = SentEnds();
    ASSERT_EQ(sent.size(), 1u);
    const proto::GameEndSig& first = sent[0];
    EXPECT_EQ(first.gameendtype(), proto::GAME_END_TYPE_GIVEUP);
    EXPECT_EQ(first.score(), 1234);
    EXPECT_EQ(first.bonusscore(), 120);  // 12 pills left, 10 each
    EXPECT_EQ(first.totalscore(), 1234 + 120);
    EXPECT_EQ(first.remainingseconds(), 7);
    EXPECT_EQ(first.remainingcapsulecount(), 12);
    EXPECT_EQ(first.maxcombo(), 3);
    EXPECT_EQ(first.usepillmoveadditionitemcount(), 0);
    EXPECT_EQ(first.gaintotalskillpoint(), 17);
    EXPECT_EQ(first.mainskillactivecount(), 5);
    EXPECT_EQ(first.removeblockitemusecount(), 3);
    EXPECT_EQ(first.continueitemusecount(), 3);
    EXPECT_EQ(first.boomerangitemusecount(), 4);

    // Changed between two sends: the resend must carry 2 s and 6 boomerangs, so a signal stored at
    // the first send would fail here.
    playInfo->gameTime = 2500;
    playInfo->usedItemCounts[proto::ITEM_CODE_BOOMERANG] = 6;
    Seconds(5.1);
    sent = SentEnds();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].remainingseconds(), 2);
    EXPECT_EQ(sent[1].boomerangitemusecount(), 6);
}

TEST_F(PuxGameBoardEndTest, ASecondEndIsNotSentButHearsWhenTheFirstEnds) {
    int first = 0, second = 0;
    board->SendGameEnd(proto::GAME_END_TYPE_GIVEUP, [&] { ++first; });
    // The first end keeps its type and its tries; this call adds just its callback, which waits
    // for the same answer and then runs once.
    board->SendGameEnd(proto::GAME_END_TYPE_TIMEOVER, [&] { ++second; });
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_GIVEUP);
    Seconds(1);
    EXPECT_EQ(second, 0);
    stage.gameEndResult = true;
    Seconds(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(SentEnds().size(), 1u);
}

TEST_F(PuxGameBoardEndTest, ANewGameRunsThePendingCallbackAndStopsTheSend) {
    int done = 0;
    board->SendGameEnd(proto::GAME_END_TYPE_GIVEUP, [&] { ++done; });
    Seconds(1);
    // Starting again while the end is unanswered runs its callback at once, so a caller is not
    // left waiting. The 30 s after it cover all the old resends and the box, none of which may
    // appear.
    Ready(StageMapBuilder(3, 4).Rows({"...", "...", "R..", "..B"}).Build());
    EXPECT_EQ(done, 1);
    Seconds(30);
    EXPECT_EQ(SentEnds().size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(done, 1);
}

TEST_F(PuxGameBoardEndTest, NoneAndTheBonusStageSendNothing) {
    board->SendGameEnd(proto::GAME_END_TYPE_NONE);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    auto bonus = std::make_shared<MapInfo>(StageMapBuilder(3, 4).Type(proto::GAME_MAP_TYPE_BONUS_STAGE, 1).Build());
    playInfo->PuxMapData = bonus;
    // Set by hand, as the bonus path is entered here with the game already over. It clears the
    // mission through the stage and asks for the result panel with false instead of sending an
    // end.
    playInfo->SetGameState(GameState::GameEnd);
    board->SendGameEnd(proto::GAME_END_TYPE_FAIL);
    EXPECT_EQ(stage.forcedMissionClears, 1);
    ASSERT_FALSE(stage.resultPanel.empty());
    EXPECT_FALSE(stage.resultPanel.back());
    Seconds(20);
    EXPECT_TRUE(SentEnds().empty());
}

TEST_F(PuxGameBoardEndTest, VersusSendsOneEmptyEndSignal) {
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    board->SendGameEnd(proto::GAME_END_TYPE_GAMEEND);
    // 20 s would be enough for two resends and the box, so a count of 1 shows that versus sends
    // its signal once and does not wait for an answer.
    Seconds(20);
    std::size_t multi = 0;
    for (const auto& m : server.Sent()) multi += m.As<proto::MultiGameEndSigC>() ? 1 : 0;
    EXPECT_EQ(multi, 1u);
    EXPECT_TRUE(SentEnds().empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
}  // namespace tavor::test
