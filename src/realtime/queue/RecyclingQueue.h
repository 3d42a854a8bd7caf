#pragma once
// A mutex-guarded FIFO whose slots are reused. The producer fills the slot
// behind the newest item in place (`Back`) and `Publish`es it; the consumer
// swaps the oldest item out (`PopSwap`) and leaves its own old item in that
// slot, which the producer later gets back as `Back`. A producer that
// refills what it gets (strings keep their buffers) and a consumer that reads
// into the same object each time allocate nothing per item once the queue
// has its slots.
//
// Threading: one producer thread at a time calls `Back` and `Publish`; any
// thread may call `PopSwap` and `Size`. `Back` takes no lock (no other call
// touches that slot or moves the slots but the producer's own `Publish`);
// the others take the queue's one lock for their own duration only. Nothing
// runs under the lock but the pop's `recycle`, which should only let go of
// what is too large to keep.
//
// Memory: the slots grow to the largest backlog seen; a publish onto an
// empty queue that has more than kKeptSlots slots lets them all go.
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

    // Producer: the slot the next `Publish` appends, holding a default T or
    // an item a pop left. Valid until that `Publish`.
    T& Back() { return slots[tail]; }

    // Producer: appends what `Back` holds.
    void Publish() {
        std::vector<T> dropped;
        {
            std::lock_guard lock(mutex);
            if (count == 0 && slots.size() > kKeptSlots) {
                dropped.resize(kInitialSlots);
                dropped[0] = std::move(slots[tail]);
                dropped.swap(slots);
                head = 0;
                tail = 0;
            }
            ++count;
            tail = (tail + 1) & (slots.size() - 1);
            // The back slot is never an item the consumer may take.
            if (count == slots.size()) Grow();
        }
        // Destroyed outside the lock.
    }

    // Takes the oldest item into `out`; what `out` held goes to the slot,
    // after `recycle` has seen it. False, with `out` untouched, when empty.
    template <typename Recycle>
    bool PopSwap(T& out, Recycle&& recycle) {
        std::lock_guard lock(mutex);
        if (count == 0) return false;
        using std::swap;
        swap(slots[head], out);
        recycle(slots[head]);
        head = (head + 1) & (slots.size() - 1);
        --count;
        return true;
    }
    bool PopSwap(T& out) {
        return PopSwap(out, [](T&) {});
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex);
        return count;
    }

private:
    static constexpr std::size_t kInitialSlots = 8;  // a power of two, as every size after it

    // Doubles the slots, items oldest first; the back slot follows them.
    void Grow() {
        const std::size_t mask = slots.size() - 1;
        std::vector<T> bigger(slots.size() * 2);
        for (std::size_t i = 0; i < count; ++i) bigger[i] = std::move(slots[(head + i) & mask]);
        slots.swap(bigger);
        head = 0;
        tail = count;
    }

    mutable std::mutex mutex;
    std::vector<T> slots;
    std::size_t head = 0;   // the oldest item
    std::size_t tail = 0;   // the back slot: head + count, modulo the size
    std::size_t count = 0;  // items published, not yet taken
};

}  // namespace Skarn
