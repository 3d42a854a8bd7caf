// The shop's purchase road in the running client, against the development
// server in-process: a diamond pack bought in the platform store (the native
// stand-in) is verified by the game server, which credits the diamonds; the
// store's purchase phase moves through the verification and back; a
// purchase made while the connection is down goes out once the client is
// logged in again; what a run left unverified or unconfirmed is settled
// after the next login.
//
// The diamond shop's screen is not part of this client yet: the test buys
// through the purchase item the shop makes, as the shop's buy button does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/wiring/ShopWiring.h"
#include "engine/Engine.h"
#include "platform/DeviceInfo.h"
#include "platform/KestraNativeStandIn.h"
#include "platform/NativeCode.h"
#include "sdk/halvern/SocialHalvern.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/login/AuthenticationController.h"
#include "session/BrisaNet.h"
#include "session/shop/PurchaseLedger.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace devgame = test::devgame;

constexpr const char* kPack = "diamond.pack.100";
constexpr double kPackUsd = 0.99;

class ShopRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        UseStore();
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        test::DevGameServerScript script = server->Game()->Script();
        script.diamondPacks[kPack] = 100;
        server->Game()->SetScript(script);
    }
    void TearDown() override {
        LoginRoadFixture::TearDown();
        server.reset();
    }

    // A store that sells one diamond pack, as the phone's store would.
    void UseStore() {
        native = std::make_shared<platform::KestraNativeStandIn>();
        platform::KestraNativeStandIn::Bundle pack;
        pack.sku = kPack;
        pack.title = "100 diamonds";
        pack.price = 120;
        pack.usdPrice = kPackUsd;
        pack.displayPrice = "JPY 120";
        pack.amount = 100;
        native->store.bundles.push_back(pack);
        platform::SetNativeCode(native);
    }
    // The next run of the client on the same device and data folder.
    void RestartTheHost() {
        host.reset();
        ResetHostProcess();
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
        UseStore();
        StartHost();
    }
    ::testing::AssertionResult ReachTheShop() {
        if (auto reached = ReachTheLobby(); !reached) return reached;
        if (!RunUntil([] { return SocialHalvern::Inst().ExistVCMProduct(kPack); }, 200)) {
            return ::testing::AssertionFailure() << "the store's products did not load\n" << All();
        }
        return ::testing::AssertionSuccess();
    }
    static std::int32_t Diamonds() {
        auto* info = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
        return info != nullptr ? info->diamonds.Value() : -1;
    }
    static EPurchasePhase Phase() { return SocialHalvern::Inst().PurchasePhase(); }
    // Frames until `done`, noting each purchase phase the store passes.
    bool RunNotingPhases(const std::function<bool()>& done, int maxFrames = 400) {
        return RunUntil(done, maxFrames, 0.05, [&] {
            if (phases.empty() || phases.back() != Phase()) phases.push_back(Phase());
        });
    }
    // The host's own player, which taps OK on every box, leaves.
    static void DismissHostPlayer() {
        auto& engine = engine::Engine::Instance();
        if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());
    }

    std::shared_ptr<platform::KestraNativeStandIn> native;
    std::optional<DevServer> server;
    std::vector<EPurchasePhase> phases;
    std::vector<std::string> bought;
    std::vector<ErrorCode> storeFailures;
};

TEST_F(ShopRoadTest, ABoughtPackIsVerifiedByTheGameServerAndItsDiamondsCredited) {
    StartHost();
    // A stored agreement: the attribution client starts with the login scene.
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    ASSERT_TRUE(ReachTheShop());
    ASSERT_EQ(Diamonds(), 0);
    ASSERT_NE(ClientShop::GetInstance(), nullptr);
    const auto item = ClientShop::GetInstance()->MakePurchaseItem(kPack, 0);

    ASSERT_TRUE(item->Purchase([&](const VCPurchase& p) { bought.push_back(p.productId); },
                               [&](ErrorCode code) { storeFailures.push_back(code); }));
    phases.push_back(Phase());
    EXPECT_FALSE(ClientShop::GetInstance()->MakePurchaseItem(kPack, 0)->Purchase({}, {}))
        << "a second purchase waits for the first";
    ASSERT_TRUE(RunNotingPhases([&] { return !bought.empty(); })) << All();

    EXPECT_THAT(bought, ElementsAre(kPack));
    EXPECT_THAT(storeFailures, IsEmpty());
    EXPECT_THAT(phases, ElementsAre(EPurchasePhase::KestraPurchase, EPurchasePhase::VerifyGameServer,
                                    EPurchasePhase::None));
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.purchaseVerifications, 1);
    EXPECT_EQ(stats.lastVerification.productid(), kPack);
    EXPECT_DOUBLE_EQ(stats.lastVerification.usdprice(), kPackUsd);
    EXPECT_EQ(stats.lastVerification.saleround(), 0);
    EXPECT_EQ(Diamonds(), 100);
    EXPECT_THAT(PurchaseLedger::Purchases(), IsEmpty());
    auto* attribution = dynamic_cast<platform::RecordingAttributionClient*>(&AttributionWrapper::Inst().Client());
    ASSERT_NE(attribution, nullptr);
    ASSERT_EQ(attribution->Events().size(), 1u);
    EXPECT_EQ(attribution->Events()[0].token, AttributionWrapper::PurchaseEventToken);
    EXPECT_EQ(attribution->Events()[0].revenue, std::optional<double>(kPackUsd));
    EXPECT_EQ(attribution->Events()[0].currency, "USD");
}

