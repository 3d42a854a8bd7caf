#pragma once
// The overlay that draws a block's top status over the block's view; a
// pooled plain object (in use activates it, free parks and deactivates it).
//
// Threading: main thread only.
#include "foundation/PoolableBase.h"

namespace tavor {

class PuxGameBlockStatusObj : public PoolableBase {
public:
    PuxGameBlockStatusObj() = default;
    PuxGameBlockStatusObj(const PuxGameBlockStatusObj& other) : PoolableBase(other) {}
};

}  // namespace tavor
