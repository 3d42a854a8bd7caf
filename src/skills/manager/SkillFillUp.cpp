// Fill-up skill and targeted breaks: the lowest virus rows lifted to the
// top in one move record; a small rectangle, pieces by status and pieces
// by type broken into one Skill record.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/EffectTypes.h"
#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxGameBoard.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

namespace {

// The doctor whose small-rectangle skill shows and records its own code.
constexpr auto kLLineDoctor = proto::CHARACTER_CODE_DR_04;
// The doctor whose type break waits for its cut-in and shows plain breaks.
constexpr auto kBrickDoctor = static_cast<proto::CharacterCode>(34);
// The doctor whose status break waits for its cut-in.
constexpr auto kStatusDoctor = proto::CHARACTER_CODE_DR_35;

// Handed to SetAutoBreakCheckTimer by LiftToTop, and only for a piece that really changed rows;
// one with no room above keeps its timer as it was.
constexpr float kFillUpBreakCheck = 0.3f;


bool Has(const std::vector<proto::BlockStatus>& list, proto::BlockStatus status) {
    return std::find(list.begin(), list.end(), status) != list.end();
}

// The telegraph and record code of a status break.
std::int32_t StatusEffectCode(const std::vector<proto::BlockStatus>& statuses) {
    // The order of the tests is the priority: a list naming both ice and bubble gives 1008. With
    // none of the three the code is 0, which BreakBlockStatus still uses for effect and record.
    if (Has(statuses, proto::BLOCK_STATUS_BUBBLE)) return 1008;
    if (Has(statuses, proto::BLOCK_STATUS_ICE)) return 1009;
    if (Has(statuses, proto::BLOCK_STATUS_DUST)) return 1014;
    return 0;
}

// Every named status but Locked: the viruses the fill-up rises from.
const std::vector<proto::BlockStatus>& FillUpStatuses() {
    // Built on the first call and shared by reference afterwards. BLOCK_STATUS_NONE is listed too,
    // so bare viruses are named along with covered ones.
    static const std::vector<proto::BlockStatus> statuses{
        proto::BLOCK_STATUS_BUBBLE, proto::BLOCK_STATUS_CLOUD,      proto::BLOCK_STATUS_DUST,
        proto::BLOCK_STATUS_HELMET, proto::BLOCK_STATUS_HELMET_OFF, proto::BLOCK_STATUS_ICE,
        proto::BLOCK_STATUS_VIRUS_BRICK, proto::BLOCK_STATUS_BOX,   proto::BLOCK_STATUS_NONE};
    return statuses;
}

// Decides piece by piece what BlockMoveToTop collects. A type not listed here stays in its row and
// can stop a piece rising from below.
bool IsLiftable(const PuxGameBlock& block) {
    switch (block.blockData.blockType) {
        case proto::BLOCK_TYPE_VIRUS:
        case proto::BLOCK_TYPE_MOVE_VIRUS:
        case proto::BLOCK_TYPE_PILL_ONE:
        case proto::BLOCK_TYPE_PILL_TWO: return block.blockData.TopStatus().status != proto::BLOCK_STATUS_LOCKED;
        default: return false;
    }
}

}  // namespace

