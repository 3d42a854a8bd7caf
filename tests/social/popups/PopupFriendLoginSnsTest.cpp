#include "social/popups/friends/PopupFriendLoginSns.h"

#include <gtest/gtest.h>

#include <optional>

#include "roles/BusyIndicator.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

class PopupFriendLoginSnsTest : public PopupFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendLoginSns>({}, [this](PopupFriendLoginSns& popup) {
            popup.SetServices(FriendLoginSnsServices{.indicator = indicator});
        });
    }

    RecordingBusyIndicator indicator;
};

// The back key waits while the loading indicator shows (a link in progress).
TEST_P(PopupFriendLoginSnsTest, TheBackKeyClosesOnlyWhileNoIndicatorShows) {
    const bool indicatorShown = GetParam();
    std::optional<POPUP_RESULT_ID> closedWith;
    PopupFriendLoginSns* popup =
        OpenAndShow<PopupFriendLoginSns>([&closedWith](PopupHandle& h) { closedWith = h.ResultId(); });
    ASSERT_NE(popup, nullptr);
    if (indicatorShown) indicator.Show(INDICATOR_TYPE::MINI);
    EXPECT_TRUE(popup->OnBackButtonClicked());
    Frame(3);
    EXPECT_EQ(closedWith.has_value(), !indicatorShown);
    EXPECT_EQ(Active<PopupFriendLoginSns>() != nullptr, indicatorShown);
}

INSTANTIATE_TEST_SUITE_P(Indicator, PopupFriendLoginSnsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

}  // namespace
}  // namespace tavor::test
