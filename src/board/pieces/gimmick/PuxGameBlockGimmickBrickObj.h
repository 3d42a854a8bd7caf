#pragma once
// The gimmicks that a hit wears down or breaks: the brick (it breaks), the
// coin bricks (a coin per hit for the bonus kind, a rock after the last
// coin), the colour brick, the wood box (a picture per remaining hp) and the
// star piece (any record takes it).
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "board/pieces/PuxGameBlockObj.h"
#include "engine/ui/Image.h"
#include "engine/render/Sprite.h"

namespace tavor {

class PuxGameBlockGimmickBrickObj : public PuxGameBlockObj {
public:
    PuxGameBlockGimmickBrickObj() = default;
    PuxGameBlockGimmickBrickObj(const PuxGameBlockGimmickBrickObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;

    // Parts from the template.
    engine::Ref<engine::TweenPosition> twpBrick;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PuxGameBlockGimmickColorBrickObj : public PuxGameBlockObj {
public:
    PuxGameBlockGimmickColorBrickObj() = default;
    PuxGameBlockGimmickColorBrickObj(const PuxGameBlockGimmickColorBrickObj& other);

    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;

    engine::Ref<engine::Image> brickImg;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PuxGameBlockGimmickWoodBoxObj : public PuxGameBlockObj {
public:
    PuxGameBlockGimmickWoodBoxObj() = default;
    PuxGameBlockGimmickWoodBoxObj(const PuxGameBlockGimmickWoodBoxObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;

    // Parts from the template; boxSprites[hp - 1] shows for hp left.
    engine::Ref<engine::TweenPosition> twpBrick;
    engine::Ref<engine::Image> boxImg;
    std::vector<engine::Sprite> boxSprites;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowSprite(std::int32_t index);

    std::int32_t _prevHp = 0;
};

class PuxGameBlockGimmickStarPieceObj : public PuxGameBlockObj {
public:
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
};

}  // namespace tavor
