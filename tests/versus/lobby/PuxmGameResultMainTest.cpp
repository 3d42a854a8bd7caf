// The versus result screen built by hand over a play session holding both
// sides' end data: the cards, the applied result, the win-limit count-down,
// the promotion display, the ways out and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "support/FakeGameServer.h"
#include "versus/lobby/PuxmGameResultMain.h"
#include "versus/lobby/PuxmGameResultSubSkill.h"
#include "versus/VersusFrames.h"
#include "versus/VersusSounds.h"

namespace tavor::test {
namespace {

using State = Pux3DModelController::CharacterState;

proto::RewardData RewardOf(proto::ItemType type, int quantity) {
    proto::RewardData reward;
    reward.set_itemtype(type);
    reward.set_quantity(quantity);
    return reward;
}

// A test edits Mine and Theirs, calls Show, runs frames and reads the recorders. The edits come
// before Show, which is what applies the result. Left alone, the data is a win worth 25 points for
// the player at 1200 and a loss of 25 for the enemy at 1500.
class PuxmGameResultMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        master.SaveFile = false;
        proto::MasterDataRes data;
        // Key, index and grade are the same number in each row, so grades 1 to 4 can be looked up
        // either way. Grade 0 has no row.
        for (int g = 1; g <= 4; ++g) {
            proto::LeagueBaseData row;
            row.set_idx(g);
            row.set_leaguegrade(g);
            (*data.mutable_leaguebasedata())[g] = row;
        }
        master.SaveMaster(data);
        play.InitData();
        // Links the session to the player's own data, so that a test can compare the points in
        // both places after the result is applied.
        play.SetPlayerData(&me);
        play.User[0].mmrPoints.SetValue(1200);
        play.User[1].mmrPoints.SetValue(1500);
        Mine().set_resulttype(proto::MULTI_RESULT_WIN);
        Mine().set_mmrpoints(25);
        Mine().set_getkeycount(2);
        Theirs().set_resulttype(proto::MULTI_RESULT_LOSE);
        Theirs().set_mmrpoints(-25);

