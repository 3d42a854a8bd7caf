/*
 * Runs the play session object against a root built on a fake game server and checks what it keeps
 * for the local player and the opponents. The fixture builds the root anew for each test and takes
 * the session from it, so no counter, state or attack carries over. Input arrives as match cards,
 * versus results, server signals or direct calls. The tests then read the session's player
 * records, the player data in myInfo, and the messages and callbacks that came out. Index 0 is the
 * local player, and the versus tests use index 1 as the opponent.
 */
#include "app/play/GlobalPlayInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "GameBase.pb.h"
#include "Rank.pb.h"
#include "app/PlayerDataBuilders.h"
#include "app/root/RootFixture.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

class GlobalPlayInfoTest : public RootTest {
protected:
    // The base set-up runs first, and the services are filled in before MakeRoot takes them by
    // move. The session pointer can be fetched only once the root exists.
    void SetUp() override {
        RootTest::SetUp();
        GlobalServices s;
        s.server = &server;
        // Records each amount shown to the player, so a test can compare it with what was stored.
        // The expectations inside make a test fail if a counter other than diamonds is announced,
        // or if the gain is flagged immediate.
        s.addDisplayedValue = [this](ControllerType counter, std::int32_t amount, bool immediate) {
            // A displayed gain: kept for the bar's animation.
            EXPECT_EQ(counter, ControllerType::Diamond);
            EXPECT_FALSE(immediate);
            displayedDiamonds.push_back(amount);
        };
        root = &MakeRoot(std::move(s));
        play = root->PlayInfo();
    }

    FakeGameServer server;  // outlives the root (RootTest ends it in TearDown)
    std::vector<std::int32_t> displayedDiamonds;
    // Plain pointers into what MakeRoot built; this class deletes neither. They are null until
    // SetUp has run.
    Global* root = nullptr;
    GlobalPlayInfo* play = nullptr;
};

// The two sequences start differently. The user sequence starts at 0 and is raised before it is
// handed out, so the first number is 1; the room sequence starts at 1 and moves to 2 on the first
// step.
TEST_F(GlobalPlayInfoTest, AwakeStartsTheCountersAndCountsNoItemUsed) {
    EXPECT_EQ(play->userSeq, 0);
    EXPECT_EQ(play->roomSeq, 1);
    EXPECT_EQ(play->attackSeq, 0);
    EXPECT_EQ(play->multiMatchingStatus, -1);
    EXPECT_EQ(play->MultiDefaultSetting.Value(), proto::GAME_MODE_MULTI);
    const auto* codes = proto::ItemCode_descriptor();
    // The expected size comes from the enum's descriptor, so a new item code in the proto needs no
    // edit here, but the session must then hold a zero entry for it as well.
    ASSERT_EQ(play->usedItemCounts.size(), static_cast<std::size_t>(codes->value_count()));
    for (const auto& [code, count] : play->usedItemCounts) EXPECT_EQ(count, 0) << code;
    EXPECT_EQ(play->User[1].curRank.Value(), 1);
    EXPECT_EQ(play->User[5].characterInfo[2].level.Value(), 1);
    EXPECT_EQ(play->GetNextUserSeq(), 1);
    play->SetNextRoomSeq();
    EXPECT_EQ(play->GetCurRoomSeq(), 2);
}

