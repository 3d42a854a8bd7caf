// The lobby-entry checks: their order and waits, the login bonus with its
// tutorial gate and reward trail, the promotion notices, the bonus-stage
// offer with its daily rule, and the background re-check's triggers.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "world/lobby/LobbyEntryChecksFixture.h"

namespace tavor::test {
namespace {

using R = GlobalDrestle::EResultCode;

// The tables run all their rows on one world: each round starts the check list again through
// OnLobbyDramaEnd. A row therefore clears the engine log and puts back whatever the row before it
// changed, or the lines and state of the earlier round would count for this one.
class LobbyEntryChecksTest : public LobbyEntryChecksFixture {
protected:
    // Wakes the lobby without its start-up and runs the check list.
    void RunChecks() {
        // The lobby's start-up runs the check list too, as the background tests further down use
        // it. With the scene component disabled, the call below is the only thing that starts a
        // list, so counts such as entryChecks begin at a known value.
        WakeWithoutStart();
        world->OnLobbyDramaEnd();
    }
    // With no drestle service the notices check has nothing to show and the list passes through
    // without an Answer. SetServices takes the whole set, so a test that also changes another hook
    // builds its own set from EntryServices; calling this afterwards would undo that change.
    void WithoutNotices() {
        LobbyWorld::Services s = EntryServices();
        s.drestle = nullptr;
        world->SetServices(s);
    }
    bool ReadyPopupOpen() const { return stack->GetActivePopup<PopupStageReady>() != nullptr; }
    std::string StoredBonusDate() const {
        return AdvancedPlayerPrefs::GetString(PrefKeys::SAVED_LAST_BONUS_STAGE_DATE);
    }
    // Counts over everything the server has been sent since the fixture was set up. Tests that run
    // several rounds take the count before and compare the difference.
    int BonusProgressRequests() const {
        int n = 0;
        for (const auto& sent : server.Sent())
            n += sent.As<proto::BonusStageDailyProgressReq>().has_value() ? 1 : 0;
        return n;
    }
    // Engine time, which moves only with stepped frames, so measured pauses do not depend on how
    // fast the test runs.
    double Now() const { return engine::Engine::Instance().time().time(); }
};

// ---- Order ----

TEST_F(LobbyEntryChecksTest, TheChecksRunInOrderEachWaitingForTheOneBefore) {
    // Sets up all the checks to have something to show, so that each can hold back the next. The
    // map and the first-visit flag belong to the last check: without the map the offer ends in an
    // error box, and without the flag there is no offer.
    OfferLoginBonus();
    AddBonusStageMap();
    world->bCachedisFirstEnterWorldmapAfterLogin = true;
    RunChecks();
    // No frame has been stepped yet, so the first check runs inside OnLobbyDramaEnd itself; the
    // others are reached by stepping.
    EXPECT_EQ(entryChecks, 1) << "the count-reset timer is armed first";

    StepUntil([this] { return LoginPopup() != nullptr; });
    const auto handle = stack->GetPopupHandle(LoginPopup());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    EXPECT_TRUE(handle->Dimmed);
    // Twenty steps give a list that did not wait enough time to ask for a notice, so the empty
    // channel list below means something.
    Step(20);
    EXPECT_TRUE(channels.empty()) << "the notices wait for the login bonus";
    EXPECT_FALSE(world->IsOpenedDrestleNotice());

    CloseTop(POPUP_RESULT_ID::OK);
    StepUntil([this] { return !channels.empty(); });
    EXPECT_EQ(Placements(), (std::vector<std::string>{"IMPORTANT_NOTICE"}));
    EXPECT_FALSE(world->IsOpenedDrestleNotice());
    // Failed ends the important notice and brings the banner; Dismissed ends the banner and brings
    // the list. The third placement is then open and unanswered, which is why five more steps must
    // not open the ready popup.
    Answer(R::Failed);
    Answer(R::Dismissed);
    Step(5);
    EXPECT_FALSE(ReadyPopupOpen()) << "the offer waits for the notices";
    Answer(R::Dismissed);

    StepUntil([this] { return ReadyPopupOpen(); });
    EXPECT_EQ(Placements(), (std::vector<std::string>{"IMPORTANT_NOTICE", "LOBBY", "NEWS"}));
    EXPECT_TRUE(world->IsOpenedDrestleNotice());
    StepUntil([this] { return ChecksDone(); });
    // The log holds one line as each check begins and one at the end of the list, so this
    // comparison fixes the order of all four and shows that none ran twice.
    EXPECT_EQ(LobbyLog(), (std::vector<std::string>{
                              "lobby: entry check CoRegisterCountResetTime", "lobby: entry check CheckLoginBonus",
                              "lobby: entry check OnShowDrestleNotices", "lobby: entry check CoCheckBonusStageReadyPopup",
                              "lobby: entry checks done"}));
}

// Two calls in a row stand for a sequence that ends twice. Each call arms the count-reset timer at
// once, which gives entryChecks 2, but only one of the two lists may reach its end; otherwise
// popups could be offered twice.
TEST_F(LobbyEntryChecksTest, ASecondSequenceEndLeavesOnlyOneCheckList) {
    WithoutNotices();
    WakeWithoutStart();
    world->OnLobbyDramaEnd();
    world->OnLobbyDramaEnd();
    StepUntil([this] { return ChecksDone(); });
    // Gives a second list, if one were still running, time to write its own closing line before
    // the lines are counted.
    Step(20);
    int done = 0;
    for (const std::string& line : LobbyLog()) done += line == "lobby: entry checks done" ? 1 : 0;
    EXPECT_EQ(done, 1);
    EXPECT_EQ(entryChecks, 2);
}

// ---- Login bonus ----

TEST_F(LobbyEntryChecksTest, TheLoginBonusWaitsForItsTutorialsAndSoDoTheChecksAfterIt) {
    // A login bonus that is due but whose tutorials are open does not get skipped: the list stays
    // at this check with bWaitForRunningEvent set, and the notices behind it stay unasked.
    OfferLoginBonus();
    clearedTutorials.clear();
    RunChecks();
    Step(30);
    EXPECT_EQ(LoginPopup(), nullptr);
    EXPECT_TRUE(world->bWaitForRunningEvent);
    EXPECT_TRUE(channels.empty());

    // Only one of the two tutorials is cleared here, to show that both are needed. Adding the
    // second one is enough for the popup to appear; the list picks the change up while it waits
    // and is not started again.
    clearedTutorials = {LobbyWorld::kDemoMultiOpen};
    Step(10);
    EXPECT_EQ(LoginPopup(), nullptr) << "the bonus-stage tutorial is still open";
    clearedTutorials.push_back(LobbyWorld::kDemoBonusStage);
    StepUntil([this] { return LoginPopup() != nullptr; });
}

// Compare the test before: open tutorials make the check wait, while a missing gate makes it give
// up. The list then runs to its end with no popup and without bWaitForRunningEvent staying set.
TEST_F(LobbyEntryChecksTest, WithoutTheTutorialGateNoLoginBonusIsOffered) {
    struct Row {
        const char* name;
        // The first stage at which the gate applies, or no value when there is no tutorial entry
        // at all. In the second row 21 against a highest stage of 20 misses it by one.
        std::optional<std::int32_t> begin;
        std::int32_t highest;
    };
    const Row rows[] = {{"no tutorial entry", std::nullopt, 20}, {"below the begin stage", 21, 20}};
    WithoutNotices();
    WakeWithoutStart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Debug::Clear();
        OfferLoginBonus();
        flag5Begin = row.begin;
        SetHighest(row.highest);
        world->OnLobbyDramaEnd();
        StepUntil([this] { return ChecksDone(); });
        EXPECT_EQ(LoginPopup(), nullptr);
        EXPECT_FALSE(world->bWaitForRunningEvent);
    }
}

// Each row starts from a bonus that would be offered and spoils one condition, so a refusal can be
// put down to that condition alone. The first row changes nothing and proves that the starting
// point really is offered.
TEST_F(LobbyEntryChecksTest, TheLoginBonusIsOfferedOnlyForAnOpenEventWithAStampDue) {
    struct Row {
        const char* name;
        // Applied after the defaults are restored and just before the list starts, so it has the
        // last word on clock, context and services.
        std::function<void()> change;
        bool offered;
    };
    // Open as long as the login bonus, but of another kind.
    PuxEventFreeContinue otherEvent;
    // The window runs from the 1st to the 21st, and the clock in this row stands at 16:00 on the
    // 1st. The event is therefore open, and only its type can cause the refusal.
    otherEvent.StartTime(std::chrono::duration_cast<std::chrono::milliseconds>(At(1, 0).time_since_epoch()).count());
    otherEvent.CloseTime(std::chrono::duration_cast<std::chrono::milliseconds>(At(21, 0).time_since_epoch()).count());
    const Row rows[] = {
        {"open, stamp due", [] {}, true},
        {"no record", [this] { hasLoginBonus = false; }, false},
        {"not a login-bonus event",
         [this, &otherEvent] {
             // This replaces the set installed by WithoutNotices for the round, so the drestle
             // pointer has to be cleared again here. The hook refers to otherEvent in the test
             // body, which outlives its use.
             LobbyWorld::Services s = EntryServices();
             s.drestle = nullptr;
             s.loginBonusContext = [this, &otherEvent] {
                 return LobbyWorld::LoginBonusEvent{&loginContext, &otherEvent};
             };
             world->SetServices(s);
         },
         false},
        {"closed", [this] { clock.now = At(21, 1); }, false},
        {"no clock", [this] { clock.now.reset(); }, false},
        {"next stamp not yet due", [this] { loginContext.SetRemainTimeToNextInSec(3600, clock.now); }, false},
        {"every stamp taken", [this] { loginContext.Progress = 7; }, false},
    };
    WakeWithoutStart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Debug::Clear();
        // Everything a row may alter is restored before row.change runs. In the other order the
        // restored services would wipe out the row that installs its own event hook, and that row
        // would be offered the ordinary bonus.
        WithoutNotices();
        clock.now = At(1, 16);
        loginContext = PuxEventLoginBonusContext();
        OfferLoginBonus();
        row.change();
        world->OnLobbyDramaEnd();
        // A fixed number of steps, because a refused row has no popup to wait for. The offered row
        // must then be closed by hand, or its list would stay at the login bonus and never finish.
        Step(5);
        EXPECT_EQ(LoginPopup() != nullptr, row.offered);
        if (LoginPopup()) CloseTop(POPUP_RESULT_ID::EXIT);
        StepUntil([this] { return ChecksDone(); });
    }
}

