#pragma once
// One share of the popup stack's input blocker. The blocker shows while any
// share is held and hides when the last one is released, so one owner's
// release never uncovers the screen another owner still blocks.
//
// A share is move-only; destroying it releases it. A share that outlives
// the stack is inert.
//
// Threading: main thread only.
#include <functional>
#include <memory>

namespace tavor {

namespace detail {
struct BlockerCount;
}

class BlockerShare {
public:
    BlockerShare() = default;
    BlockerShare(BlockerShare&& other) noexcept;
    BlockerShare& operator=(BlockerShare&& other) noexcept;
    BlockerShare(const BlockerShare&) = delete;
    BlockerShare& operator=(const BlockerShare&) = delete;
    ~BlockerShare() { Release(); }

    bool IsHeld() const { return !_count.expired(); }
    // Nothing when not held.
    void Release();

private:
    friend class PopupManager;
    explicit BlockerShare(std::weak_ptr<detail::BlockerCount> count) : _count(std::move(count)) {}

    std::weak_ptr<detail::BlockerCount> _count;
};

namespace detail {

// The stack's count of held shares; `onEmpty` hides the blocker.
struct BlockerCount {
    int held = 0;
    std::function<void()> onEmpty;
};

}  // namespace detail

}  // namespace tavor
