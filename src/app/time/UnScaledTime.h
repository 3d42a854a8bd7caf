#pragma once
// Real frame time, unaffected by time scaling: one scene component kept
// across scene changes, made on first use as the object "_UnScaledTime".
// Once per frame it reads the engine's unscaled time since start.
//
// `UnscaledSecondsSinceStart` is the one place the application reads that
// clock: heart due times, the server clock and this component all go by it.
//
// Main thread only.
#include "engine/Component.h"
#include "engine/Object.h"

namespace tavor {

// The engine's unscaled seconds since start: monotonic, unaffected by time
// scaling and by the device's wall clock.
double UnscaledSecondsSinceStart();

class UnScaledTime final : public engine::Component {
public:
    static constexpr const char* ObjectName = "_UnScaledTime";

    // The one instance; made when missing.
    static UnScaledTime& Instance();
    // RealTime / RealDeltaTime of the instance.
    static float time();
    static float deltaTime();

    // Real seconds since the application started, as of the last frame.
    float RealTime = 0;
    // Real seconds between the last two frames, held to 0..1.
    float RealDeltaTime = 0;

protected:
    void Update() override;

private:
    static engine::Ref<UnScaledTime>& Held();
};

}  // namespace tavor
