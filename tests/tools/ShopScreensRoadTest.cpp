// The shop popup in the running client, over the development server, as a
// player uses it: the lobby's shop button opens the diamond tab with the
// packs the platform store knows; a pack bought there is verified by the
// game server and its diamonds credited; the navigation bar's heart button
// lands on the heart tab, whose hearts are bought for diamonds; its diamond
// button goes back to the diamond tab, whose bonus-stage banner meets a
// master data without the bonus stage; a server that refuses the list shows
// its error; the back key closes the shop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/halvern/SocialHalvern.h"
#include "shop/purchase/PopupShopPaymentLimit.h"
#include "shop/bonus/ShopBonusStageBanner.h"
#include "shop/screens/PopupShop.h"
#include "support/DevGameServer.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

// A pack of the sample store (resources/devserver/store.json); its other
// packs are not sold by this platform store and get no row.
constexpr const char* kSamplePack = "tavor.diamond.100";

class ShopScreensRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        // Hearts are sold, not free, from the first stage on.
        EditMasterTable("table-14.json", [](nlohmann::json& json) { json["heartBaseData"]["unlimitedStage"] = 0; });
        native = std::make_shared<platform::KestraNativeStandIn>();
        platform::KestraNativeStandIn::Bundle pack;
        pack.sku = kSamplePack;
        pack.title = "100 Diamonds";
        pack.price = 120;
        pack.usdPrice = 0.99;
        pack.displayPrice = "JPY 120";
        pack.amount = 100;
        native->store.bundles.push_back(pack);
        platform::SetNativeCode(native);
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        test::DevGameServerScript script = server->Game()->Script();
        ASSERT_TRUE(test::LoadDevStore(std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver" / "store.json",
                                       script));
        server->Game()->SetScript(script);
    }

    static GlobalMyInfo& MyInfo() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    static PopupShop* Shop() { return Top<PopupShop>(); }
    static bool DiamondTabShown() {
        PopupShop* shop = Shop();
        return shop && shop->popupDiamond && shop->popupDiamond->gameObject().activeSelf() &&
               shop->popupDiamond->objShop->activeSelf() && !Global::Inst().Indicator().IsShow();
    }
    static bool HeartTabShown() {
        PopupShop* shop = Shop();
        return shop && shop->popupHeart && shop->popupHeart->gameObject().activeSelf() &&
               shop->popupHeart->objItem->activeSelf() && !Global::Inst().Indicator().IsShow();
    }
    void WaitBackKeyGuard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / 0.05) + 2, 0.05);
    }
    // Taps OK on the box of type T on top.
    template <class T>
    bool TapOk() {
        if (!RunUntil([] { return Top<T>() != nullptr; }, 200)) return false;
        WaitBackKeyGuard();
        T* box = Top<T>();
        return box && box->okButton && box->okButton->Click() && RunUntil([] { return Top<T>() == nullptr; }, 100);
    }

    std::shared_ptr<platform::KestraNativeStandIn> native;
};

