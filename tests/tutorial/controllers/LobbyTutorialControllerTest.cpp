/*
 * Runs the lobby tutorial controller entry by entry and checks the steps it builds, the popups it
 * opens, the ids it reports and the funnel events it logs. A test prepares info with Entry, starts
 * the run with Load, and then lets frames pass until RunToEnd sees the task finish. Calls that
 * leave the controller go through doors that record their arguments and keep the completion
 * callback in a fixture field. Nothing behind a door finishes until the test calls that field, so
 * the test can look at the run while it waits. Which entries count as cleared is set through
 * table, before Entry and Load.
 */
#include "tutorial/controllers/LobbyTutorialController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/master/TutorialWire.h"
#include "engine/GameObject.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "sdk/halvern/PopupLinkHalvern.h"
#include "session/events/EventInfoRows.h"
#include "session/events/PuxEventManager.h"
#include "popups/rewards/RewardCharacterView.h"
#include "settings/tutorial/PopupTutorial.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialCharacterSelect.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyScene.h"
#include "tutorial/controllers/ScreenControllerFixture.h"

namespace tavor {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The reward view of the reward popup: what it was told to show.
class RecordingReward final : public engine::Component, public IRewardCharacterDisplay {
public:
    void SetResultCharacter(const RewardCharacterRecord& record, bool isNew, bool got) override {
        // Records are kept in call order, so back() is the latest character shown; the two flags
        // are not recorded.
        shown.push_back(record);
        (void)isNew;
        (void)got;
    }
    std::vector<RewardCharacterRecord> shown;
};

// The picker as a view lays it out: five cards with toggles, the three
// buttons, the reward view and the name line.
TutorialCharacterSelect* BuildPicker(engine::Transform* parent) {
    auto* root = engine::GameObject::Create("TutorialCharacterSelect", parent);
    // Inactive from the start, so that the tests can see the moment at which the picker is shown.
    root->SetActive(false);
    auto* picker = root->AddComponent<TutorialCharacterSelect>();
    for (int i = 0; i < 5; ++i) {
        auto* card = engine::GameObject::Create("Card", &root->transform());
        auto* view = card->AddComponent<TutorialCharacterCard>();
        view->toggleSelect = card->AddComponent<engine::Toggle>();
        view->imgCharacter = card->AddComponent<engine::Image>();
        // The cards' order matters: the picker gives the card at index i the character code i + 1.
        picker->tutorialCharacterCard.emplace_back(view);
    }
    const auto button = [root](const char* name) {
        return engine::GameObject::Create(name, &root->transform())->AddComponent<engine::Button>();
    };
    picker->btnYes = button("Yes");
    picker->btnNo = button("No");
    picker->btnOK = button("OK");
    picker->animCharacterSelect = root->AddComponent<engine::Animator>();
    // The recorder takes the place of the reward view, and tests cast the field back to
    // RecordingReward to read what was shown.
    picker->rewardCharacter = engine::GameObject::Create("Reward", &root->transform())->AddComponent<RecordingReward>();
    picker->selectedCharacter = engine::GameObject::Create("Name", &root->transform())->AddComponent<engine::Text>();
    return picker;
}

// Fixture that owns the controller, the recorders behind its doors and the callbacks those doors
// leave open. The picker has its own sound recorder, which keeps its sounds apart from the
// controller's.
class LobbyControllerTest : public test::ScreenControllerFixture {
protected:
    void SetUp() override {
        ScreenControllerFixture::SetUp();
        auto* root = engine::GameObject::Create("TutorialCanvas");
        // The canvas stays inactive until the doors are set and Init has run, so the controller
        // does not become active half set up.
        root->SetActive(false);
        controller = root->AddComponent<LobbyTutorialController>();
        for (auto* slot : {&controller->Blocker, &controller->Dimmed, &controller->ClickHandEffect}) {
            *slot = engine::GameObject::Create("Overlay", &root->transform());
            (*slot)->SetActive(false);
        }
        LobbyTutorialDoors doors{.sounds = sounds, .analytics = analytics, .account = account};
        doors.downloadAssetBundles = [this](bool withReward, std::function<void()> done) {
            downloads.push_back(withReward);
            // Kept instead of called: the download lasts until the test calls downloaded().
            downloaded = std::move(done);
        };
        doors.openNickname = [this](std::function<void(POPUP_RESULT_ID)> onClosed) {
            ++nicknames;
            closeNickname = std::move(onClosed);
        };
        doors.openEventStageStory = [this](const std::string& name, const std::string& skin,
                                           std::function<void(POPUP_RESULT_ID)> onClosed) {
            // Name and skin are joined with a bar so that one string comparison checks both
            // arguments.
            stories.push_back(name + "|" + skin);
            closeStory = std::move(onClosed);
        };
        controller->SetDoors(std::move(doors));
        // There is no lobby screen here. A test that needs one builds it and calls Init again with
        // it.
        controller->Init(nullptr);
        root->SetActive(true);

        // The {0} is replaced by the character's name, which lets a test check both the template
        // and the argument put into it.
        pickerTexts.table["Tutorial_Explain.Character_Pick_Complete"] = "Picked {0}!";
        TutorialCharacterSelectServices picks{.sounds = pickerSounds, .texts = pickerTexts};
        picks.chooseDoctor = [this](proto::CharacterCode code, std::function<void(proto::CharacterCode)> onChosen,
                                    std::function<void()> onFailed) {
            // The request is recorded and both answers are kept, so a test can play the server
            // agreeing or refusing, and can look at the picker in between.
            chosen.push_back(code);
            answerOk = std::move(onChosen);
            answerFailed = std::move(onFailed);
        };
        TutorialCharacterSelect::SetServices(std::move(picks));
    }
    void TearDown() override {
        // These services are static and their lambdas capture this fixture, so they must not
        // outlive it.
        TutorialCharacterSelect::ClearServices();
        ScreenControllerFixture::TearDown();
    }