        auto& e = engine::Engine::Instance();
        root = e.CreateObject("PuxmGameResult");
        screen = root->AddComponent<PuxmGameResultMain>();
        // Without a parent the new object goes under root, so the screen must have its object
        // before the lambda is used.
        auto child = [&](const char* n, engine::GameObject* parent = nullptr) {
            return engine::Ref<engine::GameObject>(e.CreateObject(n, &(parent ? parent : root)->transform()));
        };
        screen->objGameResult = child("GameResult");
        screen->objMaxWin = child("MaxWin");
        screen->textRemainingTime = child("RemainingTime", screen->objMaxWin.Get())->AddComponent<engine::Text>();
        screen->textTitle = child("Title")->AddComponent<engine::Text>();
        screen->animPromotion = child("Promotion")->AddComponent<engine::Animator>();
        screen->objBtn = child("Buttons");
        screen->objMenu = child("Menu", screen->objBtn.Get());
        screen->objPromotion = child("PromotionMenu", screen->objBtn.Get());
        auto button = [&](const char* n, engine::GameObject* parent) {
            return engine::Ref<engine::Button>(child(n, parent)->AddComponent<engine::Button>());
        };
        screen->btnLobby = button("Lobby", screen->objMenu.Get());
        screen->btnRematch = button("Rematch", screen->objMenu.Get());
        screen->btnWorldMap = button("WorldMap", screen->objMenu.Get());
        screen->promotionBtn = button("PromotionBtn", screen->objPromotion.Get());
        // Lies under the promotion animator and not under the button menus, so it belongs to the
        // promotion display.
        screen->promotionConfirmBtn = button("Confirm", &screen->animPromotion->gameObject());
        // The league after the match has a single item for both directions, while the league
        // before it has one item for going up and another for going down. All three hang under the
        // promotion animator.
        for (auto* slot : {&screen->League_AfterInfo, &screen->leagueUp_BeforeInfo, &screen->leagueDown_BeforeInfo}) {
            auto* item = child("LeagueItem", &screen->animPromotion->gameObject())->AddComponent<PuxmLeagueInfoItem>();
            item->textLeagueGrade = child("Grade", &item->gameObject())->AddComponent<engine::Text>();
            LeagueViewServices s{.sounds = NoSounds(), .texts = NoTexts(), .items = NoItems()};
            s.master = &master;
            s.me = &me;
            item->SetServices(s);
            *slot = item;
        }
        // Index 0 is the player and 1 the enemy, the same order as play.User, which Mine and
        // Theirs rely on.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* cardObject = child(i == 0 ? "Me" : "Enemy").Get();
            auto* card = cardObject->AddComponent<PuxmResultUserData>();
            card->textGainPoint = child("GainPoint", cardObject)->AddComponent<engine::Text>();
            card->textRewardKey = child("RewardKey", cardObject)->AddComponent<engine::Text>();
            card->textRewardGold = child("RewardGold", cardObject)->AddComponent<engine::Text>();
            card->objReward = child("Reward", cardObject);
            card->animUserResult = cardObject->AddComponent<engine::Animator>();
            // The cards get a scene recorder of their own, so `scenes` holds moves made through
            // the screen's services and none made through a card's.
            PuxmMatchingUserData::Services cs{.sounds = NoSounds(), .scenes = cardScenes};
            cs.play = &play;
            cs.me = [] { return PuxmMatchingUserData::PlayerCard{"Me", 1200, "", std::nullopt}; };
            cs.showModel = [](MULTI_PLAYER_TYPE, proto::CharacterCode) {};
            cs.openCharInfo = [](const MatchingCharInfoArgs&) {};
            card->SetServices(cs);
            // The side is stored with the state because both cards add to the same list.
            card->SetResultServices({[this](MULTI_PLAYER_TYPE side, State state) { poses.emplace_back(side, state); }});
            screen->resultUserData[static_cast<std::size_t>(i)] = card;
        }
        screen->SetServices(Services());
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    PuxmGameResultMain::Services Services() {
        PuxmGameResultMain::Services s{
            .sounds = sounds, .indicator = indicator, .scenes = sceneFlow, .boxes = boxes, .texts = texts};
        s.play = &play;
        s.placeCharacter = [this](PuxCharacterManager::ControllerType c, PuxCharacterManager::Location l) {
            places.emplace_back(c, l);
        };
        // Goes into the same list as the cards' poses, under PLAYER, so poses.back() tells which
        // request came last whatever its source.
        s.forceMainState = [this](State state) { poses.emplace_back(MULTI_PLAYER_TYPE::PLAYER, state); };
        s.scaleMainModel = [this](float scale) { scales.push_back(scale); };
        // Puts the bare number of seconds in the text, so a test can read the count straight from
        // the label.
        s.nextRewardText = [](std::int64_t seconds) { return "next in " + std::to_string(seconds); };
        // Keeps the callback instead of calling it, which leaves the screen waiting until a test
        // calls Answer. A second request would replace the first one's callback.
        s.leaveRoom = [this](std::function<void(bool)> onLeft) { pendingLeave = std::move(onLeft); };
        // One press answers one poll: the call returns true and clears the flag, so the next call
        // returns false. A press stays set until the screen asks for it.
        s.backKeyDown = [this] { return std::exchange(backKey, false); };
        return s;
    }

