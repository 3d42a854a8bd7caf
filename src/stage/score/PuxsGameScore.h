#pragma once
// The three score widgets the heads-up display loads by stage type:
// - PuxsGameScore: ordinary stages, with the star gauge;
// - PuxsGameScore_EventStage: the star gauge, hidden in round 1 of the
//   event, whose last-bonus gains then fly higher;
// - PuxsGameScore_EventWorld: no gauge; the stage's star-piece missions.
// A gauge whose stage has no star thresholds is hidden.
//
// Threading: main thread only.
#include <cstdint>

#include "engine/Object.h"
#include "stage/score/PuxsGameScoreBase.h"
#include "stage/score/PuxsGameScoreGauge.h"

namespace tavor {

class PuxsGameScore : public PuxsGameScoreBase {
public:
    PuxsGameScore() = default;
    PuxsGameScore(const PuxsGameScore& other) : PuxsGameScoreBase(other), scoreGague(other.scoreGague) {}

    // The gauge takes the play info and the sound from these.
    void SetServices(PuxsGameScoreServices services) override;
    std::string HookOwnerName() const override { return "PuxsGameScore"; }

    void SetFixedScore() override;
    void AddScore(std::int32_t score) override;
    void OnInit(float gaugeLength) override;

    engine::Ref<PuxsGameScoreGauge> scoreGague;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    // Sets the gauge up and shows it when `show` and the stage has stars.
    void InitGauge(float gaugeLength, bool show);
};

class PuxsGameScore_EventStage : public PuxsGameScore {
public:
    static constexpr engine::Vector2 lastBonusGainEffectPos{-99.4f, 530.0f};

    std::string HookOwnerName() const override { return "PuxsGameScore_EventStage"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    engine::Vector2 LastBonusGainEffectPos() const override;
    void OnInit(float gaugeLength) override;

    // The last played event-stage context is in its round 1. A context
    // without a round in progress counts as not in round 1.
    bool IsFirstRound() const;
};

class PuxsGameScore_EventWorld : public PuxsGameScoreBase {
public:
    // The star-piece setter's location of the in-game display.
    static constexpr std::int32_t StarPieceLocationIngame = 3;

    std::string HookOwnerName() const override { return "PuxsGameScore_EventWorld"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnInit(float gaugeLength) override;
};

}  // namespace tavor