    void Entry(std::int32_t id, proto::TutorialType type = proto::TUTORIAL_TYPE_DEMO, int lines = 2) {
        // This Entry hides the inherited one, so the qualified name is needed; without it the call
        // would recurse into itself.
        ScreenControllerFixture::Entry(id, type, lines);
    }
    // Starts the run and lets the loading frame build the steps.
    void Load() {
        controller->StartTutorial(info);
        Frame();
    }
    // The task stays valid for as long as the run is going, which makes this the test for its end.
    bool Running() const { return controller->RunningTask().valid(); }
    void RunToEnd(int bound = 200) {
        // The bound turns a run that never ends into a failed assertion instead of a hanging test.
        for (int i = 0; i < bound && Running(); ++i) Frame();
        ASSERT_FALSE(Running()) << "run still going";
    }
    void FramesWhileRunning(int n) {
        for (int i = 0; i < n && Running(); ++i) Frame();
    }

    // The funnel steps among the analytics events.
    std::vector<SequenceValueType> Funnel() const {
        std::vector<SequenceValueType> steps;
        const std::string prefix = "funnel ";
        for (const std::string& e : analytics.events) {
            // rfind with position 0 can match only at the start of the text, so events of another
            // kind are skipped. For an event "funnel 12" the prefix is 7 characters long,
            // substr(7) gives "12", and the step is the enum value 12.
            if (e.rfind(prefix, 0) != 0) continue;
            steps.push_back(static_cast<SequenceValueType>(std::stoi(e.substr(prefix.size()))));
        }
        return steps;
    }

