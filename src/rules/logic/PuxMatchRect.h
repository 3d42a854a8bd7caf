#pragma once
// The runs found through one cell: a rectangle whose corners are cell
// indices, both ends included. Width 0 holds no row run, height 0 no column
// run; a side of 2.0 or more spans three cells or more.
//
// Setting a minimum or maximum keeps the opposite side where it is.
#include <array>
#include <cstddef>
#include <vector>

namespace tavor {

struct PuxMatchRect {
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;

    // The rectangle of one cell.
    static PuxMatchRect OfCell(float x, float y) { return {x, y, x, y}; }

    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    // Three cells or more along the row / the column.
    bool HasRowRun() const { return width() >= 2.0f; }
    bool HasColumnRun() const { return height() >= 2.0f; }

    friend bool operator==(const PuxMatchRect&, const PuxMatchRect&) = default;
};

// The rectangles of one match search in the order found, one per colour
// searched: a board has fewer play colours than kInPlace, so a search needs
// no heap; more go on the heap all the same.
class PuxMatchRects {
public:
    PuxMatchRects() = default;
    explicit PuxMatchRects(const PuxMatchRect& one) { Add(one); }

    void Add(const PuxMatchRect& r) {
        if (_size < kInPlace) {
            _inPlace[_size] = r;
        } else {
            _more.push_back(r);
        }
        ++_size;
    }
    std::size_t Size() const { return _size; }
    const PuxMatchRect& operator[](std::size_t i) const { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }

private:
    static constexpr std::size_t kInPlace = 12;
    std::array<PuxMatchRect, kInPlace> _inPlace{};
    std::vector<PuxMatchRect> _more;
    std::size_t _size = 0;
};

}  // namespace tavor