// Times are in thousandths of the published seconds, and the division cuts toward zero: 10000 -
// 1500 leaves 8500, published as 8, while -400 gives 0 and not -1. The time left may go below
// zero: 500 - 1500 is kept as -1000 and published as -1.
TEST_F(GlobalPlayInfoTest, AddingPlayTimePublishesTheWholeSecondsLeft) {
    std::vector<int> published;
    // The listener writes to a local vector by reference and is registered under this fixture, so
    // it has to be removed before the test returns.
    PubSubSystem::AddListener<GameRemainTimeChangedMessage>(
        this, [&](const GameRemainTimeChangedMessage& m) { published.push_back(m.RemainTime); });
    const struct {
        std::int64_t start, add, left;
        int seconds;
    } cases[] = {{10'000, -1500, 8'500, 8}, {500, -1500, -1'000, -1}, {0, 999, 999, 0},
                 {-400, 0, -400, 0},       {1'000, 59'000, 60'000, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // Emptied for each case, so the single element expected below can only come from
        // AddGameTime and not from an earlier case or from SetGameTime.
        published.clear();
        play->SetGameTime(c.start);
        EXPECT_TRUE(published.empty()) << "setting publishes nothing";
        play->AddGameTime(c.add);
        EXPECT_EQ(play->gameTime, c.left);
        EXPECT_THAT(published, ElementsAre(c.seconds));
        EXPECT_EQ(play->RemainGameTime(), c.seconds);
    }
    // One below the largest value plus 10 would overflow a signed 64-bit integer, which is
    // undefined in C++. The sum has to be limited before it is formed.
    play->SetGameTime(std::numeric_limits<std::int64_t>::max() - 1);
    play->AddGameTime(10);
    EXPECT_EQ(play->gameTime, std::numeric_limits<std::int64_t>::max()) << "held, not wrapped";
    PubSubSystem::RemoveAllListeners(this);
}

TEST_F(GlobalPlayInfoTest, StateTestsAndTheUnchangedStateNotifyingNobody) {
    std::vector<GameState> seen;
    auto sub = play->gameState.SubscribeChanges([&](const GameState& s) { seen.push_back(s); });
    play->SetGameState(GameState::Play);
    // The same state a second time must not reach subscribers, so seen holds one Play and not two.
    play->SetGameState(GameState::Play);
    EXPECT_THAT(seen, ElementsAre(GameState::Play));
    // The session's state is copied to the local player's record only; the opponent's record stays
    // at None.
    EXPECT_EQ(play->User[0].gameState.Value(), GameState::Play);
    EXPECT_EQ(play->User[1].gameState.Value(), GameState::None);
    // Go by the values here and not by the method's name: it is false in Play, true in Result and
    // false again in NetworkError_Lose. The end-state test differs from it in that last state,
    // where it is true.
    EXPECT_FALSE(play->IsPlayingSingleGame());
    EXPECT_FALSE(play->IsGameEndState());
    play->SetGameState(GameState::Result);
    EXPECT_TRUE(play->IsPlayingSingleGame());
    EXPECT_TRUE(play->IsGameEndState());
    play->SetGameState(GameState::NetworkError_Lose);
    EXPECT_TRUE(play->IsGameEndState());
    EXPECT_FALSE(play->IsPlayingSingleGame());

    // Only a fail, a pill-over and a time-over count as failing. Giving up does not, and neither
    // does an end type that was never set.
    const struct {
        proto::GameEndType end;
        bool fail;
    } ends[] = {{proto::GAME_END_TYPE_FAIL, true},     {proto::GAME_END_TYPE_PILLOVER, true},
                {proto::GAME_END_TYPE_TIMEOVER, true}, {proto::GAME_END_TYPE_CLEAR, false},
                {proto::GAME_END_TYPE_GIVEUP, false},  {proto::GAME_END_TYPE_NONE, false}};
    for (const auto& e : ends) {
        play->gameEndType.SetValue(e.end);
        EXPECT_EQ(play->IsFail(), e.fail) << e.end;
    }
    EXPECT_EQ(GameStateName(GameState::NetworkError_Lose), "NetworkError_Lose");
    EXPECT_EQ(GameStateName(GameState::ActiveItem), "ActiveItem");
    // A value without a name is written as its number in brackets, so logging an unexpected state
    // still yields usable text.
    EXPECT_EQ(GameStateName(static_cast<GameState>(24)), "GameState(24)");
}

TEST_F(GlobalPlayInfoTest, MatchInfoFillsThePlayersRecord) {
    proto::MasterDataRes master;
    // The character leads to its versus stat row through multistatno 4, which must match the row's
    // own statno 4. The row sits under map key 1, so a lookup by key would miss it and leave the
    // attack line at 1 instead of 3.
    auto& character = (*master.mutable_characterbasedata())[1];
    character.set_charactercode(proto::CHARACTER_CODE_DR_01);
    character.set_multistatno(4);
    auto& stat = (*master.mutable_multistatbasedata())[1];
    stat.set_statno(4);
    stat.set_multiattackline(3);
    root->Master().SaveMaster(master);

    proto::MatchingInfo info;
    info.set_userno(77);
    info.set_nickname("rival");
    info.set_mmrpoints(1200);
    info.set_maxap(40);
    info.set_currentap(12.9f);
    info.set_maxsp(100);
    info.set_currentsp(25.5f);
    info.set_friendshiptype("facebook");
    // Four characters for three slots. The fourth repeats the first one's code with rank 5, so if
    // it overwrote slot 0, the rank check below would see 5 instead of 3.
    for (auto [code, rank] : {std::pair{proto::CHARACTER_CODE_DR_01, 3}, std::pair{proto::CHARACTER_CODE_DR_02, 2},
                              std::pair{proto::CHARACTER_CODE_DR_03, 1}, std::pair{proto::CHARACTER_CODE_DR_01, 5}}) {
        auto* c = info.add_characterdata();
        c->set_charactercode(code);
        c->set_rank(rank);
    }
    // A leftover from an earlier match: applying a new card has to reset the result record, or old
    // keys would be counted again.
    play->User[1].multiResultData.set_getkeycount(9);
    play->SetUserMatchingInfoData(1, info);
    // A reference to the live record, so the checks after the later calls see the new values
    // without fetching it again.
    const UserData& user = play->User[1];
    EXPECT_EQ(user.userNo.Value(), 77);
    EXPECT_EQ(user.nickname.Value(), "rival");
    EXPECT_EQ(user.mmrPoints.Value(), 1200);
    EXPECT_EQ(user.friendshipType, FriendshipType::FACEBOOK);
    EXPECT_EQ(user.multiResultData.getkeycount(), 0) << "a fresh result";
    // The card carries 12.9 as a float, while the gauge keeps whole points, cut and not rounded.
    EXPECT_EQ(user.attackPoint.Value(), 12);
    EXPECT_EQ(user.maxAttackPoint.Value(), 40);
    EXPECT_EQ(user.characterInfo[0].attLine.Value(), 3) << "from the versus stat row";
    EXPECT_EQ(user.characterInfo[1].attLine.Value(), 1) << "no row";
    EXPECT_EQ(user.characterInfo[0].rank.Value(), 3) << "a fourth character is ignored";
    EXPECT_FLOAT_EQ(user.characterInfo[2].sp.Value(), 25.5f);
    EXPECT_FLOAT_EQ(user.characterInfo[2].maxSp.Value(), 100);
    EXPECT_EQ(play->GetUserIndex(77), 1);
    EXPECT_EQ(play->GetUserIndex(78), -1);

    // Only the maximum treats 0 as "not given". The current points are still applied, so 5
    // replaces 12 while 40 stays.
    info.set_maxap(0);
    info.set_currentap(5);
    play->SetUserMatchingInfoData(1, info);
    EXPECT_EQ(user.maxAttackPoint.Value(), 40) << "a 0 keeps the previous maximum";
    EXPECT_EQ(user.attackPoint.Value(), 5);
    // Without characters the gauge part of the card is skipped, so 30 is not taken and the 5 from
    // the previous call remains.
    info.clear_characterdata();
    info.set_currentap(30);
    play->SetUserMatchingInfoData(1, info);
    EXPECT_EQ(user.attackPoint.Value(), 5) << "no character, no gauge";

    play->gameMode.SetValue(proto::GAME_MODE_MULTI);
    // Slot type 2 is the second record, index 1, whose rank on the card was 2. A slot type outside
    // the team, such as the MAX value, gives a record with no character instead of an invalid
    // access.
    EXPECT_EQ(play->GetCharacterInfoOnMultiMode(MULTI_PLAYER_TYPE::ENEMY, proto::SLOT_TYPE_2).rank.Value(), 2);
    EXPECT_EQ(play->GetCharacterInfoOnMultiMode(MULTI_PLAYER_TYPE::ENEMY, proto::SLOT_TYPE_MAX).characterCode.Value(),
              proto::CHARACTER_CODE_NONE);
    play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
    EXPECT_EQ(play->GetCharacterInfoOnMultiMode(MULTI_PLAYER_TYPE::ENEMY, proto::SLOT_TYPE_2).characterCode.Value(),
              proto::CHARACTER_CODE_NONE)
        << "versus play only";
    // Unlike the slot lookup above, this list does not depend on the game mode, which is single at
    // this point. Index 6 belongs to no player and gives an empty list.
    EXPECT_THAT(play->GetMainCharacter_FromMulti(1),
                ElementsAre(proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_DR_02, proto::CHARACTER_CODE_DR_03));
    EXPECT_TRUE(play->GetMainCharacter_FromMulti(6).empty());
}

// Converting a float that does not fit an int32 is undefined in C++, so the value has to be
// limited before the cast. NaN and negatives become 0, infinity and 1e12 become the largest int32,
// and 7.9 is cut to 7.
TEST_F(GlobalPlayInfoTest, MatchInfoKeepsWholeNonNegativeAttackPoints) {
    proto::MatchingInfo info;
    info.set_userno(77);
    // One character is needed, because a card without any leaves the gauge alone and every row
    // would then read 55.
    info.add_characterdata()->set_charactercode(proto::CHARACTER_CODE_DR_01);
    const struct {
        float currentAp;
        std::int32_t points;
    } rows[] = {{7.9f, 7},
                {0.99f, 0},
                {-3.0f, 0},
                {-0.5f, 0},
                {std::numeric_limits<float>::quiet_NaN(), 0},
                {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
                {1e12f, std::numeric_limits<std::int32_t>::max()}};
    for (const auto& row : rows) {
        // 55 is expected by no row, so a gauge that was not written cannot pass by chance.
        play->User[1].attackPoint.SetValue(55);
        info.set_currentap(row.currentAp);
        play->SetUserMatchingInfoData(1, info);
        EXPECT_EQ(play->User[1].attackPoint.Value(), row.points) << row.currentAp;
    }
}

// The stored values all differ from those on the card, so any gauge written despite the missing
// team shows up.
TEST_F(GlobalPlayInfoTest, MatchInfoWithoutTeamChangesNoGauge) {
    UserData& user = play->User[1];
    user.attackPoint.SetValue(4);
    user.maxAttackPoint.SetValue(40);
    user.characterInfo[0].sp.SetValue(12.0f);
    user.characterInfo[0].maxSp.SetValue(80.0f);
    proto::MatchingInfo info;
    info.set_userno(77);
    info.set_maxap(90);
    info.set_currentap(30.0f);
    info.set_maxsp(150);
    info.set_currentsp(60.0f);
    play->SetUserMatchingInfoData(1, info);
    EXPECT_EQ(user.attackPoint.Value(), 4);
    EXPECT_EQ(user.maxAttackPoint.Value(), 40);
    EXPECT_FLOAT_EQ(user.characterInfo[0].sp.Value(), 12.0f);
    EXPECT_FLOAT_EQ(user.characterInfo[0].maxSp.Value(), 80.0f);
    EXPECT_EQ(user.userNo.Value(), 77) << "the rest of the card is applied";
}
TEST_F(GlobalPlayInfoTest, MatchInfoKeepsOnlyTheAssistantSkillsThatCarryTheirRow) {
    proto::MatchingInfo info;
    info.set_userno(77);
    proto::MultiSkillInfo withRow;
    withRow.set_charactercode(proto::CHARACTER_CODE_DR_02);
    withRow.mutable_skillbasedata()->set_rewardtype(30002);
    proto::MultiSkillInfo withoutRow;
    withoutRow.set_charactercode(proto::CHARACTER_CODE_DR_03);
    *info.add_multiskillinfo() = withoutRow;
    *info.add_multiskillinfo() = withRow;
    // An entry from before the call. If the card's list were appended instead of replacing it, two
    // would be kept. The card lists the entry without a row first, so skipping it must not end the
    // loop.
    play->User[1].multiGameStartApplySubSkill.push_back(withRow);
    play->SetUserMatchingInfoData(1, info);
    const auto& kept = play->User[1].multiGameStartApplySubSkill;
    ASSERT_EQ(kept.size(), 1u) << "replaced, and the entry without its row skipped";
    EXPECT_EQ(kept[0].charactercode(), proto::CHARACTER_CODE_DR_02);
}

TEST_F(GlobalPlayInfoTest, TheLocalPlayersVersusCharactersComeFromTheEquipment) {
    // Two characters for three slots: the list still has three records, the last with no character
    // and rank 0. The single-player equipment differs, so a mix-up of the modes would show.
    myInfo->Equip(proto::GAME_MODE_MULTI, {proto::CHARACTER_CODE_DR_02, proto::CHARACTER_CODE_DR_03});
    myInfo->Equip(proto::GAME_MODE_SINGLE, {proto::CHARACTER_CODE_DR_01});
    myInfo->ranks[proto::CHARACTER_CODE_DR_02] = 4;
    const auto list = play->GetCharacterInfo_FromMulti(0);
    ASSERT_EQ(list.size(), 3u) << "one record per slot";
    EXPECT_EQ(list[0].characterCode.Value(), proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(list[0].rank.Value(), 4);
    EXPECT_EQ(list[2].characterCode.Value(), proto::CHARACTER_CODE_NONE);
    EXPECT_EQ(list[2].rank.Value(), 0) << "an empty slot has no rank";
    play->gameMode.SetValue(proto::GAME_MODE_MULTI);
    EXPECT_EQ(play->GetCharacterInfoOnMultiMode(MULTI_PLAYER_TYPE::PLAYER, proto::SLOT_TYPE_2).characterCode.Value(),
              proto::CHARACTER_CODE_DR_03);
    play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
    // Fills the local player's records from the equipment of the current mode, so the mode has to
    // be set first. In single mode that is DR_01 alone, and slot 1 ends up empty.
    play->SetMyCharacterInfo();
    EXPECT_EQ(play->User[0].characterInfo[0].characterCode.Value(), proto::CHARACTER_CODE_DR_01);
    EXPECT_EQ(play->User[0].characterInfo[1].characterCode.Value(), proto::CHARACTER_CODE_NONE);
}

TEST_F(GlobalPlayInfoTest, AVersusResultGoesToTheSessionAndThePlayerData) {
    play->User[0].mmrPoints.SetValue(30);
    // A reference to the record that ApplyResultData_Multi reads, so the edits further down feed
    // the second call.
    proto::MatchingEndInfo& r = play->User[0].multiResultData;
    r.set_mmrpoints(-50);
    r.set_getkeycount(2);
    r.set_afterleaguegrade(0);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_COIN, 100);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_DIAMOND, 5);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_HEART, 2);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_DOCTOR_MEDAL, 3);
    *r.add_rewarddata() = Reward(proto::ITEM_TYPE_GAME_ITEM, 1, proto::ITEM_CODE_TIMEPLUS);
    *r.add_gradeuprewarddata() = Reward(proto::ITEM_TYPE_GAME_ITEM, 4, proto::ITEM_CODE_TIMEPLUS);
    *r.add_gradeuprewarddata() = Reward(proto::ITEM_TYPE_COIN, 20);
    r.add_gainbadgedata()->set_serialnumber(7);

    // Both reward lists are added together: coins are 100 + 20 = 120, and the item gets 1 from the
    // first list and 4 from the grade-up list, making 5.
    play->ApplyResultData_Multi();
    EXPECT_EQ(play->User[0].mmrPoints.Value(), 0) << "never below 0";
    EXPECT_EQ(myInfo->mmrPoints, 0);
    EXPECT_EQ(play->multiGetCoin, 120);
    EXPECT_EQ(myInfo->diamonds, 5);
    EXPECT_THAT(displayedDiamonds, ElementsAre(5));
    EXPECT_EQ(myInfo->hearts, 2);
    EXPECT_EQ(myInfo->doctorMedals, 3);
    ASSERT_EQ(myInfo->items.count(proto::ITEM_CODE_TIMEPLUS), 1u);
    EXPECT_EQ(myInfo->items[proto::ITEM_CODE_TIMEPLUS].quantity(), 5) << "created, then added to";
    EXPECT_EQ(myInfo->items[proto::ITEM_CODE_TIMEPLUS].itemtype(), proto::ITEM_TYPE_GAME_ITEM);
    ASSERT_EQ(myInfo->gainBadgeList.size(), 1u);
    EXPECT_EQ(myInfo->gainBadgeList[0].serialnumber(), 7);
    EXPECT_EQ(play->getBoxKey, 2);
    EXPECT_EQ(myInfo->leagueGrade, 1) << "grade 0 stores 1";

    // Rewards are emptied before the second call, which is only about the points and the grade: a
    // grade above 0 is stored as it is.
    r.clear_rewarddata();
    r.clear_gradeuprewarddata();
    r.clear_gainbadgedata();
    r.set_mmrpoints(25);
    r.set_afterleaguegrade(4);
    play->ApplyResultData_Multi();
    EXPECT_EQ(myInfo->mmrPoints, 25);
    EXPECT_EQ(myInfo->leagueGrade, 4);
}