    // Belongs to the canvas object it was added to; the fixture only points at it.
    LobbyTutorialController* controller = nullptr;
    RecordingAnalytics analytics;
    std::vector<bool> downloads;
    // Empty until the download door has been used, so tests assert that it is set, or that a
    // download was recorded, before calling it.
    std::function<void()> downloaded;
    RecordingAccount account;
    int nicknames = 0;
    std::function<void(POPUP_RESULT_ID)> closeNickname;
    std::vector<std::string> stories;
    RecordingSounds sounds;
    RecordingSounds pickerSounds;
    RecordingTexts pickerTexts;
    std::function<void(POPUP_RESULT_ID)> closeStory;
    std::vector<proto::CharacterCode> chosen;
    std::function<void(proto::CharacterCode)> answerOk;
    std::function<void()> answerFailed;
};

TEST_F(LobbyControllerTest, TheDispatchTableGivesEachIdItsStepsAndFunnelEventWhileBuilding) {
    // One row of the table: the entry's id, the account flag it runs under, and the step count and
    // funnel events expected right after loading. Id 20150 appears twice because the flag alone
    // decides between no steps and the generic four.
    struct Case {
        std::int32_t id;
        bool legalRequestUser;
        std::size_t steps;
        std::vector<SequenceValueType> funnel;
        bool dims = true;  // its first step switches the dim layer on
    };
    const std::vector<Case> cases = {
        {10061, false, 0, {}},
        {50010, false, 0, {SequenceValueType::INTRODUCTION_STORY_1}},
        {50020, false, 0, {SequenceValueType::STORY_2}},
        {20150, true, 0, {}},
        // The generic script: dim on, the two lines, dim off.
        {20150, false, 4, {}},
        {10010, false, 4, {SequenceValueType::START_TUTORIAL}},
        {20110, false, 4, {}},
        {12345, false, 4, {}},
        // The item slots without a stage-ready popup: line, the unlock's
        // 1.5 s, 2 s (1.3 s), the remaining lines (20220 only), then a plain
        // blocker-off step in place of the slot's tap.
        {20220, false, 5, {}, false},
        {20230, false, 4, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // All cases share one fixture, so what the previous case recorded has to go before the
        // next one loads.
        analytics.events.clear();
        server.reports.clear();
        account.legalRequestUser = c.legalRequestUser;
        Entry(c.id);
        Load();
        EXPECT_EQ(Funnel(), c.funnel);
        // Counted after the single frame of Load, when the steps have been built but the longer
        // entries are still running.
        EXPECT_EQ(controller->Scenarios().size(), c.steps);
        if (c.steps == 0) {
            // An entry without steps is reported in its loading frame.
            EXPECT_THAT(server.reports, ElementsAre(std::vector<std::int32_t>{c.id}));
        } else {
            EXPECT_EQ(controller->Dimmed->activeSelf(), c.dims);
        }
        RunToEnd();
        // Checked for every case, including those that never dimmed, so no entry may leave the
        // layer on.
        EXPECT_FALSE(controller->Dimmed->activeSelf());
        EXPECT_TRUE(info.isClear);
    }
}

TEST_F(LobbyControllerTest, AnImageEntryOpensTheTipOfItsFirstKeyWhateverItsIdOrEndsAtOnce) {
    RegisterPopup<PopupTutorial>({"exit"});
    // Id 10070 as a demo entry builds the assistant reward and logs a funnel event. The image type
    // is looked at before the id, so here the same id opens the tip and logs nothing.
    Entry(10070, proto::TUTORIAL_TYPE_POPUP_IMAGE, 2);
    info.detailList[0].set_tutorialmsgkey("Tip_Buddy");
    Load();
    EXPECT_THAT(Funnel(), IsEmpty());
    ASSERT_EQ(controller->Scenarios().size(), 1u);
    PopupTutorial* tip = Active<PopupTutorial>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->TutorialId(), "Tip_Buddy");
    // Frames alone do not end the step; closing the tip does.
    Frame(5);
    EXPECT_TRUE(Running());
    stack->Close<PopupTutorial>();
    RunToEnd();
    EXPECT_TRUE(info.isClear);

    for (const bool noRows : {true, false}) {
        SCOPED_TRACE(noRows);
        Entry(10010, proto::TUTORIAL_TYPE_POPUP_IMAGE, noRows ? 0 : 1);
        // With no rows there is no first element, so the key may be touched only in the other
        // case.
        if (!noRows) info.detailList[0].set_tutorialmsgkey("");
        Load();
        // A bound of two frames is what checks "at once"; the default of 200 would also accept a
        // slow end.
        RunToEnd(2);
        EXPECT_EQ(Active<PopupTutorial>(), nullptr);
        EXPECT_TRUE(info.isClear);
    }
}

TEST_F(LobbyControllerTest, TheAssistantRewardDownloadsFirstWhileBundlesAreMissing) {
    RecordingReward* view = nullptr;
    RegisterPopup<PopupChapterClearRewardCharacter>({"exit"}, [&view](PopupChapterClearRewardCharacter& popup) {
        // The recorder is a component of the popup's own object, so view is read before the popup
        // is closed.
        view = popup.gameObject().AddComponent<RecordingReward>();
        popup.rewardCharacter = view;
    });
    Entry(10070);
    Load();
    EXPECT_THAT(Funnel(), ElementsAre(SequenceValueType::BUDDY));
    // The download, without the content reward, holds the run.
    ASSERT_THAT(downloads, ElementsAre(false));
    // Ten frames without an answer show that neither the lines nor any report get ahead of the
    // download.
    Frame(10);
    EXPECT_TRUE(server.reports.empty());
    ASSERT_TRUE(downloaded);
    downloaded();
    Frame();
    // Finishing the download reports 20400 and 20700 together, in one call, while the entry's own
    // id 10070 is not in it.
    EXPECT_THAT(server.reports, ElementsAre(std::vector<std::int32_t>{20400, 20700}));
    // Two lines of 0.5 s, then the reward popup after 0.1 s.
    for (int i = 0; i < 20 && Active<PopupChapterClearRewardCharacter>() == nullptr; ++i) Frame();
    ASSERT_NE(Active<PopupChapterClearRewardCharacter>(), nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->shown.size(), 1u);
    EXPECT_EQ(view->shown[0].code, 1000);
    EXPECT_EQ(view->shown[0].rank, 1);
    // The exit button is the tap the run waits for; without the lobby's buddy
    // button, the buddy screen it waits for next never comes.
    Frame(3);
    PopupChapterClearRewardCharacter* popup = Active<PopupChapterClearRewardCharacter>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->exitButton->Click());
    // The popup is gone but the run is not over, so the entry must not be marked clear yet.
    Frame(10);
    EXPECT_EQ(Active<PopupChapterClearRewardCharacter>(), nullptr);
    EXPECT_TRUE(Running());
    EXPECT_FALSE(info.isClear);
}

