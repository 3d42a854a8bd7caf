// Breaking and its causes: the core hit of one cell, the spread of a match
// break to the gimmicks and chain edges around it, the run breaking of a
// match, the other causes (skills, items, flower, shell, the all-pill item,
// the stage-clear sweep), the removal of every block and the targeting
// queries; the chain-id spreading of the blocks that will move.
#include <algorithm>
#include <string>
#include <utility>

#include "rules/PuxCalc.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDestroy.h"

namespace tavor {

namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;
using MOVE = PuxGameBlockState::MOVE_TYPE;

// A block is hit once per record: an entry with its id and current kind
// stands for it (a pill's remaining half has another kind); on a skill
// record the entry must also carry its current top status, so a skill may
// strip a stack one status per call.
bool HasEntryFor(const PuxUpdateBreak& record, const PuxGameBlock& b) {
    const auto& top = b.blockData.TopStatus();
    return std::any_of(record.data.begin(), record.data.end(), [&](const PuxUpdateBreak::Data& d) {
        if (d.id != b.ID || d.blockType != b.Type()) return false;
        return record.breakType != BREAK::Skill || d.blockStatusInfo == top;
    });
}

// The pointer goes into record.data, so it must not be kept across a call that adds entries. When
// one cell has several entries in the record, the earliest wins.
const PuxUpdateBreak::Data* FirstEntryAt(const PuxUpdateBreak& record, Point cell) {
    for (const auto& d : record.data) {
        if (d.point == cell) return &d;
    }
    return nullptr;
}

}  // namespace

// ---- One hit -------------------------------------------------------------------------

bool PuxGameLogic::OnBreak(std::int32_t x, std::int32_t y, bool checkGimmick, std::int32_t chainID,
                           PuxUpdateBreak& updateBreak, bool checkShell) {
    // The result says whether the hit was taken, not whether the block broke: a hit that merely
    // wears a status still returns true. False means there was nothing to hit, or the record
    // already holds an entry for this block.
    if (!MainCellData.Contains(x, y)) return false;
    const Point here(x, y);
    // Held by value: the hit may empty the cell.
    const CellData cell = MainCellData.At(here);
    const BlockPtr& b = cell.block;
    if (!b || b->Type() == proto::BLOCK_TYPE_NONE) return false;
    // Read before the hit, because SplitHitPill may overwrite colorType1. It is the colour that
    // neighbouring colour bricks compare with theirs, and SplitHitPill replaces it when the second
    // half of a pill is the one hit.
    proto::ColorType adjacentColor = b->blockData.colorType1;
    if (HasEntryFor(updateBreak, *b)) return false;

    // Dust beside the cell goes with the hit itself, before the status test, so a hit that a
    // status absorbs blows it off as well.
    UpdateDust(here);
    // True lets the hit through to the block. On false the status has taken it, and kind, hp and
    // cell are not changed by the steps below.
    if (OnBreakStatus(b, updateBreak)) {
        HitBlockByKind(cell, here, chainID, checkShell, updateBreak, adjacentColor);
        auto& d = b->blockData;
        // The bonus count box is named here because its case in HitBlockByKind leaves hp alone; a
        // test of hp would keep a box with hp 3 alive after its cell was emptied. A split pill has
        // its hp set to 1 and so passes this test as a living block.
        if (d.hp < 1 || d.blockType == proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX) RetireHitBlock(b, updateBreak);
        d.ClearStatus();
    }

    // The runs of a match pass true. Skills, items, the flower and the shell pass false, so their
    // hit stays within the one cell and does not wear the gimmicks or chains beside it.
    if (checkGimmick) SpreadBreakAround(*b, here, adjacentColor, updateBreak);
    AddBlockDataList(b);
    return true;
}

// Cases that empty the cell through EmptyCellData do so while blockType is still the real kind;
// RetireHitBlock sets None afterwards. The entry comes first in each case, because HasEntryFor and
// IsMatchedColor later compare the entry's kind with the board.
void PuxGameLogic::HitBlockByKind(const CellData& cell, Point here, std::int32_t chainID, bool checkShell,
                                  PuxUpdateBreak& updateBreak, proto::ColorType& adjacentColor) {
    const BlockPtr& b = cell.block;
    auto& d = b->blockData;
    const auto record = [&] { updateBreak.data.emplace_back(*b, true); };
    switch (d.blockType) {
        case proto::BLOCK_TYPE_PILL_TWO:
            SplitHitPill(cell, here, chainID, updateBreak, adjacentColor);
            break;
        case proto::BLOCK_TYPE_HELP_SHELL:
            // With checkShell false the shell gets no entry and loses no hp, so it stays where it
            // is.
            if (checkShell) {
                record();
                --d.hp;
                // AddShell has to run before OnBreak retires the block: it lists the shell as
                // moving and empties its cell, and the kind becomes None after that.
                if (d.hp < 1) AddShell(b);
            }
            break;
        case proto::BLOCK_TYPE_GIMMICK_LOCK:
            record();
            RemoveGimmickLockBlock(b);
            // The lock gives up its cell on the first hit that reaches it, whatever hp it has
            // left, whereas the default case waits until hp falls below 1.
            EmptyCellData(d.blockType, here);
            --d.hp;
            break;
        case proto::BLOCK_TYPE_MOVE_VIRUS:
            // Its object empties the cell when it plays its break.
            record();
            --d.hp;
            break;
        case proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX:
            record();
            EmptyCellData(d.blockType, here);
            break;
        default:
            // Adjacency gimmicks break only through OnBreak_GimmicBlock.
            if (!b->IsBreakableByBreakingOfAdjacentBlocks() && b->IsBreakableBlock()) {
                record();
                --d.hp;
                if (d.hp < 1) EmptyCellData(d.blockType, here);
            }
            break;
    }
}

