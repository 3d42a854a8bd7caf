/*
 * Collects the change records of a step, hands them out sorted, and recycles them when the step
 * ends. Reserve fills the shelves in advance, Clear moves finished records back onto them, and
 * Make takes from there before constructing anew. SortedList copies shared pointers, so a list
 * taken before Clear keeps its records alive, and a shelved record still held that way is passed
 * over until it is released.
 */
#include "rules/records/PuxGameUpdateResult.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "foundation/containers/StableInsertionSort.h"
#include "rules/model/PuxGameBlock.h"
#include "rules/records/PuxUpdateDropCell.h"

namespace tavor {

void PuxGameUpdateResult::Init(std::int32_t /*width*/, std::int32_t /*height*/) {
    // Numbering restarts only here; Clear leaves the counter alone.
    _priority.Reset();
    comboCount = 0;
    Clear();
}

void PuxGameUpdateResult::Reserve(std::size_t records) {
    resultList.reserve(records);
    PuxUpdatePriority ahead;
    auto fill = [&](auto& shelf) {
        using T = typename std::decay_t<decltype(shelf)>::value_type::element_type;
        // Tops the shelf up, so a second call adds only what is lacking.
        while (shelf.size() < kShelfSize) {
            if constexpr (std::is_same_v<T, PuxUpdateBreak>) {
                shelf.push_back(std::allocate_shared<T>(RecyclingAllocator<T>(), ahead, PuxUpdateBreak::BREAK_TYPE{}));
            } else {
                shelf.push_back(std::allocate_shared<T>(RecyclingAllocator<T>(), ahead));
            }
        }
    };
    fill(_addCellShelf);
    fill(_cellDataShelf);
    fill(_breakShelf);
    fill(_moveBlockShelf);
    // Storage of the drop records a step makes (one per landing block), made
    // and given back.
    std::vector<std::shared_ptr<PuxUpdateDropCell>> drops;
    drops.reserve(kShelfSize);
    const PuxGameBlock block;
    // All the drop records must be alive at once: made and released one by one, they could keep
    // reusing the same storage. They are freed together when the function ends.
    while (drops.size() < kShelfSize) {
        drops.push_back(
            std::allocate_shared<PuxUpdateDropCell>(RecyclingAllocator<PuxUpdateDropCell>(), ahead, block, Point()));
    }
}

void PuxGameUpdateResult::Clear() {
    for (std::shared_ptr<PuxUpdateBase>& record : resultList) {
        if (!record) continue;
        // Only records of exactly these kinds; a record of a derived kind is dropped.
        const PuxUpdateBase& made = *record;
        // Taken through a reference to the object, typeid gives the record's real kind, and the
        // exact match is what makes the static cast valid.
        const std::type_info& kind = typeid(made);
        if (kind == typeid(PuxUpdateAddCell)) {
            PutOnShelf(_addCellShelf, std::static_pointer_cast<PuxUpdateAddCell>(std::move(record)));
        } else if (kind == typeid(PuxUpdateCellData)) {
            PutOnShelf(_cellDataShelf, std::static_pointer_cast<PuxUpdateCellData>(std::move(record)));
        } else if (kind == typeid(PuxUpdateBreak)) {
            PutOnShelf(_breakShelf, std::static_pointer_cast<PuxUpdateBreak>(std::move(record)));
        } else if (kind == typeid(PuxUpdateMoveBlock)) {
            PutOnShelf(_moveBlockShelf, std::static_pointer_cast<PuxUpdateMoveBlock>(std::move(record)));
        }
    }
    // Releases the records that went to no shelf; one still held elsewhere lives on there.
    resultList.clear();
    comboCount = 0;
    comboReset = false;
    gameEndType = proto::GAME_END_TYPE_NONE;
}

std::vector<std::shared_ptr<PuxUpdateBase>> PuxGameUpdateResult::SortedList(std::size_t from) const {
    std::vector<std::shared_ptr<PuxUpdateBase>> sorted;
    SortedList(from, sorted);
    return sorted;
}

void PuxGameUpdateResult::SortedList(std::size_t from, std::vector<std::shared_ptr<PuxUpdateBase>>& out) const {
    out.clear();
    // The sizes are unsigned: with 3 records and `from` 5 the subtraction would wrap to a huge
    // reserve.
    if (from < resultList.size()) out.reserve(resultList.size() - from);
    for (std::size_t i = from; i < resultList.size(); ++i) {
        if (resultList[i]) out.push_back(resultList[i]);
    }
    StableInsertionSort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
}

}  // namespace tavor
