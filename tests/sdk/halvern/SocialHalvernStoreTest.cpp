#include <gtest/gtest.h>

#include "sdk/halvern/HalvernTestSupport.h"
#include "sdk/halvern/SocialHalvern.h"

namespace tavor {
namespace {

using kestra::KestraError;
using Type = KestraError::KestraErrorType;
using Json = platform::KestraNativeStandIn::Json;
using Stand = platform::KestraNativeStandIn;

// The type has to be looked at before the code: 404 means a missing receipt under PROCESS_CANCEL,
// a plain user cancel under USER_CANCEL and a bad currency configuration under KESTRA_ERROR. The
// account-side table gives other answers for the same errors, so the two conversions can't be
// merged.
TEST(SocialHalvernStoreErrorTable, StoreSideConversionRowByRow) {
    constexpr auto E = SdkError;
    const std::vector<ErrorRow> rows = {
        {std::nullopt, ErrorCode::NONE},
        {E(Type::PROCESS_CANCEL, 404), ErrorCode::VRK_RECEIPT_NOT_EXIST},
        {E(Type::PROCESS_CANCEL, -1), ErrorCode::PURCHASE_PROCESS_CANCELED},
        {E(Type::USER_CANCEL, 404), ErrorCode::PURCHASE_USER_CANCELED},
        {E(Type::NETWORK_ERROR, 0), ErrorCode::VRK_NETWORK_ERROR},
        {E(Type::KESTRA_ERROR, 400), ErrorCode::VRK_INVALID_RECEIPT},
        {E(Type::KESTRA_ERROR, 401), ErrorCode::VRK_NOT_AUTHENTICATED},
        {E(Type::KESTRA_ERROR, 402), ErrorCode::VRK_IAP_SERVER_ERROR},
        {E(Type::KESTRA_ERROR, 403), ErrorCode::VRK_UNAVAILABLE_VC_PURCHASE},
        {E(Type::KESTRA_ERROR, 404), ErrorCode::VRK_INCORRECT_VC_CONFIG},
        {E(Type::KESTRA_ERROR, 405), ErrorCode::VRK_VCM_ERROR},
        {E(Type::KESTRA_ERROR, 406), ErrorCode::IAP_ERROR},
        {E(Type::KESTRA_ERROR, 407), ErrorCode::VRK_WAIT_CHILDREN_APPLE_ACCOUNT_APPROVAL},
        {E(Type::KESTRA_ERROR, 409), ErrorCode::VRK_VCM_ERROR},
        {E(Type::INVALID_VEXA_TOKEN, 401), ErrorCode::VRK_VCM_ERROR},
        {E(Type::VEXA_EULA_UPDATE, 0), ErrorCode::VRK_VCM_ERROR},
        {E(Type::INVALID_VEXA_USER, 400), ErrorCode::VRK_VCM_ERROR},
        {E(Type::MISMATCHED_VEXA_USER, 0), ErrorCode::VRK_VCM_ERROR},
    };
    ExpectConversions(&SocialHalvern::ConvertPurchaseErrorCode, rows);
}

// A scripted failure of one command (none: success), the answer and the
// phase after it.
struct PhaseRow {
    // Null means success: no failure is queued and failCode goes unused.
    const char* failType;
    int failCode;
    ErrorCode expected;
    // What PurchasePhase() must return once the callback has been answered.
    EPurchasePhase phase;
};

class SocialHalvernStoreTest : public HalvernFixture {
protected:
    void SetUp() override {
        HalvernFixture::SetUp();
        // The product test reads the second row back as amount 500, extra amount 50, USD price
        // 4.99 and attribute "best". The purchase test expects the same 4.99 as its revenue, so a
        // new price here changes both.
        native->store.bundles = {
            {"diamond", "gem.100", "100 gems", 120, "JPY", 0.99, "¥120", "diamond", 100, 0, ""},
            {"diamond", "gem.500", "500 gems", 600, "JPY", 4.99, "¥600", "diamond", 500, 50, "best"},
        };
        // 20 free and 100 paid units, which the facade reports as a total of 120. The paid part is
        // keyed by the name that GetMarket() returns.
        native->store.wallets["diamond"] = {20, {{"stand-in", 100}}};
        // Signing in doesn't load the products; a test that needs them calls LoadProducts().
        SignIn();
    }
    void LoadProducts() {
        facade().LoadMarketProductList();
        // The callback of LoadMarketProductList is a fallback for failures, so the loading flag is
        // what gets polled. It drops after a failed load too, so the end of this wait doesn't
        // prove that the table was filled.
        PumpUntil([&] { return !facade().IsLoadingVCMProducts(); });
    }
    ErrorCode Buy(const std::string& sku) {
        std::optional<ErrorCode> result;
        facade().Purchase(sku, [&](ErrorCode e) { result = e; });
        // A refused purchase answers inside Purchase() itself, and then no frames are run. If no
        // answer comes at all, the failed assertion leaves just PumpUntil, and the method goes on
        // to return UNKNOWN.
        if (!result) PumpUntil([&] { return result.has_value(); });
        return result.value_or(ErrorCode::UNKNOWN);
    }
    std::size_t Count(const std::string& method) const {
        // Takes in all commands recorded so far, so successive checks in a test see a running
        // total and not the number since the last check.
        const auto methods = native->CommandMethods();
        return static_cast<std::size_t>(std::count(methods.begin(), methods.end(), method));
    }
};

TEST_F(SocialHalvernStoreTest, ProductTableBySkuAndItsCurrency) {
    // Before the first load the currency is an empty string and not an error.
    EXPECT_EQ(facade().GetMarketCurrencyCode(), "");
    EXPECT_FALSE(facade().ExistVCMProduct("gem.100"));
    LoadProducts();
    EXPECT_TRUE(facade().ExistVCMProduct("gem.500"));
    EXPECT_EQ(facade().GetMarketCurrencyCode(), "JPY");
    const auto product = facade().GetVCMProduct("gem.500");
    ASSERT_TRUE(product);
    EXPECT_EQ(product->Amount, 500);
    EXPECT_EQ(product->ExtraAmount, 50);
    EXPECT_EQ(product->CurrencyCode, "JPY");
    EXPECT_EQ(product->CustomAttribute, "best");
    EXPECT_DOUBLE_EQ(product->USDPrice, 4.99);
    EXPECT_EQ(facade().GetMarket(), "stand-in");

    // A failed reload keeps the table.
    native->FailNext("VirtualCurrencyBundleGetAll", "NETWORK_ERROR", 0);
    // Set by the fallback, which runs when the load fails; waiting on it also makes sure that the
    // failure has been handled before the table and the log are checked.
    bool fellBack = false;
    facade().LoadMarketProductList([&] { fellBack = true; });
    PumpUntil([&] { return fellBack; });
    EXPECT_TRUE(facade().ExistVCMProduct("gem.100"));
    // Looks at the last log entry, so anything logged after this message would break the check.
    EXPECT_EQ(engine::Debug::Entries().back().text, "Failed to load VCM products(VrkNetworkError)");
}

TEST_F(SocialHalvernStoreTest, MissingProductOnAnEmptyTableStartsALoad) {
    // The lookup returns nothing at once but sends a load on the way, so a caller has to ask again
    // later. With a filled table an unknown sku is simply missing: the count stays at 1 after
    // asking for gem.999.
    EXPECT_FALSE(facade().GetVCMProduct("gem.100"));
    EXPECT_EQ(Count("VirtualCurrencyBundleGetAll"), 1u);
    PumpUntil([&] { return facade().ExistVCMProduct("gem.100"); });
    EXPECT_FALSE(facade().GetVCMProduct("gem.999"));
    EXPECT_EQ(Count("VirtualCurrencyBundleGetAll"), 1u);
}

TEST_F(SocialHalvernStoreTest, OverlappingLoadsShareOneAnswerAndEveryFallbackRuns) {
    // Holding the answer keeps the first load open while the other two calls come in. Without it
    // they might find the load finished and send commands of their own.
    native->Hold("VirtualCurrencyBundleGetAll");
    native->FailNext("VirtualCurrencyBundleGetAll", "KESTRA_ERROR", 404);
    int fallbacks = 0;
    facade().LoadMarketProductList([&] { ++fallbacks; });
    facade().LoadMarketProductList([&] { ++fallbacks; });
    facade().LoadMarketProductList();
    EXPECT_EQ(Count("VirtualCurrencyBundleGetAll"), 1u);
    native->Release("VirtualCurrencyBundleGetAll");
    PumpUntil([&] { return !facade().IsLoadingVCMProducts(); });
    // Three calls but two fallbacks, since the third call passed none. Both run on the one failed
    // answer.
    EXPECT_EQ(fallbacks, 2);
}

TEST_F(SocialHalvernStoreTest, PurchasePhasesAndAnswers) {
    double revenue = 0;
    // The sink is called with the USD price of a purchase that succeeded.
    facade().SetPurchaseEventSink([&](double usd) { revenue += usd; });
    // Not in the table: refused at once, nothing sent, phase untouched.
    EXPECT_EQ(Buy("gem.100"), ErrorCode::PRODUCT_NOT_FOUND);
    EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::None);
    EXPECT_EQ(Count("VirtualCurrencyBundlePurchase"), 0u);

