#pragma once
// The protocol types the rules engine speaks: domain enums and the block,
// edge and status messages carried inside change records.
#include "Common.pb.h"

namespace tavor {
namespace proto = com::ostrum::brisa::kvend::common::model::protocol;
}  // namespace tavor
