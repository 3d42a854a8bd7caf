#pragma once
#include <cstddef>
#include <vector>

#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameBlock;

// Blocks moved between cells, as pairs of entries (old place, new place).
// The change type stays None until the first Add; the drain ignores such a
// record.
class PuxUpdateMoveBlock : public PuxUpdateBase {
public:
    // Room for the entries of a usual new line (two per moved block), made
    // with the record (a shelved record keeps it).
    static constexpr std::size_t kReservedEntries = 32;

    explicit PuxUpdateMoveBlock(PuxUpdatePriority& order) : PuxUpdateBase(CHANGE_TYPE::None, order) {
        data.reserve(kReservedEntries);
    }

    // As newly constructed, keeping the list's storage.
    void Renew(PuxUpdatePriority& order) {
        changeType = CHANGE_TYPE::None;
        priority = order.Take();
        data.clear();
    }

    // type: MoveCell for ordinary moves, RegenCell for moves by a new line.
    void Add(const PuxGameBlock& block, Point prePoint, Point curPoint, proto::ColorType color, CHANGE_TYPE type);

    std::vector<proto::BlockInfo> data;
};

}  // namespace tavor
