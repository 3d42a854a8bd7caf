#include "board/pieces/PuxGameBlockStatusObj.h"

#include "board/pieces/PuxGameBlockObj.h"

namespace tavor {

PuxGameBlockStatusObj::PuxGameBlockStatusObj(const PuxGameBlockStatusObj& other)
    : PoolableBase(other),
      statusObj(other.statusObj),
      statusAnimator(other.statusAnimator),
      statusAnimation(other.statusAnimation) {}

void PuxGameBlockStatusObj::OnCopied(const engine::CopyMap& map) {
    statusObj = engine::Ref<engine::GameObject>(Remap(map, statusObj.Raw()));
    statusAnimator = engine::Ref<engine::Animator>(Remap(map, statusAnimator.Raw()));
    statusAnimation = engine::Ref<engine::Animation>(Remap(map, statusAnimation.Raw()));
}

void PuxGameBlockStatusObj::Clear() {
    gameObject().SetActive(false);
    if (PuxGameBlockObj* owner = blockObj.Get()) {
        if (owner->status.Raw() == this) owner->status.Reset();
    }
    blockObj.Reset();
}

void PuxGameBlockStatusObj::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    blockObj = engine::Ref<PuxGameBlockObj>(&owner);
    _statusType = owner.Block() ? owner.Block()->blockData.TopStatus().status : proto::BLOCK_STATUS_NONE;
    if (parent) {
        transform().SetParent(parent);
        transform().SetPosition(owner.transform().position());
        transform().localScale = engine::Vector3(1, 1, 1);
    }
    SetObjectActive(statusObj, false);
}

void PuxGameBlockStatusObj::SetBlockStatus() {
    SetObjectActive(statusObj, true);
    if (PuxGameBlockObj* owner = blockObj.Get()) transform().SetPosition(owner->transform().position());
}

bool PuxGameBlockStatusObj::OnBreak(const PuxUpdateBreak::Data& data) {
    (void)data;
    SetObjectActive(statusObj, false);
    return true;
}

}  // namespace tavor
