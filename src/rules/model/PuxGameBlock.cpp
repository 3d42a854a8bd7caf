/*
 * Gives blocks their storage, resets them for a board and answers questions about them, with the
 * kind tests forwarded to the record in blockData. A block comes from New, is bound by Init and
 * may then take a stage uid through SetUid, in that order, because Init overwrites both ids. Cells
 * are worked out from position and rotation on demand, so ToProto reports where the block stands
 * at the moment of the call. The count of timer armings is shared by the blocks of all boards.
 */
#include "rules/model/PuxGameBlock.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "foundation/containers/RecyclingAllocator.h"
#include "rules/logic/PuxGameLogic.h"

namespace tavor {

std::shared_ptr<PuxGameBlock> PuxGameBlock::New() {
    return std::allocate_shared<PuxGameBlock>(RecyclingAllocator<PuxGameBlock>());
}

// The vector holds all the blocks at once, so each takes storage of its own; released inside the
// loop, one piece would just go round. They go back to the allocator together when the vector
// ends.
void PuxGameBlock::PrimeStorage(std::size_t count) {
    count = std::min(count, RecyclingAllocator<PuxGameBlock>::kKept);
    std::vector<std::shared_ptr<PuxGameBlock>> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        made.push_back(New());
        made.back()->blockData.statusInfoList =
            std::allocate_shared<MapInfo::StatusList>(RecyclingAllocator<MapInfo::StatusList>());
    }
}

// Type, colours, rotation, position and chainID keep their values. An hp set beforehand survives
// when it is at least 1: 3 stays 3, 0 becomes 1.
void PuxGameBlock::Init(PuxGameLogic& logic) {
    gameLogic = &logic;
    ID = logic.GameID().GetID();
    blockData.uid = ID;
    shellMovingInverse = false;
    IsRegenVirus = false;
    isShellMoving = false;
    _spawnedBySkill = false;
    _isSameColorPillBySkill = false;
    AutoBreakCheckTimer = 0.0f;
    onHide = false;
    blockValue = 0;
    isContinueGamePillBlock = false;
    newBlock = true;
    blockData.size = Point(1, 1);
    // A new list instead of a cleared one, because copies of a block record share their list
    // through the pointer.
    blockData.statusInfoList = std::allocate_shared<MapInfo::StatusList>(RecyclingAllocator<MapInfo::StatusList>());
    if (blockData.hp < 1) blockData.hp = 1;
    blockState.Init();
}

void PuxGameBlock::SetUid(proto::BlockType blockType, std::int32_t uid) {
    if (blockType != proto::BLOCK_TYPE_NONE && uid != 0) {
        blockData.uid = uid;
        ID = uid;
    }
}

bool PuxGameBlock::IsWallBlock() const {
    const auto t = blockData.blockType;
    return t == proto::BLOCK_TYPE_GIMMICK_WALL || t == proto::BLOCK_TYPE_GIMMICK_ROCK ||
           t == proto::BLOCK_TYPE_GIMMICK_THORN;
}

bool PuxGameBlock::IsBreakableBlockType() const { return blockData.IsBreakableBlockType(); }

BREAKABLE_TYPE PuxGameBlock::GetBreakableBlockStatus() const { return blockData.GetBreakableBlockStatus(); }

bool PuxGameBlock::IsBreakableBlock() const { return blockData.IsBreakableBlock(); }
bool PuxGameBlock::IsBreakableGimmickBlock() const { return blockData.IsBreakableGimmickBlock(); }
bool PuxGameBlock::IsBreakableByShellBlock() const { return blockData.IsBreakableByShellBlock(); }
bool PuxGameBlock::IsBreakableByBreakingOfAdjacentBlocks() const {
    return blockData.IsBreakableByBreakingOfAdjacentBlocks();
}
bool PuxGameBlock::IsHelpBlock() const { return blockData.IsHelpBlock(); }
bool PuxGameBlock::IsHelpRandomBlock() const { return blockData.IsHelpRandomBlock(); }

Point PuxGameBlock::GetCurMyCell(bool firstData) const {
    const Point main = GetCurMainCell();
    if (blockData.blockType != proto::BLOCK_TYPE_PILL_TWO) return main;
    // _0/_90 hold colour 1 in the main cell, _180/_270 colour 2.
    const bool mainHoldsFirst =
        blockData.rotType == proto::ROTATION_TYPE_0 || blockData.rotType == proto::ROTATION_TYPE_90;
    // At _180 the main cell holds colour 2, so asking for colour 1 compares true with false and
    // gives the sub cell, one column to the right.
    if (firstData == mainHoldsFirst) return main;
    return GetCurSubCell();
}

// Both ends count, so a point on a common border lies in both neighbours. A one-cell block at x
// 3000 covers 2500 to 3500.
bool PuxGameBlock::IsContain(Point p) const {
    return position.x - Width() / 2 <= p.x && p.x <= position.x + Width() / 2 && position.y - Height() / 2 <= p.y &&
           p.y <= position.y + Height() / 2;
}

proto::BlockInfo PuxGameBlock::ToProto() const {
    proto::BlockInfo info;
    info.set_uid(blockData.uid);
    info.set_blocktype(blockData.blockType);
    info.set_colortype1(blockData.colorType1);
    info.set_colortype2(blockData.colorType2);
    info.set_hp(blockData.hp);
    const Point main = GetCurMainCell();
    info.set_posx(main.x);
    info.set_posy(main.y);
    info.set_attribute(blockData.attribute);
    info.set_rotationtype(blockData.rotType);
    if (blockData.statusInfoList) {
        for (const auto& s : *blockData.statusInfoList) {
            auto* entry = info.add_statusinfolist();
            entry->set_status(s.status);
            entry->set_value(s.value);
        }
    }
    return info;
}

namespace {
// Boards on several threads share it; only its rising matters.
std::atomic<std::uint64_t> autoBreakArmings{0};
}  // namespace

std::uint64_t PuxGameBlock::AutoBreakArmings() { return autoBreakArmings.load(std::memory_order_relaxed); }
void PuxGameBlock::NoteAutoBreakArmed() { autoBreakArmings.fetch_add(1, std::memory_order_relaxed); }

void PuxGameBlock::SetAutoBreakCheckTimer(float timer) {
    // With 0.5 s left, a request for 0.8 is dropped without raising the arming count, while 0.3
    // replaces the timer.
    if (AutoBreakCheckTimer > 0.0f && timer > AutoBreakCheckTimer) return;
    AutoBreakCheckTimer = timer;
    IsAutoBreak = true;
    NoteAutoBreakArmed();
}

}  // namespace tavor
