/*
 * Follows a store purchase from the moment it is stored until the server has verified it. Verify
 * writes the purchase to PurchaseLedger first, and Update, called with the current time, sends it
 * once the connection is ready. The reply either credits the wallet and ends the purchase, or
 * opens an error box and, unless the rejection is final, leaves the purchase stored.
 * RetryAfterLogin sends stored purchases that are not in flight, without boxes or store calls. The
 * fixture logs service calls, bought purchases and boxes so their order and number can be
 * compared.
 */
#include "session/shop/PurchaseVerification.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Shop.pb.h"
#include "ShopFixture.h"
#include "foundation/logging/ErrorReport.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;

class PurchaseVerificationTest : public test::ShopFixture {
protected:
    PurchaseVerification::Services Services() {
        PurchaseVerification::Services s;
        s.isReady = [this] { return ready; };
        s.setPurchasePhase = [this](std::int32_t phase) { events.push_back("phase " + std::to_string(phase)); };
        s.clearPendingPurchase = [this] { events.push_back("clear"); };
        s.boxes = &boxes;
        s.trackCredited = [this](const VCPurchase& p) { events.push_back("track " + p.productId); };
        return s;
    }
    void MakeVerifier() { verifier.emplace(server, myInfo, Services()); }
    void Bought(const VCPurchase& p) { bought.push_back(p.productId + "/" + std::to_string(p.saleRound)); }
    std::vector<int> BoxCodes() const {
        std::vector<int> codes;
        for (const auto& box : boxes.OpenBoxes()) codes.push_back(box->code);
        return codes;
    }

    bool ready = true;
    std::vector<std::string> events;
    std::vector<std::string> bought;
    RecordingSessionUi boxes;
    // Declared last, so it is destroyed before the boxes and event lists its services point to.
    std::optional<PurchaseVerification> verifier;
};

TEST_F(PurchaseVerificationTest, WaitsForTheConnectionTestingEveryTenthOfASecondThenSendsOneFrameLater) {
    MakeVerifier();
    ready = false;
    verifier->Verify({"gem.pack.1", 0.99, 0}, [this](const VCPurchase& p) { Bought(p); });
    // Stored and committed before anything is sent.
    EXPECT_EQ(PurchaseLedger::Purchases().size(), 1u);
    EXPECT_FALSE(prefs->HasUnsavedChanges());

    // Not ready at 5.00, so the next look at the connection is due at 5.10, and ready being true
    // at 5.05 goes unseen. The request leaves at the update after the one that found the
    // connection ready, here 5.11.
    verifier->Update(5.00);
    ready = true;
    verifier->Update(5.05);  // too soon to test again
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(verifier->Waiting(), 1u);
    verifier->Update(5.10);  // ready: the request waits one frame
    EXPECT_TRUE(server.Requests().empty());
    verifier->Update(5.11);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(verifier->Waiting(), 0u);
    const auto sent = server.Requests()[0];  // a copy: the list is returned by value
    EXPECT_TRUE(sent.blocking);
    // productId, usdPrice 0.99; a plain pack's round 0 is left off the wire.
    const std::vector<std::uint8_t> body = {0x0A, 0x0A, 'g', 'e', 'm', '.', 'p', 'a', 'c', 'k', '.', '1',
                                            0x11, 0xAE, 0x47, 0xE1, 0x7A, 0x14, 0xAE, 0xEF, 0x3F};
    EXPECT_EQ(sent.body, body);
    // Clearing the pending purchase and tracking the credit wait for the reply; until then just
    // the phase has been set.
    EXPECT_THAT(events, ElementsAre("phase 3"));

    proto::VerifyVCPurchaseRes ok;
    *ok.mutable_propertydata() = Wallet(130, 30);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ok)));
    EXPECT_THAT(events, ElementsAre("phase 3", "clear", "track gem.pack.1"));
    EXPECT_THAT(bought, ElementsAre("gem.pack.1/0"));
    EXPECT_EQ(myInfo.diamonds.Value(), 130);
    EXPECT_EQ(myInfo.FreeDiamonds(), 30);
    EXPECT_THAT(PurchaseLedger::Purchases(), IsEmpty());
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());
}

TEST_F(PurchaseVerificationTest, OnlySuccessOrADefinitiveRejectionEndsThePurchase) {
    proto::VerifyVCPurchaseRes busy;
    busy.set_error(proto::SERVER_TOO_BUSY);
    proto::VerifyVCPurchaseRes invalid;
    invalid.set_error(proto::VRK_INVALID_RECEIPT);
    proto::VerifyVCPurchaseRes done;
    done.set_error(proto::FINISHED_TRANSACTION);
    // No answer and a busy server settle nothing about the purchase, so it stays stored; an
    // invalid receipt or a finished transaction is final, and the entry goes. A box with the code
    // opens in all four rows, and the bought callback runs in none.
    const struct {
        Reply reply;
        int box;
        bool stored;
    } cases[] = {
        {Reply::None(), proto::INVALID_RESPONSE, true},
        {Reply::Of(busy), proto::SERVER_TOO_BUSY, true},
        {Reply::Of(invalid), proto::VRK_INVALID_RECEIPT, false},
        {Reply::Of(done), proto::FINISHED_TRANSACTION, false},
    };
    for (const auto& c : cases) {
        // A new store empties the ledger, since the rows that keep their purchase would otherwise
        // add to the next row's count.
        platform::SetPreferences(prefs = std::make_shared<platform::MemoryPreferenceStore>());
        while (boxes.CloseFirst()) {
        }
        MakeVerifier();
        verifier->Verify({"gem", 4.99, 7}, [this](const VCPurchase& p) { Bought(p); });
        verifier->Update(0);
        verifier->Update(0.02);
        ASSERT_TRUE(server.AnswerNextWith(c.reply));
        EXPECT_THAT(BoxCodes(), ElementsAre(c.box));
        EXPECT_EQ(PurchaseLedger::Purchases().size(), c.stored ? 1u : 0u) << c.box;
        EXPECT_THAT(bought, IsEmpty());
    }
}

