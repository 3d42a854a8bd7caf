/*
 * Shows a block's art together with an optional status overlay and passes hits and rules updates
 * on to both. SetSkin, UpdateCellData and OnBreak lead to SetBlockStatus where the overlay may
 * need to change, and that method keeps, swaps or drops it by the model's top status. Init has to
 * come before the art is animated, since it finds the animation component and stores the scales
 * that PlayAni restores. Clear gives the overlay back and ends the regen watch, so neither reaches
 * the view's next use.
 */
#include "board/pieces/PuxGameBlockObj.h"

#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/Engine.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor {

namespace {

constexpr engine::Vector3 kFullScale{1, 1, 1};
constexpr engine::Vector3 kTenth{0.1f, 0.1f, 0.1f};

// Both helmet states share one overlay, so SetBlockStatus keeps it when one state turns into the
// other.
bool IsHelmet(proto::BlockStatus s) { return s == proto::BLOCK_STATUS_HELMET || s == proto::BLOCK_STATUS_HELMET_OFF; }

}  // namespace

PuxGameBlockObj::PuxGameBlockObj(const PuxGameBlockObj& other)
    : PuxGameBaseObj(other),
      blockObj(other.blockObj),
      blockAnimation(other.blockAnimation),
      blockAnimator(other.blockAnimator),
      creationEffect(other.creationEffect),
      twsRegen(other.twsRegen) {}

void PuxGameBlockObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBaseObj::OnCopied(map);
    blockObj = Remap(map, blockObj);
    blockAnimation = Remap(map, blockAnimation);
    blockAnimator = Remap(map, blockAnimator);
    creationEffect = Remap(map, creationEffect);
    twsRegen = Remap(map, twsRegen);
    // Done after the base has re-pointed the tween; earlier, the copy would subscribe to the
    // template's tween.
    if (engine::TweenPosition* move = twpRegenMoveTween.Get()) WatchRegenMoveTween(*move);
}

void PuxGameBlockObj::WatchRegenMoveTween(engine::TweenPosition& move) {
    // Called again on each regen move, so a live subscription to the same tween is kept; a second
    // one would refresh the overlay twice per finish.
    if (_watchedRegenTween == &move && !_disposeTweenMove.IsDisposed()) return;
    _watchedRegenTween = &move;
    _disposeTweenMove = move.onFinished.Subscribe([this] {
        // The subscription outlives a pool use, so this flag limits it: ShowRegenMoveTween raises
        // it and Clear lowers it.
        if (!_regenMoveWatched) return;
        PuxGameBlockStatusObj* overlay = status.Get();
        if (overlay && block && block->blockData.TopStatus().status != proto::BLOCK_STATUS_NONE) {
            overlay->SetBlockStatus();
        }
    });
}

// With a holder the overlay hangs beside the art and moves along with the regen tween.
engine::Transform& PuxGameBlockObj::Holder() const {
    if (engine::TweenPosition* holder = twpRegenMoveTween.Get()) return holder->transform();
    return transform();
}

void PuxGameBlockObj::DropStatus() {
    PuxGameBlockStatusObj* overlay = status.Get();
    // Emptied before the overlay is handed back, so nothing called from there can reach it through
    // this view.
    status.Reset();
    if (!overlay) return;
    if (PuxGameBoardPieces* board = GameBoard()) {
        board->ReturnPoolObject(*overlay);
    } else {
        // Without a board the overlay is cleared, marked free and pooled right here.
        overlay->Clear();
        overlay->SetIsUsing(false);
        PuxGameBlockResource::ReturnBlockStatusObject(overlay);
    }
}

// ---- Slots -----------------------------------------------------------------------

void PuxGameBlockObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBaseObj::Init(board, blockWidth, blockHeight);
    if (engine::GameObject* art = blockObj.Get()) {
        art->transform().localPosition = engine::Vector3();
        art->transform().localScale = kFullScale;
        // A component named by the template wins; the search runs only while the reference is
        // empty.
        if (!blockAnimation) blockAnimation = engine::Ref<engine::Animation>(art->GetComponentInChildren<engine::Animation>(true));
        if (!blockAnimator) blockAnimator = engine::Ref<engine::Animator>(art->GetComponentInChildren<engine::Animator>(true));
    }
    SetObjectActive(creationEffect, false);
    if (engine::TweenScale* pop = twsRegen.Get()) pop->SetEnabled(false);
    _stopAni = false;
    // Stored once per view: at a later Init the components may still have the scale that StopAni
    // gave them, which would then pass for the original.
    if (!_initializedOnce) {
        if (engine::Animation* a = blockAnimation.Get()) _originScaleOfAnimation = a->transform().localScale;
        if (engine::Animator* a = blockAnimator.Get()) _originScaleOfAnimator = a->transform().localScale;
        if (engine::GameObject* art = blockObj.Get()) _originScaleOfTransform = art->transform().localScale;
        _initializedOnce = true;
    }
}

void PuxGameBlockObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBaseObj::SetSkin(model);
    if (engine::GameObject* art = blockObj.Get()) {
        art->SetActive(true);
        HangUnderRegenHolder(blockObj.Get());
        art->transform().localScale = kFullScale;
    }
    PlayAni();
    SetBlockStatus();
    SetBlockMoveState(MOVE_TYPE::NONE);
    // Comes last because the pop-in takes the art's present scale as its end value, and the steps
    // above have just restored that scale.
    if (block && block->IsRegenVirus) PlayRegenAnimation();
}

void PuxGameBlockObj::SetBlockStatus() {
    const MapInfo::BlockStatusInfo top = block ? block->blockData.TopStatus() : MapInfo::emptyStatus;
    if (PuxGameBlockStatusObj* overlay = status.Get()) {
        const proto::BlockStatus kind = overlay->StatusType();
        // An ICE overlay under a top status of LOCKED does not fit and is replaced below; with no
        // status left, the overlay is only dropped.
        const bool fits = IsHelmet(kind) ? IsHelmet(top.status) : (top.status == kind && top.status != proto::BLOCK_STATUS_NONE);
        if (!fits) DropStatus();
    }
    if (top.status != proto::BLOCK_STATUS_NONE) {
        if (!status) status = engine::Ref<PuxGameBlockStatusObj>(GetBlockStatusObj(top.status, &Holder()));
        // Tested again because the pool may have had no overlay for this status; the block is then
        // shown without one.
        if (PuxGameBlockStatusObj* overlay = status.Get()) {
            overlay->Init(*this, &Holder());
            overlay->SetBlockStatus();
        }
    } else if (engine::GameObject* art = blockObj.Get()) {
        art->transform().localScale = kFullScale;
    }
    RefreshEffect();
}

PuxGameBlockStatusObj* PuxGameBlockObj::GetBlockStatusObj(proto::BlockStatus s, engine::Transform* parent) {
    PuxGameBlockStatusObj* overlay = PuxGameBlockResource::GetBlockStatusObject(s);
    if (!overlay) return nullptr;
    overlay->SetIsUsing(true);
    if (parent) overlay->transform().SetParent(parent);
    // Scale and position are relative to the parent, so they are set after it.
    overlay->transform().localScale = kFullScale;
    overlay->transform().localPosition = engine::Vector3();
    return overlay;
}

// False also when there is no overlay, so the cases in BreakBlock that depend on it then skip
// their refresh.
bool PuxGameBlockObj::HandHit(const PuxUpdateBreak::Data& data) {
    PuxGameBlockStatusObj* overlay = status.Get();
    return overlay && overlay->OnBreak(data);
}

void PuxGameBlockObj::PopIn(engine::Vector3 from, engine::Vector3 to, double seconds, engine::Ease ease) {
    engine::TweenScale* pop = twsRegen.Get();
    if (!pop) return;
    pop->from = from;
    pop->to = to;
    pop->duration = seconds;
    pop->ease = ease;
    pop->ResetToBeginning();
    pop->PlayForward();
}

bool PuxGameBlockObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    // Runs before the view is given up, because IsUsing(false) leads to Clear, which takes away
    // the overlay that the hit still needs.
    const bool broke = BreakBlock(data, breakResult);
    // Nothing is left to show: the board's step parks the view and drops it
    // from its lists.
    if (broke) IsUsing(false);
    return broke;
}

