#pragma once
// Levels of the connector's two log callbacks: `LogLevel` for warnings and
// errors, `NetLogLevel` for network trace lines (LV1 the most important).
#include <cstdint>

namespace Skarn {

enum class LogLevel : std::int32_t { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4 };

enum class NetLogLevel : std::int32_t { NONE = 0, LV1 = 1, LV2 = 2, LV3 = 3, LV4 = 4 };

}  // namespace Skarn
