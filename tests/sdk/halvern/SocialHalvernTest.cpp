#include "sdk/halvern/SocialHalvern.h"

#include <gtest/gtest.h>

#include "foundation/prefs/PrefKeys.h"
#include "sdk/halvern/HalvernTestSupport.h"

namespace tavor {
namespace {

using kestra::KestraError;
using Type = KestraError::KestraErrorType;
using Json = platform::KestraNativeStandIn::Json;

constexpr auto E = SdkError;

// Some types ignore the code: PROCESS_CANCEL gives the same answer for -1 and 404, and
// INVALID_VEXA_TOKEN is accepted with an arbitrary 7. KESTRA_ERROR and INVALID_VEXA_USER depend on
// it: 400 is an invalid user, 401 falls to UNKNOWN. Type and code pairs without an entry of their
// own must end in UNKNOWN and never in NONE.
TEST(SocialHalvernErrorTable, AccountSideConversionRowByRow) {
    const std::vector<ErrorRow> rows = {
        {std::nullopt, ErrorCode::NONE},
        {E(Type::PROCESS_CANCEL, -1), ErrorCode::VRK_HALVERN_ACCOUNT_NOT_LINKED},
        {E(Type::PROCESS_CANCEL, 404), ErrorCode::VRK_HALVERN_ACCOUNT_NOT_LINKED},
        {E(Type::USER_CANCEL, 0), ErrorCode::USER_CANCELED},
        {E(Type::NETWORK_ERROR, 500), ErrorCode::VRK_NETWORK_ERROR},
        {E(Type::KESTRA_ERROR, 400), ErrorCode::VRK_INVALID_DEVICE_CLOCK},
        {E(Type::KESTRA_ERROR, 401), ErrorCode::VRK_NOT_AUTHENTICATED},
        {E(Type::KESTRA_ERROR, 402), ErrorCode::UNKNOWN},
        {E(Type::KESTRA_ERROR, 403), ErrorCode::VRK_HALVERN_ACCOUNT_ALREADY_LINKED},
        {E(Type::KESTRA_ERROR, 409), ErrorCode::VRK_HALVERN_ACCOUNT_ALREADY_LINKED_WITH_OTHER_USER},
        {E(Type::KESTRA_ERROR, 500), ErrorCode::UNKNOWN},
        {E(Type::INVALID_VEXA_TOKEN, 7), ErrorCode::VRK_NOT_AUTHENTICATED},
        {E(Type::VEXA_EULA_UPDATE, 0), ErrorCode::VRK_EULA_UPDATE},
        {E(Type::INVALID_VEXA_USER, 400), ErrorCode::VRK_INVALID_VEXA_USER},
        {E(Type::INVALID_VEXA_USER, 401), ErrorCode::UNKNOWN},
        {E(Type::MISMATCHED_VEXA_USER, 400), ErrorCode::UNKNOWN},
        {E(static_cast<Type>(9), 400), ErrorCode::UNKNOWN},
    };
    ExpectConversions(&SocialHalvern::ConvertErrorCode, rows);
}

TEST(SocialHalvernErrorTable, LanguageCodesByMessageLanguage) {
    // The order follows the numeric values of MS_LANG_TYPE, so renumbering the enum breaks these
    // rows. Values outside 0 to 10, here 11 and -1, fall back to en-US.
    const std::vector<std::pair<int, std::string>> rows = {
        {0, "ko-KR"}, {1, "ja-JP"}, {2, "en-US"}, {3, "zh-CN"}, {4, "zh-TW"},  {5, "fr-FR"}, {6, "de-DE"},
        {7, "it-IT"}, {8, "pt-PT"}, {9, "es-ES"}, {10, "es-MX"}, {11, "en-US"}, {-1, "en-US"}};
    for (const auto& [value, code] : rows) {
        EXPECT_EQ(SocialHalvern::LanguageCodeOf(static_cast<MS_LANG_TYPE>(value)), code) << value;
    }
}

// Records the start-up listener's answers.
class InitListener : public HalvernInitialize {
public:
    std::vector<ErrorCode> answers;
    void OnHalvernInitialized(ErrorCode e) override { answers.push_back(e); }
};

class SocialHalvernTest : public HalvernFixture {};

TEST_F(SocialHalvernTest, StartUpAnswersTheListenerOnceAndTheErrorListenerEachTime) {
    auto listener = std::make_shared<InitListener>();
    std::vector<ErrorCode> outcomes;
    // Despite its name this hook also hears successes: each good start-up or update adds a NONE to
    // the list.
    facade().OnHalvernError = [&](ErrorCode e) { outcomes.push_back(e); };
    facade().InitLogin(listener);
    EXPECT_TRUE(listener->answers.empty());  // only through the frame pump
    PumpUntil([&] { return facade().Initialized(); });
    EXPECT_EQ(listener->answers, std::vector<ErrorCode>{ErrorCode::NONE});
    const UserInfo& info = facade().GetUserInfo();
    EXPECT_EQ(info.BaaSUserId, "baas-user-1");
    EXPECT_EQ(info.IdToken, "baas-id-token");
    EXPECT_FALSE(info.IsLinkedHalvern);
    // Both calls return a reference to the same object, not a fresh copy.
    EXPECT_EQ(&info, &facade().GetUserInfo());

    // A second good update after start-up: the start-up listener stays at one answer, while the
    // error listener gets its second NONE.
    native->RaiseEvent("onBaaSAuthUpdate", Json::array({native->UserJson(native->account)}));
    Settle();
    EXPECT_EQ(listener->answers.size(), 1u);
    EXPECT_EQ(outcomes, (std::vector<ErrorCode>{ErrorCode::NONE, ErrorCode::NONE}));

    // Errors: the listener is already answered; the error listener hears the
    // converted code; the back-end error also ends any purchase phase.
    facade().UpdatePurchasePhase(EPurchasePhase::KestraPurchase);
    native->RaiseEvent("onHalvernAccountAuthError",
                       Json::array({platform::KestraNativeStandIn::ErrorJson("KESTRA_ERROR", 409, "x")}));
    Settle();
    // An account error takes the initialized state away but leaves the purchase phase alone. The
    // back-end error raised next is the one that resets the phase to None.
    EXPECT_FALSE(facade().Initialized());
    EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::KestraPurchase);
    native->RaiseEvent("onBaaSAuthError",
                       Json::array({platform::KestraNativeStandIn::ErrorJson("INVALID_VEXA_TOKEN", 0, "x")}));
    Settle();
    EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::None);
    EXPECT_EQ(outcomes, (std::vector<ErrorCode>{ErrorCode::NONE, ErrorCode::NONE,
                                                ErrorCode::VRK_HALVERN_ACCOUNT_ALREADY_LINKED_WITH_OTHER_USER,
                                                ErrorCode::VRK_NOT_AUTHENTICATED}));
    EXPECT_EQ(listener->answers.size(), 1u);
}

