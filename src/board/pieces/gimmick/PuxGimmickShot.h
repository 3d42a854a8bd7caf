#pragma once
// The shot of the shooter gimmicks (ice cube, soap): one target cell from
// the rule's targeting table among the viruses and helpers with an accepted
// top status, never a cell next to the shooter, and the trail that carries
// the shot there on the engine clock.
//
// Threading: main thread only. The arrival runs from the board's trail
// task; it is handed the target only while that block still exists.
#include <functional>
#include <vector>

#include "app/EffectTypes.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "rules/logic/PuxGameLogic.h"

namespace tavor {

class PuxGimmickShot {
public:
    static constexpr float kTrailSeconds = 0.7f;

    // The eleven target types (random mushroom twice, as the rules list it).
    static const std::vector<proto::BlockType>& TargetTypes();
    // The target block, or none (no board, a missing or empty table, no cell
    // found).
    static BlockPtr PickTarget(PuxGameBaseObj& shooter, const std::vector<MapInfo::ProbabilityTable>& table,
                               const std::vector<proto::BlockStatus>& statuses, const BlockList* excludedBlocks);
    // Flies the trail from the shooter to the target's main cell; onArrive
    // gets the target, or none when it is gone by then.
    static void Fly(PuxGameBaseObj& shooter, Effect_Particle_Type trail, const BlockPtr& target,
                    std::function<void(const BlockPtr&)> onArrive);
    // Single-player play only: the status goes on top of the target through
    // the rules and the mission panel counts it.
    static void SetStatusForMission(PuxGameBoardPieces& board, const BlockPtr& target, proto::BlockStatus status);
};

}  // namespace tavor
