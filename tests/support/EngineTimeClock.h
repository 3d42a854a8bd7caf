#pragma once
// A clock for tests whose server time runs with the engine's game time:
// `start` plus the engine's time since start plus `shiftSeconds`; none
// while `synchronised` is false. The unscaled seconds are the engine's.
#include <chrono>
#include <optional>

#include "engine/Engine.h"
#include "roles/Clock.h"

namespace tavor {

class EngineTimeClock final : public Clock {
public:
    explicit EngineTimeClock(ServerTime start) : start(start) {}

    std::optional<ServerTime> ServerNow() const override {
        if (!synchronised) return std::nullopt;
        const double seconds = engine::Engine::Instance().time().time() + shiftSeconds;
        return start + std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(seconds));
    }
    double UnscaledSeconds() const override { return engine::Engine::Instance().time().unscaledTime(); }
    std::chrono::seconds LocalUtcOffset() const override { return offset; }

    ServerTime start;
    double shiftSeconds = 0.0;
    bool synchronised = true;
    std::chrono::seconds offset{0};
};

}  // namespace tavor
