/*
 * Turns each value of the in-use flag into an active object or a parked one.
 */
#include "foundation/containers/PoolableBase.h"

#include "engine/GameObject.h"

namespace tavor {

void PoolableBase::OnAttached() {
    // The callback captures this, so its subscription is tied to lifetime().
    _isUsing.Subscribe([this](const bool& isUsing) { Apply(isUsing); }).AddTo(lifetime());
}

void PoolableBase::Apply(bool isUsing) {
    if (isUsing) {
        gameObject().SetActive(true);
        return;
    }
    if (engine::Transform* home = trPool.Get()) transform().SetParent(home);
    gameObject().SetActive(false);
}

}  // namespace tavor
