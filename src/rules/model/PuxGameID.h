#pragma once
// The id counter of one board, shared by its blocks and edges. Each
// PuxGameLogic owns one, so ids of two boards (versus) never interfere and a
// new play on one board does not reset the other's ids.
#include <cstdint>
#include <limits>

namespace tavor {

class PuxGameID {
public:
    void Init() { nextID = 1; }
    // Returns the next id and advances the counter.
    std::int32_t GetID() {
        const std::int32_t id = nextID;
        if (nextID < std::numeric_limits<std::int32_t>::max()) ++nextID;
        return id;
    }

    std::int32_t nextID = 1;
};

}  // namespace tavor
