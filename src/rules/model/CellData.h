#pragma once
// One cell of a board grid, one edge slot of an edge grid, and the 2-D
// grids that hold them, indexed [x, y].
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Point.h"
#include "rules/RulesProto.h"

namespace tavor {

class PuxGameBlock;
class PuxGameEdge;

struct CellData {
    // The block registered here; none when the cell is empty.
    std::shared_ptr<PuxGameBlock> block;
    // 1 or 2: which half of a pill lies here; 1 for any other block.
    std::int32_t myData = 1;
    // The other half of a pill, or the main cell of any other block.
    Point linkData;
    proto::ColorType color = proto::COLOR_TYPE_NONE;
};

struct EdgeData {
    std::shared_ptr<PuxGameEdge> edge;
};

// A width × height grid. A default grid has no cells (the board has no
// stage yet); every access outside it is refused by the callers' bounds
// checks through Contains.
template <class T>
class BoardGrid {
public:
    BoardGrid() = default;
    BoardGrid(std::int32_t width, std::int32_t height)
        : _width(width > 0 ? width : 0), _height(height > 0 ? height : 0),
          _cells(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)) {}

    std::int32_t Width() const { return _width; }
    std::int32_t Height() const { return _height; }
    bool Empty() const { return _cells.empty(); }
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    bool Contains(Point p) const { return Contains(p.x, p.y); }

    // Callers check Contains first.
    T& At(std::int32_t x, std::int32_t y) { return _cells[Index(x, y)]; }
    const T& At(std::int32_t x, std::int32_t y) const { return _cells[Index(x, y)]; }
    T& At(Point p) { return At(p.x, p.y); }
    const T& At(Point p) const { return At(p.x, p.y); }

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) + static_cast<std::size_t>(y);
    }

    std::int32_t _width = 0;
    std::int32_t _height = 0;
    std::vector<T> _cells;
};

using CellGrid = BoardGrid<CellData>;
using EdgeGrid = BoardGrid<EdgeData>;

}  // namespace tavor
