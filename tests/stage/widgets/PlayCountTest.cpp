/*
 * Checks a counter that moves to its new value in one second and then runs a callback. Each test
 * starts from 10 and steps frames of 0.02 s, so arrival falls at about 50 frames after the last
 * change.
 */
#include "stage/widgets/PlayCount.h"

#include <gtest/gtest.h>

#include "stage/widgets/WidgetFixture.h"

namespace tavor::test {
namespace {

class PlayCountTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        auto* obj = Make("Count");
        count = obj->AddComponent<PlayCount>();
        text = MakeText("Text", &obj->transform());
        count->textCount = text;
        count->SetCount(10);
    }
    PlayCount* count = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(PlayCountTest, OnlyTheLastCallbackIsCalledOnceOnArrival) {
    int first = 0;
    int last = 0;
    count->AddCount(10, [&] { ++first; });
    Frames(10);
    count->AddCount(10, [&] { ++last; });
    // The second addition restarted the second: 49 frames are 0.98 s, still short of it, and three
    // more pass it.
    Frames(49);
    EXPECT_EQ(last, 0);
    Frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(text->text, "30");
    Frames(10);
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(count->_callBack);  // stays set
}

TEST_F(PlayCountTest, AMissingCallbackClearsTheLastOne) {
    int called = 0;
    count->AddCount(5, [&] { ++called; });
    // The empty callback replaces the first one, while both amounts still count: 10 + 5 + 5 = 20.
    count->AddCount(5, {});
    Frames(60);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(count->curCount, 20.0f);
}

TEST_F(PlayCountTest, ZeroKeepsTheCallbackAndCountingDownTakesItsSecond) {
    int called = 0;
    count->AddCount(-10, [&] { ++called; });
    // Adding zero is ignored as a whole, so its empty callback does not replace the one waiting.
    // The count goes from 10 to 0 and stands at 5 after 25 frames.
    count->AddCount(0, {});
    Frames(25);
    EXPECT_NEAR(count->curCount, 5.0f, 0.01f);
    EXPECT_EQ(text->text, "5");
    Frames(27);
    EXPECT_EQ(count->curCount, 0.0f);
    EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace tavor::test
