#pragma once
#include <cstdint>
#include <vector>

#include "foundation/containers/Point.h"
#include "rules/records/PuxUpdateBase.h"

namespace tavor {

class PuxGameEdge;

// Edges moved by a new line. Unnumbered, like PuxUpdateDestroy.
class PuxUpdateMoveEdge : public PuxUpdateBase {
public:
    struct Data {
        std::int32_t id = 0;
        Point prePos;
        Point nextPos;
    };

    PuxUpdateMoveEdge() : PuxUpdateBase(CHANGE_TYPE::None) {}

    void Add(const PuxGameEdge& edge, Point prePos, Point nextPos, CHANGE_TYPE type);

    std::vector<Data> listData;
};

}  // namespace tavor
