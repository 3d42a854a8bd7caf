// The shop's purchase road in the running client, against the development
// server in-process: a diamond pack bought in the platform store (the native
// stand-in) is verified by the game server, which credits the diamonds; the
// store's purchase phase moves through the verification and back; a
// purchase made while the connection is down goes out once the client is
// logged in again; what a run left unverified or unconfirmed is settled
// after the next login. The sample store's icon offer, pushed at login, is
// bought twice through the offer panel's row: the second purchase saves its
// sold-out key, rebuilds the panel without it and empties the lobby icon's
// slot; when the last of them is paid while the server is busy, its credit on
// the retry after the relogin does the same, and the server counts both. A
// minor in the yen store buys a pack under the guardian limit and is refused
// one above it. The panel's spot-diamond pack, bought while its event runs,
// marks the event sold out.
//
// The diamond shop's screen is not part of this client yet: the test buys
// through the purchase item the shop makes, or through an offer panel and its
// rows made from the running client's templates, as the shop's buy buttons do.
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
#include "client/shop/ShopWiring.h"
#include "engine/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/halvern/SocialHalvern.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/login/AuthenticationController.h"
#include "session/BrisaNet.h"
#include "session/events/PuxEventContext.h"
#include "session/events/PuxEventManager.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "session/shop/PurchaseLedger.h"
#include "shop/offers/BaseSpecialOfferView.h"
#include "shop/offers/SpecialOfferPopups.h"
#include "shop/offers/PopupEventSpotDiamond.h"
#include "shop/offers/SpecialOfferShop.h"
#include "shop/purchase/PopupShopPaymentLimit.h"
#include "engine/Resources.h"
#include "assets/bundle/BuiltInAssets.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "world/lobby/LobbyMenu.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace devgame = test::devgame;

constexpr const char* kPack = "diamond.pack.100";
constexpr double kPackUsd = 0.99;
// The sample store's offer (resources/devserver/store.json): 300 + 60
// diamonds, twice per player, pushed at login into the lobby icon's slot.
constexpr const char* kOffer = "tavor.offer.value";
constexpr std::int32_t kOfferDiamonds = 360;
constexpr double kOfferUsd = 3.99;
// The sample store's spot-diamond pack: 200 + 20 diamonds.
constexpr const char* kSpot = "tavor.spot.diamond";
constexpr std::int32_t kSpotDiamonds = 220;

proto::SpecialOfferBundleProductData SpotOffer(proto::SpecialOfferDisplayType display,
                                               proto::SpecialOfferLocationType location, std::int32_t saleRound) {
    proto::SpecialOfferBundleProductData offer;
    offer.set_productid(kSpot);
    offer.set_saleround(saleRound);
    offer.set_availablecount(1);
    offer.set_displaytype(display);
    offer.set_location(location);
    offer.set_specialoffertype(proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND);
    return offer;
}

class ShopRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        UseStore();
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        test::DevGameServerScript script = server->Game()->Script();
        script.diamondPacks[kPack] = 100;
        ASSERT_TRUE(test::LoadDevStore(std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver" / "store.json", script));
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
        platform::KestraNativeStandIn::Bundle offer;
        offer.sku = kOffer;
        offer.title = "Value pack";
        offer.price = 480;
        offer.usdPrice = kOfferUsd;
        offer.displayPrice = "JPY 480";
        offer.amount = 300;
        offer.extraAmount = 60;
        native->store.bundles.push_back(offer);
        platform::KestraNativeStandIn::Bundle spot;
        spot.sku = kSpot;
        spot.title = "Spot diamonds";
        spot.price = 240;
        spot.usdPrice = 1.99;
        spot.displayPrice = "JPY 240";
        spot.amount = 200;
        spot.extraAmount = 20;
        native->store.bundles.push_back(spot);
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

    static GlobalSpecialOffers* Offers() {
        return dynamic_cast<GlobalSpecialOffers*>(Global::Inst().SpecialOffers());
    }
    static GlobalMyInfo* MyInfo() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    // The diamond shop's offer panel, as the shop screen holds it, in the
    // running lobby.
    static SpecialOfferShop* MakePanel() {
        auto* go = engine::GameObject::Create("SpecialOfferShop");
        go->AddComponent<engine::RectTransform>();
        auto* panel = go->AddComponent<SpecialOfferShop>();
        panel->itemParent = &engine::GameObject::Create("Items", &go->transform())->transform();
        panel->rootTransform = go->GetComponent<engine::RectTransform>();
        return panel;
    }
    // A row of the shop's bundle "popup" filled with a record, in the lobby.
    static BaseSpecialOfferView* MakeRow(std::string_view templateName, const SpeicalOfferProductData& record) {
        auto* prototype = engine::Engine::Instance().resources().Load(BuiltInAssetPath(SpecialOfferShop::kBundle, templateName));
        if (prototype == nullptr) return nullptr;
        engine::GameObject* go = engine::Instantiate(*prototype);
        go->SetActive(true);
        auto* view = go->GetComponent<BaseSpecialOfferView>();
        view->SetData(BaseSpecialOfferView::EBannerType::Banner, record, {});
        return view;
    }
    // Taps the row's buy button, answers the yen store's age question with
    // `age`, and runs until the server verified the purchase and the phase is
    // back at None.
    bool Buy(BaseSpecialOfferView& row, BasePurchaseItem::EUserTarget age = BasePurchaseItem::EUserTarget::Adult) {
        const int before = server->Game()->Stats().purchaseVerifications;
        if (!row.btnBuy || !row.btnBuy->Click() || !AnswerAge(age)) return false;
        return RunUntil(
            [&] { return server->Game()->Stats().purchaseVerifications > before && Phase() == EPurchasePhase::None; },
            400, 0.05);
    }

    // Taps OK on the message box on top, once the back-key guard is over.
    bool CloseBox() {
        if (!RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 200)) return false;
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / 0.05) + 2, 0.05);
        auto* box = Top<PopupMsgBox>();
        if (box == nullptr || !box->okButton || !box->okButton->Click()) return false;
        return RunUntil([] { return Top<PopupMsgBox>() == nullptr; }, 100);
    }
    // The lobby with its chapter shown, nothing open and no indicator.
    static bool LobbySettled() {
        auto* world = engine::FindObjectOfType<LobbyWorld>();
        LobbyChapter* chapter = world && world->worldMap ? world->worldMap->CurrentChapter() : nullptr;
        return OpenPopups() == 0 && chapter && chapter->IsInitComplete() && !Global::Inst().Indicator().IsShow();
    }
    bool AnswerAge(BasePurchaseItem::EUserTarget age) {
        if (!RunUntil([] { return Top<PopupShopPaymentLimit>() != nullptr; }, 100)) return false;
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / 0.05) + 2, 0.05);
        auto* popup = Top<PopupShopPaymentLimit>();
        if (popup == nullptr) return false;
        const auto& button = age == BasePurchaseItem::EUserTarget::Kid ? popup->btnPaymentTargetKid
                                                                       : popup->btnPaymentTargetAdult;
        return button && button->Click();
    }

    // The shop reached with the icon slot holding the pushed offer of `sku`,
    // which the store lists; then the host's player leaves and the lobby
    // settles.
    ::testing::AssertionResult ReachTheLobbyWithTheIconOffer(const char* sku) {
        if (auto reached = ReachTheShop(); !reached) return reached;
        if (!RunUntil(
                [sku] {
                    return Offers() && Offers()->HasSpecialOffers(ESpecialOfferType::Icon) &&
                           SocialHalvern::Inst().ExistVCMProduct(sku);
                },
                200)) {
            return ::testing::AssertionFailure() << "no icon offer of " << sku << "\n" << All();
        }
        DismissHostPlayer();
        if (!RunUntil(LobbySettled, 2000)) return ::testing::AssertionFailure() << "unsettled\n" << All();
        return ::testing::AssertionSuccess();
    }
    // The offer panel made from the offers and the spot-diamond pack given,
    // with its one row built, in the settled lobby; null when it did not come.
    SpecialOfferShop* PanelOf(const proto::SpecialOfferShopData* offers, const proto::SpotDiamondData* spot) {
        SpecialOfferShop* panel = MakePanel();
        panel->SetData(offers, spot, true);
        if (!RunUntil([&] { return !panel->IsBuilding(); }, 200) || panel->Rows().size() != 1) return nullptr;
        RunUntil([] { return false; }, 2, 0.05);  // the row's buttons listen from its start
        return panel;
    }
    static PuxEventSpotDiamond* SpotEvent() {
        PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry ? registry->GetEventOfContext<PuxEventSpotDiamond, PuxEventSpotDiamondContext>() : nullptr;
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


TEST_F(ShopRoadTest, AnOfferBoughtTwiceOverTheServerIsSoldOutAndLeavesItsSlot) {
    StartHost();
    ASSERT_TRUE(ReachTheShop());
    ASSERT_TRUE(RunUntil([] { return Offers() && Offers()->HasSpecialOffers(ESpecialOfferType::Icon); }, 200))
        << "no offer was pushed at login\n" << All();
    const auto* icon = Offers()->GetSpeicalOffer(ESpecialOfferType::Icon);
    ASSERT_EQ(icon->productid(), kOffer);
    ASSERT_EQ(icon->availablecount(), 2);
    ASSERT_TRUE(Offers()->HasSpecialOfferLobbyIcon(Global::Inst().ServerClock(), std::chrono::seconds(0), {}));
    ASSERT_TRUE(RunUntil([] { return SocialHalvern::Inst().ExistVCMProduct(kOffer); }, 200)) << All();
    DismissHostPlayer();
    ASSERT_TRUE(RunUntil(LobbySettled, 2000)) << All();

    proto::SpecialOfferShopData reply;
    *reply.add_products() = *icon;
    SpecialOfferShop* panel = MakePanel();
    panel->SetData(&reply, nullptr, true);
    ASSERT_TRUE(RunUntil([&] { return !panel->IsBuilding(); }, 200)) << All();
    ASSERT_EQ(panel->Rows().size(), 1u) << All();
    BaseSpecialOfferView* row = panel->Rows()[0].Get();
    ASSERT_NE(row->txtPrice, nullptr);
    EXPECT_EQ(row->txtPrice->text, "JPY 480");
    RunUntil([] { return false; }, 2, 0.05);  // the row's buttons listen from its start
    const int diamonds = Diamonds();

    ASSERT_TRUE(Buy(*row)) << All();
    ASSERT_TRUE(CloseBox()) << "the thanks box\n" << All();
    EXPECT_EQ(Diamonds(), diamonds + kOfferDiamonds);
    EXPECT_EQ(row->PurchaseCount(), 1);
    EXPECT_FALSE(MyInfo()->CheckSavedPurchaseItem(kOffer, 1));
    EXPECT_EQ(panel->Rows().size(), 1u);
    EXPECT_TRUE(Offers()->HasSpecialOffers(ESpecialOfferType::Icon));
    auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.lastVerification.productid(), kOffer);
    EXPECT_DOUBLE_EQ(stats.lastVerification.usdprice(), kOfferUsd);
    EXPECT_EQ(stats.lastVerification.saleround(), 1);

    // The second and last: the sold-out key is saved, the panel rebuilds
    // without the offer and the lobby icon's slot is emptied.
    ASSERT_TRUE(Buy(*panel->Rows()[0])) << All();
    ASSERT_TRUE(CloseBox()) << "the thanks box\n" << All();
    ASSERT_TRUE(RunUntil([&] { return panel->Rows().empty() && !panel->IsBuilding(); }, 200)) << All();
    EXPECT_EQ(Diamonds(), diamonds + 2 * kOfferDiamonds);
    EXPECT_TRUE(MyInfo()->CheckSavedPurchaseItem(kOffer, 1));
    EXPECT_FALSE(Offers()->HasSpecialOffers(ESpecialOfferType::Icon));
    EXPECT_FLOAT_EQ(panel->rootTransform->sizeDelta.y, SpecialOfferShop::kEmptyHeight);
    EXPECT_EQ(server->Game()->Stats().purchaseVerifications, 2);
}

