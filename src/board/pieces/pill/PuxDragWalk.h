#pragma once
// The drag walk of a piece view: where a dragged piece may stand for a finger
// at a board point. It walks from the piece's position toward the finger in
// steps of at most half a cell, keeps the last position where the piece
// fits, slides the piece along rows and columns at an occupied cell, lets
// it pass an obstacle once it has been held there for
// Define::MinObstaclePassTime, and shows the pass arrow while the piece lags
// a cell or more behind the finger.
//
// The walk keeps no state of its own: it reads and writes the piece's
// obstruction fields (IsObstructed, ObstructedTimer, ObstructedTargetPos, the
// pass flag) and its arrow. Positions are board units (1000 per cell); row 0
// is next to the launcher, which lies at negative y; pieces travel toward
// larger y and the walk never aims behind the piece.
//
// Bounded: at most 3 × board height steps per walk, each a few cell lookups;
// nothing allocated.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBaseObj.h"
#include "foundation/containers/Point.h"

namespace tavor {

class PuxDragWalk {
public:
    // The view must show a block.
    explicit PuxDragWalk(PuxGameBaseObj& obj);

    // Walks that only ask (whether a launcher pill's walk would enter the
    // board) leave the pass arrow and the move state alone.
    PuxDragWalk& WithoutArrow() {
        _arrow = false;
        return *this;
    }

    // The position the piece may take for a finger at dragPos. With
    // includeLaunchPos the target may stay below the board (a launcher
    // pill); eventPass allows the timed pass of an obstacle.
    Point GetEnablePos(Point dragPos, bool includeLaunchPos, bool eventPass);
    Point GetEnableCellPos(Point dragPos, Point intoPos, bool includeLaunchPos, bool eventPass);
    // The point clamped into the piece's legal range on the board; the
    // launch form has no lower bound.
    Point GetEnableIntoBoardPos(Point point) const;
    Point GetEnableIntoLaunchPos(Point point) const;
    // The slide search at a blocked walk point: retPos is read and may be
    // replaced, retObstaclePos is written.
    bool CheckCell(Point dragPos, Point intoPos, Point& retPos, Point& retObstaclePos) const;
    // The aim point when an obstacle sits right in front of the piece.
    Point PassObstaclesCell(Point dragPos) const;
    bool IsEnableBlockIntoX(std::int32_t minX, std::int32_t maxX, std::int32_t cellY, std::int32_t& posY) const;
    bool IsEnableBlockIntoY(std::int32_t cellX, std::int32_t minY, std::int32_t maxY, std::int32_t& posX) const;
    bool IsEnableBlockIntoCell(Point cell, Point& enablePos) const;
    bool IsEnableCellPos(Point position) const;
    Point GetEnableGhostPos(Point position) const;
    Point GetEnablePosInLine(Point dragPos, Point intoPos) const;
    void CheckObstrcted(Point destPos, Point enablePos);
    // A launched pill enters the board at the entry row (its own x; a
    // standing pill's lower half in row −1) and moves to what the rules
    // accept of the walk there. The argument is not read.
    void SetLaunchPos(Point pointPosition);
    // Approaches goal in steps of a quarter cell, holding an axis once the
    // walk answers off it there; the answer when both are held, else the
    // last one.
    Point GetEnableDragPos(Point goal, bool includeLaunchPos, bool eventPass);

private:
    bool Fits(Point pos) const;
    bool FreeCells(Point minCell, Point maxCell) const { return _obj.IsEnableCell(minCell, maxCell); }
    void ClearObstruction();
    Point PassArrow(Point dragPos, Point result);
    std::int32_t Width() const;
    std::int32_t Height() const;
    bool IsUpright() const;
    bool IsFlat() const;

    PuxGameBaseObj& _obj;
    PuxGameBlock& _block;
    bool _arrow = true;
};

}  // namespace tavor