TEST_F(SocialHalvernTest, StartUpErrorAnswersTheListenerWithTheConvertedCode) {
    // With automatic answers on, InitLogin would be answered by a successful update, and the error
    // below would no longer be the first outcome.
    native->SetAnswering(false);
    auto listener = std::make_shared<InitListener>();
    facade().InitLogin(listener);
    native->RaiseEvent("onBaaSAuthError",
                       Json::array({platform::KestraNativeStandIn::ErrorJson("VEXA_EULA_UPDATE", 0, "x")}));
    Settle();
    // The one start-up answer can be an error. It carries the converted code, and the facade stays
    // uninitialized.
    EXPECT_EQ(listener->answers, std::vector<ErrorCode>{ErrorCode::VRK_EULA_UPDATE});
    EXPECT_FALSE(facade().Initialized());
}

TEST_F(SocialHalvernTest, LinkedUserWithoutAnAccountIdIsIgnoredUntilAValidUpdate) {
    native->SetAnswering(false);
    auto listener = std::make_shared<InitListener>();
    facade().InitLogin(listener);
    Json user = native->UserJson(native->account);
    Json account = native->PlatformAccountJson(*native->platformAccount);
    // An account that is present but has an empty id. Such an update counts as neither success nor
    // failure, so the listener has to stay unanswered and remain registered for the next one.
    account["halvernAccountId"] = "";
    user["halvernAccount"] = account;
    native->RaiseEvent("onBaaSAuthUpdate", Json::array({user}));
    Settle();
    EXPECT_TRUE(listener->answers.empty());
    EXPECT_FALSE(facade().Initialized());
    EXPECT_FALSE(facade().IsValidHalvernAccount());
    // The same user with just the id filled in, which shows that the empty id alone held the first
    // update back.
    user["halvernAccount"]["halvernAccountId"] = "halvern-1";
    native->RaiseEvent("onBaaSAuthUpdate", Json::array({user}));
    Settle();
    EXPECT_EQ(listener->answers, std::vector<ErrorCode>{ErrorCode::NONE});
    EXPECT_TRUE(facade().IsLinkedHalvern());
}

