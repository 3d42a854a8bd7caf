// Sections: doors and life cycle; skill use; reports to the server; piece
// hooks and mission counting; bonus-stage regeneration; retry and pause.
#include "stage/board/PuxsGameBoard.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Single.pb.h"
#include "app/player/SaturatingInt.h"
#include "board/game/MissionCountLogicValidator.h"
#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"
#include "board/pieces/special/PuxGameBlockSpecialBigCoinObj.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "rules/records/PuxUpdateDestroy.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "rules/records/PuxUpdateMoveEdge.h"

namespace tavor {
namespace {

// Skill uses waiting for their end, across boards (main thread only).
struct PendingSkillUse {
    // Identifies one use across all boards. The end callback carries this number and no pointer,
    // so a late call can find out that its use is gone.
    std::uint64_t token = 0;
    engine::Ref<PuxsGameBoard> board;
    // The tutorial's event condition before the use, put back at its end.
    std::int32_t remembered = 0;
};

// Made on the first call with room for eight uses; `OnGameReady` calls it early so that this
// allocation does not fall into play.
std::vector<PendingSkillUse>& PendingSkillUses() {
    static std::vector<PendingSkillUse> uses = [] {
        std::vector<PendingSkillUse> made;
        made.reserve(8);
        return made;
    }();
    return uses;
}

// Raised before it is taken, so the first token is 1 and a token is not handed out again when its
// use ends.
std::uint64_t nextSkillUseToken = 0;

using BREAK = PuxUpdateBreak::BREAK_TYPE;

// The tutorial's event-condition type None.
constexpr std::int32_t kNoEventCondition = 0;

// Entries the break report is given room for at game ready, at most.
constexpr std::int64_t kBreakSigRoom = 1024;

bool IsPill(proto::BlockType type) { return type == proto::BLOCK_TYPE_PILL_TWO || type == proto::BLOCK_TYPE_PILL_ONE; }

// Statuses whose trail shows the block rather than the status.
bool TrailShowsBlock(proto::BlockStatus status) {
    // For a gimmick mission these statuses send the block's own type as the trail type; any other
    // status sends its own number instead.
    switch (status) {
        case proto::BLOCK_STATUS_NONE:
        case proto::BLOCK_STATUS_DUST:
        case proto::BLOCK_STATUS_HELMET:
        case proto::BLOCK_STATUS_HELMET_OFF:
        case proto::BLOCK_STATUS_CLOUD:
        case proto::BLOCK_STATUS_LOCKED:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- Doors and life cycle -------------------------------------------------------------

void PuxsGameBoard::DeclareRequired(RequiredHooks& hooks) const {
    // Doors that are not named here, such as `showBlocker` or `preloadBlockEffects`, may stay
    // unset and are tested where they are used.
    PuxGameBoard::DeclareRequired(hooks);
    hooks.Need("checkMissionCount", _doors.checkMissionCount)
        .Need("useMainSkill", _doors.useMainSkill)
        .Need("endRegenArrow", _doors.endRegenArrow)
        .Need("showPauseMenu", _doors.showPauseMenu)
        .Need("getPauseInteractable", _doors.getPauseInteractable)
        .Need("isPauseMenuLoadingOrOpen", _doors.isPauseMenuLoadingOrOpen)
        .Need("listenDisconnect", _doors.listenDisconnect)
        .Need("setUserLocation", _doors.setUserLocation);
}

void PuxsGameBoard::OnGameReady(std::shared_ptr<MapInfo> mapData) {
    // The skill uses' list, made before the first use.
    PendingSkillUses();
    // A null map skips the preparation but still reaches the base class.
    if (mapData) {
        PuxGameBlockResource::PreloadForBoard(*mapData);
        if (_doors.preloadBlockEffects && mapData->width > 0 && mapData->height > 0) {
            // Every block of the board may break within one effect's life.
            std::vector<proto::BlockType> types = {proto::BLOCK_TYPE_PILL_TWO, proto::BLOCK_TYPE_PILL_ONE};
            // Collects the distinct block types of the start and regeneration layouts. The two
            // pill types are put in beforehand, so they are prepared even if neither layout holds
            // them.
            for (const MapGrid<MapInfo::Block>* grid : {&mapData->startMap, &mapData->regenMap})
                for (const auto& column : *grid)
                    for (const MapInfo::Block& b : column)
                        if (b.blockType != proto::BLOCK_TYPE_NONE &&
                            std::find(types.begin(), types.end(), b.blockType) == types.end())
                            types.push_back(b.blockType);
            // A board of 9 by 16 asks for 144 copies, one for each cell.
            _doors.preloadBlockEffects(types, mapData->width * mapData->height);
        }
        // The break report's entries for a whole board (within reason for
        // odd sizes), cleared and kept.
        const std::int64_t cells = std::int64_t{std::max(mapData->width, 0)} * std::max(mapData->height, 0);
        // Protobuf keeps cleared entries for reuse, so adding and then clearing them leaves room
        // for later reports. A 9 by 16 board makes 144 entries, a 40 by 40 board stops at 1024
        // instead of 1600. A longer report still works; it allocates the rest when it is filled.
        for (std::int64_t i = 0; i < std::min<std::int64_t>(cells, kBreakSigRoom); ++i) _breakSig.add_blocklist();
        _breakSig.Clear();
    }
    // Comes last because it gives the map away; the steps above still read it.
    PuxGameBoard::OnGameReady(std::move(mapData));
}

void PuxsGameBoard::OnStart() {
    PuxGameBoard::OnStart();
    if (_doors.setUserLocation) _doors.setUserLocation(proto::SINGLE);
    gameRegen().OnStart(&gameLogic, this);

    engine::Ref<PuxsGameBoard> self(this);
    // Shows the next pill again when the move limit changes, on maps of play type 2 only. With one
    // move left there is no pill after the current one, so the preview is shown only from 2
    // upwards. The callback goes through a reference that may have become empty, not through
    // `this`.
    _pillCountWatch = Player().moveCountLimit.SubscribeChanges([self](const std::int32_t& left) {
        PuxsGameBoard* board = self.Get();
        if (!board || !board->OnFixedUpdate()) return;
        const MapInfo* map = board->gameLogic.MapData().get();
        if (!map || map->rule.playType != 2) return;
        if (PuxGameBaseObj* preview = board->NextBlockObj(); preview && left > 1) preview->Show();
    });
    _pauseWatch = engine::Engine::Instance().application().PauseChanged().Subscribe([self](const bool& paused) {
        if (PuxsGameBoard* board = self.Get()) board->OnApplicationPause(paused);
    });
}

void PuxsGameBoard::FixedUpdate() {
    PuxGameBoard::FixedUpdate();
    gameRegen().OnFixedUpdate();
}

void PuxsGameBoard::SetDoors(PuxsBoardDoors doors) {
    _doors = std::move(doors);
    // An enabled board has already listened through its old doors and must change over now. A
    // disabled one waits for `OnEnable`, which listens through whatever doors are set by then.
    if (isActiveAndEnabled()) ListenDisconnect();
}

void PuxsGameBoard::OnEnable() {
    PuxGameBoard::OnEnable();
    ListenDisconnect();
}

void PuxsGameBoard::ListenDisconnect() {
    // The old subscription ends first, so the board has at most one listener. In the other order,
    // a door with a single listener slot, like the recording one, would lose the new listener when
    // the old subscription is disposed. This also makes a repeated call harmless.
    _disconnectWatch.Dispose();
    if (!_doors.listenDisconnect) return;
    engine::Ref<PuxsGameBoard> self(this);
    _disconnectWatch = _doors.listenDisconnect([self] {
        if (PuxsGameBoard* board = self.Get()) board->OnDisconnect();
    });
}

void PuxsGameBoard::OnDisable() {
    _disconnectWatch.Dispose();
    PuxGameBoard::OnDisable();
}

void PuxsGameBoard::OnDestroy() {
    *_alive = false;
    // Drops this board's open skill uses. An end callback that comes later finds no token and does
    // nothing; uses of other boards stay.
    std::erase_if(PendingSkillUses(), [this](const PendingSkillUse& use) { return use.board.RefersTo(this); });
    _disconnectWatch.Dispose();
    _pillCountWatch.Dispose();
    _pauseWatch.Dispose();
    PuxGameBoard::OnDestroy();
}

void PuxsGameBoard::OnEventLaunch(PuxGameBaseObj& obj) {
    PuxGameBoard::OnEventLaunch(obj);
    gameRegen().OnEventLaunch();
}

void PuxsGameBoard::OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                                  const std::vector<EdgePtr>& listVEdge) {
    PuxGameBoard::OnGameNewLine(listBlock, listHEdge, listVEdge);
    // The arrow ends only when the regeneration reports its end here; `OnGameNewLineSig` does the
    // same for a line that arrives as a message, judged by its end flag.
    if (gameRegen().EndRegen() && _doors.endRegenArrow) _doors.endRegenArrow();
}

void PuxsGameBoard::OnGameNewLineSig(const proto::GameNewLineSig& msg) {
    PuxGameBoard::OnGameNewLineSig(msg);
    if (msg.endline() && _doors.endRegenArrow) _doors.endRegenArrow();
}

bool PuxsGameBoard::MissionAllClear() const { return Stage().IsMissionAllClear(); }

// ---- Skill use --------------------------------------------------------------------------

void PuxsGameBoard::AutoSkillCheck() {
    if (!isSkillOn()) return;
    // The tutorial condition is set to None for the length of the skill and remembered for
    // `EndSkillUse`. Without the door the remembered value is None as well.
    const std::int32_t remembered = _doors.eventConditionType ? _doors.eventConditionType() : kNoEventCondition;
    if (_doors.setEventConditionType) _doors.setEventConditionType(kNoEventCondition);
    PlayInfo().SetGameState(GameState::Skill);
    SendSkillSig(true);

    // END goes out once per use, however often the skill door calls back.
    // The callback carries only its use's token, so handing it on needs no heap.
    const std::uint64_t token = ++nextSkillUseToken;
    // Must be in the list before the door is called, because the door may run `onEnd` before it
    // returns. Pushed afterwards, the use would miss its end and remain pending.
    PendingSkillUses().push_back({token, engine::Ref<PuxsGameBoard>(this), remembered});
    auto onEnd = [token] { EndPendingSkillUse(token); };
    const bool ran = _doors.useMainSkill && _doors.useMainSkill(onEnd);
    // Without an active skill nothing would ever end the use.
    if (!ran) onEnd();
}

// The first call for a token removes its use, so a second call, or one after the board was
// destroyed, returns without sending anything.
void PuxsGameBoard::EndPendingSkillUse(std::uint64_t token) {
    std::vector<PendingSkillUse>& pending = PendingSkillUses();
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [token](const PendingSkillUse& use) { return use.token == token; });
    if (it == pending.end()) return;
    // Copied out before the erase, which invalidates `it`. The entry is gone before the board code
    // runs, so that code may start another use and change the list.
    const engine::Ref<PuxsGameBoard> board = it->board;
    const std::int32_t remembered = it->remembered;
    pending.erase(it);
    // The reference alone is not enough: `OnDestroy` clears `_alive` as its first step, and from
    // then on the use must not end on this board.
    if (PuxsGameBoard* b = board.Get(); b && *b->_alive) b->EndSkillUse(remembered);
}

void PuxsGameBoard::EndSkillUse(std::int32_t rememberedCondition) {
    // If something else changed the state during the skill, for example to GameEnd, that state is
    // kept and the remembered condition is not restored. END is still sent and the use still
    // counted, so the server gets an END for the START.
    if (State() == GameState::Skill) {
        const std::int32_t now = _doors.eventConditionType ? _doors.eventConditionType() : kNoEventCondition;
        // Restores only if the condition is still None. With 3 remembered, a present 0 becomes 3,
        // but a 5 set during the skill stays 5.
        if (now == kNoEventCondition && _doors.setEventConditionType) _doors.setEventConditionType(rememberedCondition);
        PlayInfo().SetGameState(GameState::Play);
    }
    SendSkillSig(false);
    ++_endedSkillUses;
}

void PuxsGameBoard::SendSkillSig(bool start) const {
    GameServerRequests* server = Services().server;
    if (!server) return;
    proto::GameSkillSig sig;
    sig.set_state(start ? proto::GameSkillSig::DR_QUILLO_SKILL_STATE_START
                        : proto::GameSkillSig::DR_QUILLO_SKILL_STATE_END);
    server->Send(sig);
}

// ---- Reports to the server -------------------------------------------------------------

void PuxsGameBoard::SendUpdateBreak(const std::vector<proto::BlockInfo>& brokeBlockList,
                                    const std::vector<proto::EdgeInfo>& /*brokeEdgeList*/,
                                    const std::array<std::int32_t, kBoardColorCount>& /*removeVirusCount*/,
                                    std::int32_t comboCount, const PuxUpdateBreak& result) {
    // Breaks of the closing clear phase are not reported, and neither is a result without blocks.
    if (result.breakType == BREAK::ClearBreak || brokeBlockList.empty()) return;
    GameServerRequests* server = Services().server;
    if (!server) return;
    // One message for every report: its cleared entries are reused.
    proto::GameBreakBlockSig& sig = _breakSig;
    // The message still holds the previous report. Without the clear its blocks would be sent
    // again in front of the new ones.
    sig.Clear();
    for (const proto::BlockInfo& info : brokeBlockList) *sig.add_blocklist() = info;
    sig.set_chaincount(result.chainCount);
    sig.set_combocount(comboCount);
    server->Send(sig);
}

// Reports changed blocks through the break message, as they were before the change. The clear also
// resets the chain and combo counts, so a previous break's numbers do not go out with it. Nothing
// is sent once the missions are complete.
void PuxsGameBoard::SendUpdateChangeBlockType(const PuxUpdateChangeBlock& /*result*/,
                                              const std::vector<proto::BlockInfo>& prevBlockInfoList) {
    if (prevBlockInfoList.empty() || MissionAllClear()) return;
    GameServerRequests* server = Services().server;
    if (!server) return;
    proto::GameBreakBlockSig& sig = _breakSig;
    sig.Clear();
    for (const proto::BlockInfo& info : prevBlockInfoList) *sig.add_blocklist() = info;
    server->Send(sig);
}

// Sends nothing, despite its name: it puts the moved pieces at their new cells. With five entries,
// 0 and 1 form a pair, 2 and 3 the next, and 4 is left out. The loop tests `i + 1` rather than
// subtracting from the unsigned size, so an empty list ends at once.
void PuxsGameBoard::SendUpdateMoveCell(const PuxUpdateMoveBlock& result) {
    // Pairs of (block, destination); an unpaired last entry has no
    // destination and is skipped.
    for (std::size_t i = 0; i + 1 < result.data.size(); i += 2) {
        const proto::BlockInfo& block = result.data[i];
        const proto::BlockInfo& to = result.data[i + 1];
        for (const BlockObjRef& ref : _listUseBlock) {
            PuxGameBaseObj* obj = ref.Get();
            if (!obj || !obj->Block() || obj->Block()->ID != block.uid()) continue;
            const engine::Vector2 at = GetScreenPosByBorderPos(POS_TYPE::BLOCK, Point(to.posx(), to.posy()));
            // Only x and y follow the cell; the piece keeps its depth and so its place in front of
            // or behind others.
            obj->transform().SetPosition(engine::Vector3(at.x, at.y, obj->transform().position().z));
            break;
        }
    }
}

void PuxsGameBoard::SendUpdateMoveEdge(const PuxUpdateMoveEdge& result) {
    for (const PuxUpdateMoveEdge::Data& moved : result.listData) {
        for (const EdgeObjRef& ref : _listUseEdge) {
            PuxGameEdgeBaseObj* obj = ref.Get();
            if (!obj || !obj->Edge() || obj->Edge()->ID != moved.id) continue;
            // Horizontal and vertical edges have separate position grids, so the direction must be
            // read before the cell is turned into a point.
            const bool horizontal = obj->Edge()->edgeData.edgeDirType == proto::EDGE_DIR_TYPE_HORIZONTAL;
            const engine::Vector2 at =
                GetScreenPosByBorderPos(horizontal ? POS_TYPE::EDGE_H : POS_TYPE::EDGE_V, moved.nextPos);
            obj->transform().SetPosition(engine::Vector3(at.x, at.y, obj->transform().position().z));
            break;
        }
    }
}

// ---- Piece hooks and mission counting --------------------------------------------------

engine::Vector2 PuxsGameBoard::WorldPosOf(const PuxGameBaseObj& piece) const {
    const engine::Vector3 at = piece.transform().position();
    return {at.x, at.y};
}

void PuxsGameBoard::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    // The piece hooks the base calls run after the piece has left use: keep
    // where it stood and what it showed.
    PuxGameBaseObj* piece = FindBlockOrNull(data.id);
    _breakingPiece = engine::Ref<PuxGameBaseObj>(piece);
    // When no piece is found for the id, the trails start from the cell's position instead.
    _breakingAt = piece ? WorldPosOf(*piece) : GetScreenPosByBorderPos(POS_TYPE::BLOCK, data.point);
    // Emptied first, so a piece without an image does not inherit the picture of the previous
    // break.
    _breakingSprite = {};
    if (piece)
        if (const auto* image = piece->GetComponentInChildren<engine::Image>(true)) _breakingSprite = image->sprite;
    // `OnBreakPiece` and `OnBreakEnd` run inside this call and read the three values kept above.
    // The reference is reset afterwards so that it serves this break only.
    PuxGameBoard::OnBreak(data, breakResult);
    _breakingPiece.Reset();
}

// Only the mushroom helper does something here: its trail flies to the skill icon and brings skill
// points on arrival.
void PuxsGameBoard::OnBreakPiece(proto::BlockType blockType, proto::ColorType /*colorType*/) {
    if (blockType != proto::BLOCK_TYPE_HELP_MUSHROOM) return;
    const proto::MasterDataRes* master = Services().master;
    // Without master data the trail still flies but adds 0.
    const float amount = master ? static_cast<float>(master->drquillobasedata().game().supermushroomblocksp()) : 0.0f;
    std::optional<engine::Vector2> icon = _doors.skillIconPosition ? _doors.skillIconPosition() : std::nullopt;
    engine::Ref<PuxsGameBoard> self(this);
    // If the icon's position is unknown, the trail starts and ends at the break point, so the
    // points still arrive after the usual time.
    ShowTrail(proto::BLOCK_TYPE_HELP_MUSHROOM, _breakingAt, icon.value_or(_breakingAt), kHelperTrailWait,
              kHelperTrailTravel, _breakingSprite, [self, amount] {
                  PuxsGameBoard* board = self.Get();
                  // Checked on arrival, not at the start: points still in flight when the missions
                  // are completed are not added.
                  if (!board || board->MissionAllClear()) return;
                  CharacterInfo& main = board->Player().characterInfo[0];
                  main.sp.SetValue(main.sp.Value() + amount);
                  board->GainTotalSp(board->GainTotalSp() + amount);
              });
}

void PuxsGameBoard::OnBreakEnd(const PuxUpdateBreak::Data& data) {
    // The break is counted before the bonus check looks at the missions and the viruses left.
    EnableMissionCheck(_breakingPiece.Get(), data.blockType, data.blockStatusInfo.status, data.color, data.hp);
    BonusStageCheck();
}

// A block that turns into another counts for the missions as if it had been broken, provided it
// still had hit points. The counting comes before the base call, while the piece still is the old
// block and can give the trail its start.
PuxGameBaseObj* PuxsGameBoard::OnChangeBlockTo(PuxGameBaseObj& gameBlockObj, proto::BlockType blockType,
                                               const MapInfo::BlockStatusInfo& topStatus, proto::ColorType color,
                                               std::int32_t hp, proto::BlockType toType) {
    if (hp > 0) {
        EnableMissionCheck(&gameBlockObj, blockType, proto::BLOCK_STATUS_NONE, color, 1);
        if (topStatus.status != proto::BLOCK_STATUS_NONE && !PuxGameLogic::BreakBlockWithStatus(topStatus.status)) {
            // A status layer counts once per level: value 3 gives three checks after the one for
            // the block, four in all, and value 0 still gives one. Statuses for which
            // `BreakBlockWithStatus` is true are left to the block's own check.
            const std::int32_t times = std::max(1, topStatus.value);
            for (std::int32_t i = 0; i < times; ++i)
                EnableMissionCheck(&gameBlockObj, blockType, topStatus.status, color, 1);
        }
    }
    return PuxGameBoard::OnChangeBlockTo(gameBlockObj, blockType, topStatus, color, hp, toType);
}

void PuxsGameBoard::OnChangeEnd(const PuxUpdateChangeBlock& /*result*/) { BonusStageCheck(); }

void PuxsGameBoard::OnDestroyBlock(const PuxUpdateDestroy& /*destroyData*/, PuxGameBaseObj& obj) {
    const MapInfo* map = gameLogic.MapData().get();
    // Effects for destroyed pieces are shown on bonus-stage maps only; elsewhere this hook does
    // nothing.
    if (map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE && _doors.breakVirusEffect) _doors.breakVirusEffect(obj);
}

// Picks the trail's type and picture for the mission that was hit. The type is a plain integer
// because it can hold either a block type or a block status. A sprite left empty means the type's
// own picture.
PuxsGameBoard::MissionTrail PuxsGameBoard::MissionTrailOf(proto::MissionType missionType, proto::BlockType blockType,
                                                          proto::BlockStatus status, proto::ColorType color) const {
    MissionTrail trail;
    switch (missionType) {
        case proto::MISSION_TYPE_ALL_VIRUS:
        case proto::MISSION_TYPE_SELECT_VIRUS:
            trail.type = blockType;
            if (_doors.missionVirusSprite) trail.sprite = _doors.missionVirusSprite(color);
            break;
        case proto::MISSION_TYPE_SELECT_GIMMICK:
            // A block with dust sends its block type, because dust is one of the `TrailShowsBlock`
            // statuses; a status outside that list sends the status number.
            trail.type = TrailShowsBlock(status) ? static_cast<std::int32_t>(blockType) : static_cast<std::int32_t>(status);
            break;
        case proto::MISSION_TYPE_BIG_COIN:
            trail.type = blockType;
            if (_doors.missionHiddenCoinSprite) trail.sprite = _doors.missionHiddenCoinSprite();
            trail.fromBigCoinCentre = true;
            break;
        case proto::MISSION_TYPE_TURN_ON_LIGHT_BULB:
            trail.type = blockType;
            if (_doors.missionGimmickSprite)
                trail.sprite = _doors.missionGimmickSprite(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB);
            break;
        case proto::MISSION_TYPE_OPEN_DOOR:
            trail.type = blockType;
            if (_doors.missionGimmickSprite)
                trail.sprite = _doors.missionGimmickSprite(proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR);
            break;
        default:
            trail.type = 0;
            break;
    }
    return trail;
}

void PuxsGameBoard::EnableMissionCheck(PuxGameBaseObj* piece, proto::BlockType blockType, proto::BlockStatus status,
                                       proto::ColorType color, std::int32_t hp) {
    const GameState state = State();
    // Pills do not count for missions, and nothing counts once the closing clear or the game end
    // has begun.
    if (state == GameState::ClearBreak || state == GameState::GameEnd || IsPill(blockType)) return;
    if (!_doors.checkMissionCount) return;
    const std::optional<PuxsMissionTarget> target = _doors.checkMissionCount(blockType, status, color, piece, hp);
    if (!target) return;
    const MissionTrail trail = MissionTrailOf(target->missionType, blockType, status, color);
    // During a break the piece may already be gone; the point kept by `OnBreak` then takes its
    // place.
    engine::Vector2 from = piece ? WorldPosOf(*piece) : _breakingAt;
    if (trail.fromBigCoinCentre)
        if (const auto* coin = dynamic_cast<const PuxGameBlockSpecialBigCoinObj*>(piece)) from = coin->GetCenterPos();
    // Registered before the trail is shown, because without an effect manager the trail lands
    // inside `ShowTrail` and `MissionTrailArrived` removes the event right there. In the other
    // order that removal would come too early and the event would stay behind.
    const std::uint64_t event = MissionCountLogicValidator::InsertNewEvent(kMissionEventLife);
    ShowTrail(trail.type, from, target->position, kMissionTrailWait, kMissionTrailTravel, trail.sprite,
              engine::FlatCall(&PuxsGameBoard::MissionTrailArrived, this, event));
}

void PuxsGameBoard::MissionTrailArrived(engine::Component* board, std::uint64_t event) {
    // The event is removed even when the board is null; only the refresh of the count needs a
    // board.
    MissionCountLogicValidator::RemoveEvent(event);
    if (board) static_cast<PuxsGameBoard*>(board)->Stage().RefreshMissionCount();
}

void PuxsGameBoard::ShowTrail(std::int32_t type, engine::Vector2 from, engine::Vector2 to, float wait, float travel,
                              engine::Sprite sprite, engine::FlatCall onArrive) {
    if (_doors.showBlockTrail) {
        _doors.showBlockTrail(type, from, to, wait, travel, std::move(sprite), std::move(onArrive));
        return;
    }
    // Without the door the base class shows the trail, and the sprite is not passed on. An empty
    // `onArrive` stays an empty function; wrapped in the lambda it would look set and be called.
    std::function<void()> arrive;
    if (onArrive) arrive = [onArrive = std::move(onArrive)] { onArrive(); };
    ShowBlockTrail(static_cast<proto::BlockType>(type), from, to, wait, travel, std::move(arrive));
}

// ---- Bonus-stage regeneration ----------------------------------------------------------

void PuxsGameBoard::BonusStageCheck() {
    if (_generatingRandomMap || MissionAllClear()) return;
    const MapInfo* map = gameLogic.MapData().get();
    if (!map || map->mapType != proto::GAME_MAP_TYPE_BONUS_STAGE) return;
    if (gameLogic.GetNumOfVirusesInMap() > 0) return;
    // Set before the task's first step so that a check in the same drain
    // starts nothing.
    _generatingRandomMap = true;
    _generateTask = StartTask(GenerateRandomMap());
}

// Clears the board, waits for the round change and lays out a new random map, with the blocker
// shown from start to end. The breaking done here may lead back to `BonusStageCheck`, which the
// flag turns away until the last line.
engine::Task PuxsGameBoard::GenerateRandomMap() {
    _generatingRandomMap = true;
    if (_doors.showBlocker) _doors.showBlocker(true);
    co_await engine::WaitForSeconds(kRegenStartWait);
    // True while a shell helper is in use and active. The board is not broken up until those have
    // finished.
    auto shellMoving = [this] {
        for (const BlockObjRef& ref : _listUseBlock) {
            const auto* shell = dynamic_cast<const PuxGameBlockHelpShellObj*>(ref.Get());
            if (shell && shell->IsUsing() && shell->isActive()) return true;
        }
        return false;
    };
    while (shellMoving()) co_await engine::WaitForSeconds(kShellPollSeconds);

    // Read once and used for both result passes, although time goes by between them.
    const auto frame = static_cast<float>(engine::Engine::Instance().time().deltaTime());
    gameLogic.BreakAllBlock();
    UpdatedResultList(frame);

    // The bonus panel decides how long the pause lasts when it can report its task; otherwise a
    // fixed wait is used. The test for `isGoToNextRoundRunning` also covers the wait below, which
    // calls that door without asking again.
    if (_doors.isBonusStageMission && _doors.isBonusStageMission() && _doors.isGoToNextRoundRunning) {
        if (_doors.goToNextRound) _doors.goToNextRound();
        auto roundOver = engine::WaitWhile([this] { return _doors.isGoToNextRoundRunning(); });
        co_await roundOver;
    } else {
        co_await engine::WaitForSeconds(kRegenAfterBreakWait);
    }
    if (_doors.showLiquidArrow) {
        // Hidden and then shown, so an arrow that is already visible is started afresh.
        _doors.showLiquidArrow(false);
        _doors.showLiquidArrow(true);
    }
    if (Services().playStageSound) Services().playStageSound(SOUND_GAME_PUXS::Game_Infection);

    if (const std::shared_ptr<MapInfo> map = gameLogic.MapData()) {
        // Without a start layout the loader draws a random one.
        map->startMap.clear();
        gameLogic.RegenerateMap(map);
    }
    // Follows the regeneration, since the count has to come from the new layout.
    InitVirusCount();
    UpdatedResultList(frame);
    for (const BlockObjRef& ref : _listUseBlock)
        if (auto* piece = dynamic_cast<PuxGameBlockObj*>(ref.Get())) piece->PlayRegenAnimation();

    if (_doors.showBlocker) _doors.showBlocker(false);
    // From here a bonus check may start the next layout.
    _generatingRandomMap = false;
}

// ---- Retry and pause ---------------------------------------------------------------------

void PuxsGameBoard::ResetGameInfo() {
    // Pieces go first, then the display is made ready, and the end type, scores and skill points
    // are set back after it. Only the main character in slot 0 has its skill points reset here.
    ClearAllObj(true);
    if (_doors.hudGameReady) _doors.hudGameReady();
    if (_doors.hidePlayLimit) _doors.hidePlayLimit();
    if (_doors.hideMissionBlock) _doors.hideMissionBlock();
    if (_doors.hideHiddenStageReward) _doors.hideHiddenStageReward();
    PlayInfo().gameEndType.SetValue(proto::GAME_END_TYPE_NONE);
    Player().score.SetValue(0.0f);
    Player().totalScore.SetValue(0);
    Player().characterInfo[0].sp.SetValue(0.0f);
}

bool PuxsGameBoard::IsActiveItemPick() const {
    // Item picking exists in the single mode only; an unset door means that no popup waits.
    return PlayGameMode() == proto::GAME_MODE_SINGLE && _doors.isActiveItemPick && _doors.isActiveItemPick();
}

void PuxsGameBoard::OnTargetPicked(PuxGameBaseObj* piece, Point cell) {
    // A tap during item picking is used up here, even if no target door is set, so the base class
    // does not also treat it as a normal pick. A tap on an empty cell has no piece and goes to the
    // base class.
    if (piece && PlayState() == GameState::ActiveItem && IsActiveItemPick()) {
        if (_doors.setActiveItemTarget) _doors.setActiveItemTarget(piece);
        return;
    }
    PuxGameBoard::OnTargetPicked(piece, cell);
}

void PuxsGameBoard::OnDisconnect() { OpenPauseMenuIfUsable(); }

void PuxsGameBoard::OnApplicationPause(bool paused) {
    if (paused) OpenPauseMenuIfUsable();
}

void PuxsGameBoard::OpenPauseMenuIfUsable() {
    // Without the door that tells whether the button is usable, the menu counts as not usable and
    // stays closed.
    if (!_doors.showPauseMenu || !_doors.getPauseInteractable || !_doors.getPauseInteractable()) return;
    // A disconnect and an application pause can come close together; this keeps the second from
    // opening another menu while the first is still loading. An unset door counts as not open.
    if (_doors.isPauseMenuLoadingOrOpen && _doors.isPauseMenuLoadingOrOpen()) return;
    _doors.showPauseMenu();
}

}  // namespace tavor
