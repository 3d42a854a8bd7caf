#include "assets/sound/AudioClipTable.h"

#include <nlohmann/json.hpp>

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

TableState& State() {
    static TableState state;
    return state;
}

ResultError MemberError(const std::string& key, std::string_view member, std::string_view wanted) {
    return MakeError(ResultCode::WrongType, "is not " + std::string(wanted), key + "." + std::string(member));
}

// Sets `out` from member `name` of `entry` when present and not null.
Result<void> ReadText(const Json& entry, const std::string& key, std::string_view name, std::string& out) {
    auto it = entry.find(name);
    if (it == entry.end() || it->is_null()) return {};
    if (!it->is_string()) return MemberError(key, name, "a string");
    out = it->get<std::string>();
    return {};
}

Result<void> ReadBool(const Json& entry, const std::string& key, std::string_view name, bool& out) {
    auto it = entry.find(name);
    if (it == entry.end() || it->is_null()) return {};
    if (!it->is_boolean()) return MemberError(key, name, "a boolean");
    out = it->get<bool>();
    return {};
}

Result<void> ReadFloat(const Json& entry, const std::string& key, std::string_view name, float& out) {
    auto it = entry.find(name);
    if (it == entry.end() || it->is_null()) return {};
    if (!it->is_number()) return MemberError(key, name, "a number");
    out = it->get<float>();
    return {};
}

Result<AudioClipInfo> ReadEntry(const std::string& key, const Json& entry) {
    if (!entry.is_object()) return MakeError(ResultCode::WrongType, "is not an object", key);
    AudioClipInfo info;
    for (Result<void> step : {ReadText(entry, key, "key", info.key), ReadText(entry, key, "guid", info.guid),
                              ReadText(entry, key, "clipName", info.clipName),
                              ReadText(entry, key, "bundleName", info.bundleName),
                              ReadBool(entry, key, "isBuiltIn", info.isBuiltIn),
                              ReadFloat(entry, key, "expirationTime", info.expirationTime),
                              ReadFloat(entry, key, "volume", info.volume)}) {
        if (!step) return step.Error();
    }
    return info;
}

}  // namespace

Result<AudioClipTable::Entries> AudioClipTable::Decode(std::string_view text) {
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
    TableState& state = State();
    if (state.loaded) return state.entries;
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
    return it->second;
}

void AudioClipTable::ResetForTests() { State() = TableState{}; }

}  // namespace tavor
