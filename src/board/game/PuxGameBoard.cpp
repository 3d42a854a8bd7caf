// Sections: construction and doors; game ready and the per-game reset; the
// board step and the pill-over check; the drain; score; end of play; the
// diagnostic event log.
#include "board/game/PuxGameBoard.h"

#include <algorithm>
#include <cmath>

#include "app/player/SaturatingInt.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "foundation/containers/RecyclingAllocator.h"
#include "foundation/values/Truncate.h"
#include "proto/messages/SingleMessages.h"
#include "rules/records/BreakBlockSig.h"
#include "board/game/PuxUntargetableBlockList.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxGameCellArea.h"
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"
#include "assets/resources/AssetSource.h"
#include "assets/resources/SpriteResource.h"
#include "ui/widgets/icons/UiResources.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateCellData.h"
#include "rules/records/PuxUpdateDestroy.h"
#include "rules/records/PuxUpdateSwitchStatus.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "rules/records/PuxUpdateMoveEdge.h"

namespace tavor {
namespace {

using CHANGE = PuxUpdateBase::CHANGE_TYPE;
using BREAK = PuxUpdateBreak::BREAK_TYPE;

// Pieces the board's lists and layers are given room for at game ready, at most.
constexpr std::int64_t kReservedPieces = 1024;

// Stands in for the master data's table when no master service is set. The static lives until the
// program ends, so ScoreTable() can hand it out by reference just like the real one; a local or a
// temporary would leave callers with a dangling reference.
const PuxScoreTable& EmptyScoreTable() {
    static const PuxScoreTable table;
    return table;
}

const PuxBoardSkillValues& NoSkill() {
    static const PuxBoardSkillValues values;
    return values;
}

// Both ends count: 1001 and 1104 are helpers, 1000 and 1105 are not. The helper and obstacle
// ranges do not overlap, so the order in which CountBrokenEntry asks the two makes no difference,
// but the pill and virus checks there come before either.
bool IsHelperType(proto::BlockType type) { return type >= 1001 && type <= 1104; }
bool IsObstacleType(proto::BlockType type) { return type >= 11 && type <= 118; }

// The wall rows (first cell a GimmickWall) from the top row down to the first
// other row that holds a piece; empty rows between them are passed over.
std::int32_t CountWallRowsFromTop(const CellGrid& grid) {
    // Example with five rows: row 4 starts with a wall, row 3 is empty, row 2 starts with a wall
    // and row 1 holds a virus. The count goes 1, stays 1, becomes 2, and row 1 ends it, so 2 is
    // returned. A row is judged a wall row by its first cell alone; any other row is searched
    // across its whole width before it is passed over.
    std::int32_t walls = 0;
    if (grid.Width() <= 0) return walls;
    for (std::int32_t y = grid.Height() - 1; y >= 0; --y) {
        const auto& first = grid.At(0, y).block;
        if (first && first->Type() == proto::BLOCK_TYPE_GIMMICK_WALL) {
            ++walls;
            continue;
        }
        for (std::int32_t x = 0; x < grid.Width(); ++x)
            if (grid.At(x, y).block) return walls;
    }
    return walls;
}

}  // namespace

// ---- Construction and doors ---------------------------------------------------------

PuxGameBoard::PuxGameBoard() : _gameRegen(std::make_unique<PuxGameRegen>()) {
    // The rules reach the board through this back pointer, and the logic reaches the rules through
    // a pointer to a member of the board. Both point into this very object, so they hold only
    // while the board stays where it was built.
    _pillRules.board = this;
    gameLogic.SetServices(&_pillRules);
}

// The rules object may be asked before it has a board, so each of these answers checks for one and
// falls back to a neutral value: false, zero, or a null block.
bool PuxGameBoard::PillSkillRules::OnTutorial() const { return board != nullptr && board->Tutorial().OnTutorial(); }

void PuxGameBoard::PillSkillRules::SetNeedConditionData(proto::TutorialNeedActionConditionType condition, bool on) {
    if (board != nullptr) board->Tutorial().SetNeedConditionData(condition, on);
}

void PuxGameBoard::PillSkillRules::SetNeedConditionData(proto::TutorialNeedActionConditionType condition, bool on,
                                                        std::int32_t count) {
    if (board != nullptr) board->Tutorial().SetNeedConditionData(condition, on, count);
}

void PuxGameBoard::PillSkillRules::SetNeedConditionData(proto::TutorialNeedActionConditionType condition, bool on,
                                                        Point cell) {
    if (board != nullptr) board->Tutorial().SetNeedConditionData(condition, on, cell);
}

float PuxGameBoard::PillSkillRules::PillSpeedDownSkill() const {
    return board ? board->Skill().pillSpeedDown_Skill : 0.0f;
}

std::int32_t PuxGameBoard::PillSkillRules::BonusRegenCountValue() const {
    return board ? board->Skill().bonusRegenCountValue : 0;
}

bool PuxGameBoard::PillSkillRules::IsPillStateChangeSkill() const {
    return board && board->PillSkills().isPillStateChangeSkill;
}

// The pointer does not keep the block alive. The owner made by lock() ends with this statement, so
// the result may be used only while something else still holds the block. It is null without a
// board or once the dragged block is gone.
const PuxGameBlock* PuxGameBoard::PillSkillRules::PillStateChangeDragBlock() const {
    return board ? board->PillSkills().dragBlock.lock().get() : nullptr;
}

float PuxGameBoard::PillSkillRules::PillSpeedUpValue() const {
    return board ? board->Counters().pillSpeedUpVale : 0.0f;
}

// The hook is optional twice over: the skill service may be absent, or present with no handler
// set. In both cases the call does nothing.
void PuxGameBoard::ActivePillStateChange(PuxGameBaseObj& obj) {
    if (_services.pillSkills && _services.pillSkills->ActivePillStateChange)
        _services.pillSkills->ActivePillStateChange(obj);
}

void PuxGameBoard::ClearPillStateChangeDragObj() {
    if (_services.pillSkills) _services.pillSkills->dragBlock.reset();
}

PuxGameBoard::~PuxGameBoard() = default;

// Lists the services a host must supply. The boxes and the assistants are left out on purpose of
// the code's own fallbacks: OpenTimeoutBox turns to the board's own popup boxes, and
// OnGameNewLineSig simply skips the assistants when there are none.
void PuxGameBoardServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", playInfo)
        .Need("master", master)
        .Need("server", server)
        .Need("link", link)
        .Need("scenes", scenes)
        .Need("stage", stage)
        .Need("tutorial", tutorial)
        .Need("skill", skill)
        .Need("counters", counters)
        .Need("pillSkills", pillSkills)
        .Need("effects", effects)
        .Need("combo", combo)
        .Need("sound", sound)
        .Need("table", table)
        .Need("playStageSound", playStageSound);
}

void PuxGameBoard::DeclareRequired(RequiredHooks& hooks) const {
    _services.DeclareRequired(hooks);
    hooks.NeedAll("gameLogic", gameLogic);
}

// Copies the whole set, so a later call replaces every service of the board at once. The logic's
// sound is the exception: a set without sound leaves the one the logic was given before. The logic
// gets the session only when there is play info behind it, and null otherwise.
void PuxGameBoard::SetServices(const PuxGameBoardServices& services) {
    _services = services;
    if (_services.sound) gameLogic.SetSound(_services.sound);
    _session.info = _services.playInfo;
    gameLogic.SetPlaySession(_services.playInfo ? &_session : nullptr);
}

// Hands out the stage's fixed pills in list order, each once. With A and B in the list the first
// call returns A and leaves B, the second returns B, and the third returns nothing. The pill is
// copied before the erase, which would otherwise invalidate it. InitRule fills the list again for
// each game.
std::optional<MapInfo::FixedPill> PuxGameBoard::PlayInfoSession::TakeFixedPill() {
    if (!info || info->fixedPills.empty()) return std::nullopt;
    MapInfo::FixedPill pill = info->fixedPills.front();
    info->fixedPills.erase(info->fixedPills.begin());
    return pill;
}

