/*
 * Puts the pictures on the one-cell and two-cell halves of a pill view and switches their extras:
 * ghost, selection frame, obstructed particle and rainbow sparkle. SetColor stores the colours and
 * puts on the resting pictures; SetMoveType later reads those stored colours to choose between
 * resting and travelling pictures, so colours have to be set first. ChangeTwoHalfPill lends the
 * two-cell set the one-cell pictures and raises a flag that changes how a rainbow second half is
 * looked up, until the next SetColor. Parts that are not assigned are skipped.
 */
#include "board/pieces/pill/PuxGameBlockPill.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

// An empty sprite is assigned like any other, so an index without a picture clears the image
// instead of leaving the last colour on it.
void SetSprite(const engine::Ref<engine::Image>& image, const engine::Sprite& sprite) {
    if (engine::Image* i = image.Get()) i->sprite = sprite;
}

// The reset comes first so that a half dressed again starts its turn from the beginning, not from
// where the last run stood.
void RestartTween(const engine::Ref<engine::TweenRotation>& tween) {
    if (engine::TweenRotation* t = tween.Get()) {
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void DisableTween(const engine::Ref<engine::TweenRotation>& tween) {
    if (engine::TweenRotation* t = tween.Get()) t->SetEnabled(false);
}

}  // namespace

// ---- Common part -----------------------------------------------------------------

PuxGameBlockPill::PuxGameBlockPill(const PuxGameBlockPill& other)
    : MonoBehaviourUI(other),
      ghostTr(other.ghostTr),
      particleObstructed(other.particleObstructed),
      paCreationRainbow(other.paCreationRainbow),
      paRainbowIdle(other.paRainbowIdle) {}

// The copy constructor takes the references as they stand, still naming the original's parts. The
// map turns them into the copy's own; a reference left out here would let the copy show and move
// the original's ghost.
void PuxGameBlockPill::OnCopied(const engine::CopyMap& map) {
    ghostTr = Remap(map, ghostTr);
    particleObstructed = Remap(map, particleObstructed);
    paCreationRainbow = Remap(map, paCreationRainbow);
    paRainbowIdle = Remap(map, paRainbowIdle);
}

// Both ends are checked, so an array of 11 entries (0 to 10) answers index 11 with an empty sprite
// rather than a read past its end.
engine::Sprite PuxGameBlockPill::Pick(const PillSprites& sprites, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return engine::Sprite();
    return sprites[static_cast<std::size_t>(index)];
}

// MOVE and LANDING take the travelling pictures; other states, SPAWN and STOP among them, take the
// resting ones.
bool PuxGameBlockPill::IsTravelling(PuxGameBlockState::MOVE_TYPE moveType) {
    return moveType == PuxGameBlockState::MOVE_TYPE::MOVE || moveType == PuxGameBlockState::MOVE_TYPE::LANDING;
}

bool PuxGameBlockPill::IsGhostShown() const {
    const engine::Transform* ghost = ghostTr.Get();
    return ghost && ghost->gameObject().activeSelf();
}

bool PuxGameBlockPill::IsObstructedShown() const {
    const engine::GameObject* particle = particleObstructed.Get();
    return particle && particle->activeSelf();
}

// x and y come from the given point while the ghost keeps its own z, and with it its depth among
// the other parts.
void PuxGameBlockPill::ShowGhost(engine::Vector2 pos) {
    engine::Transform* ghost = ghostTr.Get();
    if (!ghost) return;
    SetObjectActive(&ghost->gameObject(), true);
    ghost->SetPosition(engine::Vector3(pos.x, pos.y, ghost->position().z));
}

void PuxGameBlockPill::HideGhost() {
    if (engine::Transform* ghost = ghostTr.Get()) SetObjectActive(&ghost->gameObject(), false);
}

void PuxGameBlockPill::ShowObstructed() { SetObjectActive(particleObstructed, true); }
void PuxGameBlockPill::HideObstructed() { SetObjectActive(particleObstructed, false); }

void PuxGameBlockPill::ShowRainbowIdle(bool show) {
    engine::ParticleSystem* sparkle = paRainbowIdle.Get();
    if (!sparkle) return;
    SetObjectActive(&sparkle->gameObject(), show);
    if (show) sparkle->Play();
}

// ---- One-cell half ------------------------------------------------------------------

PuxGameBlockPillOne::PuxGameBlockPillOne(const PuxGameBlockPillOne& other)
    : PuxGameBlockPill(other),
      image(other.image),
      sprite(other.sprite),
      spriteMove(other.spriteMove),
      spriteSelect(other.spriteSelect),
      iamgeGhost(other.iamgeGhost),
      twrGhost(other.twrGhost),
      twrRainbow(other.twrRainbow),
      imageSelect(other.imageSelect),
      objSelect(other.objSelect),
      curColor(other.curColor) {}

// The sprite arrays and curColor need no remapping: they are values, not references to parts of
// the copied object.
void PuxGameBlockPillOne::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockPill::OnCopied(map);
    image = Remap(map, image);
    iamgeGhost = Remap(map, iamgeGhost);
    twrGhost = Remap(map, twrGhost);
    twrRainbow = Remap(map, twrRainbow);
    RemapAll(map, imageSelect);
    objSelect = Remap(map, objSelect);
}

