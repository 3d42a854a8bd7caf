#include "sdk/kestra/BridgeMappers.h"

#include <gtest/gtest.h>

#include "sdk/kestra/KestraError.h"

namespace tavor::kestra {
namespace {

Json J(const char* text) { return Json::parse(text); }

Json Bundle() {
    return J(R"({"sku":"gem.100","price":120,"priceCode":"JPY","usdPrice":0.99,"displayPrice":"¥120",
                "virtualCurrencyName":"diamond","amount":100,"extraAmount":10})");
}

TEST(BridgeMappersTest, BundleNeedsEveryRequiredKeyAndKeepsMissingOptionalsEmpty) {
    VirtualCurrencyBundleBridgeMapper mapper;
    auto kept = mapper.FromDictionary(Bundle());
    ASSERT_TRUE(kept) << kept.Error().Describe();
    EXPECT_EQ(kept->SKU, "gem.100");
    EXPECT_EQ(kept->USDPrice, 0.99);
    EXPECT_EQ(kept->Amount, 100);
    EXPECT_EQ(kept->Title, std::nullopt);
    for (std::string_view key : VirtualCurrencyBundleBridgeMapper::MANDATORY_FIELDS) {
        Json without = Bundle();
        without.erase(std::string(key));
        auto r = mapper.FromDictionary(without);
        ASSERT_FALSE(r) << key;
        EXPECT_EQ(r.Error().code, ResultCode::NotFound);
        EXPECT_EQ(r.Error().field, key);
        Json nulled = Bundle();
        nulled[std::string(key)] = nullptr;
        EXPECT_FALSE(mapper.FromDictionary(nulled)) << key;
    }
}

TEST(BridgeMappersTest, BundlesGroupByMemberAndDropRecordsThatDoNotMap) {
    Json answer = Json::object();
    Json noExtra = Bundle();
    noExtra.erase("extraAmount");
    answer["a"] = Json::array({Bundle(), noExtra, 7, nullptr});
    answer["b"] = Json::array({noExtra});
    answer["c"] = "not a list";
    auto groups = VirtualCurrencyBundleBridgeMapper().FromCustomJson(answer);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups["a"].size(), 1u);
    EXPECT_TRUE(groups["b"].empty());
    EXPECT_TRUE(VirtualCurrencyBundleBridgeMapper().FromCustomJson(nullptr).empty());
}

TEST(BridgeMappersTest, NumbersTruncateTowardZeroAndOutOfRangeIsAnErrorNamingTheKey) {
    const std::pair<const char*, std::int32_t> cases[] = {{"3", 3}, {"3.9", 3}, {"-3.9", -3}, {"-0.5", 0},
                                                          {"2147483647", 2147483647}};
    for (const auto& [number, expected] : cases) {
        Json b = Bundle();
        b["amount"] = Json::parse(number);
        auto r = VirtualCurrencyBundleBridgeMapper().FromDictionary(b);
        ASSERT_TRUE(r) << number;
        EXPECT_EQ(r->Amount, expected) << number;
    }
    for (const char* bad : {"2147483648", "1e300", "18446744073709551615", "\"12\"", "true"}) {
        Json b = Bundle();
        b["amount"] = Json::parse(bad);
        auto r = VirtualCurrencyBundleBridgeMapper().FromDictionary(b);
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.Error().field, "amount") << bad;
    }
}

TEST(BridgeMappersTest, WalletNeedsPaidBalanceAndMapsItsSplit) {
    VirtualCurrencyWalletBridgeMapper mapper;
    Json wallets = J(R"({
        "w1": {"virtualCurrencyName":"diamond","totalBalance":120,"freeBalance":20,"paidBalance":{"ios":60.7,"android":40}},
        "w2": {"virtualCurrencyName":"coin","totalBalance":1,"freeBalance":1},
        "w3": {"virtualCurrencyName":"coin","totalBalance":1,"freeBalance":1,"paidBalance":null},
        "w4": {"virtualCurrencyName":"coin","totalBalance":1,"freeBalance":1,"paidBalance":{"x":"many"}},
        "w5": 12})");
    auto map = mapper.FromCustomJson(wallets);
    ASSERT_EQ(map.size(), 1u);
    const VirtualCurrencyWallet& w = map.at("w1");
    EXPECT_EQ(w.TotalBalance, 120);
    EXPECT_EQ(w.FreeBalance, 20);
    EXPECT_EQ(w.PaidBalance, (std::map<std::string, std::int32_t>{{"android", 40}, {"ios", 60}}));
    auto bad = mapper.FromDictionary(wallets["w4"]);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().field, "paidBalance.x");
}