const PuxScoreTable& PuxGameBoard::ScoreTable() const {
    return _services.master ? _services.master->drquillobasedata().score() : EmptyScoreTable();
}
const PuxBoardSkillValues& PuxGameBoard::Skill() const { return _services.skill ? *_services.skill : NoSkill(); }
PuxBoardStage& PuxGameBoard::Stage() const {
    return _services.stage ? *_services.stage : const_cast<PuxBoardStage&>(_noStage);
}
PuxBoardTutorial& PuxGameBoard::Tutorial() const {
    return _services.tutorial ? *_services.tutorial : const_cast<PuxBoardTutorial&>(_noTutorial);
}

void PuxGameBoard::ShowParticleEffect(Effect_Particle_Type type, engine::Vector2 worldPos, float scale) {
    PuxBoardEffects& effects = _services.effects ? *_services.effects : _noEffects;
    effects.PlayScaledParticle(static_cast<std::int32_t>(type), worldPos.x, worldPos.y, scale);
}

void PuxGameBoard::PlaySound(SOUND_GAME_PUX key) const {
    if (_services.sound) _services.sound->PlaySound(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
}

// ---- Game ready and the per-game reset --------------------------------------------------

void PuxGameBoard::Start() {
    // A lookup loads the assistants' picture object, so the first screen
    // that shows one finds it held.
    SpriteResource* sprites = UiResources::Sprites();
    if (sprites && Assets().IsCached(SpriteResource::BUNDLENAME_SPRITE_ASSET_RESOURCE))
        sprites->GetProfileThumbnailIcon(1000, nullptr);
}

void PuxGameBoard::OnStart() {
    if (PuxGameCellArea* area = cellArea.Get()) area->OnStart(*this);
    // Drops the earlier subscription first, so a second OnStart does not leave two handlers
    // reacting to the same state change. The handler captures this board, which makes the held
    // subscription the means to end it.
    disposeGameState.Dispose();
    disposeGameState = PlayInfo().gameState.SubscribeChanges([this](const GameState& state) {
        // Ends the play clock that LateUpdate adds to. OnGameReady starts it again from zero.
        if (state == GameState::GameEnd) _playTimeRunning = false;
        if (PuxGameCellArea* area = cellArea.Get()) area->OnPlayStateChanged(state);
    });
}

void PuxGameBoard::ReservePieceRoom(const MapInfo& map) {
    // Two boards of pieces (within reason for odd sizes) in the lists and
    // layers that hold them, made now rather than during play.
    const std::int64_t cells = std::int64_t{std::max(map.width, 0)} * std::max(map.height, 0);
    const auto pieces = static_cast<std::size_t>(std::min<std::int64_t>(2 * cells, kReservedPieces));
    _listUseBlock.reserve(pieces);
    _blockObjectList.reserve(pieces);
    _drainNewPills.reserve(pieces);
    _drainBatch.reserve(pieces);
    _brokeBlockList.reserve(pieces);
    for (engine::Transform* layer : {LayerOf(proto::BLOCK_TYPE_VIRUS), LayerOf(proto::BLOCK_TYPE_SPECIAL_BIG_COIN),
                                     LayerOf(proto::BLOCK_TYPE_SPECIAL_ASTEROID), objectPoolTr.Get()})
        if (layer) layer->ReserveChildren(pieces);
}

// Puts the board into its starting state for one game. The order matters: the logic must take the
// map before InitVirusCount and InitRule, which read it back from the logic. InitInGameInfo runs
// earlier and looks at the map in the play info instead, so that one has to be in place before
// this call. Without a map nothing is touched, and the previous game's state stays.
void PuxGameBoard::OnGameReady(std::shared_ptr<MapInfo> mapData) {
    if (!mapData) return;
    // Ends a send still running from the last game and lets its waiting callers know, before any
    // of the values its report is built from are reset.
    StopCoSendGameEnd();
    Tutorial().ResetOnValueOfNeedConditionData();
    ShowSelectObject_By_Skill(false);
    InitInGameInfo();
    // Seeded by the whole seconds since start, as the phone does, unless a
    // host fixes the seed.
    const auto seed = _seedSource ? _seedSource()
                                  : TruncateToInt32(engine::Engine::Instance().time().realtimeSinceStartup());
    gameLogic.Init(mapData, seed);
    ClearAllObj(true);
    SpawnBlockObj(nullptr);
    _lastSpawnedBlockObj.Reset();
    InitVirusCount();
    allowedSpawnOfPill = false;
    spawnTimer = SpawnTimer;
    InitRule();
    InitBalance();
    if (PuxGameChainObj* chain = gameChain.Get()) chain->Init();
    if (PuxGameCellArea* area = cellArea.Get()) area->Init();
    _gameRegen->OnStart(&gameLogic, this);
    _gameRegen->Init();
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->sizeDelta = {BLOCK_SIZE.x * static_cast<float>(mapData->width),
                           BLOCK_SIZE.y * static_cast<float>(mapData->height)};
    MakePreviewObject(*mapData);
    // The preview shows no pill before the first spawn of a game.
    if (PuxGameBaseObj* preview = NextBlockObj()) {
        preview->Block(nullptr);
        preview->Hide();
    }
    _regenBlock.clear();
    _holdBlock = nullptr;
    lockRotation = false;
    speedUp = false;
    lastMovingCheck = false;
    lastMovingCheckTime = 0.0f;
    InitBoardInfo();
    ReservePieceRoom(*mapData);
    SetObjectActive(pillChangeEff, false);
    // Drains the records waiting at this point with no time passing, so the spawn timer stays at
    // its full value. The pieces of the start map thereby get their views before the first real
    // step.
    UpdatedResultList(0.0f);
    _playTime = 0.0f;
    _playTimeRunning = true;
}

void PuxGameBoard::MakePreviewObject(const MapInfo& mapData) {
    // A preview that already exists is kept, so repeated games do not pile up objects.
    if (NextBlockObj()) return;
    PuxGameBaseObj* preview = PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_PILL_ONE);
    if (!preview) return;
    preview->Init(*this, BLOCK_SIZE.x, BLOCK_SIZE.y);
    // Turns play types 1, 2 and 3 into anchors 0, 1 and 2. Values outside that range are pulled to
    // the nearest anchor, so 0 gives 0 and 7 gives 2, and the index stays within the three places.
    const auto anchor = static_cast<std::size_t>(std::clamp(mapData.rule.playType - 1, 0, 2));
    // The parent comes first because the position and scale set below are local, that is, measured
    // against it.
    if (engine::Transform* at = nextPillTr[anchor].Get()) preview->transform().SetParent(at);
    if (engine::RectTransform* rect = preview->RectTransform()) rect->anchoredPosition = engine::Vector2();
    preview->transform().localPosition = engine::Vector3();
    preview->transform().localScale = engine::Vector3(0.37f, 0.37f, 0.37f);
    NextBlockObj(preview);
}

// Sets the limits from the map and then lets the items change them. The order cannot be swapped,
// since the map's values are written over whatever was there. Because everything starts from the
// map again, calling this for another game does not add up the items of the last one.
void PuxGameBoard::InitRule() {
    GlobalPlayInfo& info = PlayInfo();
    const MapInfo* map = gameLogic.MapData().get();
    info.fixedPills.clear();
    if (map) {
        info.fixedPills.assign(map->rule.fixedPills.begin(), map->rule.fixedPills.end());
        Player().moveCountLimit.SetValue(map->rule.pillMoveLimitCount);
        // The limit is in seconds and the game time in milliseconds: 90 becomes 90000. The
        // widening comes before the multiplication, so a large limit does not overflow 32 bits.
        info.SetGameTime(std::int64_t{map->rule.gameTimeLimit} * 1000);
    }
    // These two items carry their own value, unlike the applied items below, whose value is looked
    // up in the master table.
    for (const proto::StageItemData* item : {&info.failBonusItem, &info.randomBoxItem}) {
        if (item->itemid() != proto::ITEM_CODE_NONE && item->itemid() != 0)
            ApplyItemValue(item->itemid(), TruncateToInt32(item->appliedvalue()));
    }
    for (const proto::ItemCode code : info.inGameApplyItem) {
        // The table is keyed by item code.
        std::int32_t value = 0;
        // A code missing from the table, or no master at all, leaves the value at 0, which changes
        // neither the time nor the moves.
        if (_services.master) {
            const auto& table = _services.master->inreadygameitembasedata();
            if (const auto it = table.find(code); it != table.end()) value = it->second.itemvalue();
        }
        ApplyItemValue(code, value);
    }
}

