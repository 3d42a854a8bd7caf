/*
 * Resolves the mini-map's handle once per call and adds the arguments that the door's own
 * signatures lack.
 */
#include "versus/game/board/PuxmMiniMapSkillWidgets.h"

namespace tavor {

void PuxmMiniMapSkillWidgets::SkillApplyMiniMap(std::int32_t rewardType, proto::CharacterCode character) {
    (void)character;
    if (PuxmGameBoardMiniMap* m = _miniMap.Get()) m->SkillApplyMiniMap(rewardType, true);
}

void PuxmMiniMapSkillWidgets::SkillEndMiniMap(std::int32_t rewardType) {
    if (PuxmGameBoardMiniMap* m = _miniMap.Get()) m->SkillEndMiniMap(rewardType);
}

void PuxmMiniMapSkillWidgets::MiniMapNewLines(const proto::GameNewLineSig& newLines) {
    PuxmGameBoardMiniMap* m = _miniMap.Get();
    if (!m) return;
    // A local copy, so whatever the mini-map does with the cells leaves the signal unchanged.
    google::protobuf::RepeatedPtrField<proto::BlockInfo> cells = newLines.newlines();
    m->OnGameNewLineSig(cells, false);
}

void PuxmMiniMapSkillWidgets::MiniMapSetSkillApply(bool isShow) {
    // The door's call says only on or off.
    if (PuxmGameBoardMiniMap* m = _miniMap.Get()) m->SetSkillApply(isShow, PuxmGameBoardMiniMap::kMPeerRegenLine);
}

}  // namespace tavor
