/*
 * Loads a folder of JSON into `MasterDataRes` parts and turns a refusal into an error that points
 * at its place. Each JSON text is read twice: a SAX pass over the raw characters notes where the
 * keys stand, then the real parser builds the data. Since the first pass has already rejected text
 * that is not JSON, a protobuf failure concerns a table's content, and its path is translated back
 * to the noted keys to find a line. Stage maps go from an index file to binary files kept as
 * bytes. The first error ends the load without a partial result.
 */
#include "support/DevMasterData.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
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
    // Joining an absolute path with `/` would discard `folder`, and an empty name would give the
    // folder itself.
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
    // The trailing %c catches anything after the second number: "5-3-2" converts 2 and goes on,
    // "5-3-2x" converts 3 and "5-3" only 1, so those two keep their bytes.
    if (std::sscanf(key.c_str(), "5-%d-%d%c", &group, &stage, &tail) != 2) return bytes;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
    // Bytes that yield no map pass through unchanged instead of failing the load.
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

// A master-data file's JSON read once for where things are: the line of
// each key by its path, and the line and path where the text stops being
// JSON (a syntax error, a number past the range of a double). Protobuf's
// own message for those spans lines and names neither.
using JsonPath = std::vector<std::string>;

// Both tables use one path form, with array indices as decimal text: in {"a": [{"b": 1}, {"b":
// 2}]} the second b is at a, 1, b.
struct MasterJsonPlaces {
    std::map<JsonPath, std::size_t> keyLines;                // by the keys' path
    // Kept separately because `nlohmann::json` sorts an object's keys and loses the text's order.
    // Arrays and objects without keys have no entry.
    std::map<JsonPath, std::vector<std::string>> objectKeys;  // each object's keys in order
};

// The characters nlohmann's lexer reads, each noted as the last one read.
struct NotedChars {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* at = nullptr;
    // Points outside the iterator, since the parser works on copies and the scan must still see
    // how far they got.
    const char** last = nullptr;
    reference operator*() const {
        *last = at;
        return *at;
    }
    NotedChars& operator++() {
        ++at;
        return *this;
    }
    NotedChars operator++(int) {
        NotedChars before = *this;
        ++at;
        return before;
    }
    bool operator==(const NotedChars& other) const { return at == other.at; }
};

// The stack of frames, one for each open container, gives the current path. `text` and `last` are
// held by reference, so both must outlive the scan, and `last` must point into `text`.
class MasterJsonScan final : public nlohmann::json_sax<nlohmann::json> {
public:
    MasterJsonScan(const std::string& text, const char* const& last) : text(text), last(last) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool start_array(std::size_t) override {
        Open();
        // A set index marks the frame as an array; the path functions tell arrays from objects by
        // it.
        frames.back().index = 0;
        return true;
    }
    bool key(string_t& name) override {
        // This frame still holds the previous key, so it is left out to get the path of the object
        // itself. `Path()` names the new key only after the assignment below, so the order
        // matters.
        places.objectKeys[PathUpTo(frames.size() - 1)].push_back(name);
        frames.back().key = name;
        // A key is reported right after its closing quote is read, and a JSON string cannot hold a
        // raw line break, so the line of `last` is the key's line.
        places.keyLines[Path()] = LineAt(static_cast<std::size_t>(last - text.data()));
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        // `position` is just past the token that failed.
        failureLine = LineAt(position == 0 ? 0 : position - 1);
        failurePath = PathText();
        // Both prefixes are cut because the place is reported separately. A number overflow has
        // only the bracketed one, so the second cut leaves it alone.
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 9: syntax error ..."
        if (const auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos) {
            what.erase(0, close + 2);
        }
        if (const auto colon = what.find(": "); what.rfind("parse error at line ", 0) == 0 && colon != std::string::npos) {
            what.erase(0, colon + 2);
        }
        failure = what;
        return false;
    }

