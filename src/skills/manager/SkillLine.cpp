// Line and point breaking skills: cells broken one by one into one Skill
// record whose break effect is the skill's own.
#include <algorithm>
#include <memory>

#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Debug.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

namespace {

// The doctor whose random-cell skill shows its effects late and unpainted.
constexpr auto kLateEffectDoctor = static_cast<proto::CharacterCode>(33);


}  // namespace

// For 0 or less no engine wait is made at all, unlike BreakAllPill and BlockMoveToTop, which wait
// in that case too.
engine::Task PuxSkillManager::WaitTime(float seconds) {
    if (seconds > 0.0f) co_await engine::WaitForSeconds(seconds);
}

// Lists six cells, the bottom row first: for (2, 5) these are (2, 5), (3, 5), (4, 5), then (2, 6),
// (2, 7), (2, 8). The board's size is not consulted, so near an edge some lie outside it.
std::vector<Point> PuxSkillManager::LLineCells(Point p) {
    std::vector<Point> cells;
    for (std::int32_t y = p.y; y <= p.y + 3; ++y)
        for (std::int32_t x = p.x; x <= p.x + 2; ++x)
            if (x == p.x || y == p.y) cells.push_back({x, y});
    return cells;
}

// Breaks rows chosen before the wait, corrected for any shift of the board during it.
// MultiRegenLine is set to 0 first and read back after the wait, so the value read covers this
// skill's own wait only.
engine::Task PuxSkillManager::BreakLowermostHLine(proto::CharacterCode character, std::int32_t rewardType,
                                                  std::int32_t num, float waitTime) {
    MultiRegenLine(0);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    const std::int32_t width = logic->Width();
    const std::int32_t height = logic->Height();
    // The rows broken: up to num from the lowermost line, within the board.
    const std::int32_t first = FindLowerMostLine(false, false);
    // With height 16, first 14 and num 3 this gives 2 rows. The inner max keeps the upper bound of
    // the clamp from falling below its lower one when num is negative. Without a line the count is
    // 0 and an empty record is finished.
    const std::int32_t rows = first >= 0 ? std::clamp(height - first, 0, std::max(num, 0)) : 0;
    // FollowLineEffects works from these two members, so both are filled before the watcher
    // starts.
    _lineEffects.clear();
    _lineEffectsFirstRow = first;
    for (std::int32_t i = 0; i < rows; ++i)
        _lineEffects.emplace_back(ShowSkillEffect({width / 2, first + i}, rewardType, character));
    // The watcher is this manager's own, disposed with it.
    SkillEffectPosCheck([this](std::int32_t value) { FollowLineEffects(value); });
    co_await WaitTime(waitTime);
    auto record = NewSkillBreak();
    if (!record) co_return;
    // Subtracted from each row below: rows 4 and 5 picked before the wait are broken as 3 and 4
    // when this is 1. A result under 0 is taken as row 0.
    const std::int32_t moved = MultiRegenLine();
    for (std::int32_t i = 0; i < rows; ++i)
        for (std::int32_t x = 0; x < width; ++x) BreakCell({x, std::max(first + i - moved, 0)}, *record);
    DisposeEffectMove();
    FinishSkillBreak(record, rewardType, true);
}

// Places each effect from its starting row and the total shift, not from where it stands now, so a
// repeated call with the same value changes nothing. Effects that no longer exist are skipped. The
// formula must match the one in BreakLowermostHLine, or effects and broken rows drift apart.
void PuxSkillManager::FollowLineEffects(std::int32_t value) {
    PuxGameLogic* logic = Logic();
    if (!logic) return;
    const std::int32_t column = logic->Width() / 2;
    for (std::size_t i = 0; i < _lineEffects.size(); ++i)
        if (engine::Transform* effect = _lineEffects[i].Get())
            PlaceEffect(*effect, {column, std::max(_lineEffectsFirstRow + static_cast<std::int32_t>(i) - value, 0)});
}