// The cell must be passed as a copy, since linkData is read after EmptyCellData has changed the
// grid. Example: a red and blue pill hit where myData is 1 loses red, and blue moves into
// colorType1; hit at the other half it keeps red, and adjacentColor becomes blue.
void PuxGameLogic::SplitHitPill(const CellData& cell, Point here, std::int32_t chainID, PuxUpdateBreak& updateBreak,
                                proto::ColorType& adjacentColor) {
    const BlockPtr& b = cell.block;
    auto& d = b->blockData;
    if (cell.myData == 1) {
        // The entry is made before colorType1 is overwritten, otherwise it would be built from the
        // colour of the half that stays.
        updateBreak.data.emplace_back(*b, true);
        d.colorType1 = d.colorType2;
    } else {
        adjacentColor = d.colorType2;
        updateBreak.data.emplace_back(*b, false);
    }
    // Emptying comes before the WriteCell at the end, which puts the remaining half back on the
    // grid; in the reverse order the emptying could take that half away again.
    EmptyCellData(d.blockType, here);
    // The other half stays as a one-cell pill where it lies; a half still
    // outside the board takes the emptied row 0 and checks for matches
    // shortly after.
    Point rest = cell.linkData;
    d.blockType = proto::BLOCK_TYPE_PILL_ONE;
    // Keeps OnBreak from retiring the block, as it tests for hp below 1 right after this returns.
    d.hp = 1;
    // The remaining half joins the chain of this break, so a match it makes on landing can count
    // towards it. Causes that pass 0 put it in no chain.
    b->chainID = chainID;
    b->blockState.MoveType(MOVE::STOP);
    // Example: the half in (3, 0) is hit and linkData is (3, -1). The rest then becomes (3, 0),
    // the cell emptied just above, so the write below stays on the board.
    if (rest.y < 0) {
        rest = Point(rest.x, 0);
        b->SetAutoBreakCheckTimer(0.5f);
    }
    d.point = rest;
    b->position = rest * PuxCalc::CELL_SIZE;
    // A one-cell pill links to its own cell and has myData 1. By now colorType1 holds the colour
    // of the half that is left in both branches.
    WriteCell(MainCellData, rest, b, 1, rest, d.colorType1);
}

void PuxGameLogic::RetireHitBlock(const BlockPtr& b, PuxUpdateBreak& updateBreak) {
    auto& d = b->blockData;
    // The block must have stopped counting as cover before this looks for freed coins. Either its
    // cell has been emptied already, or its hp is below 1, as with a moving virus that still
    // stands in its cell.
    UpdateBigCoin(updateBreak);
    if (!_services->OnTutorial() && d.blockType == proto::BLOCK_TYPE_PILL_ONE) {
        _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_BREAK_ONE_PILL, true,
                                        b->GetCurMainCell());
    }
    RemoveBlockDataList(b);
    // Set last, because the pill test above reads the kind. From here on OnBreak and
    // OnBreak_GimmicBlock refuse the block, which matters for a moving virus: the grid still holds
    // it until its object has played the break.
    d.blockType = proto::BLOCK_TYPE_NONE;
}

