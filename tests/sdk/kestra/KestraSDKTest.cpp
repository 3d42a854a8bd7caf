#include "sdk/kestra/KestraSDK.h"

#include <gtest/gtest.h>

#include "sdk/kestra/KestraTestSupport.h"

namespace tavor::kestra {
namespace {

class KestraSDKTest : public KestraFixture {
protected:
    void SetUp() override {
        KestraFixture::SetUp();
        native->SetAnswering(true);
        native->store.bundles = {
            {"diamond", "gem.100", "100 gems", 120, "JPY", 0.99, "¥120", "diamond", 100, 0, ""},
            {"diamond", "gem.500", "500 gems", 600, "JPY", 4.99, "¥600", "diamond", 500, 50, ""},
            {"coin", "coin.1", "coins", 100, "JPY", 0.99, "¥100", "coin", 10, 0, ""}};
        native->store.wallets["diamond"] = {20, {{"stand-in", 100}}};
    }
    // Runs frames until the flag is set; fails loudly after a bound.
    void PumpUntil(const bool& done) {
        ASSERT_TRUE(engine::Engine::Instance().RunUntil([&] { return done; }, 10));
    }
};

TEST_F(KestraSDKTest, InitSignsInAndRaisesTheUserThroughTheFramePump) {
    auto handler = std::make_shared<RecordingHandler>();
    KestraSDK::Init(handler);
    EXPECT_TRUE(handler->events.empty());  // nothing inside the call
    ASSERT_TRUE(engine::Engine::Instance().RunUntil([&] { return handler->events.size() == 2; }, 10));
    EXPECT_EQ(handler->events, (std::vector<std::string>{"start", "update"}));
    const auto user = KestraSDK::GetCurrentBaaSUser();
    EXPECT_EQ(user->UserId, "baas-user-1");
    EXPECT_EQ(user->IdToken, "baas-id-token");
    EXPECT_FALSE(user->HalvernAccount);
    // The sign-in left no token in the log.
    for (const auto& e : engine::Debug::Entries()) {
        EXPECT_EQ(e.text.find("token"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("device-password"), std::string::npos) << e.text;
    }
}

TEST_F(KestraSDKTest, SaveSendsTheRecordsOwnValues) {
    auto user = KestraSDK::GetCurrentBaaSUser();
    bool done = false;
    user->Save([&](KestraErrorResult e) {
        EXPECT_FALSE(e);
        done = true;
    });
    EXPECT_EQ(native->Commands().back().dump(),
              R"({"method":"SaveBaaSUser","params":[null,null,"unknown",0,0,0],"callback":"0"})");
    PumpUntil(done);
    user->Nickname = "Mika";
    user->Gender = Gender::FEMALE;
    user->BirthdayYear = 2010;
    user->BirthdayMonth = 2;
    user->BirthdayDay = 28;
    done = false;
    user->Save([&](KestraErrorResult) { done = true; });
    EXPECT_EQ(native->Commands().back()["params"].dump(), R"(["Mika",null,"female",2010,2,28])");
    PumpUntil(done);
    EXPECT_EQ(native->account.nickname, "Mika");
    EXPECT_EQ(KestraSDK::GetCurrentBaaSUser()->Gender, Gender::FEMALE);
}

TEST_F(KestraSDKTest, LinkWithoutAnIdAnswersAtOnceWithoutSending) {
    KestraErrorResult error;
    auto empty = std::make_shared<HalvernAccount>();
    empty->HalvernAccountId = "";
    for (const auto& account : {std::shared_ptr<HalvernAccount>(), empty}) {
        error.reset();
        KestraSDK::GetCurrentBaaSUser()->LinkHalvernAccount(account, [&](KestraErrorResult e) { error = e; });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ErrorType, KestraError::KestraErrorType::KESTRA_ERROR);
        EXPECT_EQ(error->ErrorCode, 400);
        EXPECT_EQ(error->ErrorMessage, "halvernAccount parameter is invalid");
    }
    EXPECT_TRUE(native->Commands().empty());
}

TEST_F(KestraSDKTest, LinkAndSwitchThroughTheStandIn) {
    bool done = false;
    KestraErrorResult error;
    auto account = std::make_shared<HalvernAccount>();
    account->HalvernAccountId = "halvern-1";
    KestraSDK::GetCurrentBaaSUser()->LinkHalvernAccount(account, [&](KestraErrorResult e) {
        error = e;
        done = true;
    });
    PumpUntil(done);
    EXPECT_FALSE(error);
    ASSERT_TRUE(KestraSDK::GetCurrentBaaSUser()->HalvernAccount);
    EXPECT_EQ(KestraSDK::GetCurrentHalvernAccount()->Email, "player@example.invalid");

    // The account is held by another user on the server: a switch signs in as it.
    platform::KestraNativeStandIn::Account other;
    other.userId = "baas-user-2";
    native->otherUsers[other.userId] = other;
    native->platformAccount->linkedUserId = other.userId;
    done = false;
    std::optional<std::string> oldId, newId;
    KestraSDK::GetCurrentBaaSUser()->SwitchByHalvernAccount({"openid"}, {}, [&](auto o, auto n, auto, auto e) {
        oldId = o;
        newId = n;
        error = e;
        done = true;
    });
    PumpUntil(done);
    EXPECT_FALSE(error);
    EXPECT_EQ(oldId, "baas-user-1");
    EXPECT_EQ(newId, "baas-user-2");
    EXPECT_EQ(KestraSDK::GetCurrentBaaSUser()->UserId, "baas-user-2");
}

TEST_F(KestraSDKTest, ResetDeviceAccountKeepsOnlyTheConsentTimes) {
    auto user = KestraSDK::GetCurrentBaaSUser();
    user->UserId = "u";
    user->IdToken = "t";
    user->PersonalAnalytics = true;
    user->PersonalAnalyticsUpdatedAt = 11;
    user->PersonalNotificationUpdatedAt = 22;
    user->HalvernAccount = KestraSDK::GetCurrentHalvernAccount();
    KestraSDK::GetCurrentHalvernAccount()->Email = "e";
    KestraSDK::GetCurrentHalvernAccount()->Type = HalvernAccount::VexaType::CHILD;
    KestraSDK::ResetDeviceAccount();
    EXPECT_EQ(user->UserId, std::nullopt);
    EXPECT_EQ(user->IdToken, std::nullopt);
    EXPECT_FALSE(user->PersonalAnalytics);
    EXPECT_FALSE(user->HalvernAccount);
    EXPECT_EQ(user->PersonalAnalyticsUpdatedAt, 11);
    EXPECT_EQ(user->PersonalNotificationUpdatedAt, 22);
    EXPECT_EQ(*KestraSDK::GetCurrentHalvernAccount(), HalvernAccount());
    EXPECT_EQ(native->CommandMethods(), (std::vector<std::string>{"ResetDeviceAccount"}));
}

TEST_F(KestraSDKTest, StoreListsBuysRecoversAndSums) {
    bool done = false;
    std::optional<VirtualCurrencyBundle::BundleMap> bundles;
    VirtualCurrencyBundle::GetAll([&](auto b, auto) {
        bundles = std::move(b);
        done = true;
    });
    PumpUntil(done);
    ASSERT_TRUE(bundles);
    ASSERT_EQ(bundles->size(), 2u);
    ASSERT_EQ(bundles->at("diamond").size(), 2u);
    const VirtualCurrencyBundle gems = bundles->at("diamond")[1];
    EXPECT_EQ(gems.ExtraAmount, 50);

    done = false;
    std::optional<WalletMap> wallets;
    gems.Purchase([&](auto w, KestraErrorResult e) {
        EXPECT_FALSE(e);
        wallets = std::move(w);
        done = true;
    });
    EXPECT_EQ(native->Commands().back()["params"].dump(), R"(["diamond","gem.500",null])");
    PumpUntil(done);
    ASSERT_TRUE(wallets);
    EXPECT_EQ(wallets->at("diamond").TotalBalance, 670);
    EXPECT_EQ(wallets->at("diamond").FreeBalance, 70);

    native->store.unprocessed = {{"order-7", "gem.100", "PURCHASED"}, {"order-8", "gem.100", "DEFERRED"}};
    done = false;
    std::optional<std::vector<VirtualCurrencyTransaction>> pending;
    VirtualCurrencyBundle::CheckUnprocessedPurchase([&](auto t, auto) {
        pending = std::move(t);
        done = true;
    });
    PumpUntil(done);
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 2u);
    EXPECT_EQ((*pending)[1].State, VirtualCurrencyTransaction::VCState::DEFERRED);

