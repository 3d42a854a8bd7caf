// Match detection: the cell predicates of the run search, the run search
// itself, the match check of a block that came to rest and the thorn check.
#include <algorithm>

#include "rules/logic/PuxGameLogic.h"

namespace tavor {

namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;

// A slot may hold no edge, so the pointer is tested before its data is read. An edge of another
// type counts as open, and runs pass across it.
bool IsChainEdge(const EdgeData& slot) {
    return slot.edge && (slot.edge->edgeData.edgeType == proto::EDGE_TYPE_CHAIN_GOLD ||
                         slot.edge->edgeData.edgeType == proto::EDGE_TYPE_CHAIN_SILVER);
}

// Under these statuses GetCellColor answers None, so no run takes the block in, and
// CheckBreakColorBlock starts no match from it. A locked block is not listed here because
// IsEnableMatchBlock and CheckBreakColorBlock test for that status themselves.
bool HidesColour(proto::BlockStatus s) {
    return s == proto::BLOCK_STATUS_VIRUS_BRICK || s == proto::BLOCK_STATUS_HELMET || s == proto::BLOCK_STATUS_BOX;
}

// The colours of the main and of the other cell of a two-cell pill.
std::pair<proto::ColorType, proto::ColorType> PillHalfColours(const PuxGameBlock& b) {
    const auto& d = b.blockData;
    // The rotation decides which stored colour lies in the main cell. With red as colorType1 and
    // blue as colorType2, rotations 0 and 90 give (red, blue) and the others give (blue, red).
    const bool firstInMain = d.rotType == proto::ROTATION_TYPE_0 || d.rotType == proto::ROTATION_TYPE_90;
    return firstInMain ? std::pair{d.colorType1, d.colorType2} : std::pair{d.colorType2, d.colorType1};
}

}  // namespace

bool PuxGameRuleHooks::CheckBreak(PuxGameLogic& logic, PuxGameBlock& block) { return logic.CheckBreak(block); }

// ---- Cell predicates ----------------------------------------------------------------

bool PuxGameLogic::IsEnableMatchBlock(const PuxGameBlock* block) {
    if (!block) return false;
    const auto& d = block->blockData;
    if (d.TopStatus().status == proto::BLOCK_STATUS_LOCKED) return false;
    if (block->IsRegenVirus) return false;
    // A moving virus takes part again once its state is no longer MOVE; until then it also ends
    // any run that reaches it.
    if (d.blockType == proto::BLOCK_TYPE_MOVE_VIRUS && block->blockState.MoveType() == MOVE::MOVE) return false;
    const int t = static_cast<int>(d.blockType);
    // The ranges test raw enum values, so a new or renumbered block type becomes matchable, or
    // stops being so, by its number alone.
    return (t >= 1 && t <= 9) || (t >= 1001 && t <= 1004) || t == proto::BLOCK_TYPE_GIMMICK_LOCK;
}

bool PuxGameLogic::IsEnableMatchPos(Point point) const {
    // Off the board nothing can match.
    return AsteroidCellData.Contains(point) && !AsteroidCellData.At(point).block;
}

// Tells whether a run may pass between two cells of one row or one column. The order of the points
// does not matter, and a cell connects to itself because the loop is then empty. Points that share
// neither row nor column are not checked and count as connected.
bool PuxGameLogic::IsEnableConnectPos(Point standPoint, Point checkPoint) const {
    auto blocked = [](const EdgeGrid& grid, std::int32_t x, std::int32_t y) {
        return grid.Contains(x, y) && IsChainEdge(grid.At(x, y));
    };
    if (standPoint.y == checkPoint.y) {
        // The slot at index j is the border between cells j - 1 and j, hence the + 1 on the lower
        // end. Between x = 2 and x = 5 the slots 3, 4 and 5 are tested.
        const std::int32_t lo = std::min(standPoint.x, checkPoint.x) + 1;
        const std::int32_t hi = std::max(standPoint.x, checkPoint.x);
        for (std::int32_t j = lo; j <= hi; ++j) {
            if (blocked(edgeVData, j, standPoint.y)) return false;
        }
        return true;
    }
    if (standPoint.x == checkPoint.x) {
        const std::int32_t lo = std::min(standPoint.y, checkPoint.y) + 1;
        const std::int32_t hi = std::max(standPoint.y, checkPoint.y);
        for (std::int32_t j = lo; j <= hi; ++j) {
            if (blocked(edgeHData, standPoint.x, j)) return false;
        }
    }
    return true;
}