void PuxGameLogic::SpreadBreakAround(const PuxGameBlock& b, Point here, proto::ColorType adjacentColor,
                                     PuxUpdateBreak& updateBreak) {
    const std::int32_t x = here.x;
    const std::int32_t y = here.y;
    const std::int32_t width = MainCellData.Width();
    const std::int32_t height = MainCellData.Height();
    // HitBlockByKind leaves an adjacency gimmick alone, so a run that goes through one hits it
    // here, in its own cell, by the gimmick rules. The entry check in the callee keeps a gimmick
    // that touches several broken cells from wearing more than once per record.
    if (b.IsBreakableByBreakingOfAdjacentBlocks()) OnBreak_GimmicBlock(x, y, updateBreak, adjacentColor);
    if (x - 1 >= 0) OnBreak_GimmicBlock(x - 1, y, updateBreak, adjacentColor);
    if (x + 1 < width) OnBreak_GimmicBlock(x + 1, y, updateBreak, adjacentColor);
    if (y - 1 >= 0) OnBreak_GimmicBlock(x, y - 1, updateBreak, adjacentColor);
    if (y + 1 < height) OnBreak_GimmicBlock(x, y + 1, updateBreak, adjacentColor);
    // A cell's sides are the vertical edges x and x + 1 and the horizontal edges y and y + 1. For
    // cell (2, 5) these are vertical (2, 5) and (3, 5), horizontal (2, 5) and (2, 6). The far
    // index can equal the board's width or height, so the callee checks against the edge grid and
    // not the cell grid.
    OnBreak_GimmicEdge(proto::EDGE_DIR_TYPE_VERTICAL, x, y, updateBreak);
    OnBreak_GimmicEdge(proto::EDGE_DIR_TYPE_VERTICAL, x + 1, y, updateBreak);
    OnBreak_GimmicEdge(proto::EDGE_DIR_TYPE_HORIZONTAL, x, y, updateBreak);
    OnBreak_GimmicEdge(proto::EDGE_DIR_TYPE_HORIZONTAL, x, y + 1, updateBreak);
}

// ---- Gimmicks and edges around a break ------------------------------------------------

void PuxGameLogic::OnBreak_GimmicBlock(std::int32_t x, std::int32_t y, PuxUpdateBreak& updateBreak,
                                       proto::ColorType adjacentColor) {
    if (!MainCellData.Contains(x, y)) return;
    const Point here(x, y);
    // A copy of the pointer, so the block outlives the emptying of its cell and can still be read
    // at the end.
    const BlockPtr b = MainCellData.At(here).block;
    // SpreadBreakAround calls this for each neighbour without looking at it, so blocks that do not
    // react to a break beside them are turned away here.
    if (!b || b->Type() == proto::BLOCK_TYPE_NONE || !b->IsBreakableByBreakingOfAdjacentBlocks()) return;
    if (HasEntryFor(updateBreak, *b)) return;

    if (OnBreakStatus(b, updateBreak)) {
        // Unlike OnBreak, dust around a gimmick goes only when no status absorbed the hit.
        UpdateDust(here);
        // False comes from a colour brick that the run does not line up with. Leaving here keeps
        // its hp, kind and remaining statuses untouched.
        if (!HitGimmickByKind(b, here, adjacentColor, updateBreak)) return;
        auto& d = b->blockData;
        // Coin bricks that became rock and random help blocks that turned into a real one have had
        // hp set back to 1 by now, so they go on living under their new kind.
        if (d.hp < 1) {
            UpdateBigCoin(updateBreak);
            RemoveBlockDataList(b);
            d.blockType = proto::BLOCK_TYPE_NONE;
        }
        d.ClearStatus();
    }

    // Read again after the hit, since a broken block is None by now. This also runs when the hit
    // took off a status and nothing more, because a key or door may have become free to meet its
    // partner that way.
    const auto type = b->Type();
    if (type == proto::BLOCK_TYPE_GIMMICK_MISSION_KEY || type == proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR) {
        _hooks->UpdateMissionKey(*this, *b);
    }
    AddBlockDataList(b);
}