void PuxGameBoard::ApplyItemValue(proto::ItemCode itemCode, std::int32_t value) {
    // The server's stage map already counts the items in force in its
    // limit; the board takes them away here and the play panel counts them
    // back in, visibly, during the start directing (its ApplyItem), so the
    // player sees what each item adds.
    switch (itemCode) {
        // Example: with 90000 ms set from the map and an item worth 10, this adds -10000 and
        // leaves 80000.
        case proto::ITEM_CODE_TIMEPLUS:
            PlayInfo().AddGameTime(-std::int64_t{value} * 1000);
            break;
        case proto::ITEM_CODE_MOVECOUNT:
            // The value is raised to at least -2147483647 before it is negated, because the
            // negative of the smallest 32-bit number does not fit in 32 bits. With 30 moves and a
            // value of 5 the limit becomes 25; the addition itself stops at the ends of the range
            // instead of wrapping.
            Player().moveCountLimit.SetValue(
                SaturatingAdd(Player().moveCountLimit.Value(), -std::max(value, -2147483647)));
            break;
        default:
            break;
    }
}

// Clears what is counted over one game, including the figures BuildGameEndSig reports later.
// Anything added to that report and counted by the board needs its reset here, or it would carry
// over into the next game.
void PuxGameBoard::InitInGameInfo() {
    PuxUntargetableBlockList::ClearUntargetableBlockList();
    GlobalPlayInfo& info = PlayInfo();
    info.isCoinGainMission = false;
    info.gameClearGainTotalMoney = 0;
    info.UserSkillRewardCoin = 0;
    _gainBrickCoin = 0;
    const MapInfo* map = info.PuxMapData.get();
    const bool bonusStage = map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE;
    // A bonus stage gets no continues. PillOverCheck relies on this zero to end such a stage
    // through its missions rather than as a failure.
    info.continueLimitCount =
        bonusStage ? 0 : (_services.master ? _services.master->drquillobasedata().game().relaygamelimit() : 0);
    _usePillCount = 0;
    _gainTotalSp = 0.0f;
    info.mainSkillActiveCount = info.subSkillActiveCount1 = info.subSkillActiveCount2 = 0;
    // Walks the whole enum range and skips the gaps, so each valid item code has an entry with a
    // count of zero, whether or not an entry was there before.
    for (int i = 0; i < proto::ItemCode_ARRAYSIZE; ++i) {
        if (proto::ItemCode_IsValid(i)) info.usedItemCounts[static_cast<proto::ItemCode>(i)] = 0;
    }
    _removeVirusCount.fill(0);
    _removePillCount = _removeGimmickCount = _removeHelpCount = 0;
    _brokeBlockList.clear();
    _brokeEdgeList.clear();
    _skippedPieceCount = 0;
    _score.ResetStep();
    // A rainbow pill still waiting out its delay from the last game must not drop into the new
    // one.
    StopTask(spawnRainbowOnePillTask);
    spawnRainbowOnePillTask = {};
}

void PuxGameBoard::InitVirusCount() {
    const MapInfo* map = gameLogic.MapData().get();
    Player().totalVirusCount.SetValue(0);
    Player().displayVirusCount.SetValue(0);
    if (!map) return;
    // The total covers the viruses on the map and those that will come in later, while the
    // displayed count starts with the map's alone. With 20 on the map and 5 to come, the total is
    // 25 and the display shows 20. Without a map both stay at the zero set above.
    Player().totalVirusCount.SetValue(SaturatingAdd(map->mapVirusCount, map->regenVirusCount));
    Player().displayVirusCount.SetValue(map->mapVirusCount);
}

void PuxGameBoard::InitMap() {
    InitVirusCount();
    spawnTimer = SpawnTimer;
    allowedSpawnOfPill = false;
}

// ---- The board step and the pill-over check ----------------------------------------------

bool PuxGameBoard::OnFixedUpdate() const {
    // Decides whether BoardStep does anything at all. The state is read from the play info, so
    // without it the board stands still.
    if (!_services.playInfo) return false;
    switch (State()) {
        case GameState::GameEnd:
            // A new line that came with the end still lands.
            return !_regenBlock.empty();
        case GameState::Play:
        case GameState::WaitMultiContinuePlay:
        case GameState::Skill:
        case GameState::SubCharacterSkill:
        case GameState::ClearBreak:
        case GameState::LastBonus:
        case GameState::HiddenStageReward:
        case GameState::ActiveItem:
            return true;
        default:
            return false;
    }
}

// One fixed step: the rules move first, then the checks run, then the records they queued are
// drained into the views, and last the views in use update their drop. Draining before the rules
// would show each change one step late.
void PuxGameBoard::BoardStep() {
    if (!OnFixedUpdate()) return;
    const auto dt = static_cast<float>(engine::Engine::Instance().time().fixedDeltaTime());
    // The rules advance in Play only. In the other states that OnFixedUpdate lets through, the
    // checks and the drain go on, so breaks caused by a skill or the last bonus still reach the
    // views.
    if (State() == GameState::Play) {
        gameLogic.OnFixedUpdate(dt);
        if (PuxGameCellArea* area = cellArea.Get()) area->OnFixedUpdate(dt);
    }
    CheckBlockStatus();
    CheckShellStatus();
    AutoSkillCheck();
    if (State() != GameState::None) UpdatedResultList(dt);
    // Goes by index and reads the size anew each round, so a view added to the list during the
    // loop does not invalidate it.
    for (std::size_t i = 0; i < _listUseBlock.size(); ++i)
        if (PuxGameBaseObj* obj = _listUseBlock[i].Get()) obj->OnUpdateDrop();
    // This state lasts for a single board step. It is changed at the end, so the rules start
    // moving again with the next step, not in the middle of this one.
    if (State() == GameState::WaitMultiContinuePlay) {
        PlayInfo().SetGameState(GameState::Play);
        gameLogic.EnableBlockDrop = true;
    }
}

void PuxGameBoard::OnDestroy() { PuxGameBlockResource::ReleaseAllObjects(); }

void PuxGameBoard::LateUpdate() {
    // This is the time of the drawn frame, not the fixed step that BoardStep uses, so the play
    // clock and the pill-over wait run with the frames.
    const auto frameTime = static_cast<float>(engine::Engine::Instance().time().deltaTime());
    if (_playTimeRunning) _playTime += frameTime;
    PillOverCheck(frameTime);
}

// Decides whether the game is over because nothing can move any more. While the check is on during
// play, the time adds up to the full wait before the board is looked at. If something is still
// moving then, or the end is averted, the timer returns to zero and a whole new wait begins.
void PuxGameBoard::PillOverCheck(float frameTime) {
    if (!_services.playInfo || !lastMovingCheck || State() != GameState::Play) return;
    lastMovingCheckTime += frameTime;
    if (lastMovingCheckTime < kPillOverSeconds) return;
    if (!AvailableBlockCheck()) {
        Stage().HideWarning();
        // The second call is reached only when some mission is still open. Should it return true,
        // the game goes on and the next look comes after another full wait.
        if (!Stage().IsMissionAllClear() && !ActiveEndCheckPillAdd()) {
            const MapInfo* map = PlayInfo().PuxMapData.get();
            // A bonus stage without continues is closed by clearing its missions, the same way
            // SendGameEnd treats a failed one. All other cases move to Finish with the reason
            // recorded before the result panel opens.
            if (map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE && PlayInfo().continueLimitCount < 1) {
                Stage().ShowResultPanel(false);
                Stage().ForceToClearAllMission();
            } else {
                PlayInfo().SetGameState(GameState::Finish);
                PlayInfo().gameEndType.SetValue(proto::GAME_END_TYPE_PILLOVER);
                Stage().ShowResultPanel(true);
            }
        }
    }
    lastMovingCheckTime = 0.0f;
}

