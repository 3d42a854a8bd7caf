/*
 * Keeps a board as one flat array of text tokens, which Set overwrites one at a time and Text
 * joins into lines. MiniMapCellText fills such a grid from the mini-map's cells.
 */
#include "versus/game/board/VersusCellText.h"

#include <algorithm>

#include "versus/game/board/PuxmGameBoardMiniMap.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// Negative sizes count as zero, which gives an empty grid on which Set does nothing.
VersusCellText::VersusCellText(std::int32_t width, std::int32_t height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _cells(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), ".") {}

void VersusCellText::Set(std::int32_t x, std::int32_t y, proto::BlockType type, proto::ColorType color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Row y starts at y * width: with width 7, cell (2, 3) has index 23.
    std::string& cell = _cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
    if (type == proto::BLOCK_TYPE_NONE) {
        cell = ".";
        return;
    }
    std::string kind;
    switch (type) {
        case proto::BLOCK_TYPE_VIRUS: kind = "V"; break;
        case proto::BLOCK_TYPE_PILL_ONE:
        case proto::BLOCK_TYPE_PILL_TWO: kind = "P"; break;
        default: kind = std::to_string(static_cast<int>(type)); break;
    }
    cell = kind + std::to_string(static_cast<int>(color));
}

std::string VersusCellText::Text() const {
    std::string out;
    // Row 0 is the bottom row, so the loop runs backwards to write the top row first.
    for (std::int32_t y = _height - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < _width; ++x) {
            if (x > 0) out += ' ';
            out += _cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
        }
        out += '\n';
    }
    return out;
}

std::string MiniMapCellText(const PuxmGameBoardMiniMap& miniMap) {
    VersusCellText text(miniMap.GetMapWidth(), miniMap.GetMapHeight());
    for (int x = 0; x < miniMap.GetMapWidth(); ++x) {
        for (int y = 0; y < miniMap.GetMapHeight(); ++y) {
            // A cell without a block keeps the "." from the constructor.
            if (const MiniMapBlock* cell = miniMap.BlockAt(x, y))
                text.Set(x, y, cell->blockInfo.blocktype(), cell->blockInfo.colortype1());
        }
    }
    // A zero width with a positive height would otherwise give one bare newline per row.
    return miniMap.GetMapWidth() > 0 ? text.Text() : std::string();
}

}  // namespace tavor