// Draws from a copy of _listVerticalLine and erases each pick, so no list entry is used twice and
// the member stays whole. Fewer than num columns come back when the list runs out.
std::vector<std::int32_t> PuxSkillManager::DrawBreakColumns(std::int32_t num) {
    FindBreakVerticalLine(true);
    std::vector<std::int32_t> columns;
    std::vector<std::int32_t> candidates = _listVerticalLine;
    while (static_cast<std::int32_t>(columns.size()) < num && !candidates.empty()) {
        const auto i = static_cast<std::size_t>(Draw(static_cast<std::int32_t>(candidates.size())));
        const std::int32_t x = candidates[i];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        // A negative entry ends the whole draw; the columns picked so far are still returned.
        if (x < 0) break;
        columns.push_back(x);
    }
    return columns;
}

// The columns are settled before the wait, and every cell in them goes to BreakCell, whether it
// holds a piece or not.
engine::Task PuxSkillManager::BreakRandomVLine(proto::CharacterCode character, std::int32_t rewardType,
                                               std::int32_t num, float waitTime) {
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    const std::int32_t height = logic->Height();
    const std::vector<std::int32_t> columns = DrawBreakColumns(num);
    for (const std::int32_t x : columns) ShowSkillEffect({x, height / 2}, rewardType, character);
    co_await WaitTime(waitTime);
    auto record = NewSkillBreak();
    if (!record) co_return;
    for (const std::int32_t x : columns)
        for (std::int32_t y = 0; y < height; ++y) BreakCell({x, y}, *record);
    FinishSkillBreak(record, rewardType, true);
}

engine::Task PuxSkillManager::BreakRandomLLine(proto::CharacterCode character, std::int32_t rewardType,
                                               float waitTime) {
    const BlockList candidates = FindBreachableBlocks(false);
    if (candidates.empty()) co_return;
    const BlockPtr& target = candidates[static_cast<std::size_t>(Draw(static_cast<std::int32_t>(candidates.size())))];
    // A copy, so the shape stays where it was telegraphed even if the piece moves during the wait.
    const Point p = target->blockData.point;
    if (S().effects) {
        // The corner's centre is shifted by one block on both axes, which for corner (2, 5) is the
        // centre of cell (3, 6).
        const engine::Vector2 centre = CellCenter(p);
        S().effects->ShowSkillEffect({centre.x + PuxGameBoard::BLOCK_SIZE.x, centre.y + PuxGameBoard::BLOCK_SIZE.y},
                                           rewardType, character, 1.0f, 0, true);
    }
    co_await WaitTime(waitTime);
    auto record = NewSkillBreak();
    if (!record) co_return;
    for (const Point cell : LLineCells(p)) BreakCell(cell, *record);
    FinishSkillBreak(record, rewardType, true);
}

engine::Task PuxSkillManager::BreakRandomTLine(proto::CharacterCode useCharacter, std::int32_t width,
                                               std::int32_t height, float waitTime) {
    (void)useCharacter, (void)width, (void)height, (void)waitTime;
    co_return;
}

