/*
 * Tests for the task that shows newly gained badges in a popup and then moves them into the
 * collection. The fixture passes in its own pending list and collection, and replaces the popup
 * and analytics services with recorders. A popup is never really shown: the recorder keeps its
 * close callback, and a test calls that to let the waiting task go on.
 */
#include "ui/widgets/icons/BadgeGainHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui/UiFixture.h"

namespace tavor {
namespace {

using Helper = BadgeGainHelper;

class BadgeGainHelperTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Helper::Services s;
        // The helper gets pointers to the fixture's own list and book, so its changes can be read
        // there directly.
        s.pending = &pending;
        s.collection = &book;
        s.openGainPopup = [this](Helper::EGainRoot root, const Helper::BadgeList& list, std::function<void()> closed) {
            opened.push_back(list.size());
            roots.push_back(root);
            close = std::move(closed);
        };
        s.recordBadgeEvent = [this](Helper::BadgeReason, std::int32_t type) { recorded.push_back(type); };
        s.flushAnalytics = [this] { ++flushes; };
        Helper::SetServices(s);
    }
    void TearDown() override {
        Helper::SetServices({});
        UiFixture::TearDown();
    }
    static proto::UserBadgeData Badge(int type) {
        proto::UserBadgeData b;
        b.set_badgetype(static_cast<proto::BadgeType>(type));
        return b;
    }
    // Both bounds are markers and not badges, so the filter accepts 100001 to 100016.
    Helper::BadgeFilter World() const {
        return Helper::BadgeFilter::Create(static_cast<proto::BadgeType>(100000), static_cast<proto::BadgeType>(100017));
    }

    Helper::BadgeList pending;
    BadgeData book;
    std::vector<std::size_t> opened;
    std::vector<Helper::EGainRoot> roots;
    // Empty until a popup has been opened; calling it earlier would throw.
    std::function<void()> close;
    std::vector<std::int32_t> recorded;
    int flushes = 0;
};

TEST_F(BadgeGainHelperTest, FiltersExcludeTheirMarkers) {
    const auto f = World();
    EXPECT_FALSE(f.Matches(100000));
    EXPECT_TRUE(f.Matches(100001));
    EXPECT_TRUE(f.Matches(100016));
    EXPECT_FALSE(f.Matches(100017));
    // A badge matching two filters is listed twice.
    pending = {Badge(100003), Badge(200001)};
    // The first badge passes both filters and counts twice, the second passes neither, which makes
    // 2.
    EXPECT_EQ(Helper::Collect(pending, {World(), World()}).size(), 2u);
}

TEST_F(BadgeGainHelperTest, ShownBadgesMoveToTheCollectionAfterThePopupCloses) {
    pending = {Badge(100003), Badge(200001), Badge(100005)};
    std::vector<std::size_t> finished;
    auto handle = engine().tasks().Start(Helper::ProcessBadgeGain(
        Helper::EGainRoot::ETC, Helper::BadgeReason::G_EVENT_REWARD,
        [&](const Helper::BadgeList& shown) { finished.push_back(shown.size()); }, {World()}));
    // Start already runs the task up to the popup, with the two matching badges. Nothing leaves
    // the pending list before the popup closes.
    ASSERT_EQ(opened, std::vector<std::size_t>{2});
    EXPECT_EQ(pending.size(), 3u);
    Frame(3);
    EXPECT_TRUE(finished.empty());
    close();
    // Closing only releases the wait; the task needs this frame to resume and finish.
    Frame();
    EXPECT_FALSE(engine().tasks().IsRunning(handle));
    EXPECT_EQ(finished, std::vector<std::size_t>{2});
    // The badge outside the filter stays pending. The shown ones are recorded in list order, and
    // analytics is flushed once for the whole batch.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].badgetype(), 200001);
    EXPECT_EQ(recorded, (std::vector<std::int32_t>{100003, 100005}));
    EXPECT_NE(book.GetBadgeData(static_cast<proto::BadgeType>(100003)), nullptr);
    EXPECT_EQ(flushes, 1);
}

TEST_F(BadgeGainHelperTest, NothingPendingEndsWithoutCallbackAndNoMatchStillFinishes) {
    int finished = 0;
    engine().tasks().Start(Helper::ProcessBadgeGain(Helper::EGainRoot::ETC, Helper::BadgeReason::G_GACHA,
                                                    [&](const Helper::BadgeList&) { ++finished; }, {World()}));
    // With an empty pending list the finish callback is not run, so a caller cannot wait for it in
    // that case.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(flushes, 0);

    // A pending badge that matches no filter skips the popup, but the callback still runs with an
    // empty list and analytics is flushed.
    pending = {Badge(200001)};
    engine().tasks().Start(Helper::ProcessBadgeGain(Helper::EGainRoot::ETC, Helper::BadgeReason::G_GACHA,
                                                    [&](const Helper::BadgeList& shown) {
                                                        EXPECT_TRUE(shown.empty());
                                                        ++finished;
                                                    },
                                                    {World()}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(flushes, 1);
}

}  // namespace
}  // namespace tavor
