#pragma once
// The view of an asteroid: a piece over several cells, one sprite per level
// of hit points. Each hit (the rules have already taken the hit point)
// makes the blocks under it check their breaking soon and runs a break
// sequence over frames: the destroy particle for the points left, then
// either a jump to a random free place with the appear particle and the
// sprite of its points, or, with no points left, the end: its cells are
// emptied in the asteroid grid and it leaves the rules' asteroid list and
// its pool.
//
// The rules calls of the sequence happen between fixed steps; the records
// they append are drained at the next step.
//
// Threading: main thread only.
#include <vector>

#include "app/EffectTypes.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

class PuxGameBlockSpecialAsteroidObj : public PuxGameBaseObj {
public:
    static constexpr double kDestroySeconds = 0.5;
    static constexpr double kAppearSeconds = 0.5;
    static constexpr float kBreakCheckDelay = 0.5f;

    PuxGameBlockSpecialAsteroidObj() = default;
    PuxGameBlockSpecialAsteroidObj(const PuxGameBlockSpecialAsteroidObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void Clear() override;
    // Always broken; the view stays in use for its sequence.
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void OnFixedUpdate(float deltaTime) override;

    // Footprint in cells; the sprite takes its scale. The appear sequence is
    // not run here: a placed asteroid shows its template's look until hit.
    void SetSize(Point size);
    Point Size() const { return _size; }
    engine::Vector2 GetBreakEffectPos() const;
    bool IsBreaking() const;

    engine::Ref<engine::Transform> asteroidTransform;
    // One per level of hit points, lowest first.
    std::vector<engine::Ref<engine::GameObject>> asteroidObj;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task BreakSequence();
    // The centre of the footprint, as a world point.
    engine::Vector2 EffectPos() const;
    void ShowParticle(Effect_Particle_Type type) const;
    void ShowSpriteOfHp(std::int32_t hp);

    Point _size{1, 1};
    engine::TaskHandle _breakSequence;
};

}  // namespace tavor
