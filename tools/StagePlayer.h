#pragma once
// The host's stage player (--stage ID), until the lobby's map and the
// stage-ready popup exist: once the lobby has loaded it sets the play's
// stage as the ready popup would (the progress model's selected map and the
// play session's map, single-player mode) and goes to the stage scene; in
// Play it lets go of each launcher pill where the automatic placer chooses
// (tools/placer), through the board's touch input as a finger would: a tap
// on the launcher per quarter turn, then a press on the launcher, a drag
// below the board to the pill's column, up to its cell, and the release.
//
// Log lines: "popup shown <Name>" / "popup closed <Name>" for each popup,
// "stage: entering <ID>", "pill <n>: column <c> row <r> rotation <deg>" per
// pill, "stage: no room for pill <n>" when the placer finds none, and
// "stage: GameEndSig sent (<end type>)" once the board has sent the end, after
// which `Done()` holds.
//
// Main thread only: a component on a kept object, stepped each frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/field/PuxGestureScript.h"
#include "engine/Component.h"
#include "engine/tasks/Lifetime.h"

namespace tavor {

class PuxGameBlock;

class StagePlayer final : public engine::Component {
public:
    void SetStage(std::string stage) { _stage = std::move(stage); }
    bool Done() const { return _done; }
    // The end type's name once Done.
    const std::string& EndType() const { return _endType; }
    // Pills dragged so far; once Done, the pills the board launched.
    std::int32_t Pills() const { return _pills; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WatchPopups();
    void EnterStage();
    void PlayPill();
    void InjectDue();

    std::string _stage;
    bool _entered = false;
    std::optional<double> _lobbySince;
    bool _done = false;
    std::string _endType;
    std::int32_t _pills = 0;
    // The gesture of the pill in hand, with the game time it began.
    std::vector<PuxGestureStep> _gesture;
    std::size_t _next = 0;
    double _gestureStart = 0;
    const PuxGameBlock* _lastPill = nullptr;
    // A copy of the player starts with none.
    struct Subscriptions {
        Subscriptions() = default;
        Subscriptions(const Subscriptions&) {}
        Subscriptions& operator=(const Subscriptions&) { return *this; }
        std::vector<engine::Subscription> items;
    };
    Subscriptions _subscriptions;
    bool _watchingPopups = false;
};

}  // namespace tavor
