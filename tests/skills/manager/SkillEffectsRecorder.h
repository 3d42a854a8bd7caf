/*
 * Adds a second layer of recording to the skill fixture by wrapping its effect door. The manager's
 * calls reach the wrapper first, which notes its own data and then forwards them, so the scene
 * objects still come from the inner door. Particles are the exception: they are kept here and not
 * passed on. SkillTaskTest swaps the wrapper in during SetUp, and its helpers turn positions back
 * into board cells for comparison.
 */
#pragma once
// The skill fixture with an effect door that also keeps what the recording
// door leaves out: each skill effect's scale and sound flag, and the
// particles shown.
#include <vector>

#include "skills/manager/SkillFixture.h"

namespace tavor::testing {

class ScaledSkillEffects final : public PuxSkillEffects {
public:
    explicit ScaledSkillEffects(RecordingSkillEffects& inner) : _inner(inner) {}

    struct Extra {
        float scale = 0.0f;
        bool playSound = false;
    };
    struct Particle {
        engine::Vector2 position;
        std::int32_t type = 0;
    };
    // One entry per entry of the recording door's `shown`.
    std::vector<Extra> extras;
    std::vector<Particle> particles;

    engine::Transform* ShowSkillEffect(engine::Vector2 position, std::int32_t rewardType, proto::CharacterCode user,
                                       float scale, std::int32_t param, bool playSound) override {
        extras.push_back({scale, playSound});
        return _inner.ShowSkillEffect(position, rewardType, user, scale, param, playSound);
    }
    engine::Transform* ShowSkillBreakEffect(engine::Vector2 position, std::int32_t rewardType,
                                            proto::BlockType blockType) override {
        // A default entry keeps the indices in step, so `shown[i]` and `extras[i]` describe the
        // same effect even when break effects and skill effects are mixed.
        extras.push_back({});
        return _inner.ShowSkillBreakEffect(position, rewardType, blockType);
    }
    void TurnBurningEffect(engine::Transform& effect, float degrees) override {
        _inner.TurnBurningEffect(effect, degrees);
    }
    void ColorCellParticle(engine::Transform& effect, proto::ColorType color) override {
        _inner.ColorCellParticle(effect, color);
    }
    void SelectShiftColor(std::int32_t index) override { _inner.SelectShiftColor(index); }
    engine::Transform* ShowParticleEffect(engine::Vector2 position, std::int32_t particleType) override {
        particles.push_back({position, particleType});
        // No scene object is made, so the caller gets null and a test can check only the recorded
        // position and type.
        return nullptr;
    }

private:
    RecordingSkillEffects& _inner;
};

class SkillTaskTest : public SkillTest {
protected:
    void SetUp() override {
        // Runs first because it creates the manager that is rewired below.
        SkillTest::SetUp();
        // The same doors as the fixture's, the effects through the wrapper.
        manager->SetServices(Services(scaled));
    }

    void Start(engine::Task task) { manager->StartTask(std::move(task)); }
    // The cell under each shown effect now.
    std::vector<Point> EffectCells(bool breakEffects = false) {
        std::vector<Point> cells;
        for (const auto& s : skillEffects.shown) {
            // The cell is taken from the object's present transform, not from the position it was
            // shown at, so an effect that has moved is reported where it stands. One whose object
            // is gone is skipped.
            const engine::Transform* t = s.object.Get();
            if (!t || s.breakEffect != breakEffects) continue;
            cells.push_back(board->GetBorderPosByScreenPos({t->position().x, t->position().y}));
        }
        return cells;
    }
    engine::Vector2 Centre(Point cell) { return board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, cell); }
    std::vector<Point> ParticleCells(std::int32_t type) {
        std::vector<Point> cells;
        for (const auto& p : scaled.particles)
            if (p.type == type) cells.push_back(board->GetBorderPosByScreenPos(p.position));
        return cells;
    }
    static int Hits(const PuxUpdateBreak& record, const PuxGameBlock& block) {
        int n = 0;
        for (const auto& d : record.data) n += d.id == block.ID ? 1 : 0;
        return n;
    }

    // Bound to a base class member, which is constructed before this one.
    ScaledSkillEffects scaled{skillEffects};
};

}  // namespace tavor::testing