TEST(BridgeMappersTest, BaasUserReadsGenderInquiryAndAccount) {
    BaasUserBridgeMapper mapper;
    auto user = mapper.FromDictionary(J(R"({"userId":"u1","gender":"FeMaLe","hasUnreadCsComment":true,
        "birthdayYear":2001.7,"createdAt":1700000000000,
        "halvernAccount":{"halvernAccountId":"h1","type":"child","gender":"male",
            "avvo":{"imageUriTemplate":"x","avvoId":"a"}}})"));
    ASSERT_TRUE(user) << user.Error().Describe();
    EXPECT_EQ(user->Gender, Gender::FEMALE);
    ASSERT_TRUE(user->InquiryStatus);
    EXPECT_TRUE(user->InquiryStatus->IsHavingUnreadComments);
    EXPECT_EQ(user->BirthdayYear, 2001);
    EXPECT_EQ(user->CreatedAt, 1700000000000);
    EXPECT_EQ(user->Nickname, std::nullopt);
    ASSERT_TRUE(user->HalvernAccount);
    EXPECT_EQ(user->HalvernAccount->Type, HalvernAccount::VexaType::CHILD);
    EXPECT_EQ(user->HalvernAccount->Gender, Gender::MALE);
    EXPECT_FALSE(user->HalvernAccount->Avvo);  // the avatar lacks two of its keys

    auto other = mapper.FromDictionary(J(R"({"gender":"woman"})"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Gender, Gender::UNKNOWN);
    EXPECT_FALSE(other->InquiryStatus);
    EXPECT_FALSE(other->HalvernAccount);

    const std::pair<const char*, const char*> faults[] = {
        {R"({"idToken":5})", "idToken"},
        {R"({"halvernAccount":{"type":"ADMIN"}})", "halvernAccount.type"},
        {R"({"halvernAccount":[1]})", "halvernAccount"},
        {R"({"personalAnalytics":"yes"})", "personalAnalytics"},
        {R"({"createdAt":1e40})", "createdAt"}};
    for (const auto& [text, field] : faults) {
        auto r = mapper.FromDictionary(J(text));
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.Error().field, field) << text;
        // The error names the key, never its value.
        EXPECT_EQ(r.Error().Describe().find("ADMIN"), std::string::npos);
    }
    EXPECT_FALSE(mapper.FromDictionary(nullptr));
}

TEST(BridgeMappersTest, AvatarDecodesItsDataAndRefusesBadBase64) {
    AvvoBridgeMapper mapper;
    Json avvo = J(R"({"imageUriTemplate":"{imageOrigin}/{id}.{format}?v={etag}","avvoId":"A1",
        "imageOrigin":"https://img","etag":"e1","favoriteColor":"skyBlue","coreData":"AQID"})");
    auto a = mapper.FromDictionary(avvo);
    ASSERT_TRUE(a) << a.Error().Describe();
    EXPECT_EQ(a->UrlTemplate, "imageOrigin}/id}.format}");
    EXPECT_EQ(a->CoreData, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(a->StoreData.empty());
    EXPECT_EQ(a->FavoriteColor, Avvo::AvvoColor::SKYBLUE);
    avvo["storeData"] = "@@";
    auto bad = mapper.FromDictionary(avvo);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().field, "storeData");
}

