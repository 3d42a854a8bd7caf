/*
 * Keeps the process-wide cut-out helper in a function-local static that is built on first use.
 */
#include "ui/screen/CutoutInfo.h"

namespace tavor {
namespace {

std::shared_ptr<ICutoutInfo>& Slot() {
    static std::shared_ptr<ICutoutInfo> slot = std::make_shared<FixedCutoutInfo>();
    return slot;
}

}  // namespace

// The reference holds only until the next SetCutoutInfo, which may destroy the helper behind it.
ICutoutInfo& CutoutInfo() { return *Slot(); }

void SetCutoutInfo(std::shared_ptr<ICutoutInfo> info) {
    Slot() = info ? std::move(info) : std::make_shared<FixedCutoutInfo>();
}

}  // namespace tavor
