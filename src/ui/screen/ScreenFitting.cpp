/*
 * Fits cameras, a world canvas and a box collider to the space they have, with the shared
 * arithmetic in ScreenFit. The followers ask Ready for their parts, compare the screen with the
 * stored size and call Apply on a difference; a stored size of zero forces the next pass.
 * AutoCamFOV watches its camera's pixel size instead, and the collider is fitted only on enabling.
 */
#include "ui/screen/ScreenFitting.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/RectLayout.h"

namespace tavor {

namespace {

const engine::Screen& TheScreen() { return engine::Engine::Instance().screen(); }

// True (and the stored size updated) when the screen differs from it.
bool ScreenChanged(int& width, int& height) {
    const auto& screen = TheScreen();
    if (screen.width() == width && screen.height() == height) return false;
    // The new size is stored before the caller acts on it, so a change is reported just once.
    width = screen.width();
    height = screen.height();
    return true;
}

}  // namespace

namespace ScreenFit {

float WorldCamSize(int w, int h) {
    if (w <= 0 || h <= 0) return WorldCameraSize;
    const double wd = w, hd = h;
    // Taller than 9:16: the reference width decides, so the height grows.
    if (wd * ReferenceHeight / ReferenceWidth < hd) {
        // For 720 x 1600 this gives 640 * 1600 * 0.5625 / 720 = 800. Half the visible width is
        // then 360, which keeps the reference width of 720 in view.
        return static_cast<float>(WorldCameraSize * hd * (double(ReferenceWidth) / ReferenceHeight) / wd);
    }
    return WorldCameraSize;
}

// A 1080 x 2400 screen gives 720 * 2400 / 1080 = 1600. The product is taken in 64 bits so that it
// cannot overflow an int, and the division drops the fraction.
int WorldCanvasHeight(int w, int h) {
    if (w <= 0) return ReferenceHeight;
    return static_cast<int>(static_cast<long long>(ReferenceWidth) * h / w);
}

// Linear in the aspect: with a default of 60, aspect 0.5625 gives 60 and the narrower 0.45 gives
// 72.
float FieldOfView(float defaultFOV, float aspect) {
    return (2.0f * ReferenceAspect - aspect) * defaultFOV / ReferenceAspect;
}

void ApplyWorldCamera(engine::Camera& camera, float size) {
    camera.transform().localPosition = {0, 0, CameraDistance};
    camera.orthographicSize = size;
    camera.rect = {0, 0, 1, 1};
}

}  // namespace ScreenFit

// ---- CameraAutoSizeSet ----

void CameraAutoSizeSet::Awake() {
    if (!camera) camera = GetComponent<engine::Camera>();
    ApplyWhenChanged();
}

void CameraAutoSizeSet::Start() {
    if (!camera) camera = GetComponent<engine::Camera>();
    // Awake may already have stored this size; clearing it makes the rule run again and replace
    // camera values set in between.
    _screenWidth = 0;
    _screenHeight = 0;
    ApplyWhenChanged();
}

void CameraAutoSizeSet::Update() { ApplyWhenChanged(); }

void CameraAutoSizeSet::ApplyWhenChanged() {
    if (!camera) return;
    if (!ScreenChanged(_screenWidth, _screenHeight)) return;
    ScreenFit::ApplyWorldCamera(*camera, ScreenFit::WorldCamSize(_screenWidth, _screenHeight));
}

// ---- ScreenSizeFollower and its rules ----

void ScreenSizeFollower::OnEnable() {
    mScreenWidth = 0;
    mScreenHeight = 0;
}

void ScreenSizeFollower::Update() {
    // This must come before ScreenChanged. Otherwise the size would be stored while a part is
    // missing, and Apply would not run once the part appears.
    if (!Ready()) return;
    if (ScreenChanged(mScreenWidth, mScreenHeight)) Apply(mScreenWidth, mScreenHeight);
}

bool AutoWorldCamSize::Ready() {
    mTrans = &transform();
    if (!mCamera) mCamera = GetComponent<engine::Camera>();
    return mCamera && orthographicScale >= 0;
}

void AutoWorldCamSize::Apply(int width, int height) {
    // The scale is read only here, so changing it alone has no effect until the screen size
    // changes or the component is enabled again.
    ScreenFit::ApplyWorldCamera(*mCamera, ScreenFit::WorldCamSize(width, height) * orthographicScale);
}

bool AutoUICamSize::Ready() {
    mTrans = &transform();
    if (!mCamera) mCamera = GetComponent<engine::Camera>();
    return static_cast<bool>(mCamera);
}

void AutoUICamSize::Apply(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The orthographic size is half the view's height. On 1080 x 2400 the camera sits at (540,
    // 1200) with size 1200, so the view spans 0 to 2400 upward.
    mCamera->transform().localPosition = {w / 2, h / 2, posZ};
    mCamera->orthographicSize = h / 2;
    mCamera->rect = {0, 0, 1, 1};
}

bool AutoWorldCanvas::Ready() {
    if (!mRectTransform) mRectTransform = GetComponent<engine::RectTransform>();
    return static_cast<bool>(mRectTransform);
}

void AutoWorldCanvas::Apply(int width, int height) {
    mRectTransform->sizeDelta = {static_cast<float>(ScreenFit::ReferenceWidth),
                                 static_cast<float>(ScreenFit::WorldCanvasHeight(width, height))};
}

// ---- AutoCamFOV ----

void AutoCamFOV::Start() {
    if (!Camera) Camera = GetComponent<engine::Camera>();
    if (!Camera) return;
    const auto& screen = TheScreen();
    Camera->fieldOfView =
        ScreenFit::FieldOfView(defaultFOV, static_cast<float>(screen.width()) / static_cast<float>(screen.height()));
}

void AutoCamFOV::Update() {
    if (!Camera) return;
    const int pw = Camera->pixelWidth(), ph = Camera->pixelHeight();
    if (pw == prevWidth && ph == prevHeight) return;
    prevWidth = pw;
    prevHeight = ph;
    // Avoids dividing by zero; the size is already stored, so nothing is computed until it changes
    // again.
    if (ph <= 0) return;
    // The cap keeps wide views at the default: 1280 x 720 has aspect 1.78, which is cut to 0.5625
    // and yields defaultFOV.
    const float aspect = std::min(ScreenFit::ReferenceAspect, static_cast<float>(pw) / static_cast<float>(ph));
    Camera->fieldOfView = ScreenFit::FieldOfView(defaultFOV, aspect);
}

// ---- AutoBoxCollider2DFit ----

void AutoBoxCollider2DFit::Awake() { rectTransform = GetComponent<engine::RectTransform>(); }

// Relies on Awake having found rectTransform. A rectangle resized later reaches the collider only
// at the next enabling.
void AutoBoxCollider2DFit::OnEnable() {
    if (!boxCollider2d) boxCollider2d = GetComponent<engine::BoxCollider2D>();
    if (!boxCollider2d || !rectTransform) return;
    const engine::Rect r = engine::LocalRect(*rectTransform);
    boxCollider2d->size = {r.width, r.height};
}

}  // namespace tavor