// Draws cells, shows their effects, waits and breaks them. With includEmptyCells the draw could
// hit nothing but empty cells, so one cell with a piece is taken beforehand.
engine::Task PuxSkillManager::BreakRandomPoint(proto::CharacterCode character, std::int32_t rewardType,
                                               std::int32_t num, bool includEmptyCells, float waitTime) {
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    FindBreachableBlockPoint(includEmptyCells);
    // Copied because picks are erased from it below.
    std::vector<Point> candidates = _listBreachablePoint;
    std::vector<Point> chosen;
    std::int32_t target = num;
    auto holdsPiece = [logic](Point p) { return static_cast<bool>(logic->MainCellData.At(p.x, p.y).block); };
    if (includEmptyCells) {
        std::vector<std::size_t> withPiece;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (holdsPiece(candidates[i])) withPiece.push_back(i);
        if (!withPiece.empty()) {
            // At least one cell that holds a piece.
            const std::size_t i = withPiece[static_cast<std::size_t>(Draw(static_cast<std::int32_t>(withPiece.size())))];
            chosen.push_back(candidates[i]);
            // Erased so that the second draw cannot pick it again. For num 3 that draw then
            // supplies 2 more, from empty and filled cells alike. If no candidate holds a piece,
            // target stays at num.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            target = num - 1;
        }
    }
    for (const Point p : DrawWithoutRepetition(candidates, target))
        chosen.push_back(p);
    const bool late = character == kLateEffectDoctor;
    // For this doctor the fixed delay replaces waitTime, which is skipped further down. In
    // multiplayer neither wait runs, and the break follows the effects directly.
    if (late && !IsMulti()) co_await engine::WaitForSeconds(1.65);
    for (const Point cell : chosen) {
        engine::Transform* effect = ShowSkillEffect(cell, rewardType, character);
        // Only these two codes have their effect tinted, with the piece's first colour, or green
        // where the cell is empty.
        if (!late && effect && (rewardType == 1011 || rewardType == 3015)) {
            const BlockPtr& block = logic->MainCellData.At(cell.x, cell.y).block;
            S().effects->ColorCellParticle(*effect,
                                                 block ? block->blockData.colorType1 : proto::COLOR_TYPE_GREEN);
        }
    }
    if (!late) co_await WaitTime(waitTime);
    auto record = NewSkillBreak();
    if (!record) co_return;
    for (const Point cell : chosen) BreakCell(cell, *record);
    record->isPlayEffect = rewardType != 1003;
    FinishSkillBreak(record, rewardType, true);
}

// Waits before it searches, so the pieces are drawn from the board as it stands at break time, and
// effects and breaks happen in the same step.
engine::Task PuxSkillManager::BreakRandomBlock(proto::CharacterCode character, std::int32_t rewardType,
                                               std::int32_t num, bool includEmptyCells, float waitTime) {
    co_await WaitTime(waitTime);
    BlockList candidates = FindBreachableBlocks(includEmptyCells);
    // Empty entries are never broken; only pieces are drawn.
    candidates.erase(std::remove(candidates.begin(), candidates.end(), nullptr), candidates.end());
    if (candidates.empty()) co_return;
    const BlockList drawn = DrawWithoutRepetition(candidates, num);
    auto record = NewSkillBreak();
    if (!record) co_return;
    // All effects are shown before the first break, while each piece's point is still the one it
    // was drawn with.
    for (const BlockPtr& block : drawn) ShowSkillEffect(block->blockData.point, rewardType, character);
    for (const BlockPtr& block : drawn) BreakCell(block->blockData.point, *record);
    record->isPlayEffect = rewardType != 1003;
    FinishSkillBreak(record, rewardType, true);
}

namespace {

// Gives the index that BreakMostVirus passes to SelectShiftColor. An unlisted colour shares index
// 0 with blue.
std::int32_t ShiftColorIndex(proto::ColorType color) {
    switch (color) {
        case proto::COLOR_TYPE_RED: return 3;
        case proto::COLOR_TYPE_BLUE: return 0;
        case proto::COLOR_TYPE_YELLOW: return 1;
        case proto::COLOR_TYPE_GREEN: return 2;
        case proto::COLOR_TYPE_SKY: return 5;
        case proto::COLOR_TYPE_PINK: return 4;
        case proto::COLOR_TYPE_PURPLE: return 6;
        default: return 0;
    }
}

// Keeps these types out of the fallback draw of BreakMostVirus, even where IsBreachableVirus would
// accept them.
bool ExcludedFromFallback(proto::BlockType type) {
    switch (type) {
        case proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK:
        case proto::BLOCK_TYPE_GIMMICK_GIMMICK_FLASK:
        case proto::BLOCK_TYPE_GIMMICK_LOCK:
        case proto::BLOCK_TYPE_HELP_SHELL:
        case proto::BLOCK_TYPE_HELP_MUSHROOM:
        case proto::BLOCK_TYPE_HELP_FLOWER: return true;
        default: return false;
    }
}

}  // namespace

