/*
 * Drives a shop row through a purchase and checks which services it calls, in which order, and
 * what each answer leads to. The fixture's services write to one shared log, and so do the row's
 * own hooks, so a test can compare a whole click as one ordered list. The amount query, the store
 * purchase and the age question do not answer by themselves: each parks its callback in a fixture
 * field, and the test calls it with the answer it wants. The services are static to the row class,
 * so they are set before the row is made and cleared after each test.
 */
#include "shop/purchase/BasePurchaseItem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shop/LoggedShopRoles.h"
#include "support/LoggedBusyIndicator.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Target = BasePurchaseItem::EUserTarget;

// A pack row as the diamond shop makes one: the guardian test adds the
// pack's diamonds to this month's amount.
class PackRow : public BasePurchaseItem, public BasePurchaseItem::PurchaseProcess {
public:
    // Can be called again between clicks to turn the same row into another product or sale round.
    // The row registers itself as its own purchase process, which is how the "pre" and "post"
    // hooks below reach the log.
    void Set(std::string sku, std::int32_t round, std::optional<VCMItemProduct> product, bool package) {
        productId = std::move(sku);
        saleRound = round;
        itemProduct = std::move(product);
        isPackageProduct = package;
        SetPurchaseProcess(this);
    }
    void OnPrePurchase() override { log->push_back("pre"); }
    void OnPostPurchase(bool isSuccess) override { log->push_back(isSuccess ? "post ok" : "post failed"); }

    // Not owned. It has to point at the fixture's log before the first click, because the hooks
    // write through it without a check.
    std::vector<std::string>* log = nullptr;

protected:
    // A sum that lands exactly on the limit still passes, since the test is "less than limit + 1".
    // With 900 already bought, a pack of 100 passes and one of 101 is refused. A row without a
    // product is refused whatever the amount.
    bool GetIsAbailablePurchase(std::int32_t owningAmount) override {
        return itemProduct && owningAmount + itemProduct->Amount < kGuardianLimit + 1;
    }
    // Runs when a verification credits the purchase. The round goes into the entry too, so
    // "credited offer.a/4" also shows that the right sale round came back.
    void OnPurchasedResult(const std::string& sku, std::int32_t round) override {
        log->push_back("credited " + sku + "/" + std::to_string(round));
    }
};

// The sku and the amount vary; the rest is fixed. The 0.99 is the dollar price that the
// verification tests expect to find again in the purchase.
VCMItemProduct Pack(const std::string& sku, std::int32_t amount) {
    VCMItemProduct p;
    p.SKU = sku;
    p.Amount = amount;
    p.Price = 120;
    p.CurrencyCode = "JPY";
    p.Title = "pack";
    p.Detail = "detail";
    p.USDPrice = 0.99;
    return p;
}

class BasePurchaseItemTest : public ::testing::Test {
protected:
    // The engine is reset before the row's object is created in it, and the services are in place
    // before the row exists. The limit text has a placeholder so that the notice shows which
    // number was filled in.
    void SetUp() override {
        engine::Engine::ResetForTests();
        texts.table["Popup_Shop.AgePaymentLimitNotice"] = "limit {0}";
        BasePurchaseItem::SetServices(Services());
        row = engine::GameObject::Create("row")->AddComponent<PackRow>();
        row->log = &log;
        row->Set("pack.100", 0, Pack("pack.100", 100), false);
    }
    // The service callbacks capture the fixture, so they are dropped before it goes away. One test
    // has already cleared the services by then, so clearing twice has to work.
    void TearDown() override {
        BasePurchaseItem::ClearServices();
        engine::Engine::ResetForTests();
    }

