#pragma once
// The view of a locked door: closed from every skinning until the Mission
// break that its key opens, when it leaves use. Freed from a lock, it tries
// its key at once.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockObj.h"

namespace tavor {

class PuxGameBlockMissionLockedDoorObj : public PuxGameBlockObj {
public:
    PuxGameBlockMissionLockedDoorObj() = default;
    PuxGameBlockMissionLockedDoorObj(const PuxGameBlockMissionLockedDoorObj& other) = default;

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void Unlock() override;

    // Read by the stage's mission counter.
    bool Opend() const { return _opend; }

private:
    bool _opend = false;
};

}  // namespace tavor
