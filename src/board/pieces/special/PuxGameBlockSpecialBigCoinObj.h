#pragma once
// The view of a big coin: a piece over several cells behind the blocks,
// its art anchored at the corner of its anchor cell; collected once
// nothing covers it.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBaseObj.h"

namespace tavor {

class PuxGameBlockSpecialBigCoinObj : public PuxGameBaseObj {
public:
    PuxGameBlockSpecialBigCoinObj() = default;
    PuxGameBlockSpecialBigCoinObj(const PuxGameBlockSpecialBigCoinObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    // Collected: back to its pool.
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void OnFixedUpdate(float deltaTime) override;

    // Footprint in cells; the art takes its scale.
    void SetSize(Point size);
    Point Size() const { return _size; }
    // The world point of the footprint's centre.
    engine::Vector2 GetCenterPos() const;
    engine::Vector2 GetBreakEffectPos() const;

    engine::Ref<engine::Transform> coinTransform;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    Point _size{1, 1};
};

}  // namespace tavor
