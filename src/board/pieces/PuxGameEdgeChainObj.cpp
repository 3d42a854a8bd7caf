/*
 * Dresses the base edge view as a chain: SetSkin lets the base show the edge and start its
 * arrival, then sets the turn and the sprite, and OnBreak gives the view up for a silver record.
 */
#include "board/pieces/PuxGameEdgeChainObj.h"

namespace tavor {

PuxGameEdgeChainObj::PuxGameEdgeChainObj(const PuxGameEdgeChainObj& other)
    : PuxGameEdgeBaseObj(other), chain(other.chain), gold(other.gold), silver(other.silver) {}

void PuxGameEdgeChainObj::OnCopied(const engine::CopyMap& map) {
    PuxGameEdgeBaseObj::OnCopied(map);
    // gold and silver need no remapping; the copy constructor takes them over as they are.
    chain = Remap(map, chain);
}

void PuxGameEdgeChainObj::SetSkin(const std::shared_ptr<PuxGameEdge>& edge, proto::EdgeDirType dirType) {
    PuxGameEdgeBaseObj::SetSkin(edge, dirType);
    if (engine::GameObject* obj = edgeObj.Get()) {
        // Set for both directions, so a reused view loses the turn of its last edge. Below, a null
        // edge or a type other than gold shows silver.
        obj->transform().localEulerAngles =
            dirType == proto::EDGE_DIR_TYPE_HORIZONTAL ? engine::Vector3() : engine::Vector3(0, 0, 90);
    }
    if (engine::Image* image = chain.Get()) {
        image->sprite = edge && edge->edgeData.edgeType == proto::EDGE_TYPE_CHAIN_GOLD ? gold : silver;
    }
}

bool PuxGameEdgeChainObj::OnBreak(const PuxUpdateBreak::EdgeData& data, const PuxUpdateBreak& breakResult) {
    (void)breakResult;
    if (data.edgeType != proto::EDGE_TYPE_CHAIN_SILVER) return false;
    IsUsing(false);
    PlaySound(SOUND_GAME_PUX::Break_Brick);
    return true;
}

}  // namespace tavor
