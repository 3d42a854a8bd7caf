#pragma once
// Conversions between board positions (1/1000 cell) and cells. A cell's
// centre is cell * CELL_SIZE; a position belongs to the cell whose centre is
// nearest, halves rounding up: floor((p + 500) / 1000).
#include <cstdint>

#include "foundation/containers/Point.h"

namespace tavor {

class PuxCalc {
public:
    static constexpr std::int32_t CELL_SIZE = 1000;
    static constexpr std::int32_t CELL_SIZE_HALF = 500;

    static std::int32_t GetCellX(std::int32_t pos) {
        // Near the board the single-precision quotient of the wide form never
        // rounds across a whole number (|pos + 500| stays below 2^24), so
        // integer floor division gives the same cell without the float
        // round trip.
        if (pos > -kExactRange && pos < kExactRange) {
            const std::int32_t n = pos + CELL_SIZE_HALF;
            return (n >= 0 ? n : n - (CELL_SIZE - 1)) / CELL_SIZE;
        }
        return GetCellXWide(pos);
    }
    static std::int32_t GetCellY(std::int32_t pos) { return GetCellX(pos); }
    static Point GetCell(Point pos) { return {GetCellX(pos.x), GetCellY(pos.y)}; }

    static std::int32_t GetPositionX(std::int32_t cell);
    static std::int32_t GetPositionY(std::int32_t cell) { return GetPositionX(cell); }
    static Point GetPosition(Point cell) { return {GetPositionX(cell.x), GetPositionY(cell.y)}; }

    // The drawn size of an object spanning `count` cells, two units short so
    // that neighbours never touch.
    static std::int32_t GetCellObjSize(std::int32_t count);

    // Positions strictly inside ±kExactRange take the integer path.
    static constexpr std::int32_t kExactRange = 1 << 23;
    // The cell by the single-precision formula, for any position.
    static std::int32_t GetCellXWide(std::int32_t pos);
};

}  // namespace tavor
