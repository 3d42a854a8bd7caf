/*
 * Takes the versus lobby scene from its league question through searching to the change of scene.
 * The fixture builds the scene, its panel and the matching screen, and keeps the callbacks that
 * the scene hands to matchmaking, so a test can answer as the server would. A start waits for the
 * league answer, which is why many tests call Ready first and only then press the battle button or
 * the back key. Results are read from the recorded calls, the game state in play, the objects that
 * are active and the engine's log. Tests that call Destroy and Build check a second lobby over the
 * same play and server.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "MultiLeague.pb.h"
#include "app/player/BadgeData.h"
#include "engine/Debug.h"
#include "ui/widgets/icons/BadgeGainHelper.h"
#include "roles/NotificationBadges.h"
#include "roles/Popups.h"
#include "versus/league/LeagueChange2.h"
#include "versus/lobby/MatchingFixture.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor::test {
namespace {

// Takes a plain number, so a test can pass a bare value such as 100001 as well as a named type.
proto::UserBadgeData Badge(std::int32_t type) {
    proto::UserBadgeData badge;
    badge.set_badgetype(static_cast<proto::BadgeType>(type));
    return badge;
}

// The versus lobby over the matching screen of the fixture: the scene, its
// panel with the battle button, matchmaking and popups recorded (the
// facade's callbacks kept for the test to answer as the server would), the
// league answer pushed through the fake server.
class MainSceneTest : public MatchingFixture {
protected:
    void SetUp() override {
        // The base comes first, because Build uses its play, area and areaObject.
        MatchingFixture::SetUp();
        BadgeGainHelper::Services badges;
        badges.pending = &pending;
        badges.collection = &collection;
        // Reports the popup closed within the same call, so a start with badges goes on without
        // the test confirming anything.
        badges.openGainPopup = [this](BadgeGainHelper::EGainRoot, const BadgeGainHelper::BadgeList& list,
                                      std::function<void()> onClosed) {
            shownBadges.push_back(list);
            onClosed();
        };
        badges.recordBadgeEvent = [](BadgeGainHelper::BadgeReason, std::int32_t) {};
        badges.flushAnalytics = [] {};
        // Set before Build, because a starting lobby shows the pending badges through these
        // services.
        BadgeGainHelper::SetServices(badges);
        Build();
    }
    void TearDown() override {
        // The helper's services are static and point into this fixture, so they are emptied before
        // its members go.
        BadgeGainHelper::SetServices({});
        MatchingFixture::TearDown();
    }

    // A lobby scene (again: as when the player comes back from a game).
    void Build() {
        auto& e = engine::Engine::Instance();
        sceneObject = e.CreateObject("PuxmMainScene");
        scene = sceneObject->AddComponent<PuxmMainScene>();
        scene->objHUD = engine::Ref<engine::GameObject>(e.CreateObject("HUD", &sceneObject->transform()));
        // Beside the heads-up view: it stays while a search runs, to cancel it.
        engine::GameObject* panelObject = e.CreateObject("Panel", &sceneObject->transform());
        // Nothing in Build switches the panel on again. That is left to the scene, and the tests
        // check when it happens.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<PuxmLobbyMainArea>();
        auto button = [&](const char* name) {
            return engine::Ref<engine::Button>(e.CreateObject(name, &panelObject->transform())->AddComponent<engine::Button>());
        };
        panel->btnBattle = button(PuxmLobbyMainArea::BattleButtonName);
        panel->btnTutorial = button("btnTutorial");
        PuxmLobbyMainArea::Services ps{.sounds = NoSounds()};
        ps.play = play.get();
        // Reads grade at the time of the call, so a test sets it before Build: with 1 the new
        // panel shows the tutorial button, with 2 it hides it.
        ps.leagueGrade = [this] { return grade; };
        panel->SetServices(ps);
        PuxmLobbyDoors doors;
        doors.isNoTouchPanelActive = [this] { return noTouch; };
        doors.stopBoxSequences = [this] { ++boxStops; };
        doors.setLeague = [this] { ++leagueRefreshes; };
        panel->SetDoors(doors);
        scene->matchLobbyArea = engine::Ref<PuxmLobbyMainArea>(panel);
        // The matching screen belongs to the base fixture and is only lent to the scene. Destroy
        // takes it back.
        areaObject->transform().SetParent(&sceneObject->transform());
        scene->searchingArea = engine::Ref<PuxmMatchingArea>(area);
        scene->SetServices(SceneServices());
        // When Build returns, the league question has been sent and its answer is still open, so
        // Asks() has gone up by one.
        Frames(2);
    }
    void Destroy() {
        // Detached before the scene object is destroyed, so that it does not go down with its
        // parent: the next Build needs it again.
        areaObject->transform().SetParent(nullptr);
        engine::Engine::Instance().Destroy(sceneObject);
        // Gives the engine a frame to carry out the destruction before a test counts subscribers
        // or builds anew.
        Frames(1);
    }

    PuxmMainScene::Services SceneServices() {
        PuxmMainScene::Services s{
            .sounds = rec.sounds,
            .indicator = rec.indicator,
            .connection = connection,
            .player = rec.player,
            .scenes = rec.sceneFlow,
            .analytics = rec.analytics,
            .popups = popupStack,
            .badges = badges,
            .tutorials = rec.tutorials};
        s.play = play.get();
        s.server = [this] { return &server; };
        // The result says whether the request went out, so sendable = false plays a start that
        // could not be sent. The three callbacks are kept and nothing happens to the search until
        // a test calls one.
        s.matchMake = [this](std::function<void(bool)> cancelPossible, std::function<void()> timeOut,
                             std::function<void()> error) {
            ++matchMakes;
            onCancelPossible = std::move(cancelPossible);
            onTimeOut = std::move(timeOut);
            onError = std::move(error);
            return sendable;
        };
        // Taking the cancel and finishing it are two steps: this returns true at once, but the
        // search runs on until the test calls onCancelled.
        s.matchCancel = [this](std::function<void()> cancelled) {
            ++matchCancels;
            onCancelled = std::move(cancelled);
            return true;
        };
        s.trackMatching = [this](MatchingTag tag, MultiPlayMode mode, float time, std::int32_t points) {
            rec.events.push_back({tag, mode, time, points});
        };
        s.restoreCharacters = [] {};
        // The result says whether the popup could be made. With templates = false the name is
        // still recorded, but the scene learns that there is nothing to wait for.
        s.openPopup = [this](const std::string& name, PopupParam param, std::function<void(POPUP_RESULT_ID)> closed) {
            opened.push_back(name);
            if (name == PuxmMainScene::LeagueChangePopupName) {
                if (const auto* args = ParamAs<LeagueChange2::Args>(param)) leagueArgs = *args;
            }
            onPopupClosed = std::move(closed);
            return templates;
        };
        s.sessionReady = [this] { return sessionReady; };
        // Returns whether there was a bubble to press, and counts only presses that met one.
        s.pressSpeechBubble = [this] {
            if (!bubbleShown) return false;
            ++bubblePresses;
            return true;
        };
        return s;
    }

    // Counts over the whole test and not per lobby, so a second Build brings it to 2.
    std::size_t Asks() const {
        std::size_t n = 0;
        for (const auto& m : server.OneWay()) n += m.type == proto::MultiLeagueAdjustmentSigC::descriptor()->full_name();
        return n;
    }
    // The error decides how the scene takes the answer: NONE is a season change and opens the
    // popup, while USER_NOT_FOUND shows nothing and lets the start go on. newMmr travels as the
    // adjustment points.
    void Answer(proto::ErrorCode error, std::int32_t oldMmr = 2500, std::int32_t newMmr = 1000,
                std::int32_t gold = 300, std::int32_t rate = 2) {
        proto::MultiLeagueAdjustmentSigS sig;
        sig.set_error(error);
        sig.set_oldmmrpoints(oldMmr);
        sig.set_adjustmentmmrpoints(newMmr);
        sig.set_rewardgold(gold);
        sig.set_coinpermmrpoint(rate);
        server.Push(sig);
    }
    // The league answered without a change, the start run to its end.
    void Ready() {
        Answer(proto::USER_NOT_FOUND);
        // The limit of 20 frames turns a start that hangs into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 20 && !scene->IsReady(); ++i) Frames(1);
        ASSERT_TRUE(scene->IsReady());
    }
    // One button both starts and cancels. What a press does depends on whether a search is running
    // and whether a match has been found.
    bool Battle() { return panel->btnBattle->Click(); }

    // Looks for the exact text among all entries so far. Neither their order nor their number is
    // checked.
    bool Logged(const std::string& text) const {
        for (const auto& entry : engine::Debug::Entries()) {
            if (entry.text == text) return true;
        }
        return false;
    }
    // Four signs have to agree: no search, the WaitingRoom state, the heads-up view shown and the
    // matching screen hidden. Asking for all of them catches an ending that undoes only part of a
    // search.
    bool Idle() const {
        return !scene->IsSearching() && play->gameState.Value() == GameState::WaitingRoom &&
               scene->objHUD->activeSelf() && !areaObject->activeSelf();
    }

    engine::GameObject* sceneObject = nullptr;
    PuxmMainScene* scene = nullptr;
    PuxmLobbyMainArea* panel = nullptr;
    int matchMakes = 0;
    int matchCancels = 0;
    bool sendable = true;
    RecordingPopups popupStack;
    RecordingNotificationBadges badges;
    // The popups the back key closed (with FORCE).
    long ForcedCloses() const {
        return std::count_if(popupStack.opened.begin(), popupStack.opened.end(),
                             [](const RecordingPopups::Opened& p) { return p.result == POPUP_RESULT_ID::FORCE; });
    }
    bool templates = true;
    RecordingConnection connection;
    bool noTouch = false;
    int boxStops = 0;
    int leagueRefreshes = 0;
    std::int32_t grade = 1;
    bool sessionReady = true;
    bool bubbleShown = false;
    int bubblePresses = 0;
    std::vector<std::string> opened;
    std::optional<LeagueChange2::Args> leagueArgs;
    std::function<void(POPUP_RESULT_ID)> onPopupClosed;
    // Another name for the base fixture's record. The base is constructed before this member, so
    // the reference can be bound here.
    std::vector<std::int32_t>& conditions = rec.tutorials.conditions;
    // The badge helper works on this very list through a pointer, so what it takes out is gone
    // here too.
    BadgeGainHelper::BadgeList pending;
    BadgeData collection;
    std::vector<BadgeGainHelper::BadgeList> shownBadges;
    // The callbacks of the latest search. A new one replaces them, so a test calls them after the
    // Battle they belong to.
    std::function<void(bool)> onCancelPossible;
    std::function<void()> onTimeOut;
    std::function<void()> onError;
    std::function<void()> onCancelled;
};

TEST_F(MainSceneTest, EachStartAsksOnceForTheLeagueAndWaitsForTheAnswer) {
    EXPECT_EQ(Asks(), 1u);
    EXPECT_EQ(server.SubscriberCount(proto::MultiLeagueAdjustmentSigS::descriptor()->full_name()), 1u);
    Frames(30);
    EXPECT_TRUE(conditions.empty()) << "the lobby waits for the league answer";
    EXPECT_FALSE(scene->IsReady());
    Answer(proto::USER_NOT_FOUND, 2500, 1000, 300, 2);
    Frames(5);
    EXPECT_TRUE(opened.empty()) << "an answer with an error shows nothing";
    // Without a popup the scene hides the indicator itself. After a season change the popup has
    // that job and the count stays 0.
    EXPECT_EQ(rec.indicator.hides, 1);
    EXPECT_EQ(conditions, std::vector<std::int32_t>{proto::TUTORIAL_EVENT_CONDITION_TYPE_MULTI_LOBBY_STAY});
    EXPECT_TRUE(scene->IsReady());
    EXPECT_EQ(rec.locations, std::vector{proto::MULTI});
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(badges.allRefreshes, 1) << "every badge once the lobby has started";

    // Back from a game: a new lobby asks again, and listens again.
    Destroy();
    // The subscription has to end with the scene. A listener left behind would be found by the
    // next lobby, which then adds none of its own.
    EXPECT_EQ(server.SubscriberCount(proto::MultiLeagueAdjustmentSigS::descriptor()->full_name()), 0u);
    Build();
    EXPECT_EQ(Asks(), 2u);
    EXPECT_EQ(server.SubscriberCount(proto::MultiLeagueAdjustmentSigS::descriptor()->full_name()), 1u);
}

// With a listener for this message already present, the new lobby adds no second one but still
// sends its question, the second of the test.
TEST_F(MainSceneTest, AListenerAlreadyThereIsNotDoubled) {
    Destroy();
    const auto other = server.Subscribe<proto::MultiLeagueAdjustmentSigS>([](const proto::MultiLeagueAdjustmentSigS&) {});
    Build();
    EXPECT_EQ(server.SubscriberCount(proto::MultiLeagueAdjustmentSigS::descriptor()->full_name()), 1u);
    EXPECT_EQ(Asks(), 2u);
    server.Unsubscribe(other);
}

// The wait has two phases, both read from objLeagueChange: until it is set, then until it is empty
// again. Without the first, the still empty reference of the early frames would pass for a popup
// already closed.
TEST_F(MainSceneTest, ASeasonChangeOpensThePopupAndTheLobbyWaitsForItsOk) {
    Answer(proto::NONE, 2500, 1000, 300, 2);
    Frames(3);
    ASSERT_EQ(opened, std::vector<std::string>{PuxmMainScene::LeagueChangePopupName});
    ASSERT_TRUE(leagueArgs.has_value());
    EXPECT_EQ(leagueArgs->mainScene, scene);
    EXPECT_EQ(leagueArgs->oldMmrPoints, 2500);
    EXPECT_EQ(leagueArgs->adjustmentMmrPoints, 1000);
    EXPECT_EQ(leagueArgs->rewardGold, 300);
    EXPECT_EQ(leagueArgs->coinPerMmrPoint, 2);
    // The popup registers itself when shown.
    auto* popup = engine::Engine::Instance().CreateObject("LeagueChange2")->AddComponent<LeagueChange2>();
    Frames(10);
    EXPECT_TRUE(conditions.empty()) << "not before the popup has registered";
    scene->objLeagueChange = engine::Ref<LeagueChange2>(popup);
    Frames(10);
    EXPECT_TRUE(conditions.empty()) << "not while it is shown";
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // Emptying the reference is what ends the wait. The close callback kept in onPopupClosed is
    // never called here.
    scene->objLeagueChange = engine::Ref<LeagueChange2>();
    Frames(3);
    EXPECT_EQ(conditions, std::vector<std::int32_t>{proto::TUTORIAL_EVENT_CONDITION_TYPE_MULTI_LOBBY_STAY});
    EXPECT_TRUE(scene->IsReady());
    EXPECT_EQ(rec.indicator.hides, 0) << "the popup hides the indicator itself";
}

TEST_F(MainSceneTest, AMissingPopupOrALostAnswerDoesNotHoldTheLobby) {
    templates = false;
    Answer(proto::NONE);
    Frames(3);
    EXPECT_TRUE(scene->IsReady()) << "no popup template: nothing to wait for";

    Destroy();
    Build();
    // Brackets the limit: the first wait stops one second short of it, and the 1.5 seconds that
    // follow end half a second past it.
    Seconds(PuxmMainScene::LeagueAnswerWaitSeconds - 1.0);
    EXPECT_FALSE(scene->IsReady());
    Seconds(1.5);
    EXPECT_TRUE(scene->IsReady());
    EXPECT_TRUE(Logged("versus lobby: league answer late"));
    // opened still holds the name from the first half, so the late answer is measured against this
    // count and not against an empty list.
    const std::size_t before = opened.size();
    Answer(proto::NONE);
    Frames(2);
    EXPECT_EQ(opened.size(), before) << "a late answer opens nothing";
}

TEST_F(MainSceneTest, APendingNoticeStopsTheStartAfterTheMusic) {
    connection.serviceOpen = false;
    Answer(proto::USER_NOT_FOUND);
    // The first test completes a whole start in five frames, so empty conditions here mean a stop
    // and not a delay.
    Frames(5);
    EXPECT_EQ(rec.Music(), std::vector<std::string>{SoundKeyText(SOUND_MAIN_PUXM::Match_BGM)});
    EXPECT_TRUE(conditions.empty());
    EXPECT_FALSE(scene->IsReady());
}

TEST_F(MainSceneTest, OnlyVersusLeagueBadgesAreShownAndMoved) {
    // The two league badges go to the popup in one list and 100001 stays behind. It stands between
    // them, so the removal has to cope with matches that are not side by side.
    pending = {Badge(proto::BADGE_TYPE_MULTI_LEAGUE), Badge(100001), Badge(proto::BADGE_TYPE_MULTI_LEAGUE)};
    Ready();
    ASSERT_EQ(shownBadges.size(), 1u);
    EXPECT_EQ(shownBadges[0].size(), 2u);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].badgetype(), 100001);
}

TEST_F(MainSceneTest, ARematchSearchesAtOnce) {
    Destroy();
    // play outlives the scene, so the state set between Destroy and Build is what the new lobby
    // finds.
    play->SetGameState(GameState::Rematch);
    Build();
    // Even a rematch waits for the league answer: the search begins only once Ready has brought
    // it.
    EXPECT_EQ(matchMakes, 0);
    Ready();
    EXPECT_EQ(matchMakes, 1);
    EXPECT_TRUE(scene->IsSearching());
    EXPECT_EQ(boxStops, 1);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(MainSceneTest, TheTutorialButtonShowsOnlyInTheFirstLeague) {
    EXPECT_TRUE(panel->btnTutorial->gameObject().activeSelf());
    Destroy();
    grade = 2;
    Build();
    EXPECT_FALSE(panel->btnTutorial->gameObject().activeSelf());
}

// The same state has two meanings, told apart by isMatchingComplete. While it is false, None ends
// the search. While it is true, the scene sends multiMatchingStatus to the server and clears the
// flag.
TEST_F(MainSceneTest, TheStateNoneEndsTheSearchOrReportsTheMatchingStatus) {
    Ready();
    Battle();
    play->SetGameState(GameState::None);
    EXPECT_TRUE(Idle()) << "no match: back to the lobby";
    EXPECT_GE(leagueRefreshes, 2);
    Battle();
    play->multiMatchingStatus = 1;
    play->isMatchingComplete = true;
    play->SetGameState(GameState::None);
    const auto sent = server.OneWay();
    ASSERT_FALSE(sent.empty());
    const auto status = sent.back().As<proto::MultiGameMatchingStatusSigC>();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->matchingstatus(), 1);
    EXPECT_FALSE(play->isMatchingComplete);
}

TEST_F(MainSceneTest, TheRankingOpensOnlyWhileTheLeagueRankShows) {
    Ready();
    play->hideLeagueRankDisplay.SetValue(true);
    // Called on the scene directly, past the panel's lock button, which shows that the scene keeps
    // this rule itself.
    scene->OpenPopupMultiRanking();
    EXPECT_TRUE(opened.empty());
    play->hideLeagueRankDisplay.SetValue(false);
    scene->OpenPopupMultiRanking();
    EXPECT_EQ(opened, std::vector<std::string>{PuxmMainScene::RankingPopupName});
}

TEST_F(MainSceneTest, TheBackKeyKeepsTheLobbyWhileTheBoxBlocksTouches) {
    Ready();
    // From an idle lobby without this block, the same key press would load the world lobby.
    noTouch = true;
    scene->EventPrevKey();
    EXPECT_TRUE(rec.scenes.empty());
}

TEST_F(MainSceneTest, TheBackKeyDuringATutorial) {
    Ready();
    rec.tutorial = true;
    struct Case {
        VersusTopPopup top;
        bool session;
        bool bubble;
        int closes;
        int presses;
    };
    // The table fixes what wins. A message or error box is closed and the bubble left alone. Under
    // another popup a shown bubble is pressed, but only with a session. With a session and no
    // bubble, a Tutorial popup is closed, while Other and None are left as they are. The fourth
    // case, Other with session and bubble, gives 0 closes and 1 press.
    const Case cases[] = {
        {VersusTopPopup::MessageBox, false, true, 1, 0}, {VersusTopPopup::ErrorBox, true, true, 1, 0},
        {VersusTopPopup::Other, false, true, 0, 0},      {VersusTopPopup::Other, true, true, 0, 1},
        {VersusTopPopup::Tutorial, true, false, 1, 0},   {VersusTopPopup::Other, true, false, 0, 0},
        {VersusTopPopup::None, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The scene and its stack serve all cases, so the popup of the last case has to go first.
        // For None the stack stays empty.
        popupStack.opened.clear();
        if (c.top != VersusTopPopup::None) popupStack.Push("PopupOnTop", c.top);
        bubblePresses = 0;
        sessionReady = c.session;
        bubbleShown = c.bubble;
        scene->EventPrevKey();
        EXPECT_EQ(ForcedCloses(), c.closes) << static_cast<int>(c.top) << c.session << c.bubble;
        EXPECT_EQ(bubblePresses, c.presses) << static_cast<int>(c.top) << c.session << c.bubble;
    }
    // Checked over all cases together: during a tutorial the key neither leaves the lobby nor asks
    // for a cancel.
    EXPECT_TRUE(rec.scenes.empty());
    EXPECT_EQ(matchCancels, 0);
}

TEST_F(MainSceneTest, TheBattleButtonSearchesAndASecondTapCancels) {
    Ready();
    EXPECT_EQ(play->gameMode.Value(), proto::GAME_MODE_MULTI);
    EXPECT_TRUE(Idle());
    // A leftover status is planted here, so that its reset to -1 by the new search can be seen.
    play->multiMatchingStatus = 1;
    ASSERT_TRUE(Battle());
    EXPECT_EQ(matchMakes, 1);
    EXPECT_EQ(play->multiMatchingStatus, -1);
    EXPECT_EQ(play->gameState.Value(), GameState::MatchingWait);
    EXPECT_TRUE(areaObject->activeSelf());
    EXPECT_FALSE(scene->objHUD->activeSelf());
    EXPECT_TRUE(area->IsCounting());
    EXPECT_TRUE(Logged("versus lobby: searching"));
    onCancelPossible(false);
    EXPECT_FALSE(scene->MatchCancelPossible());
    onCancelPossible(true);
    EXPECT_TRUE(scene->MatchCancelPossible());

    // This time comes back in the CANCEL event, to within one frame.
    Seconds(1.5);
    ASSERT_TRUE(Battle());
    EXPECT_EQ(matchCancels, 1);
    EXPECT_TRUE(scene->IsSearching()) << "the search ends when the server says so";
    onCancelled();
    EXPECT_TRUE(Idle());
    ASSERT_EQ(Tags(), std::vector<MatchingTag>{MatchingTag::CANCEL});
    EXPECT_NEAR(rec.events[0].time, 1.5, kFrame);
    EXPECT_TRUE(Logged("versus lobby: search ended (cancelled)"));
}

TEST_F(MainSceneTest, ATimeOutIsRecordedAndItsConfirmationEndsTheSearch) {
    Ready();
    Battle();
    // The TIMEOVER event comes from this flag alone. Ending the search takes two more steps:
    // onTimeOut, which asks for the cancel, and onCancelled.
    play->matchTimeOut.SetValue(true);
    EXPECT_EQ(Tags(), std::vector<MatchingTag>{MatchingTag::TIMEOVER});
    onTimeOut();
    EXPECT_EQ(matchCancels, 1);
    onCancelled();
    EXPECT_TRUE(Idle());
    // The flag goes back with the search, so the next one does not begin as timed out.
    EXPECT_FALSE(play->matchTimeOut.Value());
    EXPECT_EQ(Tags(), std::vector<MatchingTag>{MatchingTag::TIMEOVER}) << "no CANCEL after a time-out";
    EXPECT_TRUE(Logged("versus lobby: search ended (time-out)"));
}

TEST_F(MainSceneTest, ARefusedOrUnsentStartEndsTheSearch) {
    Ready();
    Battle();
    onError();
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(Logged("versus lobby: search ended (refused)"));
    // No callback is needed this time: the false from matchMake ends the search within the click
    // itself.
    sendable = false;
    Battle();
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(Logged("versus lobby: search ended (not sent)"));
}

// One press does one thing. It cancels a running search, closes an open popup, and only in a bare
// lobby switches to single mode and loads LobbyScene.
TEST_F(MainSceneTest, TheBackKeyCancelsASearchThenLeavesForTheWorldLobby) {
    Ready();
    Battle();
    scene->EventPrevKey();
    EXPECT_EQ(matchCancels, 1);
    onCancelled();
    ASSERT_TRUE(Idle());
    popupStack.Push("PopupMultiRanking");
    scene->EventPrevKey();
    EXPECT_TRUE(rec.scenes.empty()) << "an open popup takes the key";
    EXPECT_EQ(ForcedCloses(), 1);
    scene->EventPrevKey();
    EXPECT_EQ(play->gameMode.Value(), proto::GAME_MODE_SINGLE);
    EXPECT_EQ(rec.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
}

TEST_F(MainSceneTest, TheMatchingScreensCancelButtonCancels) {
    Ready();
    Battle();
    // The screen's own button ends in the same matchCancel as the battle button and the back key.
    ASSERT_TRUE(area->btnCancel->Click());
    EXPECT_EQ(matchCancels, 1);
}

TEST_F(MainSceneTest, AMatchWithoutAReadableMapEndsTheSearchWithAnErrorBox) {
    Ready();
    Battle();
    Push(Response(""));
    // No frame runs after the push, so the whole way back to the lobby happens while the message
    // is handled.
    EXPECT_TRUE(Idle());
    EXPECT_EQ(rec.boxes.ErrorCodes(), std::vector<int>{proto::INVALID_RESPONSE});
    EXPECT_TRUE(Logged("versus lobby: search ended (no readable map)"));
    // A match counts as matched only once its map could be read, so this failure leaves no such
    // entry.
    EXPECT_FALSE(Logged("versus lobby: matched"));
    // A new search can start at once.
    Battle();
    EXPECT_EQ(matchMakes, 2);
    EXPECT_TRUE(scene->IsSearching());
}

TEST_F(MainSceneTest, AMatchIsLoggedAndTheButtonNoLongerCancels) {
    Ready();
    Battle();
    Push(Response());
    EXPECT_TRUE(Logged("versus lobby: matched"));
    // The click is still accepted, but with a match found it no longer leads to matchCancel.
    ASSERT_TRUE(Battle());
    EXPECT_EQ(matchCancels, 0);
    // Stops at the first recorded scene change. The 400 frames are only an upper bound, so the
    // test does not depend on how long the way into the game takes.
    for (int i = 0; i < 400 && rec.scenes.empty(); ++i) Frames(1);
    EXPECT_EQ(rec.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxmGameScene});
}

}  // namespace
}  // namespace tavor::test
