#pragma once
// A box around a block, of one to three levels: the block's picture hangs
// inside the box while it stands. Each hit takes a level with its effect
// and sound; the last frees the picture back to where it hung.
//
// Threading: main thread only.
#include <vector>

#include "board/pieces/PuxGameBlockStatusObj.h"

namespace tavor {

class PuxGameBlockStatusBox : public PuxGameBlockStatusObj {
public:
    PuxGameBlockStatusBox() = default;
    PuxGameBlockStatusBox(const PuxGameBlockStatusBox& other);

    void Clear() override;
    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    void SetBlockStatus() override;
    // False while the box still stands (a value above 1 before the hit).
    bool OnBreak(const PuxUpdateBreak::Data& data) override;

    // Below 2: the first picture, with the idle particles unless the boxed
    // block is a virus; 2 or more: the last picture.
    void SetSkin(std::int32_t level);

    std::vector<engine::Ref<engine::GameObject>> _skins;
    engine::Ref<engine::Transform> _parentOfBlockObj;
    engine::Ref<engine::GameObject> _idleParticleObj;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Ref<engine::Transform> _prevParentOfBlockObj;
};

}  // namespace tavor
