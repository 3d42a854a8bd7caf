#include "sdk/kestra/NativeBridgeImpl.h"

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "sdk/kestra/KestraTestSupport.h"

namespace tavor::kestra {
namespace {

using NativeBridgeImplTest = KestraFixture;

TEST_F(NativeBridgeImplTest, EighthCommandCarriesIdSevenAndItsAnswerIsTakenOnce) {
    for (int i = 0; i < 6; ++i) bridge().VirtualCurrencyWalletGetAll(nullptr);
    bridge().ResetDeviceAccount();  // awaits no answer, still takes an id
    int calls = 0;
    std::optional<InquiryStatus> got;
    KestraErrorResult gotError = KestraError{};
    InquiryStatus::Check([&](std::optional<InquiryStatus> status, KestraErrorResult error) {
        ++calls;
        got = status;
        gotError = error;
    });
    EXPECT_EQ(native->Commands().front().dump(), R"({"method":"VirtualCurrencyWalletGetAll","params":[],"callback":"0"})");
    EXPECT_EQ(native->Commands()[6].dump(), R"({"method":"ResetDeviceAccount","params":[],"callback":"6"})");
    EXPECT_EQ(LastCommandText(), R"({"method":"InquiryStatusCheck","params":[],"callback":"7"})");

    Send("7", Json::array({Json{{"hasUnreadCsComment", true}}, nullptr}));
    Send("7", Json::array({Json{{"hasUnreadCsComment", false}}, nullptr}));
    Send("99", Json::array({nullptr, nullptr}));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->IsHavingUnreadComments);
    EXPECT_FALSE(gotError);
    EXPECT_FALSE(NativeBridgeImpl::CurrentBaasUser()->InquiryStatus);  // the user's own is untouched
}

TEST_F(NativeBridgeImplTest, AnswerPositionsGiveResultErrorBothOrNeither) {
    struct Case {
        const char* name;
        Json params;
        bool result;
        bool error;
    };
    const Json wallets = Json::parse(
        R"({"w":{"virtualCurrencyName":"d","totalBalance":1,"freeBalance":1,"paidBalance":{}}})");
    const Json error = Json{{"errorType", "USER_CANCEL"}, {"errorCode", 0}};
    const Case cases[] = {{"error only", Json::array({nullptr, error}), false, true},
                          {"result only", Json::array({wallets, nullptr}), true, false},
                          {"neither", Json::array({nullptr, nullptr}), false, false},
                          {"too short", Json::array({wallets}), false, true},
                          {"wrong kind", Json::array({"wallets", nullptr}), false, true},
                          {"no params", nullptr, false, true}};
    for (const Case& c : cases) {
        bool called = false;
        std::optional<WalletMap> result;
        KestraErrorResult err;
        VirtualCurrencyWallet::GetAll([&](std::optional<WalletMap> w, KestraErrorResult e) {
            called = true;
            result = std::move(w);
            err = e;
        });
        Send(LastCallbackId(), c.params);
        ASSERT_TRUE(called) << c.name;
        EXPECT_EQ(result.has_value(), c.result) << c.name;
        EXPECT_EQ(err.has_value(), c.error) << c.name;
        if (c.result) {
            EXPECT_EQ(result->at("w").TotalBalance, 1);
        }
    }
}

TEST_F(NativeBridgeImplTest, EventsMatchInAnyCaseAndIdsOnlyExactly) {
    auto handler = std::make_shared<RecordingHandler>();
    bridge().Init(handler, false);
    native->RaiseEvent("OnBaaSAuthStart");
    native->RaiseEvent("ONVIRTUALCURRENCYHASPENDINGPURCHASE");
    native->RaiseEvent("onPendingSwitchByHalvernAccount2");
    Pump();
    EXPECT_EQ(handler->events, (std::vector<std::string>{"start", "pending", "pendingSwitch"}));

    int calls = 0;
    KestraSDK::RefreshReceipt([&](KestraErrorResult e) { calls += e ? 100 : 1; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(native->Commands().empty());  // no native round trip

    bridge().ExecuteCommand("Custom", [&](const NativeBridgeImpl::Params&) { ++calls; }, Json::array());
    Send(" 0", Json::array());
    Send("00", Json::array());
    EXPECT_EQ(calls, 1);
    Send("0", Json::array());
    EXPECT_EQ(calls, 2);
}

TEST_F(NativeBridgeImplTest, AuthUpdateRewritesTheUserInPlace) {
    auto handler = std::make_shared<RecordingHandler>();
    bridge().Init(handler, true);
    EXPECT_EQ(native->Calls().back().method, "init");
    const std::shared_ptr<BaaSUser> kept = KestraSDK::GetCurrentBaaSUser();
    native->RaiseEvent("onBaaSAuthUpdate", Json::array({Json::parse(R"({"userId":"u1","nickname":"Nick",
        "halvernAccount":{"halvernAccountId":"h1","nickname":"Acc"}})")}));
    Pump();
    ASSERT_EQ(handler->events, (std::vector<std::string>{"update"}));
    EXPECT_EQ(handler->lastUser, kept);
    EXPECT_EQ(kept->Nickname, "Nick");
    ASSERT_EQ(kept->HalvernAccount, NativeBridgeImpl::CurrentHalvernAccount());
    EXPECT_EQ(kept->HalvernAccount->HalvernAccountId, "h1");

    // No account and no nickname: unlinked, nickname cleared, account kept.
    native->RaiseEvent("onbaasauthupdate", Json::array({Json{{"userId", "u1"}}}));
    Pump();
    EXPECT_EQ(KestraSDK::GetCurrentBaaSUser(), kept);
    EXPECT_FALSE(kept->HalvernAccount);
    EXPECT_EQ(kept->Nickname, std::nullopt);
    EXPECT_EQ(NativeBridgeImpl::CurrentHalvernAccount()->Nickname, "Acc");

    // Updates happen without a handler too.
    handler.reset();
    native->RaiseEvent("onbaasauthupdate", Json::array({Json{{"userId", "u2"}}}));
    Pump();
    EXPECT_EQ(kept->UserId, "u2");
}

TEST_F(NativeBridgeImplTest, UnreadableUserUpdateIsReportedAsAuthErrorAndChangesNothing) {
    auto handler = std::make_shared<RecordingHandler>();
    bridge().Init(handler, false);
    NativeBridgeImpl::CurrentBaasUser()->UserId = "before";
    native->RaiseEvent("onbaasauthupdate", Json::array({Json{{"userId", 12}}}));
    native->RaiseEvent("onbaasautherror", Json::array());
    Pump();
    EXPECT_EQ(NativeBridgeImpl::CurrentBaasUser()->UserId, "before");
    ASSERT_EQ(handler->events, (std::vector<std::string>{"authError", "authError"}));
    EXPECT_EQ(handler->errors[0].ErrorType, KestraError::KestraErrorType::NETWORK_ERROR);
    EXPECT_NE(handler->errors[0].ErrorMessage->find("userId"), std::string::npos);
}

TEST_F(NativeBridgeImplTest, LinkPointsTheUserAtTheAccountAuthorizeDoesNot) {
    const Json account = Json{{"halvernAccountId", "h9"}, {"type", "GENERAL"}};
    auto link = std::make_shared<HalvernAccount>();
    link->HalvernAccountId = "h9";
    KestraErrorResult linkError = KestraError{};
    NativeBridgeImpl::CurrentBaasUser()->LinkHalvernAccount(link, [&](KestraErrorResult e) { linkError = e; });
    EXPECT_EQ(LastCommandText(), R"({"method":"LinkHalvernAccount","params":["h9"],"callback":"0"})");
    Send("0", Json::array({account, nullptr}));
    EXPECT_FALSE(linkError);
    EXPECT_EQ(NativeBridgeImpl::CurrentBaasUser()->HalvernAccount, NativeBridgeImpl::CurrentHalvernAccount());

    NativeBridgeImpl::CurrentBaasUser()->HalvernAccount = nullptr;
    std::shared_ptr<HalvernAccount> got;
    KestraSDK::AuthorizeByHalvernAccount({"openid", "profile"}, {{"k", "v"}},
                                         [&](std::shared_ptr<HalvernAccount> a, KestraErrorResult) { got = a; });
    EXPECT_EQ(LastCommandText(),
              R"({"method":"AuthorizeByHalvernAccount","params":[["openid","profile"]],"callback":"1"})");
    Send("1", Json::array({Json{{"halvernAccountId", "h10"}}, nullptr}));
    EXPECT_EQ(got, NativeBridgeImpl::CurrentHalvernAccount());
    EXPECT_EQ(got->HalvernAccountId, "h10");
    EXPECT_EQ(got->Type, HalvernAccount::VexaType::UNKNOWN);
    EXPECT_FALSE(NativeBridgeImpl::CurrentBaasUser()->HalvernAccount);
}

TEST_F(NativeBridgeImplTest, SwitchPassesIdsAndUpdatesBothRecords) {
    std::optional<std::string> oldId, newId;
    std::shared_ptr<HalvernAccount> account;
    KestraErrorResult error = KestraError{};
    NativeBridgeImpl::CurrentBaasUser()->SwitchByHalvernAccount(
        {"openid"}, {}, [&](auto o, auto n, auto a, auto e) {
            oldId = o;
            newId = n;
            account = a;
            error = e;
        });
    Send("0", Json::array({"old", nullptr, Json{{"userId", "new"}}, Json{{"halvernAccountId", "h"}}, nullptr}));
    EXPECT_EQ(oldId, "old");
    EXPECT_EQ(newId, std::nullopt);
    EXPECT_EQ(account, NativeBridgeImpl::CurrentHalvernAccount());
    EXPECT_EQ(NativeBridgeImpl::CurrentBaasUser()->UserId, "new");
    EXPECT_FALSE(error);
}

class RecordingPointProgram : public PointProgramService::IEventCallback {
public:
    std::vector<std::string> seen;
    void OnAppeared(PointProgramService&) override { seen.push_back("appeared"); }
    void OnHide(PointProgramService&) override { seen.push_back("hide"); }
    void OnHalvernAccountLogin(PointProgramService&) override { seen.push_back("login"); }
    void OnDismiss(KestraErrorResult error) override { seen.push_back(error ? "dismiss error" : "dismiss"); }
};

TEST_F(NativeBridgeImplTest, PointProgramDismissClearsTheService) {
    auto callback = std::make_shared<RecordingPointProgram>();
    bridge().SetPointProgramService(std::make_shared<PointProgramService>(), callback);
    native->RaiseEvent("pointProgramServiceOnAppeared");
    native->RaiseEvent("pointprogramserviceondismiss", Json::array({nullptr}));
    native->RaiseEvent("pointprogramserviceonhide");
    Pump();
    EXPECT_EQ(callback->seen, (std::vector<std::string>{"appeared", "dismiss"}));
    EXPECT_FALSE(bridge().HasPointProgramService());
}

TEST_F(NativeBridgeImplTest, BadMessagesAreDroppedAndNoSecretIsLogged) {
    int calls = 0;
    KestraSDK::RetryBaaSAuth([&](std::shared_ptr<BaaSUser>, KestraErrorResult) { ++calls; });
    const std::string secret = "SECRET-id-token-123";
    const std::string messages[] = {
        "{\"callback\":\"0\",\"params\":[{\"idToken\":\"" + secret + "\"",  // cut off
        "[\"" + secret + "\"]",
        "{\"params\":[\"" + secret + "\"]}",
        "{\"callback\":0,\"params\":[]}",
        "{\"callback\":\"0\",\"params\":{\"idToken\":\"" + secret + "\"}}",
        "\xff\xfe",
    };
    for (const std::string& m : messages) platform::NativeMessages::Post("KestraSDK", "NativeBridgeCallback", m);
    Pump();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bridge().PendingCallbackCount(), 1u);
    // A readable answer whose user carries an unreadable field reaches the
    // caller as an error; the token is in no log entry.
    Send("0", Json::array({Json{{"idToken", secret}, {"createdAt", "soon"}}, nullptr}));
    EXPECT_EQ(calls, 1);
    const auto entries = engine::Debug::Entries();
    EXPECT_GE(entries.size(), 6u);
    for (const auto& e : entries) EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    EXPECT_EQ(NativeBridgeImpl::CurrentBaasUser()->IdToken, std::nullopt);
}

}  // namespace
}  // namespace tavor::kestra
