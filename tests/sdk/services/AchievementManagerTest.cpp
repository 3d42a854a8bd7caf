/*
 * Checks how game progress turns into achievement reports, sign-in calls and a cache of known
 * records. A recording game service stands behind the manager and notes its calls and reports,
 * which the tests compare. Progress is reported only while that service is signed in, and a
 * sign-in through SignIn also loads the records that HasUnsyncedWorldClear later consults. The
 * manager is one shared instance, so each test resets it and gives it a client before Init.
 */
#include "sdk/services/AchievementManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/account/GameServices.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {
namespace {

using platform::GameAchievement;
using platform::RecordingGameServices;
using Group = std::vector<AchievementManager::AchievementData>;

class AchievementManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPreferences(prefs);
        AchievementManager::ResetForTests();
        // The client must be set before Init, because Init activates it; the first test expects
        // Activate as the first recorded call.
        AchievementManager::Inst().SetClient(store);
        AchievementManager::Inst().Init();
    }
    void TearDown() override {
        AchievementManager::ResetForTests();
        platform::SetPreferences(nullptr);
    }
    static AchievementManager& Manager() { return AchievementManager::Inst(); }
    // Signs in on the service itself and not through the manager, so the manager's own sign-in
    // path plays no part in the report tests.
    void SignedIn() {
        store->SignIn(false, {});
    }
    // The percents reported for a group's ids, in order.
    std::vector<double> ReportedFor(const Group& group) const {
        std::vector<double> percents;
        // Reports are the outer loop, so the result keeps the order in which they were sent, and
        // an achievement reported twice would show up twice.
        for (const auto& report : store->Reports())
            for (const auto& a : group)
                if (report.id == a.id) percents.push_back(report.percent);
        return percents;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    std::shared_ptr<RecordingGameServices> store = std::make_shared<RecordingGameServices>();
};