// The last allowed purchase of the icon offer is paid while the game server
// is busy: the player sees its code and it stays stored. Once the connection
// is back, the retry after the relogin credits it, and the open panel and the
// lobby icon's slot drop the used-up offer as a live purchase does.
TEST_F(ShopRoadTest, AnOfferCreditedOnTheRetryAfterTheReloginLeavesThePanelAndItsSlot) {
    StartHost();
    ASSERT_TRUE(ReachTheLobbyWithTheIconOffer(kOffer));
    proto::SpecialOfferShopData reply;
    *reply.add_products() = *Offers()->GetSpeicalOffer(ESpecialOfferType::Icon);
    SpecialOfferShop* panel = PanelOf(&reply, nullptr);
    ASSERT_NE(panel, nullptr) << All();
    const int diamonds = Diamonds();
    ASSERT_TRUE(Buy(*panel->Rows()[0])) << All();
    ASSERT_TRUE(CloseBox()) << "the thanks box\n" << All();

    test::DevGameServerScript script = server->Game()->Script();
    script.shopError = devgame::SERVER_TOO_BUSY;
    server->Game()->SetScript(script);
    ASSERT_TRUE(Buy(*panel->Rows()[0])) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; })) << All();
    EXPECT_TRUE(Logged("box: error 1005"));
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    ASSERT_EQ(PurchaseLedger::Purchases().size(), 1u);
    ASSERT_EQ(panel->Offers().size(), 1u);
    EXPECT_EQ(panel->Offers()[0].PurchasedCount, 1);
    EXPECT_TRUE(Offers()->HasSpecialOffers(ESpecialOfferType::Icon));
    EXPECT_EQ(server->Game()->Stats().offerPurchases.at("tavor.offer.value/1"), 1);

    script.shopError = devgame::NONE;
    server->Game()->SetScript(script);
    ASSERT_EQ(server->Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([] { return PurchaseLedger::Purchases().empty(); }, 20000, 0.002)) << All();
    EXPECT_TRUE(Logged("recovery: logged in again"));
    EXPECT_TRUE(Logged("shop: tavor.offer.value round 1 credited on the retry")) << All();
    ASSERT_TRUE(RunUntil([&] { return panel->Rows().empty() && !panel->IsBuilding(); }, 200)) << All();
    EXPECT_TRUE(panel->Offers().empty());
    EXPECT_FLOAT_EQ(panel->rootTransform->sizeDelta.y, SpecialOfferShop::kEmptyHeight);
    EXPECT_FALSE(Offers()->HasSpecialOffers(ESpecialOfferType::Icon)) << "the relogin's push held it once more";
    EXPECT_EQ(Diamonds(), diamonds + 2 * kOfferDiamonds);
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.offerPurchases.at("tavor.offer.value/1"), 2);
    EXPECT_EQ(stats.specialOfferPushes, 2);
}

