/*
 * Picks a resting place for the next pill by trying each one the board allows and keeping the
 * highest score. ChooseMove asks Placements for the candidates, which carry both the move to make
 * and the cells where the halves end up, and gives each to a PlacementScore. The scorer reads the
 * board as if the pill already lay there, though the grid itself is never changed. Rows count from
 * the entry, so a larger y lies deeper in the board. The order in which Placements builds its list
 * decides ties.
 */
#include "PillPlacer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/containers/Point.h"

namespace tavor::play {
namespace {

bool IsStanding(proto::RotationType rot) {
    return rot == proto::ROTATION_TYPE_90 || rot == proto::ROTATION_TYPE_270;
}

// Only the first `halves` entries of cells and colors count. cells[0] is the main half, and on a
// standing pill cells[1] lies one row nearer the entry.
struct Placement {
    PlayMove move;
    Point cells[2];
    proto::ColorType colors[2] = {proto::COLOR_TYPE_NONE, proto::COLOR_TYPE_NONE};
    std::int32_t halves = 1;
};

// Keeps references to the board and the placement, so it must not outlive either; ChooseMove uses
// it up within one expression.
class PlacementScore {
public:
    PlacementScore(const PuxGameLogic& logic, const Placement& p) : _logic(logic), _p(p) {}

    std::int64_t Score() const {
        std::vector<Point> matched;
        for (std::int32_t h = 0; h < _p.halves; ++h) {
            AddRun(_p.cells[h], _p.colors[h], Point(1, 0), matched);
            AddRun(_p.cells[h], _p.colors[h], Point(0, 1), matched);
        }
        std::int64_t score = 0;
        if (!matched.empty()) {
            std::int64_t viruses = 0;
            for (const Point q : matched) viruses += IsVirusAt(q) ? 1 : 0;
            // A run of four with two viruses gives 100000 + 20000 + 400 = 120400. Neighbours adds
            // at most 180 a half, so without the entry penalties below any run beats any placement
            // that completes none.
            score = 100000 + viruses * 10000 + static_cast<std::int64_t>(matched.size()) * 100;
        } else {
            for (std::int32_t h = 0; h < _p.halves; ++h) score += Neighbours(h);
        }
        // A half that stays (is not broken at once) near the entry narrows
        // the way in for every later pill of its column.
        std::int32_t lowest = _p.cells[0].y;
        for (std::int32_t h = 0; h < _p.halves; ++h) {
            const Point c = _p.cells[h];
            lowest = std::min(lowest, c.y);
            if (std::find(matched.begin(), matched.end(), c) != matched.end()) continue;
            // The penalties add up over the halves: an unmatched standing pill in rows 1 and 0
            // loses 1200000, more than a completed run earns.
            if (c.y == 0) score -= 1000000;
            if (c.y == 1) score -= 200000;
        }
        // A small tie-breaker, taken from the half nearest the entry: a flat pill at row 9 gains
        // 27, a standing one in rows 9 and 8 gains 24.
        score += 3 * lowest;
        return score;
    }

private:
    static bool Same(proto::ColorType a, proto::ColorType b) {
        if (a == proto::COLOR_TYPE_NONE || b == proto::COLOR_TYPE_NONE) return false;
        return a == b || a == proto::COLOR_TYPE_RAINBOW || b == proto::COLOR_TYPE_RAINBOW;
    }

    // The colour a cell would show with the pill at rest.
    proto::ColorType ColorAt(Point q) const {
        // The halves come first because the grid does not hold the pill yet; without this a run
        // could not pass through the other half.
        for (std::int32_t h = 0; h < _p.halves; ++h) {
            if (q == _p.cells[h]) return _p.colors[h];
        }
        const CellGrid& grid = _logic.MainCellData;
        if (!grid.Contains(q) || !grid.At(q).block) return proto::COLOR_TYPE_NONE;
        return grid.At(q).color;
    }

    bool IsVirusAt(Point q) const {
        const CellGrid& grid = _logic.MainCellData;
        return grid.Contains(q) && grid.At(q).block && PuxGameLogic::IsVirusBlock(grid.At(q).block->Type());
    }