TEST_F(GlobalPlayInfoTest, AttacksWaitUntilEndedOrRemoved) {
    // The players share one counter: player 0 gets 1, then player 1 gets 2 and 3. An index without
    // a player gets -1.
    const std::int32_t a = play->GetNewAttackSeq(0);
    const std::int32_t b = play->GetNewAttackSeq(1);
    const std::int32_t c = play->GetNewAttackSeq(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(play->GetNewAttackSeq(6), -1);
    EXPECT_TRUE(play->IsActiveAttack(b));
    // Removing takes all of a player's waiting attacks out of the active ones but remembers their
    // numbers, so a late EndAttack for b still finds and clears its entry. Player 0's attack is
    // untouched.
    play->RemoveAttack(1);
    EXPECT_FALSE(play->IsActiveAttack(b));
    EXPECT_THAT(play->User[1].removedAttacked, ElementsAre(b, c));
    play->EndAttack(1, b);
    EXPECT_THAT(play->User[1].removedAttacked, ElementsAre(c));
    EXPECT_TRUE(play->IsActiveAttack(a));
    play->EndAttack(0, a);
    EXPECT_FALSE(play->IsActiveAttack(a));
}

TEST_F(GlobalPlayInfoTest, TheLeagueRankDisplaySignalIsHeardBetweenStartAndEndListen) {
    proto::ChangeLeagueRankDisplayModeSig sig;
    sig.set_deactivated(true);
    // Sent before listening starts, so the flag has to stay false.
    server.Push(sig);
    EXPECT_FALSE(play->hideLeagueRankDisplay.Value());
    play->StartListen();
    // A repeated start must not add a second handler; the push below reaches exactly one.
    play->StartListen();
    EXPECT_EQ(server.Push(sig), 1u) << "one listener";
    EXPECT_TRUE(play->hideLeagueRankDisplay.Value());
    play->EndListen();
    sig.set_deactivated(false);
    // The signal now carries false, yet the flag stays true: ending the listening keeps the last
    // value and does not reset it.
    EXPECT_EQ(server.Push(sig), 0u);
    EXPECT_TRUE(play->hideLeagueRankDisplay.Value());
}

}  // namespace
}  // namespace tavor::test