proto::ColorType PuxGameLogic::GetCellColor(std::int32_t x, std::int32_t y) const {
    if (!MainCellData.Contains(x, y)) return proto::COLOR_TYPE_NONE;
    const CellData& cell = MainCellData.At(x, y);
    const PuxGameBlock* b = cell.block.get();
    if (!b) return proto::COLOR_TYPE_NONE;
    if (HidesColour(b->blockData.TopStatus().status)) return proto::COLOR_TYPE_NONE;
    // The grid cell may hold a block that cannot match now or that lies under an asteroid cell;
    // both read as no colour, just like an empty cell.
    if (!IsEnableMatchBlock(b) || !IsEnableMatchPos(Point(x, y))) return proto::COLOR_TYPE_NONE;
    // A two-cell pill is one block with two colours, so the cell's own myData picks the colour,
    // not the block: 1 reads colorType1, any other value colorType2.
    return cell.myData == 1 ? b->blockData.colorType1 : b->blockData.colorType2;
}

bool PuxGameLogic::IsEnableBreakColor(proto::ColorType color1, proto::ColorType color2) {
    return color1 == color2 || color1 == proto::COLOR_TYPE_RAINBOW || color2 == proto::COLOR_TYPE_RAINBOW;
}

bool PuxGameLogic::IsActiveGimmickThorn(Point point, DIRECTION_TYPE dir) const {
    if (!MainCellData.Contains(point)) return false;
    const PuxGameBlock* b = MainCellData.At(point).block.get();
    if (!b || b->Type() != proto::BLOCK_TYPE_GIMMICK_THORN) return false;
    if (!IsUnhinderedStatus(b->blockData.TopStatus().status)) return false;
    // The thorn counts once blockValue has reached hp; below that it is passive whatever its
    // directions are.
    if (b->blockValue < b->blockData.hp) return false;
    // The attribute is a bit mask of directions, so one thorn can point several ways at once.
    return (b->blockData.attribute & static_cast<std::int32_t>(dir)) != 0;
}

// ---- Run search ------------------------------------------------------------------------

PuxMatchRect PuxGameLogic::FindSameColor(Point cell, proto::BlockType checkType, proto::ColorType checkColor) const {
    // The result starts as the single cell and grows along its row and its column independently,
    // so one rectangle carries two runs that cross at the start, not a filled area. The start
    // cell's own block is not examined, which leaves callers to decide whether it may match. No
    // minimum length is applied here either.
    PuxMatchRect rect = PuxMatchRect::OfCell(static_cast<float>(cell.x), static_cast<float>(cell.y));
    const std::int32_t width = MainCellData.Width();
    const std::int32_t height = MainCellData.Height();
    // A column outside the board has no runs.
    if (cell.x < 0 || cell.x >= width || cell.y < -1 || cell.y >= height) return rect;

    // Each axis needs a pill in it: the searching block itself or some cell the run accepts. The
    // two flags are kept apart because a pill in the row says nothing about the column.
    bool rowPill = IsPillBlock(checkType);
    bool columnPill = rowPill;

    // A cell joins the run when its block can match, nothing covers it, no
    // chain edge lies on the way from the start and its colour agrees. A
    // hidden colour (None) never agrees, not even with a Rainbow search.
    auto accepted = [&](std::int32_t x, std::int32_t y) {
        // At is called without a bounds check, so each loop below tests its index before it calls
        // this.
        const PuxGameBlock* b = MainCellData.At(x, y).block.get();
        if (!b || !IsEnableMatchBlock(b) || !IsEnableMatchPos(Point(x, y))) return false;
        // The path is measured from the start cell, not from the previous one. For a start at row
        // -1 this includes the slot at row 0, so a chain edge on the board's rim also stops the
        // run.
        if (!IsEnableConnectPos(cell, Point(x, y))) return false;
        const proto::ColorType c = GetCellColor(x, y);
        if (c == proto::COLOR_TYPE_NONE) return false;
        return c == checkColor || checkColor == proto::COLOR_TYPE_RAINBOW || c == proto::COLOR_TYPE_RAINBOW;
    };
    auto isPillAt = [&](std::int32_t x, std::int32_t y) {
        const PuxGameBlock* b = MainCellData.At(x, y).block.get();
        return b && b->IsPill();
    };

    // yMin stays at -1, so the outside half counts in the run: with rows 0 to 2 accepted the
    // rectangle spans -1 to 2, four cells. The row is not searched, since row -1 has no cells to
    // read.
    if (cell.y == -1) {
        // The second half of an upright pill still outside the board: only
        // its column, from row 0 on.
        for (std::int32_t y = 0; y < height && accepted(cell.x, y); ++y) rect.yMax = static_cast<float>(y);
        return rect;
    }

    // Each walk stops at the first refused cell, so a gap ends the run even if the colour resumes
    // behind it.
    for (std::int32_t x = cell.x - 1; x >= 0 && accepted(x, cell.y); --x) {
        rect.xMin = static_cast<float>(x);
        rowPill = rowPill || isPillAt(x, cell.y);
    }
    for (std::int32_t x = cell.x + 1; x < width && accepted(x, cell.y); ++x) {
        rect.xMax = static_cast<float>(x);
        rowPill = rowPill || isPillAt(x, cell.y);
    }
    for (std::int32_t y = cell.y - 1; y >= 0 && accepted(cell.x, y); --y) {
        rect.yMin = static_cast<float>(y);
        columnPill = columnPill || isPillAt(cell.x, y);
    }
    for (std::int32_t y = cell.y + 1; y < height && accepted(cell.x, y); ++y) {
        rect.yMax = static_cast<float>(y);
        columnPill = columnPill || isPillAt(cell.x, y);
    }

    const float cx = static_cast<float>(cell.x);
    const float cy = static_cast<float>(cell.y);
    // An axis without a pill shrinks back to the start cell. A virus that comes to rest beside
    // matching viruses alone therefore yields one cell in that direction.
    if (!rowPill) rect.xMin = rect.xMax = cx;
    if (!columnPill) rect.yMin = rect.yMax = cy;
    return rect;
}

