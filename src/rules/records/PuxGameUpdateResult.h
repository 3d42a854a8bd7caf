#pragma once
// The change records of one board's step and the step's outcome. The rules
// engine and outside producers (skills, items, the versus mirror) append; the
// board drains the records in priority order and calls Clear at the end of
// the step. A producer may keep filling a record it has already appended,
// hence the shared ownership.
//
// The kinds made many times a step (add-cell, cell-data, break and
// move-block records)
// go to a shelf at Clear and are made again from it, their lists keeping
// their storage; a shelved record is taken only once nothing else holds it.
// Every record is made in storage an earlier record of its kind gave back,
// when there is such storage (RecyclingAllocator.h).
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/containers/RecyclingAllocator.h"
#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateBase.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateCellData.h"
#include "rules/records/PuxUpdateMoveBlock.h"

namespace tavor {

class PuxGameUpdateResult {
public:
    // The shelves are made full size, so shelving never grows them.
    PuxGameUpdateResult() {
        _addCellShelf.reserve(kShelfSize);
        _cellDataShelf.reserve(kShelfSize);
        _breakShelf.reserve(kShelfSize);
        _moveBlockShelf.reserve(kShelfSize);
    }

    // Starts a play: order numbers from 0 again, then Clear. The board size
    // is not used.
    void Init(std::int32_t width, std::int32_t height);
    // Room for `records` records a step and full shelves of records made
    // ahead (their numbers from a counter of their own; a shelved record is
    // numbered again when taken).
    void Reserve(std::size_t records);

    // End of a step: drops the records and the step's outcome. Order numbers
    // keep rising.
    void Clear();

    // The board's order counter; every numbered record of this board takes
    // its number here.
    PuxUpdatePriority& Priority() { return _priority; }
    const PuxUpdatePriority& Priority() const { return _priority; }

    // Constructs a record numbered by this board (numbered types take the
    // counter as their first argument) without appending it.
    template <class T, class... Args>
    std::shared_ptr<T> Make(Args&&... args) {
        if constexpr (std::is_same_v<T, PuxUpdateAddCell> || std::is_same_v<T, PuxUpdateCellData> ||
                      std::is_same_v<T, PuxUpdateBreak> || std::is_same_v<T, PuxUpdateMoveBlock>) {
            if (std::shared_ptr<T> kept = TakeShelved(Shelf<T>())) {
                kept->Renew(_priority, std::forward<Args>(args)...);
                return kept;
            }
        }
        if constexpr (std::is_constructible_v<T, PuxUpdatePriority&, Args...>) {
            return std::allocate_shared<T>(RecyclingAllocator<T>(), _priority, std::forward<Args>(args)...);
        } else {
            return std::allocate_shared<T>(RecyclingAllocator<T>(), std::forward<Args>(args)...);
        }
    }

    void Add(std::shared_ptr<PuxUpdateBase> record) {
        if (record) resultList.push_back(std::move(record));
    }

    // Gives back a record made here and never appended.
    void Shelve(std::shared_ptr<PuxUpdateBreak> record) { PutOnShelf(_breakShelf, std::move(record)); }
    void Shelve(std::shared_ptr<PuxUpdateCellData> record) { PutOnShelf(_cellDataShelf, std::move(record)); }

    // The records from index `from` on (null entries left out) in the order
    // the drain acts on them: ascending priority, equal priorities in order
    // of appending.
    std::vector<std::shared_ptr<PuxUpdateBase>> SortedList(std::size_t from = 0) const;
    // The same into `out` (cleared first), which keeps its storage.
    void SortedList(std::size_t from, std::vector<std::shared_ptr<PuxUpdateBase>>& out) const;

    std::vector<std::shared_ptr<PuxUpdateBase>> resultList;
    std::int32_t comboCount = 0;
    bool comboReset = false;
    proto::GameEndType gameEndType = proto::GAME_END_TYPE_NONE;

private:
    // Records shelved beyond this many per kind are dropped.
    static constexpr std::size_t kShelfSize = 64;

    template <class T>
    std::vector<std::shared_ptr<T>>& Shelf() {
        if constexpr (std::is_same_v<T, PuxUpdateAddCell>) {
            return _addCellShelf;
        } else if constexpr (std::is_same_v<T, PuxUpdateCellData>) {
            return _cellDataShelf;
        } else if constexpr (std::is_same_v<T, PuxUpdateMoveBlock>) {
            return _moveBlockShelf;
        } else {
            return _breakShelf;
        }
    }
    // The newest shelved record nothing else holds, taken off the shelf;
    // null if there is none.
    template <class T>
    static std::shared_ptr<T> TakeShelved(std::vector<std::shared_ptr<T>>& shelf) {
        for (std::size_t i = shelf.size(); i-- > 0;) {
            if (shelf[i].use_count() != 1) continue;
            std::shared_ptr<T> kept = std::move(shelf[i]);
            shelf.erase(shelf.begin() + static_cast<std::ptrdiff_t>(i));
            return kept;
        }
        return nullptr;
    }
    template <class T>
    static void PutOnShelf(std::vector<std::shared_ptr<T>>& shelf, std::shared_ptr<T> record) {
        if (record && shelf.size() < kShelfSize) shelf.push_back(std::move(record));
    }

    PuxUpdatePriority _priority;
    std::vector<std::shared_ptr<PuxUpdateAddCell>> _addCellShelf;
    std::vector<std::shared_ptr<PuxUpdateCellData>> _cellDataShelf;
    std::vector<std::shared_ptr<PuxUpdateBreak>> _breakShelf;
    std::vector<std::shared_ptr<PuxUpdateMoveBlock>> _moveBlockShelf;
};

}  // namespace tavor
