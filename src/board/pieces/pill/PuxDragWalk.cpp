/*
 * Works out where a dragged block may really go when the player asks for a place. GetEnablePos
 * clamps the wish to the board, then GetEnableCellPos walks there in short steps from the block's
 * position, testing the shape at each sample and asking CheckCell for a slide beside an obstacle.
 * The hold against an obstacle lives in the view (IsObstructed, ObstructedTimer,
 * ObstructedTargetPos), so a query can change state and later answers depend on earlier ones.
 * Positions are board units: a cell's centre is kCell times its index, y grows with the row, and a
 * two-cell pill is centred between its cells.
 */
#include "board/pieces/pill/PuxDragWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "rules/Define.h"
#include "rules/PuxCellUnits.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

using cell_units::kCell;
using cell_units::kHalf;
// Steps of at most half a cell keep a walk along a row or column from jumping over a cell between
// two samples.
constexpr std::int32_t kMaxStep = PuxCalc::CELL_SIZE_HALF;
constexpr float kApproachStep = 250.0f;

float Length(Point v) {
    const auto x = static_cast<float>(v.x);
    const auto y = static_cast<float>(v.y);
    return std::sqrt(x * x + y * y);
}

float Distance(Point a, Point b) { return Length(a - b); }

// lo..hi, and lo when the range is empty (a board too small for the shape).
std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) { return std::max(lo, std::min(v, hi)); }

// A rectangle of board units whose bounds are tested strictly.
struct Span {
    bool set = false;
    std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool HoldsX(std::int32_t x) const { return set && xMin < x && x < xMax; }
    bool HoldsY(std::int32_t y) const { return set && yMin < y && y < yMax; }
};

}  // namespace

// The view must already hold a block, because Block() is dereferenced at once.
PuxDragWalk::PuxDragWalk(PuxGameBaseObj& obj) : _obj(obj), _block(*obj.Block()) {}

std::int32_t PuxDragWalk::Width() const { return _obj.GameBoard() ? _obj.GameBoard()->gameLogic.Width() : 0; }
std::int32_t PuxDragWalk::Height() const { return _obj.GameBoard() ? _obj.GameBoard()->gameLogic.Height() : 0; }
bool PuxDragWalk::IsUpright() const { return _block.IsUprightPill(); }
bool PuxDragWalk::IsFlat() const { return _block.IsHorizontalPill(); }

// Tests the whole rectangle of cells between two opposite corners of the shape, so a block lying
// between two columns needs both of them free.
bool PuxDragWalk::Fits(Point pos) const {
    const Point half = _block.GetObjHalfSize();
    return FreeCells(PuxCalc::GetCell(pos - half), PuxCalc::GetCell(pos + half));
}

// The timer has to be reset here because ObstructedTargetPos is kept: a later hold against the
// same cell would not restart it.
void PuxDragWalk::ClearObstruction() {
    _obj.IsObstructed.SetValue(false);
    _obj.ObstructedTimer = 0.0f;
}

// ---- Ranges ----------------------------------------------------------------------------

Point PuxDragWalk::GetEnableIntoLaunchPos(Point point) const {
    // The limits are for the shape's centre, so a pill loses half a cell along its length. On 8
    // columns a flat pill's centre stays within 0.5 to 6.5 cells; on 16 rows an upright one stops
    // at 14.5, its lower half on row 15. There is no upper edge here, since the launch area lies
    // above row 0.
    const std::int32_t w = Width();
    const std::int32_t h = Height();
    if (IsUpright()) return {Clamp(point.x, 0, kCell * (w - 1)), std::min(point.y, kCell * (h - 1) - kHalf)};
    if (IsFlat()) return {Clamp(point.x, kHalf, kCell * (w - 1) - kHalf), std::min(point.y, kCell * (h - 1))};
    return {Clamp(point.x, 0, kCell * (w - 1)), std::min(point.y, kCell * (h - 1))};
}

Point PuxDragWalk::GetEnableIntoBoardPos(Point point) const {
    const Point p = GetEnableIntoLaunchPos(point);
    // An upright pill at −kHalf has its lower half on row 0 and its upper half still above the
    // board.
    const std::int32_t lowY = IsUpright() ? -kHalf : 0;
    return {p.x, std::max(p.y, lowY)};
}

