/*
 * Builds the skill state of one game and starts the tasks its skills run. InitSkillManager binds
 * the board, InitData reads the equipped characters' rows into _skills, and InitSkill turns slot 0
 * into a shared action list and, in single play, the other slots into assistant effects.
 * UseCharacterSkill later hands that list to the cut-in or runs it at once, and StartSkillTask
 * logs, reports and tracks a started task. ConvertServerData and SendSkillChange describe changed
 * cells to the versus server. Services are read through S(), which gives silent defaults until
 * SetServices has run.
 */
#include "skills/manager/PuxSkillManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "app/root/PlayerDataAccess.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor {

std::int32_t SkillCount(float value) {
    if (std::isnan(value)) return 0;
    const double v = static_cast<double>(value);
    // The limits are tested before the cast because converting an out-of-range value to int is
    // undefined. The test is done in double, which holds 2147483647 exactly; a float would round
    // it up to 2147483648.
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(v));
}

float SkillSeconds(float value) {
    constexpr float kMaxSeconds = 86400.0f;
    if (std::isnan(value) || value <= 0.0f) return 0.0f;
    return value > kMaxSeconds ? kMaxSeconds : value;
}

// The services hold references and so cannot be assigned; emplace destroys the old set and
// constructs the new one, which ends any reference obtained from S() before.
void PuxSkillManager::SetServices(PuxSkillManagerServices services) { _services.emplace(std::move(services)); }

const PuxSkillManagerServices& PuxSkillManager::S() const {
    static const PuxSkillManagerServices unset{.sounds = NoSounds(), .connection = NoConnection()};
    return _services ? *_services : unset;
}

void PuxSkillManager::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", S().playInfo)
        .Need("master", S().master)
        .Need("player", S().player)
        .Need("random", S().random);
}

bool PuxSkillManager::IsMulti() const { return PlayInfo() && PlayInfo()->IsMultiGameMode(); }

// The result points into the board object, so it is valid no longer than the board is; callers
// have to handle null when no board is bound.
PuxGameLogic* PuxSkillManager::Logic() const {
    PuxGameBoard* board = _gameBoard.Get();
    return board ? &board->gameLogic : nullptr;
}

std::int32_t PuxSkillManager::Draw(std::int32_t n) const { return DrawInRange(S().random, 0, n); }

// ---- Set-up ----

void PuxSkillManager::InitSkillManager(PuxGameBoard& gameBoard) {
    _gameBoard = engine::Ref<PuxGameBoard>(&gameBoard);
    // What a skill use fills, made now so that a use in play needs no heap.
    // (The board may not know its height yet; a usual board is shorter.)
    _lineEffects.reserve(static_cast<std::size_t>(std::max(gameBoard.gameLogic.Height(), 16)));
    _taskStart.task.reserve(32);
    _taskLogLine.reserve(96);
    _startedSkillTasks.reserve(8);
    BindPillSkillDoors();
    // InitData has to come before InitSkill, which builds its actions from _skills and _maxSp.
    // InitStat follows because InitSkill carries the score stat over and leaves it to be cleared
    // here.
    InitData();
    InitSkill();
    InitStat();
}

void PuxSkillManager::InitStat() {
    gainScoreAddValue_Stat = 0;
    gainCoinAddValue_Stat = 0;
    gainTimeAddValue_Stat = 0;
    // The score addition is held twice, in the manager and in the values the board reads, so both
    // are zeroed together.
    _values.gainScoreAddValue_Stat = 0;
}

void PuxSkillManager::InitSubCharacterSkillData() {
    // Replacing the whole struct would also wipe the score stat, which InitStat alone resets, so
    // it is saved and put back.
    const std::int32_t statScore = _values.gainScoreAddValue_Stat;
    _values = PuxBoardSkillValues{};
    _values.gainScoreAddValue_Stat = statScore;
    _counters.samePillColorCount = 0;
    _counters.skillIncreasedCoolTimeValue = 0.0f;
    // -1 is the launcher's idle value (0 would only count down once more).
    _counters.spawnRainbowCount_By_ActiveSkill = -1;
}

