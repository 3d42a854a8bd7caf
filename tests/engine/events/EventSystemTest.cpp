/*
 * Feeds pointer events into the engine's input and checks who receives which callbacks, and in
 * what order. A press is hit-tested, topmost object first, and goes to the nearest enabled handler
 * from the hit object upwards. That target is remembered until release, and moving past a pixel
 * threshold turns the press into a drag, which may belong to a different object. The handlers here
 * append "name.event" to a shared log, so a test can compare a whole gesture at once. The later
 * tests query the raycasts directly, over overlay, camera and world canvases and 2D colliders.
 */
#include "engine/events/EventSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/EngineFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/events/PointerEventSource.h"
#include "engine/events/PointerHandlers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace tavor::engine::testing {
namespace {

// Takes presses: down, up and click.
class Tapper : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // The log is borrowed, not owned: the vector must outlive the component.
    explicit Tapper(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    bool throwOnDown = false;
    void OnPointerDown(const PointerEventData&) override {
        // Logged before the throw, so the log shows that the handler was reached even when it
        // fails.
        log->push_back(name() + ".down");
        if (throwOnDown) throw std::runtime_error("down handler failed");
    }
    void OnPointerUp(const PointerEventData&) override { log->push_back(name() + ".up"); }
    void OnPointerClick(const PointerEventData&) override { log->push_back(name() + ".click"); }
};

// Takes drags and drops.
class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler {
public:
    // It has no press handlers, so an object with just this component is passed over when a press
    // or click looks for its target.
    explicit Dragger(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    void OnBeginDrag(const PointerEventData&) override { log->push_back(name() + ".begin"); }
    void OnDrag(const PointerEventData&) override { log->push_back(name() + ".drag"); }
    void OnEndDrag(const PointerEventData&) override { log->push_back(name() + ".end"); }
    void OnDrop(const PointerEventData&) override { log->push_back(name() + ".drop"); }
};

class EventSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A square of round size keeps the arithmetic easy: the rectangles below are in screen
        // pixels, and a camera with orthographic size 5 shows 100 pixels to the unit.
        ASSERT_TRUE(engine().screen().SetResolution(1000, 1000));
        overlay = MakeCanvas("overlay", 0);
    }

    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<Canvas>()->sortingOrder = order;
        o->AddComponent<RectTransform>();
        return o;
    }

    // An image covering `r` (screen pixels) under `parent`.
    GameObject* Element(const std::string& name, Rect r, GameObject* parent) {
        GameObject* o = GameObject::Create(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // With anchors and pivot all at the parent's lower left corner, the position and size set
        // below are simply the rectangle's own x, y, width and height.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        o->AddComponent<Image>();
        return o;
    }

    // Runs a frame for each event, so its effects are complete before the next one is sent. Tests
    // that need two events within one frame inject them directly instead.
    void Send(PointerPhase phase, float x, float y, int id = 1) {
        engine().input().InjectPointer({phase, id, x, y});
        engine().Frame(1.0 / 60);
    }

    // Names of the objects hit at `p`, topmost first. This only asks; no handler is called.
    std::vector<std::string> TopNames(Vector2 p) {
        std::vector<std::string> out;
        for (const RaycastResult& r : engine().eventSystem().RaycastAll(p)) out.push_back(r.gameObject->name());
        return out;
    }

    GameObject* overlay = nullptr;
};

TEST_F(EventSystemTest, AGestureDeliversDownDragUpClickAndEndInOrder) {
    GameObject* pad = Element("pad", Rect(0, 0, 100, 100), overlay);
    auto* source = pad->AddComponent<PointerEventSource>();
    std::vector<PointerEventData> begins, drags;
    // Holds the subscriptions until the end of the test.
    Lifetime subs;
    for (auto [subject, tag] : {std::pair{&source->pointerDown, "down"}, std::pair{&source->pointerUp, "up"},
                                std::pair{&source->pointerClick, "click"}, std::pair{&source->endDrag, "end"},
                                std::pair{&source->drop, "drop"}}) {
        // The tag is copied into the listener, because the loop's own variable is gone by the time
        // an event arrives.
        subs.Add(subject->Subscribe([this, tag = std::string(tag)](const PointerEventData&) { log.push_back(tag); }));
    }
    subs.Add(source->beginDrag.Subscribe([&](const PointerEventData& e) {
        log.push_back("begin");
        begins.push_back(e);
    }));
    subs.Add(source->drag.Subscribe([&](const PointerEventData& e) {
        log.push_back("drag");
        drags.push_back(e);
    }));

    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Drag, 55, 50);  // 5 pixels: below the threshold of 10
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    Send(PointerPhase::Drag, 60, 50);  // exactly 10: the drag begins
    Send(PointerPhase::Drag, 80, 50);
    Send(PointerPhase::Up, 80, 50);
    // The move that starts the drag gives both begin and drag. The click still comes after a drag
    // because the pad is press target and drag target in one, and the drop lands on it because it
    // also lies under the release point.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "drop", "end"}));

    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].pressPosition, Vector2(50, 50));
    EXPECT_EQ(begins[0].position, Vector2(60, 50));
    EXPECT_TRUE(begins[0].dragging);
    ASSERT_EQ(drags.size(), 2u);
    // The delta is measured from the previous event, 80 - 60 = 20, while the press position stays
    // where the gesture began.
    EXPECT_EQ(drags[1].delta, Vector2(20, 0));
    EXPECT_EQ(drags[1].pressPosition, Vector2(50, 50));
    EXPECT_TRUE(drags[1].pointerDrag == Ref<GameObject>(pad));
    EXPECT_FALSE(engine().eventSystem().IsPointerPressed(1));
}

