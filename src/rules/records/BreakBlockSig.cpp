/*
 * Turns break and block-change records into the single-player wire report. Both report builders
 * return an empty optional when there is nothing to tell, so a caller must test the result before
 * using it.
 */
#include "rules/records/BreakBlockSig.h"

#include <limits>

namespace tavor {

proto::BlockInfo BrokenBlockInfo(const PuxUpdateBreak::Data& data) {
    proto::BlockInfo info;
    info.set_blocktype(data.blockType);
    info.set_colortype1(data.color);
    info.set_hp(data.hp);
    info.set_posx(data.point.x);
    info.set_posy(data.point.y);
    info.set_attribute(data.attribute);
    info.set_uid(data.id);
    // A block without a status leaves the list empty instead of carrying a NONE entry.
    if (data.blockStatusInfo.status != proto::BLOCK_STATUS_NONE) {
        *info.add_statusinfolist() = data.blockStatusInfo.ToProto();
    }
    return info;
}

std::optional<proto::GameBreakBlockSig> BreakBlockSigOf(const PuxUpdateBreak& record, std::int32_t comboCounter) {
    if (record.breakType == PuxUpdateBreak::BREAK_TYPE::ClearBreak || record.data.empty()) return std::nullopt;
    proto::GameBreakBlockSig sig;
    for (const PuxUpdateBreak::Data& data : record.data) *sig.add_blocklist() = BrokenBlockInfo(data);
    // A counter of 4 is reported as 5; at the int32 maximum it goes out unchanged, since adding
    // one would overflow.
    sig.set_combocount(comboCounter < std::numeric_limits<std::int32_t>::max() ? comboCounter + 1 : comboCounter);
    sig.set_chaincount(record.chainCount);
    return sig;
}

std::optional<proto::GameBreakBlockSig> ChangedBlockSigOf(std::span<const MapInfo::Block> previousBlocks,
                                                          bool allMissionsClear) {
    if (allMissionsClear || previousBlocks.empty()) return std::nullopt;
    proto::GameBreakBlockSig sig;
    for (const MapInfo::Block& block : previousBlocks) *sig.add_blocklist() = block.ToBlockInfo();
    return sig;
}

}  // namespace tavor
