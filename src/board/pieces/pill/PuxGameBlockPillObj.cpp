/*
 * Runs the view of a pill through its life: dressing it for its block, dragging and launching it,
 * landing, breaking, and the lock and speed effects. SetSkin chooses the one-cell or two-cell half
 * by block type, and most other methods then work on that half. During a drag, SetPosition asks
 * PuxDragWalk for a reachable point and lets the board logic decide the final one; the walk's
 * obstruction state reaches the particle through Update. When a two-cell pill loses a half,
 * OnBreak sends the same view through SetSkin again, so SetSkin has to undo whatever the earlier
 * look left on.
 */
#include "board/pieces/pill/PuxGameBlockPillObj.h"

#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/pill/PuxDragWalk.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace tavor {

namespace {

constexpr std::int32_t kBreakByAdjacentLineSkill = 1013;  // RewardType.ARemoveAdjacentLineWidth

// A copy of the template under parent at local position zero (none without
// a template or a parent).
engine::Ref<engine::GameObject> CopyUnder(const engine::Ref<engine::GameObject>& templ, engine::Transform* parent) {
    const engine::GameObject* original = templ.Get();
    if (!original || !parent) return {};
    engine::GameObject* copy = engine::Engine::Instance().Instantiate(*original, parent);
    if (copy) copy->transform().localPosition = engine::Vector3();
    return engine::Ref<engine::GameObject>(copy);
}

bool IsStanding(proto::RotationType r) { return r == proto::ROTATION_TYPE_90 || r == proto::ROTATION_TYPE_270; }

}  // namespace

// Templates and holders are carried over, but not the effect parts made from them (lockStart,
// speedIdle and the rest): a copy sharing those would switch the original's effects.
PuxGameBlockPillObj::PuxGameBlockPillObj(const PuxGameBlockPillObj& other)
    : PuxGameBlockObj(other),
      pillOne(other.pillOne),
      pillTwo(other.pillTwo),
      lockStartTemplate(other.lockStartTemplate),
      lockIdleTemplate(other.lockIdleTemplate),
      lockEndTemplate(other.lockEndTemplate),
      lockTr(other.lockTr),
      lockImg(other.lockImg),
      speedStartTemplate(other.speedStartTemplate),
      speedIdleTemplate(other.speedIdleTemplate),
      speedEndTemplate(other.speedEndTemplate),
      speedTr(other.speedTr),
      speedImg(other.speedImg),
      landing1(other.landing1),
      landing2(other.landing2),
      particleLanding2(other.particleLanding2) {}

void PuxGameBlockPillObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    pillOne = Remap(map, pillOne);
    pillTwo = Remap(map, pillTwo);
    lockStartTemplate = Remap(map, lockStartTemplate);
    lockIdleTemplate = Remap(map, lockIdleTemplate);
    lockEndTemplate = Remap(map, lockEndTemplate);
    lockTr = Remap(map, lockTr);
    lockImg = Remap(map, lockImg);
    speedStartTemplate = Remap(map, speedStartTemplate);
    speedIdleTemplate = Remap(map, speedIdleTemplate);
    speedEndTemplate = Remap(map, speedEndTemplate);
    speedTr = Remap(map, speedTr);
    speedImg = Remap(map, speedImg);
    landing1 = Remap(map, landing1);
    landing2 = Remap(map, landing2);
    particleLanding2 = Remap(map, particleLanding2);
}

