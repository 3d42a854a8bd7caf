// The event stage over the development server with the sample events, as
// host/event-stage.taps and the host's --stage 5-1-5 play it: the lobby's
// event-stage icon, the stage's button on the event-stage popup, the
// stage-ready popup's start, the play by the automatic placer, and after
// the result the popup again over the stage with the stage's clear, the
// completed round's reward and badge and round 2 opened; the server records
// the clear in the event's progress and pushes it. The icon's first tap
// tells the event's story once; the back key closes the popup in the lobby;
// a result the server refuses leaves the event's progress as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "EventStageTaps.h"
#include "StagePlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "events/stage/MenuIconEventStage.h"
#include "events/stage/PopupEventEventStage.h"
#include "session/events/PuxEventManager.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "popups/stage/ready/views/PopupStageReady_Title.h"
#include "popups/stage/results/PopupGameResultClear.h"
#include "app/play/GlobalPlayInfo.h"
#include "client/stage/StageSceneBuilder.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "settings/tutorial/PopupTutorialEventStageStory.h"
#include "stage/score/PuxsGameScore.h"
#include "support/DevGameServer.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialBase.h"
#include "tutorial/runner/TutorialSpeechBubble.h"
#include "ui/popup/PopupManager.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

using Ctx = PuxEventEventStageContext;