    LoadProducts();
    // The success row comes last because it leaves the phase at KestraPurchase, which the checks
    // after the loop start from.
    const std::vector<PhaseRow> rows = {
        {"USER_CANCEL", 0, ErrorCode::PURCHASE_USER_CANCELED, EPurchasePhase::None},
        {"PROCESS_CANCEL", 1, ErrorCode::PURCHASE_PROCESS_CANCELED, EPurchasePhase::None},
        {"KESTRA_ERROR", 407, ErrorCode::VRK_WAIT_CHILDREN_APPLE_ACCOUNT_APPROVAL, EPurchasePhase::None},
        {nullptr, 0, ErrorCode::NONE, EPurchasePhase::KestraPurchase},
    };
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE(row.failType ? row.failType : "success");
        if (row.failType) native->FailNext("VirtualCurrencyBundlePurchase", row.failType, row.failCode);
        // Starts the row from None, so that the phase checked below comes from this row's
        // purchase.
        facade().ResetPendingPurchase();
        EXPECT_EQ(Buy("gem.500"), row.expected);
        EXPECT_EQ(facade().PurchasePhase(), row.phase);
    }
    // One success at 4.99; the three failed rows added nothing.
    EXPECT_DOUBLE_EQ(revenue, 4.99);
    // A failure with no caller still ends the phase.
    native->FailNext("VirtualCurrencyBundlePurchase", "NETWORK_ERROR", 0);
    facade().Purchase("gem.500", nullptr);
    // Still KestraPurchase because the answer has not been pumped yet. Settle() delivers the
    // failure, and that brings the phase back to None even though no callback was given.
    EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::KestraPurchase);
    Settle();
    EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::None);
    facade().UpdatePurchasePhase(EPurchasePhase::VerifyGameServer);
    EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::VerifyGameServer);
    facade().ResetPendingPurchase();
    EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::None);
}

