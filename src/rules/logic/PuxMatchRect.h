#pragma once
// The runs found through one cell: a rectangle whose corners are cell
// indices, both ends included. Width 0 holds no row run, height 0 no column
// run; a side of 2.0 or more spans three cells or more.
//
// Setting a minimum or maximum keeps the opposite side where it is.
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

}  // namespace tavor
