#pragma once
// The board's error boxes on the popup stack: `PopupMsgErrorBox` with the
// code's error text, at the asked depth (55 and above: over the tutorial,
// else the default depth). The close callback hears how the box closed;
// a box closed without a result id reads as NONE.
//
// Threading: main thread only. The stack is made on first use when absent;
// the callback runs from the stack's task in a later frame.
#include "board/game/PuxBoardServices.h"

namespace tavor {

class PopupBoardBoxes final : public PuxBoardBoxes {
public:
    void OpenErrorBox(proto::ErrorCode code, std::int32_t depth, bool dimmed,
                      std::function<void(PopupResult)> onClose) override;
};

}  // namespace tavor