// Runs the same close twice, with and without a reward, and measures the engine time until the
// first notice is asked for. That request is the first visible sign that the login bonus check has
// let the list go on.
TEST_F(LobbyEntryChecksTest, AReceivedRewardPlaysTheCoinSoundAndTrailThenPausesASecond) {
    WakeWithoutStart();
    for (bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "no reward");
        engine::Debug::Clear();
        sounds.clear();
        trails.clear();
        channels.clear();
        // Badge requests pile up over both rounds, so each round checks for exactly one more than
        // it started with.
        const std::size_t badgeRequestsBefore = BadgeRequests().size();
        OfferLoginBonus();
        // The notices start right after the login bonus; the banner list is
        // not due.
        AdvancedPlayerPrefs::SetString(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE, "2024-05-01T15:30:00Z");
        world->OnLobbyDramaEnd();
        StepUntil([this] { return LoginPopup() != nullptr; });
        // Set while the popup is still open, since the close is what makes the lobby look at it.
        LoginPopup()->rewarded = rewarded;
        CloseTop(POPUP_RESULT_ID::OK);
        const double closed = Now();
        StepUntil([this] { return !channels.empty(); });
        const double waited = Now() - closed;

        // The lower bound leaves a hair of room for the rounding of summed frame times, and the
        // upper one leaves half a second for the frames around the pause. Without a reward the
        // wait must stay under half a second, so the pause belongs to the reward and not to the
        // close.
        if (rewarded) {
            EXPECT_EQ(sounds, (std::vector<std::string>{"SOUND_LOBBY.Coin_Get"}));
            ASSERT_EQ(trails.size(), 1u);
            EXPECT_FLOAT_EQ(trails[0].first, 0.0f);
            EXPECT_FLOAT_EQ(trails[0].second, 0.5f);
            EXPECT_GE(waited, 1.0 - 1e-6);
            EXPECT_LT(waited, 1.5);
        } else {
            EXPECT_TRUE(sounds.empty());
            EXPECT_TRUE(trails.empty());
            EXPECT_LT(waited, 0.5);
        }
        // The mission and mailbox badges are asked for once in either case; only sound, trail and
        // pause depend on the reward.
        const auto requests = BadgeRequests();
        ASSERT_EQ(requests.size(), badgeRequestsBefore + 1);
        EXPECT_EQ(requests.back(), (std::vector<int>{proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX}));
        // End the notices for the next round.
        Answer(R::Failed);
        // The answer above ended the important notice and this one ends the banner. No third
        // answer is needed because the list is not due, and ChecksDone can then be reached.
        Answer(R::Failed);
        StepUntil([this] { return ChecksDone(); });
    }
}

