#pragma once
// Reading the readable JSON sources of the command-line tools: where in the
// source the reading is ("rule.fixedPills[2]") and the first failure, so a
// tool reports one error that names its element. Later reads after a
// failure go on with defaults and are not reported.
//
// Threading: none; a source belongs to one reading.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Result.h"

namespace tavor::tools {

using json = nlohmann::ordered_json;

class JsonSource {
public:
    bool Failed() const { return _error.has_value(); }
    const std::optional<ResultError>& Error() const { return _error; }

    // `key` is placed under the element being read.
    void Fail(ResultCode code, std::string text, const std::string& key = {});

    class Element {
    public:
        Element(JsonSource& source, std::string segment) : _source(source) {
            _source._path.push_back(std::move(segment));
        }
        Element(JsonSource& source, std::size_t index) : Element(source, "[" + std::to_string(index) + "]") {}
        ~Element() { _source._path.pop_back(); }
        Element(const Element&) = delete;
        Element& operator=(const Element&) = delete;

    private:
        JsonSource& _source;
    };

private:
    std::string Path(const std::string& key) const;

    std::vector<std::string> _path;
    std::optional<ResultError> _error;
};

using JsonKeys = std::initializer_list<const char*>;

// Refuses keys the object may not have (a misspelt key would otherwise be
// ignored without a word); false when `v` is not an object.
bool JsonObject(JsonSource& in, const json& v, JsonKeys allowed, const std::string& key = {});
// The member `key` of an object, or nullptr.
const json* JsonField(const json& object, const char* key);
// A whole number from `min` to `max`; `range` names them in the error
// ("is outside the 32-bit range", "is outside 0 to 65535").
std::int64_t JsonInteger(JsonSource& in, const json& v, const std::string& key, std::int64_t min, std::int64_t max,
                         const std::string& range);
std::int32_t JsonInt32(JsonSource& in, const json& v, const std::string& key);
// The list under `key`, or none (absent, or not a list: failed).
const json* JsonList(JsonSource& in, const json& o, const char* key);

// Calls read(entry) for each entry of the list under `key`, each named by
// its index.
template <class ReadOne>
void JsonEachOf(JsonSource& in, const json& o, const char* key, ReadOne read) {
    const auto* list = JsonList(in, o, key);
    if (!list) return;
    const JsonSource::Element element(in, key);
    for (std::size_t i = 0; i < list->size() && !in.Failed(); ++i) {
        const JsonSource::Element entry(in, i);
        read((*list)[i]);
    }
}

// The JSON value of a whole source file. An empty file gives "empty file,
// not a WHAT"; a syntax error says at which line and column.
Result<json> ParseJsonSource(std::string_view text, std::string_view what);

}  // namespace tavor::tools
