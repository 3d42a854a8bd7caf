#pragma once
// The view of a mission key. It bubbles up while its block floats and
// settles when it rests; only the Mission break that opens it with its door
// removes it (a match beside it may peel a status, nothing more). Freed
// from a lock, it tries its door at once.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockObj.h"

namespace tavor {

class PuxGameBlockMissionKeyObj : public PuxGameBlockObj {
public:
    PuxGameBlockMissionKeyObj() = default;
    PuxGameBlockMissionKeyObj(const PuxGameBlockMissionKeyObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void SetBlockStatus() override;
    void Unlock() override;
    // The idle effect while nothing covers the key (a cloud only while it
    // is away).
    void RefreshEffect() override;

    // Once per rise and per settling.
    void BubbleUp();
    void BubbleStop();
    bool IsMoving() const { return _isMoving; }

    engine::Ref<engine::GameObject> idleEffect;
    engine::Ref<engine::GameObject> bubbleEffect;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void PlayKeyState(int hash);

    bool _isMoving = false;
    int _animHash_BubbleUp = 0;
    int _animHash_BubbleStop = 0;
};

// Whether nothing covers the block: no status, or a cloud that is away.
bool IsUncovered(const PuxGameBlockObj& view);

}  // namespace tavor
