// What every breaking skill shares: the Skill break record and its ending,
// the effect placement on board cells, OnBreakBlocks, OnBurningEffect and
// the new-line watcher.
#include <algorithm>
#include <optional>

#include "board/game/PuxGameBoard.h"
#include "board/pieces/PuxGameBlockObj.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

// Turns a list of chosen pieces into one break record and keeps the matching visuals in place.
// OnBreakBlocks opens the record with NewSkillBreak, passes it through BreakCell and
// StripTopStatus, and hands it over with FinishSkillBreak. OnBurningEffect adds flames to a list
// owned by its caller, and SkillEffectPosCheck polls the new-line count so that FollowNewLines can
// shift such effects. ChooseAdjacentHLines only picks rows and breaks nothing itself. Without a
// board, cell positions fall back to the zero vector.
engine::Vector2 PuxSkillManager::CellCenter(Point cell) const {
    PuxGameBoard* board = _gameBoard.Get();
    return board ? board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, cell) : engine::Vector2{};
}

// Only x and y come from the cell; the effect keeps its own z, so moving it does not change its
// depth.
void PuxSkillManager::PlaceEffect(engine::Transform& effect, Point cell) const {
    const engine::Vector2 p = CellCenter(cell);
    effect.SetPosition({p.x, p.y, effect.position().z});
}

engine::Transform* PuxSkillManager::ShowSkillEffect(Point cell, std::int32_t rewardType, proto::CharacterCode user) {
    if (!S().effects) return nullptr;
    return S().effects->ShowSkillEffect(CellCenter(cell), rewardType, user, 1.0f, 0, true);
}

// The record is only created here; FinishSkillBreak later adds it to the update result. Without a
// logic the result is null, which OnBreakBlocks tests before it touches a block.
std::shared_ptr<PuxUpdateBreak> PuxSkillManager::NewSkillBreak() {
    PuxGameLogic* logic = Logic();
    if (!logic) return nullptr;
    return logic->UpdateResult().Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Skill);
}

void PuxSkillManager::BreakCell(Point cell, PuxUpdateBreak& record) {
    if (PuxGameLogic* logic = Logic()) logic->OnBreak_FromSkill(cell.x, cell.y, 0, record);
}

// A record whose data stayed empty is dropped, so a skill that hit nothing adds no entry. Both
// fields are set before Add, so the record is complete when it is handed over.
void PuxSkillManager::FinishSkillBreak(const std::shared_ptr<PuxUpdateBreak>& record, std::int32_t rewardType,
                                       bool isPlayEffectOfSkill) {
    PuxGameLogic* logic = Logic();
    if (!record || !logic || record->data.empty()) return;
    record->breakTypeIdx = rewardType;
    record->isPlayEffectOfSkill = isPlayEffectOfSkill;
    logic->UpdateResult().Add(record);
}

void PuxSkillManager::StripTopStatus(const PuxGameBlock& block, Point cell, PuxUpdateBreak& record) {
    const std::int32_t value = block.blockData.TopStatus().value;
    if (value < 0) return;
    // A status value of 0 still costs one break, so values 0, 1 and 3 give 1, 1 and 3 calls on the
    // same cell; a negative value gives none.
    const std::int32_t breaks = value == 0 ? 1 : value;
    for (std::int32_t i = 0; i < breaks; ++i) BreakCell(cell, record);
}

