#pragma once
// The library's own view of a reply's outcome. `TIMEOUT` is raised only by the
// client itself (an expired request), never read from a frame header.
#include <cstdint>

namespace Skarn::Defines {

enum class ErrorCode : std::int32_t {
    TIMEOUT = -1,
    SUCCESS = 0,
    SYSTEM_ERROR = 1,
};

}  // namespace Skarn::Defines
