#pragma once
// Text-pack bytes for tests, written field by field from the record layout
// ([i32 N][N UTF-16LE units][i32 S][S bytes], little-endian), independent of
// the reader.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavor::test {

inline void AppendI32(std::string& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

inline void AppendUnits(std::string& out, std::u16string_view units) {
    for (const char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
}

// One record with a UTF-16 name.
inline std::string PackRecord(std::u16string_view name, std::string_view data) {
    std::string out;
    AppendI32(out, static_cast<std::int32_t>(name.size()));
    AppendUnits(out, name);
    AppendI32(out, static_cast<std::int32_t>(data.size()));
    out.append(data);
    return out;
}

// One record with an ASCII name.
inline std::string PackRecord(std::string_view name, std::string_view data) {
    return PackRecord(std::u16string(name.begin(), name.end()), data);
}

// Records in order, uncompressed.
inline std::string PackRecords(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string out;
    for (const auto& [name, data] : files) out += PackRecord(name, data);
    return out;
}

}  // namespace tavor::test