// ---- Match check -------------------------------------------------------------------------

bool PuxGameLogic::CheckBreak(PuxGameBlock& gameBlock) {
    // Numbered now, before anything breaks; appended only when a hit keeps
    // it (most landings break nothing), else given back to the shelf.
    std::shared_ptr<PuxUpdateBreak> record = updateResult.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    PuxUpdateBreak& match = *record;
    const auto type = gameBlock.Type();
    // Read once, before anything breaks.
    const bool onTutorial = _services->OnTutorial();
    // Taken from the type on arrival, because a break can change the block's type before the
    // tutorial condition is set below.
    const bool pillPath = IsPillBlock(type);

    bool broke = false;
    if (type == proto::BLOCK_TYPE_PILL_ONE) {
        broke = CheckBreakOnePill(gameBlock, match);
    } else if (type == proto::BLOCK_TYPE_PILL_TWO) {
        broke = CheckBreakTwoPill(gameBlock, match, onTutorial);
    } else if (type == proto::BLOCK_TYPE_VIRUS || type == proto::BLOCK_TYPE_BUBBLE ||
               type == proto::BLOCK_TYPE_MOVE_VIRUS || type == proto::BLOCK_TYPE_GIMMICK_LOCK ||
               gameBlock.IsHelpBlock()) {
        broke = CheckBreakColorBlock(gameBlock, match);
    }
    if (!broke) {
        updateResult.Shelve(std::move(record));
        return false;
    }

    // A break can succeed and still leave no data. Such a record is not added and does not raise
    // the combo, yet the caller is told that something broke.
    if (!match.data.empty()) AddMatchRecord(gameBlock, record);
    if (pillPath && !onTutorial) SetBreakOnlyPillCondition(match);
    // This has to come last: match refers to the object that record holds, and the shelf may hand
    // it out again.
    if (match.data.empty()) updateResult.Shelve(std::move(record));
    return true;
}

bool PuxGameLogic::BreakRuns(const PuxMatchRects& rects, Point at, PuxGameBlock& gameBlock,
                             PuxUpdateBreak& updateBreak) {
    // All searched before the first breaks; each rectangle in turn.
    bool broke = false;
    for (std::size_t i = 0; i < rects.Size(); ++i) {
        // The call stands before the || so that every rectangle is processed; the other way round,
        // the first hit would skip the rest.
        broke = CheckRectBreak(rects[i], at, gameBlock.chainID, updateBreak) || broke;
    }
    return broke;
}

template <class Adjust>
PuxMatchRects PuxGameLogic::FindSameColorPerPlayColor(Point at, proto::BlockType kind, Adjust adjust) const {
    PuxMatchRects rects;
    // One search per play colour, each adjusted before it is stored. With no play colours the list
    // is empty, and BreakRuns then reports no break.
    for (const auto p : playColor) {
        PuxMatchRect r = FindSameColor(at, kind, p);
        adjust(r, p);
        rects.Add(r);
    }
    return rects;
}