// A close without a result still ends the wait, so the checks after it run
// and the stage nodes unlock.
TEST_F(LobbyEntryChecksTest, ALoginBonusClosedWithoutAResultEndsTheWait) {
    // One result that says nothing and one any that holds no value at all. Code that cast the
    // result without checking would fail on the second and leave the list waiting.
    const std::any results[] = {std::any(POPUP_RESULT_ID::NONE), std::any()};
    WithoutNotices();
    WakeWithoutStart();
    for (const std::any& result : results) {
        SCOPED_TRACE(result.has_value() ? "NONE" : "no value");
        engine::Debug::Clear();
        OfferLoginBonus();
        world->OnLobbyDramaEnd();
        StepUntil([this] { return LoginPopup() != nullptr; });
        // Lowered by hand while the popup is open, because the first round has already raised it.
        // The check at the end of the second round then shows that this round raised it again.
        world->SetIsOpenedDrestleNotice(false);
        CloseTop(result);
        StepUntil([this] { return ChecksDone(); });
        EXPECT_FALSE(world->bWaitForRunningEvent);
        EXPECT_TRUE(world->IsOpenedDrestleNotice());
    }
}

// ---- Promotion notices ----

TEST_F(LobbyEntryChecksTest, NoticesNeedTheSdkStageElevenTheTutorialAtFortyAndAQuietMap) {
    // An object that exists but was never initialised is a different case from the null pointer of
    // WithoutNotices. It is declared outside the loop because the world keeps the pointer for the
    // length of the row.
    GlobalDrestle::Services idleBinding;
    GlobalDrestle idle(idleBinding);  // never initialised
    struct Row {
        const char* name;
        std::int32_t highest;
        bool sdk;
        bool pillPassCleared;
        bool goToNext;
        bool readyOpen;
        bool expected;
    };
    // The rows mark the edges of the stage rule: 10 is refused and 11 accepted. Stage 40 alone
    // also needs the tutorial kAutoPillPass4, so 40 without it is refused while 41 without it is
    // accepted. The last two rows start from stage 30, where the stage rule holds, and add one
    // disturbance each.
    const Row rows[] = {
        {"stage 11", 11, true, false, false, false, true},
        {"stage 10", 10, true, false, false, false, false},
        {"SDK not initialised", 30, false, false, false, false, false},
        {"stage 40 before the tutorial", 40, true, false, false, false, false},
        {"stage 40 after the tutorial", 40, true, true, false, false, true},
        {"stage 41", 41, true, false, false, false, true},
        {"going to the next stage", 30, true, false, true, false, false},
        {"stage-ready popup open", 30, true, false, false, true, false},
    };
    WakeWithoutStart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LobbyWorld::Services s = EntryServices();
        if (!row.sdk) s.drestle = &idle;
        world->SetServices(s);
        SetHighest(row.highest);
        clearedTutorials.clear();
        if (row.pillPassCleared) clearedTutorials.push_back(LobbyWorld::kAutoPillPass4);
        world->bCachedGoToNextStage = row.goToNext;
        if (row.readyOpen) {
            // Opening takes frames, so the row waits until the popup is active. Asking sooner
            // would find the map still quiet.
            stack->Open<PopupStageReady>(PopupStageReady::Args{}, {}, true, POPUP_DEPTH::DEFAULT);
            StepUntil([this] { return ReadyPopupOpen(); });
        }
        // Asks the condition directly without running the list, so no row has to answer a notice.
        EXPECT_EQ(world->CanOpenDrestleNotices(), row.expected);
        stack->CloseAllPopups();
        Step(2);
    }
}

