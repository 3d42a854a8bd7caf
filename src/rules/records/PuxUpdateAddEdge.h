/*
 * Records edges placed into slots: Add appends a copy of one edge's fields with its position,
 * while the record's order number is taken at construction, before any entry exists.
 */
#pragma once
#include <vector>

#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameEdge;

// Edges written into edge slots.
class PuxUpdateAddEdge : public PuxUpdateBase {
public:
    struct AddData {
        proto::EdgeInfo edgeInfo;
        Point pos;
        bool inStartMap = false;
    };

    explicit PuxUpdateAddEdge(PuxUpdatePriority& order) : PuxUpdateBase(CHANGE_TYPE::AddEdge, order) {}

    void Add(const PuxGameEdge& edge, Point point, bool inStartMap);

    std::vector<AddData> data;
};

}  // namespace tavor