// Picks the cells, shows one effect at their middle, waits, then breaks them. The cells are fixed
// before the wait, so a piece that moves meanwhile does not take the rectangle with it.
engine::Task PuxSkillManager::BreakBlockFromField(proto::CharacterCode character, std::int32_t rewardType,
                                                  std::int32_t width, std::int32_t height, float waitTime) {
    (void)rewardType;
    const std::int32_t code = character == kLLineDoctor ? 1012 : 1005;
    // Draw(n) serves as an index below, so it gives 0 to n - 1. Six of the ten results, 0 to 5,
    // place the rectangle at a drawn piece; the other four pick one of the ready windows.
    const std::int32_t r = Draw(10);
    auto record = NewSkillBreak();
    PuxGameLogic* logic = Logic();
    if (!record || !logic) co_return;
    const std::int32_t boardWidth = logic->Width();
    const std::int32_t boardHeight = logic->Height();
    // A rectangle wider or taller than the board holds no more cells.
    width = std::min(width, boardWidth);
    height = std::min(height, boardHeight);
    std::vector<Point> cells;
    if (r <= 5) {
        const BlockList candidates = FindBreachableBlocks(false);
        if (candidates.empty()) co_return;
        const BlockPtr& piece = candidates[static_cast<std::size_t>(Draw(static_cast<std::int32_t>(candidates.size())))];
        Point corner = piece->blockData.point;
        // A piece in the last column becomes the right edge: on a board 8 wide with width 2, x 7
        // gives corner 6. Width is capped at the board's, so this cannot go below 0. Other columns
        // are not shifted: width 3 from x 6 also lists column 8, which the test before BreakCell
        // drops.
        if (corner.x == boardWidth - 1) corner.x -= width - 1;
        if (corner.y == boardHeight - 1) corner.y -= height - 1;
        for (std::int32_t j = 0; j < height; ++j)
            for (std::int32_t i = 0; i < width; ++i) cells.push_back({corner.x + i, corner.y + j});
    } else {
        const auto windows = FindBreachbleBlockField(width, height);
        if (windows.empty()) co_return;
        cells = windows[static_cast<std::size_t>(Draw(static_cast<std::int32_t>(windows.size())))];
    }
    if (cells.empty()) co_return;
    if (S().effects) {
        engine::Vector2 sum{};
        for (const Point cell : cells) {
            const engine::Vector2 c = CellCenter(cell);
            sum.x += c.x;
            sum.y += c.y;
        }
        // The list is not empty here, so n is at least 1. For a 2 by 2 rectangle the average is
        // the point where the four cells meet.
        const auto n = static_cast<float>(cells.size());
        S().effects->ShowSkillEffect({sum.x / n, sum.y / n}, code, character, 1.0f, 0, true);
    }
    co_await WaitTime(waitTime);
    for (const Point cell : cells)
        if (cell.x < boardWidth && cell.y < boardHeight) BreakCell(cell, *record);
    FinishSkillBreak(record, code, true);
}

// Both searches leave their result in _listBreachablePoint, so each draw must come before the next
// search refills it. Cells, not pieces, are kept over the waits: whatever stands in a cell at
// break time is what BreakCell gets.
engine::Task PuxSkillManager::BreakBlockStatus(proto::CharacterCode character,
                                               std::vector<proto::BlockStatus> statuses, std::int32_t num,
                                               float waitTime) {
    FindGimmickBlock(&statuses, num, false);
    std::vector<Point> chosen = DrawWithoutRepetition(_listBreachablePoint, num);
    if (chosen.empty()) {
        FindBreachableBlockPoint_SkillException(false);
        if (!_listBreachablePoint.empty())
            chosen.push_back(_listBreachablePoint[static_cast<std::size_t>(
                Draw(static_cast<std::int32_t>(_listBreachablePoint.size())))]);
    }
    if (character == kStatusDoctor && !IsMulti()) co_await engine::WaitForSeconds(1.7);
    // Taken from the requested statuses, not from the chosen pieces, so a fallback piece gets the
    // same code.
    const std::int32_t code = StatusEffectCode(statuses);
    for (const Point cell : chosen) ShowSkillEffect(cell, code, character);
    co_await WaitTime(waitTime);
    auto record = NewSkillBreak();
    if (!record) co_return;
    for (const Point cell : chosen) BreakCell(cell, *record);
    FinishSkillBreak(record, code, true);
}

