/*
 * Suspends the awaiting caller until the popup is no longer visible.
 */
#include "ui/popup/PopupTypes.h"

namespace tavor {

engine::Task PopupHandle::WaitForClose() const {
    if (!Visible) co_return;
    auto wait = engine::WaitUntil([this] { return !Visible; });
    co_await wait;
}

}  // namespace tavor
