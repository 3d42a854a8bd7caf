#pragma once
// The view of one chain edge between two cells; edge views have their own
// pool.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBaseObj.h"

namespace tavor {

class PuxGameEdgeBaseObj : public PuxGameBaseObj {
public:
    PuxGameEdgeBaseObj() = default;
    PuxGameEdgeBaseObj(const PuxGameEdgeBaseObj& other) : PuxGameBaseObj(other) {}

protected:
    void ReturnToPool() override;
};

}  // namespace tavor