bool PuxGameBlockObj::BreakBlock(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    PuxGameBaseObj::OnBreak(data, breakResult);
    auto answer = [this](bool broke) {
        RefreshEffect();
        return broke;
    };
    // An HP break, or a hit without a block type, breaks the piece whatever status it has.
    if (breakResult.breakType == PuxUpdateBreak::BREAK_TYPE::HP || data.blockType == proto::BLOCK_TYPE_NONE) {
        return answer(true);
    }
    // Goes by the status recorded in the hit, not by the model's top status, which may already be
    // a different one.
    switch (data.blockStatusInfo.status) {
        case proto::BLOCK_STATUS_NONE:
            return answer(true);
        case proto::BLOCK_STATUS_BUBBLE:
            if (HandHit(data)) SetSkin(block);
            return answer(false);
        case proto::BLOCK_STATUS_VIRUS_BRICK:
            if (HandHit(data)) {
                if (engine::GameObject* art = blockObj.Get()) {
                    HangUnderRegenHolder(blockObj.Get());
                    art->transform().localPosition = engine::Vector3();
                }
                PopIn(kTenth, kFullScale, kBrickPopInSeconds, engine::Ease::OutBounce);
                SetSkin(block);
                PlayAni();
                if (block) block->SetAutoBreakCheckTimer(kBreakCheckDelay);
            }
            return answer(false);
        // The overlay takes the hit and the piece breaks too, whatever the overlay answers.
        case proto::BLOCK_STATUS_HELMET_OFF:
        case proto::BLOCK_STATUS_CLOUD:
            HandHit(data);
            return answer(true);
        case proto::BLOCK_STATUS_ICE:
            if (HandHit(data)) PlayAni();
            return answer(false);
        case proto::BLOCK_STATUS_DUST:
            if (HandHit(data)) {
                SetSkin(block);
                PlayAni();
            }
            return answer(true);
        case proto::BLOCK_STATUS_LOCKED:
            HandHit(data);
            return answer(false);
        case proto::BLOCK_STATUS_BOX:
            if (HandHit(data)) {
                PlayAni();
                if (block) block->SetAutoBreakCheckTimer(kBreakCheckDelay);
            }
            return answer(false);
        // Any status not listed, BLOCK_STATUS_HELMET among them, leaves both overlay and piece as
        // they are.
        default:
            return answer(false);
    }
}

void PuxGameBlockObj::UpdateCellData(std::int32_t updateType, std::int32_t value) {
    PuxGameBaseObj::UpdateCellData(updateType, value);
    using U = PuxUpdateCellData::UPDATE_TYPE;
    // The bits can come together. SetSkin gets the view's own block, so the model stays the same
    // and only its look is rebuilt.
    if (updateType & static_cast<std::int32_t>(U::UPDATE_BLOCK_TYPE)) SetSkin(block);
    if (updateType & static_cast<std::int32_t>(U::UPDATE_BLOCK_STATUS)) SetBlockStatus();
}

void PuxGameBlockObj::Unlock() {
    if (!block) return;
    PuxGameBoardPieces* board = GameBoard();
    if (board) {
        // The effect reads the value of the top status, so it has to come before RemoveTopStatus.
        board->BreakStatusEffect(GetScreenPosByBorderPos(block->position), proto::BLOCK_STATUS_LOCKED,
                                 block->blockData.TopStatus().value);
    }
    block->blockData.RemoveTopStatus();
    if (PuxGameBlockStatusObj* overlay = status.Get()) overlay->OnBreak(PuxUpdateBreak::Data());
    block->SetAutoBreakCheckTimer(kBreakCheckDelay);
    PlayAni();
    if (board) board->gameLogic.AddBlockDataList(block);
}

void PuxGameBlockObj::OnFixedUpdate(float deltaTime) {
    PuxGameBaseObj::OnFixedUpdate(deltaTime);
    engine::GameObject* art = blockObj.Get();
    if (!art || !block) return;
    const bool shown = !block->onHide;
    if (art->activeSelf() != shown) {
        art->SetActive(shown);
        // Coming back from hidden rebuilds the whole look, which also sets the block's move state
        // to NONE.
        if (shown) SetSkin(block);
    }
    // The overlay is not a child of the art and needs its own switch. It is read only now because
    // SetSkin above may have exchanged it.
    if (PuxGameBlockStatusObj* overlay = status.Get()) {
        if (overlay->gameObject().activeSelf() != shown) {
            overlay->gameObject().SetActive(shown);
            if (shown) overlay->SetBlockStatus();
        }
    }
}

