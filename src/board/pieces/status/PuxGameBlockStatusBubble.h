#pragma once
// The bubble over a block: it shrinks the block's picture, rises while the
// block floats (BubbleUp) and settles once it rests (BubbleStop); a hit
// bursts it.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockStatusObj.h"

namespace tavor {

class PuxGameBlockStatusBubble : public PuxGameBlockStatusObj {
public:
    static constexpr float kPictureScale = 0.7f;

    PuxGameBlockStatusBubble() = default;
    PuxGameBlockStatusBubble(const PuxGameBlockStatusBubble& other);

    void Clear() override;
    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    void SetBlockStatus() override;
    bool OnBreak(const PuxUpdateBreak::Data& data) override;

    // Once per rise and per settling: a second call in a row does nothing.
    void BubbleUp();
    void BubbleStop();
    bool IsMoving() const { return _isMoving; }

    engine::Ref<engine::GameObject> idleEffect;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool _isMoving = false;
    int _animHash_BubbleUp = 0;
    int _animHash_BubbleStop = 0;
};

}  // namespace tavor