// The same credit with no panel open: the first purchase is credited live;
// the second, paid while the server is busy, goes out after the relogin,
// whose push holds the offer again with the server's one purchase; the
// credit makes it two of two and empties the slot.
TEST_F(ShopRoadTest, AnOfferCreditedOnTheRetryWithNoPanelOpenLeavesItsSlot) {
    StartHost();
    ASSERT_TRUE(ReachTheShop());
    ASSERT_TRUE(RunUntil([] { return Offers() && Offers()->HasSpecialOffers(ESpecialOfferType::Icon); }, 200))
        << All();
    DismissHostPlayer();
    const auto first = ClientShop::GetInstance()->MakePurchaseItem(kOffer, 1);
    ASSERT_TRUE(first->Purchase([&](const VCPurchase& p) { bought.push_back(p.productId); }, {}));
    ASSERT_TRUE(RunUntil([&] { return !bought.empty() && Phase() == EPurchasePhase::None; }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().offerPurchases.at("tavor.offer.value/1"), 1);

    test::DevGameServerScript script = server->Game()->Script();
    script.shopError = devgame::SERVER_TOO_BUSY;
    server->Game()->SetScript(script);
    const auto second = ClientShop::GetInstance()->MakePurchaseItem(kOffer, 1);
    ASSERT_TRUE(second->Purchase({}, {}));
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; })) << All();
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    ASSERT_EQ(PurchaseLedger::Purchases().size(), 1u);
    EXPECT_TRUE(Offers()->HasSpecialOffers(ESpecialOfferType::Icon));

    script.shopError = devgame::NONE;
    server->Game()->SetScript(script);
    ASSERT_EQ(server->Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([] { return PurchaseLedger::Purchases().empty(); }, 20000, 0.002)) << All();
    EXPECT_EQ(server->Game()->Stats().specialOfferPushes, 2);
    EXPECT_EQ(server->Game()->Stats().offerPurchases.at("tavor.offer.value/1"), 2);
    EXPECT_FALSE(Offers()->HasSpecialOffers(ESpecialOfferType::Icon));
}