// The four groups have 5, 5, 5 and 4 entries, which makes the nineteen.
TEST_F(AchievementManagerTest, NineteenAchievementsWithTheirConditions) {
    const auto conditions = [](const Group& group) {
        std::vector<int> out;
        for (const auto& a : group) out.push_back(a.condition);
        return out;
    };
    EXPECT_EQ(conditions(Manager().GainStars()), (std::vector<int>{50, 100, 200, 300, 500}));
    EXPECT_EQ(conditions(Manager().WorldClears()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(conditions(Manager().MultiWins()), (std::vector<int>{10, 50, 100, 300, 500}));
    EXPECT_EQ(conditions(Manager().Leagues()), (std::vector<int>{2, 3, 4, 5}));
    std::vector<std::string> ids;
    for (const Group* g : {&Manager().GainStars(), &Manager().WorldClears(), &Manager().MultiWins(), &Manager().Leagues()})
        for (const auto& a : *g) ids.push_back(a.id);
    // std::unique only finds equal neighbours, so the ids must be sorted first. It returns the end
    // iterator when nothing was removed.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "every achievement has its own id";
    EXPECT_EQ(store->Calls().front(), "Activate");
    // A second Init must not activate the service again.
    Manager().Init();
    EXPECT_EQ(std::count(store->Calls().begin(), store->Calls().end(), "Activate"), 1);
}

TEST_F(AchievementManagerTest, ProgressReportsPerGroup) {
    // Holds the report call and the group getter as plain pointers, so one loop can drive every
    // kind of progress. The lambdas in the table capture nothing, which lets them convert to
    // function pointers.
    struct Case {
        const char* name;
        void (*report)(std::int32_t);
        const Group& (AchievementManager::*group)() const;
        std::int32_t value;
        std::vector<double> percents;
    };
    // Stars and wins report value / condition, capped at 100: 120 stars against 50, 100, 200, 300
    // and 500 give 100, 100, 60, 40 and 24. Leagues and worlds report either 100 or 0: grade 3
    // completes conditions 2 and 3 but not 4 and 5, and world index 2 completes conditions 1 and
    // 2. A value of 0 still sends a report for each entry.
    const Case cases[] = {
        {"120 stars", [](std::int32_t v) { Manager().IncrementGainStar(v); }, &AchievementManager::GainStars, 120,
         {100, 100, 60, 40, 24}},
        {"no stars", [](std::int32_t v) { Manager().IncrementGainStar(v); }, &AchievementManager::GainStars, 0,
         {0, 0, 0, 0, 0}},
        {"stars past the last", [](std::int32_t v) { Manager().IncrementGainStar(v); }, &AchievementManager::GainStars,
         900, {100, 100, 100, 100, 100}},
        {"25 versus wins", [](std::int32_t v) { Manager().IncrementMultiWin(v, false); },
         &AchievementManager::MultiWins, 25, {100, 50, 25, 25.0 / 3, 5}},
        {"league grade 3", [](std::int32_t v) { Manager().IncrementLeagueRankUp(v); }, &AchievementManager::Leagues, 3,
         {100, 100, 0, 0}},
        {"world index 2", [](std::int32_t v) { Manager().IncrementWorldClear(v); }, &AchievementManager::WorldClears, 2,
         {100, 100, 0, 0, 0}},
        {"world index 0", [](std::int32_t v) { Manager().IncrementWorldClear(v); }, &AchievementManager::WorldClears, 0,
         {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each row starts signed out and without reports; the manager itself is
        // kept.
        store = std::make_shared<RecordingGameServices>();
        Manager().SetClient(store);
        c.report(c.value);
        EXPECT_TRUE(ReportedFor((Manager().*c.group)()).empty()) << "signed out: nothing reported";
        SignedIn();
        c.report(c.value);
        const std::vector<double> got = ReportedFor((Manager().*c.group)());
        ASSERT_EQ(got.size(), c.percents.size());
        // The expected 25.0 / 3 has no exact binary form, so the comparison allows for rounding.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.percents[i]) << i;
        // Compares the count of all reports with that of the group, so a report for another group
        // fails the row.
        EXPECT_EQ(store->Reports().size(), c.percents.size()) << "only its own group";
    }
}

TEST_F(AchievementManagerTest, TheFirstBootAsksInteractivelyOnceEvenWhenCancelled) {
    store->SetSignInAnswer(false);
    std::vector<bool> answers;
    const auto record = [&](bool ok) { answers.push_back(ok); };
    Manager().AutoSignIn(record);
    // The default passed here is true, so a false result shows that the flag was stored, although
    // the sign-in was refused.
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(PrefKeys::GPGS_FIRST_BOOT, true));
    // From here on the sign-in is silent. This one is refused, the next succeeds, and the last
    // answers true without calling the service.
    Manager().AutoSignIn(record);
    store->SetSignInAnswer(true);
    Manager().AutoSignIn(record);
    Manager().AutoSignIn(record);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(store->Calls(),
              (std::vector<std::string>{"Activate", "SignIn interactive", "SignIn silent", "SignIn silent"}))
        << "signed in: no further sign-in, and the automatic one loads nothing";
}

TEST_F(AchievementManagerTest, TheScreenOpensSignedInOrAfterASuccessfulSignIn) {
    store->SetSignInAnswer(false);
    // The refused sign-in opens no screen, yet a Load still follows it in the recorded calls.
    Manager().ShowAchievementsUI();
    EXPECT_EQ(store->ScreensShown(), 0);
    store->SetSignInAnswer(true);
    Manager().ShowAchievementsUI();
    EXPECT_EQ(store->ScreensShown(), 1);
    // Already signed in, so this adds a Show with neither a sign-in nor a load.
    Manager().ShowAchievementsUI();
    EXPECT_EQ(store->ScreensShown(), 2);
    EXPECT_EQ(store->Calls(), (std::vector<std::string>{"Activate", "SignIn interactive", "Load", "SignIn interactive",
                                                        "Show", "Load", "Show"}))
        << "the screen opens from the sign-in's answer, before the reload";
}

TEST_F(AchievementManagerTest, TheCacheDecidesUnsyncedWorldClears) {
    const std::string w1 = Manager().WorldClears()[0].id;
    const std::string w3 = Manager().WorldClears()[2].id;
    EXPECT_FALSE(Manager().HasUnsyncedWorldClear(1)) << "empty cache";
    // The id w3 comes twice with different states, to show which record wins. Worlds 2, 4 and 5
    // have no record at all.
    store->SetRecords(std::vector<GameAchievement>{{w1, true, 100}, {w3, false, 0}, {w3, true, 100}});
    bool answered = false;
    Manager().SignIn([&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered);
    ASSERT_EQ(Manager().Cached().size(), 2u);
    EXPECT_FALSE(Manager().Cached().at(w3).completed) << "the first record of an id is kept";
    EXPECT_TRUE(Manager().HasUnsyncedWorldClear(3));
    // World 1 itself is completed; the answer is true because the open record of world 3 is also
    // in range.
    EXPECT_TRUE(Manager().HasUnsyncedWorldClear(1)) << "conditions at least the world count";
    // Only conditions 4 and 5 are in range, and an id without a cached record does not count as
    // unsynced.
    EXPECT_FALSE(Manager().HasUnsyncedWorldClear(4));

    // Reporting also updates the cached record, here from 0 to 100, without a new load.
    Manager().IncrementWorldClear(3);
    EXPECT_DOUBLE_EQ(Manager().Cached().at(w3).percentCompleted, 100);

    // Stands for a load without an answer. The two records cached before must go, not linger as
    // old data.
    store->SetRecords(std::nullopt);
    Manager().LoadAchievements();
    EXPECT_TRUE(Manager().Cached().empty()) << "no answer leaves the cache empty";
}

}  // namespace
}  // namespace tavor
