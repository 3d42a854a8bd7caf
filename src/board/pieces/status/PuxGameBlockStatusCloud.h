#pragma once
// A cloud over a block that comes and goes: shown for the block's
// cloudHideTime seconds of play, gone for its cloudShowTime seconds, over
// and over. Outside play (pause, cut-ins, countdown, finish) the cycle
// holds before its next wait. IsShowCloud turns true as the show animation
// starts and false only once the hide animation has started and play goes
// on; the idle effects of the covered block follow it.
//
// The cycle is a task of the overlay; it ends at its next check once the
// overlay is out of use, the owner is inactive or its block is gone.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

class PuxGameBlockStatusCloud : public PuxGameBlockStatusObj {
public:
    PuxGameBlockStatusCloud() = default;
    PuxGameBlockStatusCloud(const PuxGameBlockStatusCloud& other) : PuxGameBlockStatusObj(other) {}

    void Clear() override;
    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    // Starts the cycle over.
    void SetBlockStatus() override;
    bool OnBreak(const PuxUpdateBreak::Data& data) override;

    bool IsShowCloud() const override { return _isShowCloud; }
    bool IsCycling() const;

private:
    engine::Task CloudCycle();
    bool OwnerActive() const;
    bool OwnerHasBlock() const;
    engine::Task WaitForPlay();
    void SetShown(bool shown);
    void StopCycle();

    bool _isShowCloud = false;
    int _animHash_ShowCloud = 0;
    int _animHash_HideCloud = 0;
    engine::TaskHandle _cycle;
};

}  // namespace tavor
