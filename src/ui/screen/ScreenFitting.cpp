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
        return static_cast<float>(WorldCameraSize * hd * (double(ReferenceWidth) / ReferenceHeight) / wd);
    }
    return WorldCameraSize;
}

int WorldCanvasHeight(int w, int h) {
    if (w <= 0) return ReferenceHeight;
    return static_cast<int>(static_cast<long long>(ReferenceWidth) * h / w);
}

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

// ---- AutoWorldCamSize / AutoParticleCamSize ----

void AutoWorldCamSize::OnEnable() {
    mTrans = &transform();
    if (!mCamera) mCamera = GetComponent<engine::Camera>();
    mScreenWidth = 0;
    mScreenHeight = 0;
}

void AutoWorldCamSize::Update() {
    if (!mCamera || orthographicScale < 0) return;
    if (!ScreenChanged(mScreenWidth, mScreenHeight)) return;
    ScreenFit::ApplyWorldCamera(*mCamera, ScreenFit::WorldCamSize(mScreenWidth, mScreenHeight) * orthographicScale);
}

// ---- AutoUICamSize ----

void AutoUICamSize::OnEnable() {
    mTrans = &transform();
    if (!mCamera) mCamera = GetComponent<engine::Camera>();
    mScreenWidth = 0;
    mScreenHeight = 0;
}

void AutoUICamSize::Update() {
    if (!mCamera) return;
    if (!ScreenChanged(mScreenWidth, mScreenHeight)) return;
    const float w = static_cast<float>(mScreenWidth), h = static_cast<float>(mScreenHeight);
    mCamera->transform().localPosition = {w / 2, h / 2, posZ};
    mCamera->orthographicSize = h / 2;
    mCamera->rect = {0, 0, 1, 1};
}

// ---- AutoWorldCanvas ----

void AutoWorldCanvas::OnEnable() {
    if (!mRectTransform) mRectTransform = GetComponent<engine::RectTransform>();
    mScreenWidth = 0;
    mScreenHeight = 0;
}

void AutoWorldCanvas::Update() {
    if (!mRectTransform) return;
    if (!ScreenChanged(mScreenWidth, mScreenHeight)) return;
    mRectTransform->sizeDelta = {static_cast<float>(ScreenFit::ReferenceWidth),
                                 static_cast<float>(ScreenFit::WorldCanvasHeight(mScreenWidth, mScreenHeight))};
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
    if (ph <= 0) return;
    const float aspect = std::min(ScreenFit::ReferenceAspect, static_cast<float>(pw) / static_cast<float>(ph));
    Camera->fieldOfView = ScreenFit::FieldOfView(defaultFOV, aspect);
}

// ---- AutoBoxCollider2DFit ----

void AutoBoxCollider2DFit::Awake() { rectTransform = GetComponent<engine::RectTransform>(); }

void AutoBoxCollider2DFit::OnEnable() {
    if (!boxCollider2d) boxCollider2d = GetComponent<engine::BoxCollider2D>();
    if (!boxCollider2d || !rectTransform) return;
    const engine::Rect r = engine::LocalRect(*rectTransform);
    boxCollider2d->size = {r.width, r.height};
}

}  // namespace tavor
