/*
 * Drives one shop item's purchase from the platform store's payment to the game server's
 * verification, with the test answering for both. Purchase hands the store a product id and an
 * answer callback, which the fixture queues. StoreAnswers then gives the oldest call its code and
 * steps the verification so that a paid purchase sends its request. The server's reply updates the
 * wallet and reaches the bought callback, while a store failure goes to the other callback and
 * sends nothing.
 */
#include "session/shop/StorePurchase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Shop.pb.h"
#include "ShopFixture.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;

// The platform store stands in by hand: each purchase waits for the test's
// answer, as the store's payment screens would for the player.
class StorePurchaseTest : public test::ShopFixture {
protected:
    struct StoreCall {
        std::string productId;
        StorePurchase::StoreResult answer;
    };

    PurchaseVerification::Services VerificationServices() {
        PurchaseVerification::Services s;
        s.isReady = [] { return true; };
        s.setPurchasePhase = [this](std::int32_t phase) { phases.push_back(phase); };
        // Clearing is recorded as phase 0 in the same list, so a finished verification reads as
        // the verify phase followed by 0 and the order of the two can be checked.
        s.clearPendingPurchase = [this] { phases.push_back(0); };
        s.boxes = &boxes;
        return s;
    }
    StorePurchase::Services ItemServices() {
        StorePurchase::Services s;
        s.purchase = [this](const std::string& productId, StorePurchase::StoreResult answer) {
            store.push_back({productId, std::move(answer)});
        };
        s.usdPrice = [](const std::string& productId) { return productId == "offer.a" ? 4.99 : 0.0; };
        s.isPurchaseIdle = [this] { return idle; };
        // Goes through the fixture's own verification and not through the item, so a paid purchase
        // can still be verified once the item has been destroyed.
        s.verify = [this](const VCPurchase& purchase, PurchaseVerification::Bought onBought) {
            verification.Verify(purchase, std::move(onBought));
        };
        return s;
    }
    // The store answers its oldest purchase.
    void StoreAnswers(ErrorCode code) {
        // A fatal assertion in a helper leaves only the helper, so the calling test runs on to its
        // own checks.
        ASSERT_FALSE(store.empty());
        // The call is taken out of the queue before it is answered, so an answer that started
        // another purchase could add to the vector without disturbing this one.
        auto call = std::move(store.front());
        store.erase(store.begin());
        call.answer(code);
        verification.Update(0);
        verification.Update(0.02);  // ready: the request goes out one frame later
    }

    bool idle = true;
    std::vector<StoreCall> store;
    std::vector<std::int32_t> phases;
    std::vector<std::string> bought;
    std::vector<ErrorCode> storeFailures;
    RecordingSessionUi boxes;
    PurchaseVerification verification{server, myInfo, VerificationServices()};
    // Optional so that a test can destroy the item in the middle of a purchase. It is declared
    // after verification and therefore goes first when the fixture is torn down.
    std::optional<StorePurchase> item{std::in_place, "offer.a", 4, ItemServices()};
    // Joins product and round into one string, such as "offer.a/4", so one comparison covers both.
    PurchaseVerification::Bought onBought = [this](const VCPurchase& p) {
        bought.push_back(p.productId + "/" + std::to_string(p.saleRound));
    };
    StorePurchase::StoreResult onStoreFailed = [this](ErrorCode code) { storeFailures.push_back(code); };
};

TEST_F(StorePurchaseTest, TheStoresSaleGoesToTheGameServerWithItsPriceAndRound) {
    ASSERT_TRUE(item->Purchase(onBought, onStoreFailed));
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0].productId, "offer.a");
    EXPECT_TRUE(server.Sent().empty()) << "nothing before the store has sold it";

    StoreAnswers(ErrorCode::NONE);
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto sent = server.Requests()[0];
    EXPECT_TRUE(sent.blocking);
    // productId "offer.a", usdPrice 4.99, saleRound 4.
    const std::vector<std::uint8_t> body = {0x0A, 0x07, 'o',  'f',  'f',  'e',  'r',  '.',  'a', 0x11,
                                            0xF6, 0x28, 0x5C, 0x8F, 0xC2, 0xF5, 0x13, 0x40, 0x18, 0x04};
    // Compares the encoded bytes and not parsed fields, so a change of field number or type fails
    // here even when both sides of the code agree on it.
    EXPECT_EQ(sent.body, body);
    EXPECT_THAT(phases, ElementsAre(PurchaseVerification::kPhaseVerifyGameServer));

    proto::VerifyVCPurchaseRes ok;
    *ok.mutable_propertydata() = Wallet(220, 20);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ok)));
    EXPECT_THAT(bought, ElementsAre("offer.a/4"));
    EXPECT_THAT(phases, ElementsAre(PurchaseVerification::kPhaseVerifyGameServer, 0));
    // The reply's diamonds value is taken as it stands: the 20 free diamonds are not added on top,
    // which would give 240.
    EXPECT_EQ(myInfo.diamonds.Value(), 220);
    EXPECT_THAT(storeFailures, IsEmpty());
    EXPECT_THAT(PurchaseLedger::Purchases(), IsEmpty());
}

TEST_F(StorePurchaseTest, AStoreFailureEndsThePurchaseWithTheStoresCodeAndNothingSent) {
    ASSERT_TRUE(item->Purchase(onBought, onStoreFailed));
    StoreAnswers(ErrorCode::PURCHASE_USER_CANCELED);
    // The code must arrive unchanged, and no phase or ledger entry may be left behind, since
    // verification never began.
    EXPECT_THAT(storeFailures, ElementsAre(ErrorCode::PURCHASE_USER_CANCELED));
    EXPECT_TRUE(server.Sent().empty());
    EXPECT_THAT(PurchaseLedger::Purchases(), IsEmpty());
    EXPECT_THAT(phases, IsEmpty());
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty()) << "the store's failure is the owner's to show";
}

TEST_F(StorePurchaseTest, NoPurchaseStartsWhileAnotherOrARecoveryIsUnderWay) {
    // Purchase reports the refusal through its return value and must leave the store untouched,
    // because a payment screen opened now could charge the player.
    idle = false;
    EXPECT_FALSE(item->Purchase(onBought, onStoreFailed));
    EXPECT_TRUE(store.empty());
}

// The player has paid: the purchase is verified although the shop closed
// while the store's screens were up; only the owner hears nothing.
TEST_F(StorePurchaseTest, APurchaseTheStoreTookIsVerifiedAfterTheItemIsGone) {
    ASSERT_TRUE(item->Purchase(onBought, onStoreFailed));
    // The store still holds the answer callback at this point, so that callback has to carry the
    // product, price and round itself and must not reach back into the item.
    item.reset();
    StoreAnswers(ErrorCode::NONE);
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto req = server.Requests()[0].As<proto::VerifyVCPurchaseReq>();
    ASSERT_TRUE(req);
    EXPECT_EQ(req->productid(), "offer.a");
    EXPECT_DOUBLE_EQ(req->usdprice(), 4.99);
    EXPECT_EQ(req->saleround(), 4);
    proto::VerifyVCPurchaseRes ok;
    *ok.mutable_propertydata() = Wallet(120, 20);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ok)));
    // The diamonds are credited although bought stays empty: the wallet update does not depend on
    // the owner's callback.
    EXPECT_EQ(myInfo.diamonds.Value(), 120);
    EXPECT_THAT(bought, IsEmpty());
    EXPECT_THAT(PurchaseLedger::Purchases(), IsEmpty());
}

}  // namespace
}  // namespace tavor
