#pragma once
// What a pooled component tells its pool: whether it is handed out.
//
// Threading: main thread only.

namespace tavor {

class Poolable {
public:
    virtual ~Poolable() = default;
    // True while the copy is handed out. Pools only read it; the taker sets
    // it (PoolableBase::SetIsUsing).
    virtual bool IsUsing() const = 0;
};

}  // namespace tavor
