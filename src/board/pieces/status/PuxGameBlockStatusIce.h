#pragma once
// Ice on a block, one or two levels: one image per level over the still
// art. A hit on two levels cracks it to one and the overlay stays; the last
// level's hit plays the shattering and answers finished, and the owner
// returns the overlay once its block has no status any more.
//
// Threading: main thread only.
#include <vector>

#include "board/pieces/PuxGameBlockStatusObj.h"
#include "engine/ui/Image.h"

namespace tavor {

class PuxGameBlockStatusIce : public PuxGameBlockStatusObj {
public:
    PuxGameBlockStatusIce() = default;
    PuxGameBlockStatusIce(const PuxGameBlockStatusIce& other);

    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    // Image 0 for level 1, image 1 for level 2 or more, none for 0.
    void SetBlockStatus() override;
    bool OnBreak(const PuxUpdateBreak::Data& data) override;

    engine::Ref<engine::GameObject> iceImageRoot;
    std::vector<engine::Ref<engine::Image>> iceImages;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowImage(std::size_t index, bool show);

    int _animHash_IceFull = 0;
    int _animHash_IceHalf = 0;
};

}  // namespace tavor