// Shared by the plain tests and the parameterised round-looks tests below. The helpers read the
// client's state through its singletons at the moment of the call, while server->Game() gives the
// server's side, so a test can check that both ends agree on a clear or a finished tutorial.
class EventStageRoadTest : public DevServerRoadFixture {
protected:
    // These three are statics of the context class and outlive the test's host. Left set, a stage
    // played in one test would still count as the last played one, with its badge reward, when the
    // next test in the same process opens the popup.
    void TearDown() override {
        Ctx::LastPlayedContext.reset();
        Ctx::RoundClearBadgeReward.clear();
        Ctx::IsGoToNextStage = false;
        DevServerRoadFixture::TearDown();
    }
    // Null while there is no event manager, or while it holds no event-stage context, so callers
    // check before they dereference.
    static const Ctx* Registry() {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry ? registry->GetEventContext<Ctx>() : nullptr;
    }
    // Searches the rounds in turn for the stage id. The result points to the map's entry and is no
    // copy, so look it up again after running more frames. Null means either that no round holds
    // the stage or that there is no registry yet.
    static const proto::Stage* Record(const std::string& id) {
        const Ctx* context = Registry();
        if (!context) return nullptr;
        for (const auto& round : context->RoundInfos())
            if (const auto found = round.StageMap.find(id); found != round.StageMap.end()) return &found->second;
        return nullptr;
    }
    void SetUp() override {
        // The options are filled in before the base SetUp, because the tests already use the
        // server it leaves behind, before they call StartHost.
        serverOptions.eventsFile = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver/events.json";
        DevServerRoadFixture::SetUp();
    }
    // eachFrame is handed to RunUntil so that a test can watch things that come and go during the
    // play. The ASSERTs end this function and not the test that called it, which then goes on to
    // its own checks.
    void PlayTheEventStage(const std::function<void()>& eachFrame = {}) {
        StartHost([](ClientHostOptions& o) {
            o.stage = "5-1-5";
            o.tapsFile = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "host/event-stage.taps";
        });
        ASSERT_TRUE(ReachTheLobby());
        ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 40000, 0, eachFrame)) << All();
    }
    void ExpectInOrder(const std::vector<std::string>& expected) {
        // The position moves forward and is not reset between entries, so a text listed twice,
        // such as the event popup before and after the play, has to turn up again after the
        // entries between. It rests on the matched line. Once an entry is not found it stands at
        // the end, and the entries after that one fail as well.
        std::size_t at = 0;
        for (const std::string& line : expected) {
            while (at < lines.size() && lines[at].find(line) == std::string::npos) ++at;
            EXPECT_LT(at, lines.size()) << "in order: " << line << "\n" << All();
        }
    }
    // Finds the popup even when another lies over it: the first test expects it here while the
    // story is on top. Use Top where the popup has to be the uppermost one.
    static PopupEventEventStage* Popup() { return PopupManager::Inst()->GetActivePopup<PopupEventEventStage>(); }
    static bool OnTutorial() {
        const TutorialManager* manager = TutorialManager::GetInstance();
        return manager && manager->OnTutorial();
    }
    static PopupTutorialEventStageStory* Story() {
        return PopupManager::Inst()->GetActivePopup<PopupTutorialEventStageStory>();
    }
    MenuIconEventStage* ShownIcon() {
        MenuIconEventStage* icon = nullptr;
        // The icon is looked up afresh on each check, so one created while the frames run is found
        // too.
        RunUntil([&] {
            icon = engine::FindObjectOfType<MenuIconEventStage>();
            return icon && icon->gameObject().activeInHierarchy();
        }, 600);
        return icon;
    }
    // Taps the running tutorial's speech line once it takes taps; its text.
    std::optional<std::string> TapTheLine() {
        engine::Button* area = nullptr;
        TutorialSpeechBubbleGuide* guide = nullptr;
        // Controller, guide and click area may each be missing while the tutorial starts or
        // changes steps, so the whole chain is read again on each check. Both guide and area keep
        // their last values for use after the wait.
        const bool shown = RunUntil([&] {
            TutorialManager* manager = TutorialManager::GetInstance();
            TutorialBase* controller = manager ? manager->CurTutorialController() : nullptr;
            guide = controller ? controller->SpeechBubbleGuide.Get() : nullptr;
            area = guide && guide->IsShow() ? guide->ClickArea.Get() : nullptr;
            return area && area->gameObject().activeInHierarchy() && area->IsInteractable();
        }, 200);
        if (!shown) return std::nullopt;
        // The text is taken before the click, since the click may move the bubble on to the next
        // line. An empty string means the bubble had no text; nullopt means that no line could be
        // tapped.
        const TutorialSpeechBubble* bubble = guide->CurTutorialSpeechBubble();
        const std::string text = bubble && bubble->Speech ? bubble->Speech->text : std::string();
        if (!area->Click()) return std::nullopt;
        // A predicate that stays false just lets frames pass. These two let the tap take effect
        // before the caller looks for the next line.
        RunUntil([] { return false; }, 2);
        return text;
    }
    // The player who has seen the event's story already.
    void StoryAlreadySeen() {
        // Script() is copied, changed and set back whole, which keeps the other settings. Call
        // this before StartHost, because the list is the one given out at login; 21000 is the id
        // under which the tests count the event's story.
        test::DevGameServerScript script = server->Game()->Script();
        script.loginTutorials.push_back(21000);
        server->Game()->SetScript(script);
    }
};

