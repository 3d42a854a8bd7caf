/*
 * Checks how the screen takes in size, density, safe area and orientation, and when it reports a
 * change. A setter refuses an impossible size or density and returns false, while an unusable safe
 * area is accepted and replaced by a usable one. Accepted values that differ from the current
 * state raise one event carrying the whole state, which the fixture collects in a list.
 */
#include "engine/app/Screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

class ScreenTest : public EngineTest {
protected:
    Screen& screen() { return engine().screen(); }
    std::vector<ScreenState> seen;
    // Kept as a member so that the subscription outlives the call to Watch().
    Subscription watch = Subscription();
    void Watch() {
        watch = screen().Changed().Subscribe([this](const ScreenState& s) { seen.push_back(s); });
    }
};

TEST_F(ScreenTest, ARotationIsOneChangeWithEveryValueInPlace) {
    Watch();
    ScreenState landscape;
    landscape.width = 2340;
    landscape.height = 1080;
    landscape.dpi = 400;
    landscape.safeArea = Rect(90, 0, 2250, 1080);
    landscape.orientation = ScreenOrientation::LandscapeLeft;
    EXPECT_TRUE(screen().Set(landscape));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], landscape);
    EXPECT_EQ(screen().width(), 2340);
    EXPECT_EQ(screen().safeArea(), Rect(90, 0, 2250, 1080));

    // True means that the values were accepted, not that something changed.
    EXPECT_TRUE(screen().Set(landscape));  // nothing changed: no event
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScreenTest, SafeAreaStaysInsideTheScreen) {
    ASSERT_TRUE(screen().SetResolution(1080, 1920));
    struct Case {
        Rect given;
        Rect kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The second case spans x from -10 to 1190 and y from 100 to 2000. Cut to 1080 x 1920 that
    // leaves x 0 to 1080 and y 100 to 1920, so the height is 1820.
    const Case cases[] = {
        {Rect(0, 0, 1080, 1800), Rect(0, 0, 1080, 1800)},      // inside: as given
        {Rect(-10, 100, 1200, 1900), Rect(0, 100, 1080, 1820)}, // cut to the screen
        {Rect(2000, 0, 100, 100), Rect(0, 0, 1080, 1920)},      // wholly outside: whole screen
        {Rect(0, 0, nan, 100), Rect(0, 0, 1080, 1920)},         // not finite: whole screen
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(screen().SetSafeArea(c.given));
        EXPECT_EQ(screen().safeArea(), c.kept) << c.given.x << "," << c.given.y;
    }
}

TEST_F(ScreenTest, ANewSizeCarriesAWholeScreenSafeAreaAlongAndCutsAnyOther) {
    ASSERT_TRUE(screen().SetResolution(1080, 1920));
    EXPECT_EQ(screen().safeArea(), Rect(0, 0, 1080, 1920));
    ASSERT_TRUE(screen().SetResolution(1080, 2340));
    EXPECT_EQ(screen().safeArea(), Rect(0, 0, 1080, 2340));

    ASSERT_TRUE(screen().SetSafeArea(Rect(0, 80, 1080, 2200)));
    ASSERT_TRUE(screen().SetResolution(1080, 1920));
    // The area reached up to 80 + 2200 = 2280. The new height of 1920 cuts it there, leaving 1920
    // - 80 = 1840.
    EXPECT_EQ(screen().safeArea(), Rect(0, 80, 1080, 1840));
}

TEST_F(ScreenTest, ImpossibleValuesAreRefusedAndChangeNothing) {
    Watch();
    const ScreenState before = screen().state();
    EXPECT_FALSE(screen().SetResolution(0, 1920));
    EXPECT_FALSE(screen().SetResolution(1080, -1));
    EXPECT_FALSE(screen().SetDpi(0));
    EXPECT_FALSE(screen().SetDpi(std::numeric_limits<float>::infinity()));
    // Compared with a copy taken before the calls, so a value that was partly applied would show
    // up here.
    EXPECT_EQ(screen().state(), before);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(LoggedError("Screen: refused"));
}

}  // namespace
}  // namespace tavor::engine::testing