// Tells whether the board may still change by itself, so PillOverCheck does not end a game too
// early. A pill in the player's hand is enough, and so is a shell at work, a moving block or one
// whose break timer is still running.
bool PuxGameBoard::AvailableBlockCheck() const {
    if (SpawnBlockObj()) return true;
    // A shell set off counts as moving from its hit on, through its start-up.
    for (const BlockObjRef& r : _listUseBlock) {
        const auto* shell = dynamic_cast<const PuxGameBlockHelpShellObj*>(r.Get());
        if (shell && shell->IsUsing() && shell->isActive()) return true;
    }
    for (const BlockPtr& b : gameLogic.listUseBlock) {
        if (!b) continue;
        if (b->blockState.MoveType() == PuxGameBlockState::MOVE_TYPE::MOVE) return true;
        if (b->AutoBreakCheckTimer > 0.0f) return true;
        const CellGrid& grid = gameLogic.GetCellData(b->Type());
        const Point cell = b->GetCurMainCell();
        // A block whose own cell holds a different block has not settled yet. If A gives (3, 5) as
        // its cell and the grid has B there, A still counts as moving. An empty cell or one
        // outside the grid says nothing and is passed over.
        if (grid.Contains(cell) && grid.At(cell).block && grid.At(cell).block != b) return true;
    }
    return false;
}

bool PuxGameBoard::IsSingleMode() const {
    return _services.playInfo && PlayInfo().gameMode.Value() == proto::GAME_MODE_SINGLE;
}

// Returns true once the trail has been started; the bonus itself is added in the trail's callback,
// not here. Only single mode with play type 1 or 2 and a bonus of at least 1 qualifies.
bool PuxGameBoard::GiveBonusCount(std::int32_t bonus, proto::BlockType blockType, engine::Vector2 from) {
    if (!IsSingleMode() || bonus < 1) return false;
    // The rules hold the stage being played (the play store shares it, read only).
    const std::shared_ptr<MapInfo> map = gameLogic.MapData();
    const std::int32_t playType = map ? map->rule.playType : 0;
    if (playType != 1 && playType != 2) return false;
    GlobalPlayInfo* info = _services.playInfo;
    // The callback captures the play info and a shared owner of the map instead of the board. The
    // map therefore stays alive until the bonus is added, even if the rules have moved on to
    // another one; the play info must outlive the trail on its own.
    ShowBlockTrail(blockType, from, from, kBonusTrailWait, kBonusTrailTravel, [info, map, playType, bonus] {
        // For play type 2 the live limit and the map's rule grow together, so 10 moves and a bonus
        // of 3 make 13 in both places.
        if (playType == 2) {
            UserData& user = info->User[0];
            user.moveCountLimit.SetValue(SaturatingAdd(user.moveCountLimit.Value(), bonus));
            map->rule.pillMoveLimitCount = SaturatingAdd(map->rule.pillMoveLimitCount, bonus);
        } else {
            map->rule.gameTimeLimit = SaturatingAdd(map->rule.gameTimeLimit, bonus);
        }
    });
    return true;
}

// Counts from the grid itself rather than from the running display counter that breaks and
// additions adjust. Moving viruses, which that counter includes when they are added, are not
// counted here.
std::int32_t PuxGameBoard::FindDisplayVirusCount() const {
    std::int32_t count = 0;
    const CellGrid& grid = gameLogic.MainCellData;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const auto& block = grid.At(x, y).block;
            if (block && block->Type() == proto::BLOCK_TYPE_VIRUS) ++count;
        }
    return count;
}

void PuxGameBoard::OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                                 const std::vector<EdgePtr>& listVEdge) {
    for (const BlockPtr& b : listBlock)
        if (b && b->Type() == proto::BLOCK_TYPE_HELP_FLOWER) PlaySound(SOUND_GAME_PUX::Gimmick_Bomb_1);
    const std::int32_t width = gameLogic.Width();
    PuxGameCellArea* area = cellArea.Get();
    // The list holds one slot per cell, so 16 slots at a width of 8 are two lines. The width check
    // also keeps the division from a zero.
    if (area && width > 0) area->OnGameNewLineSig(static_cast<std::int32_t>(listBlock.size()) / width);
    gameLogic.OnGameNewLineSig(listBlock, listHEdge, listVEdge);
    // Kept so that OnFixedUpdate lets the board step on even after the end of the game, until the
    // drain has landed the line and cleared this list.
    _regenBlock = listBlock;
}

void PuxGameBoard::OnGameNewLineSig(const proto::GameNewLineSig& msg) {
    const std::int32_t width = gameLogic.Width();
    // The width divides the counts below, so a board without one cannot take any lines.
    if (width <= 0) return;
    const auto count = static_cast<std::size_t>(msg.newlines_size());
    // One slot per cell of the new lines. Empty cells are skipped and stay null, which keeps each
    // block's index tied to its cell; packing the list would shift the pieces that follow.
    BlockList blocks(count);
    std::int32_t walls = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const proto::BlockInfo& e = msg.newlines(static_cast<int>(i));
        if (e.blocktype() == proto::BLOCK_TYPE_NONE) continue;
        auto statuses = std::make_shared<MapInfo::StatusList>(MapInfo::GetBlockStatusInfoByProto(e.statusinfolist()));
        blocks[i] = gameLogic.NewPuxGameBlock(Point(0, 0), e.blocktype(), e.colortype1(), e.colortype2(), statuses,
                                              proto::ROTATION_TYPE_0, e.hp(), e.attribute(), Point(1, 1), e.uid());
        if (blocks[i]) blocks[i]->IsRegenVirus = true;
        if (e.blocktype() == proto::BLOCK_TYPE_GIMMICK_WALL) ++walls;
        if (e.blocktype() == proto::BLOCK_TYPE_HELP_FLOWER) PlaySound(SOUND_GAME_PUX::Gimmick_Bomb_1);
    }
    PuxBoardSkillCounters& counters = Counters();
    // Only whole rows of walls add up here: 8 walls at a width of 8 count as one line, 5 walls as
    // none.
    if (walls > 0) counters.RegenLineGimmickWall = SaturatingAdd(counters.RegenLineGimmickWall, walls / width);
    const auto lines = static_cast<std::int32_t>(count / static_cast<std::size_t>(width));
    // Builds a list of fixed length whatever the message holds. Entries beyond the slots are
    // ignored, and missing or empty ones stay null, so the index again gives the place of the
    // edge.
    auto edges = [&](const auto& list, std::size_t slots, proto::EdgeDirType dir) {
        std::vector<EdgePtr> out(slots);
        for (int i = 0; i < list.size() && static_cast<std::size_t>(i) < slots; ++i) {
            if (list.Get(i).edgetype() == proto::EDGE_TYPE_NONE) continue;
            out[static_cast<std::size_t>(i)] = gameLogic.NewPuxGameEdge(dir, Point(0, 0), list.Get(i).edgetype());
        }
        return out;
    };
    const std::vector<EdgePtr> hEdges = edges(msg.newedgeh(), count, proto::EDGE_DIR_TYPE_HORIZONTAL);
    // Each row has one more vertical edge than it has cells, as both outer sides count. Two lines
    // at a width of 8 need 16 horizontal slots and 18 vertical ones.
    const std::vector<EdgePtr> vEdges =
        edges(msg.newedgev(), count + static_cast<std::size_t>(lines), proto::EDGE_DIR_TYPE_VERTICAL);
    counters.MultiRegenLine = SaturatingAdd(counters.MultiRegenLine, lines);
    if (PuxGameCellArea* area = cellArea.Get()) area->OnGameNewLineSig(lines);
    gameLogic.OnGameNewLineSig(blocks, hEdges, vEdges);
    // Moved only now, after the logic has been given the blocks, because the local list is empty
    // from here on.
    _regenBlock = std::move(blocks);
    // Made blocks queued for these lines go onto the cells as they are now:
    // their rows are counted below the wall rows at the top.
    if (_services.assistants && lines > 0)
        _services.assistants->OnNewLinesTaken(CountWallRowsFromTop(gameLogic.MainCellData));
}