TEST_F(SocialHalvernTest, ReauthenticationSetsInitializedByItsAnswer) {
    SignIn();
    std::optional<ErrorCode> result;
    // Fails one command; the authorization further down is answered normally.
    native->FailNext("RetryBaaSAuth", "NETWORK_ERROR", 0);
    facade().RetryAuthenticate([&](ErrorCode e) { result = e; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::VRK_NETWORK_ERROR);
    // SignIn() had set this to true, so it is the failed answer that cleared it. The successful
    // authorization below sets it again.
    EXPECT_FALSE(facade().Initialized());
    result.reset();
    facade().AuthorizeByHalvernAccount([&](ErrorCode e) { result = e; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::NONE);
    EXPECT_TRUE(facade().Initialized());
    // The scopes travel as an array inside the first parameter. The comparison is on the dumped
    // text, so their order matters too.
    EXPECT_EQ(native->Commands().back()["params"][0].dump(), R"(["user","user.birthday","user.avvo"])");
}

TEST_F(SocialHalvernTest, LinkSucceedsAndStampsTheLinkDate) {
    // The clock has to be set before linking, because the stamp takes the time at which the link
    // succeeds.
    SetToday(2024, 3, 7);
    clock->Advance(std::chrono::seconds(3 * 60 + 4));  // 12:03:04 local
    EXPECT_EQ(SignInAndLink(), ErrorCode::NONE);
    EXPECT_FALSE(facade().IsRunningLinkHalvern());
    EXPECT_TRUE(facade().IsLinkedHalvern());
    // The stamp is date and time in local time. Noon plus 184 seconds gives 120304; in UTC, nine
    // hours earlier, it would read 030304.
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::VexaLinkDate), "20240307 120304");
    const UserInfo& info = facade().GetUserInfo();
    EXPECT_TRUE(info.IsLinkedHalvern);
    EXPECT_EQ(info.HalvernAccountId, "halvern-1");
    EXPECT_EQ(facade().GetHalvernAccountCountry(), "JP");
}

TEST_F(SocialHalvernTest, LinkFailuresAnswerConvertedAndLeaveTheDate) {
    SignIn();
    // Sign-in cancelled, refused by the back end, or answered without an
    // account.
    std::optional<ErrorCode> result;
    native->platformAccount.reset();
    facade().LinkHalvernAccount([&](ErrorCode e) { result = e; });
    // Raised inside the call, before any answer, and lowered again by each of the three failures
    // in this test.
    EXPECT_TRUE(facade().IsRunningLinkHalvern());
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::USER_CANCELED);
    EXPECT_FALSE(facade().IsRunningLinkHalvern());

    native->platformAccount = platform::KestraNativeStandIn::PlatformAccount{};
    // Linking takes two commands: the platform sign-in, then LinkHalvernAccount. With the account
    // restored the sign-in succeeds, and this failure hits the second step.
    native->FailNext("LinkHalvernAccount", "KESTRA_ERROR", 409);
    result.reset();
    facade().LinkHalvernAccount([&](ErrorCode e) { result = e; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::VRK_HALVERN_ACCOUNT_ALREADY_LINKED_WITH_OTHER_USER);
    EXPECT_FALSE(facade().IsRunningLinkHalvern());

    native->SetAnswering(false);
    result.reset();
    facade().LinkHalvernAccount([&](ErrorCode e) { result = e; });
    // Neither an account nor an error. The facade must still answer and lower the running flag, or
    // a caller would wait forever. The id is read after the call because it belongs to the command
    // just sent.
    Send(LastCallbackId(), Json::array({nullptr, nullptr}));
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::VRK_NOT_AUTHENTICATED);
    EXPECT_FALSE(facade().IsRunningLinkHalvern());
    // None of the three failures may write the date; the key has never been set in this test.
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(PrefKeys::VexaLinkDate));
}

