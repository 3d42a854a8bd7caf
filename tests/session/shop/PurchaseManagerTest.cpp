/*
 * Exercises confirming transactions for diamonds already spent and refreshing the wallet after
 * recovered purchases, against a fake server that answers requests one by one when told to. Ids to
 * confirm come out of a reply, are written to PurchaseLedger, and leave it on success or when the
 * server says the transaction is unknown or finished. After a login the remaining ids are sent
 * again. The ledger outlives a manager that is destroyed and rebuilt.
 */
#include "session/shop/PurchaseManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Shop.pb.h"
#include "ShopFixture.h"
#include "session/shop/PurchaseLedger.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;
using Ids = std::vector<std::string>;

class PurchaseManagerTest : public test::ShopFixture {
protected:
    Ids SentIds(std::size_t index) const {
        const auto req = server.Requests().at(index).As<proto::CompleteTransactionReq>();
        // A request of another type gives a text that matches no expected list, so the comparison
        // fails instead of reading a missing message.
        if (!req) return {"not a confirmation"};
        return {req->transactionids().begin(), req->transactionids().end()};
    }
    static Reply Confirmed(std::int32_t total, std::int32_t free) {
        proto::CompleteTransactionRes res;
        res.set_totaldiamonds(total);
        res.set_freediamonds(free);
        return Reply::Of(res);
    }
    static Reply Refused(ErrorCode code) {
        proto::CompleteTransactionRes res;
        res.set_error(code);
        // A total of 1 rides along with the error, so a handler that took diamonds from a refused
        // reply would show up as 1.
        res.set_totaldiamonds(1);
        return Reply::Of(res);
    }

    // Optional, so that a test can destroy and rebuild the manager to stand for a restart while
    // server, wallet and preferences live on.
    std::optional<PurchaseManager> manager{std::in_place, server, myInfo};
};

// Turns the lack of an overload into something checkable at compile time, without the missing call
// being an error.
template <class Reply>
concept Confirmable = requires(const Reply& reply) { TransactionsToConfirm(reply); };
static_assert(Confirmable<proto::StageReadyRes> && Confirmable<proto::ContinueGameRes> &&
              Confirmable<proto::LeagueBoxInitCoolTimeRes1_2>);
// An item purchase's transaction is the server's: nothing can confirm it.
static_assert(!Confirmable<proto::BuyItemRes>);