// The first tap: the story's lines over the event's popup, each tapped by the
// player, then the story under the event's name with the event's skin; its
// exit ends the tutorial, which the server counts once. The popup closed, a
// second tap opens the popup with no story.
TEST_F(EventStageRoadTest, TheIconsFirstTapTellsTheEventsStoryOnce) {
    StartHost();
    ReachTheLobbyAsThePlayer();
    MenuIconEventStage* icon = ShownIcon();
    ASSERT_NE(icon, nullptr) << All();
    ASSERT_TRUE(icon->_menuButton->Click());
    const auto text = [](const std::string& key) {
        // The expected line comes from the same text table as the shown one, so the comparison
        // does not depend on the language in use.
        return Localization::Inst().GetText(MS_FILE_TYPE::Tutorial_Explain, key).Text();
    };
    for (const char* key : {"Tutorial_EventStage_1", "Tutorial_EventStage_2"}) {
        EXPECT_EQ(Story(), nullptr) << "the story follows the lines";
        const std::optional<std::string> line = TapTheLine();
        ASSERT_TRUE(line) << key << "\n" << All();
        EXPECT_FALSE(line->empty());
        EXPECT_EQ(*line, text(key));
    }
    ASSERT_TRUE(RunUntil([] { return Top<PopupTutorialEventStageStory>() != nullptr; }, 600)) << All();
    // Without a registry this gives null, as it does when the event is of another type, and the
    // next line stops the test for both.
    const auto* event = Registry() ? dynamic_cast<const PuxEventEventStage*>(Registry()->Event()) : nullptr;
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(Story()->gameObject().name(), event->EventName) << "opened under the event's name";
    // The event's skin gave the story its background.
    engine::Transform* holder = Story()->backgroundHolder.Get();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 1);
    EXPECT_NE(holder->GetChild(0)->gameObject().name().find(PopupTutorialEventStageStory::BackgroundAsset),
              std::string::npos)
        << holder->GetChild(0)->gameObject().name();
    EXPECT_NE(Popup(), nullptr) << "the event's popup stays under the story";
    // Twenty idle frames give a step that failed to wait the time to end, which the check below
    // would then notice.
    RunUntil([] { return false; }, 20);
    EXPECT_TRUE(OnTutorial()) << "the step waits for the story's close";
    ASSERT_TRUE(Story()->exitButton->Click());
    // The client ends the tutorial and the server counts it independently, in no fixed order, so
    // the wait asks for both. It also makes sure that the entry exists before at(21000) reads it.
    ASSERT_TRUE(RunUntil([&] {
        const auto stats = server->Game()->Stats();
        return !OnTutorial() && stats.tutorialCompletions.count(21000);
    }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().tutorialCompletions.at(21000), 1);
    ASSERT_NE(Popup(), nullptr);
    // The popup was just uncovered by the story's exit, so the test waits until it stops blocking
    // before it presses its exit button.
    ASSERT_TRUE(RunUntil([] { return Popup() && !Popup()->IsBlocking(); }, 100)) << All();
    ASSERT_TRUE(Popup()->exitButton->Click());
    ASSERT_TRUE(RunUntil([] { return Popup() == nullptr && OpenPopups() == 0; }, 400)) << All();

    ASSERT_TRUE(icon->_menuButton->Click());
    bool storyAgain = false;
    bool tutorialAgain = false;
    // The flags stay true once set, so a story or tutorial that opens and closes again during the
    // wait is still caught by the checks at the end.
    const auto watch = [&] {
        storyAgain = storyAgain || Story() != nullptr;
        tutorialAgain = tutorialAgain || OnTutorial();
    };
    ASSERT_TRUE(RunUntil([] { return Popup() && !Popup()->IsBlocking(); }, 600, 0, watch)) << All();
    // The watch goes on for another 60 frames after the popup is ready, in case the story opens
    // late.
    RunUntil([] { return false; }, 60, 0, watch);
    EXPECT_FALSE(storyAgain);
    EXPECT_FALSE(tutorialAgain);
    EXPECT_EQ(server->Game()->Stats().tutorialCompletions.at(21000), 1);
}

