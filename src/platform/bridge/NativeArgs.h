#pragma once
// Reading the arguments of a native call.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/bridge/NativeCode.h"

namespace tavor::platform {

// The text argument at `at`; empty when there is none or it is not text.
inline std::string TextArgAt(const std::vector<NativeArg>& args, std::size_t at) {
    return at < args.size() && std::holds_alternative<std::string>(args[at]) ? std::get<std::string>(args[at])
                                                                             : std::string();
}

}  // namespace tavor::platform
