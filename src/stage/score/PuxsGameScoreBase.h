#pragma once
// The score widget of the single-player heads-up display: the score number
// (which counts up to each new score by itself) and, in the variants, the
// star gauge or the star-piece missions.
//
// The display calls OnInit(350) at each start, AddScore with each new play
// score and SetFixedScore to show the current score at once; the last bonus
// asks LastBonusGainEffectPos where its gains fly to.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"
#include "rules/map/MapInfo.h"
#include "stage/widgets/PlayScore.h"

namespace tavor {

struct PuxsGameScoreServices {
    // The gauge's stars' sound.
    Sounds& sounds;
    // The stage map and the play score. Required.
    GlobalPlayInfo* playInfo = nullptr;
    // Event stages: the current round of the last played event-stage
    // context; none without a context or without a round in progress.
    // Required by PuxsGameScore_EventStage.
    std::function<std::optional<std::int32_t>()> currentEventRound{};
    // Event-world stages: the star-piece setter's Set(map, location).
    // Required by PuxsGameScore_EventWorld.
    std::function<void(const MapInfo&, std::int32_t location)> setStarPieces{};

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("playInfo", playInfo); }
};

class PuxsGameScoreBase : public engine::Component, public HookOwner {
public:
    static constexpr engine::Vector2 lastBonusGainEffectPos{-99.4f, 474.3f};

    PuxsGameScoreBase() = default;
    // A copy takes the template's widgets; no services, no score.
    PuxsGameScoreBase(const PuxsGameScoreBase& other)
        : engine::Component(other), HookOwner(other), playScore(other.playScore) {}

    virtual void SetServices(PuxsGameScoreServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxsGameScoreBase"; }
    void DeclareRequired(RequiredHooks& hooks) const override { S().DeclareRequired(hooks); }

    virtual engine::Vector2 LastBonusGainEffectPos() const { return lastBonusGainEffectPos; }
    virtual void SetFixedScore();
    virtual void AddScore(std::int32_t score);
    virtual void OnInit(float gaugeLength);

    std::int32_t prevScore() const { return _prevScore; }

    engine::Ref<PlayScore> playScore;

protected:
    void OnCopied(const engine::CopyMap& map) override { playScore = Remap(map, playScore); }
    const MapInfo* Map() const { return S().playInfo ? S().playInfo->PuxMapData.get() : nullptr; }
    // The installed services; until then silent ones with nothing set.
    const PuxsGameScoreServices& S() const;

    std::optional<PuxsGameScoreServices> _services;
    std::int32_t _prevScore = 0;
};

}  // namespace tavor
