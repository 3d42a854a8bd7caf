#pragma once
// The blocks of a board's listUseBlock by the board column their extents
// start in, so that the drop limit of a moving block (PuxGameLogic::
// GetEnableDropY) looks at the few listed blocks around its path instead of
// the whole list on every step of every block.
//
// A snapshot: it knows where the blocks were when it was built, and which
// list, record count and order counter it was built for (its Key). The logic
// builds it during one pass of the fixed step over listUseBlock and
// refreshes a block's extent after the block's step; a block whose extent
// changed is looked at by every query until the next build. A block moves
// other blocks, or asks for limits within its own step after moving, only
// in steps that construct records (registration, breaks) or change the
// list, and either changes the Key, so a stale snapshot is never used.
//
// Threading: main thread only; owned by one PuxGameLogic. Nothing here
// allocates once the buffers have grown to the board and list sizes.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tavor {

class PuxGameBlock;

class PuxDropTargetIndex {
public:
    // What a snapshot was built for.
    struct Key {
        const void* list = nullptr;
        std::size_t listSize = 0;
        std::int32_t priority = 0;
        std::size_t records = 0;

        friend bool operator==(const Key&, const Key&) = default;
    };

    // Indexes `list` (entries may be null) for a board `width` columns wide.
    void Build(const std::vector<std::shared_ptr<PuxGameBlock>>& list, std::int32_t width, const Key& key);
    // Drops the snapshot: Fresh answers false until the next Build.
    void Clear() { _valid = false; }
    bool Fresh(const Key& key) const { return _valid && key == _key; }

    // Entry i's step is over: its extent is read again.
    void Refresh(std::size_t i);

    // Ascending list indices of every entry whose extent meets the box
    // [loX, hiX] x [loY, hiY] (board units; an extent counts as
    // [left, right] x [down, up)). Valid until the next call.
    std::span<const std::uint32_t> Near(std::int32_t loX, std::int32_t hiX, std::int32_t loY, std::int32_t hiY);

    // The block entry i was built from; null for a null entry.
    const PuxGameBlock* BlockAt(std::size_t i) const { return _entries[i].block; }

private:
    struct Extent {
        std::int32_t left = 0, right = 0, down = 0, up = 0;
        friend bool operator==(const Extent&, const Extent&) = default;
    };
    struct Entry {
        const PuxGameBlock* block = nullptr;
        Extent extent;
        // Off the board or moved since the build: looked at by every query
        // instead of through its column.
        bool everywhere = false;
    };
    static Extent ExtentOf(const PuxGameBlock& b);
    static bool Meets(const Extent& e, std::int32_t loX, std::int32_t hiX, std::int32_t loY, std::int32_t hiY) {
        return e.left <= hiX && e.right >= loX && e.down <= hiY && e.up > loY;
    }

    bool _valid = false;
    Key _key;
    std::int32_t _width = 0;
    std::vector<Entry> _entries;
    // Column c's entries (by the column of their left edge), chained from
    // _head[c] through _next, last listed first; kNone ends a chain.
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> _head;
    std::vector<std::uint32_t> _next;
    std::vector<std::uint32_t> _everywhere;
    std::vector<std::uint32_t> _answer;
};

}  // namespace tavor