PuxMatchRects PuxGameLogic::FindRunsOfColor(Point at, proto::BlockType kind, proto::ColorType colour) const {
    // A Rainbow block agrees with every colour but a run must still be of
    // one colour: it is searched once per play colour.
    if (colour != proto::COLOR_TYPE_RAINBOW) return PuxMatchRects(FindSameColor(at, kind, colour));
    return FindSameColorPerPlayColor(at, kind, [](PuxMatchRect&, proto::ColorType) {});
}

bool PuxGameLogic::CheckBreakOnePill(PuxGameBlock& gameBlock, PuxUpdateBreak& updateBreak) {
    const Point c = gameBlock.GetCurMainCell();
    // Dust is updated before the search, so the match sees the board after that change. A block
    // flagged IsAutoBreak skips this step.
    if (!listDust.empty() && !gameBlock.IsAutoBreak) UpdateDust(c);
    bool broke = BreakRuns(FindRunsOfColor(c, gameBlock.Type(), gameBlock.blockData.colorType1), c, gameBlock,
                           updateBreak);
    // Thorns are a fallback: they are checked when no run broke at this cell.
    if (!broke) broke = CheckPositionBreak(c, updateBreak);
    return broke;
}

bool PuxGameLogic::CheckBreakTwoPill(PuxGameBlock& gameBlock, PuxUpdateBreak& updateBreak, bool onTutorial) {
    const auto type = gameBlock.Type();
    const bool upright = gameBlock.IsUprightPill();
    const Point m = gameBlock.GetCurMainCell();
    const Point o = gameBlock.GetCurSubCell();
    // Plain locals, not a structured binding: the lambdas below capture them.
    const auto halves = PillHalfColours(gameBlock);
    const proto::ColorType a = halves.first;
    const proto::ColorType b = halves.second;
    if (!listDust.empty() && !gameBlock.IsAutoBreak) {
        UpdateDust(m);
        UpdateDust(o);
    }
    // Both halves are searched before either breaks, since breaking the main half's run may empty
    // cells that the second half's run needs. A Rainbow half does not use its rectangle from here;
    // it is searched again per play colour below.
    PuxMatchRect rectA = FindSameColor(m, type, a);
    PuxMatchRect rectB = FindSameColor(o, type, b);
    const bool outside = o.y == -1;
    const bool rainbowA = a == proto::COLOR_TYPE_RAINBOW;
    const bool rainbowB = b == proto::COLOR_TYPE_RAINBOW;
    bool broke = false;

    // Main half; a run up the column takes in the half outside the board.
    if (!rainbowA) {
        // The main half's search stops at row 0, so the half at row -1 is added by hand. With the
        // main half in row 0 and the same colour in rows 1 and 2, the span 0 to 2 becomes -1 to 2.
        if (upright && a == b && outside) rectA.yMin -= 1.0f;
        broke = BreakRuns(PuxMatchRects(rectA), m, gameBlock, updateBreak) || broke;
    } else {
        const auto rects = FindSameColorPerPlayColor(m, type, [&](PuxMatchRect& r, proto::ColorType) {
            // Applied when both halves are Rainbow. If the second half has a plain colour, the
            // column from row -1 is left to that half's own search, which accepts the Rainbow main
            // half.
            if (rainbowB && outside) r.yMin -= 1.0f;
        });
        broke = BreakRuns(rects, m, gameBlock, updateBreak) || broke;
    }

    // Second half: where the main half's search of the same colour has
    // covered the pill's own axis, only the line across the pill is left.
    auto narrow = [&](PuxMatchRect& r) {
        // Take a level pill at x = 3 and 4, both halves red, with red at 5 and 6. The main half's
        // rectangle already covers 3 to 6, so the second half keeps just its column at x = 4;
        // otherwise the same row would be handed on twice.
        if (upright) {
            r.yMin = r.yMax = static_cast<float>(o.y);
        } else {
            r.xMin = r.xMax = static_cast<float>(o.x);
        }
    };
    if (!rainbowB) {
        if (a == b) narrow(rectB);
        broke = BreakRuns(PuxMatchRects(rectB), o, gameBlock, updateBreak) || broke;
    } else {
        const auto rects = FindSameColorPerPlayColor(o, type, [&](PuxMatchRect& r, proto::ColorType p) {
            // Narrowed for the colours the main half has searched. With a red main half and play
            // colours red, blue and yellow, the red rectangle is narrowed while blue and yellow
            // keep both axes; a Rainbow main half has covered them all.
            if (rainbowA || a == p) narrow(r);
        });
        broke = BreakRuns(rects, o, gameBlock, updateBreak) || broke;
    }

    if (!broke) broke = CheckPositionBreak(m, updateBreak);
    if (!broke) broke = CheckPositionBreak(o, updateBreak);
    // The type is read again on purpose: the pill arrived as a two-cell pill, so this holds when
    // the checks above have turned it into a single one.
    if (!onTutorial && gameBlock.Type() == proto::BLOCK_TYPE_PILL_ONE) SetOnePillConditions(gameBlock);
    return broke;
}

