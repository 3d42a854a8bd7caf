#pragma once
// The gimmicks that stay whatever hits them: the rock, the wall (its tween
// plays when it arrives with a new line) and the thorn, whose thorns come
// out on the sides its attribute names once enough pills were launched
// (blockValue reaches hp); a status on a thorn that takes a hit asks for a
// match check 0.5 s later.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

class PuxGameBlockGimmickRockObj : public PuxGameBlockObj {
public:
    PuxGameBlockGimmickRockObj() = default;
    PuxGameBlockGimmickRockObj(const PuxGameBlockGimmickRockObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;

    engine::Ref<engine::GameObject> rock;
    engine::Ref<engine::Animation> rockAnimation;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PuxGameBlockGimmickThornObj : public PuxGameBlockObj, public IPuxThornView {
public:
    static constexpr float kStatusHitCheckDelay = 0.5f;

    PuxGameBlockGimmickThornObj() = default;
    PuxGameBlockGimmickThornObj(const PuxGameBlockGimmickThornObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    // Out once blockValue has reached hp.
    void SetThornActive() override;
    // Active: the thorns of the attribute's bits 0 to 3 (left, right, top,
    // bottom); otherwise none.
    void ShowThorn(bool active);
    bool ThornActive() const { return thornActive; }

    engine::Ref<engine::GameObject> rock;
    engine::Ref<engine::GameObject> thornL;
    engine::Ref<engine::GameObject> thornR;
    engine::Ref<engine::GameObject> thornT;
    engine::Ref<engine::GameObject> thornB;
    engine::Ref<engine::Animation> rockAnimation;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool thornActive = false;
};

class PuxGameBlockGimmickWallObj : public PuxGameBlockObj, public IPuxWallTweenView {
public:
    PuxGameBlockGimmickWallObj() = default;
    PuxGameBlockGimmickWallObj(const PuxGameBlockGimmickWallObj& other);

    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void WallTweenPlay() override;

    engine::Ref<engine::GameObject> wall;
    engine::Ref<engine::TweenPosition> twWall;
    engine::Ref<engine::RectTransform> rt;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
