// The world camera's numbers: drags, ends, the glide, turns and moves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/animation/TweenComponents.h"
#include "engine/events/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "world/event/base/WorldCameraHandler.h"
#include "world/event/base/WorldChapter.h"

namespace tavor::test {
namespace {

// Puts a bare orthographic camera with its handler into a fresh engine and compares positions,
// angles and event counts with numbers worked out by hand. The tests call the drag methods, Move
// and MoveTo directly, so no pointer has to pass through the raycaster. SetUp subscribes to the
// handler's events, and moves and the three counters hold what it has reported so far. Chapter
// bounds are added by the tests that need them, because a linear move without chapters leaves the
// camera where it is.
constexpr float kEps = 1e-4f;

class WorldCameraHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        auto& e = engine::Engine::Instance();
        // 2:1 screen, orthographic size 1: the view is 4 units wide.
        e.screen().SetResolution(1000, 500);
        engine::GameObject* object = e.CreateObject("WorldCamera");
        auto* cam = object->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1.0f;
        tween = object->AddComponent<engine::TweenPosition>();
        tween->duration = 0.25;
        // The tween starts switched off, so it cannot shift the camera before a MoveTo asks for
        // it.
        tween->SetEnabled(false);
        handler = object->AddComponent<WorldCameraHandler>();
        handler->OnMoving.Subscribe([this](const float& m) { moves.push_back(m); }).AddTo(handler->lifetime());
        handler->OnDragRightEnd.Subscribe([this] { ++rightEnds; }).AddTo(handler->lifetime());
        handler->OnDragLeftEnd.Subscribe([this] { ++leftEnds; }).AddTo(handler->lifetime());
        handler->OnDragEnd.Subscribe([this] { ++dragEnds; }).AddTo(handler->lifetime());
        // One frame lets the new components start before a test reads them.
        e.RunFrames(1);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // World bounds from x = -10 to 10.
    void AddChapterBounds() {
        auto& e = engine::Engine::Instance();
        engine::GameObject* chapterObject = e.CreateObject("Chapter");
        auto* chapter = chapterObject->AddComponent<WorldChapter>();
        engine::GameObject* bounds = e.CreateObject("Bounds", &chapterObject->transform());
        // The box is 20 wide around 0. With half a view of 2 units on each side, the camera's
        // centre can go from -8 to 8.
        bounds->AddComponent<engine::Renderer>()->localBounds = engine::Bounds({}, {20.0f, 4.0f, 0.0f});
        chapter->_chapterBoundsObjs = {bounds};
        handler->AddChapter(*chapter);
    }
    // The camera has no parent, so this local position is also the world position that X reads.
    void PlaceAt(float x) { handler->transform().localPosition = {x, 0.0f, -10.0f}; }
    float X() const { return handler->transform().position().x; }
    static engine::PointerEventData At(float x) {
        engine::PointerEventData data;
        data.position = {x, 100.0f};
        return data;
    }

