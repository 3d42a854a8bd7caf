/*
 * Carries a shot in three separate steps that the caller chains: PickTarget asks the rules for a
 * block, Fly sends a trail to it, and the arrival callback may then apply a status through
 * SetStatusForMission. Nothing is stored here between the steps. The target can vanish during the
 * flight, so it is looked up again on arrival.
 */
#include "board/pieces/gimmick/PuxGimmickShot.h"

#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/gimmick/PuxGimmickParts.h"

namespace tavor {

const std::vector<proto::BlockType>& PuxGimmickShot::TargetTypes() {
    static const std::vector<proto::BlockType> types = {
        proto::BLOCK_TYPE_VIRUS,
        proto::BLOCK_TYPE_MOVE_VIRUS,
        proto::BLOCK_TYPE_HELP_SHELL,
        proto::BLOCK_TYPE_HELP_MUSHROOM,
        proto::BLOCK_TYPE_HELP_FLOWER,
        proto::BLOCK_TYPE_HELP_RANDOM_SHELL,
        proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM,
        proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM,
        proto::BLOCK_TYPE_HELP_RANDOM_FLOWER,
        proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX,
        proto::BLOCK_TYPE_HELP_RANDOM,
    };
    return types;
}

BlockPtr PuxGimmickShot::PickTarget(PuxGameBaseObj& shooter, const std::vector<MapInfo::ProbabilityTable>& table,
                                    const std::vector<proto::BlockStatus>& statuses,
                                    const BlockList* excludedBlocks) {
    PuxGameBoardPieces* board = shooter.GameBoard();
    if (!board || !shooter.Block() || table.empty()) return nullptr;
    const Point m = shooter.Block()->GetCurMainCell();
    std::vector<Point> around;
    // Collects the eight neighbours of the shooter's main cell: for (4, 4) that is (3, 3) to (5,
    // 5) without (4, 4) itself.
    for (std::int32_t dx = -1; dx <= 1; ++dx)
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) around.emplace_back(m.x + dx, m.y + dy);
    PuxGameLogic& logic = board->gameLogic;
    const std::vector<Point> points =
        logic.GetPointInTargetingTable(1, table, TargetTypes(), statuses, {0, 1}, &around, excludedBlocks);
    // One point was asked for, so only the first is read. It must be in MainCellData before At may
    // be called on it.
    if (points.empty() || !logic.MainCellData.Contains(points.front())) return nullptr;
    return logic.MainCellData.At(points.front()).block;
}

void PuxGimmickShot::Fly(PuxGameBaseObj& shooter, Effect_Particle_Type trail, const BlockPtr& target,
                         std::function<void(const BlockPtr&)> onArrive) {
    PuxGameBoardPieces* board = shooter.GameBoard();
    if (!board || !target) return;
    // A weak pointer, so the trail in flight does not keep a removed block alive.
    std::weak_ptr<PuxGameBlock> aimed = target;
    board->ShowParticleTrail(trail, PuxGimmickParts::WorldPoint(shooter), PuxGimmickParts::CellPoint(shooter, *target),
                             0.0f, kTrailSeconds,
                             [aimed, arrive = std::move(onArrive)] {
                                 BlockPtr hit = aimed.lock();
                                 // A block that still exists but has become BLOCK_TYPE_NONE counts
                                 // as gone, so onArrive has to accept null.
                                 if (hit && hit->Type() == proto::BLOCK_TYPE_NONE) hit = nullptr;
                                 arrive(hit);
                             },
                             0.0f);
}

void PuxGimmickShot::SetStatusForMission(PuxGameBoardPieces& board, const BlockPtr& target, proto::BlockStatus status) {
    board.gameLogic.SetBlockStatus(target, status);
    // The status is read back after the rules have run, so the mission counts what is really on
    // top of the target. The target must not be null here.
    board.AddMissionCount(proto::BLOCK_TYPE_NONE, target->blockData.TopStatus().status, target->blockData.colorType1);
    board.RefreshMissionCount();
}

}  // namespace tavor
