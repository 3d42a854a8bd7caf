#pragma once
// The blocks of a board's listUseBlock by the board cell that holds the
// lower left corner of their extent, so that the drop limit of a moving
// block (PuxGameLogic::GetEnableDropY) looks at the few listed blocks around
// its path instead of the whole list on every step of every block.
//
// A snapshot: it knows where the blocks were when it was built or last
// brought up to date, and which list, record count and order counter that
// was for (its Key). The logic brings it up to date (Update) when a pass of
// the fixed step over listUseBlock first asks for a limit, and refreshes a
// block's extent after the block's step. Bringing it up to date reads every
// listed block's position, kind and rotation again and rebuilds only when
// the list itself changed; a block whose extent changed since it was placed
// is looked at by every query until the next rebuild. A block moves other
// blocks, or asks for limits within its own step after moving, only in
// steps that construct records (registration, breaks) or change the list,
// and either changes the Key, so a stale snapshot is never used.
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

    // Indexes `list` (entries may be null) for a width x height board.
    void Build(const std::vector<std::shared_ptr<PuxGameBlock>>& list, std::int32_t width, std::int32_t height,
               const Key& key);
    // Brings the snapshot up to date for `list`: every block's extent read
    // again, rebuilt when the list, its blocks, the board size or too many
    // moved blocks ask for it.
    void Update(const std::vector<std::shared_ptr<PuxGameBlock>>& list, std::int32_t width, std::int32_t height,
                const Key& key);
    // Fresh answers false until the next Build or Update.
    void Clear() { _valid = false; }
    // Makes the index's room for `blocks` listed blocks on a board of this
    // size, so building it for up to that many allocates nothing.
    void Reserve(std::size_t blocks, std::int32_t width, std::int32_t height);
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
        // What the extent was worked out from.
        std::int32_t x = 0, y = 0, type = 0, rot = 0;
        Extent extent;
        // Off the board or moved since the build: looked at by every query
        // instead of through its column.
        bool everywhere = false;
    };
    static Extent ExtentOf(const PuxGameBlock& b);
    // Reads the block's extent again; true when it changed.
    static bool Reread(Entry& e);
    // Entry i's extent changed: every query looks at it from now on.
    void Moved(std::size_t i);
    static bool Meets(const Extent& e, std::int32_t loX, std::int32_t hiX, std::int32_t loY, std::int32_t hiY) {
        return e.left <= hiX && e.right >= loX && e.down <= hiY && e.up > loY;
    }

    bool _valid = false;
    bool _built = false;
    Key _key;
    const void* _list = nullptr;
    std::int32_t _width = 0;
    std::int32_t _height = 0;
    std::vector<Entry> _entries;
    // The entries whose lower left corner lies in cell (x, y), chained from
    // _head[x * height + y] through _next, last listed first; kNone ends a
    // chain. A head counts only while the cell's bit in _occupied is set
    // (row y of column x is bit y % 64 of word x * _words + y / 64), so a
    // build clears bits, not heads, and a query skips empty cells by word.
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    std::int32_t _words = 0;
    std::vector<std::uint64_t> _occupied;
    std::vector<std::uint32_t> _head;
    std::vector<std::uint32_t> _next;
    std::vector<std::uint32_t> _everywhere;
    std::vector<std::uint32_t> _answer;
};

}  // namespace tavor