TEST_F(LobbyControllerTest, WithTheBundlesInTheAssistantRewardStartsWithItsLines) {
    // Listing 20400 as cleared is what tells the controller that the bundles are there, so no
    // download is requested.
    table.SetData(test::TutorialTables({test::TutorialRow(20400, 4)}), std::vector<std::int32_t>{20400}, 0);
    Entry(10070);
    Load();
    EXPECT_THAT(downloads, IsEmpty());
    ASSERT_GE(controller->Scenarios().size(), 2u);
    // The first step is a 0.5 s line, not a wait for a download.
    Frame(6);
    // Six frames take the run past the first line and leave it on the second step; a pending
    // download would have held it at step 0.
    EXPECT_EQ(controller->CurScenarioIdx(), 1);
}

TEST_F(LobbyControllerTest, TheBundleDownloadEntryAsksForTheContentRewardAndEndsWhenDone) {
    Entry(20400);
    Load();
    // True asks for the content reward. The assistant reward entry runs the same download with
    // false.
    ASSERT_THAT(downloads, ElementsAre(true));
    Frame(5);
    EXPECT_TRUE(Running());
    downloaded();
    RunToEnd();
    EXPECT_TRUE(info.isClear);
}

TEST_F(LobbyControllerTest, ThePickerOffersTheDoctorsAndKeepsTheViewOpenUntilTheServerAgrees) {
    TutorialCharacterSelect* picker = BuildPicker(nullptr);
    picker->ShowTutorialCharacterSelect();
    EXPECT_TRUE(picker->gameObject().activeSelf());
    // The first card's pick, then the picker's own opening.
    EXPECT_THAT(pickerSounds.Keys(), ElementsAre("SOUND_TUTORIAL_MAIN_CHAR_SEL.Tutorial_Pick",
                                                 "SOUND_TUTORIAL_MAIN_CHAR_SEL.Tutorial_Open_Popup"));
    for (std::size_t i = 0; i < 5; ++i) {
        // The codes start at 1, so card 0 offers character 1 and card 4 offers character 5.
        EXPECT_EQ(picker->tutorialCharacterCard[i]->Character(), static_cast<proto::CharacterCode>(i + 1));
    }
    EXPECT_EQ(picker->SelectedCharacter(), 1);
    // Index 2 is the third card, hence character 3 in the checks that follow.
    picker->tutorialCharacterCard[2]->toggleSelect->SetIsOn(true);
    EXPECT_EQ(picker->SelectedCharacter(), 3);
    // The recorder's table has no entry for the character's name, so the key itself appears in the
    // place of {0}.
    EXPECT_EQ(picker->selectedCharacter->text, "Picked Glossary_Characters.CHARACTER_CODE_DR_03!");
    auto* reward = dynamic_cast<RecordingReward*>(picker->rewardCharacter.Get());
    ASSERT_FALSE(reward->shown.empty());
    EXPECT_EQ(reward->shown.back().code, 3);
    EXPECT_EQ(reward->shown.back().rank, 1);

    // Drops the opening and picking sounds, so that the check below sees the click alone.
    pickerSounds.played.clear();
    ASSERT_TRUE(picker->btnYes->Click());
    EXPECT_THAT(chosen, ElementsAre(3));
    EXPECT_THAT(pickerSounds.Keys(), ElementsAre("SOUND_COMMON.Click_1"));
    // Click returns false on a disabled button. This keeps a second tap from sending a second
    // request while the first is open.
    EXPECT_FALSE(picker->btnYes->Click());  // disabled until answered
    // A refusal leaves the picker open and enables the button again, which the next click relies
    // on.
    answerFailed();
    EXPECT_TRUE(picker->gameObject().activeSelf());
    ASSERT_TRUE(picker->btnYes->Click());
    answerOk(proto::CHARACTER_CODE_DR_03);
    EXPECT_FALSE(picker->gameObject().activeSelf());
    // The button is enabled again even though the picker has closed, so a later showing does not
    // start with a dead button.
    EXPECT_TRUE(picker->btnYes->interactable);
    // One entry for the refused request and one for the accepted one; the blocked click added
    // none.
    EXPECT_THAT(chosen, ElementsAre(3, 3));
}