// Stage 10 is one below the first stage with notices. The check must still raise the opened flag
// when it shows nothing, since the stage nodes stay locked until it is set.
TEST_F(LobbyEntryChecksTest, WithoutNoticesTheStageNodesUnlockAtOnce) {
    SetHighest(10);
    RunChecks();
    StepUntil([this] { return ChecksDone(); });
    EXPECT_TRUE(channels.empty());
    EXPECT_TRUE(world->IsOpenedDrestleNotice());
    EXPECT_TRUE(indicator.empty()) << "no loading indicator without notices";
}

// Follows the path on which the important notice is really seen. Shown and Dismissed reach the
// same callback one after the other, and only the second moves the list on; the news list is then
// left out, even though nothing else forbids it.
TEST_F(LobbyEntryChecksTest, AnImportantNoticeShownAndDismissedIsFollowedByTheBannerOnly) {
    RunChecks();
    StepUntil([this] { return !channels.empty(); });
    EXPECT_EQ(indicator, (std::vector<int>{static_cast<int>(INDICATOR_TYPE::MINI)}));
    Answer(R::Shown);
    // The date is written when the notice appears, from the server clock at 16:00, and not when
    // the player dismisses it.
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::DRESTLE_LAST_READ_IMPORTANT_DATE), "2024-05-01T16:00:00Z");
    Step(3);
    EXPECT_EQ(Placements(), (std::vector<std::string>{"IMPORTANT_NOTICE"})) << "shown: wait for the next result";
    Answer(R::Dismissed);
    EXPECT_EQ(Placements(), (std::vector<std::string>{"IMPORTANT_NOTICE", "LOBBY"}));
    // For the banner, too, Shown only reports that it is visible. The opened flag stays down until
    // the Dismissed below.
    Answer(R::Shown);
    Step(3);
    EXPECT_FALSE(world->IsOpenedDrestleNotice()) << "the banner's Shown is not its end";
    Answer(R::Dismissed);
    StepUntil([this] { return ChecksDone(); });
    EXPECT_EQ(Placements(), (std::vector<std::string>{"IMPORTANT_NOTICE", "LOBBY"}));
    EXPECT_TRUE(world->IsOpenedDrestleNotice());
    // One MINI and one hide over the whole run: the indicator is not shown again for the banner.
    EXPECT_EQ(indicator, (std::vector<int>{static_cast<int>(INDICATOR_TYPE::MINI), -1}));
}

