#pragma once
// The scene object of the Astrine event world: starts the world as every
// world scene does, and while it is active shows its overlays of the UI
// manager above the world (the progress panel and the icon back to the
// lobby; set with the scene), hiding them when it becomes inactive.
//
// The first showing waits for the scene's start, so that a builder may set
// the overlays after adding the component.
//
// Threading: main thread only.
#include <typeinfo>
#include <vector>

#include "engine/tasks/Task.h"
#include "world/event/base/WorldSceneBase.h"

namespace tavor {

class AstrineEventWorldScene final : public WorldSceneBase {
public:
    // The overlay classes shown while the scene object is active.
    std::vector<const std::type_info*> _overlays;

    std::string HookOwnerName() const override { return "AstrineEventWorldScene"; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Task CoInitialize() override;

private:
    void ShowOverlays();

    bool _started = false;
};

}  // namespace tavor
