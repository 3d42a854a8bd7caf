#pragma once
// Log levels of the realtime client library's two log callbacks. The one
// definition lives here, below both the realtime library (which names them
// `Skarn::LogLevel` and `Skarn::NetLogLevel` through aliases) and the logger
// (which writes their names), so no code converts between two enums.
#include <cstdint>
#include <string>

namespace tavor {

// Level passed with a text to the realtime library's general log callback
// (warnings and errors).
enum class LogLevel : std::int32_t { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4 };

// Level passed with a text to the realtime library's network log callback
// (trace lines, LV1 the most important).
enum class NetLogLevel : std::int32_t { NONE = 0, LV1 = 1, LV2 = 2, LV3 = 3, LV4 = 4 };

// The member name; a value outside the enumeration gives its number.
inline std::string ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Trace: return "Trace";
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warn: return "Warn";
        case LogLevel::Error: return "Error";
    }
    return std::to_string(static_cast<int>(level));
}

inline std::string ToString(NetLogLevel level) {
    switch (level) {
        case NetLogLevel::NONE: return "NONE";
        case NetLogLevel::LV1: return "LV1";
        case NetLogLevel::LV2: return "LV2";
        case NetLogLevel::LV3: return "LV3";
        case NetLogLevel::LV4: return "LV4";
    }
    return std::to_string(static_cast<int>(level));
}

}  // namespace tavor