// FindMostVirusBlock returns the colour and leaves the cells in _listBreachablePoint, so the list
// is filtered before the fallback search refills it. The chosen cells are turned into pieces ahead
// of the waits, which lets the break follow a piece whose point has changed.
engine::Task PuxSkillManager::BreakMostVirus(proto::CharacterCode character, std::int32_t rewardType,
                                             std::int32_t num, float waitTime) {
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    // Returns null for a cell outside the board, so callers need no bounds test of their own.
    auto pieceAt = [logic](Point p) -> BlockPtr {
        return logic->MainCellData.Contains(p) ? logic->MainCellData.At(p.x, p.y).block : nullptr;
    };
    const proto::ColorType color = FindMostVirusBlock();
    std::vector<Point> candidates;
    for (const Point p : _listBreachablePoint)
        if (IsBreachableVirus(pieceAt(p).get())) candidates.push_back(p);
    std::vector<Point> chosen = DrawWithoutRepetition(candidates, num);
    if (chosen.empty()) {
        FindBreachableBlockPoint_SkillException(false);
        std::vector<Point> fallback;
        for (const Point p : _listBreachablePoint) {
            const BlockPtr block = pieceAt(p);
            if (!block || ExcludedFromFallback(block->blockData.blockType)) continue;
            if (block->blockData.TopStatus().status == proto::BLOCK_STATUS_LOCKED) continue;
            if (IsBreachableVirus(block.get())) fallback.push_back(p);
        }
        if (fallback.empty()) co_return;
        chosen.push_back(fallback[static_cast<std::size_t>(Draw(static_cast<std::int32_t>(fallback.size())))]);
    }
    BlockList pieces;
    for (const Point p : chosen)
        if (BlockPtr block = pieceAt(p)) pieces.push_back(std::move(block));
    co_await engine::WaitForSeconds(0.75);
    for (const BlockPtr& block : pieces) ShowSkillEffect(block->blockData.point, rewardType, character);
    // Uses the colour found at the start, also when the piece came from the fallback and may have
    // another colour.
    if (S().effects) S().effects->SelectShiftColor(ShiftColorIndex(color));
    co_await WaitTime(waitTime);
    auto record = NewSkillBreak();
    if (!record) co_return;
    for (const BlockPtr& block : pieces) {
        // Tested again because the piece may have changed during the two waits.
        if (!IsBreachableVirus(block.get())) continue;
        const Point cell = block->blockData.point;
        // The top status goes first and hp is then set to 1, so earlier hits make no difference: a
        // virus with 3 hp enters BreakCell with 1.
        if (block->blockData.TopStatus().status != proto::BLOCK_STATUS_NONE) StripTopStatus(*block, cell, *record);
        block->blockData.hp = 1;
        BreakCell(cell, *record);
    }
    FinishSkillBreak(record, rewardType, true);
}

// Collects the pills after the wait, so those that landed meanwhile are included.
engine::Task PuxSkillManager::BreakAllPill(std::int32_t rewardType, float waitTime) {
    // Waits a frame even for 0.
    co_await engine::WaitForSeconds(waitTime > 0.0f ? waitTime : 0.0);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    BlockList pills;
    for (std::int32_t x = 0; x < logic->Width(); ++x)
        for (std::int32_t y = 0; y < logic->Height(); ++y) {
            const BlockPtr& block = logic->MainCellData.At(x, y).block;
            if (!block || !block->IsPill()) continue;
            // A two-cell pill is met twice and listed twice, and both entries share one block. The
            // later visit overwrites the point: an upright pill in rows 4 and 5 ends the scan with
            // row 5, a lying one with its right cell.
            block->blockData.point = {x, y};
            pills.push_back(block);
        }
    auto record = NewSkillBreak();
    if (!record) co_return;
    // The second entry of a two-cell pill breaks the half left behind.
    for (const BlockPtr& block : pills) BreakCell(block->blockData.point, *record);
    FinishSkillBreak(record, rewardType, true);
}

}  // namespace tavor
