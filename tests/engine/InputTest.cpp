#include "engine/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavor::engine {
namespace {

TEST(InputTest, EventsWaitForTheNextFrameAndArriveInOrder) {
    Input in;
    in.InjectPointer({PointerPhase::Down, 1, 10, 20});
    in.InjectBackKey();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.PendingCount(), 2u);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_TRUE(in.GetBackKeyDown());
    EXPECT_TRUE(in.GetPointerDown(1));
    auto events = in.TakeFrameEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEventKind::Pointer);
    EXPECT_EQ(events[1].kind, InputEventKind::BackKey);
    EXPECT_TRUE(in.TakeFrameEvents().empty());

    in.BeginFrame();  // nothing new: per-frame flags clear, held pointer stays
    EXPECT_FALSE(in.GetBackKeyDown());
    EXPECT_FALSE(in.GetPointerDown(1));
    EXPECT_EQ(in.touchCount(), 1);
}

TEST(InputTest, PointerStateFollowsDownDragUp) {
    Input in;
    in.InjectPointer({PointerPhase::Down, 1, 0, 0});
    in.InjectPointer({PointerPhase::Down, 2, 5, 5});
    in.InjectPointer({PointerPhase::Drag, 1, 3, 4});
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 2);
    auto t = in.GetTouch(1);
    ASSERT_TRUE(t.has_value());
    EXPECT_FLOAT_EQ(t->x, 3);
    EXPECT_FLOAT_EQ(t->y, 4);
    in.InjectPointer({PointerPhase::Up, 1, 3, 4});
    in.InjectPointer({PointerPhase::Click, 1, 3, 4});
    in.InjectPointer({PointerPhase::Up, 7, 0, 0});  // never went down: harmless
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_TRUE(in.GetPointerUp(1));
    EXPECT_FALSE(in.GetTouch(1).has_value());
    EXPECT_EQ(in.touches()[0].pointerId, 2);
}

TEST(InputTest, KeysAndText) {
    Input in;
    in.InjectKey(KeyCode::BackQuote, true);
    in.InjectText("ab");
    in.InjectText("c");
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(KeyCode::BackQuote));
    EXPECT_TRUE(in.GetKey(KeyCode::BackQuote));
    EXPECT_EQ(in.inputString(), "abc");
    in.InjectKey(KeyCode::BackQuote, true);  // auto-repeat while held
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(KeyCode::BackQuote));
    EXPECT_TRUE(in.GetKey(KeyCode::BackQuote));
    EXPECT_EQ(in.inputString(), "");
    in.InjectKey(KeyCode::BackQuote, false);
    in.InjectKey(KeyCode::Return, true);
    in.InjectKey(KeyCode::Return, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(KeyCode::BackQuote));
    EXPECT_FALSE(in.GetKey(KeyCode::BackQuote));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Return));  // press and release in one frame
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Return));
}

TEST(InputTest, DispatchCallsListenersAndInjectionsDuringItWaitForTheNextFrame) {
    Input in;
    std::vector<PointerPhase> phases;
    int backs = 0;
    std::vector<KeyEvent> keys;
    auto a = in.Pointer().Subscribe([&](const PointerEvent& e) {
        phases.push_back(e.phase);
        if (e.phase == PointerPhase::Up) in.InjectPointer({PointerPhase::Click, e.pointerId, e.x, e.y});
    });
    auto b = in.BackKey().Subscribe([&] { ++backs; });
    auto c = in.Key().Subscribe([&](const KeyEvent& e) { keys.push_back(e); });
    in.InjectPointer({PointerPhase::Down, 1, 0, 0});
    in.InjectPointer({PointerPhase::Up, 1, 0, 0});
    in.InjectBackKey();
    in.InjectKey(KeyCode::F1, true);
    in.BeginFrame();
    in.DispatchFrameEvents();
    EXPECT_EQ(phases, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up}));
    EXPECT_EQ(backs, 1);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].keyCode, KeyCode::F1);
    in.BeginFrame();
    in.DispatchFrameEvents();
    EXPECT_EQ(phases.back(), PointerPhase::Click);
    EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace tavor::engine
