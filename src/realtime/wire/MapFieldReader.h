#pragma once
// Reads the entries of a protobuf map field in the order they stand on the
// wire. A parsed map keeps no order, but the service table does: the first
// name that maps to an id is that id's name.
//
// Threading: stateless.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Skarn {

class MapFieldReader {
public:
    using StringInt32Entries = std::vector<std::pair<std::string, std::int32_t>>;

    // The entries of the map<string, int32> field `fieldNumber` of the encoded
    // message `bytes`, in wire order, repeated keys included (as protobuf
    // reads an entry: a missing key or value is its default, a repeated one
    // the last). Nothing when the bytes are not a valid encoding.
    static std::optional<StringInt32Entries> StringToInt32(std::string_view bytes, int fieldNumber);
};

}  // namespace Skarn