    done = false;
    VirtualCurrencyBundle::RecoverPurchased([&](auto w, auto) {
        wallets = std::move(w);
        done = true;
    });
    PumpUntil(done);
    EXPECT_EQ(wallets->at("diamond").TotalBalance, 770);
    EXPECT_EQ(native->store.unprocessed.size(), 1u);

    done = false;
    std::optional<VirtualCurrencyPurchasedSummary::SummaryMap> sums;
    VirtualCurrencyPurchasedSummary::GetAllCache(540, [&](auto s, auto) {
        sums = std::move(s);
        done = true;
    });
    EXPECT_EQ(native->Commands().back()["params"].dump(), "[540]");
    PumpUntil(done);
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums->at("diamond").ThisMonthPurchasedAmount, 600);
}

TEST_F(KestraSDKTest, ScriptedFailuresAndHeldAnswers) {
    native->FailNext("VirtualCurrencyWalletGetAll", "USER_CANCEL", 7);
    bool done = false;
    KestraErrorResult error;
    std::optional<WalletMap> wallets;
    VirtualCurrencyWallet::GetAll([&](auto w, auto e) {
        wallets = std::move(w);
        error = e;
        done = true;
    });
    PumpUntil(done);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorType, KestraError::KestraErrorType::USER_CANCEL);
    EXPECT_EQ(error->ErrorCode, 7);
    EXPECT_FALSE(wallets);

    native->Hold("InquiryStatusCheck");
    done = false;
    InquiryStatus::Check([&](auto, auto) { done = true; });
    engine::Engine::Instance().RunFrames(3);
    EXPECT_FALSE(done);
    native->Release("InquiryStatusCheck");
    PumpUntil(done);
}

