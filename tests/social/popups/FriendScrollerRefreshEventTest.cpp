// The pull past a list's end: only a drag that reached 1.0005 runs the
// callback, once, when it ends.
#include "social/popups/friends/FriendScrollerRefreshEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavor {
namespace {

// The positions test the limit from both sides. 1.0004 is beyond the end yet still short, while
// the second row has already fallen back to 0.98 when the drag ends, so the last position alone
// cannot decide.
TEST(FriendScrollerRefreshEventTest, OnlyADragPastTheEndRunsTheCallbackOnce) {
    struct Case {
        const char* what;
        bool dragging;
        std::vector<float> positions;
        int runs;
    };
    const Case cases[] = {
        {"at the end, not past it", true, {0.5f, 1.0f, 1.0004f}, 0},
        {"past the end while dragging", true, {0.9f, 1.0005f, 0.98f}, 1},
        {"past the end without a drag (a fling)", false, {1.2f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FriendScrollerRefreshEvent detector;
        int runs = 0;
        detector.OnEndDragCallback = [&runs] { ++runs; };
        if (c.dragging) detector.OnBeginDrag();
        for (float position : c.positions) detector.ScrollerScrolled(position);
        detector.OnEndDrag();
        // Ending again must add nothing, so the second row's count stays at 1.
        detector.OnEndDrag();
        EXPECT_EQ(runs, c.runs);
        EXPECT_FALSE(detector.IsDragging());
    }
}

}  // namespace
}  // namespace tavor
