#pragma once
// The helmet of a virus: one overlay for both faces, playing the turn to
// the face the block's top status now has.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockStatusObj.h"

namespace tavor {

class PuxGameBlockStatusMask : public PuxGameBlockStatusObj {
public:
    PuxGameBlockStatusMask() = default;
    PuxGameBlockStatusMask(const PuxGameBlockStatusMask& other) = default;

    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    void SetBlockStatus() override;
    bool OnBreak(const PuxUpdateBreak::Data& data) override;

private:
    int _animHash_maskOn = 0;
    int _animHash_maskOff = 0;
};

}  // namespace tavor