// The store answers while the connection is down: the purchase waits, goes
// out once network recovery has logged in again, and only once.
TEST_F(ShopRoadTest, APurchaseMadeWhileTheConnectionIsDownIsVerifiedAfterTheRelogin) {
    StartHost();
    ASSERT_TRUE(ReachTheShop());
    native->Hold("VirtualCurrencyBundlePurchase");
    const auto item = ClientShop::GetInstance()->MakePurchaseItem(kPack, 0);
    ASSERT_TRUE(item->Purchase([&](const VCPurchase& p) { bought.push_back(p.productId); }, {}));

    ASSERT_EQ(server->Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([] { return !BrisaNet::Inst()->IsSessionLoggedIn(); }, 2000, 0.002)) << All();
    native->Release("VirtualCurrencyBundlePurchase");
    ASSERT_TRUE(RunUntil([] { return PurchaseLedger::Purchases().size() == 1; }, 200, 0.002)) << All();
    ASSERT_FALSE(BrisaNet::Inst()->IsSessionLoggedIn()) << "the store answered while the connection was down";
    EXPECT_EQ(Phase(), EPurchasePhase::KestraPurchase) << "paid, not yet verified";

    ASSERT_TRUE(RunNotingPhases([&] { return !bought.empty(); }, 20000)) << All();
    EXPECT_TRUE(Logged("recovery: logged in again"));
    EXPECT_EQ(server->Game()->Stats().purchaseVerifications, 1);
    EXPECT_EQ(Diamonds(), 100);
    EXPECT_EQ(Phase(), EPurchasePhase::None);
    EXPECT_THAT(PurchaseLedger::Purchases(), IsEmpty());
}

// A busy game server: the player sees its code, the paid purchase stays
// stored, and the next run of the client has it verified after its login.
TEST_F(ShopRoadTest, APurchaseTheServerCouldNotVerifyIsCreditedAfterTheNextStart) {
    test::DevGameServerScript script = server->Game()->Script();
    script.shopError = devgame::SERVER_TOO_BUSY;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheShop());
    DismissHostPlayer();
    const auto item = ClientShop::GetInstance()->MakePurchaseItem(kPack, 0);
    ASSERT_TRUE(item->Purchase([&](const VCPurchase& p) { bought.push_back(p.productId); }, {}));
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; })) << All();
    EXPECT_TRUE(Logged("box: error 1005"));
    EXPECT_EQ(Phase(), EPurchasePhase::None);
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    EXPECT_THAT(bought, IsEmpty());
    EXPECT_EQ(Diamonds(), 0);
    ASSERT_EQ(PurchaseLedger::Purchases().size(), 1u);

    script.shopError = devgame::NONE;
    server->Game()->SetScript(script);
    RestartTheHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([] { return PurchaseLedger::Purchases().empty(); }, 200)) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.purchaseVerifications, 2);
    EXPECT_EQ(stats.lastVerification.productid(), kPack);
    EXPECT_EQ(Diamonds(), 100);
}

// Diamonds a run spent whose confirmation got no answer: the next login
// confirms the stored transaction.
TEST_F(ShopRoadTest, AStoredUnconfirmedTransactionIsConfirmedAfterTheLogin) {
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "preferences.json")
        << R"({")" << PurchaseLedger::UnconfirmedTransactionsKey << R"(": "[\"tx-7\"]"})";
    StartHost();
    ASSERT_EQ(PurchaseLedger::Transactions(), std::vector<std::string>{"tx-7"});
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([] { return PurchaseLedger::Transactions().empty(); }, 200)) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.transactionConfirmations, 1);
    EXPECT_THAT(stats.confirmedTransactions, ElementsAre("tx-7"));
}

}  // namespace
}  // namespace tavor
