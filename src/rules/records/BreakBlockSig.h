#pragma once
// The single-player board's report of broken and changed blocks
// (`GameBreakBlockSig`), built from the rules engine's change records.
//
// Plain functions; main thread only like the records they read.
#include <cstdint>
#include <optional>
#include <span>

#include "Single.pb.h"
#include "rules/RulesProto.h"
#include "rules/map/MapInfo.h"
#include "rules/records/PuxUpdateBreak.h"

namespace tavor {

// One broken cell on the wire: type, first colour, hp, cell, attribute, uid,
// and the block's status as the only status entry when it had one.
proto::BlockInfo BrokenBlockInfo(const PuxUpdateBreak::Data& data);

// The report of a break record: its broken cells in record order, the chain
// count of the record and `comboCounter` + 1 (the combo counter's value when
// the break is reported). None for a break of the clear sequence
// (BREAK_TYPE::ClearBreak) or a record that broke no block. The edge list
// stays empty.
std::optional<proto::GameBreakBlockSig> BreakBlockSigOf(const PuxUpdateBreak& record, std::int32_t comboCounter);

// The report of a change of block types: the changed blocks as they were
// before the change, in their map-block form, without combo or chain count.
// None when the list is empty or all missions are already met.
std::optional<proto::GameBreakBlockSig> ChangedBlockSigOf(std::span<const MapInfo::Block> previousBlocks,
                                                          bool allMissionsClear);

}  // namespace tavor