TEST_F(PurchaseVerificationTest, AnUnansweredPurchaseIsVerifiedAgainAfterTheNextLoginAcrossARestart) {
    MakeVerifier();
    verifier->Verify({"offer.a", 9.99, 4}, [this](const VCPurchase& p) { Bought(p); });
    verifier->Verify({"offer.a", 9.99, 4}, [this](const VCPurchase& p) { Bought(p); });  // bought twice
    verifier->Update(0);
    verifier->Update(0.02);
    ASSERT_EQ(server.Requests().size(), 2u);
    // While in flight, a login sends neither again.
    EXPECT_EQ(verifier->RetryAfterLogin({}), 0u);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_EQ(BoxCodes(), (std::vector<int>{proto::INVALID_RESPONSE, proto::INVALID_RESPONSE}));
    events.clear();
    while (boxes.CloseFirst()) {
    }

    // The preferences are left in place, so both entries survive. The callback given to Verify is
    // gone with the old verifier, which is why RetryAfterLogin takes one of its own.
    verifier.reset();  // the game restarts
    MakeVerifier();
    ASSERT_EQ(verifier->RetryAfterLogin([this](const VCPurchase& p) {
        bought.push_back("again " + p.productId + "/" + std::to_string(p.saleRound));
    }), 2u);
    ASSERT_EQ(server.Requests().size(), 4u);
    for (std::size_t i = 2; i < 4; ++i) {
        const auto sent = server.Requests()[i].As<proto::VerifyVCPurchaseReq>();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->productid(), "offer.a");
        EXPECT_DOUBLE_EQ(sent->usdprice(), 9.99);
        EXPECT_EQ(sent->saleround(), 4);
        EXPECT_FALSE(server.Requests()[i].blocking);
    }
    proto::VerifyVCPurchaseRes ok;
    *ok.mutable_propertydata() = Wallet(500, 0);
    proto::VerifyVCPurchaseRes busy;
    busy.set_error(proto::INTERNAL_SERVER_ERROR);
    // One of the two equal purchases succeeds and the other fails, so a single credit is seen and
    // a single entry remains.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ok)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(busy)));
    EXPECT_THAT(bought, ElementsAre("again offer.a/4"));
    EXPECT_EQ(myInfo.diamonds.Value(), 500);
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());  // a retry shows nothing
    // Nor touches the store's purchase; the credit is still recorded.
    EXPECT_THAT(events, ElementsAre("track offer.a"));
    ASSERT_EQ(PurchaseLedger::Purchases().size(), 1u);  // the failed one waits for the next login

    // An empty callback is accepted; the entry still ends on success, and the next login finds
    // nothing to send.
    EXPECT_EQ(verifier->RetryAfterLogin({}), 1u);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ok)));
    EXPECT_THAT(PurchaseLedger::Purchases(), IsEmpty());
    EXPECT_EQ(verifier->RetryAfterLogin({}), 0u);
}

TEST_F(PurchaseVerificationTest, ADamagedStoredListIsEmptyAndReported) {
    std::vector<std::string> reports;
    // SetSink hands back the sink it replaces, which is put back below because this one writes to
    // a local list.
    auto previous = ErrorReport::SetSink(
        [&](int, std::string_view message, std::string_view) { reports.emplace_back(message); });
    // The array is never closed, so the text can't be parsed and the whole list reads as empty.
    prefs->SetString(PurchaseLedger::PendingPurchasesKey, R"([{"id":1,"productId":"secret-sku")");
    EXPECT_THAT(PurchaseLedger::Purchases(), IsEmpty());
    // Damage inside a well-formed list costs just the entry concerned. The second has a text id
    // and lacks the other fields, and the third's round of 99999999999 is beyond the 32-bit limit
    // of 2147483647, so "a" alone remains.
    prefs->SetString(PurchaseLedger::PendingPurchasesKey,
                     R"([{"id":1,"productId":"a","usdPrice":1,"saleRound":0},{"id":"x"},)"
                     R"({"id":2,"productId":"b","usdPrice":2,"saleRound":99999999999}])");
    const auto kept = PurchaseLedger::Purchases();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].purchase.productId, "a");
    ErrorReport::SetSink(previous);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].find("secret-sku"), std::string::npos);  // stored text is not reported
}

}  // namespace
}  // namespace tavor