    proto::MatchingEndInfo& Mine() { return play.User[0].multiResultData; }
    proto::MatchingEndInfo& Theirs() { return play.User[1].multiResultData; }
    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, kFrame); }
    static void Seconds(double s) { Frames(static_cast<int>(std::ceil(s / kFrame))); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    // Plays the server's reply to the leave. The callback is moved out and the member emptied
    // before the call, so a leave requested from inside the callback would be kept, and
    // pendingLeave afterwards tells whether a new one was asked. With nothing pending the
    // assertion fails and returns from this helper, not from the test.
    void Answer(bool left) {
        ASSERT_TRUE(pendingLeave) << "no room leave was asked";
        auto answer = std::move(pendingLeave);
        pendingLeave = nullptr;
        answer(left);
    }
    // Runs one frame after the press, so the screen has a chance to poll the key before the test
    // looks at the outcome.
    void BackKey() {
        backKey = true;
        Frames(1);
    }

    // Declaration order matters here: me is built from master and play from server, so each source
    // comes before its user and is destroyed after it.
    GlobalMaster master{"/nonexistent/tavor-result-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo me{master, {}};
    FakeGameServer server;
    GlobalPlayInfo play{server};
    engine::GameObject* root = nullptr;
    PuxmGameResultMain* screen = nullptr;
    std::vector<std::pair<MULTI_PLAYER_TYPE, State>> poses;
    std::vector<std::pair<PuxCharacterManager::ControllerType, PuxCharacterManager::Location>> places;
    std::vector<float> scales;
    std::vector<std::string> Effects() const { return EffectKeys(sounds); }
    std::vector<std::string> Music() const { return MusicKeys(sounds); }

    RecordingSounds sounds;
    RecordingBusyIndicator indicator;
    RecordingBoxes boxes;
    RecordingTexts texts;
    RecordingScenes sceneFlow;
    // The cards show in the versus game scene.
    RecordingScenes cardScenes{SCENE_TYPE::PuxmGameScene};
    std::vector<SCENE_TYPE>& scenes = sceneFlow.moves;
    std::function<void(bool)> pendingLeave;
    bool backKey = false;
};

TEST_F(PuxmGameResultMainTest, ShowingAppliesTheResultAndFillsBothCards) {
    Mine().add_rewarddata()->CopyFrom(RewardOf(proto::ITEM_TYPE_COIN, 30));
    Mine().add_rewarddata()->CopyFrom(RewardOf(proto::ITEM_TYPE_DIAMOND, 5));
    Mine().add_rewarddata()->CopyFrom(RewardOf(proto::ITEM_TYPE_COIN, 70));
    Mine().set_afterleaguegrade(0);
    screen->Show();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(Music(), std::vector<std::string>{"SOUND_GAME_PUXM.GameResult_Win_BGM"});
    // 1200 points plus the 25 won; the next line expects the same total in the player's own data.
    EXPECT_EQ(play.User[0].mmrPoints.Value(), 1225);
    EXPECT_EQ(me.mmrPoints.Value(), 1225);
    EXPECT_EQ(me.leagueGrade.Value(), 1) << "grade 0 after the match counts as 1";
    // The session adds up all coin entries, 30 + 70 = 100, and leaves out the 5 diamonds. The
    // card's label below differs: it holds a single entry, not the sum.
    EXPECT_EQ(play.multiGetCoin, 100);
    auto& mineCard = *screen->resultUserData[0];
    EXPECT_EQ(mineCard.textRewardKey->text, " +2");
    EXPECT_EQ(mineCard.textRewardGold->text, " +70") << "the last coin entry wins";
    // Theirs has no reward data, and the label then reads zero instead of staying blank.
    EXPECT_EQ(screen->resultUserData[1]->textRewardGold->text, " +0");
    // No frame has run yet. The texts are filled and the characters placed at once, but the gained
    // points, the reward and the poses wait; the second run below brings the poses, the player's
    // first.
    EXPECT_FALSE(mineCard.textGainPoint->gameObject().activeSelf());
    EXPECT_FALSE(Shown(mineCard.objReward));
    EXPECT_EQ(places.size(), 2u);
    EXPECT_TRUE(poses.empty());
    Seconds(1.0);
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[0], std::make_pair(MULTI_PLAYER_TYPE::PLAYER, State::JUMP));
    EXPECT_EQ(poses[1], std::make_pair(MULTI_PLAYER_TYPE::ENEMY, State::GROGGY));
    EXPECT_EQ(mineCard.textGainPoint->text, "<color=#30ffee> +25</color>");
    EXPECT_EQ(screen->resultUserData[1]->textGainPoint->text, "<color=#cacaca> -25</color>");
}

