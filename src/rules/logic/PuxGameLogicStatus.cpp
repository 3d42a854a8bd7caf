// Block statuses: the hit rule of the status stack, statuses put on during
// play and the status tables of skills, items and the layout generator.
#include <algorithm>

#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor {

// Returns true when the hit goes through to the block itself and false when the top status absorbs
// or blocks it. Only the top entry counts, so a status beneath it stays untouched until the upper
// one is gone.
bool PuxGameLogic::OnBreakStatus(const BlockPtr& block, PuxUpdateBreak& updateBreak) {
    if (!block) return false;
    auto& d = block->blockData;
    // A copy, so it keeps the value from before the hit while the cases below change the stack.
    const auto top = d.TopStatus();
    // Entries carry the status as it was when hit.
    const auto record = [&] { updateBreak.data.emplace_back(*block, true); };
    switch (top.status) {
        case proto::BLOCK_STATUS_BUBBLE:
            record();
            // A mission key, or a block that IsMovableBlock rejects, loses its bubble but keeps
            // its list entries.
            if (d.blockType != proto::BLOCK_TYPE_GIMMICK_MISSION_KEY && IsMovableBlock(d)) {
                auto drop = [&](BlockList& list) {
                    list.erase(std::remove(list.begin(), list.end(), block), list.end());
                };
                drop(listMovableBlock);
                drop(listUseBlock);
            }
            d.RemoveTopStatus();
            return false;
        case proto::BLOCK_STATUS_VIRUS_BRICK:
            record();
            d.RemoveTopStatus();
            return false;
        // The hit leaves no trace here: no record, no change of value.
        case proto::BLOCK_STATUS_HELMET:
        case proto::BLOCK_STATUS_LOCKED:
            return false;
        case proto::BLOCK_STATUS_HELMET_OFF:
            listMaskVirus.erase(std::remove(listMaskVirus.begin(), listMaskVirus.end(), block), listMaskVirus.end());
            return true;
        case proto::BLOCK_STATUS_ICE:
            record();
            // Only value 2 counts down and leaves the ice in place; any other value removes it in
            // one hit.
            if (top.value == 2) {
                d.TopStatusValueCountdown();
            } else {
                d.RemoveTopStatus();
            }
            return false;
        case proto::BLOCK_STATUS_DUST:
            // Matched by ID rather than by pointer, and only flagged: the entry stays in listDust.
            for (const auto& b : listDust) {
                if (b && b->ID == block->ID) b->isDustOff = true;
            }
            return true;
        case proto::BLOCK_STATUS_BOX:
            record();
            d.TopStatusValueCountdown();
            // Read again after the countdown because `top` still holds the old value. A box of
            // value 2 stays with 1, a box of value 1 reaches 0 and goes.
            if (d.TopStatus().value < 1) d.RemoveTopStatus();
            return false;
        case proto::BLOCK_STATUS_CLOUD:
        default:
            return true;
    }
}

BlockPtr PuxGameLogic::SetBlockStatus(const BlockPtr& block, proto::BlockStatus newBlockStatus) {
    if (!block) return nullptr;
    auto record = updateResult.Make<PuxUpdateCellData>();
    auto& d = block->blockData;
    std::int32_t value = 0;
    if (newBlockStatus == proto::BLOCK_STATUS_ICE) {
        // Must be read before AddStatus changes the top. Ice put on a block whose top is already
        // ice gets 2, which OnBreakStatus takes off in two hits; ice lying under another status
        // does not count and gives 1.
        value = d.TopStatus().status == proto::BLOCK_STATUS_ICE ? 2 : 1;
    } else if (newBlockStatus == proto::BLOCK_STATUS_CLOUD) {
        DrawCloudTimes(d);
    }
    // Out of the lists and back in, so the block joins those its new top
    // status calls for.
    RemoveBlockDataList(block);
    d.AddStatus(newBlockStatus, value);
    AddBlockDataList(block);
    record->Add(PuxUpdateCellData::UPDATE_TYPE::UPDATE_BLOCK_STATUS, block->ID, 0);
    updateResult.Add(record);
    return block;
}

// The named statuses for which OnBreakStatus returns true; keep the two in step. A block without
// status also breaks, which IsUnhinderedStatus adds.
bool PuxGameLogic::BreakBlockWithStatus(proto::BlockStatus status) {
    return status == proto::BLOCK_STATUS_HELMET_OFF || status == proto::BLOCK_STATUS_DUST ||
           status == proto::BLOCK_STATUS_CLOUD;
}

bool PuxGameLogic::IsUnhinderedStatus(proto::BlockStatus status) {
    return status == proto::BLOCK_STATUS_NONE || BreakBlockWithStatus(status);
}

std::vector<proto::BlockStatus> PuxGameLogic::GetAllStatus() {
    std::vector<proto::BlockStatus> all;
    for (std::int32_t s = 0; s < proto::BLOCK_STATUS_MAX; ++s) all.push_back(static_cast<proto::BlockStatus>(s));
    return all;
}

// HELMET_OFF is absent although BreakBlockWithStatus accepts it, so the two sets are not
// interchangeable.
std::vector<proto::BlockStatus> PuxGameLogic::GetBreakableStatus() {
    return {proto::BLOCK_STATUS_NONE, proto::BLOCK_STATUS_BUBBLE, proto::BLOCK_STATUS_VIRUS_BRICK,
            proto::BLOCK_STATUS_ICE,  proto::BLOCK_STATUS_DUST,   proto::BLOCK_STATUS_CLOUD,
            proto::BLOCK_STATUS_BOX};
}

// The upper bound is exclusive, so ice and boxes get 1 or 2. Other statuses get 0 and use no draw.
std::int32_t PuxGameLogic::GetRandomStatusValue(proto::BlockStatus blockStatus, PuxRand& rand) {
    if (blockStatus == proto::BLOCK_STATUS_ICE || blockStatus == proto::BLOCK_STATUS_BOX) return rand.Range(1, 3);
    return 0;
}

}  // namespace tavor
