#pragma once
// Which camera draws the interface layer ("UI") in the active scene.
// Canvases of popups and overlays bind to `UICamera`.
//
// One instance that survives scene changes (MonoSingleton). It searches the
// active scene when created and again each time a scene is loaded; the scene
// flow clears it with `ResetAll` on scene switches and unloads.
//
// Threading: main thread only; `UICamera` subscribers run inside the search
// or ResetAll that changed it.
#include "engine/tasks/Lifetime.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "foundation/MonoSingleton.h"

namespace tavor {

class CameraManager : public MonoSingleton<CameraManager> {
public:
    static constexpr const char* UILayerName = "UI";

    engine::ReactiveProperty<engine::Ref<engine::Camera>> UICamera;

    void ResetAll() { UICamera.SetValue(nullptr); }
    // The first active camera drawing the "UI" layer beneath the scene's
    // roots, in root order; nullptr when none does.
    static engine::Camera* FindUICamera(const engine::Scene& scene);

protected:
    void Awake() override;

private:
    void SearchActiveScene();
};

// Marks a camera with its role so that others can find it.
class CameraObject : public engine::Component {
public:
    enum class CAMERA_TYPE { UI = 0, Map = 1, Character3D = 2, MAX = 3 };
    CameraObject() = default;
    explicit CameraObject(CAMERA_TYPE type) : cameraType(type) {}
    CAMERA_TYPE cameraType = CAMERA_TYPE::UI;
};

}  // namespace tavor