    MasterJsonPlaces places;
    std::optional<std::string> failure;
    std::size_t failureLine = 0;
    std::string failurePath;  // "a.b[2].c"

private:
    struct Frame {
        std::optional<std::size_t> index;  // set in an array: the next element's
        std::string key;                   // in an object: the last key read
    };
    JsonPath Path() const { return PathUpTo(frames.size()); }
    std::string PathText() const {
        std::string out;
        // Before an object's first key its frame adds nothing, and the path names the object.
        for (const Frame& frame : frames) {
            if (frame.index) {
                out += "[" + std::to_string(*frame.index) + "]";
            } else if (!frame.key.empty()) {
                out += (out.empty() ? "" : ".") + frame.key;
            }
        }
        return out.empty() ? "(top level)" : out;
    }
    // The path of the container `count` frames deep.
    JsonPath PathUpTo(std::size_t count) const {
        JsonPath path;
        for (std::size_t i = 0; i < count; ++i) {
            const Frame& frame = frames[i];
            if (frame.index) {
                path.push_back(std::to_string(*frame.index));
            } else if (!frame.key.empty()) {
                path.push_back(frame.key);
            }
        }
        return path;
    }
    // Completes an array element, be it a scalar or, through `Close`, a container. While element 2
    // is being read the index is therefore 2.
    bool Value() {
        if (!frames.empty() && frames.back().index) ++*frames.back().index;
        return true;
    }
    bool Open() {
        frames.push_back({});
        return true;
    }
    bool Close() {
        // The frame goes first, so that `Value` counts the closed container in its parent.
        frames.pop_back();
        return Value();
    }
    std::size_t LineAt(std::size_t offset) {
        offset = std::min(offset, text.size());
        if (offset < counted) {
            counted = 0;
            lines = 1;
        }
        lines += static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                                     text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        counted = offset;
        return lines;
    }

    const std::string& text;
    const char* const& last;
    std::vector<Frame> frames;
    std::size_t counted = 0;
    std::size_t lines = 1;
};

// "FILE:LINE: PATH" as the failing field.
std::string FileLineField(const std::filesystem::path& file, std::size_t line, const std::string& path) {
    return file.string() + ":" + std::to_string(line) + ": " + path;
}

// The text must parse as JSON; the error names the file, the line and the
// field where it stops. On success the keys' lines, for later errors.
Result<MasterJsonPlaces> ScanMasterJson(const std::string& text, const std::filesystem::path& file) {
    const char* last = text.data();
    MasterJsonScan scan(text, last);
    NotedChars first{text.data(), &last};
    NotedChars end{text.data() + text.size(), &last};
    // The result can be ignored: `parse_error` is the one event that returns false, and it sets
    // `failure`.
    nlohmann::json::sax_parse(first, end, &scan);
    if (scan.failure) {
        return MakeError(ResultCode::Malformed, *scan.failure,
                         FileLineField(file, scan.failureLine, scan.failurePath));
    }
    return std::move(scan.places);
}

// Protobuf's path in the text's keys: a map's entries go by their order
// ("a[1].value.b" is the value of a's second key, then its b), an array's
// elements by index.
JsonPath KeysOfProtobufPath(const JsonPath& steps, const MasterJsonPlaces& places) {
    // Each lookup uses the path built so far. If a is an object with the keys x and y, the steps
    // a, 1, value, b become a, y, b; if a is an array it has no entry in `objectKeys`, and the 1
    // stays an index.
    JsonPath path;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string& step = steps[i];
        const auto object = places.objectKeys.find(path);
        const bool ordinal = !step.empty() && step.find_first_not_of("0123456789") == std::string::npos;
        if (ordinal && object != places.objectKeys.end()) {
            std::size_t at = 0;
            const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), at);
            // An ordinal that overflows or exceeds the keys ends the walk; the prefix still leads
            // to an enclosing key.
            if (ec != std::errc() || at >= object->second.size()) break;
            path.push_back(object->second[at]);
            if (i + 1 < steps.size() && steps[i + 1] == "value") ++i;
        } else {
            path.push_back(step);
        }
    }
    return path;
}

// Protobuf's refusal of a table that is JSON, in one line, at the line of the
// field it names ("(a[1].b): invalid value ...", "(a[1]) c: Cannot find field.").
ResultError TableRefusal(std::string message, const MasterJsonPlaces& places, const std::filesystem::path& file) {
    if (const auto end = message.find('\n'); end != std::string::npos) message.erase(end);
    std::string pathText;
    if (message.rfind('(', 0) == 0) {
        if (const auto close = message.find(')'); close != std::string::npos) pathText = message.substr(1, close - 1);
        // In "(a[1]) c: Cannot find field." the name follows the bracket, which makes the path
        // a[1].c. In the other form the colon comes directly after the bracket, so nothing is
        // appended.
        if (const auto name = message.find(") "), colon = message.find(": ");
            name != std::string::npos && colon != std::string::npos && colon > name + 2 && message[name + 2] != ':') {
            pathText += "." + message.substr(name + 2, colon - name - 2);
        }
    } else if (const auto colon = message.find(": "); colon != std::string::npos) {
        pathText = message.substr(0, colon);
    }
    JsonPath steps;
    std::string step;
    // The added dot flushes the last step: "a[1].c." splits into a, 1 and c, with the empty piece
    // between ] and the dot skipped.
    for (const char c : pathText + ".") {
        if (c == '.' || c == '[' || c == ']') {
            if (!step.empty()) steps.push_back(step);
            step.clear();
        } else if (c != '"') {
            step += c;
        }
    }
    // Array elements have no line of their own, so the path is shortened until a noted key is met:
    // a, 1 falls back to the line of a. Without a match only the file is named.
    for (JsonPath path = KeysOfProtobufPath(steps, places); !path.empty(); path.pop_back()) {
        if (const auto found = places.keyLines.find(path); found != places.keyLines.end()) {
            return MakeError(ResultCode::Malformed, message, file.string() + ":" + std::to_string(found->second) + ":");
        }
    }
    return MakeError(ResultCode::Malformed, message, file.string() + ":");
}