void PuxSkillManager::InitData() {
    // A slot left empty this game must not keep the rows of the last one.
    _skills.clear();
    // The rows are already cleared at this point, so an early return leaves no slots and InitSkill
    // then builds no actions.
    if (!PlayInfo() || !S().player || !S().master) return;
    const proto::GameMode mode = PlayInfo()->gameMode.Value();
    if (mode != proto::GAME_MODE_SINGLE && mode != proto::GAME_MODE_MULTI) return;
    const CharacterEquip* equip = S().player->GetAllCharacter(mode);
    if (!equip) return;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(equip->code.size()); ++k) {
        const proto::CharacterCode code = equip->code[static_cast<std::size_t>(k)].Value();
        // The player data answers rank 0 for a character it has no entry for.
        const std::int32_t rank = code == proto::CHARACTER_CODE_NONE ? 0 : S().player->GetCharacterRank(code);
        if (rank == 0) {
            // Versus play records the empty slot as an entry without rows, while single play makes
            // no entry. InitSkill loops over entries, so in single play it does not visit such a
            // slot at all.
            if (mode == proto::GAME_MODE_MULTI) _skills[k] = std::nullopt;
            continue;
        }
        const auto gmode = static_cast<gameproto::GameMode>(mode);
        const auto gcode = static_cast<gameproto::CharacterCode>(code);
        // The maximum is read before the row lookup, so the main character gets it even when no
        // skill rows are found.
        if (mode == proto::GAME_MODE_SINGLE && k == 0) {
            if (const auto* sp = S().master->GetSP(gmode, gcode, rank)) _maxSp[0] = sp->skillpointmax();
        }
        const auto rows = S().master->GetSkillDataList(gmode, gcode, rank);
        if (!rows) {
            _skills[k] = std::nullopt;
            continue;
        }
        std::vector<gameproto::SkillBaseData> copy;
        copy.reserve(rows->size());
        // Rows are copied by value so that _skills does not depend on the master table's storage.
        // Null rows are dropped, which shifts the later ones down by one index.
        for (const auto* row : *rows)
            if (row) copy.push_back(*row);
        _skills[k] = std::move(copy);
    }
}

void PuxSkillManager::InitSkill() {
    _counters.MultiRegenLine = 0;
    _counters.RegenLineGimmickWall = 0;
    // The effect watcher and the gauge listener of the previous game are ended first, so that
    // neither calls back into state being reset below.
    _disposeEffectMove.Dispose();
    EndScoreGaugeListener();

    isSelectObject_By_Skill = false;
    _pillSkills.changeTwoHalfPillCount = -1;
    _counters.rainbowSpawnCount = 0;
    isLineColorChange = false;

    // Clearing is needed because SetActiveSkill stores nothing for empty rows; a slot without
    // skills would otherwise keep last game's list.
    _onActiveSkill.clear();
    // This reset and the list clearing come before the slot loop, since assistant rows applied or
    // listed there would be wiped by a later reset.
    InitSubCharacterSkillData();
    _listSubSkillApplyData.clear();
    _listTriggeredSubCharacter.clear();
    listRegenChangeBlockPos.clear();
    const bool single = PlayInfo() && PlayInfo()->gameMode.Value() == proto::GAME_MODE_SINGLE;
    // The map iterates in ascending slot order, so the main character's actions are built before
    // any assistant is applied.
    for (const auto& [slot, rows] : _skills) {
        if (slot == 0) {
            SetActiveSkill(0, rows ? *rows : std::vector<gameproto::SkillBaseData>{});
            if (single) PlayInfo()->User[0].characterInfo[0].maxSp.SetValue(static_cast<float>(_maxSp[0]));
        } else if (single && rows && slot < CharacterSlotCount) {
            const auto code = PlayInfo()->User[0].characterInfo[static_cast<std::size_t>(slot)].characterCode.Value();
            ActiveSubCharacterSkill(code, *rows);
        }
    }

    _counters.pillCoolTimeSpeedUpValue = 0.0f;
    ClearVersusAttack();
}

void PuxSkillManager::SetActiveSkill(std::int32_t characterSlot,
                                     const std::vector<gameproto::SkillBaseData>& listSkillData) {
    if (listSkillData.empty() || characterSlot < 0 || characterSlot >= CharacterSlotCount) return;
    const proto::CharacterCode user =
        PlayInfo() ? PlayInfo()->User[0].characterInfo[static_cast<std::size_t>(characterSlot)].characterCode.Value()
                   : proto::CHARACTER_CODE_NONE;
    SkillActionList actions;
    actions.reserve(listSkillData.size());
    for (const auto& row : listSkillData) actions.push_back(FindSkill(user, row));
    // A new list replaces the pointer instead of editing the old list, so a cut-in still holding
    // the previous one can finish with it unchanged.
    _onActiveSkill[characterSlot] = std::make_shared<const SkillActionList>(std::move(actions));
}

void PuxSkillManager::UseCharacterSkill(std::int32_t slot, SkillAction onEnd) {
    const auto it = _onActiveSkill.find(slot);
    if (it == _onActiveSkill.end() || !PlayInfo() || slot < 0 || slot >= CharacterSlotCount) return;
    const proto::GameMode mode = PlayInfo()->gameMode.Value();
    const proto::CharacterCode code =
        PlayInfo()->User[0].characterInfo[static_cast<std::size_t>(slot)].characterCode.Value();
    // With a cut-in, running the actions and calling onEnd is left entirely to that door; this
    // method returns without doing either.
    if (S().playCutIn) {
        S().playCutIn(mode, code, it->second, std::move(onEnd));
        return;
    }
    // Without a cut-in the actions run at once (held here: an action may
    // replace the slot's list).
    const SharedSkillActions actions = it->second;
    if (actions)
        for (const auto& action : *actions)
            if (action) action();
    if (onEnd) onEnd();
}

