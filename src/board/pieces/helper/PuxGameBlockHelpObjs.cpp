// Sections: shell; flower; mushroom and question mark; bonus count box.
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"

#include <string>

#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/gimmick/PuxGimmickParts.h"
#include "engine/Engine.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor {

namespace {

using Parts = PuxGimmickParts;
using POS = PuxGameBoardPieces::POS_TYPE;

// Index colour − 1 of a per-colour array, or none outside it.
template <class T>
const T* OfColour(const std::vector<T>& list, const std::shared_ptr<PuxGameBlock>& block) {
    if (!block) return nullptr;
    // Colours count from 1: colour 3 reads index 2, and colour 0 gives -1 and so no entry. A list
    // shorter than the colour range also yields null instead of reading past its end.
    const std::int32_t i = static_cast<std::int32_t>(block->blockData.colorType1) - 1;
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

void ShowSprite(const engine::Ref<engine::Image>& image, const engine::Sprite* sprite) {
    // Without a sprite for the colour the image keeps the picture it had.
    if (engine::Image* i = image.Get(); i && sprite) i->sprite = *sprite;
}

// Drawn above the other pieces of its layer from the hit on.
void ToFront(PuxGameBaseObj& view) { view.transform().SetAsLastSibling(); }

}  // namespace

// ---- Shell ------------------------------------------------------------------------

PuxGameBlockHelpShellObj::PuxGameBlockHelpShellObj(const PuxGameBlockHelpShellObj& other)
    : PuxGameBlockObj(other),
      sprShell(other.sprShell),
      imgShell(other.imgShell),
      shellTrail(other.shellTrail),
      imgShellForTrail(other.imgShellForTrail),
      matShell(other.matShell),
      shellTrailRenderer(other.shellTrailRenderer),
      shellTrailAnimator(other.shellTrailAnimator) {}

void PuxGameBlockHelpShellObj::OnCopied(const engine::CopyMap& map) {
    // The constructor copied references that still point at the source's parts, so they are
    // swapped here for the copy's own. The sprite and material lists name no parts of the piece
    // and stay as copied.
    PuxGameBlockObj::OnCopied(map);
    Parts::RemapRef(map, imgShell);
    Parts::RemapRef(map, shellTrail);
    Parts::RemapRef(map, imgShellForTrail);
    Parts::RemapRef(map, shellTrailRenderer);
    Parts::RemapRef(map, shellTrailAnimator);
}

void PuxGameBlockHelpShellObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    // The search includes inactive objects because the trail is kept hidden until the shell is
    // hit.
    if (!shellTrailAnimator && shellTrail)
        shellTrailAnimator = engine::Ref<engine::Animator>(shellTrail->GetComponentInChildren<engine::Animator>(true));
    // Ends a start-up left over from an earlier use of this view, which would otherwise go on to
    // change the flags of the block shown next.
    StopStartUp();
}

void PuxGameBlockHelpShellObj::StopStartUp() {
    if (_coStartUp.valid()) StopTask(_coStartUp);
    // The handle is cleared so that a later call does not stop the same task again.
    _coStartUp = engine::TaskHandle();
}

void PuxGameBlockHelpShellObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    // This and the lines below undo what ActiveShell changed, so a view used again starts as a
    // resting shell: trail hidden, still picture visible.
    _isActive = false;
    Parts::SizeToOneCell(*this);
    const engine::Sprite* sprite = OfColour(sprShell, model);
    ShowSprite(imgShell, sprite);
    SetObjectActive(shellTrail, false);
    if (engine::Image* image = imgShell.Get()) image->gameObject().SetActive(true);
    // The trail carries its own image, which gets the same sprite so that the shell keeps its
    // colour when the still picture is hidden.
    ShowSprite(imgShellForTrail, sprite);
    if (engine::Renderer* renderer = shellTrailRenderer.Get()) {
        // The particle material and the trail material.
        if (const engine::Material* m = OfColour(matShell, model)) renderer->materials = {*m, *m};
    }
}

bool PuxGameBlockHelpShellObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    const bool hit = BreakBlock(data, breakResult);
    // A hit that breaks nothing leaves the shell at rest. Otherwise the view is not released here,
    // because it is still needed for the slide.
    if (!hit) return false;
    ToFront(*this);
    ActiveShell();
    if (PuxGameBoardPieces* board = GameBoard()) board->GetBlockEffect(Parts::WorldPoint(*this), proto::BLOCK_TYPE_HELP_SHELL);
    PlaySound(SOUND_GAME_PUX::Break_Shell);
    return hit;
}