// 10 - 25 would be -15, and the total stops at 0 instead. The loss also selects the losing music.
TEST_F(PuxmGameResultMainTest, PointsNeverFallBelowZero) {
    play.User[0].mmrPoints.SetValue(10);
    Mine().set_resulttype(proto::MULTI_RESULT_LOSE);
    Mine().set_mmrpoints(-25);
    screen->Show();
    EXPECT_EQ(me.mmrPoints.Value(), 0);
    EXPECT_EQ(Music(), std::vector<std::string>{"SOUND_GAME_PUXM.GameResult_Lose_BGM"});
}

TEST_F(PuxmGameResultMainTest, WinnerAndLoserFormatsFollowTheResultType) {
    struct Case {
        proto::ResultType type;
        State state;
        const char* text;
    };
    // The points stay at +25 throughout, so the text shows the format alone: the winner's puts a
    // plus before the number, the loser's puts none, and a real loss gets its minus from the
    // number itself. A result of NONE is treated as a win and a draw as a loss.
    for (const Case& c : {Case{proto::MULTI_RESULT_NONE, State::JUMP, "<color=#30ffee> +25</color>"},
                          Case{proto::MULTI_RESULT_KO_WIN, State::JUMP, "<color=#30ffee> +25</color>"},
                          Case{proto::MULTI_RESULT_LOSE, State::GROGGY, "<color=#cacaca> 25</color>"},
                          Case{proto::MULTI_RESULT_DRAWN, State::GROGGY, "<color=#cacaca> 25</color>"}}) {
        // Emptied for each case, since the size check below expects exactly one new pose.
        poses.clear();
        Mine().set_resulttype(c.type);
        // Fills the card directly, without Show, so the 25 points are not added to the total again
        // for each case.
        screen->resultUserData[0]->SetUserData(MULTI_PLAYER_TYPE::PLAYER);
        Seconds(1.0);
        ASSERT_EQ(poses.size(), 1u) << c.type;
        EXPECT_EQ(poses[0].second, c.state) << c.type;
        EXPECT_EQ(screen->resultUserData[0]->textGainPoint->text, c.text) << c.type;
    }
}

TEST_F(PuxmGameResultMainTest, TheWinLimitCountsDownOnlyForAPlainWin) {
    struct Case {
        proto::ResultType type;
        bool max;
        std::int64_t remaining;
        bool shown;
        const char* text;
    };
    // The notice needs both a plain WIN and the limit flag; a KO win does not show it even with
    // the flag set. With -1 seconds left the notice is shown but its time text is never written.
    for (const Case& c : {Case{proto::MULTI_RESULT_WIN, true, 3, true, "next in 2"},
                          Case{proto::MULTI_RESULT_WIN, false, 3, false, ""},
                          Case{proto::MULTI_RESULT_KO_WIN, true, 3, false, ""},
                          Case{proto::MULTI_RESULT_WIN, true, -1, true, ""}}) {
        // The screen is reused, so text left by the case before would otherwise hide that a case
        // writes none.
        screen->textRemainingTime->text.clear();
        Mine().set_resulttype(c.type);
        Mine().set_winrewardmax(c.max);
        Mine().set_winrewardresetremainingtime(c.remaining);
        screen->Show();
        EXPECT_EQ(Shown(screen->objMaxWin), c.shown) << c.type << " " << c.max;
        // The extra frame carries the reading past the one-second step instead of landing on it:
        // starting from 3, the label has gone down once and reads 2.
        Frames(1);
        Seconds(1.0);
        EXPECT_EQ(screen->textRemainingTime->text, c.text) << c.type << " " << c.max << " " << c.remaining;
    }
    // The count ends at zero.
    Mine().set_resulttype(proto::MULTI_RESULT_WIN);
    Mine().set_winrewardmax(true);
    // Five seconds is far longer than the one second left, so a count that went on would show a
    // negative number.
    Mine().set_winrewardresetremainingtime(1);
    screen->Show();
    Seconds(5.0);
    EXPECT_EQ(screen->textRemainingTime->text, "next in 0");
}