bool PuxGameBoard::IsPlaying() const { return _services.playInfo && State() == GameState::Play; }

std::int32_t PuxGameBoard::DisplayVirusCount() const {
    return _services.playInfo ? Player().displayVirusCount.Value() : 0;
}

// ---- The drain ---------------------------------------------------------------------------

void PuxGameBoard::UpdatedResultList(float deltaTime) {
    PuxGameUpdateResult& result = gameLogic.UpdateResult();
    // The two buffers are taken out of the members and given back at the end, so their memory is
    // reused from step to step. While the drain runs, the members hold nothing that code called
    // from a record could disturb.
    BlockList newPills = std::move(_drainNewPills);
    std::vector<std::shared_ptr<PuxUpdateBase>> batch = std::move(_drainBatch);
    newPills.clear();
    // Pieces may queue records while the drain runs (a flask's burst adds
    // its blocks): those are drained in the same step, after the ones
    // queued before, instead of being dropped by the Clear below.
    std::size_t drained = 0;
    for (int pass = 0; pass < kDrainPasses && drained < result.resultList.size(); ++pass) {
        result.SortedList(drained, batch);
        // Noted before the batch runs, so records queued meanwhile count as new. With 5 records at
        // first and 2 more added by them, the second pass starts at 5 and takes those 2. The
        // number of passes is capped so that pieces answering each other cannot hold the step
        // forever; whatever is left after the last pass goes with the Clear in AfterDrain.
        drained = result.resultList.size();
        for (const auto& record : batch) DrainRecord(*record, newPills);
    }
    // The rules insert a line at once and queue its records: once they are
    // drained the line has landed, also when it moved nothing (no RegenCell).
    _regenBlock.clear();
    AfterDrain(deltaTime, newPills);
    newPills.clear();
    batch.clear();
    _drainNewPills = std::move(newPills);
    _drainBatch = std::move(batch);
}

// The type field alone selects the cast, and the casts are unchecked. A new kind of record
// therefore needs its own type value, and a record must carry the value that matches its class.
void PuxGameBoard::DrainRecord(const PuxUpdateBase& record, BlockList& newPills) {
    switch (record.changeType) {
        case CHANGE::Break:
            DrainBreak(static_cast<const PuxUpdateBreak&>(record));
            break;
        case CHANGE::AddCell:
            DrainAddCell(static_cast<const PuxUpdateAddCell&>(record));
            break;
        case CHANGE::DropCell:
            SendUpdateDropCell(record);
            break;
        case CHANGE::MoveCell:
            SendUpdateMoveCell(static_cast<const PuxUpdateMoveBlock&>(record));
            break;
        case CHANGE::RegenCell:
            DrainRegenCell(static_cast<const PuxUpdateMoveBlock&>(record));
            break;
        case CHANGE::AddEdge:
            DrainAddEdge(static_cast<const PuxUpdateAddEdge&>(record));
            break;
        case CHANGE::Destroy:
            DrainDestroy(static_cast<const PuxUpdateDestroy&>(record));
            break;
        case CHANGE::SwitchStatus: {
            const auto& change = static_cast<const PuxUpdateSwitchStatus&>(record);
            // A block may have lost its view by the time its record is drained; the change then
            // has nothing to show and is skipped. The cell data entries below follow the same
            // rule.
            if (PuxGameBaseObj* obj = FindBlockOrNull(change.id)) obj->SetSkin(obj->Block());
            break;
        }
        case CHANGE::UpdateCellData:
            for (const auto& entry : static_cast<const PuxUpdateCellData&>(record).data) {
                if (PuxGameBaseObj* obj = FindBlockOrNull(entry.id))
                    obj->UpdateCellData(static_cast<std::int32_t>(entry.updateType), entry.value);
            }
            break;
        case CHANGE::RegenEdge:
            SendUpdateMoveEdge(static_cast<const PuxUpdateMoveEdge&>(record));
            break;
        case CHANGE::ChangeBlockType:
            DrainChangeBlock(static_cast<const PuxUpdateChangeBlock&>(record), newPills);
            break;
        default:
            break;
    }
}

// Does the work that needs the whole step's records to be applied first. The combo is fed before
// the score is folded, because the fold uses the combo count, and the result is cleared last,
// because the combo and the game end are still read from it.
void PuxGameBoard::AfterDrain(float deltaTime, BlockList& newPills) {
    PuxGameUpdateResult& result = gameLogic.UpdateResult();
    for (const BlockPtr& pill : newPills) pill->SetAutoBreakCheckTimer(1.0f);
    // The skill mark covers one drain. GainSkillPoints has already looked at it for the breaks of
    // this step, so those of the next step earn points again.
    _isSkillOn = false;

    FeedCombo(deltaTime);
    if (Counters().rainbowSpawnCount > 0) SetSpawnPill(true);
    // The player's score is read into a local, changed by the fold through a reference, and
    // written back, since the stored value is reached only through its getter and setter.
    if (_score._blockScore != 0.0f) {
        float score = Player().score.Value();
        _score.FoldStep(ScoreTable(), _services.combo ? _services.combo->GetComboCount() : 0, score);
        Player().score.SetValue(score);
    }
    SpawnStep(deltaTime);
    // Comes after the score has been folded, so that the total worked out by SendGameEnd includes
    // the points of the final step.
    if (result.gameEndType != proto::GAME_END_TYPE_NONE) SendGameEnd(result.gameEndType);
    FinishLineCheck();
    if (PuxGameBaseObj* spawn = SpawnBlockObj()) spawn->OnFixedUpdate(deltaTime);
    RemoveNotUseList(_listUseBlock, deltaTime);
    RemoveNotUseList(_listUseEdge, deltaTime);
    result.Clear();
}