void PuxGameLogic::SetOnePillConditions(const PuxGameBlock& pill) {
    const Point main = pill.GetCurMainCell();
    _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SPAWN_ONE_PILL, true, main);
    _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_DO_NOT_DRAG_ONE_PILL, true, main);
    const Point at = pill.blockData.point;
    std::int32_t empty = 0;
    // Counts the free cells that follow the pill in its column toward greater y, up to the first
    // held cell and without the last row. On a board of height 10 a pill at y = 5 looks at rows 6
    // to 8, so the count is at most 3.
    for (std::int32_t y = at.y + 1; y < MainCellData.Height() - 1; ++y) {
        if (!MainCellData.Contains(at.x, y) || MainCellData.At(at.x, y).block) break;
        ++empty;
    }
    _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SPAWN_PILL_COUNT_OF_UPPER_EMPTY_CELL,
                                    true, empty);
}

bool PuxGameLogic::CheckBreakColorBlock(PuxGameBlock& gameBlock, PuxUpdateBreak& updateBreak) {
    const auto top = gameBlock.blockData.TopStatus().status;
    // FindSameColor does not examine its start cell, so a block with a hidden colour or a lock has
    // to be turned away here or it would match from its own position.
    if (HidesColour(top) || top == proto::BLOCK_STATUS_LOCKED) return false;
    const Point c = gameBlock.GetCurMainCell();
    return BreakRuns(FindRunsOfColor(c, gameBlock.Type(), gameBlock.blockData.colorType1), c, gameBlock,
                     updateBreak);
}

void PuxGameLogic::AddMatchRecord(const PuxGameBlock& gameBlock, const std::shared_ptr<PuxUpdateBreak>& record) {
    const bool virus = std::any_of(record->data.begin(), record->data.end(),
                                   [](const auto& d) { return IsVirusBlock(d.blockType); });
    if (virus) {
        // The chain advances when a virus is among the broken cells, and before the count is read,
        // so the record includes this link. The combo below rises for any record that gets here.
        gameChain.AddChain(gameBlock.chainID);
        record->chainCount = gameChain.GetChainCount(gameBlock.chainID);
    }
    record->standPoint = gameBlock.GetCurMainCell();
    updateResult.Add(record);
    ++updateResult.comboCount;
}

void PuxGameLogic::SetBreakOnlyPillCondition(const PuxUpdateBreak& updateBreak) {
    // A single broken cell of another kind is enough to clear the condition.
    const bool other = std::any_of(updateBreak.data.begin(), updateBreak.data.end(),
                                   [](const auto& d) { return !IsPillBlock(d.blockType); });
    if (other) {
        _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_BREAK_ONLY_PILL, false, 0);
    } else {
        _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_BREAK_ONLY_PILL, true);
    }
}

bool PuxGameLogic::CheckPositionBreak(Point point, PuxUpdateBreak& updateBreak) {
    const std::int32_t x = point.x;
    const std::int32_t y = point.y;
    const std::int32_t width = MainCellData.Width();
    const std::int32_t height = MainCellData.Height();
    // A thorn hits when it points at this cell, so the direction tested is the opposite of where
    // the neighbour lies: the one at x - 1 must point RIGHT. TOP here means toward greater y, as
    // the neighbour at y - 1 shows. Several thorns still cause one break.
    const bool hit = (x >= 1 && y >= 0 && y < height && IsActiveGimmickThorn(Point(x - 1, y), DIRECTION_TYPE::RIGHT)) ||
                     (x < width - 1 && IsActiveGimmickThorn(Point(x + 1, y), DIRECTION_TYPE::LEFT)) ||
                     (y >= 1 && IsActiveGimmickThorn(Point(x, y - 1), DIRECTION_TYPE::TOP)) ||
                     (y < height - 1 && IsActiveGimmickThorn(Point(x, y + 1), DIRECTION_TYPE::BOTTOM));
    if (!hit) return false;
    // A hit is not yet a break: the answer is whatever OnBreak reports for the cell.
    return OnBreak(x, y, false, 0, updateBreak, true);
}

}  // namespace tavor