// The flag keeps a repeated Init from stacking a second set of parts under the holders. It is set
// before the copying, so a part whose template or holder is missing is not tried again.
void PuxGameBlockPillObj::MakeEffectParts() {
    if (_effectPartsMade) return;
    _effectPartsMade = true;
    engine::Transform* lock = lockTr.Get();
    lockStart = CopyUnder(lockStartTemplate, lock);
    lockIdle = CopyUnder(lockIdleTemplate, lock);
    lockEnd = CopyUnder(lockEndTemplate, lock);
    engine::Transform* speed = speedTr.Get();
    speedStart = CopyUnder(speedStartTemplate, speed);
    speedIdle = CopyUnder(speedIdleTemplate, speed);
    speedEnd = CopyUnder(speedEndTemplate, speed);
    // The search includes inactive children, as landing2 is switched off whenever the view is
    // dressed. A particle that was assigned beforehand is kept.
    if (!particleLanding2 && landing2) {
        particleLanding2 = engine::Ref<engine::ParticleSystem>(landing2->GetComponentInChildren<engine::ParticleSystem>(true));
    }
}

// The map of the running session comes first, then the map of the board logic; with neither the
// answer is 0.
float PuxGameBlockPillObj::PillBreakAfterSpeed() const {
    const PuxGameBoardPieces* board = GameBoard();
    if (!board) return 0.0f;
    const PuxPlaySession* session = board->gameLogic.PlaySession();
    if (const MapInfo* map = session ? session->PuxMapData() : nullptr) return map->rule.pillBreakAfterSpeed;
    return board->gameLogic.MapData() ? board->gameLogic.MapData()->rule.pillBreakAfterSpeed : 0.0f;
}

// ---- Slots -------------------------------------------------------------------------

void PuxGameBlockPillObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    MakeEffectParts();
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
}

// Goes by the block's type, not by which object is active. The answer therefore follows a change
// of the block at once, even before SetSkin has switched the objects, and is null without a block
// or for other types.
PuxGameBlockPill* PuxGameBlockPillObj::ShownHalf() const {
    if (!block) return nullptr;
    if (block->Type() == proto::BLOCK_TYPE_PILL_TWO) return pillTwo.Get();
    if (block->Type() == proto::BLOCK_TYPE_PILL_ONE) return pillOne.Get();
    return nullptr;
}

// Looks at the object itself, unlike ShownHalf, so it tells what is on screen even when the block
// has changed already.
bool PuxGameBlockPillObj::IsPillTwoShown() const {
    const PuxGameBlockPillTwo* two = pillTwo.Get();
    return two && two->gameObject().activeSelf();
}

void PuxGameBlockPillObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    // The second colour is overwritten in the block itself, before anything is dressed: a pill of
    // colours A and B becomes A and A for every later reader of blockData too.
    if (model && model->IsSameColorPillBySkill()) model->blockData.colorType2 = model->blockData.colorType1;
    PuxGameBlockObj::SetSkin(model);
    // This also reaches SetMoveType on both halves, which still hold the colours of the last
    // block. SetColor below replaces those pictures on the half to be shown, so it has to come
    // later.
    SetBlockMoveState(MOVE_TYPE::SPAWN);
    // Both are hidden, not just the unused one: after a break the view changes from the two-cell
    // to the one-cell half, and the old one would stay visible beside it.
    for (PuxGameBlockPill* half : {static_cast<PuxGameBlockPill*>(pillOne.Get()),
                                   static_cast<PuxGameBlockPill*>(pillTwo.Get())}) {
        if (!half) continue;
        half->HideGhost();
        half->gameObject().SetActive(false);
    }
    // Off here so that the next STOP switches the landing effect on afresh; OnBreak relies on this
    // for the remaining half.
    SetObjectActive(landing1, false);
    SetObjectActive(landing2, false);
    if (engine::Transform* lock = lockTr.Get()) SetObjectActive(&lock->gameObject(), false);
    if (!block) return;
    const MapInfo::Block& data = block->blockData;
    engine::RectTransform* rect = RectTransform();
    if (block->Type() == proto::BLOCK_TYPE_PILL_TWO) {
        // Two cells wide and one high in every orientation. A standing pill gets its shape from
        // the rotation in SetLocalRotationAndLocalScale, so width and height are not swapped here.
        if (rect) rect->sizeDelta = engine::Vector2(2.0f * static_cast<float>(_cellSize.x), static_cast<float>(_cellSize.y));
        if (PuxGameBlockPillTwo* two = pillTwo.Get()) {
            blockObj = engine::Ref<engine::GameObject>(&two->gameObject());
            two->SetColor(data.colorType1, data.colorType2, IsPreviewPill());
            two->gameObject().SetActive(true);
        }
    } else if (block->Type() == proto::BLOCK_TYPE_PILL_ONE) {
        if (rect) rect->sizeDelta = engine::Vector2(static_cast<float>(_cellSize.x), static_cast<float>(_cellSize.y));
        if (PuxGameBlockPillOne* one = pillOne.Get()) {
            blockObj = engine::Ref<engine::GameObject>(&one->gameObject());
            one->SetColor(data.colorType1, IsPreviewPill());
            one->gameObject().SetActive(true);
        }
        // A remaining half travels at its own speed; a rainbow half keeps
        // the stage's.
        if (data.colorType1 != proto::COLOR_TYPE_RAINBOW) block->LineMoveTime(PillBreakAfterSpeed());
    }
    IsObstructed.SetValue(false);
    // Both particles are hidden directly because Update handles just the half that fits the block.
    // If an obstructed two-cell pill became a one-cell pill, Update would leave the two-cell
    // particle switched on.
    if (PuxGameBlockPillOne* one = pillOne.Get()) one->HideObstructed();
    if (PuxGameBlockPillTwo* two = pillTwo.Get()) two->HideObstructed();
    // The block's flag is used up by the first real view that shows the marker, so dressing it
    // again, as after a break, hides the marker. A preview leaves the flag set.
    if (engine::GameObject* marker = objSamePillSkill.Get()) {
        if (!block->IsSameColorPillBySkill() || IsPreviewPill()) {
            marker->SetActive(false);
        } else {
            marker->SetActive(true);
            block->IsSameColorPillBySkill(false);
        }
    }
}

void PuxGameBlockPillObj::SetLocalRotationAndLocalScale() {
    if (!block) {
        PuxGameBaseObj::SetLocalRotationAndLocalScale();
        return;
    }
    const bool two = block->Type() == proto::BLOCK_TYPE_PILL_TWO;
    // A pill still waiting in the launcher raises no rotation event.
    if (two && !IsSpawnBlockObj()) block->blockState.OnRotationEvent();
    float angle = 0.0f;
    engine::Vector3 scale(1, 1, 1);
    if (two) {
        // The mirrored y keeps the picture's top on a steady side while the halves trade places.
        // At 180 the turn alone would put the top at the bottom, and the mirror brings it back up.
        // At 90 the turn alone would point it right; mirrored, it points left, as it does at 270
        // without a mirror.
        switch (block->blockData.rotType) {
            case proto::ROTATION_TYPE_90:
                angle = -90.0f;
                scale = engine::Vector3(1, -1, 1);
                break;
            case proto::ROTATION_TYPE_180:
                angle = -180.0f;
                scale = engine::Vector3(1, -1, 1);
                break;
            case proto::ROTATION_TYPE_270:
                angle = -270.0f;
                break;
            default:
                break;
        }
    }
    transform().localEulerAngles = engine::Vector3(0.0f, 0.0f, angle);
    transform().localScale = scale;
}

// A launch board that was set takes precedence over the view's own board. The cast gives null when
// that board does not implement the interface, so callers check the result.
IPuxPillLaunchBoard* PuxGameBlockPillObj::LaunchBoard() const {
    return _launchBoard ? _launchBoard : dynamic_cast<IPuxPillLaunchBoard*>(GameBoard());
}

