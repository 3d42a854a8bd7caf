#include "support/DevMasterData.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <span>
#include <string>
#include <vector>
#include <system_error>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "platform/files/FileIo.h"
#include "rules/map/MapInfoParser.h"

namespace tavor::test {
namespace {

// A regular file only: a folder or a pipe at the name is refused unopened.
Result<std::string> ReadText(const std::filesystem::path& file) { return platform::ReadWholeFile(file); }

// A path named by the data: relative, taken from the master-data folder.
Result<std::filesystem::path> FromFolder(const std::filesystem::path& folder, const std::string& name,
                                         const std::string& field) {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute()) {
        return MakeError(ResultCode::OutOfRange, "must be a relative path", field);
    }
    return folder / relative;
}

// An event-stage key ("5-{group}-{stage}") may take another map's layout:
// the map is stored as that event stage (its type and indices from the key).
std::string EventStageLayout(const std::string& key, const std::string& bytes) {
    int group = 0;
    int stage = 0;
    char tail = 0;
    if (std::sscanf(key.c_str(), "5-%d-%d%c", &group, &stage, &tail) != 2) return bytes;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
    if (!map || map->GetMapID() == key) return bytes;
    map->id = key;
    map->mapType = devgame::GAME_MAP_TYPE_EVENT_STAGE;
    map->mainIndex = group;
    map->subIndex = stage;
    map->worldIndex = 0;
    map->chapterIndex = 0;
    map->nextId.clear();
    const std::vector<std::uint8_t> written = MapInfoParser::WriteMapToBytes(*map);
    return std::string(written.begin(), written.end());
}

Result<void> ReadMaps(const std::filesystem::path& folder, devgame::MasterDataRes& part) {
    const auto file = folder / "maps.json";
    auto text = ReadText(file);
    if (!text) return text.Error();
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("maps") || !json["maps"].is_array()) {
        return MakeError(ResultCode::Malformed, "needs an object with the array \"maps\"", file.string());
    }
    std::size_t index = 0;
    for (const auto& entry : json["maps"]) {
        const std::string field = file.string() + ": maps[" + std::to_string(index++) + "]";
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("file") ||
            !entry["file"].is_string()) {
            return MakeError(ResultCode::Malformed, "needs the texts \"key\" and \"file\"", field);
        }
        auto path = FromFolder(folder, entry["file"].get<std::string>(), field + ".file");
        if (!path) return path.Error();
        auto bytes = ReadText(*path);
        if (!bytes) return MakeError(bytes.Error().code, bytes.Error().text, field + ".file");
        devgame::MapBaseData map;
        map.set_mapdata(EventStageLayout(entry["key"].get<std::string>(), *bytes));
        if (entry.contains("updateYmdtUnix")) {
            if (!entry["updateYmdtUnix"].is_number_integer()) {
                return MakeError(ResultCode::WrongType, "must be an integer", field + ".updateYmdtUnix");
            }
            map.set_updateymdtunix(entry["updateYmdtUnix"].get<std::int32_t>());
        }
        (*part.mutable_mapbasedata())[entry["key"].get<std::string>()] = std::move(map);
    }
    return {};
}

}  // namespace

devgame::MasterDataRes DevMasterData::Part(int code) const {
    if (auto found = parts.find(code); found != parts.end()) return found->second;
    devgame::MasterDataRes empty;
    empty.set_datacode(static_cast<devgame::DataCode>(code));
    return empty;
}

Result<DevMasterData> LoadDevMasterData(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return MakeError(ResultCode::NotFound, "not a folder", folder.string());
    }
    DevMasterData data;
    devgame::MasterDataRes maps;
    maps.set_datacode(devgame::MAP_DATA);
    if (auto read = ReadMaps(folder, maps); !read) return read.Error();
    data.parts[0] = std::move(maps);
    for (int code = 1; code < devgame::DATA_CODE_MAX; ++code) {
        char name[16];
        std::snprintf(name, sizeof name, "table-%02d.json", code);
        const auto file = folder / name;
        if (!std::filesystem::exists(file, ec)) continue;
        auto text = ReadText(file);
        if (!text) return text.Error();
        devgame::MasterDataRes part;
        google::protobuf::util::JsonParseOptions options;
        options.ignore_unknown_fields = false;
        const auto status = google::protobuf::util::JsonStringToMessage(*text, &part, options);
        if (!status.ok()) {
            return MakeError(ResultCode::Malformed, std::string(status.message()), file.string());
        }
        if (part.datacode() != code) {
            return MakeError(ResultCode::OutOfRange,
                             "dataCode " + std::to_string(part.datacode()) + " is not " + std::to_string(code),
                             file.string());
        }
        data.parts[code] = std::move(part);
    }
    return data;
}

}  // namespace tavor::test
