#include "rules/PuxCalc.h"

#include <cmath>
#include <limits>

namespace tavor {

std::int32_t PuxCalc::GetCellXWide(std::int32_t pos) {
    // The sum is formed in 64 bits so positions near the 32-bit ends do not
    // wrap; the division is single precision like the rest of the rules.
    const float cell = std::floor(static_cast<float>(static_cast<std::int64_t>(pos) + CELL_SIZE_HALF) /
                                  static_cast<float>(CELL_SIZE));
    return static_cast<std::int32_t>(cell);
}

std::int32_t PuxCalc::GetPositionX(std::int32_t cell) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(cell) * static_cast<std::uint32_t>(CELL_SIZE));
}

std::int32_t PuxCalc::GetCellObjSize(std::int32_t count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) * static_cast<std::uint32_t>(CELL_SIZE) - 2u);
}

}  // namespace tavor
