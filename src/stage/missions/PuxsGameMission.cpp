/*
 * Picks the blocks a stage uses by its number of targets and positions them once the base class
 * has filled them. CurMissionBlocks is the switch: the base class builds, counts and hides through
 * it, so the override moves all of that between the single block and the list. Layout has to
 * follow the base OnInit, because it reads the count stored there.
 */
#include "stage/missions/PuxsGameMission.h"

#include "app/master/GlobalMaster.h"

namespace tavor {

PuxsGameMission::PuxsGameMission(const PuxsGameMission& other)
    : PuxsGameMission_Base(other),
      missionBlocks(other.missionBlocks),
      oneBlockWithoutGauge_EventStagePos(other.oneBlockWithoutGauge_EventStagePos),
      otherBlockWithoutGauge_EventStagePos(other.otherBlockWithoutGauge_EventStagePos),
      layoutRect(other.layoutRect) {}

void PuxsGameMission::OnCopied(const engine::CopyMap& map) {
    PuxsGameMission_Base::OnCopied(map);
    RemapAll(map, missionBlocks);
    layoutRect = Remap(map, layoutRect);
}

void PuxsGameMission::CurMissionBlocks(std::vector<PuxGameMissionBlock*>& out) {
    if (GlobalMaster::GetMissionCount(Map()) == 1) {
        PuxsGameMission_Base::CurMissionBlocks(out);
        return;
    }
    out.clear();
    for (const auto& ref : missionBlocks) {
        if (PuxGameMissionBlock* block = ref.Get()) out.push_back(block);
    }
}

void PuxsGameMission::HideMissionBlock() {
    PuxsGameMission_Base::HideMissionBlock();
    // The base call covers the blocks in use and the single one. On a one-target stage the list is
    // not in use, so its blocks would stay visible without this loop.
    for (const auto& ref : missionBlocks) {
        if (PuxGameMissionBlock* block = ref.Get()) SetObjectActive(&block->gameObject(), false);
    }
}

void PuxsGameMission::OnInit(PuxGameField* field) {
    PuxsGameMission_Base::OnInit(field);
    const MapInfo* map = Map();
    if (map && layoutRect.Get()) Layout(*map);
}

void PuxsGameMission::Layout(const MapInfo& map) {
    engine::RectTransform* layout = layoutRect.Get();
    PuxGameMissionBlock* single = missionBlock.Get();
    engine::RectTransform* blockRect = single ? single->RectTransform() : nullptr;
    if (blockRect) blockRect->anchoredPosition.x = single->missionCount() <= 9 ? kNarrowCountX : kWideCountX;
    layout->sizeDelta.x = kLayoutWidth;
    if (map.mapType != proto::GAME_MAP_TYPE_EVENT_STAGE || !Services().eventStageRound) return;
    const std::optional<std::int32_t> round = Services().eventStageRound();
    if (!round) return;
    // A context without a current round (0) reads as a later round.
    if (*round == 1) {
        // Round 1 replaces both coordinates, so the x chosen above no longer counts; a later round
        // resets only y and keeps it, e.g. 163 for a count of 12.
        if (blockRect) blockRect->anchoredPosition = oneBlockWithoutGauge_EventStagePos;
        layout->anchoredPosition = otherBlockWithoutGauge_EventStagePos;
    } else {
        if (blockRect) blockRect->anchoredPosition.y = 0.0f;
        layout->anchoredPosition.y = 0.0f;
    }
}

}  // namespace tavor
