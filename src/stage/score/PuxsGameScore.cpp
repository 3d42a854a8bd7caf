/*
 * Layers the star gauge or the star pieces over the base score number. Each override runs the base
 * step first and then updates its own display, and the variants differ mainly in how OnInit sets
 * that display up.
 */
#include "stage/score/PuxsGameScore.h"

#include "engine/GameObject.h"

namespace tavor {

void PuxsGameScore::SetServices(PuxsGameScoreServices services) {
    // The gauge is served first, because the base call below moves the services away.
    if (PuxsGameScoreGauge* gauge = scoreGague.Get()) {
        gauge->SetServices({.sounds = services.sounds, .playInfo = services.playInfo});
    }
    PuxsGameScoreBase::SetServices(std::move(services));
}

void PuxsGameScore::OnCopied(const engine::CopyMap& map) {
    PuxsGameScoreBase::OnCopied(map);
    scoreGague = Remap(map, scoreGague);
}

void PuxsGameScore::InitGauge(float gaugeLength, bool show) {
    PuxsGameScoreGauge* gauge = scoreGague.Get();
    if (!gauge) return;
    // Set up before HasScale is asked, since the gauge works out its scale from the map's goals
    // here. A gauge left hidden also ignores later score updates, as it checks that it is active.
    gauge->OnInit(gaugeLength);
    gauge->gameObject().SetActive(show && gauge->HasScale());
}

void PuxsGameScore::OnInit(float gaugeLength) {
    PuxsGameScoreBase::OnInit(gaugeLength);
    InitGauge(gaugeLength, true);
}

void PuxsGameScore::AddScore(std::int32_t score) {
    PuxsGameScoreBase::AddScore(score);
    // The gauge takes no argument: it reads the score from the play info, which must already hold
    // the new value.
    if (PuxsGameScoreGauge* gauge = scoreGague.Get()) gauge->SetScoreGauge();
}

void PuxsGameScore::SetFixedScore() {
    PuxsGameScoreBase::SetFixedScore();
    if (PuxsGameScoreGauge* gauge = scoreGague.Get()) gauge->SetScoreGaugeFixed();
}

bool PuxsGameScore_EventStage::IsFirstRound() const {
    if (!S().currentEventRound) return false;
    const std::optional<std::int32_t> round = S().currentEventRound();
    // A missing hook or an empty round counts as not the first, so the gauge is shown and the
    // lower effect position (474.3 instead of 530) is used.
    return round && *round == 1;
}

void PuxsGameScore_EventStage::DeclareRequired(RequiredHooks& hooks) const {
    PuxsGameScore::DeclareRequired(hooks);
    hooks.Need("currentEventRound", S().currentEventRound);
}

engine::Vector2 PuxsGameScore_EventStage::LastBonusGainEffectPos() const {
    return IsFirstRound() ? lastBonusGainEffectPos : PuxsGameScoreBase::lastBonusGainEffectPos;
}

void PuxsGameScore_EventStage::OnInit(float gaugeLength) {
    // Calls the base directly, because PuxsGameScore::OnInit would show the gauge in round 1 too.
    PuxsGameScoreBase::OnInit(gaugeLength);
    InitGauge(gaugeLength, !IsFirstRound());
}

void PuxsGameScore_EventWorld::DeclareRequired(RequiredHooks& hooks) const {
    PuxsGameScoreBase::DeclareRequired(hooks);
    hooks.Need("setStarPieces", S().setStarPieces);
}

void PuxsGameScore_EventWorld::OnInit(float gaugeLength) {
    PuxsGameScoreBase::OnInit(gaugeLength);
    const MapInfo* map = Map();
    if (map && S().setStarPieces) S().setStarPieces(*map, StarPieceLocationIngame);
}

}  // namespace tavor
