// What follows each game login: the purchases and diamond transactions whose
// confirmation got no answer, the platform-account record while it is not
// confirmed, and the special offers' listening.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Shop.pb.h"
#include "User.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "sdk/login/PostLoginCalls.h"
#include "session/events/PuxEventManager.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "session/shop/PurchaseLedger.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

// The two ids differ so that a test can tell which one ends up in the account record. The link
// calls never run their callback, so nothing here changes the linked state; Make passes that in
// separately.
class LinkedAccount final : public HalvernAccountFacade {
public:
    void LinkHalvernAccount(LinkCallback) override {}
    void SwitchByHalvernAccount(LinkCallback) override {}
    HalvernUserInfo GetUserInfo() const override { return {"baas-1", "vexa-1", false}; }
    std::string GetHalvernAccountCountry() const override { return "JP"; }
    std::string GetCountry() const override { return "JP"; }
    void ResetDeviceAccount() override {}
};

class PostLoginCallsTest : public ::testing::Test {
protected:
    // Fixture members are constructed before SetUp runs, so the managers below are built before
    // this store is installed. Whatever a test puts in the preferences has to be written in the
    // test body.
    void SetUp() override { platform::SetPreferences(prefs); }
    void TearDown() override { platform::SetPreferences(nullptr); }

    // Takes the address of facade, which is why facade is declared above account: members are
    // built in the order of their declaration.
    AccountManager::Services AccountServices() {
        return {.signIn = NoAccount(), .account = &facade};
    }
    static GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        return s;
    }
    // The parts point at the fixture's own members, so the returned object must not outlive the
    // test. The offers and the event registry are passed as functions that look them up when
    // called.
    PostLoginCalls Make(bool linked) {
        PostLoginCalls::Parts parts;
        parts.verification = &verification;
        parts.transactions = &transactions;
        parts.account = &account;
        parts.isLinked = [linked] { return linked; };
        parts.offers = [this] { return &offers; };
        parts.events = [this] { return &events; };
        return PostLoginCalls(std::move(parts));
    }
    // The requests sent, by message name, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        // Cuts the package from the full message name by keeping what follows the last dot. A name
        // without a dot stays whole, since the not-found position plus one wraps to 0.
        for (const auto& message : server.Requests()) names.push_back(message.type.substr(message.type.rfind('.') + 1));
        return names;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    // The order from here on matters: the managers below keep working with server, master and
    // myInfo, so those three are built first and destroyed last.
    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-post-login-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, MyInfoServices()};
    LinkedAccount facade;
    AccountManager account{server, AccountServices()};
    PurchaseManager transactions{server, myInfo};
    PurchaseVerification verification{server, myInfo, PurchaseVerification::Services{}};
    GlobalSpecialOffers offers;
    PuxEventManager events{PuxEventManager::Services{.clock = NoClock()}};
};

TEST_F(PostLoginCallsTest, EachLoginSendsWhatIsStillUnconfirmedOnce) {
    PurchaseLedger::AddPurchase(VCPurchase{"gem.pack.1", 4.99, 0});
    PurchaseLedger::AddTransactions({"tx-1", "tx-2"});
    AdvancedPlayerPrefs::SetBool(PrefKeys::SyncHalvernAccountInfo, false);
    PostLoginCalls calls = Make(true);

    calls.AfterLogin();
    // The whole list is compared, which fixes the order too. The checks below rely on it when they
    // take the requests at positions 1 and 2.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"VerifyVCPurchaseReq", "CompleteTransactionReq",
                                                "SetHalvernAccountInfoReq"}));
    const auto confirm = server.Requests()[1].As<proto::CompleteTransactionReq>();
    ASSERT_TRUE(confirm);
    // Both waiting ids travel in a single confirmation, in the order they were added to the
    // ledger.
    EXPECT_EQ(std::vector<std::string>(confirm->transactionids().begin(), confirm->transactionids().end()),
              (std::vector<std::string>{"tx-1", "tx-2"}));
    const auto record = server.Requests()[2].As<proto::SetHalvernAccountInfoReq>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->halvernaccountid(), "vexa-1");

    // A second login while those are unanswered does not send them twice
    // (the account record goes again: it is still unconfirmed).
    calls.AfterLogin();
    // Three requests from the first login and one from the second: a repeated purchase or
    // transaction request would make it more.
    EXPECT_EQ(Sent().size(), 4u);
    EXPECT_EQ(Sent().back(), "SetHalvernAccountInfoReq");
}

TEST_F(PostLoginCallsTest, NothingUnconfirmedSendsNothing) {
    struct Case {
        const char* name;
        std::optional<bool> synced;  // none: never stored (reads true)
        bool linked;
    };
    // The first two rows are linked but count as synced, by a stored true or by no stored value.
    // The third is unsynced but not linked. The server is shared by the rows, so a request sent in
    // an earlier one would still be visible later.
    for (const Case& c : {Case{"synced", true, true}, Case{"never stored", std::nullopt, true},
                          Case{"not linked", false, false}}) {
        SCOPED_TRACE(c.name);
        if (c.synced) {
            AdvancedPlayerPrefs::SetBool(PrefKeys::SyncHalvernAccountInfo, *c.synced);
        } else {
            // The row before has stored true in the same preferences. Without the delete this row
            // would repeat it and the missing key would go untested.
            AdvancedPlayerPrefs::DeleteKey(PrefKeys::SyncHalvernAccountInfo);
        }
        PostLoginCalls calls = Make(c.linked);
        calls.AfterLogin();
        EXPECT_TRUE(server.Requests().empty());
    }
}

TEST_F(PostLoginCallsTest, TheOffersListenOnceHoweverOftenTheLoginRuns) {
    PostLoginCalls calls = Make(false);
    calls.RestartListening(server);
    calls.RestartListening(server);
    EXPECT_TRUE(offers.IsListening());
    proto::SpecialOfferListSigS sig;
    sig.mutable_offershop()->add_products()->set_productid("offer-1");
    // Push returns how many listeners the signal reached. A restart that added a listener without
    // removing the old one would give 2 here.
    EXPECT_EQ(server.Push(sig), 1u) << "one listener after two logins";
}

TEST_F(PostLoginCallsTest, TheEventRegistryListensFromEachLoginToTheLogout) {
    PostLoginCalls calls = Make(false);
    calls.RestartListening(server);
    calls.RestartListening(server);
    EXPECT_TRUE(events.IsListening());
    EXPECT_EQ(server.Push(proto::OnGoingEventSig()), 1u) << "one listener after two logins";
    calls.Logout();
    EXPECT_FALSE(events.IsListening());
    // The flag alone could change while the subscription stayed, so a signal is pushed once more
    // and must reach nobody.
    EXPECT_EQ(server.Push(proto::OnGoingEventSig()), 0u);
}

}  // namespace
}  // namespace tavor
