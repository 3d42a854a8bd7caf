#pragma once
// Levels of the connector's two log callbacks: `LogLevel` for warnings and
// errors, `NetLogLevel` for network trace lines (LV1 the most important).
// They are the foundation's enums under this library's names, so a callback
// can hand its level to the logger as it is.
#include "foundation/logging/RealtimeLogLevels.h"

namespace Skarn {

using LogLevel = tavor::LogLevel;
using NetLogLevel = tavor::NetLogLevel;

}  // namespace Skarn
