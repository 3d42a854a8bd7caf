#pragma once
// What the rules engine needs of the subsystems above it: the tutorial
// engine's state and condition reports, the values active skills set, the
// play state's speed-up and fixed-pill queue, the board constants, the
// platform's own uniform random draw and the crash-report door.
//
// The rules engine never includes those subsystems; their owners derive from
// this class and hand an instance to the board's PuxGameLogic. The base
// answers as the game does when no tutorial shows and no skill acts (false,
// 0, none), reports through ErrorReport and draws from its own seeded
// generator so that tests stay deterministic. A PuxGameLogic given no
// services uses a base instance of its own (nothing shared between boards);
// in the game a board gives one, and its logic declares it required.
//
// Threading: called on the main thread from inside the rules engine's
// calls; an implementation must not call back into the same PuxGameLogic
// from these callbacks.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"

namespace tavor {

class PuxGameBlock;

class RulesServices {
public:
    virtual ~RulesServices() = default;

    // ---- Tutorials ---------------------------------------------------------
    // True while a tutorial screen shows.
    virtual bool OnTutorial() const { return false; }
    // A tutorial need-condition was met (on) or broken (off).
    virtual void SetNeedConditionData(proto::TutorialNeedActionConditionType /*condition*/, bool /*on*/) {}
    virtual void SetNeedConditionData(proto::TutorialNeedActionConditionType /*condition*/, bool /*on*/,
                                      std::int32_t /*count*/) {}
    virtual void SetNeedConditionData(proto::TutorialNeedActionConditionType /*condition*/, bool /*on*/,
                                      Point /*cell*/) {}

    // ---- Skill values (all 0 / false / none while no skill acts) -----------
    virtual float PillSpeedDownSkill() const { return 0.0f; }
    virtual float PillSpeedUpValue() const { return 0.0f; }
    virtual std::int32_t BonusRegenCountValue() const { return 0; }
    virtual bool IsPillStateChangeSkill() const { return false; }
    // The block under the piece that the pill-state-change skill is moving.
    virtual const PuxGameBlock* PillStateChangeDragBlock() const { return nullptr; }

    // ---- Play state ---------------------------------------------------------
    virtual float GameCapsuleSpeedUpValue() const { return 0.0f; }
    // Takes the first pill of the play's fixed opening sequence, if any:
    // (leftColor, rightColor).
    virtual std::optional<std::pair<proto::ColorType, proto::ColorType>> TakeFixedPill() { return std::nullopt; }

    // ---- Board constants and platform ---------------------------------------
    // The length of the platform's fixed step, seconds.
    virtual float FixedDeltaTime() const { return 0.02f; }

    // The platform's own uniform draw, both bounds included (cloud timings,
    // the few choices that must not advance the board's PuxRand).
    virtual float UniformFloat(float min, float max);
    // Integer form, min ≤ r < max (max when the bounds are equal or reversed).
    virtual std::int32_t UniformInt(std::int32_t min, std::int32_t max);

    // A fault in data or a caller's point off the board (code 9999). Never
    // fails the caller.
    virtual void SendReportWithMessage(std::int32_t code, std::string_view message, bool enableLogging);

private:
    std::minstd_rand _platformRandom{20240101u};
};

}  // namespace tavor