// Checking at 1.4 s and again 0.2 s later brackets the moment the buttons appear. The same screen
// is shown again for each case, so Show must also hide the buttons that the previous case left
// visible.
TEST_F(PuxmGameResultMainTest, ButtonsComeAfterASecondAndAHalf) {
    struct Case {
        int before, after;
        bool promotion;
    };
    // A promotion here means a change in either direction between two non-zero grades, so 4 to 3
    // counts as well. Zero on either side rules it out, although the grade 0 after a match is
    // stored as 1 for the player. The flag decides which of the two menus is shown.
    for (const Case& c : {Case{3, 3, false}, Case{0, 4, false}, Case{4, 0, false}, Case{3, 4, true}, Case{4, 3, true}}) {
        Mine().set_beforleaguegrade(c.before);
        Mine().set_afterleaguegrade(c.after);
        screen->Show();
        EXPECT_EQ(screen->IsPromotion(), c.promotion) << c.before << "->" << c.after;
        Seconds(1.4);
        EXPECT_FALSE(Shown(screen->objBtn));
        Seconds(0.2);
        EXPECT_TRUE(Shown(screen->objBtn));
        EXPECT_EQ(Shown(screen->objMenu), !c.promotion);
        EXPECT_EQ(Shown(screen->objPromotion), c.promotion);
    }
}

TEST_F(PuxmGameResultMainTest, TheLobbyButtonLeavesTheRoomFirst) {
    play.isFriendBattle = true;
    // Leaves an end result in the session, so the check for an empty list at the end shows that
    // leaving cleared it.
    play.multiGameEnd.add_endresult();
    screen->Show();
    Seconds(1.6);
    screen->btnLobby->Click();
    EXPECT_TRUE(indicator.IsShown());
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    // The request is out and the indicator is up, but the scene change hangs on the reply, which
    // Answer gives below.
    EXPECT_TRUE(scenes.empty()) << "nothing before the answer";
    screen->btnLobby->Click();
    Answer(true);
    EXPECT_FALSE(pendingLeave) << "one leave for two taps";
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_EQ(scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxmMainScene});
    EXPECT_EQ(play.gameState.Value(), GameState::WaitingRoom);
    EXPECT_FALSE(play.isFriendBattle);
    EXPECT_EQ(play.multiGameEnd.endresult_size(), 0);
    // The last placement of the whole run, after those made by Show, takes the match character off
    // its place.
    EXPECT_EQ(places.back(), std::make_pair(PuxCharacterManager::ControllerType::Match, PuxCharacterManager::Location::None));
}

// Rematch leads to the same scene as the lobby button, so the game state is what tells them apart:
// Rematch here, WaitingRoom there. The world map goes to another scene and resets the state to
// None.
TEST_F(PuxmGameResultMainTest, EachExitGoesToItsSceneAndEndsTheFriendBattle) {
    struct Case {
        engine::Ref<engine::Button> PuxmGameResultMain::*button;
        SCENE_TYPE scene;
        GameState state;
    };
    // Pointers to members let the table name a button of the screen and the loop click it.
    for (const Case& c : {Case{&PuxmGameResultMain::btnRematch, SCENE_TYPE::PuxmMainScene, GameState::Rematch},
                          Case{&PuxmGameResultMain::btnWorldMap, SCENE_TYPE::LobbyScene, GameState::None}}) {
        // The exit before has ended the friend battle and emptied the end data, so both are set
        // again for each case, and the recorded moves are cleared.
        scenes.clear();
        play.isFriendBattle = true;
        play.multiGameEnd.add_endresult();
        screen->Show();
        Seconds(1.6);
        (screen->*c.button)->Click();
        Answer(true);
        EXPECT_EQ(scenes, std::vector<SCENE_TYPE>{c.scene});
        EXPECT_EQ(play.gameState.Value(), c.state);
        EXPECT_FALSE(play.isFriendBattle);
        EXPECT_EQ(play.multiGameEnd.endresult_size(), 0) << "a stale end would end the next match";
    }
}

