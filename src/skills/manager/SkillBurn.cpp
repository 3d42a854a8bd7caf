// Burning skills: lines and areas telegraphed, set on fire, then broken
// with OnBreakBlocks. Every task resets the new-line count when it starts
// and keeps its effects (telegraphs and burning ones) on their rows with
// the one effect watcher, which its break step disposes.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "board/game/PuxGameBoard.h"
#include "engine/animation/Tweens.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

namespace {

// Each skill task here picks its cells, shows its telegraph and ends in BurnAndBreak, which lights
// the pieces, waits and breaks them. Row and column tasks go through BurnCellsAndBreak, which
// looks the blocks up only after the telegraph pause; the L and area tasks collect their blocks
// themselves and call BurnAndBreak directly. The effect list is shared with the watcher, so
// effects added after the watcher started are followed as well. This cell width is what SpanOffset
// uses to centre an effect over several cells.
constexpr float kCell = PuxGameBoard::BLOCK_SIZE.x;

// Half the extra width of an effect drawn over num cells.
float SpanOffset(std::int32_t num) { return num > 1 ? kCell * static_cast<float>(num - 1) / 2.0f : 0.0f; }

// Keeps first-seen order and drops repeats, so the area burn can offer the same column or row once
// per cell.
void AddIndexOnce(std::vector<std::int32_t>& list, std::int32_t value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

// Counting starts from 0, which fits only because the tasks call MultiRegenLine(0) before they get
// here. The list is held by shared pointer, so it outlives the task that made it for as long as
// the watcher needs it.
void PuxSkillManager::WatchBurnEffects(std::shared_ptr<EffectList> effects) {
    engine::Ref<PuxSkillManager> self(this);
    // Lives on the heap because the lambda is not mutable: it may change what the pointer refers
    // to, but not a captured integer, and the value has to last from one tick to the next.
    auto prevLine = std::make_shared<std::int32_t>(0);
    SkillEffectPosCheck([self, effects = std::move(effects), prevLine](std::int32_t value) {
        if (PuxSkillManager* m = self.Get()) m->FollowNewLines(*effects, *prevLine, value);
    });
}

// The lists come as shared pointers taken by value, so the coroutine keeps them alive through the
// wait. The blocks are the ones chosen before it; their state and cells are read again when
// OnBreakBlocks runs.
engine::Task PuxSkillManager::BurnAndBreak(std::shared_ptr<const BlockList> breakBlocks,
                                           std::shared_ptr<const std::vector<Point>> breakPoints,
                                           std::shared_ptr<EffectList> effects, std::int32_t rewardType,
                                           bool removeOnce, float waitTime) {
    OnBurningEffect(*breakBlocks, *breakPoints, removeOnce, rewardType, *effects);
    co_await WaitTime(waitTime);
    OnBreakBlocks(*breakBlocks, *breakPoints, rewardType, removeOnce, false);
    // Whatever watcher is current: a later skill may have replaced ours.
    DisposeEffectMove();
}

// The cells must lie on the board, as they are looked up without a bounds test. Empty cells add no
// block but stay in the point list, and a block found through two cells is listed twice.
engine::Task PuxSkillManager::BurnCellsAndBreak(std::vector<Point> cells, std::shared_ptr<EffectList> effects,
                                                std::int32_t rewardType, bool removeOnce, float waitTime) {
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    auto blocks = std::make_shared<BlockList>();
    for (const Point cell : cells)
        if (const BlockPtr& block = logic->MainCellData.At(cell.x, cell.y).block) blocks->push_back(block);
    // The block list is complete by now, so cells can be moved into the point list that decides
    // which pill halves break.
    co_await BurnAndBreak(blocks, std::make_shared<const std::vector<Point>>(std::move(cells)), std::move(effects),
                          rewardType, removeOnce, waitTime);
}

// Has no pause of its own between telegraph and fire: the rows are chosen, marked and lit in one
// go, and only waitTime separates the flames from the break. If no row is chosen the lists stay
// empty and no break is recorded.
engine::Task PuxSkillManager::BreakRandomAdjacentHLine(proto::CharacterCode character, std::int32_t rewardType,
                                                       std::int32_t num, bool removeOnce, float waitTime) {
    MultiRegenLine(0);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    const std::int32_t width = logic->Width();
    std::vector<Point> cells;
    auto effects = std::make_shared<EffectList>();
    for (const std::int32_t row : ChooseAdjacentHLines(num)) {
        // A pill lying along the row is met in both its cells.
        for (std::int32_t x = 0; x < width; ++x) cells.push_back({x, row});
        // One effect per row, placed at the middle column; a width of 8 gives column 4.
        if (engine::Transform* effect = ShowSkillEffect({width / 2, row}, rewardType, character))
            effects->emplace_back(effect);
    }
    WatchBurnEffects(effects);
    co_await BurnCellsAndBreak(std::move(cells), effects, rewardType, removeOnce, waitTime);
}

// Rows are fixed before the first pause, but the blocks in them are looked up after the second, so
// what burns is whatever occupies those rows by then.
engine::Task PuxSkillManager::BreakBurnLowerHLine(proto::CharacterCode character, std::int32_t rewardType,
                                                  std::int32_t num, bool removeOnce, float waitTime) {
    MultiRegenLine(0);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    const std::int32_t width = logic->Width();
    const std::int32_t height = logic->Height();
    std::vector<std::int32_t> rows;
    // A negative result leaves rows empty; the pauses and the sound still run, but nothing is
    // broken. Otherwise the rows count up and stop at the board's height: first row 14, num 3 and
    // height 16 give rows 14 and 15.
    const std::int32_t first = FindLowerMostLine(false, false);
    if (first >= 0)
        for (std::int32_t row = first; row < height && static_cast<std::int32_t>(rows.size()) < num; ++row)
            rows.push_back(row);
    if (!IsMulti()) co_await engine::WaitForSeconds(0.75);
    auto effects = std::make_shared<EffectList>();
    for (const std::int32_t row : rows)
        if (engine::Transform* effect = ShowSkillEffect({width / 2, row}, rewardType, character))
            effects->emplace_back(effect);
    WatchBurnEffects(effects);
    // Fetched again because the task may have been suspended since the first check; the old
    // pointer is not reused here.
    if (PuxGameLogic* l = Logic())
        l->Sound().PlaySound(SOUND_GAME_PUX::Skill_FireQuillo_Break, SOUND_DATA_TYPE::EffectSingle,
                             SOUND_PLAY_TYPE::Once);
    co_await engine::WaitForSeconds(IsMulti() ? 0.15 : 0.4);
    // The rows as listed: new lines that came meanwhile do not move them.
    std::vector<Point> cells;
    for (const std::int32_t row : rows)
        for (std::int32_t x = 0; x < width; ++x) cells.push_back({x, row});
    co_await BurnCellsAndBreak(std::move(cells), effects, rewardType, removeOnce, waitTime);
}

// Burns whole columns. They are drawn before the pause, while their blocks are looked up once the
// telegraph has been shown.
engine::Task PuxSkillManager::BreakBurnRandomVLines(proto::CharacterCode character, std::int32_t rewardType,
                                                    std::int32_t num, bool removeOnce, float waitTime) {
    MultiRegenLine(0);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    const std::int32_t height = logic->Height();
    const std::vector<std::int32_t> columns = DrawBreakColumns(num);
    auto effects = std::make_shared<EffectList>();
    // Started while the list is still empty, so lines arriving during the pause are already
    // counted when the effects appear and do not shift them afterwards.
    WatchBurnEffects(effects);
    if (!IsMulti()) co_await engine::WaitForSeconds(0.75);
    for (const std::int32_t x : columns)
        if (engine::Transform* effect = ShowSkillEffect({x, height / 2}, rewardType, character))
            effects->emplace_back(effect);
    if (PuxGameLogic* l = Logic())
        l->Sound().PlaySound(SOUND_GAME_PUX::Skill_FireBrisa_Break, SOUND_DATA_TYPE::EffectSingle,
                             SOUND_PLAY_TYPE::Once);
    // With IsMulti neither pause is taken, so the telegraph and the flames start together.
    if (!IsMulti()) co_await engine::WaitForSeconds(0.4);
    std::vector<Point> cells;
    for (const std::int32_t x : columns)
        for (std::int32_t y = 0; y < height; ++y) cells.push_back({x, y});
    co_await BurnCellsAndBreak(std::move(cells), effects, rewardType, removeOnce, waitTime);
}

// Burns num rows and num columns that meet in a corner at the lowest column and row found. The
// board is examined after the first pause, so the choice fits its state at that moment.
engine::Task PuxSkillManager::BreakBurnBigLLine(proto::CharacterCode character, std::int32_t rewardType,
                                                std::int32_t num, bool removeOnce, float waitTime) {
    MultiRegenLine(0);
    if (!IsMulti()) co_await engine::WaitForSeconds(0.75);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    const std::int32_t width = logic->Width();
    const std::int32_t height = logic->Height();
    const std::int32_t x0 = FindLowerMostLine(false, true);
    const std::int32_t y0 = FindLowerMostLine(false, false);
    // Both arms are needed. Leaving here is harmless to the effects, as neither a telegraph nor a
    // watcher has been started yet.
    if (x0 < 0 || y0 < 0) co_return;
    std::vector<std::int32_t> columns;
    std::vector<std::int32_t> rows;
    // Each arm is cut at the board edge: x0 6, num 3 and width 8 give columns 6 and 7.
    for (std::int32_t i = 0; i < num && x0 + i < width; ++i) columns.push_back(x0 + i);
    for (std::int32_t i = 0; i < num && y0 + i < height; ++i) rows.push_back(y0 + i);
    auto blocks = std::make_shared<BlockList>();
    auto points = std::make_shared<std::vector<Point>>();
    // The arms overlap at the corner and a pill can fill two cells, so points and blocks are each
    // kept unique; a repeated block would be broken again by OnBreakBlocks. One row and one column
    // on an 8 by 16 board give 8 + 16 - 1 = 23 points.
    auto add = [&](Point cell) {
        if (std::find(points->begin(), points->end(), cell) == points->end()) points->push_back(cell);
        const BlockPtr& block = logic->MainCellData.At(cell.x, cell.y).block;
        if (block && std::find(blocks->begin(), blocks->end(), block) == blocks->end()) blocks->push_back(block);
    };
    for (const std::int32_t y : rows)
        for (std::int32_t x = width - 1; x >= 0; --x) add({x, y});
    for (const std::int32_t x : columns)
        for (std::int32_t y = height - 1; y >= 0; --y) add({x, y});
    auto effects = std::make_shared<EffectList>();
    WatchBurnEffects(effects);
    if (S().effects) {
        const auto n = static_cast<float>(num);
        // Centres of the first column and the first row. The offset moves each to the middle of
        // its arm: half a cell for num 2, one full cell for num 3, nothing for num 1.
        const engine::Vector2 column = CellCenter({x0, height / 2});
        const engine::Vector2 row = CellCenter({width / 2, y0});
        const struct {
            engine::Vector2 at;
            EFFECT_PARAM_BIGLLINE variant;
            bool sound;
        } lines[] = {{{column.x + SpanOffset(num), column.y}, EFFECT_PARAM_BIGLLINE::FIRE_VERTICAL, true},
                     {{row.x, row.y + SpanOffset(num)}, EFFECT_PARAM_BIGLLINE::FIRE_HORIZONTAL, false}};
        // Only the vertical entry asks for sound, so the pair does not play it twice.
        for (const auto& line : lines) {
            engine::Transform* effect = S().effects->ShowSkillEffect(
                line.at, rewardType, character, n, static_cast<std::int32_t>(line.variant), line.sound);
            if (!effect) continue;
            effect->localScale = {n, n, 1.0f};
            effects->emplace_back(effect);
        }
    }
    co_await engine::WaitForSeconds(IsMulti() ? 0.15 : 0.4);
    // The blocks collected before the pause are passed on as they are, without another look at the
    // grid.
    co_await BurnAndBreak(blocks, points, effects, rewardType, removeOnce, waitTime);
}

// The targets are worked out first and passed by value, so the burn does not depend on
// functionInfo during its waits. A null info ends the task before the new-line count is reset.
engine::Task PuxSkillManager::BreakBurnRandomArea(std::shared_ptr<const PuxSkillFunctionInfo> functionInfo,
                                                  std::int32_t rewardType, std::int32_t num, bool removeOnce,
                                                  float waitTime) {
    if (!functionInfo) co_return;
    co_await BreakBurnRandomArea(BurnAreaTargetsOf(*functionInfo), rewardType, num, removeOnce, waitTime);
}

// Burns a square of num by num cells grown from one random target. Targets are sought in three
// steps: breakable pieces of the first kind, then those FindBlocks returns for the same kind, then
// breakable ones of the second kind. With none at all the task ends without a burn.
engine::Task PuxSkillManager::BreakBurnRandomArea(BurnAreaTargets targets, std::int32_t rewardType,
                                                  std::int32_t num, bool removeOnce, float waitTime) {
    MultiRegenLine(0);
    if (!IsMulti()) co_await engine::WaitForSeconds(1.8);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    const std::int32_t width = logic->Width();
    const std::int32_t height = logic->Height();
    auto drawFrom = [this](const BlockList& list) -> BlockPtr {
        if (list.empty()) return nullptr;
        return list[static_cast<std::size_t>(Draw(static_cast<std::int32_t>(list.size())))];
    };
    auto secondTier = [&] { return drawFrom(FindBreakableBlocks(&targets.secondTypes, targets.secondStatuses)); };
    BlockList first = FindBreakableBlocks(&targets.firstTypes, targets.firstStatuses);
    if (first.empty()) first = FindBlocks(&targets.firstTypes, targets.firstStatuses);
    BlockPtr target = first.empty() ? secondTier() : drawFrom(first);

    std::vector<std::int32_t> columns;
    std::vector<std::int32_t> rows;
    auto blocks = std::make_shared<BlockList>();
    auto points = std::make_shared<std::vector<Point>>();
    // Puts the target first in all four lists, which lets the cell loop skip it and the effect
    // test look at the front block.
    auto startWith = [&](const BlockPtr& block) {
        columns = {block->blockData.point.x};
        rows = {block->blockData.point.y};
        *blocks = {block};
        *points = {block->blockData.point};
    };
    if (target) startWith(target);
    auto effects = std::make_shared<EffectList>();
    WatchBurnEffects(effects);
    if (!target) {
        DisposeEffectMove();
        co_return;
    }
    Point p = target->blockData.point;
    const CellGrid& grid = logic->MainCellData;
    // Contains has to come first, because At must not be asked about a cell outside the grid.
    if (!grid.Contains(p) || grid.At(p.x, p.y).block != target) {
        // The recorded cell no longer holds the target: a second-tier piece
        // takes its place, itself included in the burn.
        columns.clear(), rows.clear(), blocks->clear(), points->clear();
        if (BlockPtr other = secondTier()) {
            p = other->blockData.point;
            startWith(other);
        }
    }
    // Versus wall lines at the top are left out (only the target may lie
    // among them).
    const std::int64_t usableHeight = IsMulti() ? static_cast<std::int64_t>(height) - RegenLineGimmickWall() : height;
    // The square grows toward higher indices unless it would cross the edge, and then toward lower
    // ones. With width 8 and num 3, a target at x 5 covers 5, 6, 7, while one at x 6 covers 6, 5,
    // 4.
    const std::int64_t dx = static_cast<std::int64_t>(p.x) + num > width ? -1 : 1;
    const std::int64_t dy = static_cast<std::int64_t>(p.y) + num > usableHeight ? -1 : 1;
    for (std::int64_t i = 0; i < num; ++i) {
        const std::int64_t x = p.x + i * dx;
        if (x < 0 || x >= width) break;
        for (std::int64_t j = 0; j < num; ++j) {
            const std::int64_t y = p.y + j * dy;
            // A target among the wall lines fails this at j = 0 in each column, so it burns alone.
            if (y < 0 || y >= usableHeight || y >= height) break;
            const Point cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (cell == p) continue;
            AddIndexOnce(columns, cell.x);
            AddIndexOnce(rows, cell.y);
            if (std::find(points->begin(), points->end(), cell) == points->end()) points->push_back(cell);
            // The block may be null for an empty cell; both OnBurningEffect and OnBreakBlocks skip
            // such entries.
            blocks->push_back(grid.At(cell.x, cell.y).block);
        }
    }
    // Happens when the target was lost, no second-tier piece replaced it and the square added no
    // cell, as with num 1. The watcher has to be stopped here because BurnAndBreak, which normally
    // does it, is not reached.
    if (blocks->empty()) {
        DisposeEffectMove();
        co_return;
    }
    // The front entry can be null if the lost target was not replaced and the first neighbouring
    // cell is empty. The ball, its half second and the smoke are then left out, but the burn still
    // runs.
    if (blocks->front() && S().effects && !columns.empty()) {
        // The smallest column and row give the same corner whichever way the square grew. For
        // columns 6, 5, 4 the corner is column 4, and the offset of one cell puts the effect over
        // column 5.
        const engine::Vector2 corner =
            CellCenter({*std::min_element(columns.begin(), columns.end()), *std::min_element(rows.begin(), rows.end())});
        const engine::Vector2 at{corner.x + SpanOffset(num), corner.y + SpanOffset(num)};
        engine::Vector3 scale = SCALE_AREA_1X1;
        if (num > 1) {
            // Adds a quarter per cell to x and y: 0.5 for num 2, 0.75 for num 3. A single cell
            // keeps the base scale.
            const float grow = static_cast<float>(num) * 0.25f;
            scale = {scale.x + grow, scale.y + grow, scale.z + 1.0f};
        }
        const bool multi = IsMulti();
        if (engine::Transform* ball = S().effects->ShowSkillEffect(
                at, rewardType, targets.character, scale.x,
                static_cast<std::int32_t>(EFFECT_PARAM_BURN_RANDOM_AREA::FIRE_BALL), multi)) {
            ball->localScale = scale;
            const float z = ball->position().z;
            // The start x is fixed, while the start height is relative to the goal. z is kept
            // throughout the flight.
            ball->SetPosition({POSITION_START.x, at.y + POSITION_START.y, z});
            engine::Tweens::Move(*ball, {at.x, at.y, z}, 0.5)->SetEase(engine::Ease::Linear);
            effects->emplace_back(ball);
        }
        // As long as the ball's flight, so the smoke appears when it lands.
        co_await engine::WaitForSeconds(0.5);
        if (engine::Transform* smoke = S().effects->ShowSkillEffect(
                at, rewardType, targets.character, scale.x,
                static_cast<std::int32_t>(EFFECT_PARAM_BURN_RANDOM_AREA::FIRE_SMOKE), false)) {
            smoke->localScale = scale;
            effects->emplace_back(smoke);
        }
    }
    co_await BurnAndBreak(blocks, points, effects, rewardType, removeOnce, waitTime);
}

}  // namespace tavor