TEST_F(LobbyControllerTest, TheDoctorPickScriptWaitsForThePickerToCloseThenDestroysIt) {
    auto* holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    // The template sits under an inactive holder, and the run is expected to work on a picker of
    // its own, reached through Picker().
    controller->characterPickerTemplate = BuildPicker(&holder->transform());
    Entry(10060, proto::TUTORIAL_TYPE_DEMO, 3);
    Load();
    TutorialCharacterSelect* picker = controller->Picker();
    ASSERT_NE(picker, nullptr);
    // Already created while loading but still hidden, because the script's opening line comes
    // first.
    EXPECT_FALSE(picker->gameObject().activeSelf());
    for (int i = 0; i < 20 && !picker->gameObject().activeSelf(); ++i) Frame();
    // Active in the hierarchy, not just by its own flag, which also proves that it does not hang
    // under the inactive holder.
    ASSERT_TRUE(picker->gameObject().activeInHierarchy());
    EXPECT_EQ(picker->SelectedCharacter(), 1);
    Frame(20);
    EXPECT_TRUE(Running());
    ASSERT_TRUE(picker->btnYes->Click());
    answerOk(proto::CHARACTER_CODE_DR_01);
    RunToEnd();
    EXPECT_TRUE(info.isClear);
    // The end of the run destroys the picker, so the pointer held above must not be used after
    // this.
    EXPECT_EQ(controller->Picker(), nullptr);
}

