// The launcher side of the board controller: the spawn of the launcher pill
// and its preview, the combo rainbow pill, the launch (messages, counters,
// obstacles that count launches), the forced launch and the end of a drag.
#include <algorithm>

#include "Multi.pb.h"
#include "app/EffectTypes.h"
#include "board/game/PuxGameBoard.h"
#include "board/field/PuxGameLauncher.h"
#include "board/pieces/PuxGameCellArea.h"
#include "board/pieces/pill/PuxDragWalk.h"
#include "engine/Engine.h"

namespace tavor {
namespace {

// Moves pills from the preview to the launcher and from there onto the board. A spawn hands the
// preview's block to a view from the pool and then gives the preview its next block; a combo
// instead puts its pill in the preview and keeps the displaced block in _holdBlock for the
// following spawn. EventLaunch empties the launcher, updates the counters, sends the message and
// lets the thorns count. LaunchPill and DragEnd both go through it and differ in who then places
// the block. Skill counters are shared by the spawn steps and used up one at a time.
constexpr std::int32_t kNeedActionSpawnRainbowPill = 8;
constexpr std::int32_t kRewardMadeRainbowPill = 10031;
constexpr std::int32_t kRewardCheckPillAdd = 10033;
// The combo pill is shown larger in the preview than an ordinary one, at 0.6 against 0.37.
constexpr float kComboPreviewScale = 0.6f;
constexpr float kPreviewScale = 0.37f;
constexpr float kThornAutoBreakSeconds = 0.5f;

engine::Vector2 WorldOf(const engine::Transform* tr) {
    if (!tr) return {};
    const engine::Vector3 p = tr->position();
    return {p.x, p.y};
}

PuxGameBlockPillObj* AsPill(PuxGameBaseObj* obj) { return dynamic_cast<PuxGameBlockPillObj*>(obj); }

// A null view or one that is not a pill gives false, since the cast then yields null. The flag
// alone is not enough: the two-cell form must also be the one shown.
bool ShowsTwoHalfLook(PuxGameBaseObj* obj) {
    const PuxGameBlockPillObj* pill = AsPill(obj);
    const PuxGameBlockPillTwo* two = pill ? pill->pillTwo.Get() : nullptr;
    return pill && pill->IsPillTwoShown() && two && two->isChangeTwoHalfPill;
}

}  // namespace

// Returns the real counters and not a copy, so a decrement through this reference lasts. Without a
// service the board's own set is used in the same way.
PuxBoardSkillCounters& PuxGameBoard::Counters() const {
    return _services.counters ? *_services.counters : _ownCounters;
}

engine::Transform* PuxGameBoard::PreviewAnchor(std::int32_t playType) const {
    // Play types start at 1 and the anchors at 0. Type 2 gives anchor 1, type 0 (no map) gives
    // anchor 0, and anything above 3 gives anchor 2.
    return nextPillTr[static_cast<std::size_t>(std::clamp(playType - 1, 0, 2))].Get();
}

// The parent is set first, then position and scale, so that both are applied under the new parent.
// The view keeps its own z. The block's position is updated as well, because LaunchPill and
// DragEnd pass it to EventLaunch as the launch point. Without an anchor only the layer and the
// scale change.
void PuxGameBoard::PlaceAtAnchor(PuxGameBaseObj& obj, engine::Transform* anchor, float scale) {
    if (engine::Transform* layer = LayerOf(proto::BLOCK_TYPE_PILL_TWO)) obj.transform().SetParent(layer);
    if (anchor) {
        const engine::Vector3 at = anchor->position();
        obj.transform().SetPosition(engine::Vector3(at.x, at.y, obj.transform().position().z));
        if (obj.Block()) obj.Block()->position = obj.GetBorderPosByScreenPos(engine::Vector2(at.x, at.y));
    }
    obj.transform().localScale = engine::Vector3(scale, scale, scale);
}

void PuxGameBoard::MakeRainbowTwo(PuxGameBlock& block) {
    // The kind is forced too, so a one-cell pill that gets this treatment becomes a two-cell one.
    block.blockData.blockType = proto::BLOCK_TYPE_PILL_TWO;
    block.blockData.colorType1 = proto::COLOR_TYPE_RAINBOW;
    block.blockData.colorType2 = proto::COLOR_TYPE_RAINBOW;
}

// Reads the look from the preview, so it has to run before RefreshPreview gives the preview
// another block.
void PuxGameBoard::CopyTwoHalfLook(PuxGameBaseObj& spawn) {
    if (!ShowsTwoHalfLook(NextBlockObj())) return;
    if (PuxGameBlockPillObj* pill = AsPill(&spawn)) pill->ChangeTwoHalfPill(false, false);
}

// ---- Spawn ---------------------------------------------------------------------------

void PuxGameBoard::SetSpawnPill(bool comboEvent) {
    GlobalPlayInfo& info = PlayInfo();
    const MapInfo* map = gameLogic.MapData().get();
    const std::int32_t playType = map ? map->rule.playType : 0;
    const bool single = info.gameMode.Value() == proto::GAME_MODE_SINGLE;
    // In single mode nothing is spawned once the missions are clear, or when play type 2 has no
    // moves left.
    if (single && ((playType == 2 && Player().moveCountLimit.Value() == 0) || Stage().IsMissionAllClear())) return;
    if (comboEvent && !info.isContinueByPillCount) {
        SpawnComboPill(playType);
        return;
    }
    PuxGameBaseObj* spawn = PopEmptyBlockObj(proto::BLOCK_TYPE_PILL_TWO);
    if (!spawn) return;
    SpawnBlockObj(spawn);
    if (PuxGameBlockPillObj* pill = AsPill(spawn))
        pill->SetSkills(_services.pillSkills ? _services.pillSkills : &_ownPillSkills);
    // FillLauncher must come before RefreshPreview: it takes the block the preview holds now, and
    // the refresh then replaces that block. The other way round, the pill the player saw as next
    // would be lost.
    FillLauncher(*spawn);
    PlaceAtAnchor(*spawn, spawnTr.Get(), 1.0f);
    spawn->IsPreviewPill(false);
    // A combo request while a continue is pending took the normal path: the
    // preview moves on too, so that it never shows the launcher's pill twice.
    RefreshPreview(*spawn, playType);
    // A move is counted at launch, so with a limit of 1 the pill now in the launcher is the last
    // one and the preview has nothing to announce.
    if (single && playType == 2 && Player().moveCountLimit.Value() <= 1) {
        if (PuxGameBaseObj* preview = NextBlockObj()) preview->Hide();
    }
    info.pillCoolTimeValue = 0.0f;
}

// Changes only the preview; the launcher keeps its pill. With A in the preview, the combo pill
// takes its place and A goes to _holdBlock. The next spawn moves the combo pill to the launcher
// and RefreshPreview brings A back.
void PuxGameBoard::SpawnComboPill(std::int32_t playType) {
    PuxGameBaseObj* preview = NextBlockObj();
    if (!preview) return;
    // A one-cell pill here is taken as a combo pill still waiting. Going on would overwrite the
    // block held in _holdBlock and lose it.
    if (preview->Block() && preview->Block()->Type() == proto::BLOCK_TYPE_PILL_ONE) return;
    _holdBlock = preview->Block();
    preview->IsPreviewPill(true);
    preview->SetSkin(gameLogic.GetNextSpawnPill(true));
    PlaceAtAnchor(*preview, PreviewAnchor(playType), kComboPreviewScale);
    const engine::Vector2 at = WorldOf(&preview->transform());
    PuxBoardEffects& effects = _services.effects ? *_services.effects : _noEffects;
    effects.NeedActionMet(kNeedActionSpawnRainbowPill, at.x, at.y);
    if (_services.playStageSound) _services.playStageSound(SOUND_GAME_PUXS::Create_Rainbow);
    effects.FireAssistantSkills(kRewardMadeRainbowPill);
    if (Counters().rainbowSpawnCount > 0) --Counters().rainbowSpawnCount;
}

void PuxGameBoard::FillLauncher(PuxGameBaseObj& spawn) {
    GlobalPlayInfo& info = PlayInfo();
    PuxBoardSkillCounters& counters = Counters();
    PuxGameBaseObj* preview = NextBlockObj();
    const BlockPtr previewBlock = preview ? preview->Block() : nullptr;
    const engine::Vector2 at = WorldOf(spawnTr.Get());
    // With no block in the preview, as on a first spawn, the launcher draws its own pill from the
    // rules. RefreshPreview then draws another for the preview.
    if (!previewBlock) {
        BlockPtr block = gameLogic.GetNextSpawnPill(false);
        if (!block) return;
        if (info.isContinueByPillCount) {
            MakeRainbowTwo(*block);
            // The continue is used up by this one pill. The flag also steers combo requests in
            // SetSpawnPill, so leaving it set would send them down the normal path again.
            info.isContinueByPillCount = false;
        }
        spawn.SetSkin(block);
        CheckRainbowEffect(block.get(), at, spawn.IsPreviewPill());
        if (counters.samePillColorCount > 0) {
            if (engine::GameObject* eff = pillChangeEff.Get()) eff->SetActive(true);
            block->IsSameColorPillBySkill(true);
            block->blockData.blockType = proto::BLOCK_TYPE_PILL_TWO;
            // The skin is set a second time because the block's kind and colour flag changed after
            // the first call.
            spawn.SetSkin(block);
            --counters.samePillColorCount;
        }
        CopyTwoHalfLook(spawn);
        return;
    }
    if (info.isContinueByPillCount) {
        MakeRainbowTwo(*previewBlock);
        info.isContinueByPillCount = false;
    }
    spawn.SetSkin(previewBlock);
    CopyTwoHalfLook(spawn);
    CheckRainbowEffect(previewBlock.get(), at, spawn.IsPreviewPill());
    // The view has just come from the pool, so the effects for locked rotation and speed are
    // started on it again.
    if (PuxGameBlockPillObj* pill = AsPill(&spawn)) {
        if (lockRotation) pill->IdleEffectLock();
        if (speedUp) pill->IdleEffectSpeed();
    }
}

void PuxGameBoard::RefreshPreview(PuxGameBaseObj& spawn, std::int32_t playType) {
    PuxGameBaseObj* preview = NextBlockObj();
    if (!preview) return;
    PuxBoardSkillCounters& counters = Counters();
    engine::Transform* anchor = PreviewAnchor(playType);
    // A block displaced by a combo comes back before any new one is drawn, and _holdBlock is
    // cleared so that it returns only once. The rainbow count of the active skill is not touched
    // on this path.
    if (_holdBlock) {
        if (counters.samePillColorCount > 0) {
            _holdBlock->IsSameColorPillBySkill(true);
            --counters.samePillColorCount;
        }
        preview->SetSkin(_holdBlock);
        CheckRainbowEffect(_holdBlock.get(), WorldOf(anchor), spawn.IsPreviewPill());
        _holdBlock = nullptr;
    } else {
        BlockPtr block = gameLogic.GetNextSpawnPill(false);
        if (!block) return;
        if (counters.samePillColorCount > 0) {
            block->IsSameColorPillBySkill(true);
            --counters.samePillColorCount;
        }
        // The count runs down to -1, which means inactive. With 2, the next two drawn pills turn
        // rainbow (2 to 1, 1 to 0); the third stays plain and takes the count to -1.
        // CheckRainbowEffect stays silent until then.
        if (counters.spawnRainbowCount_By_ActiveSkill >= 0) {
            if (counters.spawnRainbowCount_By_ActiveSkill > 0) {
                block->blockData.colorType1 = proto::COLOR_TYPE_RAINBOW;
                block->blockData.colorType2 = proto::COLOR_TYPE_RAINBOW;
            }
            --counters.spawnRainbowCount_By_ActiveSkill;
        }
        preview->IsPreviewPill(true);
        preview->SetSkin(block);
    }
    PlaceAtAnchor(*preview, anchor, kPreviewScale);
    PuxGameBlockPillObj* pill = AsPill(preview);
    const std::int32_t twoHalves = _services.pillSkills ? _services.pillSkills->changeTwoHalfPillCount
                                                        : _ownPillSkills.changeTwoHalfPillCount;
    if (pill && twoHalves > 0) {
        pill->SetSkills(_services.pillSkills ? _services.pillSkills : &_ownPillSkills);
        pill->ChangeTwoHalfPill(true, true);
    }
}

// With a delay of zero or less, the spawn follows without a wait. The board has to outlive the
// wait, since the spawn runs on it afterwards.
engine::Task PuxGameBoard::SpawnRainbowOnePillByCombo(float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    SetSpawnPill(true);
}

void PuxGameBoard::CheckRainbowEffect(const PuxGameBlock* block, engine::Vector2 position, bool isPreview) {
    // No creation effect for preview pills or while the active skill's rainbow count is 0 or more.
    if (isPreview || !block || Counters().spawnRainbowCount_By_ActiveSkill >= 0) return;
    PuxBoardEffects& effects = _services.effects ? *_services.effects : _noEffects;
    const MapInfo::Block& data = block->blockData;
    if (block->Type() == proto::BLOCK_TYPE_PILL_ONE && data.colorType1 == proto::COLOR_TYPE_RAINBOW) {
        effects.PlayParticle(static_cast<std::int32_t>(Effect_Particle_Type::PILL_RAINBOW_CREATION_01), position.x,
                             position.y);
    } else if (block->Type() == proto::BLOCK_TYPE_PILL_TWO && data.colorType2 == proto::COLOR_TYPE_RAINBOW) {
        effects.PlayParticle(static_cast<std::int32_t>(Effect_Particle_Type::PILL_RAINBOW_CREATION_02), position.x,
                             position.y);
    }
}

// Takes the launcher's block away without a launch: no counter moves and no message is sent. The
// block is fetched before the view is parked, and the launcher is empty afterwards. Returns null
// when there was no pill.
BlockPtr PuxGameBoard::TakeSpawnBlock() {
    PuxGameBaseObj* spawn = SpawnBlockObj();
    if (!spawn) return nullptr;
    BlockPtr block = spawn->Block();
    SpawnBlockObj(nullptr);
    std::erase(_blockObjectList, BlockObjRef(spawn));
    Park(*spawn);
    spawn->IsUsing(false);
    return block;
}

// Makes a one-cell pill from a copy of the source's data, with its own colour and cell and no
// statuses. The source itself is not changed or removed here. Returns null if the source has no
// block or no view could be made.
PuxGameBaseObj* PuxGameBoard::NewPillOneCreate(PuxGameBaseObj& gamePillObj, proto::BlockType changeType,
                                               proto::ColorType colorType, Point point) {
    const BlockPtr source = gamePillObj.Block();
    if (!source) return nullptr;
    proto::BlockInfo info = source->ToProto();
    info.set_blocktype(changeType);
    info.set_colortype1(colorType);
    info.set_posx(point.x);
    info.set_posy(point.y);
    // A new id is needed because the copy carries the source's uid, and views are looked up by id.
    info.set_uid(gameLogic.GameID().GetID());
    info.clear_statusinfolist();
    PuxGameBaseObj* obj = SetBlock(info, std::make_shared<MapInfo::StatusList>(), false);
    if (!obj || !obj->Block()) return nullptr;
    const BlockPtr& block = obj->Block();
    block->blockData.hp = 1;
    block->blockState.MoveType(PuxGameBlockState::MOVE_TYPE::NONE);
    BlockList& logicBlocks = gameLogic.ListUseBlock();
    // The rules' list must hold the block once, so it is added only if it is not there yet.
    if (std::find(logicBlocks.begin(), logicBlocks.end(), block) == logicBlocks.end()) logicBlocks.push_back(block);
    return obj;
}

// ---- Launch ------------------------------------------------------------------------

PuxGameBaseObj* PuxGameBoard::EventLaunch(PuxGameBaseObj& blockObj, Point pointPosition) {
    // Only the pill now in the launcher can be launched. The slot is cleared below, so a second
    // call for the same pill ends here and counts nothing twice.
    if (SpawnBlockObj() != &blockObj || !blockObj.Block()) return nullptr;
    PlaySound(SOUND_GAME_PUX::Pill_In);
    if (PuxGameLauncher* view = launcher.Get()) view->ShowLaucherParticle();
    SpawnBlockObj(nullptr);
    _lastSpawnedBlockObj = BlockObjRef(&blockObj);
    spawnTimer = SpawnTimer;
    const BlockPtr block = blockObj.Block();
    if (block->IsPill()) PuxDragWalk(blockObj).SetLaunchPos(pointPosition);
    if (engine::Transform* layer = LayerOf(block->Type())) blockObj.transform().SetParent(layer);
    if (PuxGameBlockPillObj* pill = AsPill(&blockObj)) pill->HideGhost();
    blockObj.ShowSameColorSkillEffect(false);
    // The view joins the list of pieces in use once, even if it is already there.
    if (std::find(_listUseBlock.begin(), _listUseBlock.end(), BlockObjRef(&blockObj)) == _listUseBlock.end())
        _listUseBlock.emplace_back(&blockObj);

    GlobalPlayInfo& info = PlayInfo();
    Player().moveCountLimit.SetValue(Player().moveCountLimit.Value() - 1);
    if (_services.effects) _services.effects->FireAssistantSkills(kRewardCheckPillAdd);
    // Counted before SendLaunch, so that the message in single mode includes this pill.
    ++_usePillCount;
    info.pillCoolTimeValue = 0.0f;
    SendLaunch(*block);
    gameLogic.EventLaunch();
    OnEventLaunch(blockObj);
    return &blockObj;
}

// Does nothing without a server. Game modes other than multi and single send no message.
void PuxGameBoard::SendLaunch(const PuxGameBlock& block) {
    if (!_services.server) return;
    const proto::GameMode mode = PlayInfo().gameMode.Value();
    if (mode == proto::GAME_MODE_MULTI) {
        proto::GamePillMsg msg;
        *msg.mutable_blockinfo() = block.ToProto();
        _services.server->Send(msg);
    } else if (mode == proto::GAME_MODE_SINGLE) {
        // Every field written again: as a new message.
        _launchSig.set_gameendtype(proto::GAME_END_TYPE_NONE);
        _launchSig.set_pillcount(_usePillCount);
        *_launchSig.mutable_blockinfo() = block.ToProto();
        _services.server->Send(_launchSig);
    }
}

// Lets each thorn count this launch. One with a status on top is passed over and keeps its count,
// and the launched piece itself is left out.
void PuxGameBoard::OnEventLaunch(PuxGameBaseObj& obj) {
    const std::int32_t launchedId = obj.Block() ? obj.Block()->ID : -1;
    for (std::size_t i = 0; i < _listUseBlock.size(); ++i) {
        PuxGameBaseObj* thorn = _listUseBlock[i].Get();
        if (!thorn || !thorn->Block()) continue;
        PuxGameBlock& block = *thorn->Block();
        if (block.ID == launchedId || block.Type() != proto::BLOCK_TYPE_GIMMICK_THORN) continue;
        if (block.blockData.TopStatus().status != proto::BLOCK_STATUS_NONE) continue;
        // An active thorn starts counting over.
        if (block.blockValue >= block.blockData.hp) block.blockValue = 0;
        // With hp 3 the count goes 1, 2, 3 and the thorn becomes active on the third launch. On
        // the fourth, the reset above makes it 1 again.
        ++block.blockValue;
        if (auto* view = dynamic_cast<IPuxThornView*>(thorn)) view->SetThornActive();
        if (block.blockValue < block.blockData.hp) continue;
        const Point cell = block.GetCurMainCell();
        const CellGrid& grid = gameLogic.MainCellData;
        // The timer goes to the block the grid holds at the thorn's cell, and only on the launch
        // that reaches hp.
        if (grid.Contains(cell) && grid.At(cell).block) grid.At(cell).block->SetAutoBreakCheckTimer(kThornAutoBreakSeconds);
    }
}

// Picks the entry cell near the middle of the board. For width 8, a horizontal two-cell pill
// enters at (3, 0), an upright one at (4, 1) and any other block at (4, 0). The lower limit on
// last keeps the clamp range valid for a width of 0, and a horizontal pill on width 1 lands on x 0
// instead of -1.
Point PuxGameBoard::ForcedEntryCell(const PuxGameBlock& block, std::int32_t width) {
    const std::int32_t last = std::max(0, width - 1);
    if (block.Type() != proto::BLOCK_TYPE_PILL_TWO) return {std::clamp(width / 2, 0, last), 0};
    if (block.IsHorizontalPill()) return {std::clamp(width / 2 - 1, 0, last), 0};
    return {std::clamp(width / 2, 0, last), 1};
}

bool PuxGameBoard::LaunchPill() {
    PuxGameBaseObj* spawn = SpawnBlockObj();
    if (!cellArea.Get() || !spawn || !spawn->Block()) return false;
    // The drag state and the block are read before EventLaunch, which changes the view and empties
    // the launcher.
    const bool dragged = spawn->IsDrag();
    const BlockPtr block = spawn->Block();
    PuxGameBaseObj* launched = EventLaunch(*spawn, block->position);
    // A dragged pill is launched here but not placed. When the drag ends, DragEnd finds it no
    // longer in the launcher and places it at the drop point.
    if (dragged) return true;
    if (!launched) return false;
    const Point cell = ForcedEntryCell(*block, gameLogic.Width());
    // The cell is scaled by CELL_SIZE because AddGameBlock takes a board position and not a cell.
    const bool placed = gameLogic.AddGameBlock(block, cell * PuxCalc::CELL_SIZE, true);
    if (PuxGameBlockPillObj* pill = AsPill(launched)) pill->HideGhost();
    return placed;
}

void PuxGameBoard::BeginDrag(PuxGameBaseObj& blockObj) { gameLogic.DragStart(blockObj.Block()); }

// Handles both a pill dragged straight from the launcher and one launched earlier during the drag.
// The first is launched here, the second only gets its new position; both are then placed at the
// drop point. A launcher pill that was not being dragged is left where it is.
void PuxGameBoard::DragEnd(PuxGameBaseObj& blockObj, Point position) {
    const BlockPtr block = blockObj.Block();
    if (!block) return;
    position = blockObj.GetBoardRectPos(position);
    if (&blockObj == SpawnBlockObj()) {
        if (!blockObj.IsDrag()) return;
        EventLaunch(blockObj, block->position);
    } else {
        block->position = position;
    }
    // A pill that cannot be placed ends the game as failed.
    if (!gameLogic.AddGameBlock(block, position, false))
        gameLogic.UpdateResult().gameEndType = proto::GAME_END_TYPE_FAIL;
}

bool PuxGameBoard::IsNoPassMode() const { return _services.playInfo && PlayInfo().noPassMode.Value(); }

void PuxGameBoard::OnTargetPicked(PuxGameBaseObj* piece, Point cell) {
    // The service pointer is used without a test of its own, so this line relies on the condition
    // before it.
    if (IsSelectObjectBySkill()) _services.skillTaps->OnSkillTargetPicked(piece, cell);
}

// Nudges the pill's colours towards the first virus found, row by row from row 0 and left to
// right. A draw of 0 to 2 sets the first colour, 3 sets both, 4 to 6 sets the second, and a higher
// one changes nothing.
void PuxGameBoard::CorrectionPill(PuxGameBlock& block) {
    const CellGrid& grid = gameLogic.MainCellData;
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            const BlockPtr& virus = grid.At(x, y).block;
            if (!virus || virus->Type() != proto::BLOCK_TYPE_VIRUS) continue;
            const proto::ColorType c = virus->blockData.colorType1;
            // One number is drawn, and only when there is a virus. An extra or missing draw would
            // shift all later results of the shared random sequence.
            const std::int32_t r = gameLogic.puxRand().Range(0, 10);
            if (r <= 2) {
                block.blockData.colorType1 = c;
            } else if (r == 3) {
                block.blockData.colorType1 = c;
                block.blockData.colorType2 = c;
            } else if (r <= 6) {
                block.blockData.colorType2 = c;
            }
            return;
        }
    }
}

}  // namespace tavor