// The counterpart of the test above. When the important notice was never shown, the banner is
// followed by the news list, provided the stored date of the list lets it come up again.
TEST_F(LobbyEntryChecksTest, WithoutAnImportantNoticeTheBannerIsFollowedByTheListWhenAllowed) {
    struct Row {
        const char* name;
        std::string lastList;  // when the list was last shown
        R importantResult;
        R bannerResult;
        bool listShown;
    };
    // Failed and a Dismissed with no Shown before it count the same: nothing was seen. The rows
    // also swap the banner's own result, because either one ends the banner. In the last row the
    // stored date is one hour older than the clock, which is too recent for the list.
    const Row rows[] = {
        {"none shown, list due", "", R::Failed, R::Dismissed, true},
        {"dismissed unseen, list due", "", R::Dismissed, R::Failed, true},
        {"list shown an hour ago", "2024-05-01T15:00:00Z", R::Failed, R::Dismissed, false},
    };
    WakeWithoutStart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Debug::Clear();
        channels.clear();
        AdvancedPlayerPrefs::SetString(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE, row.lastList);
        world->OnLobbyDramaEnd();
        StepUntil([this] { return !channels.empty(); });
        Answer(row.importantResult);
        ASSERT_EQ(Placements().back(), "LOBBY");
        Answer(R::Shown);
        EXPECT_EQ(Placements().back(), "LOBBY") << "the banner's Shown is ignored";
        Answer(row.bannerResult);
        if (row.listShown) {
            EXPECT_EQ(Placements(), (std::vector<std::string>{"IMPORTANT_NOTICE", "LOBBY", "NEWS"}));
            // The list holds up the end of the checks in the same way as the notices before it, so
            // three steps with it open must not finish them.
            Step(3);
            EXPECT_FALSE(ChecksDone());
            Answer(R::Dismissed);
        }
        StepUntil([this] { return ChecksDone(); });
        EXPECT_EQ(Placements().size(), row.listShown ? 3u : 2u);
        EXPECT_TRUE(world->IsOpenedDrestleNotice());
    }
}