// Leaves the half at rest, with frame and ghost hidden, whatever state it was in before. A caller
// that wants the travelling picture calls SetMoveType afterwards.
void PuxGameBlockPillOne::SetColor(proto::ColorType color, bool isPreview) {
    curColor = color;
    ShowSelect(false);
    // A preview still turns its rainbow picture; it goes without the sparkle. The other branch has
    // to stop both tweens, since the same half may have shown a rainbow before.
    if (color == proto::COLOR_TYPE_RAINBOW) {
        RestartTween(twrGhost);
        RestartTween(twrRainbow);
        ShowRainbowIdle(!isPreview);
    } else {
        DisableTween(twrGhost);
        DisableTween(twrRainbow);
        ShowRainbowIdle(false);
    }
    SetSprite(image, Pick(sprite, color));
    SetSprite(iamgeGhost, Pick(sprite, color));
    for (const auto& select : imageSelect) SetSprite(select, Pick(spriteSelect, color));
    HideGhost();
}

void PuxGameBlockPillOne::ShowSelect(bool isShow) { SetObjectActive(objSelect, isShow); }

// The ghost gets the same picture as the half, so the two stay alike while the pill travels. The
// selection frame has one picture per colour and is not touched.
void PuxGameBlockPillOne::SetMoveType(PuxGameBlockState::MOVE_TYPE moveType) {
    const engine::Sprite picture = Pick(IsTravelling(moveType) ? spriteMove : sprite, curColor);
    SetSprite(image, picture);
    SetSprite(iamgeGhost, picture);
}

// ---- Two-cell set ---------------------------------------------------------------------

PuxGameBlockPillTwo::PuxGameBlockPillTwo(const PuxGameBlockPillTwo& other)
    : PuxGameBlockPill(other),
      imageLeft(other.imageLeft),
      imageRight(other.imageRight),
      sprite(other.sprite),
      spriteMove(other.spriteMove),
      spriteSelect(other.spriteSelect),
      iamgeGhostLeft(other.iamgeGhostLeft),
      iamgeGhostRight(other.iamgeGhostRight),
      imageLeftSelect(other.imageLeftSelect),
      imageRightSelect(other.imageRightSelect),
      objSelect(other.objSelect),
      curColor1(other.curColor1),
      curColor2(other.curColor2),
      _sprChangeTwoHalfMove(other._sprChangeTwoHalfMove),
      _sprChangeTwoHalfIdle(other._sprChangeTwoHalfIdle),
      changeTwoHalfPillEff(other.changeTwoHalfPillEff),
      isChangeTwoHalfPill(other.isChangeTwoHalfPill) {}

void PuxGameBlockPillTwo::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockPill::OnCopied(map);
    imageLeft = Remap(map, imageLeft);
    imageRight = Remap(map, imageRight);
    iamgeGhostLeft = Remap(map, iamgeGhostLeft);
    iamgeGhostRight = Remap(map, iamgeGhostRight);
    RemapAll(map, imageLeftSelect);
    RemapAll(map, imageRightSelect);
    objSelect = Remap(map, objSelect);
    RemapAll(map, changeTwoHalfPillEff);
}

