#pragma once
// The view of a virus block: its coloured skin from the skin pool, scaled
// to its board in versus play and greyed on a grey-scale stage in single
// play. A break that gets through its statuses sends it back to its pool.
//
// Threading: main thread only.
#include "board/pieces/virus/PuxGameBlockVirusBaseObj.h"

namespace tavor {

class PuxGameBlockVirusObj : public PuxGameBlockVirusBaseObj {
public:
    PuxGameBlockVirusObj() = default;
    PuxGameBlockVirusObj(const PuxGameBlockVirusObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void Clear() override;
    // Without a skin for the block's colour the view stays bare.
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void SetBlockStatus() override;

    // The coloured skin, or none.
    engine::Ref<PoolableBase> virusColorObj;
    // Parts from the template (each optional).
    engine::Ref<engine::GameObject> allVirus;
    engine::Material grayScaleMaterial;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
