/*
 * Decides whether the launcher stays stopped, by weighing the mission panel's answer and the pill
 * count against the wait hook and the board's movement. The board's last-moving flag carries the
 * decision from one call to the next.
 */
#include "stage/missions/PuxsGameLauncher.h"

#include "app/play/GlobalPlayInfo.h"

namespace tavor {

bool PuxsGameLauncher::CheckMission() const {
    StageBoardDoor* board = _services.board;
    const GlobalPlayInfo* info = _services.playInfo;
    if (!board || !info) return false;
    const MapInfo* map = info->PuxMapData.get();
    const bool allClear = _services.isMissionAllClear && _services.isMissionAllClear();
    // A count below 0 is spent too: the launcher must not run on without pills.
    const bool pillsSpent = map && map->rule.playType == static_cast<std::int32_t>(proto::SINGLE_PLAY_TYPE_MOVE_COUNT) &&
                            !board->GeneratingRandomMap() && info->User[0].moveCountLimit.Value() <= 0;
    const bool waiting = _services.waitLimitAnim && _services.waitLimitAnim();
    if (!((allClear || pillsSpent) && !waiting && !board->AvailableBlockCheck())) {
        board->SetLastMovingCheck(false);
        return false;
    }
    // The flag is already set, so the stop was handled by an earlier call and its effects are not
    // repeated.
    if (board->IsLastMovingCheck()) return true;
    board->SetLastMovingCheck(true);
    if (engine::Image* gauge = imgCoolTime.Get()) gauge->SetFillAmount(0.0f);
    board->HideSpawnBlock();
    return true;
}

}  // namespace tavor
