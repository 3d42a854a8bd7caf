#pragma once
// Base64 (RFC 4648, standard alphabet) decoding. Padding is optional; a
// character outside the alphabet, padding inside the text or a length that
// leaves a lone character is Malformed with the offset of the fault.
//
// Threading: any thread; no shared state.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace tavor::platform {

Result<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace tavor::platform