// Updates the views in use and parks and removes the others. The index moves on only past a view
// that stays: with A in use, B out of use and C in use, B is erased at index 1, C slides into its
// place and is looked at next. References that no longer lead to a view are removed as well.
template <class List>
void PuxGameBoard::RemoveNotUseList(List& list, float deltaTime) {
    for (std::size_t i = 0; i < list.size();) {
        auto* obj = list[i].Get();
        if (obj && obj->IsUsing()) {
            obj->OnFixedUpdate(deltaTime);
            ++i;
            continue;
        }
        // Parked as ClearAllObj parks: a view out of use takes no part in
        // the frame until it is handed out again.
        if (obj) Park(*obj);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PuxGameBoard::DrainAddEdge(const PuxUpdateAddEdge& record) {
    // The edges are placed before the record is passed on, so whoever receives it finds them
    // already on the board.
    for (const auto& entry : record.data) {
        SetEdge(entry.edgeInfo, entry.pos);
    }
    SendUpdateAddEdge(record);
}

void PuxGameBoard::BreakEdge(const PuxUpdateBreak::EdgeData& edgeData, const PuxUpdateBreak& breakResult) {
    // The first view with the edge's id takes the break and the search ends. An edge without a
    // view is passed over silently.
    for (const auto& ref : _listUseEdge) {
        PuxGameEdgeBaseObj* edge = ref.Get();
        if (edge && edge->Edge() && edge->Edge()->ID == edgeData.id) {
            edge->OnBreak(edgeData, breakResult);
            return;
        }
    }
}

void PuxGameBoard::FeedCombo(float deltaTime) {
    PuxGameUpdateResult& result = gameLogic.UpdateResult();
    PuxGameCombo* combo = _services.combo;
    if (!combo) return;
    // The reset comes before the new count, so a step that brings both starts a fresh combo
    // instead of losing the one just added. Time is passed on in between, which means a new combo
    // is not shortened by the step that created it.
    if (result.comboReset) combo->ResetCombo();
    combo->OnFixedUpdate(deltaTime);
    const MapInfo* map = gameLogic.MapData().get();
    // In a game limited by moves, a combo no longer grows once the moves are used up, and so earns
    // no further rainbow pill.
    const bool pillLimited = map && map->rule.playType == 2;
    if (!OnTutorialNow() && result.comboCount > 0 && (!pillLimited || Player().moveCountLimit.Value() != 0)) {
        if (combo->AddCombo(result.comboCount)) {
            // A newer reward replaces one that is still waiting, so at most one delayed rainbow
            // pill is pending and its delay starts over.
            StopTask(spawnRainbowOnePillTask);
            spawnRainbowOnePillTask = StartTask(SpawnRainbowOnePillByCombo(static_cast<float>(kRainbowPillDelaySeconds)));
        }
    }
}

void PuxGameBoard::SpawnStep(float deltaTime) {
    // While a pill is in play or a sub character's skill runs, the timer stands still as well, so
    // the wait continues afterwards from where it stopped.
    if (SpawnBlockObj() || State() == GameState::SubCharacterSkill) return;
    if (spawnTimer > 0.0f) spawnTimer -= deltaTime;
    if (spawnTimer < 0.0f && allowedSpawnOfPill && (gameLogic.EnableOnSpwanPill || !OnTutorialNow())) SetSpawnPill(false);
}

// Turns one break record into counts, broken views, skill points and score. The counts are cleared
// first because they describe this record alone; a step with several records scores each by
// itself, and the sums meet later in AfterDrain.
void PuxGameBoard::DrainBreak(const PuxUpdateBreak& record) {
    if (record.breakType == BREAK::Shell) PlaySound(SOUND_GAME_PUX::Help_Shell_BreakBlock);
    _removeVirusCount.fill(0);
    _removePillCount = _removeGimmickCount = _removeHelpCount = 0;
    _brokeBlockList.clear();
    _brokeEdgeList.clear();
    std::int32_t virusesOfRecord = 0;
    bool rainbowPill = false;
    for (const PuxUpdateBreak::Data& entry : record.data) {
        // The tally is taken from the record's data, not from the view, so a block without a view
        // still counts toward the score.
        CountBrokenEntry(entry, virusesOfRecord);
        if (PuxGameLogic::IsPillBlock(entry.blockType) && entry.color == proto::COLOR_TYPE_RAINBOW) rainbowPill = true;
        _brokeBlockList.push_back(BrokenBlockInfo(entry));
        ShowStatusBreak(entry);
        OnBreak(entry, record);
    }
    for (const PuxUpdateBreak::EdgeData& edge : record.edgeData) {
        proto::EdgeInfo info;
        info.set_edgetype(edge.edgeType);
        info.set_edgedirtype(edge.edgeDirType);
        info.set_uid(edge.id);
        _brokeEdgeList.push_back(std::move(info));
        BreakEdge(edge, record);
    }
    GainSkillPoints(record, virusesOfRecord);
    _score.CalcScore(State(), ScoreTable(), Skill(), _removePillCount, _removeVirusCount, _removeGimmickCount,
                     _removeHelpCount, record.chainCount, rainbowPill);
    // FeedCombo has not run for this step yet, so the combo read here is the one from before it,
    // and one is added. Without a combo service the number sent is 1.
    SendUpdateBreak(_brokeBlockList, _brokeEdgeList, _removeVirusCount,
                    (_services.combo ? _services.combo->GetComboCount() : 0) + 1, record);
}

void PuxGameBoard::CountBrokenEntry(const PuxUpdateBreak::Data& entry, std::int32_t& virusesOfRecord) {
    const proto::BlockType type = entry.blockType;
    const proto::BlockStatus status = entry.blockStatusInfo.status;
    // Rocks and thorns earn nothing, so they leave before any counter is touched.
    if (type == proto::BLOCK_TYPE_GIMMICK_ROCK || type == proto::BLOCK_TYPE_GIMMICK_THORN) return;
    const bool hasStatus = status != proto::BLOCK_STATUS_NONE;
    // Some statuses are broken off on their own while the block stays. Such a hit counts as one
    // gimmick, and the block beneath is not counted. Other statuses go together with the block: a
    // virus under one of those adds one gimmick and one virus.
    const bool breaksAlone = hasStatus && !PuxGameLogic::BreakBlockWithStatus(status);
    if (breaksAlone && type != proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX) {
        ++_removeGimmickCount;
        return;
    }
    if (hasStatus && !breaksAlone) ++_removeGimmickCount;
    if (type == proto::BLOCK_TYPE_PILL_TWO || type == proto::BLOCK_TYPE_PILL_ONE) {
        ++_removePillCount;
    } else if (type == proto::BLOCK_TYPE_VIRUS || type == proto::BLOCK_TYPE_MOVE_VIRUS) {
        // A colour outside the table has no slot of its own, but the virus still counts toward the
        // record's number, which decides the bonus in GainSkillPoints.
        if (entry.color >= 0 && entry.color < kBoardColorCount) ++_removeVirusCount[static_cast<std::size_t>(entry.color)];
        ++virusesOfRecord;
    } else if (IsHelperType(type)) {
        ++_removeHelpCount;
    } else if (IsObstacleType(type)) {
        ++_removeGimmickCount;
    }
}

// Breaks give skill points to the first character. In single mode each broken entry is worth 1,
// and viruses can be worth more; in other modes only the flat bonus is added. Nothing is gained in
// a step where a skill was used, from a record without blocks, or in single mode once all missions
// are clear.
void PuxGameBoard::GainSkillPoints(const PuxUpdateBreak& record, std::int32_t virusesOfRecord) {
    if (_isSkillOn || record.data.empty()) return;
    CharacterInfo& main = Player().characterInfo[0];
    const PuxBoardSkillValues& skill = Skill();
    float gained = 0.0f;
    if (PlayInfo().gameMode.Value() == proto::GAME_MODE_SINGLE) {
        if (Stage().IsMissionAllClear()) return;
        // Four viruses in one record unlock the extra percentage. With 20 percent from this and 10
        // from the colour, each virus gives 1 + 30 * 0.01 = 1.3, so four give 5.2 before the flat
        // bonus. Three viruses would keep the colour's 10 percent only and give 3.3.
        const float percent = virusesOfRecord >= 4 ? skill.spPercentUp : 0.0f;
        for (const PuxUpdateBreak::Data& entry : record.data) {
            float gain = 0.0f;
            if (PuxGameLogic::IsVirusBlock(entry.blockType)) {
                const float colorBonus = entry.color >= 0 && entry.color < kBoardColorCount
                                             ? skill.bonusSkillGaugePercentOfVirus[static_cast<std::size_t>(entry.color)]
                                             : 0.0f;
                const float bonus = percent + colorBonus;
                if (bonus > 0) gain = bonus * 0.01f;
            }
            gained += gain + 1.0f;
        }
    }
    gained += skill.spBonusValue;
    main.sp.SetValue(main.sp.Value() + gained);
    _gainTotalSp += gained;
}

void PuxGameBoard::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    // Where the view stands before its break (a broken view leaves use); a
    // block without a view breaks at its cell.
    const PuxGameBaseObj* view = FindBlockOrNull(data.id);
    const engine::Vector2 at = view ? engine::Vector2(view->transform().position().x, view->transform().position().y)
                                    : GetScreenPosByBorderPos(POS_TYPE::BLOCK, data.point);
    const PieceBreak outcome = BreakPiece(data, breakResult);
    // A break has three outcomes. Without a view only a note is made; a view that held gets just
    // the closing OnBreakEnd; one that broke also gets its sounds, effects and counts.
    if (outcome == PieceBreak::NoView) {
        NoteMissingView(data.id, "its break");
        return;
    }
    if (outcome == PieceBreak::Broke) {
        OnBreakPiece(data.blockType, data.color);
        if (data.blockType == proto::BLOCK_TYPE_GIMMICK_COIN_BRICK) ++_gainBrickCoin;
        if (breakResult.breakType == BREAK::Skill) PlaySkillBreakSound();
        ShowBlockBreakEffect(data.blockType, at, breakResult);
        // A virus leaves the displayed count only with its last hit point. One recorded with 2
        // takes the hit without changing the number.
        if (PuxGameLogic::IsVirusBlock(data.blockType) && data.hp <= 1)
            Player().displayVirusCount.SetValue(Player().displayVirusCount.Value() - 1);
    }
    OnBreakEnd(data);
}

PuxGameBoard::PieceBreak PuxGameBoard::BreakPiece(const PuxUpdateBreak::Data& data,
                                                  const PuxUpdateBreak& breakResult) {
    PuxGameBaseObj* obj = FindBlockOrNull(data.id);
    if (!obj) return PieceBreak::NoView;
    return obj->OnBreak(data, breakResult) ? PieceBreak::Broke : PieceBreak::Held;
}

void PuxGameBoard::DrainAddCell(const PuxUpdateAddCell& record) {
    for (const auto& entry : record.data) {
        PuxGameBaseObj* obj = FindBlockOrNull(entry.blockInfo.uid());
        // A view that already carries the block is used as it is; a new one is made only when
        // there is none, so a repeated id does not put a second view on the board.
        if (!obj || !obj->Block()) {
            auto statuses = std::allocate_shared<MapInfo::StatusList>(
                RecyclingAllocator<MapInfo::StatusList>(),
                MapInfo::GetBlockStatusInfoByProto(entry.blockInfo.statusinfolist()));
            obj = SetBlock(entry.blockInfo, statuses, false);
        }
        if (!obj || !obj->Block()) continue;
        PlaceSpecialPiece(*obj, entry.blockInfo);
        // Pieces of the start map are already part of the counts set by InitVirusCount. Without
        // this line a map with 20 viruses would show 40, and each helper on it would play its
        // creation sound.
        if (entry.inStartMap) continue;
        const proto::BlockType type = entry.blockInfo.blocktype();
        if (type == proto::BLOCK_TYPE_VIRUS || type == proto::BLOCK_TYPE_MOVE_VIRUS) {
            Player().totalVirusCount.SetValue(SaturatingAdd(Player().totalVirusCount.Value(), 1));
            Player().displayVirusCount.SetValue(SaturatingAdd(Player().displayVirusCount.Value(), 1));
        }
        if (type == proto::BLOCK_TYPE_HELP_FLOWER) {
            PlaySound(SOUND_GAME_PUX::Gimmick_Bomb_1);
        } else if (IsHelperType(type)) {
            if (_services.playStageSound) _services.playStageSound(SOUND_GAME_PUXS::Create_HelpBlock);
        }
    }
    SendUpdateAddCell(record);
}

// ---- Score ---------------------------------------------------------------------------------

void PuxGameBoard::CalcScore(std::int32_t pillCount, const std::array<std::int32_t, kBoardColorCount>& virusCount,
                             std::int32_t gimmicCount, std::int32_t helpCount, std::int32_t chainCount) {
    // Reads the list left by the record drained last, because DrainBreak clears and refills it
    // each time. The counts passed in should belong to that same record. A pill counts as rainbow
    // when either of its two halves is.
    bool rainbowPill = false;
    for (const proto::BlockInfo& b : _brokeBlockList) {
        if (PuxGameLogic::IsPillBlock(b.blocktype()) &&
            (b.colortype1() == proto::COLOR_TYPE_RAINBOW || b.colortype2() == proto::COLOR_TYPE_RAINBOW))
            rainbowPill = true;
    }
    _score.CalcScore(State(), ScoreTable(), Skill(), pillCount, virusCount, gimmicCount, helpCount, chainCount,
                     rainbowPill);
}

void PuxGameBoard::CalcComboCorrection() {
    _score.CalcComboCorrection(ScoreTable(), _services.combo ? _services.combo->GetComboCount() : 0);
}

void PuxGameBoard::CalcTotalScore() {
    const GlobalPlayInfo& info = PlayInfo();
    PuxTotalScoreInput in;
    const MapInfo* map = gameLogic.MapData().get();
    in.playType = map ? map->rule.playType : 0;
    in.moveCountLimit = Player().moveCountLimit.Value();
    in.gameTimeMilliseconds = info.gameTime;
    in.score = Player().score.Value();
    // The bonus score item can come from two places, the items applied before the game and the
    // random box, and both are passed on separately.
    in.bonusScoreItemApplied = std::find(info.inGameApplyItem.begin(), info.inGameApplyItem.end(),
                                         proto::ITEM_CODE_BONUS_SCORE) != info.inGameApplyItem.end();
    in.randomBoxIsBonusScore = info.randomBoxItem.itemid() == proto::ITEM_CODE_BONUS_SCORE;
    in.randomBoxAppliedValue = info.randomBoxItem.appliedvalue();
    in.isDebugStageClear = info.isDebugStageClear;
    Player().totalScore.SetValue(_score.CalcTotalScore(ScoreTable(), Skill(), in));
    // The mark is used up by one total, so it does not affect the next game.
    PlayInfo().isDebugStageClear = false;
}

// ---- End of play -------------------------------------------------------------------------

void PuxGameBoard::SendGameEnd(proto::GameEndType endType, std::function<void()> onEndCallback) {
    // Fixes the end of the game once and starts reporting it. The total is worked out first, then
    // the state changes, and only then does the send begin, so the report finds finished figures.
    GlobalPlayInfo& info = PlayInfo();
    const MapInfo* map = info.PuxMapData.get();
    if (endType == proto::GAME_END_TYPE_FAIL && map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE) {
        // A bonus stage ends through its missions; nothing is sent.
        Stage().ShowResultPanel(false);
        Stage().ForceToClearAllMission();
        return;
    }
    if (endType == proto::GAME_END_TYPE_NONE || State() == GameState::None) return;
    if (State() == GameState::GameEnd) {
        // The end is already fixed: this one is not sent again, but its
        // caller hears when the running send is over (at once when none runs).
        if (!onEndCallback) return;
        if (IsSendingGameEnd()) {
            onEnd.push_back(std::move(onEndCallback));
        } else {
            onEndCallback();
        }
        return;
    }
    Stage().ForceStopSkillAnimation();
    CalcTotalScore();
    info.SetGameState(GameState::GameEnd);
    info.gameEndType.SetValue(endType);
    // Must come before the new callback is queued: stopping runs all callbacks waiting so far, and
    // the new one would be called before its own send had even started.
    StopCoSendGameEnd();
    if (onEndCallback) onEnd.push_back(std::move(onEndCallback));
    // With the object inactive no task is started and nothing is sent, but the callers are still
    // told at once, so none of them waits in vain.
    if (gameObject().activeInHierarchy()) {
        coSendGameEnd = StartTask(CoSendGameEnd(endType));
    } else {
        FinishSend();
    }
}

void PuxGameBoard::StopCoSendGameEnd() {
    // A stopped task never reaches its own FinishSend, so the waiting callbacks are run here
    // instead.
    StopTask(coSendGameEnd);
    coSendGameEnd = {};
    FinishSend();
}

bool PuxGameBoard::IsRainbowPillPending() const {
    return engine::Engine::Instance().tasks().IsRunning(spawnRainbowOnePillTask);
}

bool PuxGameBoard::IsSendingGameEnd() const { return engine::Engine::Instance().tasks().IsRunning(coSendGameEnd); }

void PuxGameBoard::FinishSend() {
    // The list is emptied before the first call. A callback may then queue another one, or lead
    // back here, without disturbing the loop or being run twice.
    auto callbacks = std::exchange(onEnd, {});
    for (auto& callback : callbacks)
        if (callback) callback();
}

engine::Task PuxGameBoard::WaitForLink() {
    // Without a link service there is nothing to wait for, and the task ends at once. Otherwise it
    // looks again each frame, with no time limit, until the link is both connected and logged in.
    PuxBoardLink* link = _services.link;
    if (!link) co_return;
    while (!link->IsConnected() || !link->IsLoggedIn()) co_await engine::NextFrame();
}

// Single games send their report again until the stage has a result or the tries run out. Other
// modes send one message and do not wait for an answer. Each way out ends in FinishSend, so
// callers hear about it with or without an answer.
engine::Task PuxGameBoard::CoSendGameEnd(proto::GameEndType endType) {
    co_await WaitForLink();
    if (endType == proto::GAME_END_TYPE_FAIL) Stage().ShowResultPanel(true);
    if (endType != proto::GAME_END_TYPE_CLEAR) Tutorial().ClearEventCondition();

    if (PlayInfo().gameMode.Value() != proto::GAME_MODE_SINGLE) {
        if (_services.server) _services.server->Send(proto::MultiGameEndSigC());
        FinishSend();
        co_return;
    }
    bool answered = false;
    for (std::int32_t sends = 0; sends < kGameEndTries;) {
        // The link may drop between tries, so it is awaited before each one. That waiting does not
        // use up a try; only a full resend interval without a result does.
        co_await WaitForLink();
        if (_services.server) {
            _services.server->Send(BuildGameEndSig());
            ++_gameEndSigsSent;
        }
        co_await engine::WaitForSeconds(kGameEndResendSeconds);
        if (Stage().HasGameEndResult()) {
            answered = true;
            break;
        }
        ++sends;
    }
    if (!answered) OpenTimeoutBox();
    FinishSend();
}

void PuxGameBoard::OpenTimeoutBox() {
    // The services are copied out so that the answer does not depend on the board, which may be
    // gone when the player responds.
    GlobalPlayInfo* info = _services.playInfo;
    PuxBoardScenes* scenes = _services.scenes;
    PuxBoardBoxes& boxes = _services.boxes ? *_services.boxes : _popupBoxes;
    boxes.OpenErrorBox(proto::TIMEOUT, OVER_THE_TUTORIAL, true, [info, scenes](PopupResult result) {
        if (result == PopupResult::NONE || !scenes) return;
        // The player may already have left the game scene while the box was open; in that case
        // neither the state nor the scene is changed.
        if (scenes->CurrentMainScene() != SCENE_TYPE::PuxsGameScene) return;
        info->SetGameState(GameState::None);
        scenes->GoToScene(SCENE_TYPE::LobbyScene);
    });
}

// Gathers the figures as they stand at this moment, and each resend builds them anew. The total
// score is only read, so CalcTotalScore must have run before, as SendGameEnd makes sure. The item
// counts are passed by pointer, which holds because the report is used up within this call.
proto::GameEndSig PuxGameBoard::BuildGameEndSig() const {
    const GlobalPlayInfo& info = PlayInfo();
    GameEndReport report;
    report.gameEndType = info.gameEndType.Value();
    report.score = Player().score.Value();
    report.remainingBonusScore = _score._remainingBonusScore;
    report.buddyBonusScore = _score._buddyBonusScore;
    report.itemBonusScore = _score._itemBonusScore;
    report.totalScore = Player().totalScore.Value();
    report.gameTimeMilliseconds = info.gameTime;
    report.moveCountLimit = Player().moveCountLimit.Value();
    report.maxCombo = _services.combo ? _services.combo->GetMaxComboCount() : 0;
    report.maxChain = gameLogic.gameChain.GetMaxChain();
    report.gainBrickCoin = _gainBrickCoin;
    report.gainTotalSp = _gainTotalSp;
    report.mainSkillActiveCount = info.mainSkillActiveCount;
    report.subSkillActiveCount1 = info.subSkillActiveCount1;
    report.subSkillActiveCount2 = info.subSkillActiveCount2;
    report.usedItemCounts = &info.usedItemCounts;
    return FillGameEndSig(report);
}

// Shows the line while a virus or a pill lies in the two bottom rows, 0 and 1; other pieces there
// do not matter. One hit settles it and ends both loops. As it runs after each drain, the line
// disappears again once those rows are cleared.
void PuxGameBoard::FinishLineCheck() {
    if (!gameLogic.MapData()) return;
    const CellGrid& grid = gameLogic.MainCellData;
    bool show = false;
    for (std::int32_t x = 0; x < grid.Width() && !show; ++x) {
        for (std::int32_t y = 0; y < 2 && y < grid.Height() && !show; ++y) {
            const auto& block = grid.At(x, y).block;
            if (!block) continue;
            const proto::BlockType t = block->Type();
            show = t == proto::BLOCK_TYPE_VIRUS || t == proto::BLOCK_TYPE_PILL_TWO || t == proto::BLOCK_TYPE_PILL_ONE;
        }
    }
    Stage().ShowFinishLine(show);
}

// ---- Diagnostic event log -------------------------------------------------------

namespace {

const char* const kEventLogRule = "-----------------------------------------------------\n";

std::string EventLogHeader() {
    return std::string(kEventLogRule) + "time : " +
           std::to_string(engine::Engine::Instance().time().realtimeSinceStartup()) + "\n";
}

std::string_view ChangeTypeName(CHANGE type) {
    switch (type) {
        case CHANGE::Break: return "Break";
        case CHANGE::Destroy: return "Destroy";
        case CHANGE::AddCell: return "AddCell";
        case CHANGE::DropCell: return "DropCell";
        case CHANGE::MoveCell: return "MoveCell";
        case CHANGE::RegenCell: return "RegenCell";
        case CHANGE::AddEdge: return "AddEdge";
        case CHANGE::RegenEdge: return "RegenEdge";
        case CHANGE::SwitchStatus: return "SwitchStatus";
        case CHANGE::ChangeBlockType: return "ChangeBlockType";
        case CHANGE::UpdateCellData: return "UpdateCellData";
        default: return "None";
    }
}

}  // namespace

void PuxGameBoard::AddEventLog(const std::string& msg, const PuxGameBlock& block) {
    const MapInfo::BlockStatusInfo top = block.blockData.TopStatus();
    const Point cell = block.GetCurMainCell();
    std::string entry = EventLogHeader() + msg + "\n";
    entry += "Uid : " + std::to_string(block.blockData.uid) + "\n";
    entry += "BlockType : " + proto::BlockType_Name(block.Type()) + "\n";
    entry += "StatusType : " + proto::BlockStatus_Name(top.status) + "\n";
    entry += "StatusValue : " + std::to_string(top.value) + "\n";
    entry += "ColorType1 : " + proto::ColorType_Name(block.blockData.colorType1) + "\n";
    entry += "ColorType2 : " + proto::ColorType_Name(block.blockData.colorType2) + "\n";
    entry += "PosX : " + std::to_string(cell.x) + "\n";
    entry += "PosY : " + std::to_string(cell.y) + "\n";
    cellDataEventLog.push_back(std::move(entry));
}

// Lists the records still held in the update result, so it has to be called before the drain ends:
// AfterDrain clears them, and a later entry would show the grid alone.
void PuxGameBoard::AddEventLog(PuxGameLogic& logic) {
    std::string entry = EventLogHeader() + logic.MainCellDataToString() + "\n";
    for (const auto& record : logic.UpdateResult().SortedList()) {
        entry += std::string(ChangeTypeName(record->changeType)) + " priority " + std::to_string(record->priority) + "\n";
    }
    cellDataEventLog.push_back(std::move(entry));
}

// Joins the entries in the order they were added and also returns the text. The log is not
// emptied, so a second call repeats all of them.
std::string PuxGameBoard::PrintAllEventLog() {
    std::string all;
    for (const std::string& entry : cellDataEventLog) all += entry;
    engine::Debug::Log(all);
    return all;
}

}  // namespace tavor
