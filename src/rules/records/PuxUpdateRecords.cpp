// Constructors and Add operations of the change records that read blocks
// and edges.
#include "rules/model/PuxGameBlock.h"
#include "rules/model/PuxGameEdge.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateAddEdge.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDropCell.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "rules/records/PuxUpdateMoveEdge.h"
#include "rules/records/PuxUpdateSwitchStatus.h"

namespace tavor {

namespace {

// Appends in list order and clears nothing first, so `info` should arrive without statuses. A
// block whose status list is unset adds no entries.
void CopyStatuses(const PuxGameBlock& block, proto::BlockInfo& info) {
    if (!block.blockData.statusInfoList) return;
    for (const auto& s : *block.blockData.statusInfoList) {
        auto* entry = info.add_statusinfolist();
        entry->set_status(s.status);
        entry->set_value(s.value);
    }
}

// The fields every cell entry of a block carries, placed at `point`.
proto::BlockInfo CellEntry(const PuxGameBlock& block, Point point, proto::BlockType type, proto::ColorType color1) {
    // Colour 2 stays unset here, since most entries describe a single cell; a caller that needs
    // both colours sets it afterwards, as the drop record does.
    proto::BlockInfo info;
    info.set_uid(block.ID);
    info.set_blocktype(type);
    info.set_colortype1(color1);
    info.set_hp(block.blockData.hp);
    info.set_posx(point.x);
    info.set_posy(point.y);
    info.set_attribute(block.blockData.attribute);
    info.set_rotationtype(block.blockData.rotType);
    CopyStatuses(block, info);
    return info;
}

}  // namespace

// The flag picks the half: true takes colour 1 and the first cell, false colour 2 and the other
// cell. The remaining fields belong to the whole block, so two hits on one pill repeat the same id
// and hp.
PuxUpdateBreak::Data::Data(const PuxGameBlock& block, bool firstData)
    : id(block.ID),
      blockType(block.blockData.blockType),
      blockStatusInfo(block.blockData.TopStatus()),
      color(firstData ? block.blockData.colorType1 : block.blockData.colorType2),
      hp(block.blockData.hp),
      attribute(block.blockData.attribute),
      point(block.GetCurMyCell(firstData)),
      rotType(block.blockData.rotType) {}

PuxUpdateBreak::EdgeData::EdgeData(const PuxGameEdge& edge, bool /*firstData*/)
    : id(edge.ID), edgeType(edge.edgeData.edgeType), edgeDirType(edge.edgeData.edgeDirType) {}

void PuxUpdateAddCell::Add(const PuxGameBlock& block, Point point, proto::ColorType color, bool inStartMap) {
    AddData entry;
    entry.blockInfo = block.ToProto();
    // These setters must follow ToProto, which fills the message from the whole block. For a
    // pill's second half the caller passes that half's colour, and it lands in the colour 1 field.
    entry.blockInfo.set_colortype1(color);
    entry.blockInfo.set_posx(point.x);
    entry.blockInfo.set_posy(point.y);
    entry.blockInfo.set_rotationtype(block.blockData.rotType);
    entry.inStartMap = inStartMap;
    data.push_back(std::move(entry));
}

void PuxUpdateAddEdge::Add(const PuxGameEdge& edge, Point point, bool inStartMap) {
    AddData entry;
    entry.edgeInfo.set_uid(edge.ID);
    entry.edgeInfo.set_edgetype(edge.edgeData.edgeType);
    entry.edgeInfo.set_edgedirtype(edge.edgeData.edgeDirType);
    entry.pos = point;
    entry.inStartMap = inStartMap;
    data.push_back(std::move(entry));
}

PuxUpdateDropCell::PuxUpdateDropCell(PuxUpdatePriority& order, const PuxGameBlock& block, Point point)
    : PuxUpdateBase(CHANGE_TYPE::DropCell, order),
      blockInfo(CellEntry(block, point, block.blockData.blockType, block.blockData.colorType1)) {
    // One drop entry stands for the whole block, so it carries both colours, but only the cell
    // that was passed in.
    blockInfo.set_colortype2(block.blockData.colorType2);
}

void PuxUpdateMoveBlock::Add(const PuxGameBlock& block, Point prePoint, Point curPoint, proto::ColorType color,
                             CHANGE_TYPE type) {
    // The type belongs to the record, not the entry: the last Add decides it for all pairs, so one
    // record should hold moves of one kind.
    changeType = type;
    // The old place goes first, with type and colour NONE but the same uid. Old places thus sit at
    // even indexes and new ones at odd: the third Add fills 4 and 5.
    data.push_back(CellEntry(block, prePoint, proto::BLOCK_TYPE_NONE, proto::COLOR_TYPE_NONE));
    data.push_back(CellEntry(block, curPoint, block.blockData.blockType, color));
}

void PuxUpdateMoveEdge::Add(const PuxGameEdge& edge, Point prePos, Point nextPos, CHANGE_TYPE type) {
    // Sets the type for the whole record; the priority stays 0 because the constructor takes no
    // order number.
    changeType = type;
    listData.push_back({edge.ID, prePos, nextPos});
}

void PuxUpdateChangeBlock::Add(const PuxGameBlock& block) { data.push_back(block.ToProto()); }

PuxUpdateSwitchStatus::PuxUpdateSwitchStatus(PuxUpdatePriority& order, const PuxGameBlock& block,
                                             proto::BlockStatus preStatus_, proto::BlockStatus afterStatus_)
    : PuxUpdateBase(CHANGE_TYPE::SwitchStatus, order), id(block.ID), preStatus(preStatus_), afterStatus(afterStatus_) {}

}  // namespace tavor