    // The lambdas read the fixture's fields when they are called, not when they are built. A test
    // can therefore change the currency, the login or the phase after SetUp and the next click
    // sees it.
    BasePurchaseItem::Services Services() {
        BasePurchaseItem::Services s{
            .sounds = sounds, .indicator = indicator, .connection = connection, .clock = clock, .texts = texts};
        s.marketCurrencyCode = [this] { return currency; };
        s.isLoggedIn = [this] { return linked; };
        s.isAdultUser = [this] { return adult; };
        s.getThisMonthPurchasedAmount = [this](auto onDone) {
            log.push_back("amount query");
            amountAnswer = std::move(onDone);
        };
        s.purchasePhase = [this] { return phase; };
        s.resetPendingPurchase = [this] { log.push_back("phase reset"); };
        // Both the product and the round must match, so a saved purchase of round 7 does not block
        // round 8 of the same product.
        s.isSavedPurchaseItem = [this](std::string_view sku, std::int32_t round) {
            return sku == savedSku && round == savedRound;
        };
        s.purchase = [this](const std::string& sku, std::function<void(ErrorCode)> onDone) {
            log.push_back("store " + sku);
            storeAnswer = std::move(onDone);
        };
        // Records the purchase and keeps the credit callback, so a test can play the
        // verification's success at a moment of its choosing.
        s.verify = [this](const VCPurchase& p, PurchaseVerification::Bought onBought) {
            verified.push_back(p);
            onCredit = std::move(onBought);
        };

        // The code is logged as a number, which is why the expectations read like "error box
        // 9018".
        s.showErrorBox = [this](const Error& e) { log.push_back("error box " + std::to_string(e.Code())); };
        s.showNotice = [this](const std::string& title, const std::string& message, const std::string& ok) {
            log.push_back("notice " + title + " | " + message + " | " + ok);
        };
        s.forceCloseShop = [this] { log.push_back("shop closed"); };
        s.openPaymentLimit = [this](auto onAnswer) {
            log.push_back("age question");
            ageAnswer = std::move(onAnswer);
        };
        s.market = [this] { return market; };
        // The last figure of the entry is 1 for a success and 2 for a failure; the one before it
        // is the elapsed time in milliseconds.
        s.trackPurchase = [this](const std::string& store, const VCMItemProduct& p, std::int64_t elapsed, bool ok) {
            log.push_back("record " + store + " " + p.SKU + " " + std::to_string(elapsed) + (ok ? " 1" : " 2"));
        };
        return s;
    }
    // Entries of `log` that start with `prefix`.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // Keeps the order of the log. Searching backwards from position 0 can match at the start
        // of the entry and nowhere else, which makes this a prefix test.
        for (const auto& e : log)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    RecordingConnection connection;
    std::string currency = "JPY";
    bool linked = true;
    bool adult = true;
    EPurchasePhase phase = EPurchasePhase::None;
    std::string savedSku;
    std::int32_t savedRound = -1;
    std::string market = "GOOGLE";
    RecordingClock clock;
    RecordingTexts texts;
    // Declared ahead of the sounds and the indicator, which are constructed from it and write
    // their entries into it.
    std::vector<std::string> log;
    LoggedShopSounds sounds{log};
    test::LoggedBusyIndicator indicator{log};
    std::vector<VCPurchase> verified;
    // An empty callback means the service was not asked. Tests take a callback out with
    // std::exchange before calling it, so the field is empty again and a later click can be told
    // apart from an earlier one.
    std::function<void(ErrorCode, std::int32_t)> amountAnswer;
    std::function<void(ErrorCode)> storeAnswer;
    std::function<void(std::optional<Target>)> ageAnswer;
    PurchaseVerification::Bought onCredit;
    // Belongs to its game object, not to the fixture, so it must not be used once that object is
    // destroyed.
    PackRow* row = nullptr;
};

// One row of the guardian table: the buyer's situation and the scripted answers first, then the
// four outcomes expected from a single click.
struct GuardianCase {
    const char* name;
    const char* currency;
    bool linked;
    bool adult;
    // An empty value stands for a question closed without an answer if it is asked, and is ignored
    // if it is not.
    std::optional<Target> answer;  // the age question's answer, when asked
    std::int32_t monthAmount;      // the amount query's answer, when asked
    std::int32_t packAmount;
    bool asksAge;
    bool asksAmount;
    bool buys;
    bool notice;

    // Lets a failing case print its name instead of its raw bytes.
    friend void PrintTo(const GuardianCase& c, std::ostream* os) { *os << c.name; }
};

class GuardianTableTest : public BasePurchaseItemTest, public ::testing::WithParamInterface<GuardianCase> {};

// Clicks once and answers whatever was asked. The age answer must be given before the amount
// callback is looked at, because answering "Kid" is what sends the amount query.
TEST_P(GuardianTableTest, TheYenStoreGuardsMinorsAndOthersBuyFreely) {
    const GuardianCase& c = GetParam();
    currency = c.currency;
    linked = c.linked;
    adult = c.adult;
    row->Set("pack", 0, Pack("pack", c.packAmount), false);
    row->OnClickBuyItem();
    if (ageAnswer) {
        EXPECT_TRUE(row->isRunningThisMonthPurchasedAmount());
        std::exchange(ageAnswer, nullptr)(c.answer);
    }
    if (amountAnswer) {
        // For a kid the flag stays up from the age question through the amount query, so the row
        // counts as busy across both steps.
        EXPECT_TRUE(row->isRunningThisMonthPurchasedAmount());
        std::exchange(amountAnswer, nullptr)(ErrorCode::NONE, c.monthAmount);
        EXPECT_FALSE(row->isRunningThisMonthPurchasedAmount()) << "cleared when the amount has answered";
    }
    EXPECT_EQ(!Only("age question").empty(), c.asksAge);
    EXPECT_EQ(!Only("amount query").empty(), c.asksAmount);
    EXPECT_EQ(Only("store "), c.buys ? std::vector<std::string>{"store pack"} : std::vector<std::string>{});
    EXPECT_EQ(Only("notice "), c.notice ? std::vector<std::string>{"notice Base_Common.Notice | limit 1000 | Base_Common.OK"}
                                        : std::vector<std::string>{});
}

