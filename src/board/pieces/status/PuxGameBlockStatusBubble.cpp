/*
 * Shrinks the block's picture while the bubble is on it and plays the bubble's rise, settling and
 * burst. The flag _isMoving links BubbleUp and BubbleStop, so that each acts only after the other,
 * starting with a rise after Init.
 */
#include "board/pieces/status/PuxGameBlockStatusBubble.h"

#include "board/pieces/PuxGameBlockObj.h"

namespace tavor {

PuxGameBlockStatusBubble::PuxGameBlockStatusBubble(const PuxGameBlockStatusBubble& other)
    : PuxGameBlockStatusObj(other), idleEffect(other.idleEffect) {}

void PuxGameBlockStatusBubble::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockStatusObj::OnCopied(map);
    idleEffect = Remap(map, idleEffect);
}

void PuxGameBlockStatusBubble::Clear() { PuxGameBlockStatusObj::Clear(); }

void PuxGameBlockStatusBubble::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
    // Off and then on starts the effect afresh; switching on an effect that is already active
    // would change nothing.
    SetObjectActive(idleEffect, false);
    SetObjectActive(idleEffect, true);
    // A reused view could still be marked as rising from its last block, and its first BubbleUp
    // would then be ignored.
    _isMoving = false;
}

void PuxGameBlockStatusBubble::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    PuxGameBlockObj* owner = blockObj.Get();
    engine::GameObject* picture = owner ? owner->blockObj.Get() : nullptr;
    if (!picture) return;
    picture->transform().localScale = engine::Vector3(kPictureScale, kPictureScale, kPictureScale);
    // A regen pop-in still growing the picture would overwrite the bubble's
    // scale: it is completed at once.
    engine::TweenScale* pop = owner->twsRegen.Get();
    // Only a tween on the picture itself writes the same scale; one on another object is left
    // running.
    if (pop && &pop->transform() == &picture->transform()) {
        // The finish is not announced while a tween is current; the pop-in is then just switched
        // off.
        if (!engine::TweenComponent::current()) pop->NotifyFinished();
        pop->SetEnabled(false);
    }
}

bool PuxGameBlockStatusBubble::OnBreak(const PuxUpdateBreak::Data& data) {
    PuxGameBlockStatusObj::OnBreak(data);
    PlaySound(SOUND_GAME_PUX::Break_Bubble, SOUND_DATA_TYPE::EffectSingle);
    ReturnToPool();
    return true;
}

void PuxGameBlockStatusBubble::BubbleUp() {
    // Repeated calls during one rise would otherwise restart the clip and the sound each time.
    if (_isMoving) return;
    _isMoving = true;
    PlayAnimState(_animHash_BubbleUp, "AN_Block_Bubble_Up");
    PlaySound(SOUND_GAME_PUX::Gimmick_Bubble, SOUND_DATA_TYPE::EffectSingle);
}

void PuxGameBlockStatusBubble::BubbleStop() {
    if (!_isMoving) return;
    _isMoving = false;
    PlayAnimState(_animHash_BubbleStop, "AN_Block_Bubble_Stop");
}

}  // namespace tavor
