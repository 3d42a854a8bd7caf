/*
 * Adds to the base mission panel a second list of blocks, a gauge fed from the blocks' counts and
 * a reward box. The overrides that change counts let the base do its work first and then sum the
 * blocks again, so the gauge follows what the blocks hold. CurMissionBlocks decides which blocks
 * take part, and the gauge sum goes through that same choice. A copied panel is finished in two
 * steps, the constructor and then OnCopied.
 */
#include "stage/missions/PuxsGameMission_HiddenStage.h"

#include "app/master/GlobalMaster.h"

namespace tavor {

// The references taken over here still name the source's objects until OnCopied maps them to their
// copies.
PuxsGameMission_HiddenStage::PuxsGameMission_HiddenStage(const PuxsGameMission_HiddenStage& other)
    : PuxsGameMission_Base(other),
      _multipleMissionBlocks(other._multipleMissionBlocks),
      _leftVirus(other._leftVirus),
      _hiddenStageRewardBoxController(other._hiddenStageRewardBoxController),
      _hidden(other._hidden) {}

void PuxsGameMission_HiddenStage::OnCopied(const engine::CopyMap& map) {
    PuxsGameMission_Base::OnCopied(map);
    RemapAll(map, _multipleMissionBlocks);
    _leftVirus = Remap(map, _leftVirus);
    _hiddenStageRewardBoxController = Remap(map, _hiddenStageRewardBoxController);
}

void PuxsGameMission_HiddenStage::DeclareRequired(RequiredHooks& hooks) const {
    PuxsGameMission_Base::DeclareRequired(hooks);
    _hidden.DeclareRequired(hooks);
    hooks.Need("_leftVirus", _leftVirus);
}

void PuxsGameMission_HiddenStage::CurMissionBlocks(std::vector<PuxGameMissionBlock*>& out) {
    // With exactly one mission the base's own choice of blocks applies; any other count, 0
    // included, uses the list.
    if (GlobalMaster::GetMissionCount(Map()) == 1) {
        PuxsGameMission_Base::CurMissionBlocks(out);
        return;
    }
    out.clear();
    for (const auto& ref : _multipleMissionBlocks) {
        // References that no longer resolve are dropped, so this branch hands out no null pointers
        // and keeps the list's order.
        if (PuxGameMissionBlock* block = ref.Get()) out.push_back(block);
    }
}

void PuxsGameMission_HiddenStage::HideMissionBlock() {
    PuxsGameMission_Base::HideMissionBlock();
    // Hides the whole list whatever the mission count is, so this does not depend on the choice
    // made in CurMissionBlocks.
    for (const auto& ref : _multipleMissionBlocks) {
        if (PuxGameMissionBlock* block = ref.Get()) SetObjectActive(&block->gameObject(), false);
    }
}

void PuxsGameMission_HiddenStage::OnInit(PuxGameField* field) {
    PuxsGameMission_Base::OnInit(field);
    const MapInfo* map = Map();
    if (map && _hidden.hiddenStageCleared) {
        const std::optional<bool> cleared = _hidden.hiddenStageCleared(map->mainIndex);
        HiddenStageRewardBoxController* box = _hiddenStageRewardBoxController.Get();
        // A cleared entry turns the box off and an uncleared one turns it on; without an entry the
        // box keeps the state it had.
        if (cleared && box) box->SetActive(!*cleared);
    }
    if (PuxsGameLeftVirus* gauge = _leftVirus.Get()) {
        SetObjectActive(&gauge->gameObject(), true);
        gauge->OnInit(GetCurAllMissionCount(), map != nullptr);
    }
}

void PuxsGameMission_HiddenStage::SetGaugeLeft(bool positiveOnly) {
    PuxsGameLeftVirus* widget = _leftVirus.Get();
    PuxsGameLeftVirusGauge* gauge = widget ? widget->Gauge() : nullptr;
    if (!gauge) return;
    // The sum starts from 0 at each call, so repeated calls cannot drift. Shown blocks with counts
    // 3, 0 and -1 give 3 with positiveOnly and 2 without it.
    std::int32_t left = 0;
    for (const PuxGameMissionBlock* block : CurMissionBlocks()) {
        if (!block->IsShown()) continue;
        const std::int32_t count = block->missionCount();
        if (!positiveOnly || count > 0) left += count;
    }
    gauge->SetLeftCount(left);
}

PuxGameMissionBlock* PuxsGameMission_HiddenStage::CheckMissionCount(proto::BlockType blockType,
                                                                    proto::BlockStatus statusType,
                                                                    proto::ColorType colorType,
                                                                    const PuxGameBaseObj* gameBlockObj,
                                                                    std::int32_t hp) {
    PuxGameMissionBlock* block =
        PuxsGameMission_Base::CheckMissionCount(blockType, statusType, colorType, gameBlockObj, hp);
    // A null result from the base leaves the gauge as it was.
    if (block) SetGaugeLeft(true);
    return block;
}

void PuxsGameMission_HiddenStage::AddMissionCount(proto::BlockType blockType, proto::BlockStatus statusType,
                                                  proto::ColorType colorType) {
    PuxsGameMission_Base::AddMissionCount(blockType, statusType, colorType);
    SetGaugeLeft(false);
}

}  // namespace tavor