// ---- Bonus-stage offer ----

TEST_F(LobbyEntryChecksTest, TheBonusOfferNeedsTheFirstVisitItsTutorialTheLevelAndAFreePlay) {
    // The first row meets every condition, and each later row breaks one. That row also sits
    // exactly on the minimum level, which shows the limit is inclusive; one level below it is
    // refused.
    struct Row {
        const char* name;
        bool firstVisit;
        bool tutorialCleared;
        std::int32_t highest;
        std::int32_t freePlays;
        bool offered;
    };
    const Row rows[] = {
        {"all hold, at the minimum level", true, true, kBonusMinLevel, 1, true},
        {"a later visit", false, true, 30, 1, false},
        {"tutorial not cleared", true, false, 30, 1, false},
        {"below the minimum level", true, true, kBonusMinLevel - 1, 1, false},
        {"no free play left", true, true, 30, 0, false},
    };
    AddBonusStageMap();
    WithoutNotices();
    WakeWithoutStart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Debug::Clear();
        // The first row's offer stores today's date. Left in place, the daily rule would refuse
        // the later rows for a reason other than the one they test.
        AdvancedPlayerPrefs::SetString(PrefKeys::SAVED_LAST_BONUS_STAGE_DATE, "");
        world->bCachedisFirstEnterWorldmapAfterLogin = row.firstVisit;
        clearedTutorials.clear();
        if (row.tutorialCleared) clearedTutorials.push_back(LobbyWorld::kDemoBonusStage);
        SetHighest(row.highest);
        freeLimit = row.freePlays;
        // The progress is asked for on a later visit and with the tutorial still open as well, so
        // a request does not mean an offer. Only the row below the minimum level sends none.
        const int requestsBefore = BonusProgressRequests();
        world->OnLobbyDramaEnd();
        StepUntil([this] { return ChecksDone(); });
        Step(2);
        EXPECT_EQ(ReadyPopupOpen(), row.offered);
        EXPECT_EQ(StoredBonusDate().empty(), !row.offered);
        // Below the minimum level the store refuses without asking.
        EXPECT_EQ(BonusProgressRequests() - requestsBefore, row.highest < kBonusMinLevel ? 0 : 1);
        stack->CloseAllPopups();
        Step(2);
    }
}

// Storing first matters because the daily rule reads this date: once the popup is visible, the
// showing already counts. The handler notes what is stored at the moment of showing, which a check
// after the fact could not tell apart.
TEST_F(LobbyEntryChecksTest, TheOfferStoresTheServerTimeBeforeTheReadyPopupOpens) {
    AddBonusStageMap();
    WithoutNotices();
    world->bCachedisFirstEnterWorldmapAfterLogin = true;
    clearedTutorials = {LobbyWorld::kDemoBonusStage};
    std::vector<std::string> storedAtShow;
    auto watch = stack->OnShowEvent().Subscribe([&](PopupBase* const& shown) {
        // Other popups pass through the same event, so the cast picks out the ready popup. One
        // entry in the result also means it was shown just once.
        if (dynamic_cast<PopupStageReady*>(shown)) storedAtShow.push_back(StoredBonusDate());
    });
    RunChecks();
    StepUntil([this] { return ChecksDone(); });
    EXPECT_EQ(storedAtShow, (std::vector<std::string>{"2024-05-01T16:00:00Z"}));
    const auto handle = stack->GetPopupHandle(stack->GetActivePopup<PopupStageReady>());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->SortingOrder, POPUP_DEPTH::DEFAULT);
    EXPECT_TRUE(handle->Dimmed);
    // The blocker goes up while the offer is prepared and comes down again. A missing second entry
    // would leave the popup under it out of reach.
    EXPECT_EQ(popupBlocker, (std::vector<bool>{true, false}));
    // The handler refers to locals of this test and the popup stack lives longer, so the
    // subscription ends before they go.
    watch.Dispose();
}

