#pragma once
// The lock gimmick and the OX switch.
//
// A lock holds the views of the blocks locked in its colour (the board
// hands them over as it places blocks); when it breaks it unlocks every
// held view still in use and leaves.
//
// The OX switch keeps its state in hp: 2 or more is X (closed), below 2 O
// (open); every state change from the rules animates ("active" /
// "deactive") and sounds, and a hit on the open switch removes it.
//
// Threading: main thread only.
#include <vector>

#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

class PuxGameBlockGimmickLockObj : public PuxGameBlockObj, public IPuxLockGimmickView {
public:
    PuxGameBlockGimmickLockObj() = default;
    PuxGameBlockGimmickLockObj(const PuxGameBlockGimmickLockObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void RefreshEffect() override;
    // Puts the Locked status on the block (when it has none) and holds its
    // view once; a view that is no block view is ignored.
    void Lock(PuxGameBaseObj& lockedObj) override;

    const std::vector<engine::Ref<PuxGameBlockObj>>& LockingBlockList() const { return _lockingBlockList; }

    // Parts from the template.
    engine::Ref<engine::Image> lockGimmickImg;
    engine::Ref<engine::GameObject> idleEffect;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::vector<engine::Ref<PuxGameBlockObj>> _lockingBlockList;
};

class PuxGameBlockGimmickMaskObj : public PuxGameBlockObj {
public:
    static constexpr int kBoxOverlayOrder = 5;
    static constexpr int kOverlayOrder = 9;

    PuxGameBlockGimmickMaskObj() = default;
    PuxGameBlockGimmickMaskObj(const PuxGameBlockGimmickMaskObj& other);

    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void UpdateCellData(std::int32_t updateType, std::int32_t value) override;
    void SetBlockStatus() override;
    void StopAni() override;
    void RefreshMaskImage();

    // Parts from the template.
    engine::Ref<engine::RectTransform> _lightningTransform;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
