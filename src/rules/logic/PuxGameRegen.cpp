/*
 * Turns expired countdowns into new board rows. OnEventLaunch and OnFixedUpdate add batches of
 * timers, UpdateRegenTimer runs them down, and each one that expires calls AddNewLine, which
 * builds row curLine through FillRegenLine and hands it to the board. Both timer lists share
 * curLine and so use up the same reserve. OnStart must come before Init, because Init reads the
 * launch count through the logic; without it the count is 0 and launches start nothing.
 */
#include "rules/logic/PuxGameRegen.h"

#include <algorithm>

namespace tavor {

// Leaves row, counter and timers as they are; Init resets those.
void PuxGameRegen::OnStart(PuxGameLogic* logic, PuxGameRegenBoard* board) {
    gameLogic = logic;
    gameBoard = board;
}

const MapInfo* PuxGameRegen::Map() const { return gameLogic ? gameLogic->PlayMapData() : nullptr; }

std::int32_t PuxGameRegen::StartPillCount() const {
    const MapInfo* map = Map();
    if (!map || !gameLogic) return 0;
    // Added in 64 bits so that a large bonus cannot overflow. A negative sum becomes 0, which
    // turns the launch trigger off.
    const std::int64_t sum =
        static_cast<std::int64_t>(map->rule.regenUsePillCount) + gameLogic->Services().BonusRegenCountValue();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
}

void PuxGameRegen::AppendTimers(std::vector<float>& timer) const {
    const MapInfo* map = Map();
    if (!map) return;
    // The count comes from stage data; a batch never needs more lines than a
    // reserve layout can hold, so a wild value cannot exhaust memory.
    const std::int32_t count = std::clamp(map->rule.regenDownLineCount, 0, MapInfo::MaxRegenLine);
    // All timers of a batch start equal, so its rows arrive in the same step: a count of 2 with
    // time 10 gives two rows after 10 seconds.
    timer.insert(timer.end(), static_cast<std::size_t>(count), static_cast<float>(map->rule.regenTime));
}

void PuxGameRegen::Init() {
    curLine = 0;
    regenPillCountTimer.clear();
    regenMinVirusTimer.clear();
    regenPillCount = StartPillCount();
}

void PuxGameRegen::OnEventLaunch() {
    if (regenPillCount < 1) return;
    --regenPillCount;
    // With a start count of 3, the third launch adds a batch and reloads the counter. A batch
    // still running is kept, so batches can overlap.
    if (regenPillCount == 0) {
        regenPillCount = StartPillCount();
        AppendTimers(regenPillCountTimer);
    }
}

void PuxGameRegen::OnFixedUpdate() {
    if (!gameLogic || !gameBoard || !gameBoard->IsPlaying()) return;
    const MapInfo* map = Map();
    if (!map) return;
    // Unlike the launch trigger, this one waits until its own batch has run out.
    if (regenMinVirusTimer.empty() && gameBoard->DisplayVirusCount() <= map->rule.regenMinVirusCount) {
        AppendTimers(regenMinVirusTimer);
    }
    // If timers of both kinds expire in one step, the launch timers get the earlier reserve row.
    UpdateRegenTimer(regenPillCountTimer);
    UpdateRegenTimer(regenMinVirusTimer);
}

// A missing map counts as used up.
bool PuxGameRegen::EndRegen() const {
    const MapInfo* map = Map();
    return !map || curLine >= map->regenLine;
}

void PuxGameRegen::UpdateRegenTimer(std::vector<float>& timer) {
    const float dt = gameLogic ? gameLogic->Services().FixedDeltaTime() : 0.0f;
    std::size_t i = 0;
    while (i < timer.size()) {
        timer[i] -= dt;
        if (timer[i] > 0.0f) {
            ++i;
            continue;
        }
        // Erased before AddNewLine, which may empty this vector. `i` stays, as the next timer has
        // moved into its place.
        timer.erase(timer.begin() + static_cast<std::ptrdiff_t>(i));
        // An exhausted reserve clears every list, this one included.
        if (!AddNewLine()) return;
    }
}

bool PuxGameRegen::AddNewLine() {
    if (!FillRegenLine(_line)) {
        regenPillCountTimer.clear();
        regenMinVirusTimer.clear();
        regenPillCount = 0;
        return false;
    }
    // Advanced before the board is told, so CurLine and EndRegen already count this row during the
    // hook. The row is used up even without a board.
    ++curLine;
    if (gameBoard) gameBoard->OnGameNewLine(_line.listBlock, _line.listHEdge, _line.listVEdge);
    // The lists keep their storage for the next line, not the pieces.
    _line.listBlock.clear();
    _line.listHEdge.clear();
    _line.listVEdge.clear();
    return true;
}

// Does not advance curLine: repeated calls build new pieces from the same row.
std::optional<PuxGameRegen::RegenData> PuxGameRegen::GetRegenLine() {
    RegenData data;
    if (!FillRegenLine(data)) return std::nullopt;
    return data;
}

bool PuxGameRegen::FillRegenLine(RegenData& data) {
    const MapInfo* map = Map();
    if (!map || !gameLogic || curLine >= map->regenLine) return false;
    const std::int32_t width = std::max(map->width, 0);
    const auto row = static_cast<std::size_t>(curLine);
    // Reserve grids are [x][row]; a grid shorter than the stage claims
    // (absent or truncated data) reads as empty entries.
    auto at = [row](const auto& grid, std::int32_t x) -> decltype(&grid[0][0]) {
        if (static_cast<std::size_t>(x) >= grid.size()) return nullptr;
        const auto& column = grid[static_cast<std::size_t>(x)];
        return row < column.size() ? &column[row] : nullptr;
    };

    // Clearing before the resize makes every slot null; resizing alone would keep pieces of an
    // earlier row.
    data.listBlock.clear();
    data.listHEdge.clear();
    data.listVEdge.clear();
    data.listBlock.resize(static_cast<std::size_t>(width));
    data.listHEdge.resize(static_cast<std::size_t>(width));
    data.listVEdge.resize(static_cast<std::size_t>(width) + 1);
    for (std::int32_t x = 0; x < width; ++x) {
        const MapInfo::Block* b = at(map->regenMap, x);
        if (!b || b->blockType == proto::BLOCK_TYPE_NONE) continue;
        // The position is a placeholder; the slot index x carries the column.
        auto block = gameLogic->NewPuxGameBlock(Point(0, 0), b->blockType, b->colorType1, b->colorType2,
                                                b->statusInfoList, b->rotType, b->hp, b->attribute, b->size, b->uid);
        block->IsRegenVirus = true;
        data.listBlock[static_cast<std::size_t>(x)] = std::move(block);
    }
    for (std::int32_t x = 0; x < width; ++x) {
        const MapInfo::Edge* e = at(map->regenMapHEdge, x);
        if (!e || e->edgeType == proto::EDGE_TYPE_NONE) continue;
        data.listHEdge[static_cast<std::size_t>(x)] =
            gameLogic->NewPuxGameEdge(proto::EDGE_DIR_TYPE_HORIZONTAL, Point(0, 0), e->edgeType);
    }
    // One step further than the blocks, for the edge right of the last column.
    for (std::int32_t x = 0; x <= width; ++x) {
        const MapInfo::Edge* e = at(map->regenMapVEdge, x);
        if (!e || e->edgeType == proto::EDGE_TYPE_NONE) continue;
        data.listVEdge[static_cast<std::size_t>(x)] =
            gameLogic->NewPuxGameEdge(proto::EDGE_DIR_TYPE_VERTICAL, Point(0, 0), e->edgeType);
    }
    return true;
}

}  // namespace tavor
