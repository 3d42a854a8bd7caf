// The versus board's new lines, the guide of the coming lines and my skill
// activation.
#include <algorithm>

#include "proto/messages/MultiSkillMessages.h"
#include "versus/game/board/PuxmGameBoard.h"

namespace tavor {

namespace {

// Column 0 stands for the whole row; callers check that the grid has a width before they ask.
bool IsWallRow(const CellGrid& grid, std::int32_t y) {
    const auto& block = grid.At(0, y).block;
    return block && block->Type() == proto::BLOCK_TYPE_GIMMICK_WALL;
}

}  // namespace

void PuxmGameBoard::ActiveSkill(std::int32_t slotType) {
    const float delay = _doors && _doors->skillShotDelay ? _doors->skillShotDelay(slotType) : 0.0f;
    if (GameServerRequests* server = Services().server) server->Send(SkillActiveRequest(slotType, delay));
}

// Scans from the top row down and stops at the highest non-wall row holding a block. With 12 rows,
// walls in 11 and 10, row 9 empty and a block in row 8, wallRows is 2 and y is row 8's screen
// position. Without such a block, y keeps its default.
PuxmGameBoard::NewLineTop PuxmGameBoard::FindNewLineTop() const {
    const CellGrid& grid = gameLogic.MainCellData;
    NewLineTop top;
    if (grid.Width() <= 0) return top;
    for (std::int32_t y = grid.Height() - 1; y >= 0; --y) {
        if (IsWallRow(grid, y)) {
            ++top.wallRows;
            continue;
        }
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            if (!grid.At(x, y).block) continue;
            top.y = GetScreenPosByBorderPos(POS_TYPE::BLOCK, Point(x, y)).y;
            return top;
        }
    }
    return top;
}

void PuxmGameBoard::OnGameNewLineSig(const proto::GameNewLineSig& msg, bool isAutoRegen) {
    PuxGameBoard::OnGameNewLineSig(msg);
    if (isAutoRegen) return;
    const std::int32_t lines = NewLineCount(msg.newlines_size(), gameLogic.Width());
    const float cell = BLOCK_SIZE.y;
    const float y = FindNewLineTop().y;
    if (_doors && _doors->showBlockDownEffect) {
        // The colour stops at shade 4, but the loop below still draws an effect per line: six
        // lines give six effects in shade 4.
        const auto shade = static_cast<MultiAttackLine>(std::clamp(lines, 1, 4));
        const engine::Color color =
            _doors->multiAttackLineColor ? _doors->multiAttackLineColor(shade) : engine::Color::white();
        // With y at 300 and a cell height of 60, the first two effects sit at 270 and 210.
        for (std::int32_t j = 0; j < lines; ++j)
            _doors->showBlockDownEffect({kLineEffectX, y - 0.5f * cell - static_cast<float>(j) * cell, 0.0f}, 1.0f,
                                       color);
    }
    if (_doors && _doors->isLineColorChange && *_doors->isLineColorChange) {
        if (_doors->showLineColorChange)
            _doors->showLineColorChange(
                {kLineEffectX, y - 0.5f * cell - static_cast<float>(lines - 1) * cell, 0.0f}, 1.0f);
        *_doors->isLineColorChange = false;
    }
    if (_doors) _doors->sounds.Effect(SOUND_GAME_PUXM::Add_BlockLine);
}

void PuxmGameBoard::OnGameNewLineGuideSig(bool isWin) {
    const CellGrid& grid = gameLogic.MainCellData;
    std::int32_t count = 0;
    if (grid.Width() > 0) {
        // Counts only the unbroken run of walls from the top, and at most height - 1 of them.
        for (std::int32_t y = grid.Height() - 1; y >= 0 && count < grid.Height() - 1 && IsWallRow(grid, y); --y)
            ++count;
    }
    if (_doors && _doors->showBlockDownGuideEffect)
        _doors->showBlockDownGuideEffect({kLineEffectX, kGuideTopY - BLOCK_SIZE.y * static_cast<float>(count), 0.0f},
                                        1.0f, isWin);
}

}  // namespace tavor
