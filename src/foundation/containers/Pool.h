#pragma once
// A flat pool of copies of one template component under one parent, handed
// out by a cyclic scan for a free copy and grown on demand.
//
//   auto coins = Pool<Coin>::CreatePoolAsync(coinTemplate, coinParent, 20);
//   ... wait until coins->Initialized() ...
//   Coin* c = coins->GetNext();  c->SetIsUsing(true);
//
// Threading: main thread only; nothing is locked.
//
// A copy is free when it is not in use and still sits directly under the
// pool's parent. Copies the engine destroyed behind the pool's back are
// never handed out: GetNext drops their entries, ForEach skips them. A pool filling asynchronously makes
// one copy per frame on the app-wide task runner; destroying the pool stops
// that filling. The pool never destroys copies on its own destruction.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"
#include "foundation/containers/Poolable.h"
#include "foundation/containers/PoolableBase.h"

namespace tavor {

template <class T>
class Pool {
    static_assert(std::is_base_of_v<engine::Component, T>, "pooled copies are components");
    static_assert(std::is_base_of_v<Poolable, T>, "pooled copies implement Poolable");

public:
    // `size` copies at once, or (async) one per frame from now on.
    Pool(T* baseObj, engine::Transform* parent, int size, bool async = false)
        : baseObj(baseObj), parent(parent) {
        if (async) {
            _initialized = false;
            engine::TaskRunner& runner = engine::Engine::Instance().tasks();
            _runner = &runner;
            _runnerAlive = runner.AliveToken();
            _filling = runner.Start(CoInitializeBuffers(size), nullptr);
            return;
        }
        for (int i = 0; i < size; ++i) AddInitialCopy();
        _initialized = true;
    }
    ~Pool() {
        if (_runner && !_runnerAlive.expired()) _runner->Stop(_filling);
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    static std::unique_ptr<Pool> CreatePoolAsync(T* baseObj, engine::Transform* parent, int size) {
        return std::make_unique<Pool>(baseObj, parent, size, true);
    }

    // True once the initial filling has finished.
    bool Initialized() const { return _initialized; }

    // A free copy (the scan starts at, and stops on, `poolingIndex`), or a
    // new copy. A new copy joins the pool only if it carries a PoolableBase.
    // nullptr, logged, when the copy fails. Entries whose copy was destroyed
    // (with a scene that held it in use) are dropped as the scan meets them.
    T* GetNext() {
        for (int visited = 0; visited < Count();) {
            const auto at = static_cast<size_t>(poolingIndex);
            T* item = pool[at].Get();
            if (!item) {
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
                if (poolingIndex >= Count()) poolingIndex = 0;
                continue;
            }
            if (!item->IsUsing() && item->transform().parent() == parent.Get()) return item;
            poolingIndex = (poolingIndex + 1) % Count();
            ++visited;
        }
        T* copy = Copy();
        if (!copy) {
            engine::Debug::LogError("Instantiated " + engine::TypeName<T>() + " object is null");
            return nullptr;
        }
        if (auto* p = dynamic_cast<PoolableBase*>(copy)) {
            p->trPool = parent;
            pool.emplace_back(copy);
        }
        return copy;
    }

    // Grows with plain copies (engine names, no trPool) or shrinks by
    // destroying the last copies' objects.
    void SetSize(int size) {
        if (size < 0) size = 0;
        const int n = static_cast<int>(pool.size());
        if (n < size) {
            for (int i = n; i < size; ++i) {
                if (T* copy = Copy()) {
                    pool.emplace_back(copy);
                } else {
                    engine::Debug::LogError("Instantiated " + engine::TypeName<T>() + " object is null");
                }
            }
        } else if (n > size) {
            for (int i = 0; i < n - size; ++i) {
                if (T* last = pool.back().Get()) engine::Destroy(&last->gameObject());
                pool.pop_back();
            }
            if (poolingIndex >= static_cast<int>(pool.size())) poolingIndex = 0;
        }
    }

    // Every live copy in list order, over the length at the start.
    void ForEach(const std::function<void(T*)>& action) {
        const size_t n = pool.size();
        for (size_t i = 0; i < n && i < pool.size(); ++i) {
            if (T* item = pool[i].Get()) action(item);
        }
    }

    // Asks the engine to destroy every copy's object and empties the pool.
    void DestroyObject() {
        for (const auto& r : pool) {
            if (T* item = r.Get()) engine::Destroy(&item->gameObject());
        }
        pool.clear();
        poolingIndex = 0;
    }

    int Count() const { return static_cast<int>(pool.size()); }
    // Copy i (nullptr once destroyed or out of range).
    T* At(int i) const { return i >= 0 && i < Count() ? pool[static_cast<size_t>(i)].Get() : nullptr; }
    int PoolingIndex() const { return poolingIndex; }
    engine::Transform* Parent() const { return parent.Get(); }

private:
    T* Copy() {
        T* base = baseObj.Get();
        if (!base || (parent.Raw() && !parent)) return nullptr;  // template or parent destroyed
        return engine::Instantiate(*base, parent.Get());
    }

    // A copy named like the template, with trPool set; failures are logged
    // and not kept.
    void AddInitialCopy() {
        T* copy = Copy();
        if (!copy) {
            engine::Debug::LogError("Instantiated " + engine::TypeName<T>() + " object is null");
            return;
        }
        pool.emplace_back(copy);
        if (T* base = baseObj.Get()) copy->gameObject().SetName(base->gameObject().name());
        if (auto* p = dynamic_cast<PoolableBase*>(copy)) p->trPool = parent;
    }

    // One copy per step, a frame apart; the step after the last sets
    // Initialized.
    engine::Task CoInitializeBuffers(int size) {
        for (int i = 0; i < size; ++i) {
            AddInitialCopy();
            co_await engine::NextFrame();
        }
        _initialized = true;
    }

    engine::Ref<T> baseObj;
    engine::Ref<engine::Transform> parent;
    std::vector<engine::Ref<T>> pool;
    int poolingIndex = 0;
    bool _initialized = true;
    engine::TaskRunner* _runner = nullptr;
    std::weak_ptr<const bool> _runnerAlive;
    engine::TaskHandle _filling;
};

}  // namespace tavor