TEST_F(LobbyControllerTest, TheMenusUnlockWithBurstsAtTheirButtonsAndTheEntryIsReportedBeforeItsLastLine) {
    // The lobby as laid out, kept inactive so that its start-up does not run.
    auto* lobby = engine::GameObject::Create("LobbyScene");
    lobby->SetActive(false);
    auto* scene = lobby->AddComponent<LobbyScene>();
    scene->menu = engine::GameObject::Create("Menu", &lobby->transform())->AddComponent<LobbyMenu>();
    scene->menu->lobbyBottomMenu =
        engine::GameObject::Create("Bottom", &lobby->transform())->AddComponent<LobbyBottomMenu>();
    const auto button = [lobby](const char* name, engine::Vector3 at) {
        auto* go = engine::GameObject::Create(name, &lobby->transform());
        // The lobby object is left where it was created, so these local positions serve as the
        // expected burst positions below.
        go->transform().localPosition = at;
        return go->AddComponent<engine::Button>();
    };
    LobbyBottomMenu& bottom = *scene->menu->lobbyBottomMenu;
    bottom.btnScout = button("Scout", {1, 0, 0});
    bottom.btnFriend = button("Friend", {2, 0, 0});
    bottom.btnMulti = button("Multi", {10, 10, 0});
    scene->menu->navigation = button("Navigation", {3, 5, 0});
    scene->menu->mission = button("Mission", {4, 5, 0});
    auto* holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    controller->menuUnlockTemplate = engine::GameObject::Create("Burst", &holder->transform());
    controller->largeMenuUnlockTemplate = engine::GameObject::Create("BigBurst", &holder->transform());
    // Init runs a second time, now with the lobby, and comes after the buttons are in place so
    // that the controller can find them.
    controller->Init(lobby);

    Entry(20091);
    Load();
    EXPECT_THAT(Funnel(), ElementsAre(SequenceValueType::FRIEND_MULTI));
    ASSERT_EQ(controller->Scenarios().size(), 6u);
    // Collects the world positions of the active direct children whose name contains "Burst",
    // which covers both templates' names. The templates themselves hang under another object and
    // are not counted.
    const auto bursts = [&] {
        std::vector<engine::Vector3> at;
        for (int i = 0; i < controller->transform().childCount(); ++i) {
            engine::Transform* child = controller->transform().GetChild(i);
            const std::string& name = child->gameObject().name();
            if (child->gameObject().activeSelf() && (name.find("Burst") != std::string::npos)) {
                at.push_back(child->position());
            }
        }
        return at;
    };
    for (int i = 0; i < 10 && bursts().empty(); ++i) Frame();
    const std::vector<engine::Vector3> shown = bursts();
    // The loop stops at the first frame with any burst, so finding five here means that all the
    // buttons got theirs in the same frame.
    ASSERT_EQ(shown.size(), 5u);
    // The Multi button's burst is shifted from its button: (10, 10, 0) becomes about (5.5, 13.6,
    // 0). The Navigation burst checked next sits exactly on its button.
    EXPECT_THAT(shown, Contains(engine::Vector3{10 - 4.499992f, 10 + 3.600024f, 0}));
    EXPECT_THAT(shown, Contains(engine::Vector3{3, 5, 0}));
    EXPECT_TRUE(controller->Blocker->activeSelf());
    // Reported as soon as the bursts have played, before the last line.
    for (int i = 0; i < 30 && server.reports.empty(); ++i) Frame();
    EXPECT_THAT(server.reports, ElementsAre(std::vector<std::int32_t>{20091}));
    // The entry counts as clear from the report on, although its last line is still to come.
    EXPECT_TRUE(info.isClear);
    EXPECT_TRUE(Running());
    RunToEnd();
    EXPECT_TRUE(bursts().empty());
    EXPECT_FALSE(controller->Blocker->activeSelf());
}

