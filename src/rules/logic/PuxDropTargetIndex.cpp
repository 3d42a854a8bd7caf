/*
 * Answers box queries over a block list without walking all of it. Build files each block under
 * the board cell of its lower left corner, with one occupancy bit per cell and chains through the
 * entries. Update and Refresh compare blocks with the values last read and mark those whose extent
 * changed as loose, so no chain is edited between builds. Near walks the occupied cells around the
 * box, tests the loose entries one by one and sorts the hits. Entries hold raw pointers, so the
 * list must keep its blocks alive while the index is in use.
 */
#include "rules/logic/PuxDropTargetIndex.h"

#include <algorithm>
#include <bit>

#include "rules/PuxCalc.h"
#include "rules/model/PuxGameBlock.h"

namespace tavor {

namespace {

// A block is at most two cells wide and two high, so an extent that meets a
// box has its lower left corner at most two cells left of and below the
// box's.
constexpr std::int32_t kMaxSpanCells = 2;

}  // namespace

// More moved entries than this and queries would rather have them placed.
constexpr std::size_t MaxMoved(std::size_t entries) { return 8 + entries / 8; }

PuxDropTargetIndex::Extent PuxDropTargetIndex::ExtentOf(const PuxGameBlock& b) {
    // Left(), Right(), Down() and Up() with the size worked out once.
    const std::int32_t w = b.Width() / 2;
    // Position is the centre, so the edges lie half a size to either side: width 100 at x 150
    // spans 100 to 200.
    const std::int32_t h = b.Height() / 2;
    return {b.position.x - w, b.position.x + w, b.position.y - h, b.position.y + h};
}

namespace {

// Whether the block is where, and of the kind and rotation, it was read at:
// the position and the kind are each compared as one word.
inline std::uint64_t PairWord(std::int32_t a, std::int32_t b) {
    // Going through uint32_t keeps a negative value from spreading its sign into the upper half:
    // PairWord(-1, 0) is 0x00000000FFFFFFFF.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(b)) << 32;
}
inline bool AsRead(const PuxGameBlock& b, std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t rot) {
    return PairWord(b.position.x, b.position.y) == PairWord(x, y) &&
           PairWord(static_cast<std::int32_t>(b.blockData.blockType), static_cast<std::int32_t>(b.blockData.rotType)) ==
               PairWord(type, rot);
}

}  // namespace

// Returns true only when an edge of the extent differs. A change of kind or rotation that leaves
// all four edges alone is remembered, but the entry stays in its chain.
bool PuxDropTargetIndex::Reread(Entry& e) {
    const PuxGameBlock& b = *e.block;
    if (AsRead(b, e.x, e.y, e.type, e.rot)) return false;
    const auto type = static_cast<std::int32_t>(b.blockData.blockType);
    const auto rot = static_cast<std::int32_t>(b.blockData.rotType);
    e.x = b.position.x;
    e.y = b.position.y;
    e.type = type;
    e.rot = rot;
    const Extent now = ExtentOf(b);
    if (now == e.extent) return false;
    e.extent = now;
    return true;
}

// The entry stays linked under its old cell, where Near skips it by this flag. The flag also keeps
// it from being pushed twice.
void PuxDropTargetIndex::Moved(std::size_t i) {
    Entry& e = _entries[i];
    if (e.everywhere) return;
    e.everywhere = true;
    _everywhere.push_back(static_cast<std::uint32_t>(i));
}

void PuxDropTargetIndex::Update(const std::vector<std::shared_ptr<PuxGameBlock>>& list, std::int32_t width,
                                std::int32_t height, const Key& key) {
    // Sizes are clamped as Build stores them, so a negative width compares equal to a stored 0.
    const bool same = _built && list.data() == _list && list.size() == _entries.size() &&
                      std::max(width, 0) == _width && std::max(height, 0) == _height;
    if (same) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            Entry& e = _entries[i];
            // Compared before the entry's block is read: a block replaced within the same storage
            // may already be gone, and the entry does not keep it alive.
            if (list[i].get() != e.block) return Build(list, width, height, key);
            if (e.block && !AsRead(*e.block, e.x, e.y, e.type, e.rot) && Reread(e)) Moved(i);
        }
        // With 40 entries the limit is 8 + 40 / 8 = 13 loose ones; a 14th causes a rebuild.
        // Entries off the board count too and stay loose after it.
        if (_everywhere.size() <= MaxMoved(_entries.size())) {
            _key = key;
            _valid = true;
            return;
        }
    }
    Build(list, width, height, key);
}

void PuxDropTargetIndex::Reserve(std::size_t blocks, std::int32_t width, std::int32_t height) {
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    const auto h = static_cast<std::size_t>(std::max(height, 0));
    _entries.reserve(blocks);
    _next.reserve(blocks);
    _everywhere.reserve(blocks);
    _answer.reserve(blocks);
    _occupied.reserve(w * ((h + 63) / 64));
    _head.reserve(w * h);
}

