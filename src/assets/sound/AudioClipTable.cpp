/*
 * Turns the sound table's JSON text into a map of clip entries and answers lookups by key. Lookups
 * go through Table, which reads the text resource and passes it to Decode; Decode checks each
 * entry member by member and gives up at the first error. The result sits in one process-wide
 * state that ResetForTests replaces.
 */
#include "assets/sound/AudioClipTable.h"

#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/JsonSyntax.h"

namespace tavor {

namespace {

using Json = nlohmann::json;

struct TableState {
    bool loaded = false;
    AudioClipTable::Entries entries;
};

TableState& ClipTable() {
    static TableState state;
    return state;
}

// Sets `out` from member `name` of `entry` when present and not null; a
// value of another JSON type than T is an error naming the member.
template <class T>
Result<void> ReadMember(const Json& entry, const std::string& key, std::string_view name, T& out) {
    // An absent or null member returns with the target untouched, which is how the defaults of
    // AudioClipInfo survive.
    auto it = entry.find(name);
    if (it == entry.end() || it->is_null()) return {};
    const char* wanted = nullptr;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) wanted = "a string";
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) wanted = "a boolean";
    } else {
        // Integers pass as well, so a volume written as 1 is read as 1.0.
        if (!it->is_number()) wanted = "a number";
    }
    if (wanted != nullptr) {
        return MakeError(ResultCode::WrongType, "is not " + std::string(wanted), key + "." + std::string(name));
    }
    // The checks above must come first, because get throws on a mismatched type.
    out = it->get<T>();
    return {};
}

Result<AudioClipInfo> ReadEntry(const std::string& key, const Json& entry) {
    if (!entry.is_object()) return MakeError(ResultCode::WrongType, "is not an object", key);
    AudioClipInfo info;
    // The braced list runs all seven reads, in order, before the loop looks at one; with several
    // bad members the first in this order is reported.
    for (Result<void> step : {ReadMember(entry, key, "key", info.key), ReadMember(entry, key, "guid", info.guid),
                              ReadMember(entry, key, "clipName", info.clipName),
                              ReadMember(entry, key, "bundleName", info.bundleName),
                              ReadMember(entry, key, "isBuiltIn", info.isBuiltIn),
                              ReadMember(entry, key, "expirationTime", info.expirationTime),
                              ReadMember(entry, key, "volume", info.volume)}) {
        if (!step) return step.Error();
    }
    return info;
}

}  // namespace

Result<AudioClipTable::Entries> AudioClipTable::Decode(std::string_view text) {
    // With exceptions turned off, a syntax error gives a discarded value, which must be tested
    // before the root is used.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return platform::JsonSyntaxError(text);
    if (!root.is_object()) return MakeError(ResultCode::WrongType, "the table is not a JSON object");
    Entries entries;
    for (const auto& [key, value] : root.items()) {
        Result<AudioClipInfo> entry = ReadEntry(key, value);
        if (!entry) return entry.Error();
        entries.emplace(key, std::move(entry).Value());
    }
    return entries;
}

const AudioClipTable::Entries& AudioClipTable::Table() {
    TableState& state = ClipTable();
    if (state.loaded) return state.entries;
    // Set before the read, so a failed read is logged once and not repeated on each lookup.
    state.loaded = true;
    const std::optional<std::string> text = engine::Engine::Instance().resources().LoadText(kResourceName);
    if (!text) {
        engine::Debug::LogError("sound table: no text resource " + std::string(kResourceName));
        return state.entries;
    }
    Result<Entries> decoded = Decode(*text);
    if (!decoded) {
        engine::Debug::LogError("sound table " + std::string(kResourceName) + ": " + decoded.Error().Describe());
        return state.entries;
    }
    state.entries = std::move(decoded).Value();
    return state.entries;
}

std::optional<AudioClipInfo> AudioClipTable::GetAudioClipInfo(std::string_view key) {
    const Entries& table = Table();
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    // Returns a copy, which stays valid after ResetForTests empties the table.
    return it->second;
}

void AudioClipTable::ResetForTests() { ClipTable() = TableState{}; }

}  // namespace tavor