// The daily rule: offered again once a daily reset (15:00 UTC) has passed
// since the last showing.
TEST_F(LobbyEntryChecksTest, TheOfferComesBackAfterTheDailyReset) {
    struct Row {
        const char* name;
        std::string stored;
        bool resetKnown;
        bool clock;
        bool offered;
    };
    // The clock stands at 16:00 and the last reset was at 15:00 the same day. A showing at
    // 14:59:59 lies before it and allows a new offer; one at exactly 15:00:00 does not, so the
    // comparison is strict. Text that is no date counts as never shown, while an unknown reset or
    // a missing clock refuses, even where the stored date alone would allow the offer.
    const Row rows[] = {
        {"never shown", "", true, true, true},
        {"shown before today's reset", "2024-05-01T14:59:59Z", true, true, true},
        {"shown yesterday", "2024-04-30T16:00:00Z", true, true, true},
        {"shown at today's reset", "2024-05-01T15:00:00Z", true, true, false},
        {"shown after today's reset", "2024-05-01T15:30:00Z", true, true, false},
        {"reset moment unknown", "2024-04-30T16:00:00Z", false, true, false},
        {"damaged text", "not a date", true, true, true},
        {"no server clock", "", true, false, false},
    };
    AddBonusStageMap();
    WakeWithoutStart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Debug::Clear();
        clock.now = row.clock ? std::optional<ServerTime>(At(1, 16)) : std::nullopt;
        LobbyWorld::Services s = EntryServices();
        s.drestle = nullptr;
        if (!row.resetKnown) s.targetResetTime = [](ServerTime) { return std::optional<ServerTime>(); };
        world->SetServices(s);
        // Visit and tutorial are set afresh in each row, so that the date, the reset and the clock
        // alone decide.
        world->bCachedisFirstEnterWorldmapAfterLogin = true;
        clearedTutorials = {LobbyWorld::kDemoBonusStage};
        AdvancedPlayerPrefs::SetString(PrefKeys::SAVED_LAST_BONUS_STAGE_DATE, row.stored);
        world->OnLobbyDramaEnd();
        StepUntil([this] { return ChecksDone(); });
        Step(2);
        EXPECT_EQ(ReadyPopupOpen(), row.offered);
        // An offer replaces the stored text with the current server time; a refusal leaves it as
        // it was.
        EXPECT_EQ(StoredBonusDate(), row.offered ? "2024-05-01T16:00:00Z" : row.stored);
        stack->CloseAllPopups();
        Step(2);
    }
}

// AddBonusStageMap is left out on purpose. The offer gets through all its conditions and fails
// only when the map is needed.
TEST_F(LobbyEntryChecksTest, ABonusStageWithoutAMapShowsError5045AndReleasesTheBlocker) {
    WithoutNotices();
    world->bCachedisFirstEnterWorldmapAfterLogin = true;
    clearedTutorials = {LobbyWorld::kDemoBonusStage};
    RunChecks();
    StepUntil([this] { return stack->GetActivePopup<PopupMsgErrorBox>() != nullptr; });
    EXPECT_EQ(stack->GetActivePopup<PopupMsgErrorBox>()->errorCode(), ErrorCode::BONUS_STAGE_INVALID_STAGE_ID);
    // The date is stored before the map is looked up, so this attempt counts as the day's showing
    // although no ready popup opened.
    EXPECT_EQ(StoredBonusDate(), "2024-05-01T16:00:00Z");
    EXPECT_FALSE(ReadyPopupOpen());
    // The box must stay reachable: the blocker is gone.
    EXPECT_EQ(popupBlocker, (std::vector<bool>{true, false}));
    StepUntil([this] { return ChecksDone(); });
}

// ---- Background re-check ----