TEST_F(LobbyControllerTest, TheFirstEventStageEntryShowsItsLinesThenTheEventsStoryUntilItCloses) {
    // Without an event-stage event the lines end the run.
    Entry(21000);
    Load();
    ASSERT_EQ(controller->Scenarios().size(), 3u);
    EXPECT_FALSE(controller->Dimmed->activeSelf());
    RunToEnd();
    EXPECT_THAT(stories, IsEmpty());
    EXPECT_TRUE(info.isClear);

    PuxEventManager::Services services{.clock = NoClock()};
    services.tasks = &engine::Engine::Instance().tasks();
    services.heartDueTime = [] { return std::int64_t{0}; };
    services.setHeartDueTime = [](std::int64_t) {};
    // Constructing the registry is enough for the controller to find it, as it is never handed
    // over. It has to live until the run below has ended.
    PuxEventManager registry(std::move(services));
    proto::OnGoingEventSig list;
    *list.add_eventinfos() = test::Info(3, "EventStage", R"({"EventName": "Murbel", "UiSkinName": "Spring"})");
    registry.OnReceiveEventList(list);
    proto::GetEventStageProgressSig progress;
    // The progress carries the same id, 3, as the event in the list, which ties the two together.
    progress.mutable_eventstageprogressstateinfo()->set_eventid(3);
    registry.OnReceiveEventStageProgress(progress);

    Entry(21000);
    Load();
    for (int i = 0; i < 20 && stories.empty(); ++i) Frame();
    // The skin name "Spring" arrives in lower case behind a fixed prefix, while the event name is
    // passed on unchanged.
    EXPECT_THAT(stories, ElementsAre("Murbel|event.eventstage.skin.spring"));
    // The story opens with the button sound.
    EXPECT_THAT(sounds.played, ElementsAre(RecordingSounds::Played{"SOUND_COMMON.SFX_Button_in01",
                                                                   SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}));
    ASSERT_TRUE(closeStory);
    Frame(3);
    EXPECT_TRUE(Running());
    // A close with NONE does not end the step, so the callback must bear being called again, with
    // OK.
    closeStory(POPUP_RESULT_ID::NONE);
    Frame(3);
    EXPECT_TRUE(Running());
    closeStory(POPUP_RESULT_ID::OK);
    RunToEnd();
    EXPECT_TRUE(info.isClear);

    // Without the story's door the step could never end: the client must set it.
    EXPECT_TRUE(CheckRequired(*controller).Complete());
    controller->SetDoors({.sounds = sounds, .analytics = analytics, .account = account});
    // The download and nickname doors are left out as well, yet only the story door is listed: the
    // other two do not count as required.
    EXPECT_THAT(CheckRequired(*controller).Missing(), ElementsAre("openEventStageStory"));
}

TEST_F(LobbyControllerTest, TheNicknameEntryAsksForTheNameOnlyWhileTheAccountLinkIsNotClear) {
    for (const bool linkClear : {false, true}) {
        SCOPED_TRACE(linkClear);
        analytics.events.clear();
        server.reports.clear();
        nicknames = 0;
        // Clears the callback of the previous round, so that a stale one cannot be called by
        // mistake.
        closeNickname = nullptr;
        table.SetData(test::TutorialTables({test::TutorialRow(20082, 4)}),
                      linkClear ? std::vector<std::int32_t>{20082} : std::vector<std::int32_t>{}, 0);
        Entry(20170);
        // The one difference between the rounds is whether 20082 is in the cleared list given to
        // the table.
        Load();
        // Line, the name, then (unless clear) 0.1 s and the boxes' wait.
        EXPECT_EQ(controller->Scenarios().size(), linkClear ? 2u : 4u);
        EXPECT_THAT(Funnel(), IsEmpty());
        if (!linkClear) {
            for (int i = 0; i < 20 && nicknames == 0; ++i) Frame();
            ASSERT_EQ(nicknames, 1);
            // The nickname event is logged when the popup opens, not while loading, when the list
            // was still empty.
            EXPECT_THAT(Funnel(), ElementsAre(SequenceValueType::NICKNAME));
            closeNickname(POPUP_RESULT_ID::EXIT);
            Frame(5);
            EXPECT_TRUE(Running());
            // Leaving with EXIT neither reports the entry nor ends the wait; OK does both.
            EXPECT_TRUE(server.reports.empty());
            closeNickname(POPUP_RESULT_ID::OK);
            Frame();
            EXPECT_THAT(server.reports, Contains(std::vector<std::int32_t>{20170}));
        }
        RunToEnd();
        // With the link clear, the two-step run finishes without ever opening the popup.
        EXPECT_EQ(nicknames, linkClear ? 0 : 1);
        EXPECT_TRUE(info.isClear);
    }
}

