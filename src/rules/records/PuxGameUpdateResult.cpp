#include "rules/records/PuxGameUpdateResult.h"

#include <algorithm>

namespace tavor {

void PuxGameUpdateResult::Init(std::int32_t /*width*/, std::int32_t /*height*/) {
    _priority.Reset();
    comboCount = 0;
    Clear();
}

void PuxGameUpdateResult::Clear() {
    resultList.clear();
    comboCount = 0;
    comboReset = false;
    gameEndType = proto::GAME_END_TYPE_NONE;
}

std::vector<std::shared_ptr<PuxUpdateBase>> PuxGameUpdateResult::SortedList() const {
    auto sorted = resultList;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    return sorted;
}

}  // namespace tavor
