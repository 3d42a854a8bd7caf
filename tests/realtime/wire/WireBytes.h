#pragma once
// Bytes written out by hand, as the golden cases of the wire formats are.
#include <initializer_list>
#include <string>

namespace Skarn::test {

inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

}  // namespace Skarn::test
