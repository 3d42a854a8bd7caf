#pragma once
// One cell of a board grid, one edge slot of an edge grid, and the 2-D
// grids that hold them, indexed [x, y].
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/containers/Point.h"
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
//
// Generation: a number that rises whenever the grid may have changed (every
// mutable access, every assignment to the grid) and never returns to an
// earlier value, so that a result worked out from the cells holds while the
// generation it was worked out at does.
template <class T>
class BoardGrid {
public:
    BoardGrid() = default;
    BoardGrid(std::int32_t width, std::int32_t height)
        : _width(width > 0 ? width : 0), _height(height > 0 ? height : 0),
          _cells(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)) {}
    BoardGrid(const BoardGrid&) = default;
    BoardGrid(BoardGrid&& other) noexcept
        : _width(other._width), _height(other._height), _cells(std::move(other._cells)),
          _generation(other._generation) {
        ++other._generation;
    }
    BoardGrid& operator=(const BoardGrid& other) {
        const std::uint64_t next = Successor(other);
        _width = other._width;
        _height = other._height;
        _cells = other._cells;
        _generation = next;
        return *this;
    }
    BoardGrid& operator=(BoardGrid&& other) noexcept {
        const std::uint64_t next = Successor(other);
        _width = other._width;
        _height = other._height;
        _cells = std::move(other._cells);
        _generation = next;
        ++other._generation;
        return *this;
    }

    std::uint64_t Generation() const { return _generation; }

    std::int32_t Width() const { return _width; }
    std::int32_t Height() const { return _height; }
    bool Empty() const { return _cells.empty(); }
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    bool Contains(Point p) const { return Contains(p.x, p.y); }

    // Callers check Contains first. A mutable access counts as a change.
    T& At(std::int32_t x, std::int32_t y) {
        ++_generation;
        return _cells[Index(x, y)];
    }
    const T& At(std::int32_t x, std::int32_t y) const { return _cells[Index(x, y)]; }
    T& At(Point p) { return At(p.x, p.y); }
    const T& At(Point p) const { return At(p.x, p.y); }

private:
    std::uint64_t Successor(const BoardGrid& other) const {
        return (_generation > other._generation ? _generation : other._generation) + 1;
    }
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) + static_cast<std::size_t>(y);
    }

    std::int32_t _width = 0;
    std::int32_t _height = 0;
    std::vector<T> _cells;
    std::uint64_t _generation = 0;
};

using CellGrid = BoardGrid<CellData>;
using EdgeGrid = BoardGrid<EdgeData>;

}  // namespace tavor
