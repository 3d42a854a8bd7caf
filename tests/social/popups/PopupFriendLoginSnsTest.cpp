/*
 * Drives the SNS login popup against recording doubles for the busy indicator and the account. The
 * setup callback attaches both link buttons and hands over the services, so a test can fire a
 * button's result or the back key directly and read the effect off the doubles. The back key case
 * runs twice, with the indicator hidden and with it shown.
 */
#include "social/popups/friends/PopupFriendLoginSns.h"

#include <gtest/gtest.h>

#include <optional>

#include "roles/Account.h"
#include "roles/BusyIndicator.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

class PopupFriendLoginSnsTest : public PopupFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendLoginSns>({}, [this](PopupFriendLoginSns& popup) {
            popup.btnZinnet = engine::GameObject::Create("BtnZinnet", &popup.gameObject().transform())->AddComponent<social::ZinnetButton>();
            popup.btnFacebook = engine::GameObject::Create("BtnFacebook", &popup.gameObject().transform())->AddComponent<social::FacebookButton>();
            popup.SetServices(FriendLoginSnsServices{.indicator = indicator, .account = account});
        });
    }

    RecordingBusyIndicator indicator;
    RecordingAccount account;
};

// Each finished link or unlink, on either button, signals the friend store.
TEST_F(PopupFriendLoginSnsTest, EachLinkResultSignalsTheLinkChange) {
    PopupFriendLoginSns* popup = OpenAndShow<PopupFriendLoginSns>();
    ASSERT_NE(popup, nullptr);
    // The fixture creates the buttons without setting onResult, so the popup has to have hooked
    // both of them itself by now.
    ASSERT_TRUE(popup->btnZinnet->onResult);
    ASSERT_TRUE(popup->btnFacebook->onResult);
    popup->btnZinnet->onResult();
    EXPECT_EQ(account.linkSignals, 1);
    popup->btnFacebook->onResult();
    EXPECT_EQ(account.linkSignals, 2);
}

// The back key waits while the loading indicator shows (a link in progress).
TEST_P(PopupFriendLoginSnsTest, TheBackKeyClosesOnlyWhileNoIndicatorShows) {
    const bool indicatorShown = GetParam();
    std::optional<POPUP_RESULT_ID> closedWith;
    PopupFriendLoginSns* popup =
        OpenAndShow<PopupFriendLoginSns>([&closedWith](PopupHandle& h) { closedWith = h.ResultId(); });
    ASSERT_NE(popup, nullptr);
    if (indicatorShown) indicator.Show(INDICATOR_TYPE::MINI);
    // True is expected in both cases: the popup takes the key whether or not it closes. The frames
    // that follow give a close time to finish and fill closedWith.
    EXPECT_TRUE(popup->OnBackButtonClicked());
    Frame(3);
    EXPECT_EQ(closedWith.has_value(), !indicatorShown);
    EXPECT_EQ(Active<PopupFriendLoginSns>() != nullptr, indicatorShown);
}

INSTANTIATE_TEST_SUITE_P(Indicator, PopupFriendLoginSnsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

}  // namespace
}  // namespace tavor::test
