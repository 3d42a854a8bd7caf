/*
 * Runs AdvancedPlayerPrefs against an in-memory preference store installed through
 * platform::SetPreferences, and looks into that store to see what each call left there. The tests
 * cover the stored form of booleans, strings passed between the plain and secure calls, when
 * changes are committed, and which keys a full deletion removes. Every test starts with a fresh
 * store and uninstalls it at the end, so no value carries over.
 */
#include "foundation/prefs/AdvancedPlayerPrefs.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"

namespace tavor {

class AdvancedPlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::SetPreferences(_store);
    }
    void TearDown() override { platform::SetPreferences(nullptr); }

    std::shared_ptr<platform::MemoryPreferenceStore> _store;
};

TEST_F(AdvancedPlayerPrefsTest, BooleansAreStoredAsOneAndZeroAndAnyNonZeroReadsTrue) {
    AdvancedPlayerPrefs::SetBool("t", true);
    AdvancedPlayerPrefs::SetBool("f", false);
    EXPECT_EQ(_store->GetInt("t"), 1);
    EXPECT_EQ(_store->GetInt("f"), 0);

    struct Case {
        int stored;
        bool expected;
    };
    for (Case c : {Case{5, true}, Case{-1, true}, Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.stored);
        _store->SetInt("k", c.stored);
        // The default is the opposite of the expected answer, so a read that fell back to it would
        // fail. A stored 5, for instance, is read with the default false and must give true.
        EXPECT_EQ(AdvancedPlayerPrefs::GetBool("k", !c.expected), c.expected);
    }
    EXPECT_TRUE(AdvancedPlayerPrefs::GetBool("absent", true));
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool("absent", false));
    // A text under the key is not a boolean: the default answers.
    _store->SetString("k", "1");
    // With false as the default, a conversion of the text "1" to true would show.
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool("k", false));
}

TEST_F(AdvancedPlayerPrefsTest, SecureAndPlainStringsReadEachOther) {
    AdvancedPlayerPrefs::SetSecureString(PrefKeys::UserNo, "900123");
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::UserNo, "x"), "900123");
    // The store holds the text just as it was set, so either kind of call can read what the other
    // wrote.
    EXPECT_EQ(_store->GetString(PrefKeys::UserNo), "900123");
    AdvancedPlayerPrefs::SetString("plain", "日本 \"q\"");
    EXPECT_EQ(AdvancedPlayerPrefs::GetSecureString("plain", "x"), "日本 \"q\"");
    EXPECT_EQ(AdvancedPlayerPrefs::GetSecureString("absent", "dflt"), "dflt");
    EXPECT_EQ(AdvancedPlayerPrefs::GetInt("absent", 42), 42);
}

TEST_F(AdvancedPlayerPrefsTest, SettersDoNotCommitAndDeleteKeyIgnoresAbsentKeys) {
    AdvancedPlayerPrefs::SetInt(PrefKeys::BADGE_SORTING_TYPE, 2);
    AdvancedPlayerPrefs::DeleteKey("absent");
    // Neither the setter nor the deletion has saved anything; the commit is left to the caller.
    EXPECT_EQ(_store->SaveCount(), 0);
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(PrefKeys::BADGE_SORTING_TYPE));
    AdvancedPlayerPrefs::DeleteKey(PrefKeys::BADGE_SORTING_TYPE);
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(PrefKeys::BADGE_SORTING_TYPE));
}

TEST_F(AdvancedPlayerPrefsTest, DeleteAllRemovesExactlyTheClientKeysAndCommits) {
    // Written out from the documented list, not taken from the code under test.
    const std::vector<std::string> cleared = {
        "tavor.push-notification", "tavor.first-login", "tavor.load-flag", "tavor.bgm.on", "tavor.effect.on",
        "tavor.private-policy-version", "tavor.terms-of-service-version",
        "tavor.market-review-first", "tavor.market-review-done", "tavor.market-review-next",
        "tavor.gpgs.first.boot", "tavor.badge.sort", "tavor.sns.invalid-token-zinnet",
        "tavor.sns.invalid-token-facebook", "tavor.sns.rety-token-count", "tavor.saved.customer-support-url",
        "tavor.drestle-last-read-banner-date", "tavor.drestle-last-read-important-date",
        "tavor.local-game-language", "tavor.vexa-link-date", "tavor.fb-link-date", "tavor.zinnet-link-date",
        "tavor.vexa-account-info", "tavor.gain.first-dr-medal", "tavor.last.bonus-stage.date",
        "tavor.purchase.list"};
    ASSERT_EQ(cleared.size(), 26u);
    // A key listed twice would keep the count at 26 while another one was missing, so the entries
    // are also checked to be distinct.
    ASSERT_EQ(std::set<std::string>(cleared.begin(), cleared.end()).size(), 26u);
    // Each key must exist beforehand, or its absence after the deletion would prove nothing.
    for (const std::string& k : cleared) _store->SetInt(k, 0);
    // Stored as false so that reading true with the default true, after the deletion, shows that
    // the entry is gone.
    AdvancedPlayerPrefs::SetBool(PrefKeys::SOUND_BGM, false);
    AdvancedPlayerPrefs::SetSecureString(PrefKeys::UserNo, "77");
    AdvancedPlayerPrefs::SetString(PrefKeys::UserAgreement, "2");
    // The privacy choices outlive the deletion: the next start must not
    // start the trackers before the player decides again.
    AdvancedPlayerPrefs::SetBool(PrefKeys::OptOut, true);
    AdvancedPlayerPrefs::SetBool(PrefKeys::GDPR, true);
    // Keys that are not the client's own stay too.
    _store->SetString("SingleServerDataBase", "{}");
    _store->SetString("PREFKEY_SECURE_SOCKET", "True");

    EXPECT_TRUE(AdvancedPlayerPrefs::DeleteAll());

    // Comparing the whole list catches both a key that should have gone and one that should have
    // stayed. The order is by character code, capitals before small letters.
    EXPECT_EQ(_store->Keys(), (std::vector<std::string>{"PREFKEY_SECURE_SOCKET", "SingleServerDataBase", "tavor.gdpr",
                                                        "tavor.opt-out", "tavor.un", "tavor.user-agreement"}));
    EXPECT_TRUE(AdvancedPlayerPrefs::GetBool(PrefKeys::SOUND_BGM, true));
    EXPECT_EQ(AdvancedPlayerPrefs::GetSecureString(PrefKeys::UserNo), "77");
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::UserAgreement), "2");
    // One commit covers the whole deletion, and the setters above added none.
    EXPECT_EQ(_store->SaveCount(), 1);
    EXPECT_FALSE(_store->HasUnsavedChanges());
}

TEST_F(AdvancedPlayerPrefsTest, DeleteAllReportsAFailedCommit) {
    // Only Save is replaced, so deletions still take effect in memory while the commit fails.
    struct FailingStore final : platform::MemoryPreferenceStore {
        bool Save() override { return false; }
    };
    auto failing = std::make_shared<FailingStore>();
    failing->SetInt(PrefKeys::BADGE_SORTING_TYPE, 1);
    platform::SetPreferences(failing);
    EXPECT_FALSE(AdvancedPlayerPrefs::DeleteAll());
    // A false result speaks of the commit alone: the key is already gone from the store in memory.
    EXPECT_FALSE(failing->HasKey(PrefKeys::BADGE_SORTING_TYPE));
}

}  // namespace tavor
