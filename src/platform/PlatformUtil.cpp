/*
 * Keeps one process-wide platform value in a function-local static, which the getter and setter
 * reach through the same reference.
 */
#include "platform/PlatformUtil.h"

namespace tavor::platform {
namespace {

PhonePlatform& Slot() {
    static PhonePlatform platform = PhonePlatform::Android;
    return platform;
}

}  // namespace

PhonePlatform PlatformUtil::Current() { return Slot(); }
void PlatformUtil::SetCurrent(PhonePlatform platform) { Slot() = platform; }

}  // namespace tavor::platform