// A pill on the board goes straight to the walk and the rules. A launcher pill first has to pass
// the entry check; until it does, it follows the finger below the board and DragBlock is not
// called.
void PuxGameBlockPillObj::SetPosition(Point dragPos) {
    PuxGameBoardPieces* board = GameBoard();
    if (!block || !board) return;
    PuxDragWalk walk(*this);
    const Point R = GetBoardRectPos(dragPos);
    IPuxPillLaunchBoard* launcher = LaunchBoard();
    // The aim is never behind the pill: with the block at y 3000 and the finger at 2500, y0 is
    // 3000.
    std::int32_t y0 = std::max(block->position.y, R.y);
    if (IsSpawnBlockObj()) {
        y0 = std::max(block->position.y, dragPos.y);
        // The entry check only asks: a finger a cell below the board is no
        // lag to show an arrow for (nor to hold the pill in PASS_WAIT).
        const Point G = PuxDragWalk(*this).WithoutArrow().GetEnablePos(Point(R.x, y0), false, false);
        // An upright pill counts as entered while up to half a cell below row 0, since its lower
        // half may still stand in row −1. With G.y at −400 an upright pill enters and a lying one
        // does not; at exactly 0 the lying one still waits.
        const bool inside = block->IsUprightPill() ? G.y > -PuxCalc::CELL_SIZE_HALF : G.y > 0;
        if (!inside) {
            // The pill itself goes where the launch form of the walk allows, while the ghost marks
            // G, the place where it would stand on the board.
            SetScreenPos(walk.GetEnablePos(Point(R.x, y0), true, true));
            if (PuxGameBlockPill* half = ShownHalf()) half->ShowGhost(GetScreenPosByBorderPos(G));
            return;
        }
        // The launch aims at the height the entry check reached, not at the finger. The ghost is
        // hidden beforehand because HideGhost finds its half through the block, which the launch
        // may change.
        y0 = std::max(block->position.y, G.y);
        HideGhost();
        if (launcher) launcher->EventLaunch(*this, Point(R.x, y0));
        // Launched, the view may have been handed a new block position.
        if (!block) return;
    }
    // In no-pass mode the stepwise approach only drives the obstruction
    // state; the pill still moves by the ordinary walk.
    if (launcher && launcher->IsNoPassMode()) walk.GetEnableDragPos(Point(R.x, y0), false, true);
    // The walk proposes and the rules decide: the view is placed at the point DragBlock answers,
    // which may differ from P.
    const Point P = walk.GetEnablePos(dragPos, false, true);
    SetScreenPos(board->gameLogic.DragBlock(*block, P));
}

Point PuxGameBlockPillObj::GetEnableDragPos(Point goalPos, bool includeLaunchPos, bool eventPass) {
    if (!block) return goalPos;
    return PuxDragWalk(*this).GetEnableDragPos(goalPos, includeLaunchPos, eventPass);
}

// The base class settles whether a drag begins; without _isDrag no selection frame is shown.
void PuxGameBlockPillObj::CheckBeginDrag(Point borderPos) {
    PuxGameBlockObj::CheckBeginDrag(borderPos);
    if (!_isDrag) return;
    if (PuxGameBlockPillTwo* two = block && block->Type() == proto::BLOCK_TYPE_PILL_TWO ? pillTwo.Get() : nullptr) {
        two->ShowSelect(true);
    } else if (PuxGameBlockPillOne* one = pillOne.Get(); one && block) {
        one->ShowSelect(true);
    }
}

void PuxGameBlockPillObj::SetDragEnd() {
    PuxGameBlockObj::SetDragEnd();
    const PuxGameBlockPillTwo* two = pillTwo.Get();
    // A pill wearing the two-halves look is split when the finger lets go, provided it is on the
    // board and a handler is set. IsPillTwoShown comes first because it also proves that two is
    // not null.
    if (IsPillTwoShown() && two->isChangeTwoHalfPill && !IsSpawnBlockObj() && _skills && _skills->DevideTwoHalfPill) {
        _skills->DevideTwoHalfPill(*this);
    }
    // Both frames are switched off, since the split above may have changed which half belongs to
    // the block.
    if (PuxGameBlockPillOne* one = pillOne.Get()) one->ShowSelect(false);
    if (PuxGameBlockPillTwo* t = pillTwo.Get()) t->ShowSelect(false);
    IsObstructed.SetValue(false);
    ShowArrow(false);
    HideGhost();
}

