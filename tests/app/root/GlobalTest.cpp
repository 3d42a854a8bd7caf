/*
 * Checks the root on its own, mostly with its store slots filled by recording stores: the order in
 * which stores are built, awakened and started, the reactions to pause, focus and quit, the review
 * rules, the deletion of user data, the shuffle and the lists of required hooks. The recording
 * stores and the root's lifecycle trace write into one log, so their order relative to each other
 * can be checked; a "hook " prefix tells the stores' lifecycle lines from the trace.
 * GlobalEventsTest adds a root that has already started and sends it application events, each
 * followed by a frame in which the handlers run. Tests that need particular hooks set them before
 * MakeRoot, since the root takes its services when it is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>

#include "app/play/GlobalPlayInfo.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalObject.h"
#include "app/root/GlobalResources.h"
#include "app/stores/GlobalFriend.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "app/root/RootFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A slot store that writes its own hooks into the shared log.
class RecordingStore : public GlobalBase {
public:
    // The parameters hide the members of the same names: log(&log) takes the address of the
    // caller's vector, which therefore has to outlive the store.
    RecordingStore(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(&log) {}
    // The base call comes first because it notes the root that global() returns; the log line
    // shows that the hook itself ran.
    void OnAwake(Global* root) override {
        GlobalBase::OnAwake(root);
        log->push_back("hook " + name + ".OnAwake");
    }
    void OnStart() override { log->push_back("hook " + name + ".OnStart"); }
    std::string name;
    std::vector<std::string>* log;
};

// The root also hands out its player data as PlayerDataAccess, so a store for this slot has to
// implement that too. Its answers are neutral: no hearts to wait for, no review, no characters and
// no items.
class RecordingMyInfo final : public RecordingStore, public PlayerDataAccess {
public:
    using RecordingStore::RecordingStore;
    std::int64_t GetRemainingHeartFullTimeMilliseconds() const override { return 0; }
    bool IsEnableAppReview() const override { return false; }
    bool IsConditionAppReviewMultiWinCount() const override { return false; }
    bool IsVisiableReviewPopup() const override { return false; }
    const CharacterEquip* GetAllCharacter(proto::GameMode) const override { return nullptr; }
    std::int32_t GetCharacterRank(proto::CharacterCode) const override { return 0; }
    const proto::ItemData* GetItem(proto::ItemCode) const override { return nullptr; }
    void AddItem(proto::ItemCode, const proto::ItemData&) override {}
    void SetMmrPoints(std::int32_t) override {}
    void AddDiamonds(std::int32_t) override {}
    void AddHearts(std::int32_t) override {}
    void AddDoctorMedals(std::int32_t) override {}
    void AddGainBadge(const proto::UserBadgeData&) override {}
    void SetLeagueGrade(std::int32_t) override {}
};

// Implements the pause interface so that the root passes pauses on to it. These lines lack the
// "hook " prefix, so Trace() would count them as the root's; tests that pause pick them out by
// "friend " instead.
class RecordingFriend final : public RecordingStore, public ApplicationPauseHandler {
public:
    using RecordingStore::RecordingStore;
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "friend paused" : "friend resumed"); }
};

class GlobalTest : public RootTest {
protected:
    // Every slot filled with a recording store; the trace and the hooks share `log`.
    GlobalServices RecordingServices() {
        GlobalServices s;
        // Copied into a string, because the view need not stay valid after the call.
        s.lifecycleTrace = [this](std::string_view step) { log.push_back(std::string(step)); };
        auto slot = [this](const char* name) {
            // The name is captured by value, since the factory runs while the root is built, long
            // after this call to slot has returned.
            return [this, name](Global&) -> std::unique_ptr<GlobalBase> {
                return std::make_unique<RecordingStore>(name, log);
            };
        };
        // MyInfo, and Friend below, need stores with a second interface, so they can't use the
        // plain slot factory.
        s.slots.MyInfo = [this](Global&) -> std::unique_ptr<GlobalBase> {
            return std::make_unique<RecordingMyInfo>("MyInfo", log);
        };
        s.slots.ClientTable = slot("ClientTable");
        s.slots.OfflineData = slot("OfflineData");
        s.slots.ServerNotification = slot("ServerNotification");
        s.slots.Drestle = slot("Drestle");
        s.slots.Friend = [this](Global&) -> std::unique_ptr<GlobalBase> {
            return std::make_unique<RecordingFriend>("Friend", log);
        };
        s.slots.SpecialOffers = slot("SpecialOffers");
        s.slots.BonusStage = slot("BonusStage");
        return s;
    }

    // The entries of `log` that the root's trace wrote, in order.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const auto& e : log) {
            if (!e.starts_with("hook ")) out.push_back(e);
        }
        return out;
    }
    // Stores keep a pointer to this vector, so tests clear it between phases and never replace it.
    std::vector<std::string> log;
};

TEST_F(GlobalTest, BuildsAwakensAndStartsTheStoresInTheirOrder) {
    // Made inside a frame, as the login scene makes it.
    Global* made = nullptr;
    auto inFrame = engine().AddFixedStepCallback([&] {
        // A frame may hold more than one fixed step; the check keeps a second step from building
        // another root.
        if (made == nullptr) made = &MakeRoot(RecordingServices(), MyInfoSlot::AsGiven);
    });
    engine().Frame(0.02);
    ASSERT_NE(made, nullptr);
    Global& root = *made;
    // Most stores are first only constructed. The badge, offer and bonus-stage stores are then
    // constructed and awakened one at a time, and after them the others awaken in an order of
    // their own, from Drestle to Indicator. ServerNotification is constructed but has no OnAwake
    // entry.
    const std::vector<std::string> built = {
        "Resources.construct",         "Scene.construct",         "PlayInfo.construct",
        "Master.construct",            "MyInfo.construct",        "ClientTable.construct",
        "OfflineData.construct",       "Indicator.construct",     "Friend.construct",
        "Drestle.construct",           "ServerNotification.construct",
        "NotificationBadge.construct", "NotificationBadge.OnAwake",
        "SpecialOffers.construct",     "SpecialOffers.OnAwake",
        "BonusStage.construct",        "BonusStage.OnAwake",
        "Drestle.OnAwake",             "Friend.OnAwake",          "Resources.OnAwake",
        "Scene.OnAwake",               "PlayInfo.OnAwake",        "Master.OnAwake",
        "MyInfo.OnAwake",              "OfflineData.OnAwake",     "ClientTable.OnAwake",
        "Indicator.OnAwake"};
    EXPECT_THAT(Trace(), ElementsAreArray(built));
    // The slot stores' own hooks ran where the trace says, and no start yet.
    std::vector<std::string> hooks;
    for (const auto& e : log) {
        if (e.starts_with("hook ")) hooks.push_back(e.substr(5));
    }
    EXPECT_THAT(hooks, ElementsAre("SpecialOffers.OnAwake", "BonusStage.OnAwake", "Drestle.OnAwake", "Friend.OnAwake",
                                   "MyInfo.OnAwake", "OfflineData.OnAwake", "ClientTable.OnAwake"));
    // Each store hook must directly follow its own trace line, for example "Friend.OnAwake" and
    // then "hook Friend.OnAwake"; substr(5) cuts off the prefix. Writing the bound as i + 1 keeps
    // an empty log from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < log.size(); ++i) {
        if (log[i + 1].starts_with("hook ")) {
            EXPECT_EQ(log[i], log[i + 1].substr(5)) << "hook not right after its trace";
        }
    }
    // Every built store knows the root; the server-notice store does not.
    EXPECT_EQ(root.Scene().global(), &root);
    EXPECT_EQ(root.PlayInfo()->global(), &root);
    EXPECT_EQ(root.Master().global(), &root);
    EXPECT_EQ(root.Indicator().global(), &root);
    EXPECT_EQ(root.NotificationBadge().global(), &root);
    EXPECT_EQ(root.Resources().global(), &root);
    EXPECT_EQ(root.ServerNotification()->global(), nullptr);
    EXPECT_FALSE(root.Available);
    // Building alone must not touch the platform's notifications; the one cancel comes with the
    // start in the next frame.
    EXPECT_EQ(notifications->CancelAllCount(), 0);

    log.clear();
    engine().Frame(1.0 / 60);
    // The start order differs from the awake order: MyInfo starts before Master although it
    // awakens after it. Available comes last, so whoever waits for it finds each of these stores
    // started.
    EXPECT_THAT(Trace(), ElementsAre("Resources.OnStart", "Scene.OnStart", "PlayInfo.OnStart", "MyInfo.OnStart",
                                     "Master.OnStart", "OfflineData.OnStart", "ClientTable.OnStart",
                                     "Indicator.OnStart", "Friend.OnStart", "Drestle.OnStart",
                                     "NotificationBadge.OnStart", "SpecialOffers.OnStart", "BonusStage.OnStart",
                                     "Available"));
    EXPECT_TRUE(root.Available);
    EXPECT_EQ(notifications->CancelAllCount(), 1);
    // Later frames start nothing again.
    log.clear();
    engine().RunFrames(3);
    EXPECT_TRUE(log.empty());
}

// Builds nothing but reaches for the root from its constructor.
class ReachingStore final : public GlobalBase {
public:
    // Runs while the root is being built, when Inst throws a logic_error. It is caught here so
    // that the building can go on and the test can read the outcome from the log.
    explicit ReachingStore(std::vector<std::string>& log) : log(&log) {
        try {
            Global::Inst();
            log.push_back("reached");
        } catch (const std::logic_error&) {
            log.push_back("refused");
        }
    }
    // By now Inst works, and it must return the same root that the store was awakened with.
    void OnStart() override { log->push_back(&Global::Inst() == global() ? "start: same root" : "start: other root"); }
    std::vector<std::string>* log;
};

TEST_F(GlobalTest, TheRootIsOutOfReachWhileBuiltAndReachableFromStartHooks) {
    GlobalServices s;
    s.slots.OfflineData = [this](Global&) -> std::unique_ptr<GlobalBase> {
        return std::make_unique<ReachingStore>(log);
    };
    Global& root = MakeRoot(std::move(s));
    EXPECT_THAT(log, ElementsAre("refused"));
    // Within reach as soon as MakeRoot returns, before any frame has run and so before any start
    // hook.
    EXPECT_EQ(Global::GetInstance(), &root);
    engine().RunFrames(2);
    EXPECT_THAT(log, ElementsAre("refused", "start: same root"));
}

TEST_F(GlobalTest, WithTheSceneObjectSwitchOffNothingStartsAndNoSceneObjectIsMade) {
    // Set before MakeRoot, because the root decides while it is built whether to make its scene
    // objects.
    Global::UseGameObejct = false;
    Global& root = MakeRoot(RecordingServices());
    EXPECT_EQ(root.PlayInfo(), nullptr);
    EXPECT_FALSE(Global::globalObject);
    EXPECT_FALSE(root.Resources().sprite);
    EXPECT_EQ(root.Indicator().indicator(), nullptr);
    EXPECT_EQ(root.Scene().CurrentScene(), SCENE_TYPE::NONE);
    log.clear();
    engine().RunFrames(5);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(root.Available);
    engine().application().NotifyPause(true);
    engine().Frame(1.0 / 60);
    // Covers the missing start as well as the pause: a root that starts cancels once, so even a
    // late start would show here.
    EXPECT_EQ(notifications->CancelAllCount(), 0);
}

TEST_F(GlobalTest, MakesTheGlobalObjectIndicatorAndResourcesThatSurviveSceneChanges) {
    // The lobby is loaded before the root exists, so the scene store has to take the current scene
    // from the engine and not from a GoToScene call of its own.
    engine().scenes().LoadScene("LobbyScene");
    engine().RunFrames(3);
    Global& root = MakeRoot();
    ASSERT_TRUE(Global::globalObject);
    EXPECT_EQ(root.Scene().CurrentScene(), SCENE_TYPE::LobbyScene);
    ASSERT_NE(root.Indicator().indicator(), nullptr);
    EXPECT_FALSE(root.Indicator().IsShow());
    ASSERT_TRUE(root.Resources().sprite && root.Resources().threeDModels && root.Resources().color);
    EXPECT_EQ(root.Resources().color->transform().parent(), &Global::globalObject->transform());
    // Loading another scene destroys ordinary scene objects, so the handles checked afterwards
    // hold only if these were kept across scenes.
    engine().scenes().LoadScene("PuxsGameScene");
    engine().RunFrames(3);
    EXPECT_TRUE(Global::globalObject);
    EXPECT_TRUE(root.Resources().sprite);
    root.Indicator().Show(INDICATOR_TYPE::FULL, true);
    root.Indicator().SetValue(0.25f);
    EXPECT_TRUE(root.Indicator().IsShow());
    // The value set through the store must arrive in the indicator object that is really shown.
    EXPECT_FLOAT_EQ(dynamic_cast<BasicIndicator*>(root.Indicator().indicator())->value(), 0.25f);
}

// ---- Application events and the hearts-full notification ----

class GlobalEventsTest : public GlobalTest {
protected:
    void SetUp() override {
        GlobalTest::SetUp();
        GlobalServices s = RecordingServices();
        // The trace is dropped so that the log holds only what the stores themselves write.
        s.lifecycleTrace = {};
        // Without AsGiven the MyInfo slot gets the fixture's player data instead of the recording
        // one, so tests can steer the root through myInfo.
        MakeRoot(std::move(s));  // with the fixture's player data
        engine().RunFrames(2);
        // The start has already cancelled once, so the tests count cancels from this baseline.
        start = notifications->CancelAllCount();
    }
    void Pause(bool paused) {
        // Notifying alone is not enough: the root handles the event in the frame that follows.
        engine().application().NotifyPause(paused);
        engine().Frame(1.0 / 60);
    }
    void Focus(bool focused) {
        engine().application().NotifyFocus(focused);
        engine().Frame(1.0 / 60);
    }
    int start = 0;
};

TEST_F(GlobalEventsTest, PauseSchedulesTheHeartsFullNotificationOnlyPastFiveSeconds) {
    const struct {
        std::int64_t remaining;
        bool scheduled;
    } cases[] = {{0, false}, {5000, false}, {5001, true}, {3'600'000, true}};
    // The limit is strict: exactly 5000 ms schedules nothing, 5001 ms does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        myInfo->heartFullMs = c.remaining;
        // Registered keeps its entries from case to case, even cancelled ones, so only the growth
        // tells what this pause did. Pending holds just those not cancelled yet.
        const auto before = notifications->Registered().size();
        Pause(true);
        EXPECT_EQ(notifications->Registered().size() - before, c.scheduled ? 1u : 0u);
        if (c.scheduled) {
            EXPECT_EQ(notifications->Registered().back(),
                      (platform::RecordingLocalNotifications::Scheduled{"HeartFull_LocalPush_Title",
                                                                        "HeartFull_LocalPush_Msg", "UTC",
                                                                        static_cast<std::int32_t>(c.remaining)}));
        }
        Pause(false);
        EXPECT_TRUE(notifications->Pending().empty()) << "resuming cancels";
    }
    std::vector<std::string> toFriend;
    std::copy_if(log.begin(), log.end(), std::back_inserter(toFriend),
                 [](const std::string& e) { return e.starts_with("friend "); });
    // Four cases with one pause and one resume each: the friend store is told every time, also
    // when no notification is scheduled.
    EXPECT_THAT(toFriend, ElementsAre("friend paused", "friend resumed", "friend paused", "friend resumed",
                                      "friend paused", "friend resumed", "friend paused", "friend resumed"));
}

TEST_F(GlobalEventsTest, TheDelayIsReadAgainWhenThePlatformAnswersAndPushesMayBeOff) {
    notifications->answerLater = true;
    // The first read decides whether to schedule at all, 6000 being above 5000; the second, taken
    // when the platform answers, gives the delay. The limit is not applied again, so 4200 is still
    // registered.
    myInfo->heartFullReads = {6000, 4200};
    Pause(true);
    EXPECT_TRUE(notifications->Registered().empty());
    notifications->AnswerPending();
    ASSERT_EQ(notifications->Registered().size(), 1u);
    EXPECT_EQ(notifications->Registered()[0].delayMilliseconds, 4200);

    // A hearts-full time beyond what the platform takes is held, not wrapped.
    notifications->answerLater = false;
    // 2^40 ms is about 1.1 trillion, far above the 32-bit maximum of 2,147,483,647. Its low 32
    // bits are all zero, so plain narrowing would give a delay of 0.
    myInfo->heartFullReads = {std::int64_t{1} << 40};
    Pause(false);
    Pause(true);
    EXPECT_EQ(notifications->Registered().back().delayMilliseconds, std::numeric_limits<std::int32_t>::max());

    notifications->pushEnabled = false;
    Pause(false);
    Pause(true);
    // Still the two from before, 4200 and the maximum: with pushes off, this pause registered
    // nothing.
    EXPECT_EQ(notifications->Registered().size(), 2u);
}

TEST_F(GlobalEventsTest, GainingFocusCancelsLosingItDoesNotQuitCancelsThenSchedules) {
    myInfo->heartFullMs = 60'000;
    Focus(false);
    // Losing focus leaves the count as it was; only regaining it cancels.
    EXPECT_EQ(notifications->CancelAllCount(), start);
    Focus(true);
    EXPECT_EQ(notifications->CancelAllCount(), start + 1);
    engine().application().Quit();
    engine().Frame(1.0 / 60);
    EXPECT_EQ(notifications->CancelAllCount(), start + 2);
    // The order on quitting matters: cancelling after scheduling would remove the new notification
    // too and leave nothing pending.
    ASSERT_EQ(notifications->Pending().size(), 1u);
    EXPECT_EQ(notifications->Pending()[0].delayMilliseconds, 60'000);
}

// ---- App review ----

TEST_F(GlobalEventsTest, ReservedReviewFallsDueAfterSevenDaysOfLocalClockUntilDone) {
    Global& root = Global::Inst();
    EXPECT_FALSE(root.IsShowReservedAppReview()) << "nothing reserved";
    // The nine hours tell local time from UTC: a reservation reckoned in UTC would read 00:00
    // instead of 09:00.
    wallClock->SetOffsetSeconds(9 * 3600);
    root.ReserveNextAppReivew();
    // 2024-05-01 00:00 UTC is 09:00 local; the reservation is local time.
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::MARKET_REVIEW_NEXT_DATE), "2024-05-08T09:00:00Z");
    // Lands exactly on the reserved moment, which is not due yet; one second later it is.
    wallClock->Advance(std::chrono::hours(24 * 7));
    EXPECT_FALSE(root.IsShowReservedAppReview()) << "not earlier than now yet";
    wallClock->Advance(std::chrono::seconds(1));
    EXPECT_TRUE(root.IsShowReservedAppReview());
    myInfo->appReview = false;
    EXPECT_FALSE(root.IsShowReservedAppReview());
    myInfo->appReview = true;
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_DONE, true);
    EXPECT_FALSE(root.IsShowReservedAppReview());
    // Cleared again so that the unreadable date is the only thing left that can hold the review
    // back.
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_DONE, false);
    AdvancedPlayerPrefs::SetString(PrefKeys::MARKET_REVIEW_NEXT_DATE, "next week");
    EXPECT_FALSE(root.IsShowReservedAppReview()) << "an unreadable date is not due";
}

TEST_F(GlobalEventsTest, FirstReviewRulesTakeEveryConditionTogether) {
    Global& root = Global::Inst();
    // Starts with all conditions met and then takes them away one at a time, restoring each where
    // a later check needs it, so that every false has a single cause.
    myInfo->reviewPopup = true;
    EXPECT_TRUE(root.IsShowFirstAppReview());
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_FIRST, false);
    EXPECT_FALSE(root.IsShowFirstAppReview());
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_FIRST, true);
    // Stays off for the rest of the test, so the multi-stage rule checked below holds without it.
    myInfo->appReview = false;
    EXPECT_FALSE(root.IsShowFirstAppReview());

    // The win-count rule itself is the player data's.
    myInfo->multiWinCondition = true;
    // The multi-stage rule also asks where the player came from: the versus game scene counts, the
    // lobby does not.
    root.Scene().PreviouslyScene = SCENE_TYPE::PuxmGameScene;
    EXPECT_TRUE(root.IsShowFirstAppReviewMultiStage());
    myInfo->multiWinCondition = false;
    EXPECT_FALSE(root.IsShowFirstAppReviewMultiStage());
    myInfo->multiWinCondition = true;
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_FIRST, false);
    EXPECT_FALSE(root.IsShowFirstAppReviewMultiStage());
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_FIRST, true);
    root.Scene().PreviouslyScene = SCENE_TYPE::LobbyScene;
    EXPECT_FALSE(root.IsShowFirstAppReviewMultiStage());
}

TEST_F(GlobalEventsTest, DeletingUserDataKeepsTheUserNumberAndLogsOutOfTheLinks) {
    // The root from SetUp has other services; it has to go before one with the logout hook can
    // take its place.
    Global::Destroy();
    int logouts = 0;
    GlobalServices s;
    s.logoutSocialLinks = [&] { ++logouts; };
    Global& root = MakeRoot(std::move(s));
    // One key that must survive and one that must not, so the check fails both if everything is
    // wiped and if nothing is.
    AdvancedPlayerPrefs::SetString(PrefKeys::UserNo, "42");
    AdvancedPlayerPrefs::SetString(PrefKeys::MARKET_REVIEW_NEXT_DATE, "2024-05-08T09:00:00Z");
    root.DeleteUserData();
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::UserNo), "42");
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(PrefKeys::MARKET_REVIEW_NEXT_DATE));
    EXPECT_EQ(logouts, 1);
}

// ---- Shuffle ----

TEST_F(GlobalTest, ShuffleDrawsEachSwapFromTheRestOfTheList) {
    std::vector<std::pair<int, int>> asked;
    std::vector<int> answers = {2, 3, 3};
    GlobalServices s;
    // The upper bound is exclusive, so a list of four asks for 0 to 4. Answers are used up from
    // the front, one per swap.
    s.random = [&](std::int32_t min, std::int32_t max) {
        asked.emplace_back(min, max);
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    Global& root = MakeRoot(std::move(s));
    std::vector<char> list = {'a', 'b', 'c', 'd'};
    root.ShuffleList(&list);
    EXPECT_THAT(asked, ElementsAre(std::pair(0, 4), std::pair(1, 4), std::pair(2, 4)));
    // Step by step: swapping 0 and 2 gives c b a d, 1 and 3 gives c d a b, 2 and 3 gives c d b a.
    // The last element needs no draw, having nothing left to swap with.
    EXPECT_THAT(list, ElementsAre('c', 'd', 'b', 'a'));

    std::vector<char> empty, one = {'x'};
    root.ShuffleList(&empty);
    root.ShuffleList(&one);
    // The element type has to be spelled out, since it can't be deduced from nullptr.
    root.ShuffleList<char>(nullptr);
    EXPECT_TRUE(empty.empty());
    EXPECT_THAT(one, ElementsAre('x'));
    EXPECT_EQ(asked.size(), 3u) << "short lists draw nothing";
}

TEST_F(GlobalTest, ShuffleGivesEveryOrderAlike) {
    GlobalServices s;
    // A fixed seed repeats the same draws on each run, so the counts below don't vary by chance.
    s.random = MakeSeededRandomSource(7);
    Global& root = MakeRoot(std::move(s));
    std::map<std::vector<int>, int> seen;
    constexpr int kRuns = 60000;
    for (int run = 0; run < kRuns; ++run) {
        // Begins from the same order each time; shuffling the previous result further would blur
        // any bias and hide it.
        std::vector<int> list = {0, 1, 2};
        root.ShuffleList(&list);
        ++seen[list];
    }
    // An order that never came up has no entry in the map, so the loop below could not notice it;
    // the count of 3! = 6 does.
    ASSERT_EQ(seen.size(), 6u);
    // 10000 each, give or take 4 standard deviations (91); a swap with any
    // index (the biased shuffle) gives some orders 5/27 (11111) and others
    // 4/27 (8889).
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, 400);
}

// ---- Required hooks ----

using Names = std::vector<std::string>;

// The root's own required hooks, in declaration order.
const Names kRootHooks = {"server",
                          "hasGameServerSession",
                          "networkRecovery",
                          "checkServiceAvailable",
                          "inquiryCheck",
                          "highestStageMainIndex",
                          "languages.setPlatformLanguage",
                          "languages.getPlatformLanguage",
                          "languages.setTextLanguage",
                          "masterKeyText",
                          "resetCameras",
                          "popupBackKey",
                          "openExitPopup",
                          "loadSceneAssetBundle",
                          "setDisplayedValue",
                          "addDisplayedValue",
                          "systemCanGoBack",
                          "systemGoBack",
                          "logoutSocialLinks"};

TEST_F(GlobalTest, TheDefaultStoresBindingsAndTheOfferSlotAreTheRootsToDeclare) {
    Names expected = kRootHooks;
    // The other slots have a store to fall back on when left empty, while this one is reported as
    // missing.
    expected.push_back("slots.SpecialOffers");
    // The built root leaves the stores' services to the stores.
    EXPECT_EQ(CheckRequired(MakeRoot(GlobalServices{})).Missing(), expected);
    const RequiredHooks friends = CheckRequired("GlobalFriend", GlobalFriend::Services{});
    // The friend store names its own missing hooks; in the root's services they appear under the
    // prefix "friends.".
    for (const std::string& hook : friends.Missing()) expected.push_back("friends." + hook);
    // The root fills in the promotion store's clock and language itself.
    for (const char* hook : {"initialize", "registerConfiguration", "openChannel", "appVersion", "eulaRegion"}) {
        expected.push_back(std::string("drestle.") + hook);
    }
    // Names are compared in order too: the root's hooks, the offer slot, then the friend and the
    // promotion store's bindings. Moving a declaration can therefore break this test.
    EXPECT_EQ(CheckRequired("Global", GlobalServices{}).Missing(), expected);
}

TEST_F(GlobalTest, StoresOfOtherFactoriesAnswerForThemselvesAndTheRootReportsItsServices) {
    const GlobalServices services = RecordingServices();
    // With factories given for the friend and promotion slots, their "friends." and "drestle."
    // bindings are no longer asked for, and the offer slot is filled.
    EXPECT_EQ(CheckRequired("Global", services).Missing(), kRootHooks);

    // Held as a HookOwner, so the check asks the built root for its hooks through the interface
    // and must arrive at the same list as the check of the plain services.
    const HookOwner& root = MakeRoot(services);
    const RequiredHooks hooks = CheckRequired(root);
    EXPECT_EQ(hooks.Component(), "Global");
    EXPECT_EQ(hooks.Missing(), kRootHooks);
}

TEST_F(GlobalTest, TheRootsOwnPlayerDataAndClockLackWhatOnlyTheLayersAboveGive) {
    GlobalServices services;
    services.hasGameServerSession = [] { return false; };
    // AsGiven with an empty slot leaves the default GlobalMyInfo in place; otherwise the fixture
    // would put its own player data there.
    Global& root = MakeRoot(std::move(services), MyInfoSlot::AsGiven);
    const auto* myInfo = dynamic_cast<const HookOwner*>(root.MyInfo());
    ASSERT_NE(myInfo, nullptr);
    // The session hook given above reaches the player data through the root, so it is not among
    // the missing names.
    const RequiredHooks player = CheckRequired(*myInfo);
    EXPECT_EQ(player.Component(), "GlobalMyInfo");
    EXPECT_EQ(player.Missing(),
              (Names{"isClearTutorial", "heartIntervalEvent"}));
    // Without the services' network recovery the clock cannot hand over.
    EXPECT_EQ(CheckRequired(root.ServerClockSync()).Missing(), Names{"networkRecovery"});
}

}  // namespace
}  // namespace tavor::test
