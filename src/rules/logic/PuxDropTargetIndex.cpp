#include "rules/logic/PuxDropTargetIndex.h"

#include <algorithm>

#include "rules/PuxCalc.h"
#include "rules/model/PuxGameBlock.h"

namespace tavor {

namespace {

// A block is at most two cells wide, so its right edge lies at most two
// columns right of its left edge's column.
constexpr std::int32_t kMaxSpanColumns = 2;

}  // namespace

PuxDropTargetIndex::Extent PuxDropTargetIndex::ExtentOf(const PuxGameBlock& b) {
    // Left(), Right(), Down() and Up() with the size worked out once.
    const std::int32_t w = b.Width() / 2;
    const std::int32_t h = b.Height() / 2;
    return {b.position.x - w, b.position.x + w, b.position.y - h, b.position.y + h};
}

void PuxDropTargetIndex::Build(const std::vector<std::shared_ptr<PuxGameBlock>>& list, std::int32_t width,
                               const Key& key) {
    _key = key;
    _valid = true;
    _width = std::max(width, 0);
    _entries.resize(list.size());
    _next.resize(list.size());
    _everywhere.clear();
    _head.assign(static_cast<std::size_t>(_width), kNone);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Entry& e = _entries[i];
        e.block = list[i].get();
        e.everywhere = false;
        if (!e.block) continue;
        e.extent = ExtentOf(*e.block);
        const std::int32_t column = PuxCalc::GetCellX(e.extent.left);
        if (column < 0 || column >= _width) {
            e.everywhere = true;
            _everywhere.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        _next[i] = _head[static_cast<std::size_t>(column)];
        _head[static_cast<std::size_t>(column)] = static_cast<std::uint32_t>(i);
    }
}

void PuxDropTargetIndex::Refresh(std::size_t i) {
    if (i >= _entries.size()) return;
    Entry& e = _entries[i];
    if (!e.block) return;
    const Extent now = ExtentOf(*e.block);
    if (now == e.extent) return;
    e.extent = now;
    if (!e.everywhere) {
        e.everywhere = true;
        _everywhere.push_back(static_cast<std::uint32_t>(i));
    }
}

std::span<const std::uint32_t> PuxDropTargetIndex::Near(std::int32_t loX, std::int32_t hiX, std::int32_t loY,
                                                        std::int32_t hiY) {
    _answer.clear();
    const std::int32_t first = std::max(PuxCalc::GetCellX(loX) - kMaxSpanColumns, 0);
    const std::int32_t last = std::min(PuxCalc::GetCellX(hiX), _width - 1);
    for (std::int32_t c = first; c <= last; ++c) {
        for (std::uint32_t i = _head[static_cast<std::size_t>(c)]; i != kNone; i = _next[i]) {
            const Entry& e = _entries[i];
            if (!e.everywhere && Meets(e.extent, loX, hiX, loY, hiY)) _answer.push_back(i);
        }
    }
    for (const std::uint32_t i : _everywhere) {
        if (Meets(_entries[i].extent, loX, hiX, loY, hiY)) _answer.push_back(i);
    }
    std::sort(_answer.begin(), _answer.end());
    return _answer;
}

}  // namespace tavor