void PuxGameBlockPillObj::HideGhost() {
    if (PuxGameBlockPill* half = ShownHalf()) half->HideGhost();
}

// Both halves get the picture for the new state, the hidden one included. What follows the early
// return belongs to landing, so it runs for STOP and needs a block.
void PuxGameBlockPillObj::SetBlockMoveState(MOVE_TYPE moveType) {
    PuxGameBlockObj::SetBlockMoveState(moveType);
    if (PuxGameBlockPillOne* one = pillOne.Get()) one->SetMoveType(moveType);
    if (PuxGameBlockPillTwo* two = pillTwo.Get()) two->SetMoveType(moveType);
    if (moveType != MOVE_TYPE::STOP || !block) return;
    if (block->Type() == proto::BLOCK_TYPE_PILL_ONE) SetObjectActive(landing1, true);
    if (block->Type() == proto::BLOCK_TYPE_PILL_TWO) SetObjectActive(landing2, true);
    if (engine::ParticleSystem* particle = particleLanding2.Get()) {
        // Written at every stop, with 0 for a lying pill, because the particle would otherwise
        // keep the angle of the last standing one.
        particle->main.startRotation = IsStanding(block->blockData.rotType) ? kStandingLandingRotation : 0.0f;
    }
    PlaySound(SOUND_GAME_PUX::Pill_Put);
}

bool PuxGameBlockPillObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    if (data.blockStatusInfo.status != proto::BLOCK_STATUS_VIRUS_BRICK &&
        breakResult.breakTypeIdx != kBreakByAdjacentLineSkill) {
        PlaySound(SOUND_GAME_PUX::Break_Virus);
    }
    // The type comes from the break data, not from the block: for a two-cell pill the block is
    // already the remaining half, and block->Type() would release a view that is still needed.
    if (data.blockType == proto::BLOCK_TYPE_PILL_ONE) {
        IsUsing(false);
        return true;
    }
    if (data.blockType == proto::BLOCK_TYPE_PILL_TWO) {
        // The rules have turned the block into the half that remains.
        SetSkin(block);
        // Has to follow SetSkin, which puts the view into SPAWN and hides the landing effects. In
        // the reverse order the remaining half would be left in SPAWN.
        SetBlockMoveState(MOVE_TYPE::STOP);
        return true;
    }
    return false;
}

// The idle effects last as long as the block is marked new. EndEffect hides the idle part, so the
// check fails on the next step and each effect is ended once.
void PuxGameBlockPillObj::OnFixedUpdate(float deltaTime) {
    PuxGameBlockObj::OnFixedUpdate(deltaTime);
    if (!block || block->newBlock) return;
    if (IsShown(lockIdle)) EndEffectLock();
    if (IsShown(speedIdle)) EndEffectSpeed();
}

// Acts on a change of IsObstructed, not on its value, so the particle is not switched again every
// frame. The new value is noted before the half is looked up; with no half the change counts as
// handled.
void PuxGameBlockPillObj::Update() {
    const bool now = IsObstructed.Value();
    if (now == _watchedObstructed) return;
    _watchedObstructed = now;
    PuxGameBlockPill* half = ShownHalf();
    if (!half) return;
    if (now) {
        half->ShowObstructed();
    } else {
        half->HideObstructed();
    }
    half->transform().localPosition = engine::Vector3();
}

// ---- Skill effects -------------------------------------------------------------------

bool PuxGameBlockPillObj::IsShown(const engine::Ref<engine::GameObject>& obj) {
    const engine::GameObject* o = obj.Get();
    return o && o->activeSelf();
}

