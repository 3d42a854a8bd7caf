#pragma once
#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameBlock;

// A block left one of its cells to travel on.
class PuxUpdateDropCell : public PuxUpdateBase {
public:
    PuxUpdateDropCell(PuxUpdatePriority& order, const PuxGameBlock& block, Point point);

    proto::BlockInfo blockInfo;
};

}  // namespace tavor
