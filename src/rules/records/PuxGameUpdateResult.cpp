#include "rules/records/PuxGameUpdateResult.h"

#include <algorithm>

#include "foundation/containers/StableInsertionSort.h"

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

std::vector<std::shared_ptr<PuxUpdateBase>> PuxGameUpdateResult::SortedList(std::size_t from) const {
    std::vector<std::shared_ptr<PuxUpdateBase>> sorted;
    SortedList(from, sorted);
    return sorted;
}

void PuxGameUpdateResult::SortedList(std::size_t from, std::vector<std::shared_ptr<PuxUpdateBase>>& out) const {
    out.clear();
    if (from < resultList.size()) out.reserve(resultList.size() - from);
    for (std::size_t i = from; i < resultList.size(); ++i) {
        if (resultList[i]) out.push_back(resultList[i]);
    }
    StableInsertionSort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
}

}  // namespace tavor