    engine::Ref<WorldCameraHandler> handler;
    engine::Ref<engine::TweenPosition> tween;
    std::vector<float> moves;
    int rightEnds = 0;
    int leftEnds = 0;
    int dragEnds = 0;
};

TEST_F(WorldCameraHandlerTest, CreationSizesTheViewAndMakesTheEventReceiverAndRaycaster) {
    // Half sizes: orthographic size 1 is half the height, and the 2:1 screen doubles it to 2 for
    // the width.
    EXPECT_NEAR(handler->_viewportExtent.x, 2.0f, kEps);
    EXPECT_NEAR(handler->_viewportExtent.y, 1.0f, kEps);
    ASSERT_TRUE(handler->_eventReceiver);
    EXPECT_EQ(handler->_eventReceiver->transform().parent(), &handler->transform());
    // The receiver spans the full view width, 2 * 2 = 4 units, so a drag can start anywhere across
    // it.
    EXPECT_NEAR(handler->_eventReceiver->transform().localScale.x, 4.0f, kEps);
    ASSERT_TRUE(handler->_raycaster);
    handler->BlockInput();
    EXPECT_FALSE(handler->_raycaster->enabled());
    // Blocking input reports a drag end although no drag was begun; allowing it again is not
    // expected to report one.
    EXPECT_EQ(dragEnds, 1);
    handler->AllowInput();
    EXPECT_TRUE(handler->_raycaster->enabled());
}

TEST_F(WorldCameraHandlerTest, ADragMovesAHundredthOfAUnitPerPixelAndTurningResetsTheGlide) {
    AddChapterBounds();
    PlaceAt(0.0f);
    handler->OnBeginDrag(At(600.0f));
    // 300 px at a hundredth of a unit each is 3 units, and the camera goes against the finger, to
    // the right.
    handler->OnDrag(At(300.0f));  // the finger moves 300 px left
    EXPECT_NEAR(X(), 3.0f, kEps);
    EXPECT_GT(handler->_softDragValue, 0.0f);
    handler->OnDrag(At(350.0f));  // and turns back 50 px
    EXPECT_NEAR(X(), 2.5f, kEps);
    EXPECT_LE(handler->_softDragValue, 0.0f) << "the glide restarts from zero in the new direction";
    handler->OnEndDrag(At(350.0f));
    EXPECT_FALSE(handler->_dragStarted);
}

TEST_F(WorldCameraHandlerTest, PushingPastTheRightEndClampsReportsOverTwoAndAHalfAndStopsTheGlide) {
    AddChapterBounds();
    PlaceAt(7.0f);  // the view's right edge 1 unit inside
    handler->OnBeginDrag(At(1000.0f));
    // A running glide is set by hand so that its stop at the end can be seen.
    handler->_softDragValue = 800.0f;
    // 500 px asks for 5 units, but only 1 is left before the centre reaches 8.
    handler->Move(500.0f);
    EXPECT_NEAR(X(), 8.0f, kEps);
    // The whole 5 units asked for are counted, not the 4 that did not fit; 5 is over the limit of
    // 2.5, so the end is reported.
    EXPECT_NEAR(handler->_dragOverAmount, 5.0f, kEps);
    EXPECT_EQ(handler->_softDragValue, 0.0f);
    EXPECT_EQ(rightEnds, 1);
    ASSERT_FALSE(moves.empty());
    // Listeners get the distance really travelled, 1 unit, not the 5 asked for.
    EXPECT_NEAR(moves.back(), 1.0f, kEps);

    // At the end: two pushes of 2 report only on the second.
    handler->OnBeginDrag(At(1000.0f));
    // 2 units stay under 2.5. The second push makes 4 within the same drag and reports the end.
    handler->Move(200.0f);
    EXPECT_EQ(rightEnds, 1);
    handler->Move(200.0f);
    EXPECT_EQ(rightEnds, 2);
    EXPECT_NEAR(X(), 8.0f, kEps);
    // A new drag counts from 0 again, on the left as well.
    handler->OnBeginDrag(At(1000.0f));
    handler->Move(200.0f);
    EXPECT_EQ(rightEnds, 2);
    PlaceAt(-8.0f);
    handler->OnBeginDrag(At(0.0f));
    // Already at the left limit of -8, a push of 3 units is over 2.5 at once.
    handler->Move(-300.0f);
    EXPECT_EQ(leftEnds, 1);
    EXPECT_NEAR(X(), -8.0f, kEps);
}

TEST_F(WorldCameraHandlerTest, AGlideOfAThousandPixelsASecondMovesPointTwoInAStepAndDecaysToNineHundred) {
    AddChapterBounds();
    PlaceAt(0.0f);
    engine::Engine::Instance().time().SetFixedDeltaTime(0.02);
    handler->_softDragValue = 1000.0f;
    // One frame as long as the fixed step runs one step: 1000 px/s * 0.02 s = 20 px, or 0.2 units.
    // The glide then keeps nine tenths of its speed.
    engine::Engine::Instance().RunFrames(1, 0.02);
    EXPECT_NEAR(X(), 0.2f, kEps);
    EXPECT_NEAR(handler->_softDragValue, 900.0f, 1e-2f);
    // While a drag is held the glide decays without moving.
    handler->OnBeginDrag(At(0.0f));
    engine::Engine::Instance().RunFrames(1, 0.02);
    EXPECT_NEAR(X(), 0.2f, kEps);
    // 900 * 0.9 = 810: the decay goes on while the held drag keeps the camera still.
    EXPECT_NEAR(handler->_softDragValue, 810.0f, 1e-2f);
}

TEST_F(WorldCameraHandlerTest, WithoutChaptersALinearMoveStaysButIsStillReported) {
    PlaceAt(1.0f);
    handler->Move(300.0f);
    EXPECT_NEAR(X(), 1.0f, kEps);
    ASSERT_EQ(moves.size(), 1u);
    // The 3 units asked for are reported in full, since no bounds cut them.
    EXPECT_NEAR(moves[0], 3.0f, kEps);
    handler->Move(0.000001f);  // below the stop threshold: nothing at all
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(WorldCameraHandlerTest, ACircularTurnStopsAtTheBeginMarkerAndReportsTheLeftEnd) {
    handler->_movementType = CameraMovementType::CIRCULAR;
    handler->_isRadiusLimited = true;
    handler->_radiusBegin = 30.0f;
    handler->_radiusEnd = 300.0f;
    handler->transform().localEulerAngles.z = 20.0f;
    // 15 degrees for 300 px is 0.05 per pixel. 20 + 15 = 35 passes the begin marker at 30, so the
    // turn is cut to 10.
    handler->Move(-300.0f);  // asks for +15 degrees
    EXPECT_NEAR(handler->CurrentTurn(), 30.0f, kEps);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0], 10.0f, kEps);
    EXPECT_EQ(leftEnds, 1);
    EXPECT_EQ(rightEnds, 0);
    // Towards the end marker (-60): a turn of -10 fits.
    handler->Move(200.0f);
    EXPECT_NEAR(handler->CurrentTurn(), 20.0f, kEps);
    EXPECT_EQ(rightEnds, 0);
}

