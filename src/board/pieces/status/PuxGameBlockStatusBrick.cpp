/*
 * Hands the block's picture to the brick's scale tween. Init keeps the tween off, SetBlockStatus
 * hangs the picture under it and starts it from the beginning, and OnBreak turns it off and gives
 * the overlay back to its pool.
 */
#include "board/pieces/status/PuxGameBlockStatusBrick.h"

#include "board/pieces/PuxGameBlockObj.h"

namespace tavor {

PuxGameBlockStatusBrick::PuxGameBlockStatusBrick(const PuxGameBlockStatusBrick& other)
    : PuxGameBlockStatusObj(other), twsObjInBrick(other.twsObjInBrick) {}

void PuxGameBlockStatusBrick::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockStatusObj::OnCopied(map);
    twsObjInBrick = Remap(map, twsObjInBrick);
}

void PuxGameBlockStatusBrick::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
    if (engine::TweenScale* tween = twsObjInBrick.Get()) tween->SetEnabled(false);
}

void PuxGameBlockStatusBrick::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    PuxGameBlockObj* owner = blockObj.Get();
    if (!owner) return;
    owner->SetStopAni(true, engine::Vector3(0, 0, 1));
    engine::TweenScale* tween = twsObjInBrick.Get();
    // Without a tween the block is still stopped, but its picture stays where it hangs.
    if (!tween) return;
    tween->SetEnabled(false);
    if (engine::GameObject* picture = owner->blockObj.Get()) {
        picture->transform().SetParent(&tween->transform());
        picture->transform().SetAsFirstSibling();
        // With its own scale at 1 the picture takes its size from the tween's object above it, so
        // the tween alone decides how large it looks.
        picture->transform().localScale = engine::Vector3(1, 1, 1);
    }
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
}

bool PuxGameBlockStatusBrick::OnBreak(const PuxUpdateBreak::Data& data) {
    PuxGameBlockStatusObj::OnBreak(data);
    if (engine::TweenScale* tween = twsObjInBrick.Get()) tween->SetEnabled(false);
    ReturnToPool();
    return true;
}

}  // namespace tavor
