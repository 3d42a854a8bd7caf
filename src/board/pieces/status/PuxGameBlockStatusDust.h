#pragma once
// Dust on a block: the block's art stands still (shrunk away) under the
// dust's own clip; a hit or the dust blowing off frees it.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockStatusObj.h"

namespace tavor {

class PuxGameBlockStatusDust : public PuxGameBlockStatusObj {
public:
    PuxGameBlockStatusDust() = default;
    PuxGameBlockStatusDust(const PuxGameBlockStatusDust& other) = default;

    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    void SetBlockStatus() override;
    bool OnBreak(const PuxUpdateBreak::Data& data) override;
};

}  // namespace tavor