// True does not mean that the gimmick was worn: a brick of another colour or an unlit bulb returns
// true without an entry. breakIt frees the cell on the first hit; wear frees it when hp reaches 0,
// so a wood box with hp 3 takes three records.
bool PuxGameLogic::HitGimmickByKind(const BlockPtr& b, Point here, proto::ColorType adjacentColor,
                                    PuxUpdateBreak& updateBreak) {
    auto& d = b->blockData;
    const auto record = [&] { updateBreak.data.emplace_back(*b, true); };
    const auto breakIt = [&] {
        record();
        EmptyCellData(d.blockType, here);
        --d.hp;
    };
    const auto wear = [&] {
        record();
        --d.hp;
        if (d.hp <= 0) EmptyCellData(d.blockType, here);
    };
    // Tested before the switch, so it wins over the cases below. The entry lets the board react
    // and stops a second hit in the same record, while hp stays as it is.
    if (MapInfo::Block::IsUnbreakableGimmickType(d.blockType)) {
        record();
        return true;
    }
    const int t = static_cast<int>(d.blockType);
    switch (d.blockType) {
        case proto::BLOCK_TYPE_GIMMICK_BRICK:
            breakIt();
            break;
        case proto::BLOCK_TYPE_GIMMICK_COIN_BRICK:
        case proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK:
            record();
            --d.hp;
            // The cell is not emptied, because the rock takes the brick's place in it.
            if (d.hp <= 0) TurnCoinBrickIntoRock(b);
            break;
        case proto::BLOCK_TYPE_GIMMICK_WOOD_BOX:
        case proto::BLOCK_TYPE_GIMMICK_STAR_PIECE:
            wear();
            break;
        case proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB:
            // A bulb outside the front group gets no entry and loses nothing. The call also takes
            // the bulb out of its group, so it must be made once per hit and not merely as a test.
            if (TakeFromLitLightBulbGroup(*b)) wear();
            break;
        case proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK:
            // Skills, items, the flower and the shell pass rainbow, which fits a brick of any
            // colour. A match passes the colour of the half or block that broke.
            if (adjacentColor != proto::COLOR_TYPE_RAINBOW && adjacentColor != d.colorType1) break;
            if (!ColorBrickLinesUp(here, d.colorType1, adjacentColor, updateBreak)) return false;
            breakIt();
            break;
        case proto::BLOCK_TYPE_GIMMICK_OX:
            // Here hp is a face and not a count of hits: with hp 1 the block breaks, with hp 2 the
            // hit leaves no entry and takes nothing.
            if (d.hp == 1) wear();
            break;
        case proto::BLOCK_TYPE_HELP_RANDOM:
        case proto::BLOCK_TYPE_HELP_RANDOM_SHELL:
        case proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM:
        case proto::BLOCK_TYPE_HELP_RANDOM_FLOWER:
            record();
            --d.hp;
            // Turns the block into a real help block in the same cell and sets hp to 1, which
            // undoes the loss just above. The entry already made belongs to the random kind.
            SetRandomHelpBlock(b);
            break;
        default:
            // Kinds in this range without a case of their own lose one hp but keep their cell
            // here; a kind outside it is left without an entry.
            if (t >= 1006 && t <= 1104) {
                record();
                --d.hp;
            }
            break;
    }
    return true;
}

void PuxGameLogic::TurnCoinBrickIntoRock(const BlockPtr& b) {
    b->blockData.blockType = proto::BLOCK_TYPE_GIMMICK_ROCK;
    // Without this the caller would see hp 0 and retire the fresh rock.
    b->blockData.hp = 1;
    auto change = updateResult.Make<PuxUpdateChangeBlock>();
    change->Add(*b);
    updateResult.Add(change);
}

// Front means lit: bulbs of later groups cannot be worn yet. Id and position share an index and
// must leave together. With ids {7, 9, 4}, taking 9 at index 1 also removes the second position.
// UpdateLockCoinBlock moves on to the next group once positionList is empty.
bool PuxGameLogic::TakeFromLitLightBulbGroup(const PuxGameBlock& bulb) {
    if (listLockCoinData.empty()) return false;
    auto& group = listLockCoinData.front();
    const auto it = std::find(group.idList.begin(), group.idList.end(), bulb.ID);
    if (it == group.idList.end()) return false;
    const auto index = it - group.idList.begin();
    group.idList.erase(it);
    if (index < static_cast<std::ptrdiff_t>(group.positionList.size())) {
        group.positionList.erase(group.positionList.begin() + index);
    }
    return true;
}

// A rainbow half fits any brick, so in a match its colour alone does not tell which run it broke
// in. This looks for the pill this record broke beside the brick and asks whether that pill's
// surroundings hold the brick's colour. Other causes and plain colours pass at once.
bool PuxGameLogic::ColorBrickLinesUp(Point here, proto::ColorType brickColor, proto::ColorType adjacentColor,
                                     const PuxUpdateBreak& updateBreak) const {
    if (updateBreak.breakType != BREAK::Match || adjacentColor != proto::COLOR_TYPE_RAINBOW) return true;
    const std::int32_t width = MainCellData.Width();
    const std::int32_t height = MainCellData.Height();
    for (std::int32_t cx = std::max(here.x - 1, 0); cx <= std::min(here.x + 1, width - 1); ++cx) {
        for (std::int32_t cy = std::max(here.y - 1, 0); cy <= std::min(here.y + 1, height - 1); ++cy) {
            if ((cx == here.x) == (cy == here.y)) continue;  // own cell and diagonals
            const auto* entry = FirstEntryAt(updateBreak, Point(cx, cy));
            // The first broken pill found decides, and the rest are not asked. For a brick at (4,
            // 4) the order is (3, 4), (4, 3), (4, 5), (5, 4).
            if (entry && IsPillBlock(entry->blockType)) return IsMatchedColor(brickColor, Point(cx, cy), updateBreak);
        }
    }
    return true;
}

