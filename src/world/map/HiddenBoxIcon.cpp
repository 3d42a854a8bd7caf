#include "world/map/HiddenBoxIcon.h"

namespace tavor {

void HiddenBoxIcon::Init(const std::string& /*mapID*/, std::int32_t /*world*/) {}

}  // namespace tavor