void PuxGameBlockPillObj::StartEffect(EffectParts parts) {
    engine::Transform* tr = parts.tr.Get();
    if (tr && tr->gameObject().activeSelf()) {
        // Hidden first so that both parts start over.
        SetObjectActive(parts.start, false);
        SetObjectActive(parts.idle, false);
    } else if (tr) {
        tr->gameObject().SetActive(true);
    }
    // EndEffect switches the image off, so a holder used a second time needs it on again.
    if (engine::Image* img = parts.img.Get()) img->SetEnabled(true);
    SetObjectActive(parts.start, true);
    SetObjectActive(parts.idle, true);
    SetObjectActive(parts.end, false);
}

// Goes straight to the lasting part, without the opening one that StartEffect plays.
void PuxGameBlockPillObj::IdleEffect(EffectParts parts) {
    if (engine::Transform* tr = parts.tr.Get()) SetObjectActive(&tr->gameObject(), true);
    SetObjectActive(parts.idle, true);
    SetObjectActive(parts.start, false);
    SetObjectActive(parts.end, false);
    if (engine::Image* img = parts.img.Get()) img->SetEnabled(true);
}

void PuxGameBlockPillObj::EndEffect(EffectParts parts) {
    SetObjectActive(parts.start, false);
    SetObjectActive(parts.idle, false);
    if (engine::Image* img = parts.img.Get()) img->SetEnabled(false);
    // The end part plays out under its holder; without one the holder goes
    // at once.
    engine::Transform* tr = parts.tr.Get();
    engine::GameObject* end = parts.end.Get();
    engine::ParticleSystem* particle = end ? end->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    // Without a particle there is no duration to wait for, so the holder is hidden immediately.
    if (!particle) {
        if (tr) SetObjectActive(&tr->gameObject(), false);
        return;
    }
    SetObjectActive(end, true);
    // The wait runs on this view (it ends with it), so the holder is read
    // through the view's own handle: the callback stays small enough to be
    // kept without an allocation.
    const bool lock = tr == lockTr.Get();
    // The holder stays active for the particle's duration because the end part sits under it;
    // hiding it now would cut the end short.
    Action(static_cast<float>(particle->main.duration), [this, lock]() -> engine::Task {
        if (engine::Transform* t = (lock ? lockTr : speedTr).Get()) SetObjectActive(&t->gameObject(), false);
        co_return;
    });
}

void PuxGameBlockPillObj::StartEffectLock() {
    StartEffect(Lock());
    PlaySound(SOUND_GAME_PUX::Got_Skill_DrPanvo_Active);
}
void PuxGameBlockPillObj::IdleEffectLock() {
    IdleEffect(Lock());
    PlaySound(SOUND_GAME_PUX::Got_Skill_DrPanvo_Active);
}
void PuxGameBlockPillObj::EndEffectLock() { EndEffect(Lock()); }
void PuxGameBlockPillObj::StartEffectSpeed() { StartEffect(Speed()); }
void PuxGameBlockPillObj::IdleEffectSpeed() { IdleEffect(Speed()); }
void PuxGameBlockPillObj::EndEffectSpeed() { EndEffect(Speed()); }

// With isCountCheck one use is taken from the shared count, and a result of 0 still passes: a
// count of 1 drops to 0 and the look changes, the next call drops it to −1 and nothing happens.
// Without a skills object the count stays 0 and does not hold the change back.
void PuxGameBlockPillObj::ChangeTwoHalfPill(bool isPreviewPill, bool isCountCheck) {
    std::int32_t count = 0;
    if (_skills) {
        if (isCountCheck) --_skills->changeTwoHalfPillCount;
        count = _skills->changeTwoHalfPillCount;
    }
    PuxGameBlockPillTwo* two = pillTwo.Get();
    const PuxGameBlockPillOne* one = pillOne.Get();
    if (!IsPillTwoShown() || count < 0 || !one) return;
    // The pictures come from this view's own one-cell set, so that set has to exist even though it
    // is hidden.
    two->ChangeTwoHalfPill(isPreviewPill, one->sprite, one->spriteSelect, one->spriteMove);
}

}  // namespace tavor
