#pragma once
// A tutorial that is running, for the controllers' tests over a real board.
#include "board/game/PuxBoardServices.h"

namespace tavor::test {

// A tutorial runs: the launcher gets no new pill unless a step lets it.
class RunningTutorial final : public PuxBoardTutorial {
public:
    bool OnTutorial() const override { return true; }
};

}  // namespace tavor::test