// ---- The walk ------------------------------------------------------------------------------

Point PuxDragWalk::GetEnablePos(Point dragPos, bool includeLaunchPos, bool eventPass) {
    // The target never lies above the block's current y, so an upward drag only moves it sideways.
    // The raw dragPos is handed on as well, for the spawn test and the arrow.
    const Point point(dragPos.x, std::max(_block.position.y, dragPos.y));
    const Point intoPos = includeLaunchPos ? GetEnableIntoLaunchPos(point) : GetEnableIntoBoardPos(point);
    return GetEnableCellPos(dragPos, intoPos, includeLaunchPos, eventPass);
}

Point PuxDragWalk::GetEnableCellPos(Point D, Point I, bool L, bool E) {
    const Point half = _block.GetObjHalfSize();
    std::int32_t targetY = I.y;
    const PuxGameBoardPieces* board = _obj.GameBoard();
    if (L && board && board->SpawnBlockObj() == &_obj && PuxCalc::GetCell(D + half).y >= 0) {
        // When the spawn block's wish does not fit, its raw y becomes the target, without the
        // limits that I.y went through, so the target may lie above the block.
        targetY = Fits(D) ? I.y : D.y;
    }
    const Point T(I.x, targetY);
    const Point P0 = _block.position;
    Point step = T - P0;
    const float length = Length(step);
    // Shortens the step but keeps its direction: for a target 3 cells across and 4 down the
    // distance is 5, so a half-cell step is 0.3 across and 0.4 down. A nearer target is reached in
    // one step.
    if (length > static_cast<float>(kMaxStep)) {
        step = Point(static_cast<std::int32_t>(static_cast<float>(step.x) / length * kMaxStep),
                     static_cast<std::int32_t>(static_cast<float>(step.y) / length * kMaxStep));
    }
    const float passTime = Define::MinObstaclePassTime;
    // best is the answer so far, lastFree the last sample that fitted or, outside PassInOrder,
    // offered a slide, and passed tells that an obstacle has been met.
    Point cur = P0, best = P0, lastFree = P0;
    bool passed = false;
    bool arrived = false;
    // Without a board the height is 0 and the walk does not run, so the starting position is
    // returned and the obstruction state stays as it was.
    for (std::int32_t i = 0, limit = 3 * Height(); i < limit; ++i) {
        if (Fits(cur)) {
            if (Define::PassInOrder) {
                if (passed && E && _obj.IsObstructed.Value()) {
                    _obj.IsCheckPass(true);
                    ClearObstruction();
                }
                // In this mode a free sample behind an obstacle still becomes the answer; in the
                // other mode best is frozen once passed is set.
                best = cur;
            } else if (!passed) {
                best = cur;
            }
            lastFree = cur;
        } else {
            // cand starts as best, so CheckCell accepts only a slide that beats the answer already
            // found.
            Point cand = best;
            Point obstacle;
            const bool ok = CheckCell(cur, cur, cand, obstacle);
            if (Define::PassInOrder) {
                if (ok) best = cand;
                if (!E || (passed && _obj.ObstructedTimer <= passTime)) {
                    passed = true;
                    // Jumping to T ends the walk through the arrival test below, so the
                    // obstruction state is still brought up to date.
                    cur = T;
                } else {
                    // Held long enough (or the first obstacle of a passing
                    // walk): the walk goes on through it.
                    if (std::abs(best.x - P0.x) >= kCell || std::abs(best.y - P0.y) >= kCell) {
                        _obj.IsCheckPass(true);
                        ClearObstruction();
                    }
                    passed = true;
                }
            } else {
                if (ok) {
                    lastFree = cur;
                    if (!passed) best = cand;
                }
                // Once the hold has lasted passTime, passed stays false and best can move on to
                // free samples beyond the obstacle.
                if (_obj.ObstructedTimer < passTime) passed = true;
            }
        }
        if (cur == T) {
            arrived = true;
            break;
        }
        cur = step == Point() ? T : cur + step;
        // Stepping past the target on either axis lands on T itself; without this, the exact
        // comparison that ends the walk could be missed. For a target 1.2 cells to the right the
        // samples are 0, 0.5, 1 and then 1.2 in place of 1.5.
        if (cur.y > targetY || (cur.x < I.x && I.x < P0.x) || (P0.x < I.x && I.x < cur.x)) cur = T;
    }
    if (arrived) {
        const bool far = std::abs(I.x - best.x) >= kCell || std::abs(targetY - best.y) >= kCell;
        // Outside PassInOrder, a hold counts only if the target itself is usable but the answer
        // stopped short of it. In both modes the gap must be at least one cell on one axis.
        if ((Define::PassInOrder || (best != T && lastFree == T)) && far) {
            _obj.IsObstructed.SetValue(true);
            const Point target = _block.GetMainCell(T);
            if (target != _obj.ObstructedTargetPos) {
                // A new target restarts the hold; the same one keeps it running.
                _obj.ObstructedTargetPos = target;
                _obj.ObstructedTimer = 0.0f;
            }
        } else {
            ClearObstruction();
        }
    }
    return PassArrow(D, best);
}