// The cell at standPoint is not visited itself: together with two fitting cells it makes three.
// Cells are judged as they were when the record broke them, so this still works after the run has
// been emptied.
bool PuxGameLogic::IsMatchedColor(proto::ColorType colorType, Point standPoint,
                                  const PuxUpdateBreak& updateBreak) const {
    std::int32_t counter = 0;
    auto judge = [&](const PuxGameBlock& block, proto::ColorType colour) {
        if (!IsEnableMatchBlock(&block)) {
            counter = 0;
        } else if (colour == colorType || colour == proto::COLOR_TYPE_RAINBOW) {
            ++counter;
        }
    };
    auto visit = [&](Point p) {
        if (!MainCellData.Contains(p)) return;
        const CellData& cell = MainCellData.At(p);
        // An occupied cell is judged by the colour stored in the cell, not by the block's, because
        // the two halves of a pill are one block with two colours.
        if (cell.block) {
            judge(*cell.block, cell.color);
            return;
        }
        // An emptied cell is judged by what this record broke there.
        const auto* entry = FirstEntryAt(updateBreak, p);
        if (!entry) {
            counter = 0;
            return;
        }
        // IsEnableMatchBlock takes a block, so one is built from the entry with the kind and top
        // status it had when it was hit. It needs a status list of its own; the status None is not
        // pushed, so the list of a plain block stays empty.
        PuxGameBlock stand;
        stand.blockData.blockType = entry->blockType;
        stand.blockData.statusInfoList = std::make_shared<MapInfo::StatusList>();
        if (entry->blockStatusInfo.status != proto::BLOCK_STATUS_NONE) {
            stand.blockData.statusInfoList->push_back(entry->blockStatusInfo);
        }
        judge(stand, entry->color);
    };
    static constexpr std::int32_t offsets[] = {-2, -1, 1, 2};
    for (const auto o : offsets) {
        // Stopping here is more than a shortcut: a later cell that cannot match would set the
        // counter back to 0 and lose a result already reached.
        if (counter >= 2) break;
        visit(standPoint + Point(o, 0));
    }
    for (const auto o : offsets) {
        if (counter >= 2) break;
        visit(standPoint + Point(0, o));
    }
    return counter >= 2;
}

void PuxGameLogic::OnBreak_GimmicEdge(proto::EdgeDirType dirType, std::int32_t x, std::int32_t y,
                                      PuxUpdateBreak& updateBreak) {
    EdgeGrid& grid = dirType == proto::EDGE_DIR_TYPE_HORIZONTAL ? edgeHData : edgeVData;
    if (!grid.Contains(x, y)) return;
    const EdgePtr edge = grid.At(x, y).edge;
    if (!edge) return;
    const auto type = edge->edgeData.edgeType;
    // Gold chains do not break from a break beside them; silver ones go at once.
    if (type == proto::EDGE_TYPE_NONE || type == proto::EDGE_TYPE_CHAIN_GOLD) return;
    // Neighbouring cells share a side: when (2, 5) and (3, 5) break in one record, both visit the
    // vertical edge (3, 5). The entry found here keeps it from being recorded twice.
    const bool seen = std::any_of(updateBreak.edgeData.begin(), updateBreak.edgeData.end(),
                                  [&](const auto& e) { return e.id == edge->ID && e.edgeType == type; });
    if (seen) return;
    if (type == proto::EDGE_TYPE_CHAIN_SILVER) {
        // The entry is built from the edge before the edge is taken off the grid.
        updateBreak.edgeData.emplace_back(*edge, true);
        EmptyEdgeData(dirType, Point(x, y));
    }
}

// ---- Runs of a match ------------------------------------------------------------------------