// The diamond shop's spot-diamond pack while the spot-diamond event runs:
// bought from the panel, its one allowed unit is used up, the row goes and
// the event is marked sold out.
TEST_F(ShopRoadTest, TheSpotDiamondPackBoughtInThePanelMarksItsEventSoldOut) {
    test::DevGameServerScript script = server->Game()->Script();
    ASSERT_TRUE(test::LoadDevEvents(std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver" / "events.json",
                                    script));
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheShop());
    ASSERT_TRUE(RunUntil([] { return SpotEvent() != nullptr && SocialHalvern::Inst().ExistVCMProduct(kSpot); }, 400))
        << All();
    ASSERT_FALSE(SpotEvent()->SoldOut);
    DismissHostPlayer();
    ASSERT_TRUE(RunUntil(LobbySettled, 2000)) << All();
    proto::SpotDiamondData spot;
    spot.set_productid(kSpot);
    spot.set_eventid(SpotEvent()->EventId);
    spot.set_totalavailablecount(1);
    SpecialOfferShop* panel = PanelOf(nullptr, &spot);
    ASSERT_NE(panel, nullptr) << All();
    const int diamonds = Diamonds();

    ASSERT_TRUE(Buy(*panel->Rows()[0])) << All();
    ASSERT_TRUE(CloseBox()) << "the thanks box\n" << All();
    ASSERT_TRUE(RunUntil([&] { return panel->Rows().empty() && !panel->IsBuilding(); }, 200)) << All();
    EXPECT_TRUE(SpotEvent()->SoldOut);
    EXPECT_EQ(Diamonds(), diamonds + kSpotDiamonds);
    EXPECT_EQ(server->Game()->Stats().lastVerification.productid(), kSpot);
}

// A world-map offer pushed while the lobby shows opens drawn by its league
// template; it sells inside the popup, which stays open; its close button
// then empties the world-map slot and the player leaves the shop location.
TEST_F(ShopRoadTest, TheWorldMapOfferOpensInTheLobbySellsInsideAndLeavesItsSlotOnClose) {
    constexpr const char* kMapOffer = "tavor.offer.map";
    platform::KestraNativeStandIn::Bundle bundle;
    bundle.sku = kMapOffer;
    bundle.title = "Map pack";
    bundle.price = 240;
    bundle.usdPrice = 1.99;
    bundle.displayPrice = "JPY 240";
    bundle.amount = 120;
    native->store.bundles.push_back(bundle);
    proto::SpecialOfferListSigS push;
    push.set_appendflag(true);
    auto& offer = *push.mutable_offershop()->add_products();
    offer.set_productid(kMapOffer);
    offer.set_saleround(1);
    offer.set_availablecount(2);
    offer.set_displaytype(proto::SPECIAL_OFFER_DISPLAY_POPUP);
    offer.set_location(proto::SPECIAL_OFFER_LOCATION_WORLD_MAP);
    offer.set_popupimage("SpecialOffer_League5");

    StartHost();
    ASSERT_TRUE(ReachTheShop());
    DismissHostPlayer();
    ASSERT_TRUE(RunUntil(LobbySettled, 2000)) << All();
    ASSERT_EQ(server->Game()->PushSpecialOffers(push), 1);
    ASSERT_TRUE(RunUntil([] { return Offers()->HasSpecialOffers(ESpecialOfferType::WorldMap); }, 200))
        << "the pushed offer did not reach its slot\n" << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventSpecialOffers>() != nullptr; }, 200))
        << "the world-map offer did not open\n" << All();
    ASSERT_TRUE(RunUntil([] { return SocialHalvern::Inst().ExistVCMProduct(kMapOffer); }, 200)) << All();
    RunUntil([] { return false; }, 2, 0.05);  // the view's buttons listen from its start
    auto* popup = Top<PopupEventSpecialOffers>();
    ASSERT_NE(popup->TargetOffer(), nullptr);
    EXPECT_EQ(popup->TargetOffer()->gameObject().name(), "SpecialOffer_League5(Clone)");
    EXPECT_EQ(MyInfo()->Location().Value(), proto::SHOP);
    const int verified = server->Game()->Stats().purchaseVerifications;

    ASSERT_TRUE(Buy(*popup->TargetOffer())) << All();
    ASSERT_TRUE(CloseBox()) << "the thanks box\n" << All();
    EXPECT_EQ(server->Game()->Stats().purchaseVerifications, verified + 1);
    EXPECT_EQ(Top<PopupEventSpecialOffers>(), popup);
    EXPECT_EQ(server->Game()->Stats().lastVerification.productid(), kMapOffer);
    EXPECT_TRUE(Offers()->HasSpecialOffers(ESpecialOfferType::WorldMap));

    ASSERT_TRUE(popup->TargetOffer()->btnClose->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventSpecialOffers>() == nullptr; }, 100)) << All();
    EXPECT_FALSE(Offers()->HasSpecialOffers(ESpecialOfferType::WorldMap));
    EXPECT_TRUE(Offers()->HasSpecialOffers(ESpecialOfferType::Icon));
    EXPECT_TRUE(RunUntil([] { return MyInfo()->Location().Value() != proto::SHOP; }, 20)) << All();
}

