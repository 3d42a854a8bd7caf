/*
 * Throws the rendered message of a failed check as std::runtime_error.
 */
#include "foundation/logging/CAssert.h"

namespace tavor {

void CAssert::Fail(const std::string& message) { throw std::runtime_error(message); }

}  // namespace tavor
