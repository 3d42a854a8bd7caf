/*
 * Drives AccountManager against a fake game server and a scripted platform account, with
 * preferences kept in memory. A typical test starts a request, looks at the message the server
 * recorded, then hands over a reply and checks the code and value that reach the callback. Calls
 * out of the manager through its hooks are written as text into one shared list, so their order
 * can be checked along with their content. The recurring rule is that a refusal or an absent reply
 * is reported to the caller but leaves stored settings and the device account as they were.
 * Callbacks write into locals of the test, so a request has to be answered while those locals are
 * still alive.
 */
#include "session/account/AccountManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "User.pb.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;

// A scripted platform account: the link and switch answers are held until
// the test gives them.
class ScriptedAccount final : public HalvernAccountFacade {
public:
    // There is one slot for the callback, shared with the switch call. A second request made
    // before Answer would replace the first one's callback.
    void LinkHalvernAccount(LinkCallback onDone) override {
        calls.push_back("link");
        held = std::move(onDone);
    }
    void SwitchByHalvernAccount(LinkCallback onDone) override {
        calls.push_back("switch");
        held = std::move(onDone);
    }
    // Reads the member at the time of the call, so a test can change account.user after the
    // manager has been built.
    HalvernUserInfo GetUserInfo() const override { return user; }
    // Differs from GetCountry on purpose of the checks: link and switch must answer "JP", while
    // the account record sent to the game server must carry "KR". Mixing up the two would show.
    std::string GetHalvernAccountCountry() const override { return "JP"; }
    std::string GetCountry() const override { return "KR"; }
    void ResetDeviceAccount() override { calls.push_back("reset"); }

    // Plays the platform's reply. The slot is emptied before the callback runs, so a callback that
    // starts another request gets its own callback held and not wiped afterwards. If nothing was
    // requested, the assertion fails the test before an empty callback could be called.
    void Answer(ErrorCode code) {
        auto cb = std::move(held);
        held = nullptr;
        ASSERT_TRUE(cb);
        cb(code);
    }

    // The first text is the id expected in the deactivation request and the attribution opt-out,
    // the second the id expected in the account record.
    HalvernUserInfo user{"baas-1", "hal-1", false};
    std::vector<std::string> calls;
    LinkCallback held;
};

// Googletest constructs the fixture, manager included, before it calls SetUp. The manager is
// therefore built before the preference store is installed, and preferences can be relied on only
// from SetUp until TearDown.
class AccountManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetPreferences(prefs); }
    void TearDown() override { platform::SetPreferences(nullptr); }

    // Also used to build a second manager in the last test. The hooks capture this and append to
    // events, so the fixture has to outlive whatever may still call them.
    AccountManager::Services Services() {
        AccountManager::Services s{.signIn = signIn, .account = &account};
        s.setMainSnsType = [this](std::string_view sns) { events.push_back("sns " + std::string(sns)); };
        s.disableAttribution = [this](const std::string& id) { events.push_back("attribution off " + id); };
        s.optOutCrashReports = [this] { events.push_back("crash reports off"); };
        s.sendLinkEvent = [this](int e) { events.push_back("link event " + std::to_string(e)); };
        return s;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    test::FakeGameServer server;
    ScriptedAccount account;
    // Filled by a lambda run on the spot, so the Facebook login is already set when Services()
    // reads the member for the manager below. The profile test sees it as islinkedfacebook.
    RecordingAccount signIn = [] {
        RecordingAccount a;
        a.facebookLoggedIn = true;
        return a;
    }();
    std::vector<std::string> events;
    // Has to stay last: its initializer uses the server and calls Services(), which reads signIn
    // and takes the address of account.
    AccountManager manager{server, Services()};
};

