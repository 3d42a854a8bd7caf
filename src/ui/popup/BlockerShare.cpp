/*
 * Moves and drops blocker shares; a move empties its source, so each acquisition is counted down
 * once.
 */
#include "ui/popup/BlockerShare.h"

#include <utility>

namespace tavor {

BlockerShare::BlockerShare(BlockerShare&& other) noexcept : _count(std::exchange(other._count, {})) {}

BlockerShare& BlockerShare::operator=(BlockerShare&& other) noexcept {
    if (this != &other) {
        Release();
        _count = std::exchange(other._count, {});
    }
    return *this;
}

void BlockerShare::Release() {
    std::shared_ptr<detail::BlockerCount> count = _count.lock();
    // Cleared before the callback runs, so a re-entrant Release finds nothing to count down.
    _count.reset();
    if (!count || count->held <= 0) return;
    if (--count->held == 0 && count->onEmpty) count->onEmpty();
}

}  // namespace tavor
