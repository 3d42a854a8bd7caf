// The settings pages that wait on the platform and the servers, in the
// running client over the development server: the avatar page's round trip
// through the platform's editor (the app back from the background signs in
// again and shows the new picture, the icon page takes it), a refused
// sign-in and the retry box; the inquiry mail's dot after a support visit;
// the about page closed while a purchase recovery waits for the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/Error.h"
#include "app/root/Global.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/halvern/SocialHalvern.h"
#include "session/BrisaNet.h"
#include "settings/hub/PopupSetting.h"
#include "settings/hub/PopupSettingAbout.h"
#include "settings/hub/PopupSettingProfileThumbnail.h"
#include "shop/products/PopupDiamondBalance.h"
#include "ui/indicator/Indicator.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/system/SystemManager.h"
#include "world/lobby/LobbyMenu.h"

namespace tavor {
namespace {

class SettingsAccountRoadTest : public DevServerRoadFixture {
protected:
    static platform::KestraNativeStandIn& Platform() {
        auto* native = dynamic_cast<platform::KestraNativeStandIn*>(platform::NativeCode());
        EXPECT_NE(native, nullptr);
        return *native;
    }
    // The host started with the player's platform account linked (no
    // avatar yet), then the lobby, where the test taps from then on.
    void ReachTheLobbyLinked() {
        ASSERT_NO_FATAL_FAILURE(StartHost());
        platform::KestraNativeStandIn& native = Platform();
        ASSERT_TRUE(native.platformAccount);
        native.account.linkedAccountId = native.platformAccount->halvernAccountId;
        native.platformAccount->linkedUserId = native.account.userId;
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    }
    PopupSetting* OpenHub() {
        auto* menu = engine::FindObjectOfType<LobbyMenu>();
        if (menu == nullptr || !menu->setting) return nullptr;
        WaitOutBackKeyGuard();
        menu->setting->Click();
        return WaitForTop<PopupSetting>();
    }
    // The hub (kept in `hub`), then its About page.
    PopupSettingAbout* OpenAbout(PopupSetting*& hub) {
        hub = OpenHub();
        if (hub == nullptr) return nullptr;
        TapWhenAllowed(hub->btnAbout.Get());
        return WaitForTop<PopupSettingAbout>();
    }
    void BackKey() {
        WaitOutBackKeyGuard();
        engine::Engine::Instance().input().InjectBackKey();
    }
    // The hub's icon, then the icon page's change button: the avatar page.
    PopupSettingChangeAvvo* OpenAvatarPage() {
        PopupSetting* hub = OpenHub();
        if (hub == nullptr || !hub->profileIcon) return nullptr;
        TapWhenAllowed(hub->profileIcon->btnIcon.Get());
        icons = WaitForTop<PopupSettingProfileThumbnail>();
        if (icons == nullptr) return nullptr;
        TapWhenAllowed(icons->btnTip.Get());
        return WaitForTop<PopupSettingChangeAvvo>();
    }
    // What the editor saves: an avatar whose picture is the development
    // server's sample picture.
    std::string EditTheAvatarInTheEditor() {
        const std::string picture = server->FriendPictureUrl();
        const std::size_t slash = picture.rfind('/');
        const std::size_t dot = picture.rfind('.');
        const nlohmann::ordered_json avvo = {{"imageUriTemplate", "{imageOrigin}/{id}.{format}"},
                                             {"avvoId", picture.substr(slash + 1, dot - slash - 1)},
                                             {"imageOrigin", picture.substr(0, slash)},
                                             {"etag", "1"}};
        Platform().avvoStudioEdit = [avvo](std::optional<nlohmann::ordered_json>& edited) { edited = avvo; };
        return picture;
    }
    static bool ShowsThePicture(PopupSettingChangeAvvo& page) {
        return page.remoteAvvo && page.remoteAvvo->texture && page.imgAvvo && !page.imgAvvo->enabled();
    }
    static bool IndicatorShown() { return Global::Inst().Indicator().IsShow(); }
    // The open popups, bottom first, and whether the stack blocks taps.
    static std::string Stack() {
        const PopupManager* stack = PopupManager::GetInstance();
        if (stack == nullptr) return "no stack";
        std::string names = stack->IsBlocking() ? "blocking:" : "open:";
        for (const auto& handle : stack->Handles()) names += " " + (handle->Popup ? handle->Popup->PopupName() : "?");
        return names;
    }

    PopupSettingProfileThumbnail* icons = nullptr;
};

TEST_F(SettingsAccountRoadTest, TheAvatarMadeInTheEditorShowsOnItsPageAndTheIconPageTakesIt) {
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyLinked());
    PopupSettingChangeAvvo* page = OpenAvatarPage();
    ASSERT_NE(page, nullptr) << All();
    ASSERT_EQ(icons->ThumbnailList().at(0), "");
    EXPECT_TRUE(page->imgAvvo->enabled());
    EXPECT_FALSE(page->remoteAvvo->texture);