// Logs and reports the start, then starts the task and records its handle if it is still running.
// Without a board an empty handle is returned and onTaskStart is not called.
engine::TaskHandle PuxSkillManager::StartSkillTask(const TaskStart& start, engine::Task task) {
    // Every task works on the board: without one it would change nothing and
    // send nothing, so it does not start at all.
    if (!_gameBoard.Get()) {
        engine::Debug::LogError("skill " + std::to_string(start.skillCode) + " (" + start.task +
                                "): no board bound; the skill does nothing");
        return {};
    }
    _taskLogLine.assign("skill task ").append(start.task).append(" (");
    // Sixteen characters cannot overflow: the longest int32, -2147483648, takes 11, so the
    // to_chars result needs no error check.
    char number[16];
    const auto written = std::to_chars(number, number + sizeof number, start.rewardType);
    _taskLogLine.append(number, written.ptr).append(")");
    engine::Debug::Log(_taskLogLine);
    if (onTaskStart) onTaskStart(start);
    const engine::TaskHandle handle = StartTask(std::move(task));
    auto& tasks = engine::Engine::Instance().tasks();
    // Ended handles are dropped at each start, which keeps the list from growing over a long game.
    std::erase_if(_startedSkillTasks, [&tasks](engine::TaskHandle h) { return !tasks.IsRunning(h); });
    // A task that finishes without waiting is already over when StartTask returns, so it is not
    // recorded.
    if (tasks.IsRunning(handle)) _startedSkillTasks.push_back(handle);
    return handle;
}

// Each handle is checked again because the list is pruned only when a task starts and may hold
// ended ones.
bool PuxSkillManager::IsSkillTaskRunning() const {
    auto& tasks = engine::Engine::Instance().tasks();
    return std::any_of(_startedSkillTasks.begin(), _startedSkillTasks.end(),
                       [&tasks](engine::TaskHandle h) { return tasks.IsRunning(h); });
}

// ---- Versus change messages ----

namespace {

// Type and position are parameters, not taken from data, so that a caller can describe an empty
// cell using the block that is about to fill it.
proto::BlockInfo InfoOf(const MapInfo::Block& data, proto::BlockType type, Point point, bool withStatuses) {
    proto::BlockInfo info;
    info.set_blocktype(type);
    info.set_colortype1(data.colorType1);
    info.set_colortype2(data.colorType2);
    info.set_hp(data.hp);
    info.set_attribute(data.attribute);
    info.set_rotationtype(data.rotType);
    info.set_uid(data.uid);
    info.set_posx(point.x);
    info.set_posy(point.y);
    if (withStatuses && data.statusInfoList) {
        for (const auto& s : *data.statusInfoList) {
            auto* entry = info.add_statusinfolist();
            entry->set_status(s.status);
            entry->set_value(s.value);
        }
    }
    return info;
}

}  // namespace

// With only a before block, the after entry equals the before entry. With only an after block, the
// before entry has type none, no statuses and that block's own point, and the result goes to the
// add list. With both, the after entry keeps the before block's colours, hp, rotation and uid and
// takes the new type.
void PuxSkillManager::ConvertServerData(Point point, const PuxGameBlock* beforeBlock, const PuxGameBlock* afterBlock,
                                        proto::MultiGameSkillSigC1_3_5& applySkill) {
    if (!beforeBlock && !afterBlock) return;
    const proto::BlockInfo before =
        beforeBlock ? InfoOf(beforeBlock->blockData, beforeBlock->blockData.blockType, point, true)
                    : InfoOf(afterBlock->blockData, proto::BLOCK_TYPE_NONE, afterBlock->blockData.point, false);
    proto::BlockInfo after = before;
    if (afterBlock) {
        after.set_blocktype(afterBlock->blockData.blockType);
        if (afterBlock->blockData.statusInfoList) {
            for (const auto& s : *afterBlock->blockData.statusInfoList) {
                bool held = false;
                // An entry counts as held only when status and value both match: a status with
                // value 1 before and 2 after is listed twice, once with each value.
                for (const auto& e : after.statusinfolist())
                    if (e.status() == s.status && e.value() == s.value) held = true;
                if (held) continue;
                auto* entry = after.add_statusinfolist();
                entry->set_status(s.status);
                entry->set_value(s.value);
            }
        }
    }
    *applySkill.add_beforeblocklist() = before;
    if (beforeBlock)
        *applySkill.add_afterblocklist() = std::move(after);
    else
        *applySkill.add_addblocklist() = std::move(after);
}

// False means the message was dropped, as nothing is queued for a later connection. True means it
// was handed to the server object, not that it arrived.
bool PuxSkillManager::SendSkillChange(const proto::MultiGameSkillSigC1_3_5& applySkill) {
    if (!S().server || !IsMulti()) return false;
    if (!S().connection.IsConnected()) return false;
    S().server->Send(applySkill);
    return true;
}

}  // namespace tavor
