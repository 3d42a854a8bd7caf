/*
 * Drives two board pieces that take two accepted hits to shoot and put a status on another block.
 * OnBreak lets BreakBlock judge the hit and advances a small counter, and the second step calls
 * Fire, which picks a target from the map rule's table and hands Fly a callback that runs on
 * landing. The callback looks at the board and the block again, because either may have changed
 * during the flight. The soaps also share one static list of blocks already aimed at, which an
 * entry must leave when its shot lands.
 */
#include "board/pieces/gimmick/PuxGameBlockGimmickIceCubeObj.h"

#include "board/game/PuxUntargetableBlockList.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/gimmick/PuxGimmickParts.h"
#include "board/pieces/gimmick/PuxGimmickShot.h"

namespace tavor {

namespace {

using Parts = PuxGimmickParts;

// The art's animator active, on, and in its idle state.
void StartIdle(PuxGameBlockObj& view) {
    if (engine::Animator* animator = view.blockAnimator.Get()) {
        animator->gameObject().SetActive(true);
        animator->SetEnabled(true);
        animator->SetTrigger("idle");
    }
}

// Null when the view has no board or the board has no map data; both Fire methods then end without
// a shot.
const MapInfo::Rule* RuleOf(PuxGameBaseObj& view) {
    const PuxGameBoardPieces* board = view.GameBoard();
    const MapInfo* map = board ? board->gameLogic.PlayMapData() : nullptr;
    return map ? &map->rule : nullptr;
}

}  // namespace

// ---- Ice cube ---------------------------------------------------------------------

PuxGameBlockGimmickIceCubeObj::PuxGameBlockGimmickIceCubeObj(const PuxGameBlockGimmickIceCubeObj& other)
    : PuxGameBlockObj(other), twpIceCube(other.twpIceCube), idleEffect(other.idleEffect), activeEffect(other.activeEffect) {}

// The copy constructor takes the references as they are, so they still name the source's parts
// until they go through the copy map here. A part added to the class needs a line in both places.
// The hit count is not copied, so a copy starts at 0.
void PuxGameBlockGimmickIceCubeObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    twpIceCube = Remap(map, twpIceCube);
    idleEffect = Remap(map, idleEffect);
    activeEffect = Remap(map, activeEffect);
}

// Puts the count back to 0, so a view that is initialised again needs two full hits before it
// fires.
void PuxGameBlockGimmickIceCubeObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    actTiming = 0;
    if (engine::TweenPosition* t = twpIceCube.Get()) t->SetEnabled(false);
    SetObjectActive(idleEffect, false);
    SetObjectActive(activeEffect, false);
}

void PuxGameBlockGimmickIceCubeObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    StartIdle(*this);
    PuxGameBlockObj::SetSkin(model);
}

// A hit that BreakBlock refuses leaves the count alone. Accepted hits run 0 to 1 (turn), then 1 to
// 0 (fire), so hits 2, 4 and 6 shoot. The result is false in each case, even after a shot.
bool PuxGameBlockGimmickIceCubeObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    if (!BreakBlock(data, breakResult)) return false;
    Parts::Replay(twpIceCube);
    if (actTiming == 0) {
        actTiming = 1;
        Parts::Trigger(*this, "idle", "turn");
    } else {
        Fire();
        actTiming = 0;
    }
    return false;
}

// Sound, effect and animation come before the rule check, so a map without a targeting table still
// shows the cube acting but sends nothing.
void PuxGameBlockGimmickIceCubeObj::Fire() {
    PlaySound(SOUND_GAME_PUX::Gimmick_IceCube_Active);
    Parts::Restart(activeEffect);
    Parts::Trigger(*this, "turn", "active");
    const MapInfo::Rule* rule = RuleOf(*this);
    if (!rule || rule->iceCubeTargetingTable.empty()) return;
    const BlockPtr target = PuxGimmickShot::PickTarget(*this, rule->iceCubeTargetingTable,
                                                       {proto::BLOCK_STATUS_NONE, proto::BLOCK_STATUS_ICE}, nullptr);
    // Held as a reference and not as a raw pointer, since the callback runs after the flight and
    // must be able to find the board gone.
    engine::Ref<PuxGameBoardPieces> boardRef(GameBoard());
    PuxGimmickShot::Fly(*this, Effect_Particle_Type::ICE_CUBE_SHOT_TRAIL, target, [boardRef](const BlockPtr& hit) {
        PuxGameBoardPieces* board = boardRef.Get();
        if (!board || !hit) return;
        board->gameLogic.Sound().PlaySound(SOUND_GAME_PUX::Gimmick_IceCube_Freeze, SOUND_DATA_TYPE::Effect,
                                           SOUND_PLAY_TYPE::Once);
        const MapInfo::BlockStatusInfo top = hit->blockData.TopStatus();
        // Judged on landing, not on aiming. A bare block freezes and so does one whose top ice has
        // value 1 or less; ice of value 2 or any other top status stays as it is. The sound and
        // the particle play either way.
        const bool freezes = top.status == proto::BLOCK_STATUS_NONE || (top.status == proto::BLOCK_STATUS_ICE && top.value <= 1);
        if (board->IsSingleMode() && freezes) PuxGimmickShot::SetStatusForMission(*board, hit, proto::BLOCK_STATUS_ICE);
        board->ShowParticleEffect(Effect_Particle_Type::CREATION_ICE_STATUS_BY_ICE_CUBE,
                                  board->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK, hit->GetCurMainCell()), 1.0f);
    });
}