TEST_F(SocialHalvernTest, SwitchMovesToTheAccountsUserOrLinksIt) {
    SignIn();
    // The platform account belongs to another back-end user.
    platform::KestraNativeStandIn::Account other;
    // Registers a second back-end user and marks the platform account as linked to it, so the
    // switch has a user to move to.
    other.userId = "baas-user-2";
    native->otherUsers[other.userId] = other;
    native->platformAccount->linkedUserId = other.userId;
    std::optional<ErrorCode> result;
    facade().SwitchByHalvernAccount([&](ErrorCode e) { result = e; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::NONE);
    EXPECT_TRUE(facade().IsSwitchedByHalvernAccount());
    EXPECT_EQ(facade().GetUserInfo().BaaSUserId, "baas-user-2");

    // By hand: process cancel -1 links the returned account to this user.
    native->SetAnswering(false);
    const Json account = native->PlatformAccountJson(*native->platformAccount);
    result.reset();
    facade().SwitchByHalvernAccount([&](ErrorCode e) { result = e; });
    // The earlier switch left this true; starting a new one clears it before any answer comes.
    EXPECT_FALSE(facade().IsSwitchedByHalvernAccount());
    // The answer has five slots, with the platform account in the fourth and the error in the
    // fifth. Linking needs both: the code -1 to choose it and the account to link.
    Send(LastCallbackId(), Json::array({nullptr, nullptr, nullptr, account,
                                        platform::KestraNativeStandIn::ErrorJson("PROCESS_CANCEL", -1, "x")}));
    // Must stop the test on failure: the next Send goes to the last callback id, which has to be
    // that of the link command by now.
    ASSERT_EQ(native->CommandMethods().back(), "LinkHalvernAccount");
    // The caller hears nothing between the two steps; the answer to the link is the answer to the
    // switch.
    EXPECT_FALSE(result);
    Send(LastCallbackId(), Json::array({account, nullptr}));
    EXPECT_EQ(result, ErrorCode::NONE);
    // Linking keeps the current user, so it doesn't count as a switch, but it does write the link
    // date as a direct link would.
    EXPECT_FALSE(facade().IsSwitchedByHalvernAccount());
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(PrefKeys::VexaLinkDate));
}