void PuxGameBlockHelpShellObj::ActiveShell() {
    _isActive = true;
    // The trail is activated before the start-up task reads its animator state, as the length of
    // that state sets the waiting time.
    SetObjectActive(shellTrail, true);
    // With no animator there is no start-up to wait for: the trail is shown, and the block's flags
    // are left alone.
    if (!shellTrailAnimator) return;
    // At most one start-up may run, since two would both write the block's waiting and moving
    // flags.
    StopStartUp();
    // The rules hold the shell still while the start-up animation plays,
    // then slide it.
    _coStartUp = StartTask([](PuxGameBlockHelpShellObj* self) -> engine::Task {
        self->PlaySound(SOUND_GAME_PUX::Help_Shell_Action);
        if (self->block) self->block->ShellDramaWating = true;
        if (engine::Image* image = self->imgShell.Get()) image->gameObject().SetActive(false);
        const engine::Animator* trail = self->shellTrailAnimator.Get();
        // Layer 0 supplies the length of the start-up. Without an animator the wait is zero
        // seconds.
        const double seconds = trail ? trail->GetCurrentAnimatorStateInfo(0).length : 0.0;
        co_await engine::WaitForSeconds(seconds);
        // The block is checked again because the view may have lost it during the wait. Waiting is
        // cleared before moving is set, so the two flags are not on together.
        if (self->block) {
            self->block->ShellDramaWating = false;
            self->block->IsShellMoving(true);
        }
    }(this));
}

// ---- Flower -----------------------------------------------------------------------

PuxGameBlockHelpFlowerObj::PuxGameBlockHelpFlowerObj(const PuxGameBlockHelpFlowerObj& other)
    : PuxGameBlockObj(other), sprFlower(other.sprFlower), imgFlowerIcon(other.imgFlowerIcon), idleEffect(other.idleEffect) {}

void PuxGameBlockHelpFlowerObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    Parts::RemapRef(map, imgFlowerIcon);
    Parts::RemapRef(map, idleEffect);
}

void PuxGameBlockHelpFlowerObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    _isActive = false;
    Parts::SizeToOneCell(*this);
    ShowSprite(imgFlowerIcon, OfColour(sprFlower, model));
}

bool PuxGameBlockHelpFlowerObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    // The neighbours react at the moment of the hit, while the real break follows in Burst after a
    // delay, so the order of the calls below is what the player sees.
    const bool hit = BreakBlock(data, breakResult);
    if (!hit) return false;
    ToFront(*this);
    FlowerInfluenceEffect();
    ActiveFlower();
    return hit;
}

void PuxGameBlockHelpFlowerObj::FlowerInfluenceEffect() {
    PuxGameBoardPieces* board = GameBoard();
    if (!board || !block) return;
    const Point m = block->GetCurMainCell();
    const CellGrid& grid = board->gameLogic.GetCellData(block->Type());
    // Covers the 3 by 3 area with the flower's own cell: for (4, 4), x and y run from 3 to 5. This
    // is only the visual warning; no block is changed here.
    for (std::int32_t x = m.x - 1; x <= m.x + 1; ++x) {
        for (std::int32_t y = m.y - 1; y <= m.y + 1; ++y) {
            // The cell has to exist both in the main data and in the grid for the flower's type,
            // since At is read from the latter. Cells beyond the board's edge drop out here.
            if (!board->gameLogic.MainCellData.Contains(x, y) || !grid.Contains(x, y)) continue;
            const PuxGameBlock* there = grid.At(x, y).block.get();
            // Empty cells and breakable gimmicks show no influence effect.
            if (!there || there->Type() == proto::BLOCK_TYPE_NONE || there->blockData.IsBreakableGimmickBlock()) continue;
            board->BombInfluenceEffect(board->GetScreenPosByBorderPos(POS::BLOCK, Point(x, y)));
        }
    }
}

void PuxGameBlockHelpFlowerObj::ActiveFlower() {
    // A second hit before the burst must not start a second task, or the flower would burst twice.
    // SetSkin clears the flag for the next use.
    if (_isActive) return;
    _isActive = true;
    Parts::Trigger(*this, "", "Active");
    PlaySound(SOUND_GAME_PUX::Gimmick_Bomb_2);
    // The view is passed as a parameter because a coroutine copies its parameters into its own
    // frame; a capture would stay in the temporary lambda, which is gone once this statement ends.
    StartTask([](PuxGameBlockHelpFlowerObj* self) -> engine::Task {
        co_await engine::WaitForSeconds(kBurstDelaySeconds);
        self->Burst();
    }(this));
}