// Lengths 1 to 16 are accepted, counted in UTF-16 units and not in bytes. Eight emoji take 32
// bytes in UTF-8 but 8 x 2 = 16 units and pass; one more letter makes 17 and is refused. The two
// Hangul syllables are 6 bytes and 2 units.
TEST_F(AccountManagerTest, NicknameLengthIsCheckedInUtf16UnitsBeforeSending) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // one emoji: two units
    std::string eightEmoji;
    for (int i = 0; i < 8; ++i) eightEmoji += emoji;
    const struct {
        std::string nickname;
        ErrorCode local;  // NONE: sent
    } cases[] = {
        {"", proto::NICKNAME_LESS_THAN_MIN_LENGTH},
        {"a", proto::NONE},
        {std::string(16, 'a'), proto::NONE},
        {std::string(17, 'a'), proto::NICKNAME_GREATER_THAN_MAX_LENGTH},
        {emoji, proto::NONE},
        {eightEmoji, proto::NONE},
        {eightEmoji + "a", proto::NICKNAME_GREATER_THAN_MAX_LENGTH},
        {"\xED\x95\x9C\xEA\xB8\x80", proto::NONE},  // two Hangul syllables
    };
    for (const auto& c : cases) {
        // The server keeps its requests across the cases, so each case compares with the count it
        // started from.
        const std::size_t before = server.Requests().size();
        // Stays empty until the callback runs, which tells "not answered yet" apart from an answer
        // with code NONE.
        std::optional<int> code;
        // A starting text other than the empty string, so the check for "" proves that the
        // callback ran and gave an empty nickname.
        std::string answered = "unset";
        manager.EditNickname(c.nickname, [&](const Error& e, const std::string& nick) {
            code = e.Code();
            answered = nick;
        });
        // A local refusal answers before EditNickname returns and sends nothing.
        if (c.local != proto::NONE) {
            EXPECT_EQ(code, c.local) << c.nickname;
            EXPECT_EQ(answered, "");
            EXPECT_EQ(server.Requests().size(), before) << c.nickname;
            continue;
        }
        EXPECT_FALSE(code) << c.nickname;  // waits for the server
        ASSERT_EQ(server.Requests().size(), before + 1) << c.nickname;
        const auto sent = server.Requests().back().As<proto::EditNicknameReq>();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->nickname(), c.nickname);
        EXPECT_TRUE(server.Requests().back().blocking);
        // Ends the request inside its own iteration. The callback refers to code and answered,
        // which are gone once the iteration is over.
        ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    }
}

// The nickname passed on is the server's: "ann" is asked for and "Ann" comes back. The banned
// reply also has a nickname filled in, to prove that it is dropped when there is an error code.
TEST_F(AccountManagerTest, NicknameAnswers) {
    proto::EditNicknameRes stored;
    stored.set_nickname("Ann");
    proto::EditNicknameRes banned;
    banned.set_error(proto::NICKNAME_WITH_BANNED_TERMS);
    banned.set_nickname("ignored");
    const struct {
        Reply reply;
        int code;
        const char* nickname;
    } cases[] = {
        {Reply::Of(stored), proto::NONE, "Ann"},
        {Reply::Of(banned), proto::NICKNAME_WITH_BANNED_TERMS, ""},
        {Reply::None(), proto::INVALID_RESPONSE, ""},
    };
    for (const auto& c : cases) {
        // Collected in a vector so that a callback run twice would be noticed.
        std::vector<std::pair<int, std::string>> answers;
        manager.EditNickname("ann", [&](const Error& e, const std::string& nick) { answers.emplace_back(e.Code(), nick); });
        ASSERT_TRUE(server.AnswerNextWith(c.reply));
        EXPECT_THAT(answers, ElementsAre(std::pair<int, std::string>(c.code, c.nickname)));
    }
}

// The cases build on each other, and the stored column is the setting after each one. It starts as
// true, survives two failed attempts to turn it off, becomes false on success, survives a failed
// attempt to turn it on, and ends as true.
TEST_F(AccountManagerTest, PushNotificationPreferenceChangesOnlyOnSuccess) {
    // With nothing stored the setting reads as enabled.
    EXPECT_TRUE(AccountManager::EnablePushNotification());  // never set
    proto::SetEnablePushNotificationRes failed;
    failed.set_error(proto::DB_ERROR);
    const struct {
        bool enable;
        Reply reply;
        int code;
        bool stored;
    } cases[] = {
        {false, Reply::Of(failed), proto::DB_ERROR, true},
        {false, Reply::None(), proto::INVALID_RESPONSE, true},
        {false, Reply::Of(proto::SetEnablePushNotificationRes()), proto::NONE, false},
        {true, Reply::Of(failed), proto::DB_ERROR, false},
        {true, Reply::Of(proto::SetEnablePushNotificationRes()), proto::NONE, true},
    };
    for (const auto& c : cases) {
        std::vector<int> codes;
        manager.SetEnablePushNotification(c.enable, [&](const Error& e) { codes.push_back(e.Code()); });
        const auto sent = server.Requests().back().As<proto::SetEnablePushNotificationReq>();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->enable(), c.enable);
        ASSERT_TRUE(server.AnswerNextWith(c.reply));
        EXPECT_THAT(codes, ElementsAre(c.code));
        EXPECT_EQ(AccountManager::EnablePushNotification(), c.stored) << c.enable << " " << c.code;
    }
}