TEST(BridgeMappersTest, OtherUserProfanityAndMission) {
    auto other = OtherUserBridgeMapper().FromDictionary(J(R"({"userId":"u","halvernAccountAvvo":"pic"})"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Nickname, "");
    EXPECT_EQ(other->HalvernAccountNickname, "");
    EXPECT_FALSE(other->HalvernAccountAvvo);
    EXPECT_FALSE(OtherUserBridgeMapper().FromDictionary(J(R"({"nickname":"n"})")));

    ProfanityWordBridgeMapper words;
    const std::tuple<const char*, const char*, ProfanityWord::ProfanityDictionaryType,
                     ProfanityWord::ProfanityCheckStatus>
        cases[] = {{"common", "valid", ProfanityWord::ProfanityDictionaryType::COMMON,
                    ProfanityWord::ProfanityCheckStatus::VALID},
                   {"Common", "invalid", ProfanityWord::ProfanityDictionaryType::NICKNAME,
                    ProfanityWord::ProfanityCheckStatus::INVALID},
                   {"nickname", "VALID", ProfanityWord::ProfanityDictionaryType::NICKNAME,
                    ProfanityWord::ProfanityCheckStatus::UNCHECKED}};
    for (const auto& [dictionary, check, type, status] : cases) {
        Json w = {{"language", "en"}, {"text", "x"}, {"dictionaryType", dictionary}, {"checkStatus", check}};
        auto r = words.FromDictionary(w);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->DictionaryType, type) << dictionary;
        EXPECT_EQ(r->CheckStatus, status) << check;
    }

    auto mission = MissionStatusBridgeMapper().FromDictionary(J(R"({"missionId":"m","title":"t","pointAmount":5,
        "completed":false,"totalSteps":3,"limited":true,"limitEndsAt":99,"availableGifts":{"g":2.5}})"));
    ASSERT_TRUE(mission) << mission.Error().Describe();
    EXPECT_EQ(mission->MissionKey, std::nullopt);
    EXPECT_EQ(mission->AvailableGifts, (std::map<std::string, std::int64_t>{{"g", 2}}));
}

TEST(BridgeMappersTest, PurchaseSummariesAndTransactions) {
    VirtualCurrencyPurchasedSummaryBridgeMapper mapper;
    Json summary = J(R"({"virtualCurrencyName":"diamond","lifeTimePurchasedUSD":9.5,"lifeTimePurchasedAmount":900,
        "lifeTimePurchasesBySKU":{"s1":{"sku":"s1","count":2,"purchasedAmount":200,"purchasedUSD":2.0},
                                  "s2":{"sku":"s2"},"s3":5},
        "thisDayPurchasedUSD":0,"thisDayPurchasedAmount":0,"thisDayPurchasesBySKU":null,
        "thisMonthPurchasedUSD":1,"thisMonthPurchasedAmount":300,"thisMonthPurchasesBySKU":{}})");
    auto s = mapper.FromDictionary(summary);
    ASSERT_TRUE(s) << s.Error().Describe();
    EXPECT_EQ(s->ThisMonthPurchasedAmount, 300);
    ASSERT_EQ(s->LifeTimePurchasesBySKU.size(), 2u);
    EXPECT_EQ(s->LifeTimePurchasesBySKU.at("s1")->Count, 2);
    EXPECT_FALSE(s->LifeTimePurchasesBySKU.at("s2"));
    EXPECT_TRUE(s->ThisDayPurchasesBySKU.empty());
    summary.erase("thisMonthPurchasedAmount");
    auto missing = mapper.FromDictionary(summary);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().field, "thisMonthPurchasedAmount");

    VirtualCurrencyTransactionBridgeMapper tx;
    auto deferred = tx.FromDictionary(J(R"({"orderId":"o","sku":"s","state":"DEFERRED"})"));
    ASSERT_TRUE(deferred);
    EXPECT_EQ(deferred->State, VirtualCurrencyTransaction::VCState::DEFERRED);
    auto unknown = tx.FromDictionary(J(R"({"orderId":"o","sku":"s","state":"purchased"})"));
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.Error().field, "state");
    EXPECT_EQ(tx.FromList(J(R"([{"orderId":"o","sku":"s","state":"PURCHASED"},{"orderId":"o"},3])")).size(), 1u);
}

