#pragma once
// One board as text, so that a board and its mirror can be compared: one
// line per row from the top row down, one token per cell separated by a
// space: "." for an empty cell, else the kind ("V" a virus, "P" a pill
// half, else the block type's number) followed by the cell's colour number.
// A pill half is "P" whether the engine holds it as one cell or two: the
// mirror keeps the type it was told, the board turns a lone half into a
// one-cell pill.
//
// A plain value; any thread.
#include <cstdint>
#include <string>
#include <vector>

#include "Common.pb.h"

namespace tavor {

class VersusCellText {
public:
    VersusCellText(std::int32_t width, std::int32_t height);
    // A cell outside the board is ignored; NONE empties the cell.
    void Set(std::int32_t x, std::int32_t y, com::ostrum::brisa::kvend::common::model::protocol::BlockType type,
             com::ostrum::brisa::kvend::common::model::protocol::ColorType color);
    std::string Text() const;

private:
    std::int32_t _width;
    std::int32_t _height;
    std::vector<std::string> _cells;
};

class PuxmGameBoardMiniMap;

// The mini-map's cell model as text (empty before its game ready).
std::string MiniMapCellText(const PuxmGameBoardMiniMap& miniMap);

}  // namespace tavor