// Holds the pieces themselves over the waits, unlike BreakBlockStatus, and reads each one's point
// again before breaking it.
engine::Task PuxSkillManager::BreakBlock(proto::CharacterCode character, std::int32_t rewardType,
                                         std::vector<proto::BlockType> types,
                                         std::vector<proto::BlockStatus> statuses, std::int32_t num,
                                         bool removeOnce, float waitTime) {
    BlockList chosen = DrawWithoutRepetition(FindBreakableBlocks(&types, statuses), num);
    if (chosen.empty()) {
        const BlockList fallback = FindBreachableBlockPoint_SkillException(false);
        if (!fallback.empty()) chosen.push_back(fallback[static_cast<std::size_t>(Draw(static_cast<std::int32_t>(fallback.size())))]);
    }
    if (character == kBrickDoctor && !IsMulti()) co_await engine::WaitForSeconds(0.58);
    // For 1030 nothing is shown ahead of the break; the wait and the break still follow.
    if (rewardType != 1030)
        for (const BlockPtr& block : chosen) ShowSkillEffect(block->blockData.point, rewardType, character);
    if (chosen.empty()) co_return;
    co_await WaitTime(waitTime);
    if (rewardType == 1031 && S().effects)
        for (const BlockPtr& block : chosen)
            S().effects->ShowSkillBreakEffect(CellCenter(block->blockData.point), 1031, proto::BLOCK_TYPE_NONE);
    auto record = NewSkillBreak();
    if (!record) co_return;
    for (const BlockPtr& block : chosen) {
        const Point cell = block->blockData.point;
        // The fallback can pick a piece whose type is not in the list. Such a piece skips the
        // removeOnce steps and gets BreakCell alone.
        const bool listedType =
            std::find(types.begin(), types.end(), block->blockData.blockType) != types.end();
        if (removeOnce && listedType) {
            // The strip comes first, so the virus test below sees the piece without that status. A
            // piece with 3 hp that fails the test goes into BreakCell with 1.
            if (block->blockData.TopStatus().status != proto::BLOCK_STATUS_NONE) StripTopStatus(*block, cell, *record);
            if (!IsBreachableVirus(block.get())) block->blockData.hp = 1;
        }
        BreakCell(cell, *record);
    }
    FinishSkillBreak(record, rewardType, character != kBrickDoctor);
}

engine::Transform* PuxSkillManager::ShowFillUpParticle(Point cell, std::int32_t particleType) {
    return S().effects ? S().effects->ShowParticleEffect(CellCenter(cell), particleType) : nullptr;
}

// Collects pieces row by row, waits half a second, then lifts them all into one record. Rows run
// from the top down, and the lifts keep that order: an upper piece must leave first, or the lower
// one would stop beneath its old place.
engine::Task PuxSkillManager::BlockMoveToTop(proto::CharacterCode character, std::int32_t rewardType,
                                             std::int32_t num, float waitTime) {
    _listMoveToTopVirus.clear();
    // Waits a frame even for 0.
    co_await engine::WaitForSeconds(waitTime > 0.0f ? waitTime : 0.0);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    const std::int32_t width = logic->Width();
    const std::int32_t height = logic->Height();
    // Held in 64 bits so that base + num - 1 cannot overflow for a large num. With base 2, num 3
    // and height 16 the rows are 4, 3 and 2.
    const std::int64_t base =
        FindLowermostLine({proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS}, FillUpStatuses());
    // Rows base + num - 1 down to base, those on the board.
    const std::int64_t top = std::min<std::int64_t>(base + num - 1, height - 1);
    const std::int64_t bottom = std::max<std::int64_t>(base, 0);
    for (std::int64_t r = top; r >= bottom; --r) {
        const auto row = static_cast<std::int32_t>(r);
        for (std::int32_t x = 0; x < width; ++x) {
            const BlockPtr& block = logic->MainCellData.At(x, row).block;
            if (!block || !IsLiftable(*block)) continue;
            // A two-cell pill is met once in each of its cells. Comparing IDs keeps it to one
            // entry, since a second lift would move it again or repeat its particles.
            const bool chosen = std::any_of(_listMoveToTopVirus.begin(), _listMoveToTopVirus.end(),
                                            [&](const BlockPtr& b) { return b->ID == block->ID; });
            if (!chosen) _listMoveToTopVirus.push_back(block);
        }
        ShowSkillEffect({width / 2 + 1, row}, rewardType, character);
    }
    co_await engine::WaitForSeconds(0.5);
    // Fetched again because the board may have gone during the wait.
    logic = Logic();
    if (!logic) co_return;
    // All lifts happen in this one step: no fixed step runs between them.
    auto record = logic->UpdateResult().Make<PuxUpdateMoveBlock>();
    const BlockList chosen = _listMoveToTopVirus;
    for (const BlockPtr& block : chosen) LiftToTop(block, *record);
    if (!record->data.empty()) logic->UpdateResult().Add(record);
}

