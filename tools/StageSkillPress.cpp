#include "StageSkillPress.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "PillGesture.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/RootParts.h"
#include "client/stage/StageSceneBuilder.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/GameObject.h"
#include "proto/messages/EnumNames.h"
#include "skills/button/PuxGameCharacterSkill.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "skills/manager/PuxSkillManager.h"
#include "skills/manager/PuxSkillUtil_Aim.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/hud/PuxsPanelPlay.h"

namespace tavor {

namespace {

// How long a skill may take to play out, in seconds of game time.
constexpr double kSkillSeconds = 10.0;
// The board at rest for this long counts as done: the last breaks drained
// and what they let fall landed.
constexpr double kQuietSeconds = 0.5;
// How long an aimed skill waits for the player's tap.
constexpr double kTargetWaitSeconds = 0.5;
// How long the board stays settled before the player taps the button.
constexpr double kSettledSeconds = 0.3;

using Cell = std::pair<std::int32_t, std::int32_t>;
using MOVE = PuxGameBlockState::MOVE_TYPE;
using root_parts::MyInfo;

std::vector<std::pair<const void*, Cell>> BoardBlocks(PuxsGameBoard& board) {
    std::vector<std::pair<const void*, Cell>> blocks;
    const CellGrid& grid = board.gameLogic.MainCellData;
    for (std::int32_t y = 0; y < grid.Height(); ++y)
        for (std::int32_t x = 0; x < grid.Width(); ++x)
            if (const auto& block = grid.At(x, y).block) blocks.emplace_back(block.get(), Cell{x, y});
    return blocks;
}

// "1001 ARemoveLineWidth", the doctor's rows joined by " + ".
std::string SkillText(proto::CharacterCode doctor) {
    Global* root = Global::GetInstance();
    const GlobalMyInfo* info = MyInfo();
    if (!root || !info) return "?";
    const auto rows = root->Master().GetSkillDataList(proto::GAME_MODE_SINGLE, doctor, info->GetCharacterRank(doctor));
    std::string text;
    if (rows) {
        for (const auto* row : *rows) {
            if (!row) continue;
            if (!text.empty()) text += " + ";
            text += std::to_string(row->rewardtype()) + " " +
                    EnumName(static_cast<proto::RewardType>(row->rewardtype()));
        }
    }
    return text.empty() ? "?" : text;
}

bool AtRest(const PuxGameBlock& block) {
    const MOVE move = block.blockState.MoveType();
    return move == MOVE::STOP || move == MOVE::NONE;
}

// No piece moving, passing or landing, and every record drained.
bool Settled(PuxsGameBoard& board) {
    return BoardAtRest(board.gameLogic) && board.gameLogic.UpdateResult().resultList.empty();
}

// The cells of blocks at rest that a skill can break (not locked).
std::set<Cell> BreakableAtRest(PuxsGameBoard& board) {
    std::set<Cell> cells;
    const CellGrid& grid = board.gameLogic.MainCellData;
    for (std::int32_t y = 0; y < grid.Height(); ++y)
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            const PuxGameBlock* block = grid.At(x, y).block.get();
            // At rest: not launched, dragged, passing, moving or landing.
            if (!block || !AtRest(*block)) continue;
            if (block->blockData.TopStatus().status == proto::BLOCK_STATUS_LOCKED) continue;
            if (PuxSkillManager::IsSkillBreakable(block)) cells.insert({x, y});
        }
    return cells;
}

bool CutInShown() {
    const PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance();
    const engine::GameObject* background = cutIn ? cutIn->SkillAniObject() : nullptr;
    return background && background->activeInHierarchy();
}

}  // namespace

bool StageSkillPress::Step(PuxsGameBoard& board, double now, std::int32_t pills) {
    if (_busy) {
        Watch(board, now);
        return _busy;
    }
    return TapWhenFull(board, now, pills);
}

bool StageSkillPress::TapWhenFull(PuxsGameBoard& board, double now, std::int32_t pills) {
    StageSceneParts* parts = StageSceneParts::Current();
    PuxsPanelPlay* panel = parts ? parts->Panel() : nullptr;
    PuxGameCharacterSkill* skill = panel ? panel->characterSkill.Get() : nullptr;
    engine::Button* button = skill ? skill->btnSkill.Get() : nullptr;
    const GlobalPlayInfo* play = Global::Inst().PlayInfo();
    // The bonus stage's rounds go on while pills last, and the sample
    // assistants give pills back at each skill: there the player leaves the
    // skill alone, so that the play ends.
    const MapInfo* map = play ? play->PuxMapData.get() : nullptr;
    if (map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE) return false;
    if (!button || !play || play->gameState.Value() != GameState::Play || !skill->IsFull() || !button->interactable ||
        !button->gameObject().activeInHierarchy()) {
        _settledSince.reset();
        return false;
    }
    // The player taps once the board has settled, so that what the skill
    // finds is what the board showed at the tap.
    if (!Settled(board)) {
        _settledSince.reset();
        return true;
    }
    if (!_settledSince) _settledSince = now;
    if (now - *_settledSince < kSettledSeconds) return true;
    _settledSince.reset();
    _blocks = BoardBlocks(board);
    const std::int32_t endedBefore = board.EndedSkillUses();
    if (!button->Click()) return false;
    Use use;
    use.skill = SkillText(play->User[0].characterInfo[0].characterCode.Value());
    use.afterPill = pills;
    for (const auto& [block, cell] : _blocks) use.before.insert(cell);
    use.breakable = BreakableAtRest(board);
    _uses.push_back(std::move(use));
    _endedUses = endedBefore;
    _busy = true;
    _since = now;
    _quietSince.reset();
    engine::Debug::Log("stage: tapped the skill button");
    return true;
}

