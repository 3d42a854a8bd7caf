// What the board does for piece kinds beyond the plain drain: the checks
// before each drain (dust that came off, bubbles and keys in motion, shells
// turning and ending), the views of blocks that changed kind, destroyed
// blocks and the slide of a new line, the break effects and sounds, and the
// placement of the special pieces over several cells.
#include <algorithm>

#include "app/master/GlobalTable.h"
#include "board/game/PuxBoardEffectKinds.h"
#include "board/game/PuxGameBoard.h"
#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"
#include "engine/Debug.h"
#include "rules/records/PuxUpdateDestroy.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "board/pieces/status/PuxGameBlockStatusBubble.h"
#include "board/pieces/special/PuxGameBlockMissionKeyObj.h"
#include "board/pieces/special/PuxGameBlockSpecialAsteroidObj.h"
#include "board/pieces/special/PuxGameBlockSpecialBigCoinObj.h"
#include "board/pieces/status/PuxGameBlockStatusCloud.h"

namespace tavor {

// Keeps the piece views in step with the rules held in gameLogic. The two status checks compare
// the rules' blocks with their views and play whatever has just changed, while the drain methods
// apply one finished record at a time and find the view by block id. A change of kind runs from
// DrainChangeBlock through OnChangeBlockTo to ChangeUseBlock, which makes the new view before it
// retires the old one. Effects are looked up in PuxBoardEffectKinds, where NONE means there is
// nothing to show. The list of views in use, _listUseBlock, is shared by nearly all of these
// steps.
void PuxGameBoard::CheckBlockStatus() {
    const bool versus = PlayGameMode() != proto::GAME_MODE_SINGLE;
    std::vector<proto::BlockInfo> dusted;
    BlockList& dust = gameLogic.ListDust();
    // The index moves on only past entries that stay. Erasing entry i shifts the next one into its
    // place, so a step forward after the erase would skip it. Null entries stay in the list.
    for (std::size_t i = 0; i < dust.size();) {
        const BlockPtr block = dust[i];
        if (!block || !block->isDustOff) {
            ++i;
            continue;
        }
        const engine::Vector2 at = GetScreenPosByBorderPos(POS_TYPE::BLOCK, block->GetCurMainCell());
        if (auto* obj = dynamic_cast<PuxGameBlockObj*>(FindBlockOrNull(block->ID))) {
            // The overlay hears of the break before SetSkin redraws the piece from the block's
            // present state.
            if (PuxGameBlockStatusObj* overlay = obj->status.Get()) overlay->OnBreak(PuxUpdateBreak::Data(*block, true));
            obj->SetSkin(block);
            // Pills are left out of the report, and so is a block without a view, since the record
            // is filled in here. The effect and the sound below still play for both.
            if (versus && !block->IsPill()) {
                proto::BlockInfo info;
                info.set_blocktype(block->Type());
                info.set_colortype1(block->blockData.colorType1);
                info.set_hp(block->blockData.hp);
                const Point cell = block->GetCurMainCell();
                info.set_posx(cell.x);
                info.set_posy(cell.y);
                info.set_attribute(block->blockData.attribute);
                info.set_uid(block->blockData.uid);
                // The dust status is built by hand with the value 1 and not read from the block's
                // own status list.
                MapInfo::BlockStatusInfo status;
                status.status = proto::BLOCK_STATUS_DUST;
                status.value = 1;
                *info.add_statusinfolist() = status.ToProto();
                dusted.push_back(std::move(info));
            }
        }
        BreakStatusEffect(at, proto::BLOCK_STATUS_DUST, proto::COLOR_TYPE_NONE);
        if (_services.sound) {
            _services.sound->PlaySound(SOUND_GAME_PUX::Gimmick_Bat, SOUND_DATA_TYPE::EffectSingle, SOUND_PLAY_TYPE::Once);
        }
        dust.erase(dust.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (versus && !dusted.empty()) {
        // Reported only, never drained: it takes no place in the step's order.
        PuxUpdatePriority order;
        PuxUpdateBreak record(order, PuxUpdateBreak::BREAK_TYPE::OnlyDust);
        SendUpdateBreak(dusted, {}, {}, 0, record);
    }
    // This second pass only passes motion on to the views. A move type other than MOVE or STOP
    // leaves the view as it is.
    for (const BlockPtr& block : gameLogic.ListMovableBlock()) {
        if (!block || !PuxGameLogic::IsMovableBlock(block->blockData)) continue;
        auto* obj = dynamic_cast<PuxGameBlockObj*>(FindBlockOrNull(block->ID));
        if (!obj) continue;
        const auto move = block->blockState.MoveType();
        auto* bubble = dynamic_cast<PuxGameBlockStatusBubble*>(obj->status.Get());
        // The rules' top status and the view's overlay must both be a bubble. If either is not,
        // the block falls through to the key test, so a key inside a shown bubble is driven by the
        // bubble alone.
        if (block->blockData.TopStatus().status == proto::BLOCK_STATUS_BUBBLE && bubble) {
            if (move == PuxGameBlockState::MOVE_TYPE::MOVE) bubble->BubbleUp();
            if (move == PuxGameBlockState::MOVE_TYPE::STOP) bubble->BubbleStop();
        } else if (auto* key = dynamic_cast<PuxGameBlockMissionKeyObj*>(obj)) {
            if (move == PuxGameBlockState::MOVE_TYPE::MOVE) key->BubbleUp();
            if (move == PuxGameBlockState::MOVE_TYPE::STOP) key->BubbleStop();
        }
    }
}

// Each shell goes through two one-time steps, with the flags on the view recording what has been
// shown. Moving with the reverse flag set plays the turn once; a later stop plays the end once. A
// shell that stops without ever having reversed plays neither. Without the flags, the effect and
// sound would start again on each call for as long as the state lasts.
void PuxGameBoard::CheckShellStatus() {
    for (std::size_t i = 0; i < _listUseBlock.size(); ++i) {
        auto* shell = dynamic_cast<PuxGameBlockHelpShellObj*>(_listUseBlock[i].Get());
        if (!shell || !shell->Block()) continue;
        const PuxGameBlock& block = *shell->Block();
        const engine::Vector3 at = shell->transform().position();
        if (block.IsShellMoving() && block.ShellMovingInverse() && !shell->IsCollisionEffectCheck()) {
            shell->IsCollisionEffectCheck(true);
            PlaySound(SOUND_GAME_PUX::Help_Shell_Dir_Change);
            ShowParticleEffect(PuxBoardEffectKinds::ShellCollision(true), engine::Vector2(at.x, at.y), 1.0f);
        } else if (!block.IsShellMoving() && (block.ShellMovingInverse() || shell->IsCollisionEffectCheck()) &&
                   !shell->IsDestroyEffectCheck()) {
            // The rules clear the reverse flag when they stop a shell: a
            // stopped shell that has shown its turn has ended.
            shell->IsDestroyEffectCheck(true);
            PlaySound(SOUND_GAME_PUX::Help_shell_Disappear);
            ShowParticleEffect(PuxBoardEffectKinds::ShellCollision(false), engine::Vector2(at.x, at.y), 1.0f);
        }
    }
}

// ---- Views of changed, destroyed and moved blocks ------------------------------------

void PuxGameBoard::DrainChangeBlock(const PuxUpdateChangeBlock& record, BlockList& newPills) {
    std::vector<proto::BlockInfo> previous;
    for (const proto::BlockInfo& info : record.data) {
        const proto::BlockType to = info.blocktype();
        const bool toPill = to == proto::BLOCK_TYPE_PILL_ONE || to == proto::BLOCK_TYPE_PILL_TWO;
        BlockPtr pill;
        if (PuxGameBaseObj* obj = FindBlockOrNull(info.uid())) {
            // The old state is copied now because the swap below may hand this same view out again
            // with the new block on it.
            const proto::BlockInfo before = obj->Block()->ToProto();
            const MapInfo::BlockStatusInfo top = obj->Block()->blockData.TopStatus();
            PuxGameBaseObj* now =
                OnChangeBlockTo(*obj, before.blocktype(), top, before.colortype1(), before.hp(), to);
            if (now && now->Block()) {
                if (toPill) pill = now->Block();
                previous.push_back(before);
            }
        } else {
            NoteMissingView(info.uid(), "its change of kind");
            // Without a view the rules' pill still has to travel and match.
            const Point cell(info.posx(), info.posy());
            const CellGrid& grid = gameLogic.MainCellData;
            if (toPill && grid.Contains(cell)) pill = grid.At(cell).block;
        }
        if (pill) {
            BlockList& use = gameLogic.listUseBlock;
            // The rules' list takes a pill once, since it may already be there, whereas newPills
            // gets it for every entry that yields one.
            if (std::find(use.begin(), use.end(), pill) == use.end()) use.push_back(pill);
            newPills.push_back(pill);
        }
        // The flower sound ignores isSkill, so a flower that was not made by a skill plays this
        // one and the one below.
        if (to == proto::BLOCK_TYPE_HELP_FLOWER) PlaySound(SOUND_GAME_PUX::Gimmick_Bomb_1);
        if (!record.isSkill && (to == proto::BLOCK_TYPE_HELP_MUSHROOM || to == proto::BLOCK_TYPE_HELP_SHELL ||
                                to == proto::BLOCK_TYPE_HELP_FLOWER))
            PlaySound(SOUND_GAME_PUX::Break_QuestionMark);
    }
    OnChangeEnd(record);
    SendUpdateChangeBlockType(record, previous);
}

PuxGameBaseObj* PuxGameBoard::OnChangeBlockTo(PuxGameBaseObj& gameBlockObj, proto::BlockType blockType,
                                              const MapInfo::BlockStatusInfo& topStatus, proto::ColorType color,
                                              std::int32_t hp, proto::BlockType toType) {
    (void)topStatus;
    (void)color;
    (void)hp;
    // The shown virus count goes by the kind the block had before. The new kind plays no part in
    // it.
    if (PuxGameLogic::IsVirusBlock(blockType))
        Player().displayVirusCount.SetValue(Player().displayVirusCount.Value() - 1);
    return ChangeUseBlock(gameBlockObj, toType);
}

// Returns the new view, or null if the old view had no block or SetBlock made nothing. In both
// null cases the old view is still retired: taken out of use, hidden and moved to the pool.
PuxGameBaseObj* PuxGameBoard::ChangeUseBlock(PuxGameBaseObj& gameBlockObj, proto::BlockType changeType) {
    PuxGameBaseObj* made = nullptr;
    if (const BlockPtr old = gameBlockObj.Block()) {
        // The copy keeps uid, position and colours and changes only the kind. The old status list
        // is passed on with it.
        proto::BlockInfo info = old->ToProto();
        info.set_blocktype(changeType);
        // The rules' block of that uid and kind when they made one (a changed
        // kind, or a new block in the old one's place).
        made = SetBlock(info, old->blockData.statusInfoList, true);
        if (made && made->Block()) made->Block()->blockData.hp = 1;
    }
    // A view that had already left use was handed out again as the new one.
    if (made == &gameBlockObj) return made;
    _listUseBlock.erase(std::remove_if(_listUseBlock.begin(), _listUseBlock.end(),
                                       [&](const BlockObjRef& r) { return r.Raw() == &gameBlockObj; }),
                        _listUseBlock.end());
    gameBlockObj.Hide();
    gameBlockObj.IsUsing(false);
    if (engine::Transform* pool = objectPoolTr.Get()) gameBlockObj.transform().SetParent(pool);
    return made;
}

// A record without a view is passed over without a log entry. The view is marked as out of use
// first, so OnDestroyBlock already sees it that way.
void PuxGameBoard::DrainDestroy(const PuxUpdateDestroy& record) {
    PuxGameBaseObj* obj = FindBlockOrNull(record.id);
    if (!obj) return;
    obj->IsUsing(false);
    OnDestroyBlock(record, *obj);
}

// The message goes out even when no cells were regenerated; the slide below needs at least one
// entry in _regenBlock.
void PuxGameBoard::DrainRegenCell(const PuxUpdateMoveBlock& record) {
    SendUpdateMoveCell(record);
    if (_regenBlock.empty()) return;
    for (std::size_t i = 0; i < _listUseBlock.size(); ++i) {
        PuxGameBaseObj* obj = _listUseBlock[i].Get();
        if (!obj || !obj->Block()) continue;
        engine::TweenPosition* slide = obj->twpRegenMoveTween.Get();
        if (!slide) continue;
        const PuxGameBlock& block = *obj->Block();
        const Point cell = block.GetCurMainCell();
        // Blocks above the top row do not slide yet.
        if (cell.y < 0) continue;
        const CellGrid& grid = gameLogic.GetCellData(block.Type());
        // The grid must hold a block with the same uid at this cell. That leaves out views whose
        // block is no longer where it says it is.
        if (!grid.Contains(cell) || !grid.At(cell).block || grid.At(cell).block->blockData.uid != block.blockData.uid)
            continue;
        // A new block in row 0 gets no slide, while an older block there does.
        if (cell.y == 0 && block.newBlock) continue;
        // The offset is in the view's own frame: a turned pill slides sideways.
        engine::Vector3 from(0.0f, 50.0f, 0.0f);
        if (block.Type() == proto::BLOCK_TYPE_PILL_TWO) {
            if (block.blockData.rotType == proto::ROTATION_TYPE_90) from = engine::Vector3(-50.0f, 0.0f, 0.0f);
            if (block.blockData.rotType == proto::ROTATION_TYPE_270) from = engine::Vector3(50.0f, 0.0f, 0.0f);
        }
        slide->from = from;
        slide->to = engine::Vector3();
        obj->ShowRegenMoveTween();
        obj->RegenCell();
    }
}

// The counter goes up for every skipped piece, but only the step from 0 to 1 writes the warning. A
// fault that repeats therefore cannot flood the log.
void PuxGameBoard::NoteMissingView(std::int32_t id, const char* what) {
    if (_skippedPieceCount++ == 0) {
        engine::Debug::LogWarning("Board drain: no piece view for block " + std::to_string(id) + "; " + what +
                                  " is skipped (reported once per game)");
    }
}

// ---- Effects and sounds -----------------------------------------------------------------

void PuxGameBoard::ShowBlockBreakEffect(proto::BlockType blockType, engine::Vector2 worldPos,
                                        const PuxUpdateBreak& record) {
    if (!record.isPlayEffect) return;
    // An item's own effect replaces the block's effect. An item without one falls through to the
    // effect of the block kind.
    if (record.breakType == PuxUpdateBreak::BREAK_TYPE::Item) {
        const Effect_Particle_Type byItem = PuxBoardEffectKinds::BreakByItem(record.breakTypeIdx);
        if (byItem != Effect_Particle_Type::NONE) {
            ShowParticleEffect(byItem, worldPos, 1.0f);
            return;
        }
    }
    const Effect_Particle_Type type = PuxBoardEffectKinds::BreakBlock(blockType);
    if (type == Effect_Particle_Type::NONE) return;
    // worldPos is a copy, so raising it here does not move the caller's point.
    if (PuxBoardEffectKinds::BreakBlockRaised(blockType)) worldPos.y += static_cast<float>(_cellSize.y);
    ShowParticleEffect(type, worldPos, 1.0f);
}

void PuxGameBoard::BreakStatusEffect(engine::Vector2 worldPos, proto::BlockStatus status, std::int32_t value) {
    (void)value;
    const Effect_Particle_Type type = PuxBoardEffectKinds::BreakStatus(status);
    if (type != Effect_Particle_Type::NONE) ShowParticleEffect(type, worldPos, 1.0f);
}

void PuxGameBoard::BombInfluenceEffect(engine::Vector2 worldPos) {
    ShowParticleEffect(Effect_Particle_Type::BOMB_INFLUENCE, worldPos, 1.0f);
}

void PuxGameBoard::GetBlockEffect(engine::Vector2 worldPos, std::int32_t blockType) {
    const Effect_Particle_Type type = PuxBoardEffectKinds::BlockGet(blockType);
    if (type != Effect_Particle_Type::NONE) ShowParticleEffect(type, worldPos, 1.0f);
}

// Always takes the character of the first characterInfo entry. Every mode other than single uses
// the multi sound, and Max from the table means that there is no sound to play.
void PuxGameBoard::PlaySkillBreakSound() const {
    if (!_services.table || !_services.sound || !_services.playInfo) return;
    const proto::CharacterCode code = Player().characterInfo[0].characterCode.Value();
    const SKILL_SOUND_TYPE kind =
        PlayInfo().gameMode.Value() == proto::GAME_MODE_SINGLE ? SKILL_SOUND_TYPE::Single_Break : SKILL_SOUND_TYPE::Multi_Break;
    const SOUND_GAME_PUX key = _services.table->GetSkillSound(code, kind);
    if (key != SOUND_GAME_PUX::Max) _services.sound->PlaySound(key, SOUND_DATA_TYPE::EffectSingle, SOUND_PLAY_TYPE::Once);
}

// ---- Special pieces -----------------------------------------------------------------------

void PuxGameBoard::PlaceSpecialPiece(PuxGameBaseObj& obj, const proto::BlockInfo& info) {
    if (auto* coin = dynamic_cast<PuxGameBlockSpecialBigCoinObj*>(&obj)) {
        coin->transform().SetAsFirstSibling();
        const Point at(info.posx(), info.posy());
        for (const MapInfo::OutsizeData& entry : gameLogic.ListBigCoin()) {
            if (entry.position == at) {
                coin->SetSize(entry.size);
                break;
            }
        }
    } else if (auto* asteroid = dynamic_cast<PuxGameBlockSpecialAsteroidObj*>(&obj)) {
        asteroid->transform().SetAsLastSibling();
        if (asteroid->Block()) asteroid->SetSize(asteroid->Block()->blockData.size);
    }
}

void PuxGameBoard::ShowStatusBreak(const PuxUpdateBreak::Data& entry) {
    const proto::BlockStatus status = entry.blockStatusInfo.status;
    if (status == proto::BLOCK_STATUS_NONE) return;
    // The place comes from the record and not from a view, so a status other than cloud shows its
    // break even when the piece has already gone.
    const engine::Vector2 at = GetScreenPosByBorderPos(POS_TYPE::BLOCK, entry.point);
    if (status != proto::BLOCK_STATUS_CLOUD) {
        BreakStatusEffect(at, status, proto::COLOR_TYPE_NONE);
        return;
    }
    // A cloud break needs a view with this id whose cloud is still showing. Otherwise there is
    // neither sound nor effect.
    for (const BlockObjRef& ref : _listUseBlock) {
        auto* obj = dynamic_cast<PuxGameBlockObj*>(ref.Get());
        if (!obj || !obj->Block() || obj->Block()->ID != entry.id) continue;
        const auto* cloud = dynamic_cast<const PuxGameBlockStatusCloud*>(obj->status.Get());
        if (!cloud || !cloud->IsShowCloud()) continue;
        PlaySound(SOUND_GAME_PUX::Break_Cloud);
        BreakStatusEffect(at, status, proto::COLOR_TYPE_NONE);
    }
}

}  // namespace tavor
