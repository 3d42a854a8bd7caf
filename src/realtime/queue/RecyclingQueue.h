#pragma once
// A mutex-guarded FIFO whose slots are reused. The producer fills the slot
// behind the newest item in place (`Back`), `Stage`s it, and `Flush`es the
// staged items, making them visible to the consumer together under one lock
// (`Publish` is a `Stage` and a `Flush`). The consumer swaps the oldest item
// out (`PopSwap`) and leaves its own old item in that slot, which the
// producer later gets back as `Back`. A producer that refills what it gets
// (strings keep their buffers) and a consumer that reads into the same
// object each time allocate nothing per item once the queue has its slots.
//
// Threading: one producer thread at a time calls `Back`, `Stage`, `Flush`
// and `Publish`; any thread may call `PopSwap` and `Size`. The producer
// writes only slots that were free when it last held the lock (the consumer
// touches only visible items, and items only ever leave meanwhile), so
// `Back` and most `Stage`s take no lock; a `Stage` takes it when the slots
// known to be free run out (to learn what was taken since, or to grow), a
// `Flush` once for all that is staged. `PopSwap` takes the lock once per
// item and none when the queue is seen empty. Nothing runs under the lock
// but the pop's `recycle`, which should only let go of what is too large to
// keep. Staged items are not visible: neither popped nor counted by `Size`.
//
// Memory: the slots grow to the largest backlog seen (staged items
// included); a flush onto an empty queue that has more than kKeptSlots
// slots lets the others go.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace Skarn {

template <typename T>
class RecyclingQueue {
public:
    static constexpr std::size_t kKeptSlots = 256;

    RecyclingQueue() : slots(kInitialSlots) {}

    // Producer: the slot the next `Stage` appends, holding a default T or
    // an item a pop left. Valid until that `Stage`.
    T& Back() { return slots[(tail + staged) & (slots.size() - 1)]; }

    // Producer: appends what `Back` holds to the items the next `Flush`
    // makes visible.
    void Stage() {
        ++staged;
        // The back slot is never an item the consumer may take.
        if (known + staged < slots.size()) return;
        std::lock_guard lock(mutex);
        known = count;
        if (known + staged == slots.size()) Grow();
    }

    // Producer: makes every staged item visible, oldest first.
    void Flush() {
        if (staged == 0) return;
        std::vector<T> dropped;
        {
            std::lock_guard lock(mutex);
            if (count == 0 && slots.size() > kKeptSlots) Shrink(dropped);
            count += staged;
            tail = (tail + staged) & (slots.size() - 1);
            staged = 0;
            known = count;
            visible.store(count, std::memory_order_release);
        }
        // Destroyed outside the lock.
    }

    // Producer: appends what `Back` holds, visible at once.
    void Publish() {
        Stage();
        Flush();
    }

    // Takes the oldest item into `out`; what `out` held goes to the slot,
    // after `recycle` has seen it. False, with `out` untouched, when empty.
    template <typename Recycle>
    bool PopSwap(T& out, Recycle&& recycle) {
        if (visible.load(std::memory_order_acquire) == 0) return false;
        std::lock_guard lock(mutex);
        if (count == 0) return false;
        using std::swap;
        swap(slots[head], out);
        recycle(slots[head]);
        head = (head + 1) & (slots.size() - 1);
        --count;
        visible.store(count, std::memory_order_release);
        return true;
    }
    bool PopSwap(T& out) {
        return PopSwap(out, [](T&) {});
    }

    std::size_t Size() const { return visible.load(std::memory_order_acquire); }

private:
    static constexpr std::size_t kInitialSlots = 8;  // a power of two, as every size after it

    // Doubles the slots, items oldest first, staged items after them; the
    // back slot follows them.
    void Grow() {
        const std::size_t mask = slots.size() - 1;
        std::vector<T> bigger(slots.size() * 2);
        for (std::size_t i = 0; i < count + staged; ++i) bigger[i] = std::move(slots[(head + i) & mask]);
        slots.swap(bigger);
        head = 0;
        tail = count;
    }

    // The queue is empty: the staged items move to the fewest slots that
    // hold them and a back slot; the old slots go to `dropped`.
    void Shrink(std::vector<T>& dropped) {
        std::size_t size = kInitialSlots;
        while (size <= staged) size *= 2;
        if (size >= slots.size()) return;
        const std::size_t mask = slots.size() - 1;
        dropped.resize(size);
        for (std::size_t i = 0; i < staged; ++i) dropped[i] = std::move(slots[(tail + i) & mask]);
        dropped.swap(slots);
        head = 0;
        tail = 0;
    }

    mutable std::mutex mutex;
    std::vector<T> slots;
    std::size_t head = 0;   // the oldest item
    std::size_t tail = 0;   // the first staged slot: head + count, modulo the size
    std::size_t count = 0;  // items visible, not yet taken
    // The producer's own: items staged, not yet visible, and the count as of
    // its last lock (never below the true count).
    std::size_t staged = 0;
    std::size_t known = 0;
    // count, for a look without the lock.
    std::atomic<std::size_t> visible{0};
};

}  // namespace Skarn
