#pragma once
// The view of a gold or silver chain. A vertical chain is drawn turned by
// 90°; a hit leaves a gold chain in place and takes a silver one off.
//
// Threading: main thread only.
#include "board/pieces/PuxGameEdgeBaseObj.h"
#include "engine/ui/Image.h"
#include "engine/render/Sprite.h"

namespace tavor {

class PuxGameEdgeChainObj : public PuxGameEdgeBaseObj {
public:
    PuxGameEdgeChainObj() = default;
    PuxGameEdgeChainObj(const PuxGameEdgeChainObj& other);

    using PuxGameEdgeBaseObj::OnBreak;
    using PuxGameEdgeBaseObj::SetSkin;

    void SetSkin(const std::shared_ptr<PuxGameEdge>& edge, proto::EdgeDirType dirType) override;
    bool OnBreak(const PuxUpdateBreak::EdgeData& data, const PuxUpdateBreak& breakResult) override;

    engine::Ref<engine::Image> chain;
    engine::Sprite gold;
    engine::Sprite silver;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
