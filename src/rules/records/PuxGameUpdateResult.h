#pragma once
// The change records of one board's step and the step's outcome. The rules
// engine and outside producers (skills, items, the versus mirror) append; the
// board drains the records in priority order and calls Clear at the end of
// the step. A producer may keep filling a record it has already appended,
// hence the shared ownership.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameUpdateResult {
public:
    PuxGameUpdateResult() = default;

    // Starts a play: order numbers from 0 again, then Clear. The board size
    // is not used.
    void Init(std::int32_t width, std::int32_t height);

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
        if constexpr (std::is_constructible_v<T, PuxUpdatePriority&, Args...>) {
            return std::make_shared<T>(_priority, std::forward<Args>(args)...);
        } else {
            return std::make_shared<T>(std::forward<Args>(args)...);
        }
    }

    void Add(std::shared_ptr<PuxUpdateBase> record) {
        if (record) resultList.push_back(std::move(record));
    }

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
    PuxUpdatePriority _priority;
};

}  // namespace tavor