TEST_F(EventSystemTest, DragThresholdIsSettable) {
    GameObject* pad = Element("pad", Rect(0, 0, 100, 100), overlay);
    pad->AddComponent<Dragger>(&log);
    // With a threshold of 0 a move of a single pixel is enough.
    engine().eventSystem().SetPixelDragThreshold(0);
    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Drag, 51, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"pad.begin", "pad.drag"}));
    Send(PointerPhase::Up, 51, 50);

    log.clear();
    engine().eventSystem().SetPixelDragThreshold(40);
    Send(PointerPhase::Down, 10, 10);
    // The distance is the straight line from the press: (20, 30) is about 36, and (24, 32) below
    // is exactly 40, which is enough.
    Send(PointerPhase::Drag, 30, 40);  // 36 pixels away
    EXPECT_TRUE(log.empty());
    Send(PointerPhase::Drag, 34, 42);  // 40 pixels away
    EXPECT_EQ(log, (std::vector<std::string>{"pad.begin", "pad.drag"}));
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressTarget) {
    GameObject* a = Element("a", Rect(0, 0, 100, 100), overlay);
    GameObject* b = Element("b", Rect(100, 0, 100, 100), overlay);
    a->AddComponent<Tapper>(&log);
    b->AddComponent<Tapper>(&log);
    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Up, 150, 50);
    Send(PointerPhase::Down, 150, 50);
    Send(PointerPhase::Up, 150, 50);
    // In the first gesture the release lies over b, so a gets its up but no click, and b gets
    // nothing. The second gesture begins and ends on b and is a full click.
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "b.down", "b.up", "b.click"}));
}

TEST_F(EventSystemTest, DraggingAParentListTakesThePressAwayFromTheButtonInIt) {
    GameObject* list = Element("list", Rect(0, 0, 500, 500), overlay);
    list->AddComponent<Dragger>(&log);
    GameObject* row = Element("row", Rect(0, 0, 500, 100), list);
    row->AddComponent<Tapper>(&log);
    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Drag, 50, 80);
    Send(PointerPhase::Up, 50, 90);
    // The row takes the press, but the nearest drag handler is the list above it. Once the drag
    // begins, the row is released early and loses its click, so scrolling a list does not press
    // its rows. The release then brings the list drop and end.
    EXPECT_EQ(log, (std::vector<std::string>{"row.down", "list.begin", "row.up", "list.drag", "list.drop", "list.end"}));
}

TEST_F(EventSystemTest, ADisabledOrDestroyedTargetGetsNothing) {
    GameObject* frame = Element("frame", Rect(0, 0, 200, 200), overlay);
    frame->AddComponent<Tapper>(&log);
    GameObject* card = Element("card", Rect(0, 0, 100, 100), frame);
    auto* cardTaps = card->AddComponent<Tapper>(&log);
    auto* cardDrags = card->AddComponent<Dragger>(&log);

    // A disabled handler is passed over for the next one up.
    cardTaps->SetEnabled(false);
    // The card is hit first, but its remaining component takes no presses, so the search goes on
    // to its parent, the frame.
    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Up, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"frame.down", "frame.up", "frame.click"}));

    // Disabled in the middle of a gesture: nothing more reaches it.
    log.clear();
    cardTaps->SetEnabled(true);
    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Drag, 50, 70);
    cardTaps->SetEnabled(false);
    cardDrags->SetEnabled(false);
    Send(PointerPhase::Drag, 50, 80);
    Send(PointerPhase::Up, 50, 80);
    // Neither up nor end arrives, and the frame is not given them instead: the targets chosen
    // earlier in the gesture are not looked up again.
    EXPECT_EQ(log, (std::vector<std::string>{"card.down", "card.begin", "card.drag"}));

    // Destroyed in the middle of a gesture (marked, then gone at the end of
    // the frame): nothing, and no click for what lies beneath either.
    log.clear();
    cardTaps->SetEnabled(true);
    cardDrags->SetEnabled(true);
    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Drag, 50, 70);
    Destroy(card);
    // Both events go into the same frame as the Destroy() call, so they are handled while the card
    // is marked but not yet removed.
    engine().input().InjectPointer({PointerPhase::Drag, 1, 50, 80});
    engine().input().InjectPointer({PointerPhase::Up, 1, 50, 80});
    engine().Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"card.down", "card.begin", "card.drag"}));
    // The pointer is released even though its target could not be told.
    EXPECT_FALSE(engine().eventSystem().IsPointerPressed(1));
}