namespace {

const PuxSkillUtil_Aim* ShownAimMark() {
    const PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance();
    const engine::GameObject* background = cutIn ? cutIn->SkillAniObject() : nullptr;
    const PuxSkillUtil_Aim* mark = background ? background->GetComponentInChildren<PuxSkillUtil_Aim>() : nullptr;
    return mark && mark->gameObject().activeInHierarchy() ? mark : nullptr;
}

}  // namespace

void StageSkillPress::TapTheTarget(double now) {
    auto& input = engine::Engine::Instance().input();
    StageSceneParts* parts = StageSceneParts::Current();
    PuxsGameBoard* board = parts ? parts->Board() : nullptr;
    Use& use = _uses.back();
    if (_fingerDown) {
        // The shot lands under the mark as the finger lifts.
        if (const PuxSkillUtil_Aim* mark = ShownAimMark(); mark && board) {
            const Point under = board->GetBorderPosByScreenPos(mark->GetPosition());
            use.markCell = Cell{under.x, under.y};
        }
        input.InjectPointer({engine::PointerPhase::Up, 1, _fingerDown->first, _fingerDown->second});
        _fingerDown.reset();
        return;
    }
    PuxSkillManager* manager = engine::FindObjectOfType<PuxSkillManager>();
    const bool waiting = manager && (manager->isAimObjectSkill || manager->isSelectObject_By_Skill);
    if (!waiting || use.targetTapped || !board || use.breakable.empty()) {
        _waitingSince.reset();
        return;
    }
    if (!_waitingSince) _waitingSince = now;
    if (now - *_waitingSince < kTargetWaitSeconds) return;
    Cell target = *std::min_element(use.breakable.begin(), use.breakable.end(), [](Cell a, Cell b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    if (manager->isAimObjectSkill) {
        // The player waits for the moving mark to come over blocks.
        const PuxSkillUtil_Aim* mark = ShownAimMark();
        if (!mark) return;
        use.aimMarkShown = true;
        const Point under = board->GetBorderPosByScreenPos(mark->GetPosition());
        const std::set<Cell> now = BreakableAtRest(*board);
        const bool overBlocks = std::any_of(now.begin(), now.end(), [&](Cell c) {
            return std::abs(c.first - under.x) <= 1 && std::abs(c.second - under.y) <= 1;
        });
        if (!overBlocks) return;
        use.breakableAtTarget = now;
        target = Cell{under.x, under.y};
    }
    const engine::Vector2 at = parts->CellCentre(static_cast<float>(target.first), static_cast<float>(target.second));
    if (use.breakableAtTarget.empty()) use.breakableAtTarget = BreakableAtRest(*board);
    input.InjectPointer({engine::PointerPhase::Down, 1, at.x, at.y});
    _fingerDown = std::make_pair(at.x, at.y);
    use.targetTapped = true;
    engine::Debug::Log("stage: tapped the skill's target");
}

void StageSkillPress::Watch(PuxsGameBoard& board, double now) {
    TapTheTarget(now);
    Use& use = _uses.back();
    const GlobalPlayInfo* play = Global::Inst().PlayInfo();
    const GameState state = play ? play->gameState.Value() : GameState::None;
    if (!use.cutInStarted && (state == GameState::Skill || CutInShown() || board.EndedSkillUses() > _endedUses)) {
        use.cutInStarted = true;
        engine::Debug::Log("stage: skill cut-in started");
    }
    // The cut-in ends the board's skill use (the game back in play).
    if (use.cutInStarted && !use.cutInEnded && board.EndedSkillUses() > _endedUses && state != GameState::Skill) {
        use.cutInEnded = true;
        engine::Debug::Log("stage: skill cut-in ended");
    }
    // A skill whose breaks end the play (its last viruses) is counted then:
    // the board drained them before it ended.
    if (play && play->IsGameEndState()) {
        if (use.cutInEnded) {
            Report(board);
        } else {
            _busy = false;
            engine::Debug::Log("stage: the play ended during the skill");
        }
        return;
    }
    const PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance();
    const PuxSkillManager* manager = engine::FindObjectOfType<PuxSkillManager>();
    const bool quiet = use.cutInEnded && (!cutIn || cutIn->RunningTasks() == 0) &&
                       (!manager || !manager->IsSkillTaskRunning()) && Settled(board);
    if (!quiet) {
        _quietSince.reset();
    } else if (!_quietSince) {
        _quietSince = now;
    }
    if (_quietSince && now - *_quietSince >= kQuietSeconds) {
        Report(board);
        return;
    }
    if (now - _since >= kSkillSeconds) {
        _busy = false;
        engine::Debug::Log("stage: the skill did not end in time");
    }
}

void StageSkillPress::Report(PuxsGameBoard& board) {
    Use& use = _uses.back();
    std::map<const void*, std::int32_t> cellsNow;
    for (const auto& [block, cell] : BoardBlocks(board)) ++cellsNow[block];
    std::map<const void*, std::int32_t> seen;
    // A block gone takes its cells; a pill that lost a half, the half's
    // cell (the later of its cells in the board's order).
    for (const auto& [block, cell] : _blocks) {
        const auto it = cellsNow.find(block);
        const std::int32_t left = it == cellsNow.end() ? 0 : it->second;
        if (++seen[block] > left) use.broken.insert(cell);
    }
    use.done = true;
    _busy = false;
    const auto n = static_cast<std::int32_t>(use.broken.size());
    engine::Debug::Log("skill " + use.skill + " after pill " + std::to_string(use.afterPill) + ": " + std::to_string(n) +
                       (n == 1 ? " cell broken" : " cells broken"));
}

}  // namespace tavor