bool PuxGameLogic::CheckRectBreak(const PuxMatchRect& rect, Point point, std::int32_t& chainID,
                                  PuxUpdateBreak& updateBreak) {
    // A kept buffer is moved out for this call and moved back at the end, so its memory is reused.
    // An early return in between would lose that memory, though not correctness, since clear gives
    // a known empty state.
    std::vector<Point> broken = std::move(_rectBroken);
    broken.clear();
    auto hit = [&](std::int32_t x, std::int32_t y) {
        // Kind and block are read before the hit, because OnBreak may empty the cell and set the
        // kind to None, and then a virus could no longer be told from other blocks.
        const BlockPtr before = MainCellData.Contains(x, y) ? MainCellData.At(x, y).block : nullptr;
        const auto kind = before ? before->Type() : proto::BLOCK_TYPE_NONE;
        if (!OnBreak(x, y, true, chainID, updateBreak, true)) return;
        broken.emplace_back(x, y);
        if (IsVirusBlock(kind)) gameChain.AddVirus(chainID);
        // Runs after each hit, so blocks resting on the cell just emptied join the chain.
        SetMoveBlockChainID(chainID);
    };

    if (rect.HasRowRun()) {
        // A new id is taken just once per call: the column run of the same rect finds chainID set
        // and shares it. The caller gets the id back through the reference and can pass it on to
        // the next rect.
        if (chainID == 0) chainID = gameChain.GetNewChainID();
        // Both ends are included, so xMin 2 and xMax 4 hit three cells.
        for (auto i = static_cast<std::int32_t>(rect.xMin); i <= static_cast<std::int32_t>(rect.xMax); ++i) {
            hit(i, point.y);
        }
    }
    if (rect.HasColumnRun()) {
        if (chainID == 0) chainID = gameChain.GetNewChainID();
        const std::int32_t x = point.x;
        for (auto j = static_cast<std::int32_t>(rect.yMin); j <= static_cast<std::int32_t>(rect.yMax); ++j) {
            if (j >= 0) {
                hit(x, j);
                continue;
            }
            // The half of an upright pill still outside the board goes with
            // the run; the half in row 0 stays as a one-cell pill.
            if (!MainCellData.Contains(x, 0)) continue;
            CellData& cell = MainCellData.At(x, 0);
            const BlockPtr pill = cell.block;
            // The link must point at exactly this outside cell; a pill lying flat in row 0 or one
            // linked elsewhere is not part of the run here.
            if (!pill || pill->Type() != proto::BLOCK_TYPE_PILL_TWO || cell.linkData != Point(x, j)) continue;
            // myData 1 in row 0 means the outside half is the second one, hence false. The entry
            // still has the two-cell kind, so HasEntryFor does not refuse the hit on row 0 that
            // follows when the run goes on. Example: yMin -1 and yMax 2 record this half first,
            // then hit rows 0, 1 and 2.
            updateBreak.data.emplace_back(*pill, cell.myData != 1);
            pill->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
            // The cell is edited through a reference, so that it links to itself as a one-cell
            // pill does.
            cell.linkData.y = 0;
        }
    }

    // Called after the whole rect and not per hit: the next bulb group lights up here, so its
    // bulbs cannot be worn by the same rect that finished the group before.
    UpdateLockCoinBlock();
    UpdateSpecialUfo(broken, false, updateBreak);
    const bool any = !broken.empty();
    _rectBroken = std::move(broken);
    return any;
}

// ---- Other causes ------------------------------------------------------------------------------

void PuxGameLogic::OnBreak_FromSkill(std::int32_t x, std::int32_t y, std::int32_t chainID,
                                     PuxUpdateBreak& updateBreak) {
    if (!MainCellData.Contains(x, y)) return;
    const BlockPtr b = MainCellData.At(x, y).block;
    if (b) {
        // Together with the test below, the combo rises once per skill record, on the call that
        // puts in its first entry, however many cells the skill goes on to hit.
        const bool hadEntries = !updateBreak.data.empty();
        if (b->IsBreakableBlock() && IsEnableMatchPos(Point(x, y))) {
            if (b->IsBreakableByBreakingOfAdjacentBlocks()) {
                OnBreak_GimmicBlock(x, y, updateBreak, proto::COLOR_TYPE_RAINBOW);
            } else {
                OnBreak(x, y, false, chainID, updateBreak, true);
            }
        }
        if (!hadEntries && !updateBreak.data.empty()) ++updateResult.comboCount;
        UpdateLockCoinBlock();
    }
    // Outside the block test, so a skill on an empty cell still reaches an asteroid that covers
    // it.
    const Point broken(x, y);
    UpdateSpecialUfo({&broken, 1}, true, updateBreak);
}

void PuxGameLogic::OnBreak_FromItem(std::int32_t x, std::int32_t y, std::int32_t chainID, PuxUpdateBreak& updateBreak,
                                    std::int32_t& totalBreak) {
    // Callers keep the cell on the board; one off it is refused all the same.
    if (!MainCellData.Contains(x, y)) return;
    const BlockPtr b = MainCellData.At(x, y).block;
    if (b && b->IsBreakableBlock() && IsEnableMatchPos(Point(x, y))) {
        if (b->IsBreakableByBreakingOfAdjacentBlocks()) {
            OnBreak_GimmicBlock(x, y, updateBreak, proto::COLOR_TYPE_RAINBOW);
        } else {
            OnBreak(x, y, false, chainID, updateBreak, true);
        }
        if (!updateBreak.data.empty()) {
            // totalBreak is the caller's running count over the cells of one item use. It is 0
            // just for the first break, so three broken cells raise the combo by one and
            // totalBreak to 3.
            if (totalBreak == 0) ++updateResult.comboCount;
            ++totalBreak;
        }
    }
    if (b) UpdateLockCoinBlock();
    const Point broken(x, y);
    UpdateSpecialUfo({&broken, 1}, true, updateBreak);
}

void PuxGameLogic::OnBreak_FromFlower(std::int32_t x, std::int32_t y, PuxUpdateBreak& updateBreak) {
    // Hits the square of nine cells around and including (x, y); in a corner of the board four of
    // them remain. Chain id 0 puts the freed blocks in no chain, and asteroids are not touched.
    for (std::int32_t cx = x - 1; cx <= x + 1; ++cx) {
        for (std::int32_t cy = y - 1; cy <= y + 1; ++cy) {
            if (!MainCellData.Contains(cx, cy)) continue;
            const BlockPtr b = MainCellData.At(cx, cy).block;
            if (!b || !b->IsBreakableBlock()) continue;
            if (b->IsBreakableByBreakingOfAdjacentBlocks()) {
                OnBreak_GimmicBlock(cx, cy, updateBreak, proto::COLOR_TYPE_RAINBOW);
            } else {
                OnBreak(cx, cy, false, 0, updateBreak, true);
            }
        }
    }
    UpdateLockCoinBlock();
}