TEST_F(WorldCameraHandlerTest, TargetAnglesAreCounterClockwiseFromUpAndUnsigned) {
    EXPECT_NEAR(WorldCameraHandler::GetTargetAngle({-1.0f, 0.0f}, {}), 90.0f, kEps);
    EXPECT_NEAR(WorldCameraHandler::GetTargetAngle({1.0f, 0.0f}, {}), 270.0f, kEps);
    EXPECT_NEAR(WorldCameraHandler::GetTargetAngle({0.0f, 5.0f}, {}), 0.0f, kEps);
    EXPECT_NEAR(MathExtensions::ToSignedAngle(270.0f), -90.0f, kEps);
    EXPECT_NEAR(MathExtensions::ToUnsignedAngle(-90.0f), 270.0f, kEps);
}

TEST_F(WorldCameraHandlerTest, AnImmediateMoveNeverCallsBackATweenedOneCallsBackOnceAtItsEnd) {
    AddChapterBounds();
    PlaceAt(0.0f);
    int calls = 0;
    handler->MoveTo(engine::Vector3{5.0f, 3.0f, 7.0f}, true, [&calls] { ++calls; });
    EXPECT_NEAR(X(), 5.0f, kEps);
    EXPECT_NEAR(handler->transform().position().y, 0.0f, kEps) << "only x follows the target";
    engine::Engine::Instance().RunFrames(30);
    // Half a second is longer than the 0.25 s tween, so a late callback would have shown by now.
    EXPECT_EQ(calls, 0);

    handler->MoveTo(engine::Vector3{-3.0f, 0.0f, 0.0f}, false, [&calls] { ++calls; });
    ASSERT_TRUE(engine::Engine::Instance().RunUntil([&calls] { return calls > 0; }, 120));
    EXPECT_NEAR(X(), -3.0f, kEps);
    // Runs on past the end of the tween to catch a second callback.
    engine::Engine::Instance().RunFrames(30);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tavor::test