TEST_F(ShopRoadTest, AMinorBuysAPackUnderTheGuardianLimitAndIsRefusedAbove) {
    // A minor in the yen store who has bought 900 diamonds this month.
    native->store.wallets["diamond"] = platform::KestraNativeStandIn::Wallet{};
    native->store.thisMonthPurchasedAmount["diamond"] = 900;
    StartHost();
    ASSERT_TRUE(ReachTheShop());
    ASSERT_EQ(SocialHalvern::Inst().GetMarketCurrencyCode(), "JPY");
    DismissHostPlayer();
    ASSERT_TRUE(RunUntil(LobbySettled, 2000)) << All();
    proto::SpecialOfferBundleProductData pack;
    pack.set_productid(kPack);
    BaseSpecialOfferView* row = MakeRow("SpecialOffer_DiamondPack", SpeicalOfferProductData(pack));
    ASSERT_NE(row, nullptr);
    RunUntil([] { return false; }, 2, 0.05);
    const int diamonds = Diamonds();

    // 900 + 101 reaches the limit: the notice names 1000 and nothing is bought.
    row->saledDiamondQuantity = 101;
    ASSERT_TRUE(row->btnBuy->Click());
    ASSERT_TRUE(AnswerAge(BasePurchaseItem::EUserTarget::Kid)) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 200)) << All();
    EXPECT_NE(Top<PopupMsgBox>()->messageText->text.find("1000"), std::string::npos)
        << Top<PopupMsgBox>()->messageText->text;
    EXPECT_EQ(server->Game()->Stats().purchaseVerifications, 0);
    ASSERT_TRUE(CloseBox()) << All();

    // 900 + 100 stays under it: bought and credited.
    row->saledDiamondQuantity = 100;
    ASSERT_TRUE(Buy(*row, BasePurchaseItem::EUserTarget::Kid)) << All();
    ASSERT_TRUE(CloseBox()) << "the thanks box\n" << All();
    EXPECT_EQ(Diamonds(), diamonds + 100);
    EXPECT_EQ(server->Game()->Stats().lastVerification.productid(), kPack);
}