Result<void> ReadMaps(const std::filesystem::path& folder, devgame::MasterDataRes& part) {
    const auto file = folder / "maps.json";
    auto text = ReadText(file);
    if (!text) return text.Error();
    // Scanned just for its error, which has a line and a path; the parse below is told not to
    // throw and would report only a discarded value.
    if (auto scanned = ScanMasterJson(*text, file); !scanned) return scanned.Error();
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // The order of the checks matters: `json` is const, and `[]` on a const object needs the key
    // to be present.
    if (json.is_discarded() || !json.is_object() || !json.contains("maps") || !json["maps"].is_array()) {
        return MakeError(ResultCode::Malformed, "needs an object with the array \"maps\"", file.string());
    }
    std::size_t index = 0;
    // The maps are stored by key, so of two entries with the same key the later one stays.
    for (const auto& entry : json["maps"]) {
        const std::string field = file.string() + ": maps[" + std::to_string(index++) + "]";
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("file") ||
            !entry["file"].is_string()) {
            return MakeError(ResultCode::Malformed, "needs the texts \"key\" and \"file\"", field);
        }
        auto path = FromFolder(folder, entry["file"].get<std::string>(), field + ".file");
        if (!path) return path.Error();
        auto bytes = ReadText(*path);
        // Keeps the code and text of the read error but names the entry that asked for the file.
        if (!bytes) return MakeError(bytes.Error().code, bytes.Error().text, field + ".file");
        devgame::MapBaseData map;
        map.set_mapdata(EventStageLayout(entry["key"].get<std::string>(), *bytes));
        if (entry.contains("updateYmdtUnix")) {
            // Without this check `get` would silently cut a fraction and would throw on a text.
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

// `find` leaves `parts` without a new entry for an unread code; the caller gets a copy either way.
devgame::MasterDataRes DevMasterData::Part(int code) const {
    if (auto found = parts.find(code); found != parts.end()) return found->second;
    devgame::MasterDataRes empty;
    empty.set_datacode(static_cast<devgame::DataCode>(code));
    return empty;
}

Result<DevMasterData> LoadDevMasterData(const std::filesystem::path& folder) {
    std::error_code ec;
    // With `ec` a failed query returns false instead of throwing and ends in the same error.
    if (!std::filesystem::is_directory(folder, ec)) {
        return MakeError(ResultCode::NotFound, "not a folder", folder.string());
    }
    DevMasterData data;
    devgame::MasterDataRes maps;
    maps.set_datacode(devgame::MAP_DATA);
    if (auto read = ReadMaps(folder, maps); !read) return read.Error();
    data.parts[0] = std::move(maps);
    // A code without a file gets no entry here and is left to `Part`. Code 7 looks for
    // "table-07.json".
    for (int code = 1; code < devgame::DATA_CODE_MAX; ++code) {
        char name[16];
        std::snprintf(name, sizeof name, "table-%02d.json", code);
        const auto file = folder / name;
        if (!std::filesystem::exists(file, ec)) continue;
        auto text = ReadText(file);
        if (!text) return text.Error();
        auto places = ScanMasterJson(*text, file);
        if (!places) return places.Error();
        devgame::MasterDataRes part;
        google::protobuf::util::JsonParseOptions options;
        // A misspelt field name fails the load instead of being dropped.
        options.ignore_unknown_fields = false;
        const auto status = google::protobuf::util::JsonStringToMessage(*text, &part, options);
        if (!status.ok()) return TableRefusal(std::string(status.message()), *places, file);
        // Parts are filed under the code in the file name, so the content must agree:
        // table-03.json holding dataCode 4 is refused with "dataCode 4 is not 3".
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