// With removeOnce a piece is worn down within this one call: its status is stripped first, then a
// virus or wood box is set to its last hit point, then the normal break follows. Without it, each
// listed block gets a single pass. Null entries are allowed and skipped.
void PuxSkillManager::OnBreakBlocks(const BlockList& breakBlocks, const std::vector<Point>& breakPoints,
                                    std::int32_t rewardType, bool removeOnce, bool isPlayEffectOfSkill) {
    auto record = NewSkillBreak();
    if (!record) return;
    auto listed = [&](Point p) { return std::find(breakPoints.begin(), breakPoints.end(), p) != breakPoints.end(); };
    for (const BlockPtr& block : breakBlocks) {
        if (!block) continue;
        // Taken when the break happens, not when the skill chose the block, and copied so that the
        // repeated breaks below go to one cell.
        const Point cell = block->blockData.point;
        const proto::BlockType type = block->blockData.blockType;
        const proto::BlockStatus top = block->blockData.TopStatus().status;
        if (type == proto::BLOCK_TYPE_VIRUS || type == proto::BLOCK_TYPE_MOVE_VIRUS) {
            // A locked virus keeps its status and hp even with removeOnce and gets just the one
            // BreakCell below. An unlocked one with status value 2 gets two stripping breaks, then
            // hp 1, then the final break: three calls.
            if (removeOnce && top != proto::BLOCK_STATUS_LOCKED) {
                if (top != proto::BLOCK_STATUS_NONE) StripTopStatus(*block, cell, *record);
                block->blockData.hp = 1;
            }
            BreakCell(cell, *record);
            continue;
        }
        if (removeOnce) {
            if (top != proto::BLOCK_STATUS_NONE && top != proto::BLOCK_STATUS_LOCKED)
                StripTopStatus(*block, cell, *record);
            if (type == proto::BLOCK_TYPE_GIMMICK_WOOD_BOX) block->blockData.hp = 1;
        }
        // Read again instead of using top, because stripping may have changed which status is
        // uppermost. A locked piece that is not a virus is left alone with or without removeOnce.
        if (block->blockData.TopStatus().status == proto::BLOCK_STATUS_LOCKED) continue;
        if (type == proto::BLOCK_TYPE_PILL_TWO) {
            // Both cells are read before either is broken, so breaking the main half cannot affect
            // where the sub half is looked up. Only halves inside breakPoints break: a pill
            // standing across a burning row loses just the half in that row.
            const Point main = block->GetCurMainCell();
            const Point sub = block->GetCurSubCell();
            if (listed(main)) BreakCell(main, *record);
            if (listed(sub)) BreakCell(sub, *record);
            continue;
        }
        BreakCell(cell, *record);
    }
    FinishSkillBreak(record, rewardType, isPlayEffectOfSkill);
}

// Has to run before OnBreakBlocks, since it judges from the present status and hp which pieces
// will go. New flames are appended to effects, so a watcher sharing that list moves them too.
void PuxSkillManager::OnBurningEffect(const BlockList& breakBlocks, const std::vector<Point>& breakPoints,
                                      bool removeOnce, std::int32_t rewardType,
                                      std::vector<engine::Ref<engine::Transform>>& effects) {
    PuxGameBoard* board = _gameBoard.Get();
    auto listed = [&](Point p) { return std::find(breakPoints.begin(), breakPoints.end(), p) != breakPoints.end(); };
    auto show = [&](Point cell, proto::BlockType type) -> engine::Transform* {
        if (!S().effects) return nullptr;
        engine::Transform* effect = S().effects->ShowSkillBreakEffect(CellCenter(cell), rewardType, type);
        if (effect) effects.emplace_back(effect);
        return effect;
    };
    for (const BlockPtr& block : breakBlocks) {
        if (!block) continue;
        const bool virus = IsBreachableVirus(block.get());
        if (!virus && !block->IsPill()) continue;
        const proto::BlockStatus top = block->blockData.TopStatus().status;
        // True when a single break is enough. A virus with hp 2 and no status therefore shows no
        // flame in a normal burn, but does with removeOnce.
        const bool oneBreak = (top == proto::BLOCK_STATUS_NONE || PuxGameLogic::BreakBlockWithStatus(top)) &&
                              block->blockData.hp == 1;
        if (!removeOnce && !oneBreak) continue;
        PuxGameBlockObj* view = nullptr;
        if (board) {
            for (const auto& ref : board->ListUseBlock()) {
                PuxGameBaseObj* obj = ref.Get();
                if (obj && obj->Block() == block) {
                    view = dynamic_cast<PuxGameBlockObj*>(obj);
                    break;
                }
            }
        }
        const proto::BlockType type = block->blockData.blockType;
        if (virus) {
            show(block->blockData.point, type);
            // Hides the virus body so that only its flame is seen until the break; pills keep
            // their view.
            if (view && view->blockObj) view->blockObj->SetActive(false);
            continue;
        }
        if (type == proto::BLOCK_TYPE_PILL_TWO) {
            const bool lying =
                block->blockData.rotType == proto::ROTATION_TYPE_0 || block->blockData.rotType == proto::ROTATION_TYPE_180;
            // The two halves always face opposite ways, 180 degrees apart: 0 and 180 when lying,
            // 270 and 90 when standing.
            const float mainAngle = lying ? 0.0f : 270.0f;
            const float subAngle = lying ? 180.0f : 90.0f;
            for (const auto& [cell, angle] : {std::pair{block->GetCurMainCell(), mainAngle},
                                              std::pair{block->GetCurSubCell(), subAngle}}) {
                if (!listed(cell)) continue;
                // A non-null result from show means S().effects exists, so it needs no second test
                // here.
                if (engine::Transform* effect = show(cell, type)) S().effects->TurnBurningEffect(*effect, angle);
            }
            continue;
        }
        show(block->blockData.point, type);
    }
}