TEST_F(LobbyEntryChecksTest, ReturningToTheForegroundRechecksOnlyAQuietLaterVisit) {
    // The three flags are what decide whether a return to the foreground starts a re-check. Only
    // the row with both visit flags down and the notices finished may start one.
    struct Row {
        const char* name;
        bool firstVisit;
        bool stagePlayed;
        bool noticesDone;
        bool rechecked;
    };
    const Row rows[] = {
        {"a quiet later visit", false, false, true, true},
        {"the first visit after login", true, false, true, false},
        {"a stage played, its sequence not chosen yet", false, true, true, false},
        {"the notices still running", false, false, false, false},
    };
    WithoutNotices();
    // Here the real start-up runs, unlike in most tests above, and its own check list has to
    // finish before the rows begin.
    root->SetActive(true);
    StepUntil([this] { return ChecksDone(); });
    auto& app = engine::Engine::Instance().application();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set on the shared game info, not on the world's cached copy that the check tests use.
        single.isFirstEnterWorldmapAfterLogin = row.firstVisit;
        single.stagePlayed = row.stagePlayed;
        world->SetIsOpenedDrestleNotice(row.noticesDone);
        // The counter rises when the world asks whether the server is logged in, the first thing a
        // re-check does. The difference therefore shows a run that began, even if it were to stop
        // right after.
        const int before = backgroundRechecks;
        const int inquiriesBefore = inquiryChecks;
        app.NotifyPause(true);
        Step(3);
        EXPECT_EQ(backgroundRechecks, before) << "pausing never starts it";
        app.NotifyPause(false);
        Step(10);
        EXPECT_EQ(backgroundRechecks - before, row.rechecked ? 1 : 0);
        EXPECT_EQ(inquiryChecks - inquiriesBefore, row.rechecked ? 1 : 0);
    }
}

// Raises three obstacles together and removes them one at a time: the login, the device status and
// the open shop. After each removal the entry checks must still not have started again, until the
// shop closes.
TEST_F(LobbyEntryChecksTest, TheBackgroundRecheckWaitsForTheServerTheDeviceAndAnOpenShop) {
    OfferLoginBonus();
    // The start is the first visit after login: with a free play the
    // bonus-stage offer would run too and leave its popup on the stack.
    freeLimit = 0;
    LobbyWorld::Services s = EntryServices();
    s.drestle = nullptr;
    world->SetServices(s);
    root->SetActive(true);
    StepUntil([this] { return LoginPopup() != nullptr; });
    CloseTop(POPUP_RESULT_ID::OK);
    StepUntil([this] { return ChecksDone(); });
    ASSERT_TRUE(stack->Handles().empty()) << "the first checks leave nothing open";

    serverLoggedIn = false;
    networkAvailable = false;
    stack->Open<PopupShop>({}, {}, true, POPUP_DEPTH::DEFAULT);
    // The start-up has already armed the timer and may have asked for progress, so both counts are
    // taken as a base.
    const int armed = entryChecks;
    const int progressBefore = BonusProgressRequests();
    world->SetIsOpenedDrestleNotice(false);
    // The re-login flag sets the re-check off without any pause. No frame is stepped before the
    // next line, so the stage nodes unlock within the notification itself.
    connection.relogin.SetValue(true);
    EXPECT_TRUE(world->IsOpenedDrestleNotice()) << "a re-login unlocks the stage nodes";
    Step(10);
    // More than one question about the login means the re-check keeps asking while the answer is
    // no.
    EXPECT_GE(backgroundRechecks, 2) << "the connection is looked at again";
    serverLoggedIn = true;
    Step(10);
    EXPECT_EQ(entryChecks, armed) << "the device status is not available";
    networkAvailable = true;
    Step(10);
    EXPECT_EQ(entryChecks, armed) << "a shop is open";
    EXPECT_EQ(LoginPopup(), nullptr);
    CloseTop(POPUP_RESULT_ID::EXIT);

    StepUntil([this] { return LoginPopup() != nullptr; });
    EXPECT_EQ(entryChecks, armed + 1);
    CloseTop(POPUP_RESULT_ID::OK);
    // A new progress request shows that the re-check goes on past the login bonus to the
    // bonus-stage check. With no free plays left, that check asks but opens nothing.
    StepUntil([this, progressBefore] { return BonusProgressRequests() > progressBefore; });
    EXPECT_EQ(inquiryChecks, 1);
}

}  // namespace
}  // namespace tavor::test