// R comes back unchanged on every path; the call is made for its effects on the arrow, the move
// state and, with PassInFixed, the block's position.
Point PuxDragWalk::PassArrow(Point D, Point R) {
    if (!_arrow) return R;
    // Uses the same raised y as GetEnablePos, so pulling the piece upwards does not by itself
    // count as distance.
    if (std::abs(D.x - R.x) < kCell && std::abs(std::max(_block.position.y, D.y) - R.y) < kCell) {
        _obj.ShowArrow(false);
        return R;
    }
    engine::Transform* arrow = _obj.arrowTr.Get();
    if (!arrow) return R;
    if ((std::abs(D.x - R.x) >= kCell || std::abs(D.y - R.y) >= kCell) && !_obj.IsArrowShown()) {
        _obj.ShowArrow(true);
        _obj.SetBlockMoveState(PuxGameBaseObj::MOVE_TYPE::PASS_WAIT);
        if (Define::PassInFixed) {
            // Settles the block on its cell while it waits. The view is moved along directly, and
            // keeps its z.
            _block.position = _block.GetMainPos(_block.GetMainCell(_block.position));
            const engine::Vector2 world = _obj.GetScreenPosByBorderPos(_block.position);
            _obj.transform().SetPosition(engine::Vector3(world.x, world.y, _obj.transform().position().z));
        }
    }
    // The arrow lies in the view's frame, which turns (and mirrors) with a
    // two-cell pill.
    const Point v = D - R;
    Point dir = v;
    if (_block.Type() == proto::BLOCK_TYPE_PILL_TWO) {
        switch (_block.blockData.rotType) {
            // With a 90 degree turn, a drag of (0, 1) becomes (−1, 0), which gives an arrow angle
            // of 90 instead of 0.
            case proto::ROTATION_TYPE_90:
                dir = Point(-v.y, -v.x);
                break;
            case proto::ROTATION_TYPE_180:
                dir = Point(-v.x, v.y);
                break;
            case proto::ROTATION_TYPE_270:
                dir = Point(v.y, -v.x);
                break;
            default:
                break;
        }
    }
    constexpr float kDegrees = 57.29578f;
    // Angle 0 points along growing y, and a drag towards growing x gives −90.
    const float angle = std::atan2(-static_cast<float>(dir.x), static_cast<float>(dir.y)) * kDegrees;
    arrow->localEulerAngles = engine::Vector3(0.0f, 0.0f, angle);
    if (auto* rect = arrow->gameObject().GetComponent<engine::RectTransform>()) {
        // Converts board units to the view's size: a length of 2000 with cells 80 wide gives 160.
        rect->sizeDelta.y = Length(v) * static_cast<float>(_obj.CellSize().x) / 1000.0f;
    }
    return R;
}

// ---- The slide search ---------------------------------------------------------------------

