#pragma once
// The component base of pooled effects and map items.
//
// Threading: main thread only.
//
// The in-use flag is watched from the moment the component joins its object
// (OnAttached; a class overriding it calls this one): the current value is
// applied at once and every change after that. In use activates the object;
// free moves it back under `trPool` (when set and alive) and deactivates
// it, so a fresh copy starts inactive and a freed one is ready for
// `Pool::GetNext` again.
#include "engine/tasks/Observable.h"
#include "engine/Transform.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/containers/Poolable.h"

namespace tavor {

class PoolableBase : public MonoBehaviourUI, public Poolable {
public:
    PoolableBase() = default;
    // The copy keeps the flag's value and the pool parent; not the watchers.
    PoolableBase(const PoolableBase& other)
        : MonoBehaviourUI(other), Poolable(other), trPool(other.trPool), _isUsing(other._isUsing.Value()) {}

    bool IsUsing() const override { return _isUsing.Value(); }
    void SetIsUsing(bool isUsing) { _isUsing.SetValue(isUsing); }
    engine::ReadOnlyReactiveProperty<bool> IsUsingProperty() const { return _isUsing.AsReadOnly(); }

    // The pool parent, written by Pool when it makes the copy.
    engine::Ref<engine::Transform> trPool;

protected:
    void OnAttached() override;

private:
    void Apply(bool isUsing);

    engine::ReactiveProperty<bool> _isUsing{false};
};

}  // namespace tavor
