// The badge-gain presentation through the real popup stack.
#include <gtest/gtest.h>

#include "ui/popup/PopupFixture.h"
#include "ui/widgets/icons/BadgeGainHelper.h"

namespace tavor {
namespace {

using Helper = BadgeGainHelper;

// Stands in for the reward popup and records how many badges it was given. A parameter of another
// type leaves the count at 0.
class PopupBadgeGainReward : public test::RecordingPopup {
public:
    std::size_t shown = 0;
    void OnShow(const PopupParam& param) override {
        if (const auto* args = ParamAs<Helper::GainPopupArgs>(param)) shown = args->BadgeList.size();
        RecordingPopup::OnShow(param);
    }
};

// Connects the helper to a pending list and a badge book owned by the fixture, and opens popups
// through the real stack. A test fills the list, starts the process and steps frames.
class BadgeGainPopupTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        if (withTemplate) RegisterPopup<PopupBadgeGainReward>({"ok"});
        Helper::Services s;
        s.pending = &pending;
        s.collection = &book;
        s.openGainPopup = Helper::OpenGainPopupThroughStack;
        Helper::SetServices(s);
    }
    void TearDown() override {
        // The services hold pointers to fixture members, so they are cleared before the fixture
        // goes away.
        Helper::SetServices({});
        PopupFixture::TearDown();
    }
    bool withTemplate = true;
    Helper::BadgeList pending;
    BadgeData book;
};

class BadgeGainWithoutPopupTest : public BadgeGainPopupTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which reads the flag to decide whether to register the
        // popup.
        withTemplate = false;
        BadgeGainPopupTest::SetUp();
    }
};

TEST_F(BadgeGainPopupTest, TheStackShowsTheBadgesAndTheTaskEndsAfterTheClose) {
    proto::UserBadgeData badge;
    // 100002 lies between the filter's two values, 100000 and 100017, so this badge is picked up.
    badge.set_badgetype(static_cast<proto::BadgeType>(100002));
    pending = {badge};
    int finished = 0;
    const auto filter = Helper::BadgeFilter::Create(static_cast<proto::BadgeType>(100000),
                                                    static_cast<proto::BadgeType>(100017));
    const auto handle = Helper::StartProcessBadgeGain(Helper::EGainRoot::HiddenBox, Helper::BadgeReason::G_EVENT_REWARD,
                                                      [&](const Helper::BadgeList&) { ++finished; }, {filter});
    ASSERT_TRUE(handle.valid());
    Frame(2);
    auto* popup = Active<PopupBadgeGainReward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->shown, 1u);
    // The popup is open but the callback has not run: the task waits for the close.
    EXPECT_EQ(finished, 0);
    popup->okButton->Click();
    Frame(3);
    EXPECT_EQ(finished, 1);
    // The badge has left the pending list and is now found in the book.
    EXPECT_TRUE(pending.empty());
    EXPECT_NE(book.GetBadgeData(static_cast<proto::BadgeType>(100002)), nullptr);
    EXPECT_FALSE(engine().tasks().IsRunning(handle));
}

// No popup is registered here, so nothing can be clicked. The task must still finish, empty the
// pending list and put the badge in the book.
TEST_F(BadgeGainWithoutPopupTest, AClientWithoutThePopupPassesTheBadgesOnUnshown) {
    proto::UserBadgeData badge;
    badge.set_badgetype(static_cast<proto::BadgeType>(400001));
    pending = {badge};
    int finished = 0;
    const auto filter = Helper::BadgeFilter::Create(static_cast<proto::BadgeType>(400000),
                                                    static_cast<proto::BadgeType>(400002));
    Helper::StartProcessBadgeGain(Helper::EGainRoot::ETC, Helper::BadgeReason::G_UP_LEAGUE,
                                  [&](const Helper::BadgeList&) { ++finished; }, {filter});
    Frame(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(pending.empty());
    EXPECT_NE(book.GetBadgeData(static_cast<proto::BadgeType>(400001)), nullptr);
}

}  // namespace
}  // namespace tavor