bool PuxDragWalk::CheckCell(Point dragPos, Point intoPos, Point& retPos, Point& retObstaclePos) const {
    // retPos goes in as the place to beat and is overwritten only when the result is true.
    // Candidates are measured by their distance to retObstaclePos, the wish after
    // PassObstaclesCell has corrected it.
    retObstaclePos = PassObstaclesCell(dragPos);
    const Point main = _block.GetMainCell(dragPos);
    const Point sub = _block.GetSubCell(dragPos);
    const Point half = _block.GetObjHalfSize();
    const std::int32_t w = Width();
    const std::int32_t h = Height();
    const Point lo = PuxCalc::GetCell(intoPos - half);
    const Point hi = PuxCalc::GetCell(intoPos + half);
    const std::int32_t minX = Clamp(lo.x, 0, w - 1), maxX = Clamp(hi.x, 0, w - 1);
    const std::int32_t minY = Clamp(lo.y, 0, h - 1), maxY = Clamp(hi.y, 0, h - 1);
    PuxGameBoardPieces* board = _obj.GameBoard();
    // Above the board there is nothing to look up. On it, a block reported in the cell the shape
    // would enter rules out any slide; a flat pill has its second cell checked too.
    if (main.y >= 0 && board) {
        PuxGameLogic& logic = board->gameLogic;
        if (logic.GetBlockInMainCellData(main, &_block)) return false;
        if (IsFlat() && logic.GetBlockInMainCellData(sub, &_block)) return false;
    }
    // Comparisons are strict, so a tie keeps the earlier choice. With 900 to beat, a row slide at
    // 600 and a column slide at 500, the column wins; at 600 each, the row does.
    float best = Distance(retPos, retObstaclePos);
    bool haveRow = false;
    Point candX;
    std::int32_t posY = 0;
    if (IsEnableBlockIntoX(minX, maxX, main.y, posY)) {
        const Point c(intoPos.x, posY);
        if (Distance(c, retObstaclePos) < best) {
            best = Distance(c, retObstaclePos);
            candX = c;
            haveRow = true;
        }
    }
    std::int32_t posX = 0;
    if (IsEnableBlockIntoY(main.x, minY, maxY, posX)) {
        const Point c(posX, intoPos.y);
        if (Distance(c, retObstaclePos) < best) {
            retPos = c;
            return true;
        }
    }
    if (haveRow) {
        retPos = candX;
        return true;
    }
    // Settling into the cell itself is the last resort, tried only when neither slide came closer.
    Point atCell;
    if (IsEnableBlockIntoCell(main, atCell) && Distance(atCell, retObstaclePos) < best) {
        retPos = atCell;
        return true;
    }
    return false;
}

// Looks for a row in which the columns minX to maxX are free and gives its centre y. An upright
// pill needs two rows and tries the upper pair first: for cellY 5 that is a centre at 4.5 cells,
// then 5.5. posY is left alone on failure.
bool PuxDragWalk::IsEnableBlockIntoX(std::int32_t minX, std::int32_t maxX, std::int32_t cellY,
                                     std::int32_t& posY) const {
    if (IsUpright()) {
        if (FreeCells({minX, cellY - 1}, {maxX, cellY})) {
            posY = kCell * cellY - kHalf;
            return true;
        }
        if (FreeCells({minX, cellY}, {maxX, cellY + 1})) {
            posY = kCell * (cellY + 1) - kHalf;
            return true;
        }
        return false;
    }
    if (!FreeCells({minX, cellY}, {maxX, cellY})) return false;
    posY = kCell * cellY;
    return true;
}

bool PuxDragWalk::IsEnableBlockIntoY(std::int32_t cellX, std::int32_t minY, std::int32_t maxY,
                                     std::int32_t& posX) const {
    // Only a flat pill needs a second column; for an upright one, minY to maxY already spans both
    // of its rows.
    const std::int32_t right = IsFlat() ? cellX + 1 : cellX;
    if (!FreeCells({cellX, minY}, {right, maxY})) return false;
    posX = IsFlat() ? kCell * cellX + kHalf : kCell * cellX;
    return true;
}

