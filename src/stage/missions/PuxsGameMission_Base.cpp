/*
 * Fills the mission blocks from the stage's map, routes broken and added pieces to them and ends
 * the play once they are done. The end comes in two steps: CheckMissionCount sets the all-clear
 * flag through ClearAllMission, and the next RefreshMissionCount sees the flag and starts the
 * CoLogicCheck task. ForceToClearAllMission takes both steps at once. Each method gets its blocks
 * from the virtual CurMissionBlocks, so a subclass can change the set without touching the
 * counting. OnInit must come first in a play, as it resets the flag and the task handle the other
 * methods share.
 */
#include "stage/missions/PuxsGameMission_Base.h"

#include <algorithm>
#include <utility>

#include "board/field/PuxGameField.h"

namespace tavor {

namespace {

bool Shown(const PuxGameMissionBlock* block) { return block && block->IsShown(); }

}  // namespace

// The field, the task handle, the all-clear flag and the kept list are not taken over: a copy
// starts with no play running and needs its own OnInit.
PuxsGameMission_Base::PuxsGameMission_Base(const PuxsGameMission_Base& other)
    : MonoBehaviourUI(other), HookOwner(other), missionBlock(other.missionBlock), _services(other._services) {}

void PuxsGameMission_Base::OnCopied(const engine::CopyMap& map) { missionBlock = Remap(map, missionBlock); }

const MapInfo* PuxsGameMission_Base::Map() const {
    return _services.playInfo ? _services.playInfo->PuxMapData.get() : nullptr;
}

void PuxsGameMission_Base::OnInit(PuxGameField* field) {
    // A check left over from the last play would set Pause and the clear result on the new one.
    // The handle is emptied as well, because StartClearCheck refuses to start while it is valid.
    if (coLogicCheck.valid()) StopTask(coLogicCheck);
    coLogicCheck = {};
    gameField = engine::Ref<PuxGameField>(field);
    SetObjectActive(&gameObject(), true);
    _isMissionAllClear = false;
    // Hiding comes before building, so that blocks the new stage does not fill stay hidden. Both
    // calls are virtual and run the subclass's version.
    HideMissionBlock();
    InitMissionBlock();
}

std::vector<PuxGameMissionBlock*> PuxsGameMission_Base::CurMissionBlocks() {
    std::vector<PuxGameMissionBlock*> blocks;
    CurMissionBlocks(blocks);
    return blocks;
}

void PuxsGameMission_Base::CurMissionBlocks(std::vector<PuxGameMissionBlock*>& out) {
    out.clear();
    if (PuxGameMissionBlock* block = missionBlock.Get()) out.push_back(block);
}

// Moving the list out of the panel lets a nested KeptBlocks work on a vector of its own instead of
// clearing the one being iterated. CurMissionBlocks empties the list before filling it, so old
// entries do not matter, only the storage is reused.
PuxsGameMission_Base::KeptBlocks::KeptBlocks(PuxsGameMission_Base& mission)
    : _mission(mission), _blocks(std::move(mission._keptBlocks)) {
    _mission.CurMissionBlocks(_blocks);
}

PuxsGameMission_Base::KeptBlocks::~KeptBlocks() { _mission._keptBlocks = std::move(_blocks); }

void PuxsGameMission_Base::HideMissionBlock() {
    std::vector<PuxGameMissionBlock*> blocks = CurMissionBlocks();
    // The single block is added because a subclass may leave it out of the current set. Where it
    // is in the set already it is visited twice, which at worst repeats the same hide.
    if (PuxGameMissionBlock* single = missionBlock.Get()) blocks.push_back(single);
    for (PuxGameMissionBlock* block : blocks) {
        if (!Shown(block)) continue;
        SetObjectActive(&block->gameObject(), false);
        block->SetEnabled(false);
    }
}

void PuxsGameMission_Base::InitMissionBlock() {
    const MapInfo* map = Map();
    if (!map) return;
    const std::vector<PuxGameMissionBlock*> blocks = CurMissionBlocks();
    for (PuxGameMissionBlock* block : blocks) block->SetPictures(_services.pictures);
    // Index of the next free block. It advances only when a block is filled, so a skipped mission
    // leaves no gap: if the first mission is big coins and the map has none, the second mission
    // gets block 0.
    std::size_t i = 0;
    for (const MapInfo::Mission& mission : map->mission) {
        if (i >= blocks.size()) return;
        switch (mission.missionType) {
            case proto::MISSION_TYPE_BIG_COIN: {
                const auto count = static_cast<std::int32_t>(map->bigCoin.size());
                if (count == 0) break;
                blocks[i++]->SetMissionBlock(*map, mission.missionType,
                                             {proto::BLOCK_TYPE_SPECIAL_BIG_COIN, proto::COLOR_TYPE_NONE,
                                              proto::BLOCK_STATUS_NONE, 0},
                                             count, false);
                break;
            }
            case proto::MISSION_TYPE_TURN_ON_LIGHT_BULB: {
                std::int32_t count = 0;
                // Bulbs are counted by position, not by entry: two entries with 3 and 2 positions
                // make a target of 5.
                for (const auto& bulb : map->lightBulb) count += static_cast<std::int32_t>(bulb.positionList.size());
                if (count == 0) break;
                blocks[i++]->SetMissionBlock(*map, mission.missionType,
                                             {proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, proto::COLOR_TYPE_NONE,
                                              proto::BLOCK_STATUS_NONE, 0},
                                             count, false);
                break;
            }
            case proto::MISSION_TYPE_OPEN_DOOR: {
                std::int32_t count = 0;
                // Doors still to come from the regen map count as well as those on the start map,
                // e.g. 2 and 1 give 3.
                for (const MapGrid<MapInfo::Block>* grid : {&map->startMap, &map->regenMap}) {
                    for (const auto& row : *grid) {
                        count += static_cast<std::int32_t>(std::count_if(row.begin(), row.end(), [](const auto& b) {
                            return b.blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR;
                        }));
                    }
                }
                // Set even at 0: it shows "x?".
                blocks[i++]->SetMissionBlock(*map, mission.missionType,
                                             {proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, proto::COLOR_TYPE_NONE,
                                              proto::BLOCK_STATUS_NONE, 0},
                                             count, false);
                break;
            }
            case proto::MISSION_TYPE_ALL_VIRUS:
                blocks[i++]->SetMissionBlock(
                    *map, mission.missionType,
                    {proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_NONE, 0},
                    map->mapVirusCount + map->regenVirusCount, true);
                break;
            default:
                for (const MapInfo::MissionBlock& entry : mission.blockList) {
                    if (entry.count == 0) continue;
                    // More entries than blocks: the rest is not shown.
                    if (i >= blocks.size()) return;
                    // A count of -1 still takes a block, with a target of 0, while an entry of 0
                    // was skipped above. Entries of 5, 0 and -1 therefore fill two blocks, with 5
                    // and 0.
                    const std::int32_t count = entry.count == -1 ? 0 : entry.count;
                    // playInfo cannot be null here, since the map was read through it. The flag is
                    // only ever set in this method, not cleared.
                    if (entry.blockType == proto::BLOCK_TYPE_GIMMICK_COIN_BRICK) _services.playInfo->isCoinGainMission = true;
                    const bool colored = mission.missionType == proto::MISSION_TYPE_SELECT_GIMMICK &&
                                         entry.blockType == proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK;
                    blocks[i++]->SetMissionBlock(*map, mission.missionType, entry, count, colored);
                }
                break;
        }
    }
}

PuxGameMissionBlock* PuxsGameMission_Base::GetMissionBlock(proto::BlockType blockType,
                                                           proto::BlockStatus statusType,
                                                           proto::ColorType colorType,
                                                           const PuxGameBaseObj* gameBlockObj, std::int32_t hp) {
    const KeptBlocks kept(*this);
    for (PuxGameMissionBlock* block : kept.Blocks()) {
        if (block->IsMissionBlock(blockType, statusType, colorType, gameBlockObj, hp)) return block;
    }
    return nullptr;
}

PuxGameMissionBlock* PuxsGameMission_Base::CheckMissionCount(proto::BlockType blockType,
                                                             proto::BlockStatus statusType,
                                                             proto::ColorType colorType,
                                                             const PuxGameBaseObj* gameBlockObj, std::int32_t hp) {
    PuxGameMissionBlock* first = GetMissionBlock(blockType, statusType, colorType, gameBlockObj, hp);
    // Only the first match is counted, even if a later block would match too. The test for open
    // blocks below runs also when nothing matched.
    if (first) first->CheckMissionBlock();
    bool open = false;
    {
        // This scope puts the list back before ClearAllMission calls out to other code. With no
        // shown block at all any_of is false, which counts as clear. Later calls in the same play
        // reach ClearAllMission again while nothing is open, so its steps must bear repeating.
        const KeptBlocks kept(*this);
        open = std::any_of(kept.Blocks().begin(), kept.Blocks().end(),
                           [](const PuxGameMissionBlock* b) { return Shown(b) && !b->IsCleared; });
    }
    if (!open) ClearAllMission();
    return first;
}

std::int32_t PuxsGameMission_Base::GetCurAllMissionCount() {
    std::int32_t total = 0;
    const KeptBlocks kept(*this);
    // Hidden blocks in the current set are included, unlike in the two methods that add to or
    // refresh the counts.
    for (const PuxGameMissionBlock* block : kept.Blocks()) total += block->missionCount();
    return total;
}

void PuxsGameMission_Base::SetMissionCount(const std::vector<PuxGameMissionBlock*>& missions) {
    const std::vector<PuxGameMissionBlock*> blocks = CurMissionBlocks();
    for (std::size_t i = 0; i < std::min(blocks.size(), missions.size()); ++i) {
        if (missions[i]) blocks[i]->SetMissionCount(missions[i]->missionCount(), missions[i]->IsCleared);
    }
}

void PuxsGameMission_Base::AddMissionCount(proto::BlockType blockType, proto::BlockStatus statusType,
                                           proto::ColorType colorType) {
    const KeptBlocks kept(*this);
    for (PuxGameMissionBlock* block : kept.Blocks()) {
        if (Shown(block)) block->AddMissionBlock(blockType, statusType, colorType);
    }
}

void PuxsGameMission_Base::RefreshMissionCount() {
    {
        const KeptBlocks kept(*this);
        for (PuxGameMissionBlock* block : kept.Blocks()) {
            if (Shown(block)) block->RefreshMissionCount();
        }
    }
    // The check starts here and not when the last piece is counted, so a caller that only runs
    // CheckMissionCount sets the flag without ending the play.
    if (_isMissionAllClear) StartClearCheck();
}

void PuxsGameMission_Base::ClearAllMission() {
    _isMissionAllClear = true;
    if (_services.lockPlayButtons) _services.lockPlayButtons();
    if (_services.board) _services.board->HideSpawnBlock();
    // Only the in-game playing condition is reset; a tutorial waiting for something else keeps its
    // condition. Both hooks are optional and are needed together.
    if (_services.tutorialEventCondition && _services.setTutorialEventCondition &&
        _services.tutorialEventCondition() == proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING) {
        _services.setTutorialEventCondition(proto::TUTORIAL_EVENT_CONDITION_TYPE_NONE);
    }
}

void PuxsGameMission_Base::ForceToClearAllMission() {
    ClearAllMission();
    StartClearCheck();
}

void PuxsGameMission_Base::StartClearCheck() {
    // The handle stays valid after the task has ended, which is what limits the check to one per
    // play; a test for a running task would allow a second one.
    if (coLogicCheck.valid()) return;
    coLogicCheck = StartTask(CoLogicCheck());
}

engine::Task PuxsGameMission_Base::CoLogicCheck() {
    co_await engine::WaitForSeconds(kClearCheckDelay);
    // Both pointers are read once, after the delay, and captured by value, so services set later
    // do not reach this check. Without a board the two board waits pass at once; without a play
    // session the task ends and sets no result.
    StageBoardDoor* board = _services.board;
    GlobalPlayInfo* info = _services.playInfo;
    auto shellsAtRest = engine::WaitUntil([board] { return !board || board->NoMovingShell(); });
    co_await shellsAtRest;
    auto clearAllowed = engine::WaitUntil([board] { return !board || board->EnableClearMission(); });
    co_await clearAllowed;
    if (!info) co_return;
    auto notPaused = engine::WaitUntil([info] { return info->gameState.Value() != GameState::Pause; });
    co_await notPaused;
    // The conditions are awaited one after another, and one that was met is not tested again.
    // Pause is requested before the end type is set, so code reacting to the end type runs after
    // that request.
    info->SetGameState(GameState::Pause);
    info->gameEndType.SetValue(proto::GAME_END_TYPE_CLEAR);
}

}  // namespace tavor
