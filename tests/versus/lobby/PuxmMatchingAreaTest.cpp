/*
 * Drives the lobby's matching area through the fixture and checks what a matching response does to
 * the stored play data, the two player cards, the sounds, the popups and the scene switch. A test
 * opens the screen with Search(), or with SetActive and ShowMatchingWait() for a friend battle,
 * then hands in a response and advances time with Seconds() or Frames(). The screen has to be open
 * before Push(), because its listener is subscribed just while the screen is active. Results are
 * read from play (stored state), area (what is shown), rec (recorded side effects) and server
 * (messages sent).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/sound/SoundKeys.h"
#include "versus/lobby/MatchingFixture.h"

namespace tavor::test {
namespace {

using MatchingAreaTest = MatchingFixture;

TEST_F(MatchingAreaTest, AResponseIsStoredAndTheGameSceneFollowsTwoPointNineSecondsLater) {
    Search();
    play->multiMatchingStatus = proto::MATCHING_STATUS_USER_MATCHING_INFO;
    // Lets one second of search time pass, so the event time checked below is 1.0 and cannot be
    // confused with an unset zero.
    Seconds(1.0);
    ASSERT_EQ(Push(Response()), 1u);
    const double pushedAt = Now();

    EXPECT_EQ(play->multiMatchingStatus, proto::MATCHING_STATUS_USER_READY);
    EXPECT_EQ(play->gameState.Value(), GameState::Matching);
    EXPECT_TRUE(area->IsMatchingComplete());
    EXPECT_FALSE(area->IsCounting());
    EXPECT_EQ(play->User[0].nickname.Value(), "Me");
    EXPECT_EQ(play->User[1].nickname.Value(), "Rival");
    ASSERT_NE(play->PuxMapData, nullptr);
    // The virus counts must be written to both sides, not just to the player's own entry.
    for (const UserData& user : play->User) {
        EXPECT_EQ(user.totalVirusCount.Value(), 12);
        EXPECT_EQ(user.displayVirusCount.Value(), 7);
    }
    // Fatal on mismatch, because the next lines index rec.events[0].
    ASSERT_EQ(Tags(), std::vector<MatchingTag>{MatchingTag::MATCH});
    EXPECT_EQ(rec.events[0].mode, MultiPlayMode::MULTI_RB);
    EXPECT_NEAR(rec.events[0].time, 1.0, kFrame);
    EXPECT_EQ(rec.events[0].enemyPoints, 1555);
    EXPECT_EQ(rec.analytics.events, std::vector<std::string>{"flush"});

    // The sequence: the light, the opponent's card, the VS emblem, the switch.
    Seconds(0.3);
    EXPECT_TRUE(Shown(area->animEnemyMatching));
    // At 0.3 s the name is already stored in play->User[1] but not yet on the card: the sequence
    // fills the card, not the storing of the response.
    EXPECT_EQ(area->enemy->nickname->text, "");
    Seconds(0.1);
    EXPECT_EQ(area->enemy->nickname->text, "Rival");
    EXPECT_EQ(area->enemy->point->text, "1555");
    // 0.4 s after the push. The emblem has to appear between here and the check at 0.9 s.
    EXPECT_FALSE(Shown(area->objVs));
    Seconds(0.5);
    EXPECT_TRUE(Shown(area->objVs));
    EXPECT_TRUE(rec.scenes.empty());
    // Steps single frames so that the switch is caught close to when it happens. The cap of 400
    // ends the loop if no scene is ever requested, and the assertion after it then fails.
    for (int i = 0; i < 400 && rec.scenes.empty(); ++i) Frames(1);
    ASSERT_EQ(rec.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxmGameScene});
    // The switch may not come early, apart from 1e-9 of floating-point rounding, and may be late
    // by at most four frames.
    EXPECT_GE(rec.sceneAt - pushedAt, 2.9 - 1e-9);
    EXPECT_LE(rec.sceneAt - pushedAt, 2.9 + 4 * kFrame);
    const std::vector<std::string> sounds = rec.Effects();
    // This match plays the SOUND_MAIN_PUXM key. The SOUND_GAME_PUXM one belongs to the friend
    // battle, whose test expects it, so finding it here would mean the two modes got mixed up.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), SoundKeyText(SOUND_MAIN_PUXM::Matching)), sounds.end());
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), SoundKeyText(SOUND_GAME_PUXM::Match_Matching)), sounds.end());
}

TEST_F(MatchingAreaTest, ANullResponseIsOnlyRecorded) {
    Search();
    play->multiMatchingStatus = proto::MATCHING_STATUS_USER_MATCHING_INFO;
    play->SetGameState(GameState::MatchingWait);
    Seconds(0.5);
    const std::vector<std::uint8_t> garbage = {0x0a, 0x7f, 0x01};  // a card longer than the body
    // Push still returns 1 for a body that cannot be parsed: the listener was reached, and it is
    // the handler that has to cope.
    ASSERT_EQ(Push(garbage), 1u);
    area->OnMatchingRes(static_cast<const proto::UserMatchingRes*>(nullptr));

    // One tag from the unreadable push and one from the direct null call; both end in the same
    // error path.
    EXPECT_EQ(Tags(), (std::vector<MatchingTag>{MatchingTag::TRANSACTION_ERROR, MatchingTag::TRANSACTION_ERROR}));
    EXPECT_EQ(play->multiMatchingStatus, proto::MATCHING_STATUS_USER_MATCHING_INFO);
    EXPECT_EQ(play->gameState.Value(), GameState::MatchingWait);
    EXPECT_FALSE(area->IsMatchingComplete());
    EXPECT_TRUE(area->IsCounting());
    // Longer than the 2.9 s sequence, so a sequence started by mistake would have switched the
    // scene by now.
    Seconds(4.0);
    EXPECT_TRUE(rec.scenes.empty());
    EXPECT_TRUE(rec.boxes.opened.empty());
    EXPECT_TRUE(Shown(area->objSearching));
}

TEST_F(MatchingAreaTest, CardsGoBySideWhateverTheKeyAndTheLaterForeignCardStands) {
    Search();
    // Key order would put "First" last; it arrived first.
    Push(Bytes({{5, CardOf(9001, "First", 100)}, {1, CardOf(kMyUserNo, "Me", 1200)}, {0, CardOf(9002, "Later", 200)}},
               MapBytes()));
    // The player's own card came under key 1, in the middle of the three, and still lands in
    // User[0]: the user number decides the side.
    EXPECT_EQ(play->User[0].userNo.Value(), kMyUserNo);
    // Both foreign cards are written to User[1] in order of arrival, so 9002 overwrites 9001.
    // Going by ascending key (0, 1, 5) would have left "First" here.
    EXPECT_EQ(play->User[1].nickname.Value(), "Later");
    EXPECT_EQ(play->User[1].mmrPoints.Value(), 200);
}

TEST_F(MatchingAreaTest, DuringATutorialPlayersAndMapAreStoredButNoSequenceRuns) {
    rec.tutorial = true;
    Search();
    proto::UserMatchingRes built;
    (*built.mutable_matchingusermap())[0] = CardOf(kMyUserNo, "Me", 1200);
    (*built.mutable_matchingusermap())[1] = CardOf(9223372036854775807LL, "Tutor", 100);
    built.set_mapdata(MapBytes());
    // Calls the handler directly with a built message, so neither the server nor parsing takes
    // part.
    area->OnMatchingRes(&built);

    // The opponent's user number is the largest signed 64-bit value and must come through as an
    // ordinary foreign card.
    EXPECT_EQ(play->User[1].nickname.Value(), "Tutor");
    EXPECT_NE(play->PuxMapData, nullptr);
    EXPECT_EQ(play->gameState.Value(), GameState::Matching);
    EXPECT_FALSE(area->IsSequenceRunning());
    Seconds(4.0);
    EXPECT_FALSE(Shown(area->animEnemyMatching));
    EXPECT_TRUE(rec.scenes.empty());
}

struct UnreadableMap {
    const char* name;
    // Goes into the response as its map data. A row written as a string literal ends at the
    // literal's first zero byte, so bytes containing zero need an explicit length.
    std::string bytes;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnreadableMap. Without it a failing row would be printed as a raw object dump.
void PrintTo(const UnreadableMap& row, std::ostream* out) { *out << row.name; }

class UnreadableMapTest : public MatchingFixture, public ::testing::WithParamInterface<UnreadableMap> {};

TEST_P(UnreadableMapTest, FailsTheMatchAndKeepsNoEarlierMap) {
    // Puts a map in place first; otherwise the null check below would also pass if the handler
    // never touched the pointer.
    play->PuxMapData = std::make_shared<MapInfo>(StageMapBuilder(3, 3).Id("earlier").Build());
    Search();
    play->multiMatchingStatus = proto::MATCHING_STATUS_USER_MATCHING_INFO;
    Push(Response(GetParam().bytes));

    EXPECT_EQ(play->PuxMapData, nullptr);
    // With -1 no status is pending, so a later relogin reports nothing, as the relogin test shows.
    EXPECT_EQ(play->multiMatchingStatus, -1);
    EXPECT_FALSE(area->IsMatchingComplete());
    EXPECT_EQ(rec.boxes.ErrorCodes(), std::vector<int>{proto::INVALID_RESPONSE});
    EXPECT_EQ(rec.roomLeaves, 1);
    EXPECT_EQ(Tags(), std::vector<MatchingTag>{MatchingTag::TRANSACTION_ERROR});
    EXPECT_NE(play->gameState.Value(), GameState::Matching);
    Seconds(4.0);
    EXPECT_FALSE(area->IsSequenceRunning());
    EXPECT_TRUE(rec.scenes.empty());
}

// The last argument turns the row name into the test name suffix, so names must be unique and
// purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Maps, UnreadableMapTest,
                         ::testing::Values(UnreadableMap{"empty", ""}, UnreadableMap{"truncated", "\x01\x02\x03"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchingAreaTest, AFriendBattleWithoutAReadableMapGoesBackToTheWorldLobbyFromItsErrorBox) {
    play->isFriendBattle = true;
    // Needed before Push(): the listener exists just while the object is active, and a response
    // sent earlier would reach nobody.
    areaObject->SetActive(true);
    area->ShowMatchingWait();
    Push(Response(""));
    ASSERT_EQ(rec.boxes.ErrorCodes(), std::vector<int>{proto::INVALID_RESPONSE});
    // The return to the lobby waits for the player's answer; the error box alone must not switch
    // scenes.
    EXPECT_TRUE(rec.scenes.empty());
    ASSERT_TRUE(rec.boxes.AnswerLast(POPUP_RESULT_ID::OK));
    EXPECT_EQ(rec.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    EXPECT_TRUE(server.OneWay().empty()) << "no ready signal for a battle that cannot be played";
}

TEST_F(MatchingAreaTest, ASmallerTeamLeavesNoAssistantOfTheLastMatch) {
    Search();
    const std::vector<proto::CharacterCode> three = {static_cast<proto::CharacterCode>(3),
                                                     static_cast<proto::CharacterCode>(40),
                                                     static_cast<proto::CharacterCode>(41)};
    Push(Bytes({{0, CardOf(kMyUserNo, "Me", 1200)}, {1, CardOf(4242, "Rival", 1555, three)}}, MapBytes()));
    // Proves that the first match really filled the last slot. Without this the NONE checks below
    // could pass on data that was never set.
    ASSERT_EQ(play->User[1].characterInfo[2].characterCode.Value(), static_cast<proto::CharacterCode>(41));
    // Starts the next search on the same open screen, so whatever the first match left behind is
    // still there.
    area->ShowSearching(nullptr);
    Push(Bytes({{0, CardOf(kMyUserNo, "Me", 1200)}, {1, CardOf(5151, "Solo", 900, {three[0]})}}, MapBytes()));
    Seconds(0.5);
    EXPECT_EQ(play->User[1].characterInfo[1].characterCode.Value(), proto::CHARACTER_CODE_NONE);
    EXPECT_EQ(play->User[1].characterInfo[2].characterCode.Value(), proto::CHARACTER_CODE_NONE);
    // Sub cards are offset by one from characterInfo: card 0 shows characterInfo[1], as entry 0 is
    // the main character.
    EXPECT_FALSE(area->enemy->subCharacterCard[0]->gameObject().activeSelf());
    EXPECT_TRUE(Shown(area->enemy->objSubBg[0]));
}

TEST_F(MatchingAreaTest, AFriendBattleEndsWithTheReadySignalInsteadOfASceneSwitch) {
    play->isFriendBattle = true;
    areaObject->SetActive(true);
    area->ShowMatchingWait();
    int stored = 0;
    // Must be set before the push, since it is called as the response is stored.
    area->friendBattleMatchingRes_Callback = [&stored] { ++stored; };
    EXPECT_FALSE(area->btnCancel->gameObject().activeSelf());
    EXPECT_EQ(rec.Music(), std::vector<std::string>{SoundKeyText(SOUND_GAME_PUXM::Game_BGM)});
    Push(Response());
    EXPECT_EQ(stored, 1);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].mode, MultiPlayMode::MULTI_FB);
    Seconds(0.3);
    EXPECT_EQ(rec.indicator.hides, 0);
    Seconds(0.1);
    // The busy indicator goes away between 0.3 s and 0.4 s, the same window in which the
    // opponent's card is filled.
    EXPECT_EQ(rec.indicator.hides, 1);
    Seconds(3.0);
    // 3.4 s after the push, past the 2.9 s at which a normal match switches scenes.
    EXPECT_TRUE(rec.scenes.empty());
    const auto sent = server.OneWay();
    ASSERT_EQ(sent.size(), 1u);
    const auto ready = sent[0].As<proto::MultiGameUserReadySigC>();
    ASSERT_TRUE(ready.has_value());
    EXPECT_EQ(ready->gamemode(), proto::GAME_MODE_MULTI);
    EXPECT_EQ(play->multiMatchingStatus, proto::MATCHING_STATUS_USER_READY);
    const std::vector<std::string> effects = rec.Effects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), SoundKeyText(SOUND_GAME_PUXM::Match_Matching)), effects.end());
}

TEST_F(MatchingAreaTest, AReloginReportsTheMatchingStatusOnceUnlessNoneIsPending) {
    Search();
    reloggedIn.SetValue(true);
    EXPECT_TRUE(server.OneWay().empty()) << "status -1 sends nothing";
    // Back to false so that the next true is a real change. The repeated true after it must not
    // send a second report.
    reloggedIn.SetValue(false);
    play->multiMatchingStatus = proto::MATCHING_STATUS_USER_MATCHING_INFO;
    reloggedIn.SetValue(true);
    reloggedIn.SetValue(true);
    const auto sent = server.OneWay();
    ASSERT_EQ(sent.size(), 1u);
    const auto status = sent[0].As<proto::MultiGameMatchingStatusSigC>();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->matchingstatus(), proto::MATCHING_STATUS_USER_MATCHING_INFO);
}

TEST_F(MatchingAreaTest, TheListenerLivesWhileTheScreenIsShown) {
    // The server counts subscribers by the full protobuf type name of the message.
    const std::string type = proto::UserMatchingRes::descriptor()->full_name();
    EXPECT_EQ(server.SubscriberCount(type), 0u);
    Search();
    EXPECT_EQ(server.SubscriberCount(type), 1u);
    EXPECT_EQ(rec.endListens, 1);
    EXPECT_EQ(rec.locations, std::vector<proto::UserLocationCode>{proto::MULTI_GAME_MATCHING});
    areaObject->SetActive(false);
    EXPECT_EQ(server.SubscriberCount(type), 0u);
    EXPECT_EQ(rec.locationRestores, 1);
    EXPECT_EQ(Push(Response()), 0u);
}

TEST_F(MatchingAreaTest, MatchingTimeRunsFromTheSearchAndStopsWhenRead) {
    Search();
    Seconds(2.0);
    const float first = area->MatchingTime();
    EXPECT_NEAR(first, 2.0, kFrame);
    EXPECT_FALSE(area->IsCounting());
    Seconds(1.0);
    // Exact equality is intended: the first read stopped the counter, so the extra second must not
    // show up. The new search below then counts from zero, giving 0.5 and not 2.5.
    EXPECT_EQ(area->MatchingTime(), first);
    area->ShowSearching(nullptr);
    Seconds(0.5);
    EXPECT_NEAR(area->MatchingTime(), 0.5, kFrame);
}

// ---- The cards ----

TEST_F(MatchingAreaTest, TheOpponentsCardShowsItsTeamAndOpensTheCharacterInfo) {
    Search();
    // The two NONE entries create the elements that mutable_characterdata(0) and (1) edit below;
    // that accessor needs an existing index.
    proto::MatchingInfo rival = CardOf(4242, "Rival", 1555, {proto::CHARACTER_CODE_NONE, proto::CHARACTER_CODE_NONE});
    rival.mutable_characterdata(0)->set_charactercode(static_cast<proto::CharacterCode>(3));
    rival.mutable_characterdata(1)->set_charactercode(static_cast<proto::CharacterCode>(40));
    rival.mutable_characterdata(1)->set_rank(4);
    rival.mutable_badge()->set_badgetype(proto::BADGE_TYPE_NONE);
    Push(Bytes({{0, CardOf(kMyUserNo, "Me", 1200)}, {1, rival}}, MapBytes()));
    Seconds(0.5);
    PuxmMatchingUserData& card = *area->enemy;
    EXPECT_EQ(card.multiMainPlayerType, MULTI_PLAYER_TYPE::ENEMY);
    EXPECT_EQ(card.grade->text, "2");
    // Slot 1 filled, slot 2 empty: its background shows and no card.
    EXPECT_TRUE(card.subCharacterCard[0]->gameObject().activeSelf());
    EXPECT_FALSE(Shown(card.objSubBg[0]));
    EXPECT_FALSE(card.subCharacterCard[1]->gameObject().activeSelf());
    EXPECT_TRUE(Shown(card.objSubBg[1]));
    EXPECT_FALSE(Shown(card.goBadge)) << "badge type 0 hides the badge";
    EXPECT_FALSE(card.ShownBadge().has_value());
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(rec.models.empty());
    EXPECT_EQ(rec.models.back(), std::make_pair(MULTI_PLAYER_TYPE::ENEMY, static_cast<proto::CharacterCode>(3)));

    ASSERT_TRUE(card.btnClickCharacter->Click());
    // Index 0 is the first assistant, not the main character, which opens through the click above.
    // Hence code 3 in the first popup and code 40 in the second.
    card.OpenPopupCharInfo(0);
    ASSERT_EQ(rec.charInfos.size(), 2u);
    EXPECT_TRUE(rec.charInfos[0].isMain);
    EXPECT_EQ(rec.charInfos[0].characterCode, static_cast<proto::CharacterCode>(3));
    EXPECT_FALSE(rec.charInfos[1].isMain);
    EXPECT_EQ(rec.charInfos[1].characterCode, static_cast<proto::CharacterCode>(40));
    EXPECT_EQ(rec.charInfos[1].rank, 4);
    EXPECT_TRUE(rec.charInfos[1].MatchCharacter);
    EXPECT_TRUE(rec.charInfos[1].HideSelectButton);
    EXPECT_FALSE(rec.charInfos[1].UseButtonEnable);
    EXPECT_EQ(rec.charInfos[1].GameMode, proto::GAME_MODE_MULTI);
}

TEST_F(MatchingAreaTest, ThePlayersOwnCardShowsTheStoredRatingAndOpensNothing) {
    Search();
    PuxmMatchingUserData& card = *area->me;
    // No response has been pushed yet, so the player's own card is filled from stored data as soon
    // as the search starts.
    EXPECT_EQ(card.nickname->text, "Me");
    EXPECT_EQ(card.point->text, "1200");
    EXPECT_TRUE(Shown(card.objProfile));
    EXPECT_FALSE(Shown(card.objSearching));
    EXPECT_TRUE(Shown(area->enemy->objSearching)) << "the opponent's card searches";
    EXPECT_FALSE(Shown(area->enemy->objProfile));
    card.btnClickCharacter->Click();
    card.OpenPopupCharInfo(0);
    EXPECT_TRUE(rec.charInfos.empty());
}

TEST_F(MatchingAreaTest, AWornBadgeShowsOnTheCard) {
    // Starts from the fixture's services and replaces just the source of the player's own card.
    auto services = CardServices();
    services.me = [] {
        PuxmMatchingUserData::PlayerCard card;
        proto::UserBadgeData badge;
        badge.set_badgetype(static_cast<proto::BadgeType>(400001));
        card.badge = badge;
        return card;
    };
    // Has to come before Search(), which is when the player's own card is filled.
    area->me->SetServices(services);
    Search();
    EXPECT_TRUE(Shown(area->me->goBadge));
    ASSERT_TRUE(area->me->ShownBadge().has_value());
    EXPECT_EQ(area->me->ShownBadge()->badgetype(), 400001);
}

}  // namespace
}  // namespace tavor::test
