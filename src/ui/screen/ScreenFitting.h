#pragma once
// Cameras and world canvases sized so that the 720 x 1280 reference width
// always fits: screens taller than 9:16 see more height, wider ones keep the
// reference height. Each component checks the screen (or its camera's pixel
// size) every frame and recomputes only when it differs from the size it
// last used.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"

namespace tavor {

namespace ScreenFit {
inline constexpr int ReferenceWidth = 720;
inline constexpr int ReferenceHeight = 1280;
inline constexpr float WorldCameraSize = 640.0f;
inline constexpr float ReferenceAspect = 0.5625f;
inline constexpr float CameraDistance = -100.0f;

// Orthographic size of a world camera on a w x h screen.
float WorldCamSize(int w, int h);
// Height of a 720-wide world canvas on a w x h screen (whole numbers).
int WorldCanvasHeight(int w, int h);
// Field of view for aspect r (width over height).
float FieldOfView(float defaultFOV, float aspect);
// Puts `camera` at (0, 0, -100) with `size` over the full screen.
void ApplyWorldCamera(engine::Camera& camera, float size);
}  // namespace ScreenFit

// A world camera at the reference size.
class CameraAutoSizeSet : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    int _screenWidth = 0;
    int _screenHeight = 0;
    float _orthographicScale = 1.0f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyWhenChanged();
};

// Applies its rule whenever the screen size differs from the size it last
// used; enabling it clears that size, so the rule applies again.
class ScreenSizeFollower : public engine::Component {
public:
    int mScreenWidth = 0;
    int mScreenHeight = 0;

protected:
    void OnEnable() override;
    void Update() override;
    // Takes the parts the rule needs; false while one is missing.
    virtual bool Ready() = 0;
    virtual void Apply(int width, int height) = 0;
};

// A world camera at the reference size times `orthographicScale`; nothing
// while the scale is negative.
class AutoWorldCamSize : public ScreenSizeFollower {
public:
    float orthographicScale = 1.0f;
    engine::Ref<engine::Transform> mTrans;
    engine::Ref<engine::Camera> mCamera;
    engine::Vector2 mCurSize;

protected:
    bool Ready() override;
    void Apply(int width, int height) override;
};

// The particle camera: the same rule, its scale from the template.
class AutoParticleCamSize : public AutoWorldCamSize {};

// The interface camera: one world unit is one pixel, origin at the lower
// left corner.
class AutoUICamSize : public ScreenSizeFollower {
public:
    float posZ = ScreenFit::CameraDistance;
    engine::Ref<engine::Transform> mTrans;
    engine::Ref<engine::Camera> mCamera;

protected:
    bool Ready() override;
    void Apply(int width, int height) override;
};

// A world canvas 720 wide and as high as the screen's aspect asks.
class AutoWorldCanvas : public ScreenSizeFollower {
public:
    engine::Ref<engine::RectTransform> mRectTransform;

protected:
    bool Ready() override;
    void Apply(int width, int height) override;
};

// A perspective camera whose view widens on screens taller than 9:16.
class AutoCamFOV : public engine::Component {
public:
    engine::Ref<engine::Camera> Camera;
    float defaultFOV = 60.0f;
    int prevWidth = 0;
    int prevHeight = 0;

protected:
    void Start() override;
    void Update() override;
};

// Sizes the object's 2D box collider to its rectangle whenever enabled.
class AutoBoxCollider2DFit : public engine::Component {
public:
    engine::Ref<engine::BoxCollider2D> boxCollider2d;
    engine::Ref<engine::RectTransform> rectTransform;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace tavor
