/*
 * Connects the rules engine's records to the game server. The base board calls the SendUpdate
 * overrides as changes happen, and each hands its record to the one reporter, which builds the
 * message and sends it back through `SendReport`. The reporter reads the board through callbacks
 * given in the constructor, so it sees the grid and block lists as they are when it reports. The
 * remaining methods set up the match, show or hide the piece views and write the grid as text.
 */
#include "versus/game/board/PuxmGameBoard.h"

#include <numeric>
#include <string>
#include <utility>

#include "board/pieces/PuxGameBlockObj.h"
#include "engine/Debug.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/model/PuxGameBlock.h"
#include "rules/records/PuxUpdateDropCell.h"
#include "versus/game/board/VersusCellText.h"

namespace tavor {

// The callbacks capture `this` and look up services, doors and blocks only when called, so the
// reporter can be built before `SetDoors` has run.
PuxmGameBoard::PuxmGameBoard()
    : _reporter([this](const google::protobuf::Message& message) { SendReport(message); },
                [this] { return LastLines(); },
                [this](std::int32_t uid) -> const PuxGameBlock* {
                    // A linear search over the blocks in use. The pointer returned is borrowed
                    // from that list, so it must not be kept after the block leaves play; an
                    // unknown uid gives null.
                    for (const BlockPtr& block : gameLogic.ListUseBlock()) {
                        if (block && block->blockData.uid == uid) return block.get();
                    }
                    return nullptr;
                }) {}

void PuxmGameBoard::SendReport(const google::protobuf::Message& message) {
    // Without a server the report is dropped, not queued.
    if (GameServerRequests* server = Services().server) server->Send(message);
}

void PuxmGameBoard::OnStart() {
    PuxGameBoard::OnStart();
    Stage().HideWarning();
    // `gameField` must be set by now: without a field no device listener is registered, and
    // nothing here tries again.
    ListenDeviceStatus();
    if (_doors && _doors->setUserLocation) _doors->setUserLocation(proto::MULTI_GAME_PLAY);
}

void PuxmGameBoard::InitRule() {
    GlobalPlayInfo& info = PlayInfo();
    // Cleared before the map is looked at, so a board without a map gets no fixed pills instead of
    // those left from an earlier match.
    info.fixedPills.clear();
    if (const MapInfo* map = gameLogic.MapData().get()) {
        info.fixedPills.assign(map->rule.fixedPills.begin(), map->rule.fixedPills.end());
    }
}

MultiBoardLastLines PuxmGameBoard::LastLines() const {
    if (_doors && _doors->lastLines) return _doors->lastLines();
    // Without the skill manager: the lowest row with any block, the pill cells.
    MultiBoardLastLines lines;
    const CellGrid& grid = gameLogic.MainCellData;
    for (std::int32_t y = 0; y < grid.Height() && lines.line < 0; ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            if (grid.At(x, y).block) {
                lines.line = y;
                break;
            }
        }
    }
    // This counts pill cells over the whole grid, not just in the row found above.
    for (std::int32_t x = 0; x < grid.Width(); ++x) {
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const auto& block = grid.At(x, y).block;
            if (block && block->IsPill()) ++lines.blockCount;
        }
    }
    return lines;
}

void PuxmGameBoard::SendUpdateBreak(const std::vector<proto::BlockInfo>& brokeBlockList,
                                    const std::vector<proto::EdgeInfo>& brokeEdgeList,
                                    const std::array<std::int32_t, kBoardColorCount>& removeVirusCount,
                                    std::int32_t comboCount, const PuxUpdateBreak& result) {
    PuxGameBoard::SendUpdateBreak(brokeBlockList, brokeEdgeList, removeVirusCount, comboCount, result);
    // The reporter takes one total over all colours: counts of 2 and 1 with the rest zero give 3.
    const std::int32_t removed = std::accumulate(removeVirusCount.begin(), removeVirusCount.end(), 0);
    if (result.breakType == PuxUpdateBreak::BREAK_TYPE::Skill) LogSkillBreak(brokeBlockList, result.breakTypeIdx);
    _reporter.ReportBreak(brokeBlockList, brokeEdgeList, removed, comboCount, FindDisplayVirusCount(), result);
}

void PuxmGameBoard::LogSkillBreak(const std::vector<proto::BlockInfo>& brokeBlockList, std::int32_t skillCode) {
    std::string line = "versus: skill " + std::to_string(skillCode) + " broke " +
                       std::to_string(brokeBlockList.size()) + " cells of my board:";
    for (const proto::BlockInfo& cell : brokeBlockList)
        line += " " + std::to_string(cell.posx()) + "," + std::to_string(cell.posy());
    engine::Debug::Log(line);
}

void PuxmGameBoard::SendUpdateAddCell(const PuxUpdateAddCell& result) { _reporter.ReportAddCell(result); }

void PuxmGameBoard::SendUpdateDropCell(const PuxUpdateBase& result) {
    // The parameter is the base record, so the cast picks out real drop records; another kind
    // sends nothing.
    if (const auto* drop = dynamic_cast<const PuxUpdateDropCell*>(&result)) _reporter.ReportDropCell(*drop);
}

void PuxmGameBoard::SendUpdateMoveCell(const PuxUpdateMoveBlock& result) { _reporter.ReportMoveCell(result); }

void PuxmGameBoard::SendUpdateChangeBlockType(const PuxUpdateChangeBlock& result,
                                              const std::vector<proto::BlockInfo>& /*prevBlockInfoList*/) {
    // The blocks' previous state is not passed on; the report is built from the change record
    // alone.
    _reporter.ReportChangeBlockType(result);
}

void PuxmGameBoard::SendSnapshot() { _reporter.ReportSnapshot(gameLogic); }

void PuxmGameBoard::ShowAllPieces() {
    // The views' list, not the rules engine's list of the same name: `gameLogic.ListUseBlock()`
    // holds the blocks, this one Refs to their views, which may be null.
    for (const BlockObjRef& ref : ListUseBlock()) {
        PuxGameBaseObj* piece = ref.Get();
        if (!piece) continue;
        piece->gameObject().SetActive(true);
        // Only block views have a status to bring up to date; other pieces are just switched on.
        if (auto* block = dynamic_cast<PuxGameBlockObj*>(piece)) block->SetBlockStatus();
    }
}

void PuxmGameBoard::HideAllPieces() {
    for (const BlockObjRef& ref : ListUseBlock()) {
        if (PuxGameBaseObj* piece = ref.Get()) piece->gameObject().SetActive(false);
    }
}

std::string PuxmGameBoard::CellText() const {
    const CellGrid& grid = gameLogic.MainCellData;
    VersusCellText text(grid.Width(), grid.Height());
    for (std::int32_t x = 0; x < grid.Width(); ++x) {
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const CellData& cell = grid.At(x, y);
            // Cells are placed by coordinate, so the loop order does not matter, and cells without
            // a block are left as `VersusCellText` starts them.
            if (cell.block) text.Set(x, y, cell.block->Type(), cell.color);
        }
    }
    return text.Text();
}

}  // namespace tavor