// A pill tries the cell as its lower or left half first, then as its upper or right half. For cell
// (3, 5) an upright pill's centre is (3, 4.5), then (3, 5.5); a flat one's is (3.5, 5), then (2.5,
// 5).
bool PuxDragWalk::IsEnableBlockIntoCell(Point cell, Point& enablePos) const {
    const std::int32_t x = cell.x;
    const std::int32_t y = cell.y;
    if (IsUpright()) {
        if (FreeCells({x, y - 1}, {x, y})) {
            enablePos = Point(kCell * x, kCell * y - kHalf);
            return true;
        }
        if (FreeCells({x, y}, {x, y + 1})) {
            enablePos = Point(kCell * x, kCell * (y + 1) - kHalf);
            return true;
        }
        return false;
    }
    if (IsFlat()) {
        if (FreeCells({x, y}, {x + 1, y})) {
            enablePos = Point(kCell * x + kHalf, kCell * y);
            return true;
        }
        if (FreeCells({x - 1, y}, {x, y})) {
            enablePos = Point(kCell * (x - 1) + kHalf, kCell * y);
            return true;
        }
        return false;
    }
    if (!FreeCells(cell, cell)) return false;
    enablePos = cell * kCell;
    return true;
}

// Keeps a wish that points into a block directly ahead from pulling the slide search through it.
// It looks only at the row after the shape's leading edge, below the columns the shape stands in
// now.
Point PuxDragWalk::PassObstaclesCell(Point dragPos) const {
    const Point half = _block.GetObjHalfSize();
    const std::int32_t top = PuxCalc::GetCell(_block.position + half).y;
    const std::int32_t h = Height();
    // No row of the board lies ahead, so there is nothing to correct.
    if (top < 0 || top > h - 2) return dragPos;
    const PuxGameBoardPieces* board = _obj.GameBoard();
    if (!board) return dragPos;
    const CellGrid& grid = board->gameLogic.MainCellData;
    const std::int32_t firstColumn = _block.GetCurMainCell().x;
    const std::int32_t lastColumn = IsFlat() ? firstColumn + 1 : firstColumn;
    Span a, b;
    for (std::int32_t c = firstColumn; c <= lastColumn; ++c) {
        if (!grid.Contains(c, top + 1) || !grid.At(c, top + 1).block) continue;
        if (!a.set) {
            a.set = b.set = true;
            // The left bounds come from the first occupied column, the right ones grow with each
            // further one. With columns 3 and 4 occupied, a spans 2.5 to 4.5 cells and b spans 2
            // to 5.
            a.xMin = kCell * c - kHalf;
            b.xMin = kCell * (c - 1);
            a.yMin = b.yMin = kCell * top + kHalf;
            a.yMax = kCell * (top + 2);
            b.yMax = kCell * (top + 1);
        }
        a.xMax = kCell * c + kHalf;
        b.xMax = kCell * (c + 1);
    }
    Point p = dragPos;
    // Inside a, y is pulled back to the block's leading edge. The second test uses that new y, so
    // the order matters; it centres x on the obstacle, 3.5 in the example above.
    if (a.HoldsX(dragPos.x) && a.HoldsY(dragPos.y)) p.y = _block.position.y + half.y;
    if (b.HoldsX(dragPos.x) && b.HoldsY(p.y)) p.x = (b.xMin + b.xMax) / 2;
    return p;
}

// ---- Further queries ---------------------------------------------------------------------------

bool PuxDragWalk::IsEnableCellPos(Point position) const {
    const Point q = GetEnableIntoBoardPos(position);
    const PuxGameBoardPieces* board = _obj.GameBoard();
    if (!board) return false;
    const Point half = _block.GetObjHalfSize();
    const CellGrid& grid = board->gameLogic.MainCellData;
    const std::int32_t ahead = _block.GetCurMainCell().y + 1;
    // An occupied cell in the row after the main cell rejects the place, even if the shape would
    // fit further on.
    for (std::int32_t x = PuxCalc::GetCell(q - half).x; x <= PuxCalc::GetCell(q + half).x; ++x) {
        if (grid.Contains(x, ahead) && grid.At(x, ahead).block) return false;
    }
    return Fits(q);
}

