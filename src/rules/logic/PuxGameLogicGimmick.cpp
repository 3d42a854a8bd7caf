// Gimmick reactions: the two-faced gimmicks that flip after a landing
// without a match, dust, asteroids, light-bulb groups, random help blocks,
// travelling shells, mission keys and doors, bonus count boxes and big
// coins. Each reaction changes the board model and appends the change
// records the board shows; none of them ends the game.
//
// Every reaction skips what it does not find (no list entry, a cell off the
// board, no block where one is expected) without a report.
#include <algorithm>
#include <utility>

#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateCellData.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDestroy.h"
#include "rules/records/PuxUpdateSwitchStatus.h"

namespace tavor {

namespace {

using UPDATE = PuxUpdateCellData::UPDATE_TYPE;
using BREAK = PuxUpdateBreak::BREAK_TYPE;

constexpr float kGimmickBreakCheckSeconds = 0.5f;

// Compares the id alone, unlike HasEntryFor: a changed kind or status does not make the block
// hittable again in this record.
bool HasEntryWithId(const PuxUpdateBreak& record, std::int32_t id) {
    return std::any_of(record.data.begin(), record.data.end(),
                       [&](const PuxUpdateBreak::Data& d) { return d.id == id; });
}

}  // namespace

// ---- Hooks the grid writes call ----------------------------------------------------------

void PuxGameRuleHooks::SwitchMaskGimmickBlock(PuxGameLogic& logic) { logic.SwitchMaskGimmickBlock(); }

// OnBreak_GimmicBlock reaches UpdateMissionKey through this hook after a key or door was hit.
void PuxGameRuleHooks::UpdateMissionKey(PuxGameLogic& logic, PuxGameBlock& block) { logic.UpdateMissionKey(block); }

void PuxGameRuleHooks::AddLockCoinBlock(PuxGameLogic& logic, PuxGameBlock& block) { logic.AddLockCoinBlock(block); }

// ---- Flip gimmicks -----------------------------------------------------------------------------

void PuxGameLogic::SwitchMaskGimmickBlock() {
    auto record = updateResult.Make<PuxUpdateCellData>();
    for (const BlockPtr& b : listMaskBlock) {
        if (!b) continue;
        const auto top = b->blockData.TopStatus().status;
        // Any other top status holds the gimmick on its present face; a cloud does not.
        if (top != proto::BLOCK_STATUS_NONE && top != proto::BLOCK_STATUS_CLOUD) continue;
        // hp is the face here, 1 or 2, and HitGimmickByKind lets an OX break just at 1. A flip
        // therefore decides whether the next break beside it counts.
        b->blockData.hp = b->blockData.hp == 1 ? 2 : 1;
        record->Add(UPDATE::VALUE, b->ID, 0);
        b->SetAutoBreakCheckTimer(kGimmickBreakCheckSeconds);
    }
    // The record is made before it is known whether anything flips, and an empty one is not added.
    if (!record->data.empty()) updateResult.Add(record);
}

void PuxGameLogic::SwitchMaskGimmickStatus() {
    // A copy: the status switch keeps every block a helmet virus, but a sound
    // implementation must not be able to pull the list from under the walk.
    const BlockList viruses = listMaskVirus;
    for (const BlockPtr& b : viruses) {
        if (!b) continue;
        const auto pre = b->blockData.TopStatus().status;
        // Everything that is not HELMET turns into HELMET, so the first flip of a virus with some
        // other top status puts the helmet on.
        const auto next = pre == proto::BLOCK_STATUS_HELMET ? proto::BLOCK_STATUS_HELMET_OFF : proto::BLOCK_STATUS_HELMET;
        // The old status is passed along because SetTopStatus overwrites it on the block in the
        // next step.
        updateResult.Add(updateResult.Make<PuxUpdateSwitchStatus>(*b, pre, next));
        b->blockData.SetTopStatus(next);
        Sound().PlaySound(next == proto::BLOCK_STATUS_HELMET ? SOUND_GAME_PUX::Gimmick_OX_X : SOUND_GAME_PUX::Gimmick_OX_O,
                          SOUND_DATA_TYPE::EffectSingle, SOUND_PLAY_TYPE::Once);
        b->SetAutoBreakCheckTimer(kGimmickBreakCheckSeconds);
    }
}

// ---- Dust -----------------------------------------------------------------------------------------

void PuxGameLogic::UpdateDust(Point point) {
    // The four orthogonal neighbours; the broken cell itself is not among them, so its own dust is
    // left to the status rules of the hit.
    const Point around[] = {point + Point(-1, 0), point + Point(1, 0), point + Point(0, -1), point + Point(0, 1)};
    for (const Point p : around) {
        if (!MainCellData.Contains(p)) continue;
        const BlockPtr& b = MainCellData.At(p).block;
        if (!b || b->blockData.TopStatus().status != proto::BLOCK_STATUS_DUST) continue;
        const auto it = std::find_if(listDust.begin(), listDust.end(),
                                     [&](const BlockPtr& d) { return d && d->ID == b->ID; });
        // Dust that is not in the list is left on, since the landing check works from that list.
        if (it == listDust.end()) continue;
        // The listed block stays listed; the landing check only looks for
        // dust that is still on.
        (*it)->isDustOff = true;
        (*it)->blockData.RemoveTopStatus();
    }
}

// ---- Asteroids ----------------------------------------------------------------------------------------

void PuxGameLogic::UpdateSpecialUfo(std::span<const Point> breakList, bool isSkill, PuxUpdateBreak& updateBreak) {
    if (listAsteroid.empty() || breakList.empty()) return;
    BlockList hit;
    for (const BlockPtr& a : listAsteroid) {
        // The hits are gathered first and applied in a second loop, so an asteroid enters the list
        // once even if several of its cells broke.
        if (!a) continue;
        const Point an = a->blockData.point;
        const Point sz = a->blockData.size;
        const bool isHit = std::any_of(breakList.begin(), breakList.end(), [&](Point p) {
            const bool inX = an.x <= p.x && p.x < an.x + sz.x;
            const bool inY = an.y <= p.y && p.y < an.y + sz.y;
            // Example: an asteroid at (2, 3) of size 2 by 2 covers x 2 to 3 and y 3 to 4. A match
            // break at (1, 3) or (4, 4) hits it from beside, while (1, 2) is diagonal and does
            // not. A skill has to hit one of the covered cells.
            if (isSkill) return inX && inY;
            // Inside or orthogonally beside; a diagonal neighbour is not.
            return (an.x - 1 <= p.x && p.x <= an.x + sz.x && inY) || (inX && an.y - 1 <= p.y && p.y <= an.y + sz.y);
        });
        if (isHit) hit.push_back(a);
    }
    for (const BlockPtr& a : hit) {
        const Point an = a->blockData.point;
        // The block is taken from the asteroid grid at its main cell and not from the list, so a
        // listed asteroid that has left the grid is not worn.
        if (!AsteroidCellData.Contains(an)) continue;
        const BlockPtr b = AsteroidCellData.At(an).block;
        // One hit point per event, however many of its cells broke.
        if (!b || HasEntryWithId(updateBreak, b->ID)) continue;
        // Here hp falls before the entry is made, the other way round from HitGimmickByKind, so
        // the entry is built from a block with the new hp. Reaching 0 does not clear the cell in
        // this method.
        --b->blockData.hp;
        updateBreak.data.emplace_back(*b, true);
    }
}

// ---- Light bulbs ---------------------------------------------------------------------------------------

void PuxGameLogic::UpdateLockCoinBlock() {
    // Acts once the front group has lost its last position; TakeFromLitLightBulbGroup takes one
    // out with each bulb hit.
    if (listLockCoinData.empty() || !listLockCoinData.front().positionList.empty()) return;
    // Makes the next group the front one, which is what lets its bulbs be worn from now on. The
    // records below just show it.
    listLockCoinData.erase(listLockCoinData.begin());
    if (listLockCoinData.empty()) return;
    auto record = updateResult.Make<PuxUpdateCellData>();
    for (const Point p : listLockCoinData.front().positionList) {
        if (!MainCellData.Contains(p)) continue;
        const BlockPtr& b = MainCellData.At(p).block;
        // A value of 1 shows a bulb as lit, as in AddLockCoinBlock. Positions whose cell holds
        // something else are passed over.
        if (b && b->Type() == proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB) record->Add(UPDATE::VALUE, b->ID, 1);
    }
    if (!record->data.empty()) updateResult.Add(record);
}

void PuxGameLogic::AddLockCoinBlock(PuxGameBlock& lockCoinBlock) {
    if (listLockCoinData.empty()) return;
    const Point main = lockCoinBlock.blockData.point;
    const std::int32_t id = lockCoinBlock.ID;
    bool found = false;
    for (LockCoinData& group : listLockCoinData) {
        // The lists are kept the same length; a shorter one bounds the walk.
        const std::size_t n = std::min(group.idList.size(), group.positionList.size());
        for (std::size_t i = 0; i < n; ++i) {
            // An id of -1 marks a place no bulb has claimed yet. With ids {-1, 8} and a bulb 5
            // standing on the first position, the ids become {5, 8}. The test below then matches
            // the fresh id at once.
            if (group.positionList[i] == main && group.idList[i] == -1) group.idList[i] = id;
            if (group.idList[i] == id) {
                // On later calls the id finds the bulb's place again and its position is
                // refreshed, so a bulb that has moved keeps its group.
                group.positionList[i] = main;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    // Read after the claim above, so a bulb that has just joined the front group is sent as lit.
    const auto& lit = listLockCoinData.front().idList;
    auto record = updateResult.Make<PuxUpdateCellData>();
    record->Add(UPDATE::VALUE, id, std::find(lit.begin(), lit.end(), id) != lit.end() ? 1 : 0);
    updateResult.Add(record);
}

// ---- Random help blocks ------------------------------------------------------------------------------------

proto::BlockType PuxGameLogic::GetRandomBlockType(bool noShell) {
    // A draw of 2 or more gives a shell, so noShell works by drawing from the narrower range.
    switch (noShell ? rand.Range(0, 2) : rand.Range(0, 3)) {
        case 0: return proto::BLOCK_TYPE_HELP_MUSHROOM;
        case 1: return proto::BLOCK_TYPE_HELP_FLOWER;
        default: return proto::BLOCK_TYPE_HELP_SHELL;
    }
}

// Expects d.blockType to be still one of the random kinds, as the switch below reads it.
// Everything that describes the new block is set before the change record is built from it.
void PuxGameLogic::SetRandomHelpBlock(const BlockPtr& block) {
    if (!block) return;
    auto& d = block->blockData;
    const Point main = d.point;

    bool noShell = false;
    // One shell in the same row is enough to rule out another. A block above the board has no row
    // to search and may become a shell.
    if (main.y >= 0 && main.y < MainCellData.Height()) {
        for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
            const BlockPtr& b = MainCellData.At(x, main.y).block;
            if (b && b->Type() == proto::BLOCK_TYPE_HELP_SHELL) {
                noShell = true;
                break;
            }
        }
    }

    proto::BlockType next;
    // The named random kinds have a fixed result and do not look at noShell.
    switch (d.blockType) {
        case proto::BLOCK_TYPE_HELP_RANDOM_SHELL: next = proto::BLOCK_TYPE_HELP_SHELL; break;
        case proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM: next = proto::BLOCK_TYPE_HELP_MUSHROOM; break;
        case proto::BLOCK_TYPE_HELP_RANDOM_FLOWER: next = proto::BLOCK_TYPE_HELP_FLOWER; break;
        default:
            next = GetRandomBlockType(noShell);
            // A skill never conjures a mushroom out of an open question mark.
            if (block->SpawnedBySkill()) {
                // The first draw is thrown away for blocks spawned by a skill, but it still moves
                // the generator on. The loop can end even with noShell, since the flower stays
                // possible.
                do {
                    next = GetRandomBlockType(noShell);
                } while (next == proto::BLOCK_TYPE_HELP_MUSHROOM);
            }
            break;
    }
    d.blockType = next;
    // A skill may give its block a colour, which is kept; other blocks get a new one, whatever
    // colour they had.
    if (!block->SpawnedBySkill() || d.colorType1 == proto::COLOR_TYPE_NONE) d.colorType1 = GetRandomColor();
    d.colorType2 = proto::COLOR_TYPE_NONE;
    // HitGimmickByKind has just lowered hp; without this OnBreak_GimmicBlock would retire the new
    // block at once.
    d.hp = 1;

    if (!_services->OnTutorial() && next == proto::BLOCK_TYPE_HELP_MUSHROOM) {
        _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SPAWN_MUSHROOM, true, main);
    }
    auto change = updateResult.Make<PuxUpdateChangeBlock>();
    change->Add(*block);
    updateResult.Add(change);
    block->SetAutoBreakCheckTimer(kGimmickBreakCheckSeconds);
}

// ---- Shells ----------------------------------------------------------------------------------------------------

void PuxGameLogic::AddShell(const BlockPtr& gameBlock) {
    if (!gameBlock) return;
    // Compared by pointer, so a second call for the same shell does not list it twice.
    if (std::none_of(listMovingShell.begin(), listMovingShell.end(),
                     [&](const BlockPtr& s) { return s.get() == gameBlock.get(); })) {
        listMovingShell.push_back(gameBlock);
    }
    const Point cell = gameBlock->blockData.point;
    // The cell is emptied only while the grid still holds this very shell there; otherwise the
    // call would clear another block.
    if (MainCellData.Contains(cell) && MainCellData.At(cell).block.get() == gameBlock.get()) {
        EmptyCellData(proto::BLOCK_TYPE_HELP_SHELL, cell);
    }
}

void PuxGameLogic::DestroyShell(const BlockPtr& shell) {
    if (!shell) return;
    // The id is read before the erase, which may drop the list's hold on the block. No cell is
    // emptied, as AddShell did that when the shell set off.
    updateResult.Add(updateResult.Make<PuxUpdateDestroy>(shell->ID));
    listMovingShell.erase(std::remove_if(listMovingShell.begin(), listMovingShell.end(),
                                         [&](const BlockPtr& s) { return s.get() == shell.get(); }),
                          listMovingShell.end());
}

// ---- Mission key and door -------------------------------------------------------------------------------------------

void PuxGameLogic::UpdateMissionKey(PuxGameBlock& block) {
    const auto type = block.Type();
    if (type != proto::BLOCK_TYPE_GIMMICK_MISSION_KEY && type != proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR) return;
    // The caller's own status is tested first, and both partners again below, because either one
    // may still be covered when the other becomes free.
    if (!IsUnhinderedStatus(block.blockData.TopStatus().status)) return;
    // Works from either side: a key at (3, 4) looks for a door at (3, 5), and a door at (3, 5)
    // looks for a key at (3, 4).
    const bool isKey = type == proto::BLOCK_TYPE_GIMMICK_MISSION_KEY;
    const Point main = block.blockData.point;
    // A key opens only the door directly above it.
    const Point keyCell = isKey ? main : main + Point(0, -1);
    const Point doorCell = isKey ? main + Point(0, 1) : main;
    if (!MainCellData.Contains(keyCell) || !MainCellData.Contains(doorCell)) return;
    // Copies of the pointers, since both cells are emptied below while the blocks are still in
    // use.
    const BlockPtr key = MainCellData.At(keyCell).block;
    const BlockPtr door = MainCellData.At(doorCell).block;
    if (!key || key->Type() != proto::BLOCK_TYPE_GIMMICK_MISSION_KEY ||
        !IsUnhinderedStatus(key->blockData.TopStatus().status)) {
        return;
    }
    if (!door || door->Type() != proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR ||
        !IsUnhinderedStatus(door->blockData.TopStatus().status)) {
        return;
    }

    auto record = updateResult.Make<PuxUpdateBreak>(BREAK::Mission);
    record->data.emplace_back(*key, true);
    record->data.emplace_back(*door, true);
    RemoveBlockDataList(key);
    RemoveBlockDataList(door);
    EmptyCellData(proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, keyCell);
    EmptyCellData(proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, doorCell);
    for (const BlockPtr& b : {key, door}) {
        // Done after the record and the emptying of the cells, both of which need the blocks with
        // their real kinds.
        b->blockData.blockType = proto::BLOCK_TYPE_NONE;
        b->blockData.ClearStatus();
    }
    // Keys and doors cover a big coin, so coins are checked once both are gone. A freed coin joins
    // the same record.
    UpdateBigCoin(*record);
    if (!record->data.empty()) updateResult.Add(record);
}

// ---- Bonus count boxes -------------------------------------------------------------------------------------------------

void PuxGameLogic::EventHelpBonusCount() {
    // Boxes that run out share one break record, and those that merely count down share one cell
    // record.
    auto breakRecord = updateResult.Make<PuxUpdateBreak>(BREAK::HP);
    auto countRecord = updateResult.Make<PuxUpdateCellData>();
    // A copy: a box that breaks leaves listBlock during the walk. Into a
    // kept list, emptied and put back at the end.
    BlockList blocks = std::move(_helpBonusBlocks);
    blocks.assign(listBlock.begin(), listBlock.end());
    for (const BlockPtr& b : blocks) {
        if (!b || b->Type() != proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX) continue;
        const auto& top = b->blockData.TopStatus();
        // Under any other top status the count stands still; a BOX status lets it run only at
        // value 1.
        const bool counts = top.status == proto::BLOCK_STATUS_NONE || top.status == proto::BLOCK_STATUS_BUBBLE ||
                            top.status == proto::BLOCK_STATUS_ICE || top.status == proto::BLOCK_STATUS_CLOUD ||
                            top.status == proto::BLOCK_STATUS_LOCKED ||
                            (top.status == proto::BLOCK_STATUS_BOX && top.value == 1);
        if (!counts) continue;
        // The box breaks instead of showing 0. With hp 3, two calls send -1 and the third breaks
        // it, provided the board has applied each step in between.
        if (b->blockData.hp <= 1) {
            CellGrid& grid = GetCellData(b->Type());
            const Point cell = b->blockData.point;
            // The grid is chosen by kind, so this has to come before the kind is set to None. The
            // cell is emptied only if it still holds this box.
            if (grid.Contains(cell) && grid.At(cell).block.get() == b.get()) EmptyCellData(b->Type(), cell);
            breakRecord->data.emplace_back(*b, true);
            RemoveBlockDataList(b);
            b->blockData.blockType = proto::BLOCK_TYPE_NONE;
        } else {
            // The box's object lowers its count when the board applies this.
            countRecord->Add(UPDATE::VALUE, b->ID, -1);
        }
    }
    // Drops the references, so the kept list does not hold broken boxes alive until the next call,
    // while its memory stays for reuse.
    blocks.clear();
    _helpBonusBlocks = std::move(blocks);
    if (breakRecord->data.empty()) {
        updateResult.Shelve(std::move(breakRecord));
    } else {
        updateResult.Add(breakRecord);
    }
    if (countRecord->data.empty()) {
        updateResult.Shelve(std::move(countRecord));
    } else {
        updateResult.Add(countRecord);
    }
}

// ---- Big coins -------------------------------------------------------------------------------------------------------------

void PuxGameLogic::UpdateBigCoin(PuxUpdateBreak& updateBreak) {
    const std::int32_t width = MainCellData.Width();
    const std::int32_t height = MainCellData.Height();
    // The index moves on only when a coin stays. After an erase the next coin has slid into the
    // same index: with {A, B, C} and B freed at 1, C is looked at next, still at 1.
    for (std::size_t i = 0; i < listBigCoin.size();) {
        const MapInfo::OutsizeData& coin = listBigCoin[i];
        // Position and size are copied, because the reference into listBigCoin ends with the erase
        // below.
        const Point at = coin.position;
        const Point size = coin.size;
        // A coin that is not wholly on the board, or has no block in the grid behind, stays listed
        // and is tried again on the next call. This check also keeps the cell reads below within
        // the grid.
        if (at.x < 0 || at.y < 0 || at.x + size.x - 1 >= width || at.y + size.y - 1 >= height || at.y >= height ||
            !BehindCellData.Contains(at) || !BehindCellData.At(at).block) {
            ++i;
            continue;
        }
        bool covered = false;
        // The break below leaves just the inner loop, so the outer one tests covered as well.
        for (std::int32_t x = at.x; x < at.x + size.x && !covered; ++x) {
            for (std::int32_t y = at.y; y < at.y + size.y; ++y) {
                const BlockPtr& b = MainCellData.At(x, y).block;
                // Pills do not cover a coin. A block with hp below 1 is passed over too, because
                // RetireHitBlock calls this while a broken moving virus still stands in its cell.
                if (!b || b->blockData.hp < 1 || b->IsPill()) continue;
                const auto t = b->Type();
                // Keys and doors are named apart from IsBreakableBlockType, so they hide a coin
                // until they open. Blocks outside all three tests leave it uncovered.
                if (b->IsBreakableBlockType() || t == proto::BLOCK_TYPE_GIMMICK_MISSION_KEY ||
                    t == proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR) {
                    covered = true;
                    break;
                }
            }
        }
        if (covered) {
            ++i;
            continue;
        }
        // The entry needs the coin's block, so it is made before the cell behind is emptied.
        updateBreak.data.emplace_back(*BehindCellData.At(at).block, true);
        EmptyCellData(proto::BLOCK_TYPE_SPECIAL_BIG_COIN, at);
        listBigCoin.erase(listBigCoin.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// For coins that come free without a break to carry them. With keepEmpty the record goes out even
// when no coin was freed.
void PuxGameLogic::AddFreedBigCoinRecord(bool keepEmpty) {
    // Numbered either way; a record not kept goes back to the shelf.
    std::shared_ptr<PuxUpdateBreak> record = updateResult.Make<PuxUpdateBreak>(BREAK::Match);
    UpdateBigCoin(*record);
    if (keepEmpty || !record->data.empty() || !record->edgeData.empty()) {
        updateResult.Add(std::move(record));
    } else {
        updateResult.Shelve(std::move(record));
    }
}

}  // namespace tavor