// The lobby icon's spot-diamond offer: the icon opens its popup, the player
// is in the shop while it shows, the pack bought through the store is
// credited by the game server, the popup closes itself and the offer is
// reported closed but stays in the icon's slot.
TEST_F(ShopRoadTest, TheLobbyIconsSpotDiamondOfferIsBoughtFromItsPopup) {
    test::DevGameServerScript script = server->Game()->Script();
    devgame::SpecialOfferListSigS sig;
    *sig.mutable_offershop()->add_products() =
        SpotOffer(proto::SPECIAL_OFFER_DISPLAY_ICON, proto::SPECIAL_OFFER_LOCATION_WORLD_MAP, 3);
    script.loginSpecialOffers = sig;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobbyWithTheIconOffer(kSpot));
    const proto::UserLocationCode lobbyLocation = MyInfo()->Location().Value();

    // The icon shows once the versus tutorial is cleared, which the sample
    // player has not: its handler runs as its tap would.
    auto* menu = engine::FindObjectOfType<LobbyMenu>();
    ASSERT_TRUE(menu && menu->specialOffersButton) << All();
    menu->specialOffersButton->OnMenuButtonClicked();
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventSpotDiamond>() != nullptr; }, 200)) << All();
    auto* popup = Top<PopupEventSpotDiamond>();
    EXPECT_EQ(popup->ProductId(), kSpot);
    EXPECT_EQ(popup->SaleRound(), 3);
    EXPECT_EQ(popup->Slot(), ESpecialOfferType::Icon);
    EXPECT_EQ(MyInfo()->Location().Value(), proto::SHOP);
    ASSERT_TRUE(popup->diamondItem);
    EXPECT_EQ(popup->diamondItem->txtPrice->text, "JPY 240");
    RunUntil([] { return false; }, 2, 0.05);  // the row's buttons listen from its start

    const int diamonds = Diamonds();
    ASSERT_TRUE(popup->diamondItem->btnBuy->Click());
    ASSERT_TRUE(AnswerAge(BasePurchaseItem::EUserTarget::Adult)) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventSpotDiamond>() == nullptr && Phase() == EPurchasePhase::None; },
                         400, 0.05))
        << All();
    ASSERT_TRUE(CloseBox()) << "the thanks box\n" << All();
    EXPECT_EQ(Diamonds(), diamonds + kSpotDiamonds);
    EXPECT_EQ(server->Game()->Stats().lastVerification.productid(), kSpot);
    EXPECT_THAT(server->Game()->Stats().offerPopupCloses, ElementsAre("tavor.spot.diamond/3"));
    EXPECT_TRUE(Offers()->HasSpecialOffers(ESpecialOfferType::Icon));
    EXPECT_EQ(MyInfo()->Location().Value(), lobbyLocation);
}

// Left with the exit, a spot-diamond offer is reported closed; the world
// map's and the versus lobby's slots are emptied, the icon's keeps its offer.
TEST_F(ShopRoadTest, ASpotDiamondOfferLeftWithTheExitIsReportedClosed) {
    StartHost();
    ASSERT_TRUE(ReachTheShop());
    DismissHostPlayer();
    ASSERT_TRUE(RunUntil(LobbySettled, 2000)) << All();
    struct Case {
        ESpecialOfferType slot;
        proto::SpecialOfferDisplayType display;
        proto::SpecialOfferLocationType location;
        bool emptied;
        // The lobby on screen opens the world map's offer itself.
        bool lobbyOpens;
    };
    const Case cases[] = {
        {ESpecialOfferType::Icon, proto::SPECIAL_OFFER_DISPLAY_ICON, proto::SPECIAL_OFFER_LOCATION_WORLD_MAP, false,
         false},
        {ESpecialOfferType::WorldMap, proto::SPECIAL_OFFER_DISPLAY_POPUP, proto::SPECIAL_OFFER_LOCATION_WORLD_MAP, true,
         true},
        {ESpecialOfferType::MultiLobby, proto::SPECIAL_OFFER_DISPLAY_POPUP, proto::SPECIAL_OFFER_LOCATION_MULTI_LOBBY,
         true, false},
    };
    std::vector<std::string> reported;
    std::int32_t round = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.slot));
        proto::SpecialOfferListSigS sig;
        sig.set_appendflag(true);
        *sig.mutable_offershop()->add_products() = SpotOffer(c.display, c.location, ++round);
        Offers()->OnSpecialOfferListSigS(sig);
        ASSERT_TRUE(Offers()->HasSpecialOffers(c.slot));
        // As the slot's lobby opens it.
        if (!c.lobbyOpens) {
            PopupManager::Inst()->Open(LobbyMenu::SpotDiamondPopupName,
                                       SpotDiamondPopupArgs{static_cast<std::int32_t>(c.slot), kSpot, round, false},
                                       {}, true, POPUP_DEPTH::DEFAULT);
        }
        ASSERT_TRUE(RunUntil([] { return Top<PopupEventSpotDiamond>() != nullptr; }, 200)) << All();
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / 0.05) + 2, 0.05);
        ASSERT_TRUE(Top<PopupEventSpotDiamond>()->exitButton->Click());
        ASSERT_TRUE(RunUntil([] { return Top<PopupEventSpotDiamond>() == nullptr; }, 200)) << All();
        reported.push_back(std::string(kSpot) + "/" + std::to_string(round));
        ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().offerPopupCloses == reported; }, 200)) << All();
        EXPECT_EQ(Offers()->HasSpecialOffers(c.slot), !c.emptied);
    }
}

}  // namespace
}  // namespace tavor
