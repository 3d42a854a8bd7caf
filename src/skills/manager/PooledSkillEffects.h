#pragma once
// The skill tasks' effects as the live effect manager plays them from its
// pools (PuxEffectManager::Inst(); none live: nothing shows), with the
// colour-shifting effect's two selectors: the background's, handed over by
// the cut-in player, and the particle's, taken from the last telegraph
// effect that carries one.
//
// Threading: main thread only.
#include <functional>
#include <optional>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

class ImageSelector;
class ParticleSystemColorSelector;

class PooledSkillEffects final : public PuxSkillEffects {
public:
    engine::Transform* ShowSkillEffect(engine::Vector2 position, std::int32_t rewardType, proto::CharacterCode user,
                                       float scale, std::int32_t param, bool playSound) override;
    engine::Transform* ShowSkillBreakEffect(engine::Vector2 position, std::int32_t rewardType,
                                            proto::BlockType blockType) override;
    void TurnBurningEffect(engine::Transform& effect, float degrees) override;
    void ColorCellParticle(engine::Transform& effect, proto::ColorType color) override;
    void SelectShiftColor(std::int32_t index) override;
    void PreloadSkillEffect(std::int32_t rewardType, proto::CharacterCode user, std::int32_t count) override;
    engine::Transform* ShowParticleEffect(engine::Vector2 position, std::int32_t particleType) override;

    // The cut-in's background selector (none: only the particle's selects).
    void SetBackgroundShiftColor(ImageSelector* selector);

    // ---- Pill, time and score skills ----
    std::optional<engine::Vector2> PlayLimitTarget(bool timeLimit) override;
    void ShowAddPillOrTimeTrail(engine::Vector2 start, engine::Vector2 end, float waitTime, float animTime,
                                engine::Sprite icon, std::function<void()> onArrive) override;
    bool HasScoreBoard() override { return static_cast<bool>(_scoreBoard.listen); }
    engine::Subscription ListenScoreGaugeFinished(std::function<void(engine::Vector2)> onFinished) override;
    engine::Canvas* ScoreGaugeCanvas() override { return _scoreBoard.canvas.Get(); }

    // The play panel's play-limit display: its capsule counter and clock
    // (either may be none).
    void SetPlayLimit(engine::Transform* capsuleCounter, engine::Transform* clock);
    // The play panel's score board: the listener door of its gauge's
    // completion and the gauge's canvas. No listen door: no score board.
    struct ScoreBoard {
        std::function<engine::Subscription(std::function<void(engine::Vector2)>)> listen;
        engine::Ref<engine::Canvas> canvas;
    };
    void SetScoreBoard(ScoreBoard scoreBoard) { _scoreBoard = std::move(scoreBoard); }

    // ---- Versus skills ----
    // The live manager's skill shot trail; refused while it has no pool of
    // the shot's particle (it would land at once, not after its flight).
    bool ShowSkillShotTrail(engine::Vector2 start, engine::Vector2 end, float waitTime, float animTime,
                            bool showHitEff, std::function<void()>& onArrive) override;

private:
    engine::Ref<ImageSelector> _background;
    engine::Ref<ParticleSystemColorSelector> _particle;
    engine::Ref<engine::Transform> _capsuleCounter;
    engine::Ref<engine::Transform> _clock;
    ScoreBoard _scoreBoard;
};

}  // namespace tavor
