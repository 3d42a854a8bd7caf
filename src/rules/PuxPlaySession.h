#pragma once
// What the rules engine reads of the current play session (the application's
// play information store): the stage being played, the capsule speed-up
// granted to this play and the queue of fixed-colour pills offered first.
//
// The application derives from PuxPlaySession and hands an instance to the
// board's PuxGameLogic (SetPlaySession). Without one the logic reads its own
// stage and asks RulesServices for the speed-up and the fixed pills.
// RecordingPlaySession holds the values in plain fields for tests and
// headless hosts, and records which fixed pills were taken.
//
// Threading: main thread only, called synchronously from inside the logic's
// calls; an implementation must not call back into the same logic.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "rules/map/MapInfo.h"

namespace tavor {

class PuxPlaySession {
public:
    virtual ~PuxPlaySession() = default;
    // The stage of the play (its rule gives the pill travel time); none means
    // the logic's own stage.
    virtual const MapInfo* PuxMapData() const { return nullptr; }
    // 0 unless the play grants a capsule speed-up.
    virtual float gameCapsuleSpeedUpValue() const { return 0.0f; }
    // Removes and returns the first queued fixed pill; none when the queue
    // is empty.
    virtual std::optional<MapInfo::FixedPill> TakeFixedPill() { return std::nullopt; }
};

class RecordingPlaySession : public PuxPlaySession {
public:
    const MapInfo* PuxMapData() const override { return mapData.get(); }
    float gameCapsuleSpeedUpValue() const override { return capsuleSpeedUp; }
    std::optional<MapInfo::FixedPill> TakeFixedPill() override {
        if (fixedPills.empty()) return std::nullopt;
        MapInfo::FixedPill pill = fixedPills.front();
        fixedPills.pop_front();
        taken.push_back(pill);
        return pill;
    }

    std::shared_ptr<MapInfo> mapData;
    float capsuleSpeedUp = 0.0f;
    std::deque<MapInfo::FixedPill> fixedPills;
    std::vector<MapInfo::FixedPill> taken;
};

}  // namespace tavor