void PuxGameBlockHelpFlowerObj::Burst() {
    PuxGameBoardPieces* board = GameBoard();
    // The burst runs after a wait, so board and block are checked again here.
    if (!board || !block) return;
    PuxGameLogic& logic = board->gameLogic;
    const Point cell = block->GetCurMainCell();
    PuxGameUpdateResult& result = logic.UpdateResult();
    auto record = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Flower);
    // The rules do the breaking and write what happened into the record; this view does not touch
    // the neighbouring blocks itself.
    logic.OnBreak_FromFlower(cell.x, cell.y, *record);
    // Drained at the board's next step, in order after what is queued.
    if (!record->data.empty() || !record->edgeData.empty()) result.Add(record);
    // The explosion plays even when the record stayed empty, because the flower itself still goes
    // off.
    board->GetAnimation(board->GetScreenPosByBorderPos(POS::BLOCK, cell), 1.0f, kBurstAnimationType);
    PlaySound(SOUND_GAME_PUX::Gimmick_Bomb_3);
    // The view is released last, after the cell and the board have been used. OnBreak leaves this
    // to the burst.
    IsUsing(false);
}

void PuxGameBlockHelpFlowerObj::RefreshEffect() {
    const MapInfo::BlockStatusInfo top = block ? block->blockData.TopStatus() : MapInfo::emptyStatus;
    // Ice has its own rule, since IdleEffectShows would hide the effect under it altogether: with
    // ice of value 1 the effect shows, with value 2 it is hidden.
    const bool shows = top.status == proto::BLOCK_STATUS_ICE ? top.value < 2 : Parts::IdleEffectShows(*this);
    SetObjectActive(idleEffect, shows);
}

// ---- Mushroom and question mark ---------------------------------------------------

PuxGameBlockHelpMushroomObj::PuxGameBlockHelpMushroomObj(const PuxGameBlockHelpMushroomObj& other)
    : PuxGameBlockObj(other), sprMushRoom(other.sprMushRoom), imgMushRoom(other.imgMushRoom) {}

void PuxGameBlockHelpMushroomObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    Parts::RemapRef(map, imgMushRoom);
}

void PuxGameBlockHelpMushroomObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    Parts::SizeToOneCell(*this);
    ShowSprite(imgMushRoom, OfColour(sprMushRoom, model));
}

bool PuxGameBlockHelpMushroomObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    const bool hit = BreakBlock(data, breakResult);
    if (!hit) return false;
    PlaySound(SOUND_GAME_PUX::Break_Mushroom);
    // Released at once, unlike the shell and the flower, because no later step of this view needs
    // it.
    IsUsing(false);
    return hit;
}

void PuxGameBlockHelpRandomObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    // The question mark picks no sprite by colour, so its picture stays the one from the template.
    Parts::SizeToOneCell(*this);
}

bool PuxGameBlockHelpRandomObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    // The rules turn the block into a helper; the view stays for it.
    const bool hit = BreakBlock(data, breakResult);
    if (hit) PlaySound(SOUND_GAME_PUX::Break_QuestionMark);
    return hit;
}

// ---- Bonus count box --------------------------------------------------------------

PuxGameBlockHelpBonusCntBoxObj::PuxGameBlockHelpBonusCntBoxObj(const PuxGameBlockHelpBonusCntBoxObj& other)
    : PuxGameBlockObj(other),
      bonusCntBoxImg(other.bonusCntBoxImg),
      cntTextColor(other.cntTextColor),
      blockImg(other.blockImg),
      textAni(other.textAni),
      countText(other.countText),
      prevCountText(other.prevCountText),
      signText(other.signText),
      cntTextPosByDigit(other.cntTextPosByDigit),
      signTextPosByDigit(other.signTextPosByDigit),
      idleEffect(other.idleEffect) {}

void PuxGameBlockHelpBonusCntBoxObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    Parts::RemapRef(map, blockImg);
    Parts::RemapRef(map, textAni);
    Parts::RemapRef(map, countText);
    Parts::RemapRef(map, prevCountText);
    Parts::RemapRef(map, signText);
    Parts::RemapRef(map, idleEffect);
}

void PuxGameBlockHelpBonusCntBoxObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    // Emptied so that SetCount finds no earlier number, and a reused box does not animate from the
    // count of the block before it.
    if (engine::Text* t = prevCountText.Get()) t->text.clear();
    if (engine::Text* t = countText.Get()) t->text.clear();
    if (engine::Animation* a = textAni.Get()) Parts::Restart(&a->gameObject());
}

void PuxGameBlockHelpBonusCntBoxObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    Parts::SizeToOneCell(*this);
    ShowSprite(blockImg, OfColour(bonusCntBoxImg, model));
    const engine::Color* colour = OfColour(cntTextColor, model);
    // A colour outside the list falls back to its last entry, so the texts do not keep a colour
    // from an earlier block. The box sprite has no such fallback.
    if (!colour && !cntTextColor.empty()) colour = &cntTextColor.back();
    if (colour) {
        if (engine::Text* t = countText.Get()) t->color = *colour;
        if (engine::Text* t = signText.Get()) t->color = *colour;
    }
    // The block's hp is the bonus count that the box shows.
    SetCount(model ? model->blockData.hp : 0);
}

void PuxGameBlockHelpBonusCntBoxObj::SetCount(std::int32_t count) {
    const std::string shown = std::to_string(count);
    engine::Text* now = countText.Get();
    // The old number moves to the previous text before the new one is written: going from 9 to 12
    // leaves "9" there and "12" in the current text. On the first call both show the same number.
    if (engine::Text* prev = prevCountText.Get()) prev->text = now && !now->text.empty() ? now->text : shown;
    if (now) now->text = shown;
    // There are two layouts: index 0 for counts below 10 and index 1 for anything from 10 up. Both
    // texts take the layout of the new count, so they lie on the same spot for the animation.
    const std::size_t digits = count < 10 ? 0 : 1;
    if (digits < cntTextPosByDigit.size()) {
        if (engine::Text* prev = prevCountText.Get()) prev->transform().localPosition = cntTextPosByDigit[digits];
        if (now) now->transform().localPosition = cntTextPosByDigit[digits];
    }
    if (digits < signTextPosByDigit.size()) {
        if (engine::Text* sign = signText.Get()) sign->transform().localPosition = signTextPosByDigit[digits];
    }
    if (engine::Animation* a = textAni.Get()) {
        a->SetEnabled(true);
        // Restarting the object plays the change from the beginning, even if the previous one is
        // still running.
        Parts::Restart(&a->gameObject());
    }
}

void PuxGameBlockHelpBonusCntBoxObj::UpdateCellData(std::int32_t updateType, std::int32_t value) {
    PuxGameBlockObj::UpdateCellData(updateType, value);
    if (!block) return;
    // updateType is a set of bits, so the value may arrive together with other updates; without
    // the VALUE bit there is nothing to add.
    if ((updateType & static_cast<std::int32_t>(PuxUpdateCellData::UPDATE_TYPE::VALUE)) == 0) return;
    // A box whose count has run out is not filled again.
    if (block->blockData.hp <= 0) return;
    // The value is a change, not a new total: hp 5 with value 3 gives 8.
    block->blockData.hp += value;
    SetCount(block->blockData.hp);
}

bool PuxGameBlockHelpBonusCntBoxObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    const bool baseHit = BreakBlock(data, breakResult);
    if (!block) return baseHit;
    // A box with no count left breaks even when BreakBlock reports no hit.
    const bool hit = baseHit || block->blockData.hp < 1;
    if (breakResult.breakType == PuxUpdateBreak::BREAK_TYPE::HP) {
        // An HP break empties the box first, so it goes away without paying out. With any other
        // type, a hit at hp 4 gives a bonus of 4.
        block->blockData.hp = 0;
    } else if (!hit) {
        return false;
    }
    const std::int32_t bonus = block->blockData.hp;
    if (bonus >= 1) {
        // The bonus is handed over before the view is released, while its position is still that
        // of the box.
        if (PuxGameBoardPieces* board = GameBoard()) board->GiveBonusCount(bonus, data.blockType, Parts::WorldPoint(*this));
        PlaySound(SOUND_GAME_PUX::Break_BonusCntBox_1);
    } else {
        PlaySound(SOUND_GAME_PUX::Break_BonusCntBox_2);
    }
    IsUsing(false);
    return true;
}

void PuxGameBlockHelpBonusCntBoxObj::RefreshEffect() { SetObjectActive(idleEffect, Parts::IdleEffectShows(*this)); }

}  // namespace tavor