TEST_F(EventStageRoadTest, TheIconsStageIsPlayedAndThePopupComesBackWithItsClear) {
    // The clear popup of a round-one stage shows the round-one panel.
    std::optional<std::pair<bool, bool>> huds;
    PlayTheEventStage([&] {
        const auto* clear = Top<PopupGameResultClear>();
        // Records once, on the first frame where one of the two panels is active; before that the
        // popup has not chosen yet and both would read as hidden. The pair is the plain panel,
        // then the round-one panel, so this stage should give false and true.
        if (!clear || huds || !clear->defaultStageHud || !clear->eventStage1RoundHud) return;
        if (!clear->eventStage1RoundHud->activeSelf() && !clear->defaultStageHud->activeSelf()) return;
        huds = std::pair(clear->defaultStageHud->activeSelf(), clear->eventStage1RoundHud->activeSelf());
    });
    ASSERT_TRUE(huds.has_value()) << All();
    EXPECT_FALSE(huds->first) << "the plain stage panel";
    EXPECT_TRUE(huds->second) << "the round-one panel";
    ExpectInOrder({"popup shown PopupEventEventStage", "popup shown PopupTutorialEventStageStory",
                   "popup closed PopupTutorialEventStageStory", "popup shown PopupStageReady", "stage: entered 5-1-5",
                   "scene PuxsGameScene", "stage: result Clear", "popup shown PopupEventEventStage", "popup shown PopupEventStageRoundReward",
                   "popup shown PopupBadgeGainReward", "badges: OK on badge 1",
                   "stage: event-stage popup: 5-1-5 shows 1 stars, round 2", "scene LobbyScene",
                   "stage: back in the lobby"});
    // The player notes the sent end when it next looks, before or after the answer.
    EXPECT_TRUE(Logged("stage: GameEndSig sent (Clear)")) << All();
    EXPECT_TRUE(Logged("event-stage.taps done")) << All();
    EXPECT_EQ(server->Game()->Stats().eventStageClears, 1);
    const auto completions = server->Game()->Stats().tutorialCompletions;
    ASSERT_TRUE(completions.count(21000)) << "the event's story, shown on the first tap";
    EXPECT_EQ(completions.at(21000), 1);
    // The counts above are the server's. This record is what the client holds, so it shows that
    // the clear travelled back to it.
    const proto::Stage* record = Record("5-1-5");
    ASSERT_NE(record, nullptr) << "the server's push reached the registry";
    EXPECT_TRUE(record->clear());
    EXPECT_EQ(Registry()->CurrentRoundInfo()->Round, 2);
    EXPECT_EQ(Ctx::LastPlayedContext, nullptr) << "cleared once the popup came back";
    EXPECT_TRUE(Ctx::RoundClearBadgeReward.empty()) << "the round's badge was shown";
    const auto* me = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(me, nullptr);
    bool held = false;
    for (const auto& badge : me->badge.List()) held = held || badge.badgetype() == 200000;
    EXPECT_TRUE(held) << "the round's badge went into the player's badges";
}

TEST_F(EventStageRoadTest, TheBackKeyClosesThePopupOpenedFromTheIcon) {
    // Has to come before the login. Otherwise the first tap on the icon would start the story's
    // tutorial over the popup that this test wants to close.
    StoryAlreadySeen();
    StartHost();
    ReachTheLobbyAsThePlayer();
    MenuIconEventStage* icon = ShownIcon();
    ASSERT_NE(icon, nullptr) << All();
    ASSERT_TRUE(icon->_menuButton->Click());
    ASSERT_TRUE(RunUntil([] { return Popup() && !Popup()->IsBlocking(); }, 600)) << All();
    EXPECT_FALSE(Popup()->_remainTime->text.empty());
    // The first round's mission in the language in use, not its label.
    ASSERT_FALSE(Popup()->_roundInfos.empty());
    ASSERT_FALSE(Popup()->_roundInfos[0]->_roundDescTexts.empty());
    const engine::Text& mission = *Popup()->_roundInfos[0]->_roundDescTexts[0];
    // The rich text is built for a font size, so the expected string is made with the label's own
    // size.
    EXPECT_EQ(mission.text, Localization::Inst().GetRichText("Popup_EventStage", "EventStage_Mission_1", mission.fontSize));
    // If the lookup gave back the key for a missing text, both sides above would be equal and
    // still wrong; this check rules that out.
    EXPECT_NE(mission.text, "EventStage_Mission_1");
    // Sixty frames of 0.05 s make 3 s, well past that 1 s.
    RunUntil([] { return false; }, 60, 0.05);  // the stack takes the back key 1 s after an opening
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Popup() == nullptr; }, 100)) << All();
    EXPECT_EQ(Global::Inst().Scene().CurrentScene(), SCENE_TYPE::LobbyScene);
}

