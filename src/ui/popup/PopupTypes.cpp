#include "ui/popup/PopupTypes.h"

namespace tavor {

engine::Task PopupHandle::WaitForClose() const {
    if (!Visible) co_return;
    co_await engine::WaitUntil([this] { return !Visible; });
}

}  // namespace tavor