TEST_F(SocialHalvernTest, SwitchAnswersEveryOutcome) {
    SignIn();
    native->SetAnswering(false);
    const Json account = native->PlatformAccountJson(*native->platformAccount);
    struct Row {
        const char* name;
        Json params;
        ErrorCode expected;
    };
    // The first row carries an account just as the linking case does, but with code 404 instead of
    // -1: it is answered as not linked, and no link is tried.
    const std::vector<Row> rows = {
        {"process cancel other", Json::array({nullptr, nullptr, nullptr, account,
                                              platform::KestraNativeStandIn::ErrorJson("PROCESS_CANCEL", 404, "x")}),
         ErrorCode::VRK_HALVERN_ACCOUNT_NOT_LINKED},
        {"user cancel", Json::array({nullptr, nullptr, nullptr, nullptr,
                                     platform::KestraNativeStandIn::ErrorJson("USER_CANCEL", 0, "x")}),
         ErrorCode::USER_CANCELED},
        // Nothing to switch to and nothing to link: still answered.
        {"empty answer", Json::array({"baas-user-1", "", nullptr, nullptr, nullptr}), ErrorCode::UNKNOWN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<ErrorCode> result;
        facade().SwitchByHalvernAccount([&](ErrorCode e) { result = e; });
        Send(LastCallbackId(), row.params);
        EXPECT_EQ(result, row.expected);
        EXPECT_FALSE(facade().IsSwitchedByHalvernAccount());
    }
}

TEST_F(SocialHalvernTest, InquiryStatusUsesTheStoreTable) {
    SignIn();
    native->account.hasUnreadCsComment = true;
    std::optional<std::pair<ErrorCode, bool>> result;
    facade().CheckInquiryStatus([&](ErrorCode e, bool unread) { result = {e, unread}; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, std::make_pair(ErrorCode::NONE, true));
    EXPECT_TRUE(facade().HasUnreadInquiry());
    facade().SetReadInquiry();
    EXPECT_FALSE(facade().HasUnreadInquiry());

    native->FailNext("InquiryStatusCheck", "KESTRA_ERROR", 402);
    result.reset();
    facade().CheckInquiryStatus([&](ErrorCode e, bool unread) { result = {e, unread}; });
    PumpUntil([&] { return result.has_value(); });
    // The account table would turn KESTRA_ERROR 402 into UNKNOWN. A failed check also reports
    // false and doesn't bring the unread flag back.
    EXPECT_EQ(*result, std::make_pair(ErrorCode::VRK_IAP_SERVER_ERROR, false));
    EXPECT_FALSE(facade().HasUnreadInquiry());
}

TEST_F(SocialHalvernTest, AvatarEditorAnswersByTheAccountTable) {
    SignIn();
    std::optional<ErrorCode> result;
    // The queued failure is used up by the first call, so the second one below succeeds without
    // further setup.
    native->FailNext("HalvernAccountOpenAvvoStudio", "USER_CANCEL", 0);
    facade().OpenAvvoStudioPage([&](ErrorCode e) { result = e; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::USER_CANCELED);
    result.reset();
    facade().OpenAvvoStudioPage([&](ErrorCode e) { result = e; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::NONE);
}

// Counts exact matches in a list the caller has fetched, so each check has to fetch the commands
// anew to see later ones.
std::size_t CountOf(const std::vector<std::string>& methods, const std::string& name) {
    return static_cast<std::size_t>(std::count(methods.begin(), methods.end(), name));
}

TEST_F(SocialHalvernTest, PushTokenWaitsForAValidUpdateAndRetriesAfterAFailure) {
    SignIn();
    // The token arrives after sign-in has finished and is only kept for now; the next valid update
    // is what sends it.
    PushMessaging::Inst().TokenReceived.OnNext("device-token-1");
    Settle();
    EXPECT_EQ(CountOf(native->CommandMethods(), "PushNotificationChannelRegisterDeviceToken"), 0u);

    native->FailNext("PushNotificationChannelRegisterDeviceToken", "NETWORK_ERROR", 0);
    const Json user = native->UserJson(native->account);
    // This update sends the kept token and the registration fails. The next update tries again and
    // succeeds, which makes two commands.
    native->RaiseEvent("onBaaSAuthUpdate", Json::array({user}));
    Settle();
    EXPECT_EQ(native->Commands().back()["params"].dump(), R"(["device-token-1"])");
    native->RaiseEvent("onBaaSAuthUpdate", Json::array({user}));
    Settle();
    EXPECT_EQ(CountOf(native->CommandMethods(), "PushNotificationChannelRegisterDeviceToken"), 2u);
    // Registered: later updates send nothing.
    native->RaiseEvent("onBaaSAuthUpdate", Json::array({user}));
    Settle();
    EXPECT_EQ(CountOf(native->CommandMethods(), "PushNotificationChannelRegisterDeviceToken"), 2u);

    // An explicit token: once registered, later calls do nothing; a failure
    // lets the next call try again.
    native->FailNext("PushNotificationChannelRegisterDeviceToken", "NETWORK_ERROR", 0);
    facade().RegisterPushToken("explicit");
    Settle();
    facade().RegisterPushToken("explicit");
    Settle();
    facade().RegisterPushToken("explicit");
    Settle();
    // Two commands from the updates plus two from here: the first explicit call fails, the second
    // succeeds, the third sends nothing. The registered device token didn't stop the explicit one
    // from being sent.
    EXPECT_EQ(CountOf(native->CommandMethods(), "PushNotificationChannelRegisterDeviceToken"), 4u);
}

TEST_F(SocialHalvernTest, SettersSaveTheBackEndUser) {
    SignIn();
    facade().SetNickname("Mika");
    facade().SetCountry("KR");
    Settle();
    EXPECT_EQ(native->account.nickname, "Mika");
    EXPECT_EQ(native->account.country, "KR");
    EXPECT_EQ(facade().GetNickname(), "Mika");
    // Max has no language of its own and takes the same en-US fallback as the conversion table.
    facade().SetLanguage(MS_LANG_TYPE::Max);
    EXPECT_EQ(native->facts.language, "en-US");
    EXPECT_EQ(facade().GetLanguage(), "en-US");
    // Read after the earlier setters have run, so the check below measures just the save caused by
    // the string overload.
    const auto saves = CountOf(native->CommandMethods(), "SaveBaaSUser");
    facade().SetLanguage(std::string("fr-FR"));
    EXPECT_EQ(native->facts.language, "fr-FR");
    EXPECT_EQ(CountOf(native->CommandMethods(), "SaveBaaSUser"), saves + 1);
}

TEST_F(SocialHalvernTest, ResetAnswersAndForgetsTheDeviceAccount) {
    // Asserted, not expected: without a linked account the final check would pass even if the
    // reset did nothing.
    ASSERT_EQ(SignInAndLink(), ErrorCode::NONE);
    ASSERT_TRUE(facade().IsLinkedHalvern());
    std::optional<ErrorCode> result;
    facade().ResetAccount([&](ErrorCode e) { result = e; });
    // The answer is there when ResetAccount() returns; no frames are pumped in between.
    EXPECT_EQ(result, ErrorCode::NONE);
    EXPECT_EQ(native->CommandMethods().back(), "ResetDeviceAccount");
    EXPECT_FALSE(facade().IsLinkedHalvern());
}

TEST_F(SocialHalvernTest, AnswersAfterTheFacadeIsGoneReachNobody) {
    SignIn();
    native->SetAnswering(false);
    bool called = false;
    facade().RetryAuthenticate([&](ErrorCode) { called = true; });
    // The id has to be taken while the request is open, since the answer is sent after the facade
    // is gone.
    const std::string id = LastCallbackId();
    SocialHalvern::ResetForTests();
    // A complete, successful answer to the old id. It must be dropped, because the callback
    // belongs to a facade that no longer exists.
    Send(id, Json::array({native->UserJson(native->account), nullptr}));
    EXPECT_FALSE(called);
    // The SDK no longer reaches the old facade's events either.
    native->RaiseEvent("onBaaSAuthError",
                       Json::array({platform::KestraNativeStandIn::ErrorJson("NETWORK_ERROR", 0, "x")}));
    Settle();
    // Asks GetInstance() and not facade(), which goes through Inst(). Null here also shows that
    // the late answer and the event didn't bring a facade back.
    EXPECT_FALSE(SocialHalvern::GetInstance());
}

TEST_F(SocialHalvernTest, NoSecretReachesTheLog) {
    // Fills in the avatar data as well, so that the account handled during the link carries all
    // its parts.
    native->platformAccount->avvo = Json{{"imageUriTemplate", "{imageOrigin}/{id}"}, {"avvoId", "A1"},
                                         {"imageOrigin", "https://img"}, {"etag", "e1"}};
    EXPECT_EQ(SignInAndLink(), ErrorCode::NONE);
    // Adds a failed re-authentication, so the entries checked below cover an error path besides
    // sign-in and linking.
    native->FailNext("RetryBaaSAuth", "KESTRA_ERROR", 401);
    bool done = false;
    facade().RetryAuthenticate([&](ErrorCode) { done = true; });
    PumpUntil([&] { return done; });
    facade().GetUserInfo();
    for (const auto& entry : engine::Debug::Entries()) {
        for (const char* secret : {"baas-id-token", "halvern-id-token", "access-token", "device-password",
                                   "player@example.invalid"}) {
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
        }
    }
}

}  // namespace
}  // namespace tavor