TEST_F(EventSystemTest, ATapIsDownThenUpAndASecondDownEndsTheFirstGesture) {
    GameObject* a = Element("a", Rect(0, 0, 100, 100), overlay);
    a->AddComponent<Tapper>(&log);
    // A Click event stands for a whole tap, press and release at one point.
    Send(PointerPhase::Click, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));

    log.clear();
    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Click, 50, 50);  // ignored while pressed
    Send(PointerPhase::Down, 60, 60);   // the first gesture ends where it was
    Send(PointerPhase::Up, 60, 60);
    Send(PointerPhase::Up, 60, 60);  // not pressed: ignored
    // The second Down closes the first gesture with up and click at (50, 50), still over a, before
    // it starts its own. The ignored Click and the extra Up leave no trace.
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click", "a.down", "a.up", "a.click"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheGestureGoesOn) {
    GameObject* a = Element("a", Rect(0, 0, 100, 100), overlay);
    a->AddComponent<Tapper>(&log)->throwOnDown = true;
    Send(PointerPhase::Down, 50, 50);
    Send(PointerPhase::Up, 50, 50);
    // The object stays the press target despite the exception, so up and click still follow.
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));
    EXPECT_TRUE(LoggedError("down handler failed"));
}

TEST_F(EventSystemTest, ButtonsAndTogglesAnswerTaps) {
    auto* ok = Element("ok", Rect(0, 0, 100, 100), overlay)->AddComponent<Button>();
    auto* sound = Element("sound", Rect(100, 0, 100, 100), overlay)->AddComponent<Toggle>();
    int clicks = 0;
    auto s = ok->onClick.Subscribe([&] { ++clicks; });
    Send(PointerPhase::Click, 50, 50);
    Send(PointerPhase::Click, 150, 50);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sound->isOn());
    ok->interactable = false;
    // A button that is not interactable swallows the tap without reporting a click.
    Send(PointerPhase::Click, 50, 50);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, InterfaceHitsComeTopmostFirst) {
    GameObject* popups = MakeCanvas("popups", 5);
    Element("dialog", Rect(0, 0, 300, 300), popups);
    Element("back", Rect(0, 0, 1000, 1000), overlay);
    Element("front", Rect(0, 0, 200, 200), overlay);  // later sibling: drawn over "back"
    GameObject* badge = Element("badge", Rect(0, 0, 50, 50), overlay);
    badge->AddComponent<Canvas>()->overrideSorting = true;  // order 0 of its own: still under "popups"
    GameObject* sunk = Element("sunk", Rect(0, 0, 50, 50), overlay);
    auto* sunkCanvas = sunk->AddComponent<Canvas>();
    sunkCanvas->overrideSorting = true;
    sunkCanvas->sortingOrder = -1;
    // This element and the two after it cover the whole screen and come last, so they would head
    // the list if they could be hit. Each is left out for a different reason: its image is no
    // raycast target, its group lets rays through, or its canvas is disabled.
    Element("deco", Rect(0, 0, 1000, 1000), overlay)->GetComponent<Image>()->raycastTarget = false;
    GameObject* ghost = Element("ghost", Rect(0, 0, 1000, 1000), overlay);
    ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* off = Element("off", Rect(0, 0, 1000, 1000), overlay);
    off->AddComponent<Canvas>()->SetEnabled(false);

    // Canvas order decides first: popups with 5, then those with 0, then sunk with -1. Badge ties
    // with the overlay at 0 and still comes before front and back.
    EXPECT_EQ(TopNames({20, 20}), (std::vector<std::string>{"dialog", "badge", "front", "back", "sunk"}));
    EXPECT_EQ(TopNames({500, 500}), (std::vector<std::string>{"back"}));
    EXPECT_EQ(TopNames({1000, 500}), std::vector<std::string>{});  // the screen's right edge lies outside
}