// A refused leave must undo the waiting state: the indicator goes, the screen stays visible and no
// scene is entered.
TEST_F(PuxmGameResultMainTest, AFailedLeaveShowsTheErrorAndStays) {
    screen->Show();
    Seconds(1.6);
    screen->btnLobby->Click();
    Answer(false);
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_TRUE(scenes.empty());
    ASSERT_EQ(boxes.opened.size(), 1u);
    const PopupMsgBox::Args& notice = boxes.opened[0].message;
    // The notice is opened as a plain message, so its text is in `message` and the error field
    // stays empty.
    EXPECT_FALSE(boxes.opened[0].error.has_value());
    EXPECT_EQ(notice.TitleFile, MS_FILE_TYPE::None) << "shown as it stands";
    EXPECT_EQ(notice.Title, "Unknown Error");
    EXPECT_EQ(notice.MessageFile, MS_FILE_TYPE::None);
    EXPECT_EQ(notice.Message, "UNKNOWN-ERROR\n\nNetwork error please try again later.");
    EXPECT_EQ(notice.Style, PopupMsgBox::Style::Ok);
    EXPECT_TRUE(root->activeSelf());
    // A different button from the one that failed, so the failure has to release the exits as a
    // whole and not just the lobby button.
    screen->btnRematch->Click();
    EXPECT_TRUE(pendingLeave) << "another try is possible";
}

TEST_F(PuxmGameResultMainTest, TheBackKeyWaitsForTheButtonsWithoutAPromotion) {
    // Equal grades mean no promotion, so the buttons being shown is the one condition left for the
    // key.
    Mine().set_beforleaguegrade(2);
    Mine().set_afterleaguegrade(2);
    screen->Show();
    BackKey();
    EXPECT_FALSE(pendingLeave);
    Seconds(1.6);
    BackKey();
    EXPECT_TRUE(pendingLeave);
}

// With a promotion two things must hold before the key leaves the room: the buttons are shown and
// the confirm button has its full width.
TEST_F(PuxmGameResultMainTest, WithAPromotionTheBackKeyNeedsTheConfirmButtonAtFullWidth) {
    Mine().set_beforleaguegrade(2);
    Mine().set_afterleaguegrade(3);
    // Sets by hand a width partway through the growth. Height and depth are 1 here and in the
    // later assignment, so the width alone makes the difference.
    screen->promotionConfirmBtn->transform().localScale = {0.5f, 1, 1};
    screen->Show();
    // Past the point where the buttons appear, so the narrow confirm button is what holds back the
    // first press.
    Seconds(1.6);
    BackKey();
    EXPECT_FALSE(pendingLeave) << "buttons shown, but the confirm button is still growing";
    screen->promotionConfirmBtn->transform().localScale = {1, 1, 1};
    BackKey();
    EXPECT_TRUE(pendingLeave);
}

