#pragma once
// Short names for the cell size in board units (1/1000 cell), for sources
// that do their arithmetic in positions.
#include <cstdint>

#include "rules/PuxCalc.h"

namespace tavor::cell_units {

inline constexpr std::int32_t kCell = PuxCalc::CELL_SIZE;
inline constexpr std::int32_t kHalf = PuxCalc::CELL_SIZE_HALF;

}  // namespace tavor::cell_units