TEST(BridgeMappersTest, SubscriptionsReadDigitTextsAndAttributes) {
    auto p = SubscriptionProductMapper().FromDictionary(J(R"({"subscriptionId":"s","productId":"p","startsAt":1,
        "endsAt":2,"attributes":{"a":"x","b":3},"priceAmountMicros":"990000000"})"));
    ASSERT_TRUE(p) << p.Error().Describe();
    EXPECT_EQ(p->PriceAmountMicros, 990000000);
    EXPECT_EQ(p->Attributes, (std::map<std::string, std::string>{{"a", "x"}, {"b", "3"}}));
    auto bad = SubscriptionProductMapper().FromDictionary(J(R"({"subscriptionId":"s","productId":"p","startsAt":1,
        "endsAt":2,"priceAmountMicros":"99999999999999999999"})"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().field, "priceAmountMicros");
    auto purchase = SubscriptionPurchaseMapper().FromDictionary(J(R"({"subscriptionId":"s","productId":"p",
        "startsAt":1,"endsAt":2,"inFreeTrialPeriod":true})"));
    ASSERT_TRUE(purchase);
    EXPECT_TRUE(purchase->InFreeTrialPeriod);
}

TEST(KestraErrorTest, ReadsTypeCodeAndMessage) {
    using T = KestraError::KestraErrorType;
    const std::tuple<const char*, T, std::int32_t> cases[] = {
        {R"({"errorType":"USER_CANCEL","errorCode":404})", T::USER_CANCEL, 404},
        {R"({"errorType":"user_cancel","errorCode":1})", T::NETWORK_ERROR, 1},
        {R"({"errorCode":null})", T::NETWORK_ERROR, 0},
        {R"({"errorType":"MISMATCHED_VEXA_USER"})", T::MISMATCHED_VEXA_USER, 0},
        {R"({"errorType":"KESTRA_ERROR","errorCode":"409"})", T::KESTRA_ERROR, 409},
        {R"({"errorType":"PROCESS_CANCEL","errorCode":2.5})", T::PROCESS_CANCEL, 2},
        {R"({"errorType":"VEXA_EULA_UPDATE","errorCode":3.5})", T::VEXA_EULA_UPDATE, 4},
        {R"({"errorType":"INVALID_VEXA_TOKEN","errorCode":-400.6})", T::INVALID_VEXA_TOKEN, -401}};
    for (const auto& [text, type, code] : cases) {
        auto e = KestraErrorImpl::FromJson(J(text));
        ASSERT_TRUE(e) << text;
        EXPECT_EQ(e->ErrorType, type) << text;
        EXPECT_EQ(e->ErrorCode, code) << text;
    }
    auto withMessage = KestraErrorImpl::FromJson(J(R"({"errorType":"INVALID_VEXA_USER","errorMessage":"m"})"));
    ASSERT_TRUE(withMessage);
    EXPECT_EQ(withMessage->ErrorMessage, "m");
}

TEST(KestraErrorTest, UnreadableCodeIsAnErrorButStillAFailure) {
    for (const char* text : {R"({"errorCode":"four"})", R"({"errorCode":1e12})", R"({"errorCode":true})",
                             R"({"errorMessage":7})"}) {
        auto e = KestraErrorImpl::FromJson(J(text));
        ASSERT_FALSE(e) << text;
        EXPECT_FALSE(e.Error().field.empty()) << text;
        const KestraErrorImpl fault = KestraErrorImpl::FromJsonOrFault(J(text));
        EXPECT_EQ(fault.ErrorType, KestraError::KestraErrorType::NETWORK_ERROR);
        EXPECT_TRUE(fault.ErrorMessage.has_value());
    }
    EXPECT_FALSE(KestraErrorImpl::FromJson(J("[1]")));
}

}  // namespace
}  // namespace tavor::kestra