// Giving up from the pause menu's main button leaves the room and reopens
// the event's popup over the stage, as the result's lobby button does.
TEST_F(EventStageRoadTest, ThePauseMenusMainReopensTheEventsPopup) {
    StartHost([](ClientHostOptions& o) {
        o.stage = "5-1-5";
        o.tapsFile = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "host/event-stage.taps";
    });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(PlayThenStop());
    StageSceneParts* parts = StageSceneParts::Current();
    ASSERT_NE(parts, nullptr);
    ASSERT_TRUE(parts->Panel()->btnPause && parts->Panel()->btnPause->Click());
    PopupPauseMenu* menu = WaitForTop<PopupPauseMenu>(200);
    ASSERT_NE(menu, nullptr) << All();
    // The popup was already shown once on the way into the stage, so its presence in the log
    // proves nothing. Taken before the click, the count lets the wait below ask for one more
    // showing.
    const int shown = Count("popup shown PopupEventEventStage");
    ASSERT_TRUE(menu->btnMain && menu->btnMain->Click());
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().roomsLeft == 1; }, 400)) << All();
    EXPECT_EQ(Global::Inst().PlayInfo()->gameEndType.Value(), proto::GAME_END_TYPE_GIVEUP);
    ASSERT_TRUE(RunUntil([&] { return Count("popup shown PopupEventEventStage") > shown && Popup(); }, 2000)) << All();
    // The popup lies over the stage, so the game scene is still the current one and the lobby has
    // not been loaded.
    EXPECT_EQ(Global::Inst().Scene().CurrentScene(), SCENE_TYPE::PuxsGameScene);
    EXPECT_EQ(server->Game()->Stats().eventStageClears, 0);
    EXPECT_EQ(Count("popup shown PopupMsgErrorBox"), 0) << All();
}

TEST_F(EventStageRoadTest, AResultTheServerRefusesLeavesTheEventsProgressAsItWas) {
    test::DevGameServerScript script = server->Game()->Script();
    // Not a time-out: the player closes that box and stops there.
    script.singleResultError = test::devgame::INVALID_BASE_DATA;
    server->Game()->SetScript(script);
    PlayTheEventStage();
    EXPECT_TRUE(Logged("stage: result error")) << All();
    EXPECT_EQ(server->Game()->Stats().eventStageClears, 0);
    const proto::Stage* record = Record("5-1-5");
    // A stage without a record passes as well as one whose record is not cleared: in both cases
    // the refused result left no clear behind.
    EXPECT_TRUE(record == nullptr || !record->clear()) << All();
    EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
}