void PuxGameLogic::OnBreak_FromShell(std::int32_t x, std::int32_t y, std::int32_t chainID,
                                     PuxUpdateBreak& updateBreak) {
    if (!MainCellData.Contains(x, y)) return;
    const BlockPtr b = MainCellData.At(x, y).block;
    if (b && b->IsBreakableBlock()) {
        if (b->IsBreakableByBreakingOfAdjacentBlocks()) {
            OnBreak_GimmicBlock(x, y, updateBreak, proto::COLOR_TYPE_RAINBOW);
        } else {
            // A shell never hits another shell.
            OnBreak(x, y, false, chainID, updateBreak, false);
        }
    }
    UpdateLockCoinBlock();
}

void PuxGameLogic::UseItemToBreak_AllPills(bool onBreakDraggingPill, std::int32_t breakTypeIdx) {
    auto record = updateResult.Make<PuxUpdateBreak>(BREAK::Item);
    PuxUpdateBreak& rec = *record;
    // Collected before the first hit, because hits call RemoveBlockDataList and AddBlockDataList,
    // which may change the block lists during a walk.
    BlockList pills;
    for (const auto& b : listUseBlock) {
        if (b && b->IsPill()) pills.push_back(b);
    }
    // A pill is hit only where the grid holds it: a pill still in flight
    // must not hit the block in the cell it passes.
    auto hitOwnCell = [&](const BlockPtr& b) {
        const Point m = b->GetCurMainCell();
        if (MainCellData.Contains(m) && MainCellData.At(m).block == b) OnBreak(m.x, m.y, false, 0, rec, false);
    };
    for (const auto& b : pills) {
        hitOwnCell(b);
        // A two-cell pill needs two hits. The first splits it and leaves a one-cell pill with a
        // new main cell, which hitOwnCell looks up again; the first entry has the two-cell kind,
        // so it does not block the second hit.
        if (b->Type() == proto::BLOCK_TYPE_PILL_ONE) hitOwnCell(b);
    }
    if (onBreakDraggingPill && dragBlock && dragBlock->IsPill()) {
        // The dragged pill is recorded directly, without OnBreak. Turned into a one-cell pill
        // first, it goes with a single entry.
        if (dragBlock->Type() == proto::BLOCK_TYPE_PILL_TWO) dragBlock->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
        rec.data.emplace_back(*dragBlock, true);
        dragBlock.reset();
    }
    if (!rec.data.empty()) {
        rec.breakTypeIdx = breakTypeIdx;
        updateResult.Add(record);
    }
}

void PuxGameLogic::BreakAllBlock() {
    // Sends destroy records and no break records, so nothing here wears gimmicks, feeds a chain or
    // raises the combo.
    auto destroy = [&](PuxGameBlock& b) {
        updateResult.Add(updateResult.Make<PuxUpdateDestroy>(b.ID));
        b.blockData.blockType = proto::BLOCK_TYPE_NONE;
        b.blockData.hp = 0;
    };
    for (const auto& b : listUseBlock) {
        if (b) destroy(*b);
    }
    for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
        for (std::int32_t y = 0; y < MainCellData.Height(); ++y) {
            const BlockPtr b = MainCellData.At(x, y).block;
            if (!b) continue;
            destroy(*b);
            // Exactly this cell: a block already of kind None would make the
            // footprint rules clear some other cell (a pill's other half).
            WriteCell(MainCellData, Point(x, y), nullptr, 1, Point(x, y), proto::COLOR_TYPE_NONE);
        }
    }
    if (dragBlock) {
        destroy(*dragBlock);
        dragBlock.reset();
    }
}

