/*
 * Turns the change records of the own board into messages and passes them straight to the send
 * callback. A report clears its reused message, merges the record's cells into it and emits it;
 * break, add, drop and move reports then end with a freshly read last-lines message. A break
 * report also works out what each hit cell became, by stepping down its status or hp or by looking
 * up the surviving pill half. Add, move and block-change reports share one broadcast message, so
 * its content lasts only until the next of them runs.
 */
#include "rules/records/MultiBoardReports.h"

#include <algorithm>
#include <utility>

#include "rules/logic/PuxGameLogic.h"
#include "rules/model/PuxGameBlock.h"

namespace tavor {
namespace {

using BREAK_TYPE = PuxUpdateBreak::BREAK_TYPE;

bool IsPillType(proto::BlockType type) {
    return type == proto::BLOCK_TYPE_PILL_ONE || type == proto::BLOCK_TYPE_PILL_TWO;
}

// The surviving half of a hit two-cell pill as it lies now.
void ResolvePillTwo(proto::BlockInfo& cell, const MultiBoardReporter::FindBlock& findBlock) {
    // An empty std::function throws when called, so it is tested first. The lookup uses the uid
    // because the surviving half may now lie in another cell than the one that was hit.
    const PuxGameBlock* block = findBlock ? findBlock(cell.uid()) : nullptr;
    if (!block) return;
    const Point at = block->GetCurMainCell();
    cell.set_blocktype(block->blockData.blockType);
    cell.set_posx(at.x);
    cell.set_posy(at.y);
    cell.set_rotationtype(block->blockData.rotType);
    cell.set_colortype1(block->blockData.colorType1);
}

// One hit taken by the block itself.
void HitBlock(proto::BlockInfo& cell, bool keepType, const MultiBoardReporter::FindBlock& findBlock) {
    // The hp of a two-cell pill is not lowered here: its new state is read from the block in play,
    // not computed.
    if (cell.blocktype() == proto::BLOCK_TYPE_PILL_TWO) {
        ResolvePillTwo(cell, findBlock);
        return;
    }
    // With hp 2 the cell keeps its type at hp 1; with hp 1 it drops to 0 and becomes NONE, unless
    // keepType is set. An hp already at 0 stays there instead of going negative.
    cell.set_hp(std::max(0, cell.hp() - 1));
    if (cell.hp() == 0 && !keepType) cell.set_blocktype(proto::BLOCK_TYPE_NONE);
}

// Writes the after-break state of `broken` into `out`, which is clear (a
// new entry, or one that a cleared message hands out again).
void FillAfterBreak(const proto::BlockInfo& broken, BREAK_TYPE breakType,
                    const MultiBoardReporter::FindBlock& findBlock, proto::BlockInfo& out) {
    // The copy comes first, so fields that no branch below touches, such as uid and attribute,
    // reach the report as they were in the broken cell.
    out.MergeFrom(broken);
    const proto::BlockType type = broken.blocktype();
    if (type == proto::BLOCK_TYPE_GIMMICK_WALL || type == proto::BLOCK_TYPE_GIMMICK_ROCK) return;
    const bool onlyDust = breakType == BREAK_TYPE::OnlyDust;
    // Without a status entry the hit goes to the block, and a dust-only break keeps the block's
    // type even at hp 0.
    if (out.statusinfolist_size() == 0) {
        HitBlock(out, onlyDust, findBlock);
        return;
    }
    // A break entry carries at most one status: the cell's top one.
    proto::BlockStatusInfo& status = *out.mutable_statusinfolist(0);
    const proto::BlockStatus s = status.status();
    // Decides whether the status absorbs the hit. Dust of value 2 in a dust-only break goes to 1
    // and the hp is untouched; in another break the same dust stays at 2 and the hp drops instead.
    const bool statusTakesHit = s != proto::BLOCK_STATUS_NONE && s != proto::BLOCK_STATUS_CLOUD &&
                                s != proto::BLOCK_STATUS_HELMET_OFF && (onlyDust || s != proto::BLOCK_STATUS_DUST);
    if (statusTakesHit) {
        status.set_value(std::max(0, status.value() - 1));
        // A used-up status stays in the list as a NONE entry with value 0; the block beneath loses
        // no hp in the same hit.
        if (status.value() == 0) status.set_status(proto::BLOCK_STATUS_NONE);
        return;
    }
    // On this path a block that reaches hp 0 becomes NONE whatever the break type.
    HitBlock(out, false, findBlock);
}

// Looks at the last list entry only, so a matching status further up does not count; an empty list
// gives false.
bool LastStatusIs(const proto::BlockInfo& cell, proto::BlockStatus status) {
    const int n = cell.statusinfolist_size();
    return n > 0 && cell.statusinfolist(n - 1).status() == status;
}

}  // namespace

proto::BlockInfo AfterBreakBlockInfo(const proto::BlockInfo& broken, PuxUpdateBreak::BREAK_TYPE breakType,
                                     const MultiBoardReporter::FindBlock& findBlock) {
    proto::BlockInfo out;
    FillAfterBreak(broken, breakType, findBlock, out);
    return out;
}

// Every message is cleared before it is filled; Clear keeps the entries of
// its lists, and the entries it hands out again are clear, so that entries
// are merged into, not assigned (which would clear them once more).
MultiBoardReporter::MultiBoardReporter(Send send, LastLines lastLines, FindBlock findBlock)
    : _send(std::move(send)), _lastLines(std::move(lastLines)), _findBlock(std::move(findBlock)) {}

void MultiBoardReporter::Emit(const google::protobuf::Message& message) const {
    if (_send) _send(message);
}

void MultiBoardReporter::SendLastLines() {
    // Read at each send, after the board message has gone out, so the values are those of that
    // moment and not of the record's making.
    const MultiBoardLastLines values = _lastLines ? _lastLines() : MultiBoardLastLines{};
    _lastLinesSig.Clear();
    _lastLinesSig.set_line(values.line);
    _lastLinesSig.set_blockcount(values.blockCount);
    Emit(_lastLinesSig);
}

void MultiBoardReporter::ReportBreak(const std::vector<proto::BlockInfo>& brokeBlockList,
                                     const std::vector<proto::EdgeInfo>& brokeEdgeList, std::int32_t removeVirusCount,
                                     std::int32_t comboCount, std::int32_t totalVirusCount,
                                     const PuxUpdateBreak& record) {
    // Leaves before any Clear, so an empty break sends no last lines either and the messages of
    // the previous break keep their content.
    if (brokeBlockList.empty()) return;
    _break.Clear();
    _afterBreak.Clear();
    const bool onlyDust = record.breakType == BREAK_TYPE::OnlyDust;
    for (const proto::BlockInfo& broken : brokeBlockList) {
        // Made from the cell as it was hit, before the dust-only rewrite.
        FillAfterBreak(broken, record.breakType, _findBlock, *_afterBreak.add_blocklist());
        proto::BlockInfo& reported = *_break.add_blocklist();
        reported.MergeFrom(broken);
        // In a dust-only break a cell that is no pill is reported as type NONE, while its hp,
        // colour and status still go out as they were. The after-break entry has already been made
        // from the untouched cell.
        if (onlyDust && !IsPillType(broken.blocktype())) reported.set_blocktype(proto::BLOCK_TYPE_NONE);
    }
    for (const proto::EdgeInfo& edge : brokeEdgeList) _break.add_edgelist()->MergeFrom(edge);
    _break.set_combocount(comboCount);
    _break.set_chaincount(record.chainCount);
    _break.set_totalviruscount(totalVirusCount);
    _break.set_removeviruscount(removeVirusCount);
    // The broken cells go out before their after-break state. Both lists are filled in one loop,
    // so entry i of each describes the same cell.
    Emit(_break);
    Emit(_afterBreak);
    SendLastLines();
}

void MultiBoardReporter::ReportAddCell(const PuxUpdateAddCell& record) {
    _broadcast.Clear();
    _layPill.Clear();
    for (const PuxUpdateAddCell::AddData& entry : record.data) {
        const proto::BlockInfo& cell = entry.blockInfo;
        if (cell.blocktype() == proto::BLOCK_TYPE_NONE) continue;
        _broadcast.add_blocklist()->MergeFrom(cell);
        // Pills and cells whose last status is a bubble go into both messages; other cells only
        // into the broadcast.
        if (IsPillType(cell.blocktype()) || LastStatusIs(cell, proto::BLOCK_STATUS_BUBBLE)) {
            _layPill.add_blocklist()->MergeFrom(cell);
        }
    }
    Emit(_broadcast);
    Emit(_layPill);
    SendLastLines();
}

void MultiBoardReporter::ReportDropCell(const PuxUpdateDropCell& record) {
    _drop.Clear();
    // The message is sent even when this test fails, with an empty block list.
    if (record.blockInfo.blocktype() != proto::BLOCK_TYPE_NONE) {
        proto::BlockInfo& cell = *_drop.add_blocklist();
        cell.MergeFrom(record.blockInfo);
        // The vacated cell travels without attribute and rotation.
        cell.clear_attribute();
        cell.clear_rotationtype();
    }
    Emit(_drop);
    SendLastLines();
}

void MultiBoardReporter::ReportMoveCell(const PuxUpdateMoveBlock& record) {
    _broadcast.Clear();
    for (const proto::BlockInfo& moved : record.data) {
        proto::BlockInfo& cell = *_broadcast.add_blocklist();
        cell.MergeFrom(moved);
        // The second colour is cleared on the message's copy; the record itself keeps it.
        cell.clear_colortype2();
    }
    Emit(_broadcast);
    SendLastLines();
}

void MultiBoardReporter::ReportChangeBlockType(const PuxUpdateChangeBlock& record) {
    _broadcast.Clear();
    for (const proto::BlockInfo& changed : record.data) _broadcast.add_blocklist()->MergeFrom(changed);
    // Unlike the other change reports, this one is not followed by last lines.
    Emit(_broadcast);
}

void MultiBoardReporter::ReportSnapshot(const PuxGameLogic& logic) {
    _snapshot.Clear();
    const CellGrid& grid = logic.MainCellData;
    for (std::int32_t x = 0; x < grid.Width(); ++x) {
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            // The grid is read cell by cell, so a block held by two cells is met, and listed, once
            // for each.
            const PuxGameBlock* block = grid.At(x, y).block.get();
            if (!block) continue;
            const proto::BlockType type = block->blockData.blockType;
            if (type == proto::BLOCK_TYPE_SPECIAL_BIG_COIN || type == proto::BLOCK_TYPE_SPECIAL_ASTEROID) continue;
            *_snapshot.add_blockinfo() = block->ToProto();
        }
    }
    Emit(_snapshot);
}

}  // namespace tavor