void PuxSkillManager::SkillEffectPosCheck(std::function<void(std::int32_t)> callBack) {
    _disposeEffectMove.Dispose();
    _effectPosCallBack = std::move(callBack);
    // Cleared so that the first tick counts as a change even if the count equals the last one seen
    // by the former watcher.
    _effectPosPrevious.reset();
    // The interval is held by this manager and disposed in its OnDestroy, so
    // it never runs on a manager that is gone.
    _disposeEffectMove =
        engine::Interval(engine::Engine::Instance().tasks(), 0.0, [this](std::int64_t) { OnEffectPosTick(); });
}

// Reports changes, not ticks: counts of 0, 0, 2, 2, 3 lead to calls with 2 and 3. A zero is
// remembered but not passed on.
void PuxSkillManager::OnEffectPosTick() {
    const std::int32_t value = MultiRegenLine();
    if (_effectPosPrevious && *_effectPosPrevious == value) return;
    _effectPosPrevious = value;
    if (value > 0 && _effectPosCallBack) _effectPosCallBack(value);
}

void PuxSkillManager::FollowNewLines(const std::vector<engine::Ref<engine::Transform>>& effects,
                                     std::int32_t& prevLine, std::int32_t value) const {
    PuxGameBoard* board = _gameBoard.Get();
    if (board) {
        for (const auto& ref : effects) {
            engine::Transform* effect = ref.Get();
            if (!effect) continue;
            const engine::Vector3 at = effect->position();
            Point cell = board->GetBorderPosByScreenPos({at.x, at.y});
            // Only the lines added since the last call count. An effect on row 5 goes to row 3
            // when the count rises from 0 to 2, then to row 2 when it reaches 3. The sum is 64-bit
            // so it cannot overflow, and rows below 0 are held at 0.
            const std::int64_t row = static_cast<std::int64_t>(prevLine) + cell.y - value;
            cell.y = static_cast<std::int32_t>(std::max<std::int64_t>(row, 0));
            PlaceEffect(*effect, cell);
        }
    }
    // Updated after the loop so that all effects shift by the same difference, and also without a
    // board so the count stays in step.
    prevLine = value;
}

std::vector<std::int32_t> PuxSkillManager::ChooseAdjacentHLines(std::int32_t num) {
    std::vector<std::int32_t> rows;
    PuxGameLogic* logic = Logic();
    if (!logic || num < 1) return rows;
    const std::int32_t height = logic->Height();
    // Beyond height + 1 every band lies above the board (and the sums below
    // stay in range).
    num = std::min(num, height + 1);
    FindBreakHorizontalLine();
    // The fallback when there is no candidate row: the band covers rows num - 1 down to 0.
    std::int32_t top = num - 1;
    if (!_listHorizontalLine.empty()) {
        std::int32_t b = _listHorizontalLine[static_cast<std::size_t>(Draw(static_cast<std::int32_t>(_listHorizontalLine.size())))];
        const std::int32_t lowest = *std::min_element(_listHorizontalLine.begin(), _listHorizontalLine.end());
        // The band starts at the lowest candidate row and reaches up.
        if (b == lowest && b < height - num + 1)
            b = lowest + num - 1;
        // Keeps the band from running below row 0. With num 3 and candidates 0 and 1, drawing 1
        // would leave only two rows, so the top becomes 2 and the band is 2, 1, 0. With candidates
        // 2 and 5 on a height of 10, drawing 2 gives 4, 3, 2 and drawing 5 gives 5, 4, 3.
        top = std::max(b, num - 1);
    }
    if (top < 0 || top >= height) return rows;
    for (std::int32_t row = top; row >= 0 && static_cast<std::int32_t>(rows.size()) < num; --row) rows.push_back(row);
    return rows;
}

}  // namespace tavor
