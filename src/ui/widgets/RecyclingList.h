#pragma once
// A vertical list that asks its data source for rows and keeps views only for
// the rows inside its viewport. A row that scrolls out goes back to a pool of
// its template and is handed out again by `GetCellView(prefab)`, so a row
// view must take all its state from the binding call.
//
// Offsets are in list units from the top of the content; row i starts at the
// sum of the sizes (plus spacing) of the rows before it. A row of size 0 is
// still asked for (its view may be null).
//
// Threading: main thread only. The source must not reload the list from
// inside its own `GetCellView`.
#include <functional>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace tavor {

class RecyclingList;

class IRecyclingListSource {
public:
    virtual ~IRecyclingListSource() = default;
    virtual int GetNumberOfCells(RecyclingList& list) = 0;
    virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
    // The bound view of row `dataIndex` (from `list.GetCellView(prefab)`),
    // or null for a row without one. `cellIndex` equals `dataIndex`.
    virtual engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) = 0;
};

class RecyclingList : public engine::Component {
public:
    RecyclingList() = default;
    // A copy has no source, rows or pools of its own.
    RecyclingList(const RecyclingList& other)
        : Component(other), viewportSize(other.viewportSize), spacing(other.spacing) {}

    struct ActiveCell {
        int dataIndex = 0;
        // Null for a row without a view, or once the view was destroyed.
        engine::Ref<engine::GameObject> view;
    };

    // Height of the visible window.
    float viewportSize = 700.0f;
    // Gap between two rows.
    float spacing = 0.0f;

    void SetDelegate(IRecyclingListSource* source) { _source = source; }
    IRecyclingListSource* Delegate() const { return _source; }

    // A recycled view made from `prefab`, shown again, or a new copy of it
    // under the list's object.
    engine::GameObject* GetCellView(const engine::GameObject& prefab);

    // Asks the source again for the row count and sizes and rebinds the
    // visible rows. The offset is kept (clamped to the new content) or, with
    // `keepPosition` false, goes back to the top.
    void ReloadData(bool keepPosition = false);
    // Moves the window (clamped to 0..ScrollSize) and binds the rows that
    // came into view, recycling those that left it.
    void SetScrollPosition(float offset);
    float ScrollPosition() const { return _offset; }
    // The offset as a share of ScrollSize (0 when nothing scrolls), and the
    // reload that keeps that share of the new content.
    float NormalizedScrollPosition() const;
    void ReloadDataAt(float normalized);
    // Puts row `dataIndex` at the top of the window (as far as the content
    // allows).
    void JumpToDataIndex(int dataIndex);

    int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
    float ContentSize() const;
    float ScrollSize() const;
    // Top offset of row `dataIndex` (0 for an index out of range).
    float OffsetOf(int dataIndex) const;

    // The rows that have views, in data order.
    const std::vector<ActiveCell>& ActiveCells() const { return _active; }
    // The view bound to `dataIndex`, null when it is not visible.
    engine::GameObject* ViewOf(int dataIndex) const;
    // Runs `fn` on each visible row (a refresh without rebinding).
    void ForEachActive(const std::function<void(const ActiveCell&)>& fn) const;
    // Rebinds every visible row through the source.
    void RefreshActiveCellViews();

    // Recycles every view and forgets the rows (as before the first load).
    void Clear();

protected:
    void OnDestroy() override;

private:
    void Recycle(engine::GameObject* view);
    void Bind();
    void Place(engine::GameObject* view, int dataIndex) const;

    IRecyclingListSource* _source = nullptr;
    std::vector<float> _sizes;
    std::vector<float> _offsets;
    float _offset = 0.0f;
    std::vector<ActiveCell> _active;
    // Pool per template; every view this list made knows its template.
    std::map<const engine::GameObject*, std::vector<engine::Ref<engine::GameObject>>> _pools;
    std::map<const engine::GameObject*, const engine::GameObject*> _templateOf;
    bool _binding = false;
};

}  // namespace tavor
