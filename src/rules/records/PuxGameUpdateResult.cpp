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

std::vector<std::shared_ptr<PuxUpdateBase>> PuxGameUpdateResult::SortedList(std::size_t from) const {
    std::vector<std::shared_ptr<PuxUpdateBase>> sorted;
    if (from < resultList.size()) sorted.reserve(resultList.size() - from);
    for (std::size_t i = from; i < resultList.size(); ++i) {
        if (resultList[i]) sorted.push_back(resultList[i]);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    return sorted;
}

}  // namespace tavor