void PuxGameBlockGimmickIceCubeObj::RefreshEffect() { SetObjectActive(idleEffect, Parts::IdleEffectShows(*this)); }

// ---- Soap -------------------------------------------------------------------------

PuxGameBlockGimmickSoapObj::PuxGameBlockGimmickSoapObj(const PuxGameBlockGimmickSoapObj& other)
    : PuxGameBlockObj(other), idleEffect(other.idleEffect), turnEffect(other.turnEffect), activeEffect(other.activeEffect) {}

void PuxGameBlockGimmickSoapObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    idleEffect = Remap(map, idleEffect);
    turnEffect = Remap(map, turnEffect);
    activeEffect = Remap(map, activeEffect);
}

// The list is static and shared by the soaps, so one call frees the targets of them all.
void PuxGameBlockGimmickSoapObj::ClearUntargetableBlockList() { PuxUntargetableBlockList::ClearUntargetableBlockList(); }

void PuxGameBlockGimmickSoapObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    aniState = 0;
    SetObjectActive(idleEffect, false);
    SetObjectActive(turnEffect, false);
    SetObjectActive(activeEffect, false);
}

void PuxGameBlockGimmickSoapObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    StartIdle(*this);
    PuxGameBlockObj::SetSkin(model);
    Parts::SizeToOneCell(*this);
}

// The effects are refreshed while the state is still 1 or 2, before the reset. The first hit gives
// 1 and shows the turn effect; the second gives 2, shows idle and active together, fires and goes
// back to 0. No refresh follows that reset, so the active effect stays on until the next one.
bool PuxGameBlockGimmickSoapObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    if (!BreakBlock(data, breakResult)) return false;
    ++aniState;
    RefreshEffect();
    if (aniState == 1) {
        PlaySound(SOUND_GAME_PUX::Gimmick_Bubble_Gun_Turn);
        Parts::Trigger(*this, "idle", "turn");
    } else if (aniState >= 2) {
        Fire();
        aniState = 0;
    }
    return false;
}

void PuxGameBlockGimmickSoapObj::Fire() {
    Parts::Trigger(*this, "turn", "active");
    const MapInfo::Rule* rule = RuleOf(*this);
    // Unlike the ice cube, the soap makes no shot sound when there is no table; with a table it
    // sounds even if no target is found.
    if (!rule || rule->soapTargetingTable.empty()) return;
    const BlockPtr target = PuxGimmickShot::PickTarget(*this, rule->soapTargetingTable, {proto::BLOCK_STATUS_NONE},
                                                       &PuxUntargetableBlockList::List());
    PlaySound(SOUND_GAME_PUX::Gimmick_Bubble_Gun_Shot);
    if (!target) return;
    // Listed before the flight starts, so that a soap firing in the meantime passes PickTarget a
    // list that already has this block.
    PuxUntargetableBlockList::Add(target);
    engine::Ref<PuxGameBoardPieces> boardRef(GameBoard());
    // A weak pointer, so the callback does not itself keep the block alive.
    std::weak_ptr<PuxGameBlock> aimed = target;
    PuxGimmickShot::Fly(*this, Effect_Particle_Type::BUBBLE_GUN_SHOT_TRAIL, target, [boardRef, aimed](const BlockPtr& hit) {
        // The list holds the block itself: it leaves whether or not the
        // block still plays.
        if (BlockPtr listed = aimed.lock()) PuxUntargetableBlockList::Remove(listed);
        PuxGameBoardPieces* board = boardRef.Get();
        if (!board || !hit) return;
        // The status is read again on landing: a block that gained one during the flight keeps it
        // and gets no bubble, though the particle still shows.
        if (board->IsSingleMode() && hit->blockData.TopStatus().status == proto::BLOCK_STATUS_NONE)
            PuxGimmickShot::SetStatusForMission(*board, hit, proto::BLOCK_STATUS_BUBBLE);
        board->ShowParticleEffect(Effect_Particle_Type::CREATION_BUBBLE_STATUS_BY_BUBBLE_GUN,
                                  board->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK, hit->GetCurMainCell()), 1.0f);
    });
}

// Everything goes off first, so a top status other than none or cloud leaves all three effects
// dark. Under a cloud only the idle effect can show, and only in state 0. A missing block counts
// as having no status.
void PuxGameBlockGimmickSoapObj::RefreshEffect() {
    SetObjectActive(idleEffect, false);
    SetObjectActive(turnEffect, false);
    SetObjectActive(activeEffect, false);
    const proto::BlockStatus top = block ? block->blockData.TopStatus().status : proto::BLOCK_STATUS_NONE;
    if (top == proto::BLOCK_STATUS_NONE) {
        SetObjectActive(idleEffect, aniState == 2 || aniState == 0);
        SetObjectActive(turnEffect, aniState == 1);
        SetObjectActive(activeEffect, aniState == 2);
    } else if (top == proto::BLOCK_STATUS_CLOUD) {
        SetObjectActive(idleEffect, aniState == 0 && Parts::IdleEffectShows(*this));
    }
}

}  // namespace tavor