TEST_F(EventSystemTest, CollidersAreHitThroughCamerasWithARaycaster) {
    GameObject* camObject = GameObject::Create("world camera");
    // Placed 10 units back, so the boxes at z 0, 3 and 6 lie 10, 13 and 16 away.
    camObject->transform().localPosition = {0, 0, -10};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;  // x and y from -5 to 5 over the 1000 x 1000 screen
    auto* raycaster = camObject->AddComponent<Physics2DRaycaster>();

    auto box = [&](const std::string& name, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = at;
        o->AddComponent<BoxCollider2D>();
        return o;
    };
    GameObject* nearPiece = box("near", {2, 0, 0});
    box("far", {2, 0, 3});
    GameObject* raised = box("raised", {2, 0, 6});
    raised->AddComponent<SpriteRenderer>()->sortingOrder = 1;  // sorting order beats distance
    nearPiece->AddComponent<Tapper>(&log);

    // (700 - 500) / 100 pixels per unit gives x = 2, and the middle of the screen gives y = 0.
    const Vector2 at{700, 500};  // world (2, 0)
    // Raised is the farthest but has the highest sorting order, so it comes first; the other two
    // tie on order and go by distance.
    EXPECT_EQ(TopNames(at), (std::vector<std::string>{"raised", "near", "far"}));
    const auto hits = engine().eventSystem().RaycastAll(at);
    EXPECT_NEAR(hits[1].worldPosition.x, 2.0f, 1e-5);
    EXPECT_NEAR(hits[1].worldPosition.y, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(hits[1].worldPosition.z, 0.0f);
    EXPECT_FLOAT_EQ(hits[1].distance, 10.0f);
    EXPECT_EQ(hits[1].camera.Get(), cam);

    // Raised lies in front and has no handler. Removing it at once, rather than at the end of the
    // frame, leaves near on top for the click.
    DestroyImmediate(raised);
    Send(PointerPhase::Click, 700, 500);
    EXPECT_EQ(log, (std::vector<std::string>{"near.down", "near.up", "near.click"}));

    // The interface over the world: overlay first, then a camera canvas of a
    // camera drawn after the world camera.
    GameObject* uiCamObject = GameObject::Create("ui camera");
    auto* uiCam = uiCamObject->AddComponent<Camera>();
    uiCam->depth = 1;
    GameObject* hud = MakeCanvas("hud", 100);
    hud->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    hud->GetComponent<Canvas>()->worldCamera = uiCam;
    Element("hud panel", Rect(600, 400, 200, 200), hud);
    Element("toast", Rect(650, 450, 100, 100), overlay);
    // The overlay comes before the camera canvas although the hud's sorting order is 100 and the
    // overlay's is 0: sorting order does not lift a camera canvas above an overlay.
    EXPECT_EQ(TopNames(at), (std::vector<std::string>{"toast", "hud panel", "near", "far"}));

    // Without its raycaster the world camera yields no collider hits; the interface does not
    // depend on it.
    raycaster->SetEnabled(false);
    EXPECT_EQ(TopNames(at), (std::vector<std::string>{"toast", "hud panel"}));
    raycaster->SetEnabled(true);
    // The raycaster is on again, but the boxes are not on a layer this camera draws, so they
    // cannot be hit either.
    cam->cullingMask = LayerMask::GetMask({"UI"});
    EXPECT_EQ(TopNames(at), (std::vector<std::string>{"toast", "hud panel"}));
}

TEST_F(EventSystemTest, WorldCanvasesAreHitWhereTheirCameraLooks) {
    GameObject* camObject = GameObject::Create("camera");
    camObject->transform().localPosition = {0, 0, -10};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    GameObject* board = MakeCanvas("board", 0);
    auto* canvas = board->GetComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // 400 canvas units at a scale of 0.01 make 4 world units, and the cell's 100 make 1, starting
    // from the board's lower left corner at (-2, -2).
    board->GetComponent<RectTransform>()->sizeDelta = {400, 400};
    board->transform().localScale = {0.01f, 0.01f, 1};  // 4 x 4 units around the origin
    Element("cell", Rect(0, 0, 100, 100), board);    // world x, y from -2 to -1
    EXPECT_TRUE(TopNames({350, 350}).empty());       // no camera: no hits
    canvas->worldCamera = cam;
    // Pixel 350 is (350 - 500) / 100 = -1.5 in the world, inside the cell. Pixel 450 is -0.5:
    // still on the board, but the board has no image of its own to hit.
    EXPECT_EQ(TopNames({350, 350}), (std::vector<std::string>{"cell"}));
    EXPECT_TRUE(TopNames({450, 450}).empty());
}

}  // namespace
}  // namespace tavor::engine::testing