TEST_F(PuxmGameResultMainTest, ThePromotionDisplayShowsBothLeagues) {
    struct Case {
        int before, after;
        const char* title;
        State state;
        const char* sound;
        engine::Ref<PuxmLeagueInfoItem> PuxmGameResultMain::*beforeItem;
    };
    // Each direction has its own title, pose, sound and item for the league before the match. The
    // item for the league after it is the same in both cases.
    for (const Case& c : {Case{2, 3, "Scene_Game_Multi.LeagueUp", State::JUMP, "SOUND_GAME_PUXM.League_Up",
                               &PuxmGameResultMain::leagueUp_BeforeInfo},
                          Case{3, 2, "Scene_Game_Multi.LeagueDown", State::GROGGY, "SOUND_GAME_PUXM.League_Down",
                               &PuxmGameResultMain::leagueDown_BeforeInfo}}) {
        // Clears what the first case recorded, so the sound and pose found at the end belong to
        // the case being run.
        sounds.played.clear();
        poses.clear();
        Mine().set_beforleaguegrade(c.before);
        Mine().set_afterleaguegrade(c.after);
        screen->Show();
        Seconds(1.6);
        screen->promotionBtn->Click();
        EXPECT_FALSE(Shown(screen->objGameResult));
        EXPECT_TRUE(screen->animPromotion->gameObject().activeSelf());
        EXPECT_EQ(screen->textTitle->text, c.title);
        // The match result is still a win in both cases, so GROGGY on a league loss cannot come
        // from the card's winning pose; it follows the direction of the league change. The cards'
        // own poses end with the enemy's, so a last entry for PLAYER is a new request.
        EXPECT_EQ(poses.back(), std::make_pair(MULTI_PLAYER_TYPE::PLAYER, c.state));
        // Must stop the test when no effect was played, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(Effects().empty());
        EXPECT_EQ(Effects().back(), c.sound);
        EXPECT_EQ(screen->League_AfterInfo->textLeagueGrade->text, std::to_string(c.after));
        EXPECT_EQ((screen->*c.beforeItem)->textLeagueGrade->text, std::to_string(c.before));
    }
}

// Runs without the fixture, so it resets the engine itself at both ends.
TEST(PuxmGameResultSubSkillTest, BubblesGoToTheSkillsThatPaidOut) {
    engine::Engine::ResetForTests();
    FakeGameServer server;
    GlobalPlayInfo play{server};
    play.InitData();
    // With withSkill false the skill row is never created and the type passed in is not stored
    // anywhere.
    auto add = [&](int code, proto::RewardType type, bool withSkill = true) {
        proto::MultiSkillInfo* skill = play.User[0].multiResultData.add_multiskillinfo();
        skill->set_charactercode(code);
        if (withSkill) skill->mutable_skillbasedata()->set_rewardtype(type);
    };
    add(1001, proto::M_BONUS_KEY);
    // Three characters, one match: 1001 pays keys and has its row, 1002 is named with a point type
    // but has no row, and 1003 has a row whose reward type is none. So one picture is requested,
    // for 1001.
    add(1002, proto::M_RECOVER_MMR_POINT, false);
    add(1003, proto::REWARD_TYPE_NONE);
    auto& e = engine::Engine::Instance();
    engine::GameObject* go = e.CreateObject("SubSkill");
    auto* sub = go->AddComponent<PuxmGameResultSubSkill>();
    sub->getKeySubSkill = e.CreateObject("Key", &go->transform())->AddComponent<engine::Image>();
    sub->mmrSubSkill = e.CreateObject("Mmr", &go->transform())->AddComponent<engine::Image>();
    std::vector<std::int32_t> asked;
    // Calls done at once, so the sprite is already in place when SetSubSkillData returns and needs
    // no frame to run.
    sub->SetServices({&play, [&](std::int32_t code, std::function<void(const engine::Sprite&)> done) {
                          asked.push_back(code);
                          done(engine::Sprite::Create("bubble" + std::to_string(code)));
                      }});
    sub->SetSubSkillData();
    EXPECT_EQ(asked, std::vector<std::int32_t>{1001});
    EXPECT_EQ(sub->getKeySubSkill->sprite.name(), "bubble1001");
    // Filling in the data leaves the bubbles hidden; ShowResultSubSkill is the step that makes one
    // visible, and then only where a skill was found.
    EXPECT_FALSE(sub->getKeySubSkill->gameObject().activeSelf());
    EXPECT_FALSE(sub->mmrSubSkill->gameObject().activeSelf());
    sub->ShowResultSubSkill(true);
    EXPECT_TRUE(sub->getKeySubSkill->gameObject().activeSelf());
    EXPECT_FALSE(sub->mmrSubSkill->gameObject().activeSelf()) << "no skill row, no bubble";
    // Resets while play and asked still exist, since the component's services refer to both.
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace tavor::test