TEST_F(SocialHalvernStoreTest, WalletBalancesFromOneWalletOnly) {
    std::optional<std::pair<ErrorCode, std::optional<std::vector<VCMWallet>>>> result;
    auto read = [&] {
        // Clears the previous answer first; otherwise the wait below would end at once and the
        // checks would read the old result.
        result.reset();
        facade().GetWalletBalance([&](ErrorCode e, std::optional<std::vector<VCMWallet>> w) { result = {e, w}; });
        PumpUntil([&] { return result.has_value(); });
    };
    read();
    EXPECT_EQ(result->first, ErrorCode::NONE);
    // Stops the test here if the list is missing or has another size, because the next line reads
    // its front element.
    ASSERT_TRUE(result->second && result->second->size() == 1);
    EXPECT_EQ(result->second->front().PaidBalance, 100);
    EXPECT_EQ(facade().TotalVCBalance(), 120);
    EXPECT_EQ(facade().PaidVCBalance(), 100);
    EXPECT_EQ(facade().FreeVCBalance(), 20);

    // A second currency makes the read fail without a list, and the three balances keep the values
    // of the last good read: 120, 100 and 20.
    native->store.wallets["coin"] = {5, {}};
    read();
    EXPECT_EQ(result->first, ErrorCode::VRK_NOT_SUPPORT_MULTIPLE_VC);
    EXPECT_FALSE(result->second);
    EXPECT_EQ(facade().TotalVCBalance(), 120);
    EXPECT_EQ(facade().PaidVCBalance(), 100);
    EXPECT_EQ(facade().FreeVCBalance(), 20);

    // No wallet at all is a success with an empty list. It doesn't zero the balances either, so
    // the total stays at 120.
    native->store.wallets.clear();
    read();
    EXPECT_EQ(result->first, ErrorCode::NONE);
    ASSERT_TRUE(result->second);
    EXPECT_TRUE(result->second->empty());
    EXPECT_EQ(facade().TotalVCBalance(), 120);

    native->FailNext("VirtualCurrencyWalletGetAll", "KESTRA_ERROR", 401);
    read();
    EXPECT_EQ(result->first, ErrorCode::VRK_NOT_AUTHENTICATED);
}