// Raises one piece to the cell below the first obstacle over it. A piece already in the top row
// returns before any particle or record entry.
void PuxSkillManager::LiftToTop(const BlockPtr& block, PuxUpdateMoveBlock& record) {
    PuxGameLogic* logic = Logic();
    if (!logic || !block) return;
    CellGrid& grid = logic->MainCellData;
    const std::int32_t height = grid.Height();
    const Point from = block->GetCurMainCell();
    const std::int32_t c = from.x;
    const std::int32_t y0 = from.y;
    if (!grid.Contains(from) || y0 + 1 >= height) return;
    const bool lying = block->IsHorizontalPill();
    // A cell outside the grid counts as free, so only real pieces stop the rise.
    auto occupied = [&](std::int32_t x, std::int32_t y) { return grid.Contains(x, y) && grid.At(x, y).block; };
    // The landing row. From row 3 with a piece at row 10 it becomes 9; with nothing above on a
    // board 16 high it becomes 15; with a piece at row 4 it stays 3 and nothing moves.
    std::int32_t d = y0;
    for (std::int32_t i = y0 + 1; i < height; ++i) {
        if (occupied(c, i) || (lying && occupied(c + 1, i))) {
            d = i - 1;
            break;
        }
        if (i == height - 1) d = i;
    }
    constexpr auto kAppear = static_cast<std::int32_t>(Effect_Particle_Type::SKILL_FILL_UP_APEAR);
    constexpr auto kDisappear = static_cast<std::int32_t>(Effect_Particle_Type::SKILL_FILL_UP_DISSAPEAR);
    if (block->blockData.blockType != proto::BLOCK_TYPE_PILL_TWO) {
        if (d != y0) {
            ShowFillUpParticle({c, d}, kAppear);
            logic->MoveCellData({c, d}, block, record, PuxUpdateBase::CHANGE_TYPE::MoveCell, true);
            block->SetAutoBreakCheckTimer(kFillUpBreakCheck);
        }
        ShowFillUpParticle(from, kDisappear);
        return;
    }
    // The main half is the left one of a lying pill and the upper one of an upright pill. That is
    // why the scan above tests column c + 1 only for a lying pill.
    const Point oldSecond = lying ? Point{c + 1, y0} : Point{c, y0 - 1};
    if (!grid.Contains(oldSecond)) return;
    // Copied by value, because both old cells are emptied before the new ones are written.
    const CellData mainCell = grid.At(from);
    const CellData secondCell = grid.At(oldSecond);
    // A pill not held in both its cells stays where it is.
    if (!mainCell.block || !secondCell.block) return;
    const Point newMain{c, d};
    const Point newSecond = lying ? Point{c + 1, d} : Point{c, d - 1};
    if (d != y0) {
        // An upright pill is centred between its two cells, half a cell below the main one. The
        // column never changes, so x stays.
        block->position.y = lying ? d * PuxCalc::CELL_SIZE : d * PuxCalc::CELL_SIZE - PuxCalc::CELL_SIZE_HALF;
        block->blockData.point = newMain;
        ShowFillUpParticle(newMain, kAppear);
        ShowFillUpParticle(newSecond, kAppear);
        // Both old cells must be emptied before either new one is filled. An upright pill rising
        // from rows 3 and 2 to rows 4 and 3 reuses row 3, and emptying it later would wipe the
        // moved half.
        logic->EmptyCellData(block->blockData.blockType, from);
        logic->EmptyCellData(block->blockData.blockType, oldSecond);
        // Each half's link names the row of the other: for an upright pill landing at row 9 the
        // main half links to 8 and the second to 9. Link columns stay valid as they are.
        CellData movedMain = mainCell;
        movedMain.linkData.y = newSecond.y;
        CellData movedSecond = secondCell;
        movedSecond.linkData.y = newMain.y;
        grid.At(newMain) = movedMain;
        grid.At(newSecond) = movedSecond;
        // One entry for each half, the main one with colorType1 and the second with colorType2.
        record.Add(*block, from, newMain, block->blockData.colorType1, PuxUpdateBase::CHANGE_TYPE::MoveCell);
        record.Add(*block, oldSecond, newSecond, block->blockData.colorType2, PuxUpdateBase::CHANGE_TYPE::MoveCell);
        block->SetAutoBreakCheckTimer(kFillUpBreakCheck);
    }
    ShowFillUpParticle(from, kDisappear);
    ShowFillUpParticle(oldSecond, kDisappear);
}

}  // namespace tavor
