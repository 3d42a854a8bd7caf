// Versus block changes by value: the opponent's skill gives viruses of the
// own board a status, turns blocks into another type or fills empty cells.
// Every change waits for its shot from the board; the opponent hears of a
// use in one change message once its last shot has landed.
#include <algorithm>
#include <limits>
#include <memory>

#include "board/game/PuxGameBoard.h"
#include "engine/Engine.h"
#include "skills/manager/PuxSkillManager.h"
#include "skills/manager/PuxSkillShared.h"

namespace tavor {

namespace {

// The same number as kWoodBox in SkillVersusAttack.cpp, which passes it in as the reward type. The
// two must be changed together, or wood boxes lose their second hit point.
constexpr std::int32_t kWoodBoxCode = 3032;
// Resolution of a float draw made from one integer draw.
constexpr std::int32_t kFloatSteps = 1000000;

// Keeps the logic's block lists free of duplicates. Blocks are compared by pointer, so two
// different blocks with equal data both stay.
void AddBlockOnce(BlockList& list, const BlockPtr& block) {
    if (std::find(list.begin(), list.end(), block) == list.end()) list.push_back(block);
}

void Remove(BlockList& list, const BlockPtr& block) { std::erase(list, block); }

using skill_shared::WorldOf;

}  // namespace

// The state of one use, shared by its shots' arrivals.
struct PuxSkillManager::VersusChangeUse {
    proto::CharacterCode character = proto::CHARACTER_CODE_NONE;
    std::int32_t rewardType = 0;
    // The number of changes still expected to succeed. It starts as the number of chosen blocks
    // and drops by one for each that cannot be changed.
    std::int32_t totalCount = 0;
    std::int32_t changeCount = 0;
    // Gathers the cell changes of all shots of the use, to be sent in one message.
    proto::MultiGameSkillSigC1_3_5 applySkill;
    proto::BlockStatus status = proto::BLOCK_STATUS_NONE;
    // Both cloud times are drawn once per use, so all blocks clouded by one attack show and hide
    // in the same rhythm.
    float cloudShowTime = 0.0f;
    float cloudHideTime = 0.0f;
    // The value given with each status except the cloud, which is added with 0.
    std::int32_t statusValue = 1;
    std::int32_t madeCount = 0;
    std::int32_t value = 0;
    proto::BlockType blockType = proto::BLOCK_TYPE_NONE;
    std::vector<engine::Ref<engine::Transform>> effects;
};

// ---- Shots ----

engine::Task PuxSkillManager::LandSkillShot(float seconds, std::function<void()> onArrive) {
    // onArrive is a by-value parameter and so lives in the coroutine's frame across the wait; a
    // reference could dangle by then.
    co_await engine::WaitForSeconds(seconds);
    onArrive();
}

// Gets onArrive called on landing by one of three ways: the _skillShotTrail hook if set, else the
// effects' trail, else a plain timer. A trail that returns true takes over the call. One that
// returns false must not have called it, as the timer then does. A hook that refuses goes straight
// to the timer, without trying the effects.
void PuxSkillManager::FireSkillShot(engine::Vector2 end, std::function<void()> onArrive, bool showHitEff) {
    const engine::Vector2 start = BoardPosition();
    if (_skillShotTrail && _skillShotTrail(start, end, 0.0f, SKILL_SHOT_TIME, showHitEff, onArrive)) return;
    if (!_skillShotTrail && S().effects &&
        S().effects->ShowSkillShotTrail(start, end, 0.0f, SKILL_SHOT_TIME, showHitEff, onArrive))
        return;
    // The trails above got copies, so onArrive is still intact here and can be moved.
    StartTask(LandSkillShot(SKILL_SHOT_TIME, std::move(onArrive)));
}

engine::Vector2 PuxSkillManager::BoardPosition() const {
    PuxGameBoard* board = _gameBoard.Get();
    return board ? WorldOf(board->transform()) : engine::Vector2{};
}

// Equal or reversed bounds return min without using up a random draw. Otherwise an integer draw
// picks a step of the range: for 1 to 3, a draw of 500000 gives 1 + 2 * 0.5 = 2.
float PuxSkillManager::DrawRange(float min, float max) const {
    if (!(max > min)) return min;
    const auto d = static_cast<float>(Draw(kFloatSteps + 1));
    return min + (max - min) * d / static_cast<float>(kFloatSteps);
}

// Completes and sends the gathered message. The two flags are opposites: made blocks go out as an
// addition, status and type changes as a change.
void PuxSkillManager::FinishVersusChange(VersusChangeUse& use, bool isAdd) {
    use.applySkill.set_charactercode(use.character);
    use.applySkill.set_ischagne(!isAdd);
    use.applySkill.set_isadd(isAdd);
    SendSkillChange(use.applySkill);
}

// ---- Statuses ----

void PuxSkillManager::BlockStatusChangeByValue(proto::CharacterCode character, std::int32_t rewardType,
                                               std::int32_t value, proto::BlockStatus status) {
    PuxGameLogic* logic = Logic();
    PuxGameBoard* board = _gameBoard.Get();
    if (!logic || !board) return;
    // The maximum count asks for all breakable viruses without this status, so that the random
    // draw below picks from the full set.
    BlockList candidates = logic->GetBreachableBlock_ExcludeStatus(std::numeric_limits<std::int32_t>::max(),
                                                                   {proto::BLOCK_TYPE_VIRUS}, status);
    // Blocks with some other status on top are dropped too: an attack goes only to viruses that
    // are bare when chosen.
    std::erase_if(candidates,
                  [](const BlockPtr& b) { return b->blockData.TopStatus().status != proto::BLOCK_STATUS_NONE; });
    const BlockList chosen = DrawWithoutRepetition(std::move(candidates), value);

    std::vector<std::pair<engine::Ref<PuxGameBaseObj>, std::int32_t>> pieces;
    for (const BlockPtr& block : chosen) {
        // Stays empty when no piece shows the block. The pair is stored all the same and sorted
        // out before firing, where it lowers the total.
        engine::Ref<PuxGameBaseObj> found;
        for (const auto& ref : board->ListUseBlock()) {
            PuxGameBaseObj* obj = ref.Get();
            if (obj && obj->Block() && obj->Block()->ID == block->ID) {
                found = ref;
                break;
            }
        }
        // The ID goes along because the piece alone does not identify the block once the pool has
        // reused it.
        pieces.emplace_back(found, block->ID);
    }

    auto use = std::make_shared<VersusChangeUse>();
    use->character = character;
    use->rewardType = rewardType;
    use->status = status;
    if (const auto& map = logic->MapData()) {
        use->cloudShowTime = DrawRange(map->rule.statusCloudShowMin, map->rule.statusCloudShowMax);
        use->cloudHideTime = DrawRange(map->rule.statusCloudHideMin, map->rule.statusCloudHideMax);
    }
    // A map without cloud times leaves both at 0; the cloud then shows for 1 and hides for 3.
    if (status == proto::BLOCK_STATUS_CLOUD) {
        if (use->cloudShowTime == 0.0f) use->cloudShowTime = 1.0f;
        if (use->cloudHideTime == 0.0f) use->cloudHideTime = 3.0f;
    }
    use->totalCount = static_cast<std::int32_t>(pieces.size());

    engine::Ref<PuxSkillManager> self(this);
    for (const auto& [piece, id] : pieces) {
        PuxGameBaseObj* obj = piece.Get();
        if (!obj || !obj->Block() || obj->Block()->Type() == proto::BLOCK_TYPE_NONE) {
            --use->totalCount;
            continue;
        }
        // The init-captures copy piece and id into the callback, since the pieces vector is gone
        // when the shot lands. The shared use is kept alive by the callbacks themselves.
        FireSkillShot(WorldOf(obj->transform()), [self, use, piece = piece, id = id] {
            if (PuxSkillManager* m = self.Get()) m->ApplyStatusChange(*use, piece, id);
        });
    }
}

void PuxSkillManager::ApplyStatusChange(VersusChangeUse& use, const engine::Ref<PuxGameBaseObj>& piece,
                                        std::int32_t blockId) {
    PuxGameLogic* logic = Logic();
    PuxGameBaseObj* obj = piece.Get();
    // A pooled piece may show another block by now, and a broken block may
    // still have its piece: only the chosen block, still on its cell, changes.
    const BlockPtr block = obj ? obj->Block() : nullptr;
    // Reads logic and block without checking them, so it may only be called after the null tests;
    // the condition below puts it last for that reason.
    const auto onGrid = [&] {
        const Point p = block->blockData.point;
        return logic->IsCellData(p.x, p.y) && logic->MainCellData.At(p.x, p.y).block == block;
    };
    if (!logic || !block || block->Type() == proto::BLOCK_TYPE_NONE || !obj->IsUsing() || block->ID != blockId ||
        !onGrid()) {
        --use.totalCount;
    } else {
        MapInfo::Block& data = block->blockData;
        BlockList& movable = logic->ListMovableBlock();
        // The block was bare when chosen but can have gained a bubble during the flight. It leaves
        // both lists first and comes back below only if it counts as movable with its new status.
        if (data.TopStatus().status == proto::BLOCK_STATUS_BUBBLE &&
            std::find(movable.begin(), movable.end(), block) != movable.end()) {
            Remove(movable, block);
            Remove(logic->ListUseBlock(), block);
        }
        if (use.status == proto::BLOCK_STATUS_CLOUD) {
            data.cloudShowTime = use.cloudShowTime;
            data.cloudHideTime = use.cloudHideTime;
            data.AddStatus(use.status, 0);
        } else {
            data.AddStatus(use.status, use.statusValue);
        }
        // Comes after the status and cloud times are set, so that the skin is built from the new
        // data.
        obj->SetSkin(block);
        if (PuxGameLogic::IsMovableBlock(data)) {
            AddBlockOnce(logic->ListUseBlock(), block);
            AddBlockOnce(movable, block);
        }
        if (use.status == proto::BLOCK_STATUS_DUST) AddBlockOnce(logic->ListDust(), block);
        if (S().effects)
            S().effects->ShowSkillEffect(WorldOf(obj->transform()), use.rewardType, use.character, 1.0f, 0,
                                               true);
        ++use.changeCount;
        // The same block stands for before and after, as the change happens in place.
        ConvertServerData(data.point, block.get(), block.get(), use.applySkill);
    }
    // Successes equal the lowered total only once all shots have landed. With 3 shots and one
    // failure the total falls to 2, and the message goes out at the second success or at the
    // failure, whichever lands last. If all fail, the total is 0 and nothing is sent.
    if (use.totalCount > 0 && use.changeCount == use.totalCount) FinishVersusChange(use, false);
}

// ---- Types ----

void PuxSkillManager::BlockTypeChangeByValue(proto::CharacterCode character, std::int32_t rewardType,
                                             std::int32_t value, proto::BlockType blockType,
                                             std::vector<proto::BlockType> targetBlockTypes) {
    if (!Logic() || !_gameBoard.Get()) return;
    const BlockList chosen =
        ChooseChangeBlocks(targetBlockTypes, value, PuxGameLogic::GetAllStatus(), false, nullptr);
    auto use = std::make_shared<VersusChangeUse>();
    use->character = character;
    use->rewardType = rewardType;
    use->blockType = blockType;
    use->totalCount = static_cast<std::int32_t>(chosen.size());
    engine::Ref<PuxSkillManager> self(this);
    for (const BlockPtr& block : chosen) {
        if (!block) {
            --use->totalCount;
            continue;
        }
        // The callback shares ownership of the block, so its point can still be read if it was
        // broken in flight. Comparing that cell's block with the captured one tells whether it
        // still stands there.
        FireSkillShot(CellCenter(block->blockData.point), [self, use, block] {
            PuxSkillManager* m = self.Get();
            if (!m) return;
            PuxGameLogic* logic = m->Logic();
            const Point cell = block->blockData.point;
            // A block broken or moved off its cell meanwhile counts as done;
            // whatever stands there now is left alone.
            if (!logic || !logic->IsCellData(cell.x, cell.y) || logic->MainCellData.At(cell.x, cell.y).block != block) {
                --use->totalCount;
            } else {
                m->BlockTypeChageByBlockType(use->character, use->rewardType, use->blockType, cell, use->applySkill);
                ++use->changeCount;
            }
            // Tested after failures as well as successes, because the last shot to land may be one
            // that only lowers the total.
            if (use->totalCount > 0 && use->changeCount == use->totalCount) m->FinishVersusChange(*use, false);
        });
    }
}

// ---- Made blocks ----

engine::Task PuxSkillManager::CreateBlockTypeInEmptySpace(proto::CharacterCode character, std::int32_t rewardType,
                                                          std::int32_t value, proto::BlockType blockType) {
    auto use = std::make_shared<VersusChangeUse>();
    use->character = character;
    use->rewardType = rewardType;
    use->value = value;
    use->blockType = blockType;
    engine::Ref<PuxSkillManager> self(this);
    // One shot stands for the whole use, and the empty cells are looked for on landing, so cells
    // filled or freed during the flight are taken as they are then.
    FireSkillShot(BoardPosition(), [self, use] {
        if (PuxSkillManager* m = self.Get()) m->FillEmptyCells(*use);
    });
    // The task ends a frame later, well before the shot lands; awaiting it does not mean that the
    // blocks exist.
    co_await engine::NextFrame();
}

// Fills free cells row by row, from the highest y down to 0 and from left to right, until value
// blocks are made or the board runs out. With value 3 and two free cells in row Height() - 1, both
// are filled and the third block goes to the first free cell of the next lower y.
void PuxSkillManager::FillEmptyCells(VersusChangeUse& use) {
    PuxGameLogic* logic = Logic();
    if (!logic || use.value <= 0) return;
    const std::int32_t hp = use.rewardType == kWoodBoxCode ? 2 : 1;
    for (std::int32_t y = logic->MainCellData.Height() - 1; y >= 0 && use.madeCount < use.value; --y) {
        for (std::int32_t x = 0; x < logic->MainCellData.Width() && use.madeCount < use.value; ++x) {
            if (!logic->IsCellData(x, y) || logic->MainCellData.At(x, y).block) continue;
            const Point cell(x, y);
            if (engine::Transform* effect = ShowSkillEffect(cell, use.rewardType, use.character))
                use.effects.emplace_back(effect);
            BlockPtr block = logic->NewPuxGameBlock_FromSkill(
                cell, use.blockType, proto::COLOR_TYPE_NONE, proto::COLOR_TYPE_NONE,
                std::make_shared<MapInfo::StatusList>(), proto::ROTATION_TYPE_0, hp, 0, Point(1, 1),
                logic->GameID().GetID(), false, true);
            // A refused block is not counted, so the scan goes on and another cell can take its
            // place.
            if (!logic->AddCellData(block, PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED)) continue;
            // No block stood here before, hence the null first block. This follows AddCellData so
            // that only blocks really placed are reported.
            ConvertServerData(cell, nullptr, block.get(), use.applySkill);
            ++use.madeCount;
        }
    }
    // A full board makes nothing and sends no message; a partly met value is sent with the blocks
    // that found room.
    if (use.madeCount > 0) FinishVersusChange(use, true);
}

}  // namespace tavor
