/*
 * Shows an asteroid covering one or more cells and plays each hit as a coroutine. OnBreak sets the
 * auto-break timers of the blocks in its area and starts BreakSequence, which hides the sprites
 * and waits. The sequence then either moves the asteroid and shows the picture for its remaining
 * hit points, or removes it from use, from the cells and from the asteroid list. Clear and OnBreak
 * stop a running sequence through the shared handle _breakSequence.
 */
#include "board/pieces/special/PuxGameBlockSpecialAsteroidObj.h"

#include <algorithm>

#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/Engine.h"

namespace tavor {

PuxGameBlockSpecialAsteroidObj::PuxGameBlockSpecialAsteroidObj(const PuxGameBlockSpecialAsteroidObj& other)
    : PuxGameBaseObj(other), asteroidTransform(other.asteroidTransform), asteroidObj(other.asteroidObj) {}

void PuxGameBlockSpecialAsteroidObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBaseObj::OnCopied(map);
    asteroidTransform = Remap(map, asteroidTransform);
    RemapAll(map, asteroidObj);
}

void PuxGameBlockSpecialAsteroidObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBaseObj::Init(board, blockWidth, blockHeight);
    _size = Point(1, 1);
}

void PuxGameBlockSpecialAsteroidObj::Clear() {
    PuxGameBaseObj::Clear();
    // A sequence left running would wake after its wait and move or remove a block on behalf of a
    // view already cleared.
    StopTask(_breakSequence);
    _breakSequence = {};
}

void PuxGameBlockSpecialAsteroidObj::OnFixedUpdate(float deltaTime) { PuxGameBaseObj::OnFixedUpdate(deltaTime); }

void PuxGameBlockSpecialAsteroidObj::SetSize(Point size) {
    _size = size;
    // The sprite is scaled by the cell count, so a size of 3 by 3 gives a scale of 3 on both axes;
    // depth stays at 1.
    if (engine::Transform* sprite = asteroidTransform.Get()) {
        sprite->localScale = engine::Vector3(static_cast<float>(size.x), static_cast<float>(size.y), 1.0f);
    }
}

bool PuxGameBlockSpecialAsteroidObj::IsBreaking() const {
    return engine::Engine::Instance().tasks().IsRunning(_breakSequence);
}

engine::Vector2 PuxGameBlockSpecialAsteroidObj::GetBreakEffectPos() const {
    const engine::Vector3 at = transform().position();
    const engine::Vector3 local = asteroidTransform ? asteroidTransform->localPosition : engine::Vector3();
    return engine::Vector2(at.x + local.x, at.y + local.y);
}

engine::Vector2 PuxGameBlockSpecialAsteroidObj::EffectPos() const {
    if (!block) return engine::Vector2();
    // Moves half a cell for each cell beyond the first: 3 by 3 shifts by two half cells on each
    // axis, 1 by 1 not at all.
    const Point centre = block->position + Point(PuxCalc::CELL_SIZE_HALF * (_size.x - 1),
                                                 PuxCalc::CELL_SIZE_HALF * (_size.y - 1));
    return GetScreenPosByBorderPos(centre);
}

void PuxGameBlockSpecialAsteroidObj::ShowParticle(Effect_Particle_Type type) const {
    if (PuxGameBoardPieces* board = GameBoard()) {
        // The effect has its full scale at a width of three cells; a width of one gives a third of
        // it.
        board->ShowParticleEffect(type, EffectPos(), static_cast<float>(_size.x) / 3.0f);
    }
}

void PuxGameBlockSpecialAsteroidObj::ShowSpriteOfHp(std::int32_t hp) {
    const auto count = static_cast<std::int32_t>(asteroidObj.size());
    for (std::int32_t i = 0; i < count; ++i) {
        // Picture i belongs to i + 1 hit points, and the last one also serves all higher values.
        // With three pictures, 2 shows index 1, 5 shows index 2, and 0 hides them all.
        const bool shown = hp == i + 1 || (i == count - 1 && hp > count);
        SetObjectActive(asteroidObj[static_cast<std::size_t>(i)], shown);
    }
}

bool PuxGameBlockSpecialAsteroidObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    PuxGameBaseObj::OnBreak(data, breakResult);
    PuxGameBoardPieces* board = GameBoard();
    if (board && block) {
        const Point anchor = block->GetCurMainCell();
        // A size of zero still counts as one cell, so the anchor cell is always visited. With
        // anchor (4, 2) and size 3 by 3 the loops cover x 4 to 6 and y 2 to 4.
        const Point size(std::max(block->blockData.size.x, 1), std::max(block->blockData.size.y, 1));
        CellGrid& grid = board->gameLogic.MainCellData;
        for (std::int32_t x = anchor.x; x < anchor.x + size.x; ++x) {
            for (std::int32_t y = anchor.y; y < anchor.y + size.y; ++y) {
                // Cells of the area that lie outside the grid are skipped before At is called.
                if (!grid.Contains(x, y)) continue;
                if (const BlockPtr& under = grid.At(x, y).block) under->SetAutoBreakCheckTimer(kBreakCheckDelay);
            }
        }
    }
    // One sequence per hit: a later hit starts over from its own state.
    StopTask(_breakSequence);
    _breakSequence = StartTask(BreakSequence());
    return true;
}

engine::Task PuxGameBlockSpecialAsteroidObj::BreakSequence() {
    for (auto& sprite : asteroidObj) SetObjectActive(sprite, false);
    const std::int32_t hpAtHit = block ? block->blockData.hp : 0;
    // The number is one above the hit points here, but equal to them for the appearing effect
    // below: at 1 left, ASTEROID_DESTROY_2 is followed by ASTEROID_APPEAR_1. Both stop at 3.
    ShowParticle(hpAtHit < 1    ? Effect_Particle_Type::ASTEROID_DESTROY_1
                 : hpAtHit == 1 ? Effect_Particle_Type::ASTEROID_DESTROY_2
                                : Effect_Particle_Type::ASTEROID_DESTROY_3);
    co_await engine::WaitForSeconds(kDestroySeconds);
    PuxGameBoardPieces* board = GameBoard();
    // The board or the block may have gone during the wait, so both are looked up again.
    if (!board || !block) co_return;
    // Read anew instead of reusing hpAtHit, so the choice follows the block as it is after the
    // wait.
    const std::int32_t hp = block->blockData.hp;
    if (hp > 0) {
        // The move comes before the particle, because ShowParticle takes its place from the
        // block's position and should appear at the new one.
        board->gameLogic.MoveRandomAsteroidPos(block);
        ShowParticle(hp <= 1   ? Effect_Particle_Type::ASTEROID_APPEAR_1
                     : hp == 2 ? Effect_Particle_Type::ASTEROID_APPEAR_2
                               : Effect_Particle_Type::ASTEROID_APPEAR_3);
        co_await engine::WaitForSeconds(kAppearSeconds);
        // The second wait calls for another test of the block; without one, 0 keeps all pictures
        // hidden.
        ShowSpriteOfHp(block ? block->blockData.hp : 0);
        _breakSequence = {};
        co_return;
    }
    // Holds the block through the rest of the removal, even if leaving use makes the view drop its
    // own reference.
    const BlockPtr gone = block;
    // Emptied before IsUsing(false): should leaving use reach Clear, StopTask then gets an empty
    // handle and not the coroutine that is running this code.
    _breakSequence = {};
    IsUsing(false);
    board->gameLogic.EmptyCellData(proto::BLOCK_TYPE_SPECIAL_ASTEROID, gone->blockData.point);
    BlockList& asteroids = board->gameLogic.ListAsteroid();
    asteroids.erase(std::remove(asteroids.begin(), asteroids.end(), gone), asteroids.end());
}

}  // namespace tavor