// Reads curColor1, curColor2 and isChangeTwoHalfPill, so callers set these first. A rainbow second
// half is at entry 11 in the two-cell arrays, but at its plain colour value in the one-cell arrays
// handed over by ChangeTwoHalfPill.
void PuxGameBlockPillTwo::SetSelectImages(const PillSprites& select, engine::Vector2 size) {
    const bool rainbow2 = curColor2 == proto::COLOR_TYPE_RAINBOW && !isChangeTwoHalfPill;
    auto fill = [&](const std::vector<engine::Ref<engine::Image>>& images, std::int32_t index) {
        for (const auto& ref : images) {
            engine::Image* image = ref.Get();
            if (!image) continue;
            image->sprite = Pick(select, index);
            // The size is written with every picture because the two looks differ: 101 by 124 for
            // a joined half, 124 by 124 for a half that looks like a pill of its own.
            if (engine::RectTransform* rect = image->GetComponent<engine::RectTransform>()) rect->sizeDelta = size;
        }
    };
    fill(imageLeftSelect, curColor1);
    fill(imageRightSelect, rainbow2 ? kRainbowSecondHalf : curColor2);
}

// The flag is dropped before anything is looked up: SetSelectImages would otherwise treat the
// two-cell arrays as one-cell ones and miss entry 11.
void PuxGameBlockPillTwo::SetColor(proto::ColorType color1, proto::ColorType color2, bool isPreview) {
    isChangeTwoHalfPill = false;
    for (const auto& eff : changeTwoHalfPillEff) SetObjectActive(eff, false);
    curColor1 = color1;
    curColor2 = color2;
    ShowSelect(false);
    const bool rainbow2 = color2 == proto::COLOR_TYPE_RAINBOW;
    // Just the second half has a rainbow picture of its own. A first half is looked up by its
    // colour value, whatever the colour.
    const std::int32_t right = rainbow2 ? kRainbowSecondHalf : color2;
    SetSprite(imageLeft, Pick(sprite, color1));
    SetSprite(imageRight, Pick(sprite, right));
    SetSelectImages(spriteSelect, PILL_SELECT_SIZE);
    SetSprite(iamgeGhostLeft, Pick(sprite, color1));
    SetSprite(iamgeGhostRight, Pick(sprite, right));
    ShowRainbowIdle(rainbow2 && !isPreview);
    HideGhost();
}

void PuxGameBlockPillTwo::ShowSelect(bool isShow) { SetObjectActive(objSelect, isShow); }

void PuxGameBlockPillTwo::SetMoveType(PuxGameBlockState::MOVE_TYPE moveType) {
    const bool travelling = IsTravelling(moveType);
    // The flag picks the arrays kept by ChangeTwoHalfPill, so the two-halves look lasts through
    // changes of move type.
    const PillSprites& set = isChangeTwoHalfPill ? (travelling ? _sprChangeTwoHalfMove : _sprChangeTwoHalfIdle)
                                                 : (travelling ? spriteMove : sprite);
    const engine::Sprite left = Pick(set, curColor1);
    engine::Sprite right = Pick(set, curColor2);
    // A rainbow second half has one picture, resting or travelling.
    if (curColor2 == proto::COLOR_TYPE_RAINBOW) {
        right = isChangeTwoHalfPill ? Pick(_sprChangeTwoHalfIdle, proto::COLOR_TYPE_RAINBOW)
                                    : Pick(sprite, kRainbowSecondHalf);
    }
    SetSprite(imageLeft, left);
    SetSprite(imageRight, right);
    SetSprite(iamgeGhostLeft, left);
    SetSprite(iamgeGhostRight, right);
}

// Idle and move pictures are copied into the set because later SetMoveType calls need them. The
// resting ones go on at once, whatever the pill is doing; the next SetMoveType chooses again.
void PuxGameBlockPillTwo::ChangeTwoHalfPill(bool isPreviewPill, const PillSprites& sprIdle,
                                            const PillSprites& sprSelect, const PillSprites& sprMove) {
    isChangeTwoHalfPill = true;
    if (!isPreviewPill) {
        for (const auto& eff : changeTwoHalfPillEff) SetObjectActive(eff, true);
    }
    _sprChangeTwoHalfMove = sprMove;
    _sprChangeTwoHalfIdle = sprIdle;
    SetSprite(imageLeft, Pick(sprIdle, curColor1));
    SetSprite(imageRight, Pick(sprIdle, curColor2));
    SetSelectImages(sprSelect, TWO_HALF_PILL_SELECT_SIZE);
}

}  // namespace tavor