TEST_F(LobbyControllerTest, TheAccountLinkOfALinkedAccountAsksOnlyForAMissingNickname) {
    account.halvernLinked = true;
    for (const bool nicknameClear : {true, false}) {
        SCOPED_TRACE(nicknameClear);
        analytics.events.clear();
        nicknames = 0;
        table.SetData(test::TutorialTables({test::TutorialRow(20170, 4)}),
                      nicknameClear ? std::vector<std::int32_t>{20170} : std::vector<std::int32_t>{}, 0);
        Entry(20082);
        Load();
        // With the account linked and the nickname entry cleared there is nothing left to ask, so
        // the run has no steps at all.
        EXPECT_EQ(controller->Scenarios().size(), nicknameClear ? 0u : 3u);
        if (!nicknameClear) {
            for (int i = 0; i < 10 && nicknames == 0; ++i) Frame();
            ASSERT_EQ(nicknames, 1);
            closeNickname(POPUP_RESULT_ID::OK);
        }
        RunToEnd();
        const std::vector<SequenceValueType> funnel = Funnel();
        // Stops the test here if nothing was logged, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(funnel.empty());
        EXPECT_EQ(funnel.front(), SequenceValueType::HALVERN_ACCOUNT_LINK);
        // The link event comes in both rounds; the second event appears only when the nickname is
        // asked for.
        EXPECT_EQ(funnel.size(), nicknameClear ? 1u : 2u);
        EXPECT_TRUE(info.isClear);
    }
}

TEST_F(LobbyControllerTest, ALinkPopupLeftWithoutALinkLeadsToTheNicknameAndEndsOnlyOnItsOk) {
    RegisterPopup<PopupLinkHalvern>({"exit"});
    Entry(20082);
    Load();
    ASSERT_EQ(controller->Scenarios().size(), 3u);
    for (int i = 0; i < 10 && Active<PopupLinkHalvern>() == nullptr; ++i) Frame();
    PopupLinkHalvern* link = Active<PopupLinkHalvern>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->MessageType(), PopupLinkHalvern::EMessageType::Tutorial);
    // The account is still not linked, so this EXIT is what moves the flow on to the nickname
    // popup.
    stack->Close<PopupLinkHalvern>(POPUP_RESULT_ID::EXIT);
    Frame(3);
    ASSERT_EQ(nicknames, 1);
    closeNickname(POPUP_RESULT_ID::CANCEL);
    Frame(5);
    EXPECT_TRUE(Running());
    closeNickname(POPUP_RESULT_ID::OK);
    RunToEnd();
    // The entry being run is 20082, but the nickname's own entry 20170 is reported too, once the
    // name has been given.
    EXPECT_THAT(server.reports, Contains(std::vector<std::int32_t>{20170}));
    EXPECT_TRUE(info.isClear);

    // A close with another result and no link leaves the flow waiting.
    Entry(20082);
    Load();
    for (int i = 0; i < 10 && Active<PopupLinkHalvern>() == nullptr; ++i) Frame();
    ASSERT_NE(Active<PopupLinkHalvern>(), nullptr);
    stack->Close<PopupLinkHalvern>(POPUP_RESULT_ID::OK);
    Frame(10);
    // The count was not reset, so 1 is still the popup of the first round: this close opened no
    // second one.
    EXPECT_EQ(nicknames, 1);
    EXPECT_TRUE(Running());
}

}  // namespace
}  // namespace tavor
