/*
 * Turns row sizes into running offsets and binds views only for the rows that meet the window.
 * Reloading and scrolling both clamp the offset and end in Bind, which recycles rows that left,
 * keeps those still visible and asks the source for the others. The source calls back into
 * GetCellView, which takes a view from the template's pool or instantiates one. _binding stops
 * Bind and RefreshActiveCellViews from nesting while the source is being asked.
 */
#include "ui/widgets/RecyclingList.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

engine::GameObject* RecyclingList::GetCellView(const engine::GameObject& prefab) {
    auto& pool = _pools[&prefab];
    while (!pool.empty()) {
        engine::GameObject* view = pool.back().Get();
        pool.pop_back();
        // A view can be destroyed while it waits in the pool; such entries are dropped until a
        // live one turns up.
        if (!view || view->IsPendingDestroy()) continue;
        view->SetActive(true);
        return view;
    }
    engine::GameObject* view = engine::Instantiate(prefab, &gameObject().transform());
    if (!view) return nullptr;
    // Recycle reads this entry to find the pool the view goes back to.
    _templateOf[view] = &prefab;
    view->SetActive(true);
    return view;
}

void RecyclingList::ReloadData(bool keepPosition) {
    // Views return to their pools before the source is asked, so the rebinding below can reuse
    // them.
    for (const ActiveCell& cell : _active) Recycle(cell.view.Get());
    _active.clear();
    _sizes.clear();
    _offsets.clear();
    if (_source) {
        const int count = std::max(0, _source->GetNumberOfCells(*this));
        _sizes.reserve(count);
        _offsets.reserve(count);
        float at = 0.0f;
        for (int i = 0; i < count; ++i) {
            const float size = std::max(0.0f, _source->GetCellViewSize(*this, i));
            _offsets.push_back(at);
            _sizes.push_back(size);
            // Spacing goes between rows only. Sizes 100, 50 and 80 with spacing 10 give offsets 0,
            // 110 and 170, and a content size of 250.
            at += size + (i + 1 < count ? spacing : 0.0f);
        }
    }
    _offset = keepPosition ? std::clamp(_offset, 0.0f, ScrollSize()) : 0.0f;
    Bind();
}

void RecyclingList::SetScrollPosition(float offset) {
    _offset = std::clamp(offset, 0.0f, ScrollSize());
    Bind();
}

void RecyclingList::JumpToDataIndex(int dataIndex) { SetScrollPosition(OffsetOf(dataIndex)); }

float RecyclingList::ContentSize() const {
    if (_sizes.empty()) return 0.0f;
    return _offsets.back() + _sizes.back();
}

float RecyclingList::ScrollSize() const { return std::max(0.0f, ContentSize() - viewportSize); }

float RecyclingList::NormalizedScrollPosition() const {
    const float size = ScrollSize();
    return size > 0.0f ? ScrollPosition() / size : 0.0f;
}

void RecyclingList::ReloadDataAt(float normalized) {
    ReloadData(false);
    // Must follow the reload, because ScrollSize depends on the new row sizes.
    SetScrollPosition(normalized * ScrollSize());
}

float RecyclingList::OffsetOf(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) return 0.0f;
    return _offsets[dataIndex];
}

engine::GameObject* RecyclingList::ViewOf(int dataIndex) const {
    for (const ActiveCell& cell : _active)
        if (cell.dataIndex == dataIndex) return cell.view.Get();
    return nullptr;
}

void RecyclingList::ForEachActive(const std::function<void(const ActiveCell&)>& fn) const {
    // Iterates over a copy, so `fn` may scroll or reload the list without breaking the loop.
    const std::vector<ActiveCell> snapshot = _active;
    for (const ActiveCell& cell : snapshot) fn(cell);
}

void RecyclingList::RefreshActiveCellViews() {
    if (!_source || _binding) return;
    _binding = true;
    for (ActiveCell& cell : _active) {
        engine::GameObject* old = cell.view.Get();
        engine::GameObject* view = _source->GetCellView(*this, cell.dataIndex, cell.dataIndex);
        // The old view is pooled only after the source has answered, so this row gets a different
        // pooled view; the old one can then serve the next row.
        if (old && old != view) Recycle(old);
        cell.view = view;
        if (view) Place(view, cell.dataIndex);
    }
    _binding = false;
}

void RecyclingList::Clear() {
    for (const ActiveCell& cell : _active) Recycle(cell.view.Get());
    _active.clear();
    _sizes.clear();
    _offsets.clear();
    _offset = 0.0f;
}

void RecyclingList::OnDestroy() {
    _active.clear();
    _pools.clear();
    _templateOf.clear();
    _source = nullptr;
}

void RecyclingList::Recycle(engine::GameObject* view) {
    if (!view) return;
    const auto it = _templateOf.find(view);
    if (it == _templateOf.end()) {
        // Not made by this list: hide it and leave it to its owner.
        view->SetActive(false);
        return;
    }
    view->SetActive(false);
    _pools[it->second].emplace_back(view);
}

void RecyclingList::Bind() {
    if (_binding) return;
    _binding = true;
    const float top = _offset;
    const float bottom = _offset + viewportSize;
    // For a window of 100 to 200, a row ending at 100 or starting at 200 is out. A row of size 0
    // has no extent to overlap, so it counts when it starts at 100 but not at 200.
    auto visible = [&](int i) {
        const float start = _offsets[i];
        const float end = start + _sizes[i];
        return start < bottom && (end > top || (_sizes[i] == 0.0f && start >= top));
    };

    std::vector<ActiveCell> kept;
    kept.reserve(_active.size());
    // Rows that left are recycled before new ones are requested, so their views can be reused in
    // this same pass. The index test comes first because `visible` reads the arrays unchecked.
    for (ActiveCell& cell : _active) {
        if (cell.dataIndex < NumberOfCells() && visible(cell.dataIndex))
            kept.push_back(cell);
        else
            Recycle(cell.view.Get());
    }

    std::vector<ActiveCell> next;
    const int count = NumberOfCells();
    // First visible row by binary search on the row ends.
    int first = static_cast<int>(
        std::lower_bound(_offsets.begin(), _offsets.end(), top,
                         [&](const float& start, float value) {
                             // The comparator receives a reference into _offsets, so the element's
                             // address yields the row index needed to look up its size.
                             const auto i = &start - _offsets.data();
                             return start + _sizes[i] < value;
                         }) -
        _offsets.begin());
    while (first > 0 && visible(first - 1)) --first;
    for (int i = first; i < count && _offsets[i] < bottom; ++i) {
        // The search can stop on a row that ends exactly at `top`, which is not visible.
        if (!visible(i)) continue;
        const auto old = std::find_if(kept.begin(), kept.end(), [i](const ActiveCell& c) { return c.dataIndex == i; });
        if (old != kept.end()) {
            next.push_back(*old);
            continue;
        }
        ActiveCell cell;
        cell.dataIndex = i;
        if (_source) cell.view = _source->GetCellView(*this, i, i);
        if (engine::GameObject* view = cell.view.Get()) Place(view, i);
        // Stored even when the view is null, so the source is not asked again while the row stays
        // visible.
        next.push_back(cell);
    }
    _active = std::move(next);
    _binding = false;
}

void RecyclingList::Place(engine::GameObject* view, int dataIndex) const {
    if (auto* rect = view->GetComponent<engine::RectTransform>()) {
        // Content runs downwards from the top, so a row at offset 110 gets y = -110.
        rect->anchoredPosition.y = -OffsetOf(dataIndex);
        rect->sizeDelta.y = _sizes[dataIndex];
    }
}

}  // namespace tavor