void PuxDropTargetIndex::Build(const std::vector<std::shared_ptr<PuxGameBlock>>& list, std::int32_t width,
                               std::int32_t height, const Key& key) {
    _key = key;
    _valid = true;
    _built = true;
    _list = list.data();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    // Words per column, rounded up: height 9 needs 1 word, height 65 needs 2.
    _words = (_height + 63) / 64;
    _entries.resize(list.size());
    _next.resize(list.size());
    _everywhere.clear();
    _occupied.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_words), 0);
    _head.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
    for (std::size_t i = 0; i < list.size(); ++i) {
        Entry& e = _entries[i];
        e.block = list[i].get();
        e.everywhere = false;
        if (!e.block) continue;
        e.x = e.block->position.x;
        e.y = e.block->position.y;
        e.type = static_cast<std::int32_t>(e.block->blockData.blockType);
        e.rot = static_cast<std::int32_t>(e.block->blockData.rotType);
        e.extent = ExtentOf(*e.block);
        const std::int32_t x = PuxCalc::GetCellX(e.extent.left);
        const std::int32_t y = PuxCalc::GetCellY(e.extent.down);
        if (x < 0 || x >= _width || y < 0 || y >= _height) {
            e.everywhere = true;
            _everywhere.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        std::uint64_t& word = _occupied[static_cast<std::size_t>(x * _words + y / 64)];
        const std::uint64_t bit = std::uint64_t{1} << (y % 64);
        std::uint32_t& head = _head[static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) +
                                    static_cast<std::size_t>(y)];
        // With the cell's bit clear the old head is left over from an earlier build, so the chain
        // ends here. Entries 2 and 5 in one cell give head 5, then 2, then kNone.
        _next[i] = (word & bit) ? head : kNone;
        head = static_cast<std::uint32_t>(i);
        word |= bit;
    }
}

void PuxDropTargetIndex::Refresh(std::size_t i) {
    if (i >= _entries.size() || !_entries[i].block) return;
    if (Reread(_entries[i])) Moved(i);
}

std::span<const std::uint32_t> PuxDropTargetIndex::Near(std::int32_t loX, std::int32_t hiX, std::int32_t loY,
                                                        std::int32_t hiY) {
    _answer.clear();
    // The low sides reach two cells further, because a block is filed by its corner: a box over
    // columns 4 to 5 looks at columns 2 to 5.
    const std::int32_t x0 = std::max(PuxCalc::GetCellX(loX) - kMaxSpanCells, 0);
    const std::int32_t x1 = std::min(PuxCalc::GetCellX(hiX), _width - 1);
    const std::int32_t y0 = std::max(PuxCalc::GetCellY(loY) - kMaxSpanCells, 0);
    const std::int32_t y1 = std::min(PuxCalc::GetCellY(hiY), _height - 1);
    for (std::int32_t x = x0; x <= x1; ++x) {
        const std::size_t column = static_cast<std::size_t>(x) * static_cast<std::size_t>(_height);
        // The test y0 <= y1 is needed because -1 / 64 is 0: with y1 = -1 word 0 would be visited
        // and the second mask would shift by 64, which is undefined.
        for (std::int32_t w = y0 / 64; w <= y1 / 64 && y0 <= y1; ++w) {
            // The occupied rows of this word that lie in [y0, y1].
            std::uint64_t rows = _occupied[static_cast<std::size_t>(x * _words + w)];
            // For rows 60 to 70, word 0 keeps bits 60 to 63 and word 1 keeps bits 0 to 6.
            const std::int32_t from = std::max(y0 - 64 * w, 0);
            const std::int32_t to = std::min(y1 - 64 * w, 63);
            rows &= ~std::uint64_t{0} << from;
            rows &= ~std::uint64_t{0} >> (63 - to);
            for (; rows != 0; rows &= rows - 1) {
                const std::int32_t y = 64 * w + std::countr_zero(rows);
                for (std::uint32_t i = _head[column + static_cast<std::size_t>(y)]; i != kNone; i = _next[i]) {
                    const Entry& e = _entries[i];
                    // A loose entry may still hang in this chain; without the flag test it would
                    // be answered twice.
                    if (!e.everywhere && Meets(e.extent, loX, hiX, loY, hiY)) _answer.push_back(i);
                }
            }
        }
    }
    for (const std::uint32_t i : _everywhere) {
        if (Meets(_entries[i].extent, loX, hiX, loY, hiY)) _answer.push_back(i);
    }
    // A handful at most: an insertion sort beats the general one here.
    for (std::size_t k = 1; k < _answer.size(); ++k) {
        const std::uint32_t v = _answer[k];
        std::size_t j = k;
        for (; j > 0 && _answer[j - 1] > v; --j) _answer[j] = _answer[j - 1];
        _answer[j] = v;
    }
    return _answer;
}

}  // namespace tavor