void PuxGameBlockObj::Clear() {
    PuxGameBaseObj::Clear();
    if (engine::GameObject* art = blockObj.Get()) {
        HangUnderRegenHolder(blockObj.Get());
        art->transform().localScale = kFullScale;
    }
    DropStatus();
    // Watches of the last use end with it.
    if (_checkRegenDispose.valid()) engine::Engine::Instance().tasks().Stop(_checkRegenDispose);
    _checkRegenDispose = engine::TaskHandle();
    _time = 0.0f;
    _regenMoveWatched = false;
}

void PuxGameBlockObj::ShowRegenMoveTween() {
    engine::TweenPosition* move = twpRegenMoveTween.Get();
    if (!move) return;
    move->ResetToBeginning();
    move->PlayForward();
    WatchRegenMoveTween(*move);
    _regenMoveWatched = true;
}

// ---- Animation -------------------------------------------------------------------

void PuxGameBlockObj::LateUpdate() {
    // SetStopAni only notes the request. It is carried out here once, and later frames leave the
    // animation alone.
    if (!_stopAni) return;
    StopAni();
    _stopAni = false;
}

void PuxGameBlockObj::PlayAni() {
    // Only the first part found is handled: Animation, then Animator, then the bare art. Each
    // branch undoes the scale that StopAni set on the same part.
    if (engine::Animation* a = blockAnimation.Get()) {
        a->transform().localScale = _originScaleOfAnimation;
        a->SetEnabled(true);
        a->Play();
    } else if (engine::Animator* a = blockAnimator.Get()) {
        a->transform().localScale = _originScaleOfAnimator;
        a->SetEnabled(true);
    } else if (engine::GameObject* art = blockObj.Get()) {
        art->transform().localScale = _originScaleOfTransform;
    }
}

void PuxGameBlockObj::StopAni() {
    if (engine::Animation* a = blockAnimation.Get()) {
        a->Stop();
        a->SetEnabled(false);
        a->transform().localScale = _scaleWhenAniStopped;
    } else if (engine::Animator* a = blockAnimator.Get()) {
        a->SetEnabled(false);
        a->transform().localScale = _scaleWhenAniStopped;
    } else if (engine::GameObject* art = blockObj.Get()) {
        art->transform().localScale = _scaleWhenAniStopped;
    }
}

void PuxGameBlockObj::SetStopAni(bool stop, engine::Vector3 scale) {
    _scaleWhenAniStopped = scale;
    _stopAni = stop;
    // Unlike in PlayAni, both components are rewound if both exist, and this happens even when
    // stop is false.
    if (engine::Animation* a = blockAnimation.Get()) {
        a->SetEnabled(true);
        a->Rewind();
    }
    if (engine::Animator* a = blockAnimator.Get()) {
        a->SetEnabled(true);
        engine::GameObject& obj = a->gameObject();
        if (obj.activeSelf()) {
            // Off and on again: the animator starts over.
            obj.SetActive(false);
            obj.SetActive(true);
        }
    }
}

void PuxGameBlockObj::PlayRegenAnimation() {
    if (engine::GameObject* art = blockObj.Get()) {
        PopIn(kTenth, art->transform().localScale, kRegenPopInSeconds, engine::Ease::InOutQuad);
    }
    // Two watches would both add to _time and end the wait early.
    if (_checkRegenDispose.valid()) engine::Engine::Instance().tasks().Stop(_checkRegenDispose);
    _time = 0.0f;
    // The view is passed as a parameter, not captured: a parameter is copied into the coroutine's
    // frame, while captures would die with this temporary lambda at its first wait.
    _checkRegenDispose = StartTask([](PuxGameBlockObj* self) -> engine::Task {
        for (;;) {
            co_await engine::NextFrame();
            self->_time += static_cast<float>(engine::Engine::Instance().time().deltaTime());
            if (self->_time < kRegenPopInSeconds) continue;
            // Read when the time is up, so if SetSkin changed the model meanwhile, the current
            // block is the one handled.
            if (const std::shared_ptr<PuxGameBlock>& b = self->block) {
                PuxGameBlockStatusObj* overlay = self->status.Get();
                if (overlay && b->blockData.TopStatus().status != proto::BLOCK_STATUS_NONE) overlay->SetBlockStatus();
                // Until this point each SetSkin starts the pop-in and its wait from the beginning.
                b->IsRegenVirus = false;
                b->SetAutoBreakCheckTimer(kRegenBreakCheckDelay);
            }
            self->_time = 0.0f;
            co_return;
        }
    }(this));
}

}  // namespace tavor
