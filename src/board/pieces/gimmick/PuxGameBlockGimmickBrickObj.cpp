/*
 * Plays hits on the brick, colour brick, wood box and star piece. SetSkin fits a view to one cell
 * and picks its picture; OnBreak, except for the star piece, first passes the record to BreakBlock
 * and goes on to sounds and effects only if that accepts it. Views that are used up end with
 * IsUsing(false), while coin bricks and a wood box with hp left stay in use.
 */
#include "board/pieces/gimmick/PuxGameBlockGimmickBrickObj.h"

#include <algorithm>

#include "assets/resources/SpriteResource.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/gimmick/PuxGimmickParts.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

using Parts = PuxGimmickParts;

void Disable(const engine::Ref<engine::TweenPosition>& tween) {
    if (engine::TweenPosition* t = tween.Get()) t->SetEnabled(false);
}

// Picture hidden, the view sized to one cell, shown again.
void ResizeArt(PuxGameBlockObj& view) {
    MonoBehaviourUI::SetObjectActive(view.blockObj, false);
    Parts::SizeToOneCell(view);
    MonoBehaviourUI::SetObjectActive(view.blockObj, true);
}

}  // namespace

// ---- Brick ------------------------------------------------------------------------

PuxGameBlockGimmickBrickObj::PuxGameBlockGimmickBrickObj(const PuxGameBlockGimmickBrickObj& other)
    : PuxGameBlockObj(other), twpBrick(other.twpBrick) {}

void PuxGameBlockGimmickBrickObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    twpBrick = Remap(map, twpBrick);
}

void PuxGameBlockGimmickBrickObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    // Keeps the shake still on a fresh view; OnBreak replays it for coin bricks.
    Disable(twpBrick);
}

void PuxGameBlockGimmickBrickObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    ResizeArt(*this);
}

bool PuxGameBlockGimmickBrickObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    const bool coinKind = PuxGameLogic::IsCoinBrick(data.blockType);
    // A coin record below zero hp is turned away before BreakBlock, so it changes nothing; a
    // record with exactly 0 still goes through.
    if (coinKind && data.hp < 0) return false;
    if (!BreakBlock(data, breakResult)) return false;
    PuxGameBoardPieces* board = GameBoard();
    if (!coinKind) {
        // The effect's place is read from the view, so this comes before IsUsing(false) gives the
        // view up.
        if (board) board->PlayBreakBrickEffect(Parts::WorldPoint(*this));
        PlaySound(SOUND_GAME_PUX::Break_Brick);
        IsUsing(false);
        return true;
    }
    // The last coin turns the brick into a rock; earlier hits of the bonus
    // kind give one coin each.
    if (board) board->BreakBonusBrick(*this, data);
    Parts::Replay(twpBrick);
    PlaySound(SOUND_GAME_PUX::Break_BrickBonus);
    return true;
}

// ---- Colour brick -----------------------------------------------------------------

PuxGameBlockGimmickColorBrickObj::PuxGameBlockGimmickColorBrickObj(const PuxGameBlockGimmickColorBrickObj& other)
    : PuxGameBlockObj(other), brickImg(other.brickImg) {}

void PuxGameBlockGimmickColorBrickObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    brickImg = Remap(map, brickImg);
}

void PuxGameBlockGimmickColorBrickObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    ResizeArt(*this);
    engine::Image* image = brickImg.Get();
    const SpriteResource* sprites = UiResources::Sprites();
    // Without an image, a sprite resource or a model, the picture stays as it was.
    if (image && sprites && model) image->sprite = sprites->GetGimmickColorBrick(model->blockData.colorType1);
}

bool PuxGameBlockGimmickColorBrickObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    if (!BreakBlock(data, breakResult)) return false;
    PlaySound(SOUND_GAME_PUX::Break_ColorBrick);
    IsUsing(false);
    return true;
}

// ---- Wood box ---------------------------------------------------------------------

PuxGameBlockGimmickWoodBoxObj::PuxGameBlockGimmickWoodBoxObj(const PuxGameBlockGimmickWoodBoxObj& other)
    : PuxGameBlockObj(other), twpBrick(other.twpBrick), boxImg(other.boxImg), boxSprites(other.boxSprites) {}

void PuxGameBlockGimmickWoodBoxObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    twpBrick = Remap(map, twpBrick);
    boxImg = Remap(map, boxImg);
}

void PuxGameBlockGimmickWoodBoxObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    Disable(twpBrick);
}

void PuxGameBlockGimmickWoodBoxObj::ShowSprite(std::int32_t index) {
    engine::Image* image = boxImg.Get();
    if (!image || boxSprites.empty()) return;
    const auto last = static_cast<std::int32_t>(boxSprites.size()) - 1;
    // Out-of-range indexes show the nearest picture: with three sprites, -1 gives the first and 7
    // the last. An empty list changes nothing, and the check above also keeps last from being -1.
    image->sprite = boxSprites[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

void PuxGameBlockGimmickWoodBoxObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    Parts::SizeToOneCell(*this);
    Parts::Trigger(*this, "", "idle");
    _prevHp = model ? model->blockData.hp : 0;
    // The index is one below the hp, so 3 hp shows boxSprites[2]; no hp, or no model, ends up at
    // the first picture.
    ShowSprite(_prevHp - 1);
}

bool PuxGameBlockGimmickWoodBoxObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    engine::Animator* animator = blockAnimator.Get();
    if (!BreakBlock(data, breakResult)) {
        if (animator) animator->SetEnabled(false);
        return false;
    }
    // Here h counts the hit being played, so h - 1 hp is left and the picture index is h - 2. A
    // record with 3 triggers "level_1" and shows boxSprites[1]; with 2 the animator is switched
    // off and boxSprites[0] shows; with 1 or less the box is gone.
    const std::int32_t h = data.hp;
    if (h < 2) {
        PlaySound(SOUND_GAME_PUX::Break_Completely_Wooden_Box);
        PlaySound(SOUND_GAME_PUX::Break_Brick);
        IsUsing(false);
        return true;
    }
    if (h - 2 < _prevHp && h >= 3 && h <= 5) {
        Parts::Trigger(*this, "", "level_" + std::to_string(h - 2));
    } else if (animator) {
        animator->SetEnabled(false);
    }
    ShowSprite(h - 2);
    Parts::Replay(twpBrick);
    // Taken from the model and not from the record, so the next hit is compared with the hp the
    // block really holds.
    _prevHp = block ? block->blockData.hp : 0;
    PlaySound(SOUND_GAME_PUX::Break_Wooden_Box);
    return false;
}

// ---- Star piece -------------------------------------------------------------------

bool PuxGameBlockGimmickStarPieceObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    (void)data;
    (void)breakResult;
    // BreakBlock is not asked, so neither the hp nor the type in the record can hold the piece
    // back.
    IsUsing(false);
    return true;
}

}  // namespace tavor
