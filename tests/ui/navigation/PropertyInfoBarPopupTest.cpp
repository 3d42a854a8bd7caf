// The bar's shop and mailbox buttons through the real popup stack.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/root/GameServerConnection.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

class PopupShop : public test::RecordingPopup {
public:
    // Stays empty until the popup is shown with ShopArgs, so a shop opened without a tab differs
    // from one opened on any tab.
    std::optional<ShopType> landing;
    void OnShow(const PopupParam& param) override {
        // ParamAs gives null when the parameter is of another type; landing is then left as it
        // was.
        if (const auto* args = ParamAs<PropertyInfoBar::ShopArgs>(param)) landing = args->LandingType;
        RecordingPopup::OnShow(param);
    }
};
class PopupMailbox : public test::RecordingPopup {};

class PropertyInfoBarPopupTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // A process-wide flag, put back to false in TearDown.
        GameServerConnected().SetValue(true);
        RegisterPopup<PopupShop>({"ok", "exit"});
        RegisterPopup<PopupMailbox>({"ok"});
        PropertyInfoBar::Services s;
        s.myInfo = &info;
        // The bar's own openers are used here, so clicks travel through the popup stack instead of
        // a recording lambda.
        s.openShop = PropertyInfoBar::OpenShopPopup;
        s.openMailbox = PropertyInfoBar::OpenMailboxPopup;
        s.refreshBadges = [this](const std::vector<proto::NotificationType>& list) { refreshes.push_back(list); };
        PropertyInfoBar::SetServices(std::move(s));
        auto* go = engine::GameObject::Create("Bar");
        bar = go->AddComponent<PropertyInfoBar>();
        bar->buttonRuby = engine::GameObject::Create("Ruby", &go->transform())->AddComponent<engine::Button>();
        bar->btnMailBox = engine::GameObject::Create("Mail", &go->transform())->AddComponent<engine::Button>();
        // The buttons are assigned after AddComponent, and this frame runs before any test clicks
        // them.
        Frame();
    }
    void TearDown() override {
        // The services point to info and to this fixture, so they are dropped while both still
        // exist.
        PropertyInfoBar::SetServices({});
        GameServerConnected().SetValue(false);
        PopupFixture::TearDown();
    }

    // Must stay declared above info, which is built from it: members are initialised in the order
    // of declaration. The loader returns nothing, so no master data is supplied.
    GlobalMaster master{"/nonexistent/tavor-bar-popup-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo info{master, {}};
    PropertyInfoBar* bar = nullptr;
    std::vector<std::vector<proto::NotificationType>> refreshes;
};

TEST_F(PropertyInfoBarPopupTest, DiamondButtonOpensTheShopOnItsTabAndAResultRefreshesBadges) {
    bar->buttonRuby->Click();
    Frame(2);
    auto* shop = Active<PopupShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->landing, ShopType::Diamond);
    shop->okButton->Click();
    Frame(2);
    EXPECT_EQ(Active<PopupShop>(), nullptr);
    ASSERT_EQ(refreshes.size(), 1u);
    // A shop result refreshes three badge types in one call, where the mailbox below refreshes
    // just its own.
    EXPECT_EQ(refreshes[0].size(), 3u);
}

TEST_F(PropertyInfoBarPopupTest, AnOpenShopIsForceClosedBeforeTheNextOne) {
    std::vector<std::int32_t> results;
    // The first shop gets a callback and the second does not, so the single result collected
    // belongs to the first.
    bar->OnClickShop(ShopType::Heart, [&](std::int32_t r) { results.push_back(r); });
    Frame(2);
    ASSERT_NE(Active<PopupShop>(), nullptr);
    bar->OnClickShop(ShopType::Diamond);
    Frame(3);
    // The callback of the replaced shop still runs, with FORCE as its result, so a caller waiting
    // on it is not left hanging. The Diamond landing below shows that the active popup is the new
    // one, since the first was opened on Heart.
    EXPECT_EQ(results, std::vector<std::int32_t>{static_cast<std::int32_t>(POPUP_RESULT_ID::FORCE)});
    ASSERT_NE(Active<PopupShop>(), nullptr);
    EXPECT_EQ(Active<PopupShop>()->landing, ShopType::Diamond);
}

TEST_F(PropertyInfoBarPopupTest, MailboxClosedWithAResultRefreshesItsBadge) {
    bar->btnMailBox->Click();
    Frame(2);
    auto* mail = Active<PopupMailbox>();
    ASSERT_NE(mail, nullptr);
    mail->okButton->Click();
    Frame(2);
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0], std::vector<proto::NotificationType>{proto::NOTIFICATION_TYPE_MAILBOX});
}

}  // namespace
}  // namespace tavor