TEST(TransactionsToConfirmTest, WhichRepliesAskForAConfirmation) {
    proto::StageReadyRes stage;
    stage.add_transactionids("s1");
    stage.add_transactionids("s2");
    // The failed replies are copies that keep their ids, so the empty result comes from the error
    // alone.
    proto::StageReadyRes stageFailed = stage;
    stageFailed.set_error(proto::NOT_ENOUGH_RUBY);
    proto::ContinueGameRes cont;
    cont.set_transactionid("c1");
    proto::LeagueBoxInitCoolTimeRes1_2 box;
    box.set_transactionid("l1");
    proto::LeagueBoxInitCoolTimeRes1_2 boxFailed = box;
    boxFailed.set_error(proto::LEAGUE_BOX_INIT_MAX_COUNT);

    // A continue reply without an id asks for nothing, while a league box reply without an error
    // yields one entry even then, an empty id.
    const struct {
        const char* name;
        Ids ids;
        Ids expected;
    } cases[] = {
        {"stage with ids", TransactionsToConfirm(stage), {"s1", "s2"}},
        {"stage without ids", TransactionsToConfirm(proto::StageReadyRes()), {}},
        {"stage with an error", TransactionsToConfirm(stageFailed), {}},
        {"continue", TransactionsToConfirm(cont), {"c1"}},
        {"continue without id", TransactionsToConfirm(proto::ContinueGameRes()), {}},
        {"league box", TransactionsToConfirm(box), {"l1"}},
        {"league box always", TransactionsToConfirm(proto::LeagueBoxInitCoolTimeRes1_2()), {""}},
        {"league box with an error", TransactionsToConfirm(boxFailed), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.ids, c.expected) << c.name;
}

TEST_F(PurchaseManagerTest, ConfirmationSetsTheDiamondsOnlyOnSuccess) {
    // Total 50 with 10 free leaves 40 paid. The refused and unanswered rows must leave that alone,
    // so the successful row comes last; it sets 30 with 25 free, leaving 5 paid.
    myInfo.UpdateDiamonadInfo(50, 10);
    const struct {
        Reply reply;
        int code;
        std::int32_t total;
        std::int32_t free;
        std::int32_t walletTotal;
        std::int32_t walletPaid;
    } cases[] = {
        {Refused(proto::DB_ERROR), proto::DB_ERROR, 0, 0, 50, 40},
        {Reply::None(), proto::INVALID_RESPONSE, 0, 0, 50, 40},
        {Confirmed(30, 25), proto::NONE, 30, 25, 30, 5},
    };
    for (const auto& c : cases) {
        std::vector<std::tuple<int, std::int32_t, std::int32_t>> answers;
        ASSERT_TRUE(manager->CompleteTransaction({"t2", "t1"}, [&](const Error& e, std::int32_t total, std::int32_t free) {
            answers.emplace_back(e.Code(), total, free);
        }));
        EXPECT_EQ(SentIds(server.Requests().size() - 1), (Ids{"t2", "t1"}));
        EXPECT_TRUE(server.Requests().back().blocking);
        ASSERT_TRUE(server.AnswerNextWith(c.reply));
        EXPECT_THAT(answers, ElementsAre(std::make_tuple(c.code, c.total, c.free)));
        EXPECT_EQ(myInfo.diamonds.Value(), c.walletTotal);
        EXPECT_EQ(myInfo.PaidDiamonds(), c.walletPaid);
    }
    // An empty list returns false, sends nothing and never runs the callback; the three requests
    // are those of the loop.
    EXPECT_FALSE(manager->CompleteTransaction({}, [](const Error&, std::int32_t, std::int32_t) { FAIL(); }));
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(PurchaseManagerTest, UnconfirmedSpendsAreConfirmedAgainAfterLogin) {
    proto::ContinueGameRes paidContinue;
    paidContinue.set_transactionid("continue-1");
    ASSERT_TRUE(manager->ConfirmSpending(paidContinue));
    proto::StageReadyRes stage;
    stage.add_transactionids("stage-1");
    stage.add_transactionids("stage-2");
    ASSERT_TRUE(manager->ConfirmSpending(stage));
    EXPECT_FALSE(manager->ConfirmSpending(proto::ContinueGameRes()));
    EXPECT_EQ(PurchaseLedger::Transactions(), (Ids{"continue-1", "stage-1", "stage-2"}));
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    EXPECT_FALSE(manager->RetryAfterLogin());  // all are being confirmed

    // Neither a lost answer nor a database error settles a transaction, so all three ids stay in
    // the ledger for the retry.
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_TRUE(server.AnswerNextWith(Refused(proto::DB_ERROR)));
    manager.reset();  // the game restarts
    manager.emplace(server, myInfo);
    ASSERT_TRUE(manager->RetryAfterLogin());
    // The retry gathers the ids of two earlier requests into one, in ledger order.
    EXPECT_EQ(SentIds(2), (Ids{"continue-1", "stage-1", "stage-2"}));
    EXPECT_FALSE(server.Requests()[2].blocking);
    ASSERT_TRUE(server.AnswerNextWith(Confirmed(80, 20)));
    EXPECT_EQ(myInfo.diamonds.Value(), 80);
    EXPECT_THAT(PurchaseLedger::Transactions(), IsEmpty());
    EXPECT_FALSE(manager->RetryAfterLogin());

    // A transaction the server no longer knows, or finished, is dropped; one
    // it could not handle now stays.
    const struct {
        ErrorCode code;
        bool kept;
    } cases[] = {
        {proto::TRANSACTION_NOT_FOUND, false},
        {proto::FINISHED_TRANSACTION, false},
        {proto::INTERNAL_SERVER_ERROR, true},
        {proto::UNKNOWN, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(manager->CompleteTransaction({"x"}, {}));
        ASSERT_TRUE(server.AnswerNextWith(Refused(c.code)));
        // The last row sends "x" again while the row before left it stored, and the ledger still
        // lists it once.
        EXPECT_EQ(PurchaseLedger::Transactions(), c.kept ? Ids{"x"} : Ids{}) << c.code;
    }
}

TEST_F(PurchaseManagerTest, RecoveredPurchasesReplaceTheWallet) {
    proto::PurchaseRecoveredRes ok;
    *ok.mutable_propertydata() = Wallet(210, 10);
    // The failed reply carries a wallet of 999 that must not be taken over. The successful reply
    // is given last because the check in the loop expects 0 diamonds until then.
    proto::PurchaseRecoveredRes failed;
    failed.set_error(proto::VRK_IAP_SERVER_ERROR);
    *failed.mutable_propertydata() = Wallet(999, 0);
    std::vector<int> codes;
    for (const Reply& reply : {Reply::Of(failed), Reply::None(), Reply::Of(ok)}) {
        manager->NotifyPurchaseRecovered([&](const Error& e) { codes.push_back(e.Code()); });
        EXPECT_TRUE(server.Requests().back().blocking);
        EXPECT_TRUE(server.Requests().back().body.empty());
        ASSERT_TRUE(server.AnswerNextWith(reply));
        if (codes.back() != proto::NONE) {
            EXPECT_EQ(myInfo.diamonds.Value(), 0);
        }
    }
    EXPECT_THAT(codes, ElementsAre(proto::VRK_IAP_SERVER_ERROR, proto::INVALID_RESPONSE, proto::NONE));
    EXPECT_EQ(myInfo.diamonds.Value(), 210);
    EXPECT_EQ(myInfo.FreeDiamonds(), 10);
}

}  // namespace
}  // namespace tavor