    // The run through `from` along `step`, added when it is three or longer.
    void AddRun(Point from, proto::ColorType color, Point step, std::vector<Point>& matched) const {
        std::vector<Point> run{from};
        for (const std::int32_t sign : {-1, 1}) {
            const Point d(step.x * sign, step.y * sign);
            // Cells are compared with the half's own colour, not with the cell before. The walk
            // ends at the board's edge or an empty cell, since ColorAt gives COLOR_TYPE_NONE there
            // and Same refuses it.
            for (Point q = from + d; Same(ColorAt(q), color); q = q + d) run.push_back(q);
        }
        if (run.size() < 3) return;
        for (const Point q : run) {
            // Two halves of one colour can find the same run twice, and a row and a column can
            // cross; each cell must count once.
            if (std::find(matched.begin(), matched.end(), q) == matched.end()) matched.push_back(q);
        }
    }

    std::int64_t Neighbours(std::int32_t h) const {
        std::int64_t score = 0;
        const Point at = _p.cells[h];
        for (const Point d : {Point(1, 0), Point(-1, 0), Point(0, 1), Point(0, -1)}) {
            const Point q = at + d;
            // The pill's own other half would otherwise earn points for lying beside its partner.
            if (_p.halves == 2 && q == _p.cells[1 - h]) continue;
            const proto::ColorType c = ColorAt(q);
            if (IsVirusAt(q)) {
                score += Same(c, _p.colors[h]) ? 60 : -15;
            } else if (Same(c, _p.colors[h])) {
                score += 20;
            }
        }
        return score;
    }

    const PuxGameLogic& _logic;
    const Placement& _p;
};

std::vector<Placement> Placements(const PuxGameLogic& logic, const PuxGameBlock& pill) {
    const std::int32_t w = logic.Width();
    const std::int32_t h = logic.Height();
    // First row from the entry that a block cannot pass (h when none).
    auto stackTop = [&](std::int32_t x) {
        std::int32_t y = 0;
        while (y < h && logic.IsEnableDropCell(x, y)) ++y;
        return y;
    };
    const bool two = pill.Type() == proto::BLOCK_TYPE_PILL_TWO;
    const auto c1 = pill.blockData.colorType1;
    const auto c2 = pill.blockData.colorType2;
    std::vector<Placement> out;
    const proto::RotationType rotations[4] = {proto::ROTATION_TYPE_0, proto::ROTATION_TYPE_90,
                                              proto::ROTATION_TYPE_180, proto::ROTATION_TYPE_270};
    for (std::int32_t x = 0; x < w; ++x) {
        for (const proto::RotationType rot : rotations) {
            if (!two && rot != proto::ROTATION_TYPE_0) continue;
            Placement p;
            p.move = PlayMove{x, 0, rot};
            const bool first = rot == proto::ROTATION_TYPE_0 || rot == proto::ROTATION_TYPE_90;
            p.colors[0] = first ? c1 : c2;
            p.colors[1] = first ? c2 : c1;
            if (!two) {
                const std::int32_t top = stackTop(x);
                if (top < 1) continue;
                p.cells[0] = Point(x, top - 1);
            } else if (!IsStanding(rot)) {
                if (x + 1 >= w) continue;
                // A flat pill stops on the higher of the two stacks: with 7 and 5 free rows both
                // halves rest in row 4.
                const std::int32_t top = std::min(stackTop(x), stackTop(x + 1));
                if (top < 1) continue;
                p.halves = 2;
                p.cells[0] = Point(x, top - 1);
                p.cells[1] = Point(x + 1, top - 1);
            } else {
                const std::int32_t top = stackTop(x);
                if (top < 2) continue;
                p.halves = 2;
                p.cells[0] = Point(x, top - 1);
                p.cells[1] = Point(x, top - 2);
                // The main half is let go in row 1 so that the other half has row 0.
                p.move.row = 1;
            }
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace

std::optional<PlayMove> ChooseMove(const PuxGameLogic& logic, const PuxGameBlock& pill) {
    std::optional<PlayMove> best;
    std::int64_t bestScore = std::numeric_limits<std::int64_t>::min();
    for (const Placement& p : Placements(logic, pill)) {
        const std::int64_t score = PlacementScore(logic, p).Score();
        // Strictly greater, so the first of equal scores stays. Starting from the smallest int64
        // lets even a heavily penalised placement win when nothing better fits.
        if (score > bestScore) {
            bestScore = score;
            best = p.move;
        }
    }
    return best;
}

}  // namespace tavor::play