TEST_F(ShopScreensRoadTest, ThePlayerBuysAPackAndHeartsMeetsAServerErrorAndLeavesWithTheBackKey) {
    StartHost();
    ReachTheLobbyAsThePlayer();
    ASSERT_TRUE(RunUntil([] { return SocialHalvern::Inst().ExistVCMProduct(kSamplePack); }, 200)) << All();
    const std::int32_t hearts = MyInfo().hearts.Value();
    ASSERT_EQ(MyInfo().diamonds.Value(), 0);

    auto* bottom = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_NE(bottom, nullptr);
    ASSERT_TRUE(bottom->btnShop && bottom->btnShop->Click());
    ASSERT_TRUE(RunUntil(DiamondTabShown, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().diamondShopLists, 1);
    EXPECT_EQ(MyInfo().Location().Value(), proto::SHOP);
    const auto rows = Shop()->popupDiamond->diamondShop->Rows();
    ASSERT_EQ(rows.size(), 1u) << "only the pack the platform store sells";
    EXPECT_EQ(rows[0]->ProductId(), kSamplePack);
    EXPECT_EQ(rows[0]->txtPrice->text, "JPY 120");

    // The yen store asks an unlinked player's age first.
    ASSERT_TRUE(rows[0]->btnBuy->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupShopPaymentLimit>() != nullptr; }, 100)) << All();
    WaitBackKeyGuard();
    ASSERT_TRUE(Top<PopupShopPaymentLimit>()->btnPaymentTargetAdult->Click());
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().purchaseVerifications == 1; }, 400, 0.05)) << All();
    ASSERT_TRUE(TapOk<PopupMsgBox>()) << "the purchase-complete box\n" << All();
    EXPECT_EQ(MyInfo().diamonds.Value(), 100);

    // The navigation bar's heart button: the heart tab, five hearts for 30.
    PropertyInfoBar* bar = engine::FindObjectOfType<PropertyInfoBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->buttonHeart && bar->buttonHeart->interactable) << "the bar's shop buttons take taps once online";
    ASSERT_TRUE(bar->buttonHeart->Click());
    ASSERT_TRUE(RunUntil(HeartTabShown, 400)) << All();
    ShopHeartItem& single = *Shop()->popupHeart->btnHeart;
    EXPECT_EQ(single.txtNormalCost->text, "30");
    EXPECT_EQ(Shop()->popupHeart->btnUnlimitedHeart->Tag(), ReddotBase::TAG_TYPE::Sale);
    ASSERT_TRUE(single.btnBuy->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupHeartPurchase>() != nullptr; }, 100)) << All();
    EXPECT_EQ(Top<PopupHeartPurchase>()->txtAfterBalance->text, "70");
    WaitBackKeyGuard();
    ASSERT_TRUE(Top<PopupHeartPurchase>()->btnPurchase->Click());
    ASSERT_TRUE(TapOk<PopupMsgBox>()) << "the hearts-bought box\n" << All();
    EXPECT_EQ(server->Game()->Stats().heartPurchases, 1);
    EXPECT_EQ(MyInfo().hearts.Value(), hearts + 5);
    EXPECT_EQ(MyInfo().diamonds.Value(), 70);

    // The bar's diamond button: the diamond tab with the bonus-stage banner,
    // whose tap in the lobby looks for the bonus stage's map; the sample
    // master data has none, so the player sees the 5045 box.
    ASSERT_TRUE(bar->buttonRuby && bar->buttonRuby->Click());
    ASSERT_TRUE(RunUntil(DiamondTabShown, 400)) << All();
    ShopBonusStageBanner* banner = Shop()->popupDiamond->bonusStage.Get();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->gameObject().activeInHierarchy());
    engine::Button* start = banner->btnFree->gameObject().activeInHierarchy() ? banner->btnFree.Get() : banner->btnPaid.Get();
    ASSERT_TRUE(start && start->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 200)) << All();
    EXPECT_EQ(Top<PopupMsgErrorBox>()->errorCode(), proto::BONUS_STAGE_INVALID_STAGE_ID) << All();
    ASSERT_TRUE(TapOk<PopupMsgErrorBox>());
    EXPECT_NE(Shop(), nullptr) << "the shop stays";

    // A server that refuses the list: its error, the content stays hidden.
    test::DevGameServerScript script = server->Game()->Script();
    script.shopListError = devgame::SERVER_TOO_BUSY;
    server->Game()->SetScript(script);
    PropertyInfoBar::OpenShopPopup(ShopType::Diamond, {});
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    EXPECT_TRUE(Logged("box: error 1005")) << All();
    ASSERT_TRUE(TapOk<PopupMsgErrorBox>());
    ASSERT_NE(Shop(), nullptr);
    EXPECT_FALSE(Shop()->popupDiamond->objShop->activeSelf());

    WaitBackKeyGuard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 100)) << "the back key closes the shop\n" << All();
    EXPECT_NE(MyInfo().Location().Value(), proto::SHOP);
}

}  // namespace
}  // namespace tavor