TEST_F(KestraSDKTest, GettersReachTheNativeHalf) {
    EXPECT_EQ(KestraSDK::GetTimeZone(), "Asia/Tokyo");
    EXPECT_EQ(KestraSDK::GetTimeZoneOffsetMin(), 540);
    EXPECT_TRUE(KestraSDK::IsSandbox());
    KestraSDK::SetReadTimeout(12);
    EXPECT_EQ(KestraSDK::GetReadTimeout(), 12);
    KestraSDK::SetLanguage("en");
    EXPECT_EQ(KestraSDK::GetLanguage(), "en");
    EXPECT_THROW(KestraSDK::SetLanguage(std::nullopt), std::invalid_argument);
    EXPECT_EQ(native->Calls().back().method, "getLanguage");
}

TEST_F(KestraSDKTest, OffAPhoneTheSdkIsInert) {
    platform::PlatformUtil::SetCurrent(platform::PhonePlatform::None);
    auto handler = std::make_shared<RecordingHandler>();
    KestraSDK::Init(handler);
    int calls = 0;
    KestraSDK::RetryBaaSAuth([&](auto, auto) { ++calls; });
    KestraSDK::RefreshReceipt([&](auto) { ++calls; });
    VirtualCurrencyWallet::GetAll([&](auto, auto) { ++calls; });
    EXPECT_EQ(KestraSDK::GetCurrentBaaSUser(), nullptr);
    EXPECT_EQ(KestraSDK::GetTimeZone(), std::nullopt);
    EXPECT_EQ(KestraSDK::GetTotalRequestDataSize(), 0);
    EXPECT_FALSE(KestraSDK::IsSandbox());
    native->RaiseEvent("onbaasauthstart");
    engine::Engine::Instance().RunFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(handler->events.empty());
    EXPECT_TRUE(native->Calls().empty());
    EXPECT_NE(engine::FindObjectOfType<KestraSDK>(), nullptr);

    // Android-only operations do not run on iOS.
    platform::PlatformUtil::SetCurrent(platform::PhonePlatform::IOS);
    KestraSDK::AuthorizeByHalvernAccount2({}, {}, nullptr);
    KestraSDK::AuthorizeByHalvernAccount({}, {}, nullptr);
    EXPECT_EQ(native->CommandMethods(), (std::vector<std::string>{"AuthorizeByHalvernAccount"}));
}

}  // namespace
}  // namespace tavor::kestra
