#pragma once
#include <cstddef>
#include <vector>

#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameBlock;

// Blocks written into cells; a two-cell pill is added once per half.
class PuxUpdateAddCell : public PuxUpdateBase {
public:
    struct AddData {
        proto::BlockInfo blockInfo;
        bool inStartMap = false;
    };

    // Room for the entries of a usual add (a pill's two halves, a few
    // blocks), made with the record (a shelved record keeps it).
    static constexpr std::size_t kReservedEntries = 8;

    explicit PuxUpdateAddCell(PuxUpdatePriority& order) : PuxUpdateBase(CHANGE_TYPE::AddCell, order) {
        data.reserve(kReservedEntries);
    }

    // As newly constructed, keeping the list's storage.
    void Renew(PuxUpdatePriority& order) {
        changeType = CHANGE_TYPE::AddCell;
        priority = order.Take();
        data.clear();
    }

    // The block's ToProto with colour 1, the cell and the rotation of the
    // half that lies at `point`.
    void Add(const PuxGameBlock& block, Point point, proto::ColorType color, bool inStartMap);

    std::vector<AddData> data;
};

}  // namespace tavor
