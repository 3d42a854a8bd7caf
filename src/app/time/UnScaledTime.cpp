/*
 * Feeds a per-frame component from the engine's unscaled clock: the static accessors reach it
 * through Instance, which creates it when needed, and Update refreshes its two fields.
 */
#include "app/time/UnScaledTime.h"

#include <algorithm>

#include "engine/Engine.h"

namespace tavor {

double UnscaledSecondsSinceStart() { return engine::Engine::Instance().time().unscaledTime(); }

namespace {
float RealSinceStart() { return static_cast<float>(UnscaledSecondsSinceStart()); }
}  // namespace

engine::Ref<UnScaledTime>& UnScaledTime::Held() {
    static engine::Ref<UnScaledTime> held;
    return held;
}

UnScaledTime& UnScaledTime::Instance() {
    auto& held = Held();
    if (!held) {
        auto& engine = engine::Engine::Instance();
        engine::GameObject* object = engine.CreateObject(ObjectName);
        engine.DontDestroyOnLoad(object);
        auto* component = object->AddComponent<UnScaledTime>();
        // Seeded here, or the first Update would count the whole time since the start as one
        // frame.
        component->RealTime = RealSinceStart();
        held = component;
    }
    return *held;
}

float UnScaledTime::time() { return Instance().RealTime; }

float UnScaledTime::deltaTime() { return Instance().RealDeltaTime; }

void UnScaledTime::Update() {
    const float now = RealSinceStart();
    // Must come before RealTime is overwritten, as it needs the last frame's value: 10.0 to 10.25
    // gives 0.25, a 3 second stall gives 1.
    RealDeltaTime = std::clamp(now - RealTime, 0.0f, 1.0f);
    RealTime = now;
}

}  // namespace tavor