void PuxGameLogic::OnBreak_StageClear() {
    // Each block gets a record of its own.
    auto single = [&](PuxGameBlock& b) {
        auto record = updateResult.Make<PuxUpdateBreak>(BREAK::ClearBreak);
        record->data.emplace_back(b, true);
        updateResult.Add(record);
    };
    const BlockList used = listUseBlock;
    for (const auto& b : used) {
        if (!b) continue;
        const auto t = b->Type();
        if (!IsVirusBlock(t) && !IsPillBlock(t)) continue;
        // Kind, statuses and hp are set before the entry is built, so the whole pill goes in one
        // entry and the block is recorded bare with hp 0.
        if (t == proto::BLOCK_TYPE_PILL_TWO) b->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
        b->blockData.ClearStatus();
        b->blockData.hp = 0;
        single(*b);
        // The grid walk below tests the kind, so a virus already swept here is not recorded again
        // there.
        b->blockData.blockType = proto::BLOCK_TYPE_NONE;
    }
    for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
        for (std::int32_t y = 0; y < MainCellData.Height(); ++y) {
            const BlockPtr& b = MainCellData.At(x, y).block;
            if (!b || !IsVirusBlock(b->Type())) continue;
            b->blockData.ClearStatus();
            b->blockData.hp = 0;
            single(*b);
        }
    }
    if (dragBlock) {
        const auto t = dragBlock->Type();
        if (IsVirusBlock(t)) {
            dragBlock->blockData.ClearStatus();
            dragBlock->blockData.hp = 0;
        } else if (t == proto::BLOCK_TYPE_PILL_TWO) {
            dragBlock->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
        }
        // t is the kind from before the change above. A dragged block of another kind is let go
        // without a record.
        if (IsVirusBlock(t) || IsPillBlock(t)) single(*dragBlock);
        dragBlock.reset();
    }
}

// ---- Targeting queries -------------------------------------------------------------------------

BlockList PuxGameLogic::GetBreachableBlock(std::int32_t num, const std::vector<proto::BlockType>& types) const {
    BlockList found;
    // Not a random choice: cells are taken column by column from x 0, and within a column from y
    // 0, until num blocks are found.
    for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
        for (std::int32_t y = 0; y < MainCellData.Height(); ++y) {
            const BlockPtr& b = MainCellData.At(x, y).block;
            if (!b) continue;
            if (std::find(types.begin(), types.end(), b->Type()) != types.end()) found.push_back(b);
            if (static_cast<std::int32_t>(found.size()) >= num) return found;
        }
    }
    return found;
}

BlockList PuxGameLogic::GetBreachableBlock_ExcludeStatus(std::int32_t num, const std::vector<proto::BlockType>& types,
                                                         proto::BlockStatus excludeStatus) const {
    // The limit is applied before the exclusion: with num 3 and one of the three blocks found
    // carrying excludeStatus, two come back.
    BlockList found = GetBreachableBlock(num, types);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const BlockPtr& b) { return b->blockData.TopStatus().status == excludeStatus; }),
                found.end());
    return found;
}

bool PuxGameLogic::IsBreakable(const std::vector<CellData>& cellData, proto::ColorType colorType,
                               std::int32_t& count) const {
    // count is the loop index and also a result: on an early return it is the index of the cell
    // that decided, and after a full walk it equals the number of cells.
    for (count = 0; count < static_cast<std::int32_t>(cellData.size()); ++count) {
        const PuxGameBlock* b = cellData[static_cast<std::size_t>(count)].block.get();
        if (!b) return true;
        if (!b->IsBreakableBlock()) return false;
        const auto own = b->blockData.colorType1;
        // None on either side fits every colour. Rainbow has no special place here and must be
        // equal like any other.
        if (colorType != proto::COLOR_TYPE_NONE && own != proto::COLOR_TYPE_NONE && own != colorType) return false;
        // Breakable blocks of a fitting colour that are neither pill nor breakable gimmick pass
        // the question on to the next cell. With two such blocks and then a pill, the result is
        // true with count 2.
        if (b->IsPill() || b->IsBreakableGimmickBlock()) return true;
    }
    return false;
}

// ---- Chain ids of the blocks that will move ------------------------------------------------

void PuxGameLogic::SetMoveBlockChainID(std::int32_t chainID) {
    // Each pass can only set ids, so at most one pass per block changes
    // anything; the extra bound guards a list that grows under us.
    const std::size_t maxPasses = listUseBlock.size() + 1;
    bool reported = false;
    // Repeated because a block that joins lets the block resting on it join too, and the list need
    // not be in stacking order. Three stacked blocks listed from the top down take three passes to
    // join; a fourth changes nothing and ends it.
    for (std::size_t pass = 0; pass < maxPasses; ++pass) {
        bool changed = false;
        for (const auto& b : listUseBlock) {
            if (!b || b->chainID == chainID) continue;
            const Point m = b->GetCurMainCell();
            if (!MainCellData.Contains(m)) {
                // A block off the grid rests on no emptied cell: it is
                // reported once and passed over, so that the blocks that do
                // rest on the break still join the chain.
                if (!reported) {
                    _services->SendReportWithMessage(9999,
                                                     "[tavor-dev/519] Invalid Cell Position: (" + std::to_string(m.x) +
                                                         ", " + std::to_string(m.y) + ")",
                                                     true);
                    reported = true;
                }
                continue;
            }
            // A block in flight passes cells that belong to others; it joins only if the grid
            // holds it where it stands.
            if (MainCellData.At(m).block != b) continue;
            if (!b->IsNextCellEnableChain(chainID)) continue;
            b->chainID = chainID;
            changed = true;
        }
        if (!changed) return;
    }
}

}  // namespace tavor
