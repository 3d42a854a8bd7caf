#pragma once
#include <cstdint>
#include <vector>

#include "rules/records/PuxUpdateBase.h"

namespace tavor {

// Per-block values that changed without a change of kind (a status gained,
// a gimmick counter, a flask counting a pill).
class PuxUpdateCellData : public PuxUpdateBase {
public:
    // Bit values.
    enum class UPDATE_TYPE : std::int32_t {
        NONE = 0,
        UPDATE_BLOCK_TYPE = 1,
        UPDATE_BLOCK_STATUS = 16,
        VALUE = 256,
    };

    struct Data {
        UPDATE_TYPE updateType = UPDATE_TYPE::NONE;
        std::int32_t id = 0;
        std::int32_t value = 0;
    };

    explicit PuxUpdateCellData(PuxUpdatePriority& order) : PuxUpdateBase(CHANGE_TYPE::UpdateCellData, order) {}

    // As newly constructed, keeping the list's storage.
    void Renew(PuxUpdatePriority& order) {
        changeType = CHANGE_TYPE::UpdateCellData;
        priority = order.Take();
        data.clear();
    }

    void Add(UPDATE_TYPE updateType, std::int32_t id, std::int32_t value) { data.push_back({updateType, id, value}); }

    std::vector<Data> data;
};

}  // namespace tavor