TEST_F(AccountManagerTest, AccountRecordStaysUnsyncedUntilTheServerConfirms) {
    // The stored agreement text must turn up unchanged as eulatype in the request.
    AdvancedPlayerPrefs::SetString(PrefKeys::UserAgreement, "eula-2");
    std::vector<int> codes;
    manager.RequestSetHalvernAccountInfo([&](const Error& e) { codes.push_back(e.Code()); });
    const auto sent = server.Requests().back().As<proto::SetHalvernAccountInfoReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->halvernaccountid(), "hal-1");
    EXPECT_EQ(sent->usercountry(), "KR");  // the back-end user's country
    EXPECT_EQ(sent->eulatype(), "eula-2");
    EXPECT_TRUE(server.Requests().back().blocking);
    // The fallback passed is true, so reading false proves that the flag was really written as
    // false when the request went out, and is not just absent.
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(PrefKeys::SyncHalvernAccountInfo, true));

    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_THAT(codes, ElementsAre(proto::INVALID_RESPONSE));
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(PrefKeys::SyncHalvernAccountInfo, true));
    // Without a reply the main SNS hook must not be called.
    EXPECT_THAT(events, IsEmpty());

    proto::SetHalvernAccountInfoRes ok;
    ok.set_mainsns("zinnet");
    // The failed attempt does not block a later one: the same request can be made again, and this
    // time it is confirmed.
    manager.RequestSetHalvernAccountInfo([&](const Error& e) { codes.push_back(e.Code()); });
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ok)));
    EXPECT_THAT(codes, ElementsAre(proto::INVALID_RESPONSE, proto::NONE));
    // Here the fallback is false, the opposite of the earlier checks, so true can only come from
    // the store.
    EXPECT_TRUE(AdvancedPlayerPrefs::GetBool(PrefKeys::SyncHalvernAccountInfo, false));
    EXPECT_THAT(events, ElementsAre("sns zinnet"));
}

// Linking and switching share their outcome. On success a child's account first turns off
// attribution and crash reports, then the link event is sent; other accounts get just the link
// event. On a failure no hook is called, the country is empty and the opt-out stays off, even for
// a child as in the fourth case.
TEST_F(AccountManagerTest, LinkAndSwitchOptChildrenOutAndAnswerTheCountry) {
    const struct {
        bool viaSwitch;
        bool child;
        ErrorCode answer;
        std::vector<std::string> events;
        const char* country;
    } cases[] = {
        {false, false, proto::NONE, {"link event 1"}, "JP"},
        {false, true, proto::NONE, {"attribution off baas-1", "crash reports off", "link event 1"}, "JP"},
        {true, true, proto::NONE, {"attribution off baas-1", "crash reports off", "link event 1"}, "JP"},
        {false, true, proto::VRK_HALVERN_ACCOUNT_ALREADY_LINKED_WITH_OTHER_USER, {}, ""},
        {true, false, proto::USER_CANCELED, {}, ""},
    };
    for (const auto& c : cases) {
        // The opt-out is a stored setting, so without this reset the second case would leave it on
        // for the ones that follow.
        Configuration::SetOptOut(false);
        events.clear();
        account.calls.clear();
        account.user.isUnderSixteenYearsOld = c.child;
        std::vector<std::pair<int, std::string>> answers;
        auto onDone = [&](const Error& e, const std::string& country) { answers.emplace_back(e.Code(), country); };
        if (c.viaSwitch) {
            manager.SwitchOrLinkHalvernAccount(onDone);
        } else {
            manager.LinkHalvernAccount(onDone);
        }
        EXPECT_THAT(account.calls, ElementsAre(c.viaSwitch ? "switch" : "link"));
        // The manager must wait for the platform; its answer comes only from the Answer call
        // below.
        EXPECT_THAT(answers, IsEmpty());
        account.Answer(c.answer);
        EXPECT_THAT(answers, ElementsAre(std::pair<int, std::string>(c.answer, c.country)));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Configuration::OptOut(), c.child && c.answer == proto::NONE);
    }
    EXPECT_TRUE(server.Sent().empty());  // linking itself asks nothing of the game server
}

