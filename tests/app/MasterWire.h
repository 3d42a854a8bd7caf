#pragma once
// Hand-written `MasterDataRes` encodings for the tests: map entries in any
// order the test chooses, written from the wire format (a map field is a
// repeated entry message with key = 1 and value = 2), not by our encoder.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"

namespace tavor::test {

namespace gp = com::ostrum::brisa::kvend::common::model::protocol;

inline std::string Varint(std::uint64_t v) {
    std::string out;
    do {
        std::uint8_t byte = v & 0x7F;
        v >>= 7;
        if (v != 0) byte |= 0x80;
        out.push_back(static_cast<char>(byte));
    } while (v != 0);
    return out;
}

inline std::string Tag(int field, int wireType) { return Varint(static_cast<std::uint64_t>(field) << 3 | wireType); }

inline std::string LengthDelimited(int field, std::string_view bytes) {
    return Tag(field, 2) + Varint(bytes.size()) + std::string(bytes);
}

inline std::string Encoded(const google::protobuf::Message& m) { return m.SerializeAsString(); }

// One entry of an int32-keyed map field.
inline std::string IntEntry(int field, std::int32_t key, const google::protobuf::Message& value) {
    const std::string entry = Tag(1, 0) + Varint(static_cast<std::uint64_t>(static_cast<std::int64_t>(key))) +
                              LengthDelimited(2, Encoded(value));
    return LengthDelimited(field, entry);
}

// One entry of a string-keyed map field.
inline std::string StringEntry(int field, std::string_view key, const google::protobuf::Message& value) {
    return LengthDelimited(field, LengthDelimited(1, key) + LengthDelimited(2, Encoded(value)));
}

inline std::string DataCodeField(gp::DataCode code) { return Tag(21, 0) + Varint(static_cast<std::uint64_t>(code)); }

inline std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

inline gp::CharacterBaseData Character(int code, int maxRank = 0) {
    gp::CharacterBaseData row;
    row.set_charactercode(static_cast<gp::CharacterCode>(code));
    row.set_maxrank(maxRank);
    return row;
}

inline gp::MapBaseData Map(std::string_view bytes) {
    gp::MapBaseData row;
    row.set_mapdata(std::string(bytes));
    return row;
}

inline gp::MapBaseData MapRow(const std::vector<std::uint8_t>& bytes) {
    gp::MapBaseData row;
    row.set_mapdata(std::string(bytes.begin(), bytes.end()));
    return row;
}

// Character keys of the store in row order.
inline std::vector<std::int32_t> CharacterKeys(const GlobalMaster& master) {
    return master.Tables().KeyOrder<MasterTable::characterBaseData>();
}

// A stage-map reader for tests: the definition of a map is its bytes (read
// back with `DefinitionText`); maps whose bytes start with "bad" cannot be
// read. Records every map it was given.
struct RecordingMapReader {
    std::vector<std::string> calls;

    GlobalMaster::StageMapReader Reader() {
        return [this](std::span<const std::uint8_t> bytes) -> std::shared_ptr<const MapInfo> {
            std::string text(bytes.begin(), bytes.end());
            calls.push_back(text);
            if (text.starts_with("bad")) return nullptr;
            auto owner = std::make_shared<const std::string>(std::move(text));
            // The store never looks inside a definition; the pointer is only
            // carried and cast back by `DefinitionText`.
            return std::shared_ptr<const MapInfo>(owner, reinterpret_cast<const MapInfo*>(owner.get()));
        };
    }
};

inline std::string DefinitionText(const std::shared_ptr<const MapInfo>& info) {
    return info ? *reinterpret_cast<const std::string*>(info.get()) : std::string("(none)");
}

}  // namespace tavor::test
