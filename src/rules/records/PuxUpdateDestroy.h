#pragma once
#include <cstdint>

#include "rules/records/PuxUpdateBase.h"

namespace tavor {

// A block removed without being broken. Unnumbered: it sorts before every
// numbered record of the step.
class PuxUpdateDestroy : public PuxUpdateBase {
public:
    explicit PuxUpdateDestroy(std::int32_t id_) : PuxUpdateBase(CHANGE_TYPE::Destroy), id(id_) {}

    std::int32_t id = 0;
};

}  // namespace tavor