TEST_F(SocialHalvernStoreTest, MonthlyAmountSumsEveryCurrencyInUtcPlusNine) {
    native->store.wallets["coin"] = {0, {}};
    native->store.thisMonthPurchasedAmount = {{"diamond", 700}, {"coin", 40}};
    std::optional<std::pair<ErrorCode, std::int32_t>> result;
    facade().GetThisMonthPurchasedAmount([&](ErrorCode e, std::int32_t n) { result = {e, n}; });
    // The command is recorded as soon as the call is made, so it can be read before pumping. 540
    // is the offset in minutes: 9 * 60.
    EXPECT_EQ(native->Commands().back()["params"].dump(), "[540]");
    PumpUntil([&] { return result.has_value(); });
    // 700 for diamond plus 40 for coin.
    EXPECT_EQ(*result, std::make_pair(ErrorCode::NONE, 740));
    // The account-side table: KESTRA_ERROR 402 is UNKNOWN there.
    native->FailNext("VirtualCurrencyPurchasedSummaryGetAllCache", "KESTRA_ERROR", 402);
    result.reset();
    facade().GetThisMonthPurchasedAmount([&](ErrorCode e, std::int32_t n) { result = {e, n}; });
    PumpUntil([&] { return result.has_value(); });
    // An error comes with the amount 0, not with the 740 of the earlier answer.
    EXPECT_EQ(*result, std::make_pair(ErrorCode::UNKNOWN, 0));
}

TEST_F(SocialHalvernStoreTest, EveryUnprocessedCheckIsAnsweredUnlessCleared) {
    native->store.unprocessed = {{"order-1", "gem.100", "PURCHASED"}};
    native->Hold("VirtualCurrencyBundleCheckUnprocessedPurchase");
    std::vector<std::pair<ErrorCode, bool>> answers;
    facade().CheckUnprocessedPurchase([&](ErrorCode e, bool any) { answers.emplace_back(e, any); });
    facade().CheckUnprocessedPurchase([&](ErrorCode e, bool any) { answers.emplace_back(e, any); });
    // The second call joined the open check instead of sending another, and both callbacks get its
    // answer.
    EXPECT_EQ(Count("VirtualCurrencyBundleCheckUnprocessedPurchase"), 1u);
    native->Release("VirtualCurrencyBundleCheckUnprocessedPurchase");
    PumpUntil([&] { return answers.size() == 2; });
    EXPECT_EQ(answers[0], std::make_pair(ErrorCode::NONE, true));
    EXPECT_EQ(answers[1], std::make_pair(ErrorCode::NONE, true));

    // A shop that closed is not answered late.
    native->store.unprocessed.clear();
    native->Hold("VirtualCurrencyBundleCheckUnprocessedPurchase");
    facade().CheckUnprocessedPurchase([&](ErrorCode e, bool any) { answers.emplace_back(e, any); });
    // Clearing drops the waiting callback but not the command already sent; its answer still
    // arrives and has to end the check, or the next call would join a check that never answers.
    facade().ClearUnprocessedPurchaseCalback();
    native->Release("VirtualCurrencyBundleCheckUnprocessedPurchase");
    Settle();
    EXPECT_EQ(answers.size(), 2u);
    // The check ended: a new one is sent and answered.
    native->FailNext("VirtualCurrencyBundleCheckUnprocessedPurchase", "NETWORK_ERROR", 0);
    facade().CheckUnprocessedPurchase([&](ErrorCode e, bool any) { answers.emplace_back(e, any); });
    PumpUntil([&] { return answers.size() == 3; });
    // A failed check reports false along with its code.
    EXPECT_EQ(answers[2], std::make_pair(ErrorCode::VRK_NETWORK_ERROR, false));
}

