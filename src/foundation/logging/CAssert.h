#pragma once
// Programming-error checks that throw: `CAssert::Test(ok, "index ", i, " out of range")`.
// When the condition fails, the values are rendered as the logger renders an
// argument list (joined without separators) and a std::runtime_error carrying
// that text is thrown. Nothing is logged.
#include <stdexcept>
#include <string>

#include "foundation/logging/CLog.h"

namespace tavor {

class CAssert {
public:
    template <class... A>
    static void Test(bool condition, const A&... values) {
        if (condition) return;
        Fail(LogValues(values...).Text());
    }

    [[noreturn]] static void Fail(const std::string& message);
};

}  // namespace tavor