    const std::string picture = EditTheAvatarInTheEditor();
    const std::size_t signIns = Platform().CommandMethods().size();
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(page->btnChange.Get()));
    ASSERT_TRUE(RunUntil([&] { return ShowsThePicture(*page); }, 400)) << All();
    const auto methods = Platform().CommandMethods();
    EXPECT_NE(std::find(methods.begin() + static_cast<std::ptrdiff_t>(signIns), methods.end(), "RetryBaaSAuth"),
              methods.end());
    EXPECT_TRUE(Logged("settings: avatar sign-in again 0")) << All();
    EXPECT_FALSE(IndicatorShown());
    EXPECT_EQ(page->remoteAvvo->savedUrl.substr(0, picture.size()), picture);

    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(page->exitButton.Get()));
    ASSERT_EQ(WaitForTop<PopupSettingProfileThumbnail>(), icons) << Stack() << "\n" << All();
    EXPECT_TRUE(RunUntil([&] { return !icons->ThumbnailList().at(0).empty(); }, 100)) << Stack();
    EXPECT_EQ(icons->ThumbnailList().at(0), SocialHalvern::Inst().GetImageUrlAvvo());
    EXPECT_EQ(icons->ThumbnailList().at(0).substr(0, picture.size()), picture);
}

// The platform refuses the sign-in after the editor (9000): the player is
// asked to authorize the account; that fails too, so the retry box offers
// the reload again, which signs in and shows the picture.
TEST_F(SettingsAccountRoadTest, ARefusedSignInAfterTheEditorAsksForTheAccountThenRetries) {
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyLinked());
    PopupSettingChangeAvvo* page = OpenAvatarPage();
    ASSERT_NE(page, nullptr) << All();
    EditTheAvatarInTheEditor();
    Platform().FailNext("RetryBaaSAuth", "KESTRA_ERROR", 401);
    Platform().FailNext("AuthorizeByHalvernAccount", "USER_CANCEL", 0);
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(page->btnChange.Get()));

    auto* refused = WaitForTop<PopupMsgErrorBox>();
    ASSERT_NE(refused, nullptr) << All();
    EXPECT_EQ(refused->errorCode(), proto::VRK_NOT_AUTHENTICATED);
    EXPECT_FALSE(IndicatorShown());
    EXPECT_FALSE(ShowsThePicture(*page));
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(refused->okButton.Get()));

    ASSERT_TRUE(RunUntil([] {
        auto* box = Top<PopupMsgBox>();
        return box != nullptr && dynamic_cast<PopupMsgErrorBox*>(box) == nullptr;
    }, 400)) << All();
    auto* retry = Top<PopupMsgBox>();
    EXPECT_EQ(retry->messageText->text, Error(proto::VRK_NOT_AUTHENTICATED).Message());
    EXPECT_FALSE(ShowsThePicture(*page));
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(retry->okButton.Get()));

    ASSERT_TRUE(RunUntil([&] { return ShowsThePicture(*page); }, 400)) << All();
    EXPECT_EQ(WaitForTop<PopupSettingChangeAvvo>(), page);
    EXPECT_EQ(Count("settings: avatar sign-in again " + std::to_string(proto::VRK_NOT_AUTHENTICATED)), 1) << All();
    EXPECT_EQ(Count("settings: avatar sign-in again 0"), 1) << All();
    EXPECT_FALSE(IndicatorShown());
}

// The support site answers the player's inquiry while they visit it from
// the hub: once the hub closes, the mail button's dot shows; after the
// player has read the answer on a later visit, it hides.
TEST_F(SettingsAccountRoadTest, TheMailDotShowsASupportAnswerAfterAVisitAndHidesOnceRead) {
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    const PopupManager* stack = PopupManager::GetInstance();
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(stack->PropertyInfoBar(), nullptr);
    engine::Transform* dotAt = stack->PropertyInfoBar()->transform().Find("ButtonMailBox/Reddot");
    ASSERT_NE(dotAt, nullptr);
    engine::GameObject& dot = dotAt->gameObject();
    ASSERT_TRUE(RunUntil([&] { return !dot.activeSelf(); }, 100)) << All();

    const auto visitSupport = [&](bool answered) {
        PopupSetting* hub = OpenHub();
        ASSERT_NE(hub, nullptr) << All();
        ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(hub->btnCustomerSupport.Get()));
        ASSERT_TRUE(RunUntil([] { return SystemManager::Inst() && SystemManager::Inst()->IsWebviewShown(); }, 100))
            << All();
        Platform().account.hasUnreadCsComment = answered;
        BackKey();
        ASSERT_TRUE(RunUntil([] { return !SystemManager::Inst()->IsWebviewShown(); }, 100)) << All();
        ASSERT_EQ(WaitForTop<PopupSetting>(), hub);
        // Nothing asks while the hub is open.
        RunUntil([] { return false; }, 20);
        EXPECT_EQ(dot.activeSelf(), !answered);
        BackKey();
        ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << All();
    };
    ASSERT_NO_FATAL_FAILURE(visitSupport(true));
    EXPECT_TRUE(RunUntil([&] { return dot.activeSelf(); }, 200)) << All();
    EXPECT_TRUE(Global::Inst().NotificationBadge().InquiryHasUnreadAnswer());

    ASSERT_NO_FATAL_FAILURE(visitSupport(false));
    EXPECT_TRUE(RunUntil([&] { return !dot.activeSelf(); }, 200)) << All();
    EXPECT_FALSE(Global::Inst().NotificationBadge().InquiryHasUnreadAnswer());
}