TEST_F(SocialHalvernStoreTest, RecoveryPhasesAndNothingToRecover) {
    // Recovery turns PROCESS_CANCEL 404 into TRANSACTION_NOT_FOUND, where the plain store
    // conversion gives VRK_RECEIPT_NOT_EXIST. The other failures follow the store table.
    const std::vector<PhaseRow> rows = {
        {"PROCESS_CANCEL", 404, ErrorCode::TRANSACTION_NOT_FOUND, EPurchasePhase::None},
        {"PROCESS_CANCEL", 1, ErrorCode::PURCHASE_PROCESS_CANCELED, EPurchasePhase::None},
        {"KESTRA_ERROR", 402, ErrorCode::VRK_IAP_SERVER_ERROR, EPurchasePhase::None},
        {nullptr, 0, ErrorCode::NONE, EPurchasePhase::KestraRecovery},
    };
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE(row.failType ? row.failType : "success");
        if (row.failType) native->FailNext("VirtualCurrencyBundleRecoverPurchased", row.failType, row.failCode);
        std::optional<ErrorCode> result;
        facade().RecoverUnprocessedPurchase([&](ErrorCode e) { result = e; });
        // Set by the call itself, before any answer. A failure then returns it to None, while a
        // success leaves it until ResetPendingRecovery().
        EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::KestraRecovery);
        PumpUntil([&] { return result.has_value(); });
        EXPECT_EQ(*result, row.expected);
        EXPECT_EQ(facade().PurchasePhase(), row.phase);
    }
    facade().ResetPendingRecovery();
    EXPECT_EQ(facade().PurchasePhase(), EPurchasePhase::None);
}

// Writes the calls of all three handlers into one list, so a test can check their order as well as
// their number. The error is stored as its numeric value.
class RecordingStoreListener : public VirtualCurrencyCallback {
public:
    std::vector<std::string> events;
    void OnHasPendingPurchase() override { events.push_back("pending"); }
    void OnPurchaseSuccess() override { events.push_back("success"); }
    void OnPurchaseFailed(ErrorCode e) override { events.push_back("failed " + std::to_string(e)); }
};

TEST_F(SocialHalvernStoreTest, StoreEventsReachTheListener) {
    // The test keeps its own reference so that it can read the events after handing the listener
    // to the facade.
    auto listener = std::make_shared<RecordingStoreListener>();
    facade().SetVirtualCurrencyCallback(listener);
    native->RaiseEvent("onVirtualCurrencyPurchaseProcessSuccess", Json::array({native->WalletsJson()}));
    native->RaiseEvent("onVirtualCurrencyPurchaseProcessError", Json::array({Stand::ErrorJson("USER_CANCEL", 0, "x")}));
    native->RaiseEvent("onVirtualCurrencyHasPendingPurchase");
    Settle();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"success", "failed 4015", "pending"}));
}

}  // namespace
}  // namespace tavor