// What the player sees of an event stage's round: the ready popup's round
// text and star marks, and the stage display's score gauge in play.
struct RoundLooksCase {
    // Also the suffix of the test's name, through the lambda at the instantiation, so it must be
    // unique and hold nothing but letters, digits and underscores.
    const char* name;
    const char* stage;
    // A record the event's progress holds for the stage before the login
    // (stars; 0: none added).
    std::int32_t heldStars;
    // A key in the Popup_EventStage texts, not the text itself.
    const char* roundLabel;
    bool starsShown;
    // Compared only when starsShown is true.
    std::int32_t starsLit;
    bool gaugeShown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would print the case as raw bytes.
void PrintTo(const RoundLooksCase& c, std::ostream* os) { *os << c.name; }

class EventStageRoundLooksRoadTest : public EventStageRoadTest,
                                     public ::testing::WithParamInterface<RoundLooksCase> {
protected:
    void SetUp() override {
        // Set before the base SetUp, like the events file. The story's tutorial counts as done, so
        // that its lines do not get between the icon's tap and the ready popup.
        serverOptions.startAt = GetParam().stage;
        serverOptions.tutorialsDone = {21000};
        EventStageRoadTest::SetUp();
    }
    void UseEventStageTaps(const std::string& stage) { WriteTaps(EventStageTaps(stage)); }
    void HoldRecord(const std::string& stage, std::int32_t stars) {
        // Call before StartHost, so that the login already finds the record. The script must hold
        // an event progress, and an entry already there for the stage is overwritten.
        test::DevGameServerScript script = server->Game()->Script();
        ASSERT_TRUE(script.eventStageProgress.has_value());
        test::devgame::Stage& record = (*script.eventStageProgress->mutable_stagemap())[stage];
        record.set_mapid(stage);
        record.set_maptype(test::devgame::GAME_MAP_TYPE_EVENT_STAGE);
        // For "5-2-1" this takes the one character at index 2, giving round 2, and the part after
        // the last dash gives stage 1. The round therefore has to be a single digit, while the
        // stage number may be longer.
        record.set_mainindex(std::stoi(stage.substr(2, 1)));
        record.set_subindex(std::stoi(stage.substr(stage.rfind('-') + 1)));
        record.set_star(stars);
        record.set_clear(true);
        server->Game()->SetScript(script);
    }
};

TEST_P(EventStageRoundLooksRoadTest, TheReadyPopupAndTheScorePanelShowTheRound) {
    const RoundLooksCase& c = GetParam();
    if (c.heldStars > 0) HoldRecord(c.stage, c.heldStars);
    UseEventStageTaps(c.stage);
    StartHost([&](ClientHostOptions& o) { o.stage = c.stage; });
    ASSERT_TRUE(ReachTheLobby());
    std::optional<std::string> roundText;
    std::optional<bool> starsShown;
    std::int32_t starsLit = -1;
    std::optional<bool> gaugeShown;
    // Both popup and score panel are gone by the time the stage is done, so their looks are noted
    // during the run, each at the first moment it can be read.
    const auto watch = [&] {
        auto* title = engine::FindObjectOfType<PopupStageReady_Title_EventStage>();
        // Waits for the round text to be filled in, then reads text, star holder and stars in the
        // same frame. The emptiness of roundText keeps later frames from overwriting them.
        if (!roundText && title && title->gameObject().activeInHierarchy() && title->_roundNumber &&
            !title->_roundNumber->text.empty()) {
            roundText = title->_roundNumber->text;
            starsShown = title->_starHolder && title->_starHolder->activeSelf();
            // Starts the count from zero, so a remaining -1 means that the title was never read.
            starsLit = 0;
            for (const auto& star : title->_stars) starsLit += star && star->activeSelf() ? 1 : 0;
        }
        auto* score = engine::FindObjectOfType<PuxsGameScore_EventStage>();
        // The gauge is read only once the log reports the play state, when the panel has been set
        // up for the round.
        if (!gaugeShown && score && Logged("state Play") && score->scoreGague)
            gaugeShown = score->scoreGague->gameObject().activeSelf();
    };
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 40000, 0, watch)) << All();
    const std::string expectedRound =
        Localization::Inst().GetText(MS_FILE_TYPE::Popup_EventStage, c.roundLabel).Text();
    ASSERT_TRUE(roundText.has_value()) << "no event-stage title on the ready popup\n" << All();
    // Looks for the round's text within the title, which may hold more than the label alone.
    EXPECT_NE(roundText->find(expectedRound), std::string::npos) << *roundText;
    EXPECT_EQ(starsShown, c.starsShown);
    if (c.starsShown) {
        EXPECT_EQ(starsLit, c.starsLit);
    }
    ASSERT_TRUE(gaugeShown.has_value()) << "no event-stage score panel in play\n" << All();
    EXPECT_EQ(*gaugeShown, c.gaugeShown);
    // No particular result is asked for, since these cases are about the round's looks and not
    // about how the play ends.
    EXPECT_TRUE(Logged("stage: result ")) << All();
    EXPECT_TRUE(Logged(std::string("stage: event-stage popup: ") + c.stage)) << All();
    EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, EventStageRoundLooksRoadTest,
    ::testing::Values(RoundLooksCase{"RoundOneHidesStarsAndGauge", "5-1-5", 0, "EventStage_Round1", false, 0, false},
                      RoundLooksCase{"RoundTwoShowsTheRecordsStars", "5-2-1", 2, "EventStage_Round2", true, 2, true},
                      RoundLooksCase{"RoundTwoUnplayedShowsNoStars", "5-2-3", 0, "EventStage_Round2", true, 0, true}),
    [](const ::testing::TestParamInfo<RoundLooksCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
