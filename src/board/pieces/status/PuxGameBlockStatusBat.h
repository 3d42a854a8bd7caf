#pragma once
// A bat over a block: the block's art stands still, nearly hidden, under
// the bat's clip; a hit frees it. No status of the rules selects it.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockStatusObj.h"

namespace tavor {

class PuxGameBlockStatusBat : public PuxGameBlockStatusObj {
public:
    PuxGameBlockStatusBat() = default;
    PuxGameBlockStatusBat(const PuxGameBlockStatusBat& other) = default;

    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    void SetBlockStatus() override;
    bool OnBreak(const PuxUpdateBreak::Data& data) override;
};

}  // namespace tavor
