#pragma once
// The virus brick: the block's picture is carried inside the brick by a
// scale tween while the art's own animation stands still; a hit frees it.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "engine/animation/TweenComponents.h"

namespace tavor {

class PuxGameBlockStatusBrick : public PuxGameBlockStatusObj {
public:
    PuxGameBlockStatusBrick() = default;
    PuxGameBlockStatusBrick(const PuxGameBlockStatusBrick& other);

    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    void SetBlockStatus() override;
    bool OnBreak(const PuxUpdateBreak::Data& data) override;

    engine::Ref<engine::TweenScale> twsObjInBrick;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