// The yen cases split on the login: an unlinked account is asked its age, a linked one is judged
// by its adult flag. The pair at 900 pins the limit: 900 + 100 = 1000 buys, 900 + 101 = 1001 gets
// the notice. The linked adult buys 5000 with no query, and the dollar store asks nothing even of
// an unlinked minor.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardianTableTest,
    ::testing::Values(
        GuardianCase{"UsdUnlinked", "USD", false, false, {}, 0, 100, false, false, true, false},
        GuardianCase{"JpyUnlinkedAdult", "JPY", false, false, Target::Adult, 0, 100, true, false, true, false},
        GuardianCase{"JpyUnlinkedKid", "JPY", false, false, Target::Kid, 0, 100, true, true, true, false},
        GuardianCase{"JpyUnlinkedNoAnswer", "JPY", false, false, std::nullopt, 0, 100, true, false, false, false},
        GuardianCase{"JpyMinor900Buys100", "JPY", true, false, {}, 900, 100, false, true, true, false},
        GuardianCase{"JpyMinor900Refused101", "JPY", true, false, {}, 900, 101, false, true, false, true},
        GuardianCase{"JpyLinkedAdult", "JPY", true, true, {}, 0, 5000, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasePurchaseItemTest, AnAgeQuestionClosedWithoutAnAnswerClearsTheFlagAndAFailedQueryShowsItsCode) {
    // The adult flag is still true here, yet the age question comes: without a linked account the
    // flag does not count.
    linked = false;
    row->OnClickBuyItem();
    ASSERT_TRUE(ageAnswer);
    std::exchange(ageAnswer, nullptr)(std::nullopt);
    EXPECT_FALSE(row->isRunningThisMonthPurchasedAmount());

    linked = true;
    adult = false;
    row->OnClickBuyItem();
    ASSERT_TRUE(amountAnswer);
    // The amount passed along with an error is 0, which would be well under the limit; the
    // purchase must stop because of the code, not the figure.
    std::exchange(amountAnswer, nullptr)(ErrorCode::VRK_NETWORK_ERROR, 0);
    EXPECT_THAT(Only("error box"), ElementsAre("error box 9018"));
    EXPECT_THAT(Only("store "), IsEmpty());
    EXPECT_FALSE(row->isRunningThisMonthPurchasedAmount());
}

TEST_F(BasePurchaseItemTest, ABusyPhaseASoldOutSaleOrAClosedServiceStartsNothing) {
    // The click sound still plays with the service closed, so it is the one entry expected in each
    // blocked case of this test.
    connection.serviceOpen = false;
    row->OnClickBuyItem();
    EXPECT_THAT(log, ElementsAre("sound SOUND_COMMON.Click_1"));
    EXPECT_EQ(connection.gatePasses, 1);

    connection.serviceOpen = true;
    for (const EPurchasePhase busy :
         {EPurchasePhase::KestraPurchase, EPurchasePhase::KestraRecovery, EPurchasePhase::VerifyGameServer}) {
        log.clear();
        phase = busy;
        row->OnClickBuyItem();
        EXPECT_THAT(log, ElementsAre("sound SOUND_COMMON.Click_1")) << static_cast<int>(busy);
    }

    phase = EPurchasePhase::None;
    // A package sale whose product and round both equal the saved purchase counts as sold out, so
    // the click ends after its sound.
    row->Set("offer.a", 7, Pack("offer.a", 100), true);
    savedSku = "offer.a";
    savedRound = 7;
    log.clear();
    row->OnClickBuyItem();
    EXPECT_THAT(log, ElementsAre("sound SOUND_COMMON.Click_1"));
    savedRound = 8;  // another round of the same product is on sale
    row->OnClickBuyItem();
    EXPECT_THAT(Only("store "), ElementsAre("store offer.a"));
}

// Each pass clicks the same row again, so it also shows that a failed purchase leaves the row
// ready for another one.
TEST_F(BasePurchaseItemTest, OnlyACancelKeepsTheShopOpenAndEveryFailureResetsThePhase) {
    for (const auto& [code, closes] : std::vector<std::pair<ErrorCode, bool>>{
             {ErrorCode::USER_CANCELED, false},
             {ErrorCode::PURCHASE_USER_CANCELED, false},
             {ErrorCode::PURCHASE_PROCESS_CANCELED, false},
             {ErrorCode::PRODUCT_NOT_FOUND, true},
             {ErrorCode::VRK_VCM_ERROR, true}}) {
        log.clear();
        market = "APPLE";
        row->OnClickBuyItem();
        ASSERT_TRUE(storeAnswer);
        std::exchange(storeAnswer, nullptr)(code);
        // The row's own hook hears the failure first, then the spinner goes and the phase is
        // reset; the record and the error box follow. "APPLE" is recorded as "as", and the time is
        // 0 because the clock has not been set.
        std::vector<std::string> expected{"sound SOUND_COMMON.Click_1", "pre", "indicator on", "store pack.100",
                                          "post failed", "indicator off", "phase reset", "record as pack.100 0 2",
                                          "error box " + std::to_string(code)};
        if (closes) expected.push_back("shop closed");
        EXPECT_EQ(log, expected) << code;
    }
    EXPECT_THAT(verified, IsEmpty());
}

TEST_F(BasePurchaseItemTest, AStoreSuccessIsRecordedAndHandedToTheVerificationWhichCreditsTheRow) {
    row->Set("offer.a", 4, Pack("offer.a", 100), true);
    clock.now = ServerTimeFromEpochMilliseconds(1'700'000'000'000);
    row->OnClickBuyItem();
    // The clock moves between the click and the store's answer, so the record must carry the
    // difference, 1500 ms.
    clock.now = *clock.now + std::chrono::milliseconds(1500);
    std::exchange(storeAnswer, nullptr)(ErrorCode::NONE);
    // On a success the record is written before the indicator goes off, while on a failure it
    // comes after.
    EXPECT_THAT(log, ElementsAre("sound SOUND_COMMON.Click_1", "pre", "indicator on", "store offer.a", "post ok",
                                 "record gp offer.a 1500 1", "indicator off"));
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0], (VCPurchase{"offer.a", 0.99, 4, true}));
    ASSERT_TRUE(onCredit);
    onCredit(verified[0]);
    EXPECT_EQ(log.back(), "credited offer.a/4");
}