TEST_F(AccountManagerTest, ProfileIsGivenOnlyOnSuccess) {
    proto::ProfileRes ok;
    ok.set_nickname("bob");
    (*ok.mutable_friendshipmap())["game"] = "";
    // A full copy of the good reply with just an error code added, so the code alone decides that
    // no profile is given.
    proto::ProfileRes failed = ok;
    failed.set_error(proto::USER_NOT_FOUND);
    const struct {
        Reply reply;
        int code;
        bool profile;
    } cases[] = {
        {Reply::Of(ok), proto::NONE, true},
        {Reply::Of(failed), proto::USER_NOT_FOUND, false},
        {Reply::None(), proto::INVALID_RESPONSE, false},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::optional<ProfileInfo>>> answers;
        // The "ZINNET" passed here does not set the linked flags. They follow the sign-in state,
        // where Facebook alone is logged in.
        manager.LoadProfile(42, "ZINNET", [&](const Error& e, const std::optional<ProfileInfo>& p) {
            answers.emplace_back(e.Code(), p);
        });
        const auto sent = server.Requests().back().As<proto::ProfileReq>();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->userno(), 42);
        EXPECT_TRUE(sent->islinkedfacebook());
        EXPECT_FALSE(sent->islinkedzinnet());
        EXPECT_TRUE(server.Requests().back().blocking);
        ASSERT_TRUE(server.AnswerNextWith(c.reply));
        // A fatal check, because the lines after it index the first answer. The check on has_value
        // below guards the dereference in the same way.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, c.code);
        ASSERT_EQ(answers[0].second.has_value(), c.profile);
        if (c.profile) {
            EXPECT_EQ(answers[0].second->userNo, 42);
            EXPECT_EQ(answers[0].second->nickname, "bob");
            EXPECT_EQ(answers[0].second->connections, std::vector<ProfileConnection>{ProfileConnection::Game});
        }
    }
}

// Resetting the device account comes last, after the server has confirmed. An error code and an
// absent reply are both tried first, and the call list must still be empty after the two.
TEST_F(AccountManagerTest, DeactivationResetsTheDeviceAccountOnlyAfterTheServerAgreed) {
    proto::DeactivateAccountRes refused;
    refused.set_error(proto::USER_ALREADY_DEACTIVATED);
    std::vector<int> codes;
    manager.DeactivateAccount([&](const Error& e) { codes.push_back(e.Code()); });
    const auto sent = server.Requests().back().As<proto::DeactivateAccountReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->baasuserid(), "baas-1");
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    manager.DeactivateAccount([&](const Error& e) { codes.push_back(e.Code()); });
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_THAT(account.calls, IsEmpty());
    manager.DeactivateAccount([&](const Error& e) { codes.push_back(e.Code()); });
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::DeactivateAccountRes())));
    EXPECT_THAT(account.calls, ElementsAre("reset"));
    EXPECT_THAT(codes, ElementsAre(proto::USER_ALREADY_DEACTIVATED, proto::INVALID_RESPONSE, proto::NONE));
}

// The request is still open when shortLived is destroyed. Handling its reply must not depend on
// the manager: the callback still runs once and the setting is still stored.
TEST_F(AccountManagerTest, AnswersStillArriveAfterTheManagerIsGone) {
    std::vector<int> codes;
    {
        AccountManager shortLived(server, Services());
        shortLived.SetEnablePushNotification(false, [&](const Error& e) { codes.push_back(e.Code()); });
    }
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::SetEnablePushNotificationRes())));
    EXPECT_THAT(codes, ElementsAre(proto::NONE));
    EXPECT_FALSE(AccountManager::EnablePushNotification());
}

}  // namespace
}  // namespace tavor