Point PuxDragWalk::GetEnableGhostPos(Point position) const {
    const Point half = _block.GetObjHalfSize();
    const PuxGameBoardPieces* board = _obj.GameBoard();
    if (!board || PuxCalc::GetCell(position + half).y < 0) return position;
    const CellGrid& grid = board->gameLogic.MainCellData;
    for (std::int32_t x = PuxCalc::GetCell(position - half).x; x <= PuxCalc::GetCell(position + half).x; ++x) {
        // With row 0 occupied in a wanted column, the ghost still follows sideways but keeps the
        // block's own y.
        if (grid.Contains(x, 0) && grid.At(x, 0).block) return Point(position.x, _block.position.y);
    }
    return position;
}

Point PuxDragWalk::GetEnablePosInLine(Point dragPos, Point intoPos) const {
    (void)intoPos;
    // Tries the rows from the wish back to the block's current row, and keeps the slide nearest to
    // the wish. If the wish lies above the current row, the loop does not run and the block stays
    // put.
    const std::int32_t first = _block.GetMainCell(dragPos).y;
    const std::int32_t last = _block.GetCurMainCell().y;
    Point answer = _block.position;
    float nearest = -1.0f;
    for (std::int32_t row = first; row >= last; --row) {
        const Point at(dragPos.x, row == first ? dragPos.y : kCell * row);
        // Starts from the block's position for each row, so a row counts only if it beats staying
        // where the block is.
        Point ret = _block.position;
        Point obstacle;
        if (!CheckCell(at, at, ret, obstacle)) continue;
        const float d = Distance(ret, dragPos);
        if (nearest < 0.0f || d < nearest) {
            nearest = d;
            answer = ret;
        }
    }
    return answer;
}

void PuxDragWalk::CheckObstrcted(Point destPos, Point enablePos) {
    const Point half = _block.GetObjHalfSize();
    const bool obstructed = destPos.y > enablePos.y + half.y + kCell || destPos.x > enablePos.x + half.x + kCell ||
                            destPos.x < enablePos.x - half.x - kCell;
    // Only a change resets the timer; an unchanged state lets the hold keep running.
    if (obstructed == _obj.IsObstructed.Value()) return;
    _obj.IsObstructed.SetValue(obstructed);
    _obj.ObstructedTimer = 0.0f;
}

// ---- Launch and the stepwise approach --------------------------------------------------------

void PuxDragWalk::SetLaunchPos(Point pointPosition) {
    (void)pointPosition;
    // The launch position has to be set first, because the walk starts from _block.position and
    // does not go above its y.
    _block.position = Point(_block.position.x, IsUpright() ? -kHalf : 0);
    const Point walk = GetEnablePos(_block.position, false, false);
    PuxGameBoardPieces* board = _obj.GameBoard();
    _obj.SetScreenPos(board ? board->gameLogic.DragBlock(_block, walk) : walk);
}

// Approaches the goal through nearer queries, so that an axis blocked early is held there while
// the other goes on. Each query walks from the block's position, not from the previous answer.
Point PuxDragWalk::GetEnableDragPos(Point goal, bool includeLaunchPos, bool eventPass) {
    const Point P0 = _block.position;
    const Point d = goal - P0;
    const float length = Length(d);
    const auto n = static_cast<std::int32_t>(std::ceil(length / kApproachStep));
    if (n <= 0) return GetEnablePos(goal, includeLaunchPos, eventPass);
    bool xHeld = false, yHeld = false;
    std::int32_t lastX = P0.x, lastY = P0.y;
    Point answer = P0;
    for (std::int32_t i = 1; i <= n; ++i) {
        Point point = goal;
        if (i < n) {
            // i is below n, so the quotient is at least 1 and the division is valid. For a length
            // of 1000, n is 4 and the first two queries lie a quarter and half of the way along.
            const auto k = static_cast<std::int32_t>(length / (kApproachStep * static_cast<float>(i)));
            point = P0 + Point(d.x / k, d.y / k);
        }
        const Point query(xHeld ? lastX : point.x, yHeld ? lastY : point.y);
        answer = GetEnablePos(query, includeLaunchPos, eventPass);
        // An answer that differs from the query means this axis was stopped; later queries repeat
        // the stopped value.
        if (answer.x != query.x) {
            xHeld = true;
            lastX = answer.x;
        }
        if (answer.y != query.y) {
            yHeld = true;
            lastY = answer.y;
        }
        if (xHeld && yHeld) return answer;
    }
    return answer;
}

}  // namespace tavor