// A paid purchase outlives its row: the shop closed, the row is gone, the
// verification still gets it; only the row's own reactions are dropped.
TEST_F(BasePurchaseItemTest, ARowDestroyedDuringTheStorePurchaseStillHasItVerified) {
    row->OnClickBuyItem();
    ASSERT_TRUE(storeAnswer);
    // From here on the row pointer dangles. The log is cleared after the destruction, so what is
    // left to compare comes from the store's answer alone.
    engine::Engine::Instance().DestroyImmediate(&row->gameObject());
    log.clear();
    std::exchange(storeAnswer, nullptr)(ErrorCode::NONE);
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0].productId, "pack.100");
    EXPECT_DOUBLE_EQ(verified[0].usdPrice, 0.99);
    EXPECT_THAT(log, ElementsAre("indicator off"));
    // The verification may have been given no credit callback at all; if there is one, calling it
    // must not reach the destroyed row, so the log stays as it was.
    if (onCredit) onCredit(verified[0]);
    EXPECT_THAT(log, ElementsAre("indicator off"));
}

// The shop ended (its services cleared) while the store ran: the row still
// hears the answer; nothing of the shop is called, and a new click does nothing.
TEST_F(BasePurchaseItemTest, AfterTheServicesAreClearedOnlyTheRowHearsTheStore) {
    row->OnClickBuyItem();
    ASSERT_TRUE(storeAnswer);
    // The store's callback is held by the fixture and survives the clearing, which makes a late
    // answer possible.
    BasePurchaseItem::ClearServices();
    log.clear();
    std::exchange(storeAnswer, nullptr)(ErrorCode::NONE);
    EXPECT_THAT(log, ElementsAre("post ok"));
    EXPECT_THAT(verified, IsEmpty());

    log.clear();
    // Without services even the click sound is missing, unlike the blocked clicks above.
    row->OnClickBuyItem();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(BasePurchaseItemTest, WithoutServerTimeTheElapsedTimeIsZeroAndWithoutAProductNothingIsRecorded) {
    row->OnClickBuyItem();
    std::exchange(storeAnswer, nullptr)(ErrorCode::NONE);
    EXPECT_THAT(Only("record"), ElementsAre("record gp pack.100 0 1"));

    log.clear();
    // A row without product data still reaches the store by its id, since a linked adult skips the
    // limit check. There is no product to hand to the record, so none is written.
    row->Set("unknown", 0, std::nullopt, false);
    row->OnClickBuyItem();
    std::exchange(storeAnswer, nullptr)(ErrorCode::PRODUCT_NOT_FOUND);
    EXPECT_THAT(Only("record"), IsEmpty());
}

}  // namespace
}  // namespace tavor