// The connection is lost and the server holds the login of its recovery;
// a purchase recovery meanwhile waits for the game server, and the player
// leaves the about page: the indicator goes with it and the back key closes
// the hub. Once the login is back nothing more opens or asks the server.
TEST_F(SettingsAccountRoadTest, TheAboutPageLeftWhileARecoveryWaitsForTheServerLeavesNoIndicator) {
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    PopupSetting* hub = nullptr;
    PopupSettingAbout* about = OpenAbout(hub);
    ASSERT_NE(about, nullptr) << All();

    test::DevGameServerScript script = server->Game()->Script();
    script.holdLogins = true;
    server->Game()->SetScript(script);
    ASSERT_EQ(server->Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([] { return !BrisaNet::GetInstance()->IsSessionLoggedIn(); }, 2000, 0.002)) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupSettingAbout>() != nullptr; }, 200)) << Stack() << "\n" << All();
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(about->btnPurchaseRecovery.Get()));
    ASSERT_TRUE(RunUntil([&] { return about->IsRecoveryWaiting(); }, 200)) << Stack() << "\n" << All();
    RunUntil([] { return false; }, 10);
    EXPECT_TRUE(about->IsRecoveryWaiting());
    EXPECT_TRUE(IndicatorShown());

    BackKey();
    ASSERT_EQ(WaitForTop<PopupSetting>(), hub) << Stack() << "\n" << All();
    EXPECT_FALSE(IndicatorShown());
    BackKey();
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << Stack() << "\n" << All();

    const int recoveries = server->Game()->Stats().purchaseRecoveries;
    server->Game()->ReleaseHeldLogins();
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); }, 20000, 0.002)) << All();
    RunUntil([] { return false; }, 40);
    EXPECT_EQ(server->Game()->Stats().purchaseRecoveries, recoveries) << "the dropped notice stays unsent";
    EXPECT_EQ(OpenPopups(), 0u) << Stack();
    EXPECT_FALSE(IndicatorShown());
}

// The About page's diamond balance: the small spinner while the platform
// store's wallet is asked for, then the wallet's free balance and its paid
// rows.
TEST_F(SettingsAccountRoadTest, TheDiamondBalanceShowsTheSpinnerUntilTheWalletAnswers) {
    ASSERT_NO_FATAL_FAILURE(StartHost());
    platform::KestraNativeStandIn& native = Platform();
    native.store.wallets["DIAMOND"] = {1234, {{"google", 300}, {"apple", 20}}};
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    PopupSetting* hub = nullptr;
    PopupSettingAbout* about = OpenAbout(hub);
    ASSERT_NE(about, nullptr) << All();

    native.Hold("VirtualCurrencyWalletGetAll");
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(about->btnDiamondBalance.Get()));
    auto* balance = WaitForTop<PopupDiamondBalance>();
    ASSERT_NE(balance, nullptr) << Stack() << "\n" << All();
    RunUntil([] { return false; }, 10);
    ASSERT_TRUE(IndicatorShown()) << "the spinner waits with the wallet";
    const auto* shown = dynamic_cast<const Indicator*>(Global::Inst().Indicator().indicator());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->indicatorType, INDICATOR_TYPE::MINI);
    EXPECT_TRUE(shown->miniLoading && shown->miniLoading->activeSelf());
    EXPECT_EQ(balance->txtFreeBalance->text, "0");

    native.Release("VirtualCurrencyWalletGetAll");
    ASSERT_TRUE(RunUntil([&] { return !IndicatorShown(); }, 200)) << All();
    EXPECT_EQ(balance->txtFreeBalance->text, "1,234");
    ASSERT_EQ(balance->CachedPaidList().size(), 2u);
}

}  // namespace
}  // namespace tavor
