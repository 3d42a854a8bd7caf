/*
 * Keeps one stage message per map id, plus an index from type, main and sub index to that id.
 * SetStageMap clears everything, makes records from the master maps and then lays the server's
 * progress over them; GetStage goes through the index to the record.
 */
#include "app/play/StageRecords.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <tuple>

#include "rules/map/MapInfo.h"

namespace tavor {
namespace {

struct Place {
    std::int32_t type = 0;
    std::int32_t mainIndex = 0;
    std::int32_t subIndex = 0;
};

// The whole text must be one number: "12a" stops early, an empty part has no digits and an
// overflowing value sets an error, and each gives nullopt.
std::optional<std::int32_t> ReadInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The first three "-"-separated parts as integers; further parts are not read.
std::optional<Place> ReadPlace(std::string_view id) {
    std::int32_t parts[3] = {};
    for (std::int32_t& part : parts) {
        const std::size_t dash = id.find('-');
        const auto value = ReadInt(id.substr(0, dash));
        if (!value) return std::nullopt;
        part = *value;
        id = dash == std::string_view::npos ? std::string_view{} : id.substr(dash + 1);
        // A dash must follow each of the first two parts: "1-12" fails here, while "1-12-0" gives
        // 1, 12 and 0.
        if (dash == std::string_view::npos && &part != &parts[2]) return std::nullopt;
    }
    return Place{parts[0], parts[1], parts[2]};
}

bool Recorded(std::int32_t type) {
    return type == proto::GAME_MAP_TYPE_STAGE || type == proto::GAME_MAP_TYPE_HIDDEN_STAGE ||
           type == proto::GAME_MAP_TYPE_EVENT_STAGE || type == proto::GAME_MAP_TYPE_EVENT_WORLD;
}

// Event worlds are recorded but absent here, so their records stay as made from the map.
bool TakesServerState(std::int32_t type) {
    return type == proto::GAME_MAP_TYPE_STAGE || type == proto::GAME_MAP_TYPE_HIDDEN_STAGE ||
           type == proto::GAME_MAP_TYPE_EVENT_STAGE;
}

}  // namespace

void StageRecords::Clear() {
    _records.clear();
    _byPlace.clear();
    // SetStageMap assigns this only when the progress names a last cleared stage, so the earlier
    // value must go here.
    _highestMainIndex = 0;
    _questionBoxStageId.clear();
    _worlds.clear();
}

void StageRecords::SetStageMap(const Maps& maps, const proto::SingleProgessStateData& progress) {
    Clear();
    for (const auto& [id, map] : maps) {
        const auto place = ReadPlace(id);
        if (!place || !Recorded(place->type) || !proto::GameMapType_IsValid(place->type)) continue;
        proto::Stage stage;
        stage.set_mapid(id);
        stage.set_maptype(static_cast<proto::GameMapType>(place->type));
        stage.set_mainindex(place->mainIndex);
        stage.set_subindex(place->subIndex);
        // A null map still gets a record, with its world and chapter fields left unset.
        if (map) {
            stage.set_worldindex(map->worldIndex);
            stage.set_chapterindex(map->chapterIndex);
            stage.set_chapternumber(map->chapterNumber);
        }
        // Ids that differ only after the third part share a place, and the later one in the table
        // takes it; the earlier record stays in _records but GetStage no longer reaches it.
        _byPlace[{place->type, place->mainIndex, place->subIndex}] = id;
        _records[id] = std::move(stage);
    }
    for (const auto& [key, stage] : progress.stagemap()) {
        if (!TakesServerState(stage.maptype())) continue;
        const auto held = _byPlace.find({stage.maptype(), stage.mainindex(), stage.subindex()});
        if (held == _byPlace.end()) continue;
        // Replaces the whole message, while the record stays filed under the master data's id.
        _records[held->second] = stage;
    }
    const proto::Stage& last = progress.lastclearedstage();
    if (progress.has_lastclearedstage() && !last.mapid().empty()) _highestMainIndex = last.mainindex();
    if (progress.has_questionboxstage()) _questionBoxStageId = progress.questionboxstage().mapid();
    _worlds.insert(progress.worldmap().begin(), progress.worldmap().end());
}

bool StageRecords::HiddenStageRewardReceived(std::int32_t worldIndex) const {
    const auto world = _worlds.find(worldIndex);
    // An unknown world counts as received.
    return world == _worlds.end() || world->second.hiddenstagereward();
}

// Changes the held copy only; an unknown world is not added and gives false.
bool StageRecords::MarkHiddenStageRewardReceived(std::int32_t worldIndex) {
    const auto world = _worlds.find(worldIndex);
    if (world == _worlds.end()) return false;
    world->second.set_hiddenstagereward(true);
    return true;
}

// The pointer refers into _records, so it must not be kept across Clear or SetStageMap.
const proto::Stage* StageRecords::GetStage(proto::GameMapType type, std::int32_t mainIndex,
                                           std::int32_t subIndex) const {
    const auto held = _byPlace.find({type, mainIndex, subIndex});
    if (held == _byPlace.end()) return nullptr;
    const auto record = _records.find(held->second);
    return record == _records.end() ? nullptr : &record->second;
}

}  // namespace tavor
