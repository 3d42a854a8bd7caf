/*
 * Holds the player's place in the current world in one process-wide state, which the static
 * methods read and change. SetCurrentWorld stores the stage map and, on its first new world,
 * subscribes to the game's start and end. A start copies the played stage out of the map, and the
 * matching end turns that copy into the recently played stage. Stages are kept as copies, so a
 * later map does not alter them.
 */
#include "world/event/base/WorldProgressState.h"

#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include <google/protobuf/util/message_differencer.h>

#include "app/master/GlobalMaster.h"
#include "app/root/Global.h"
#include "engine/tasks/Lifetime.h"
#include "stage/field/PuxsGameField.h"

namespace tavor {

namespace {

struct State {
    bool isEventRegistered = false;
    WorldStageMapPtr stageMap;
    std::string worldId;
    std::optional<proto::Stage> currentPlayingStage;
    std::optional<proto::Stage> recentPlayedStage;
    std::optional<proto::Stage> selectedStage;
    bool isNextStageReservedToOpen = false;
    std::unique_ptr<engine::Lifetime> stageEvents = std::make_unique<engine::Lifetime>();
};

State& S() {
    static State state;
    return state;
}

// Accepts a text only when all of it is a number: an empty part or "12a" fails.
bool ParseInt(std::string_view text, std::int32_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

void RegisterStageEvents() {
    State& s = S();
    if (s.isEventRegistered) return;
    s.isEventRegistered = true;
    PuxsGameField::OnGameStarted()
        .Subscribe([](const PuxsGameField::GameStarted& started) { WorldProgressState::OnGameStarted(started.map.get()); })
        .AddTo(*s.stageEvents);
    PuxsGameField::OnGameEnded()
        .Subscribe([](const PuxsGameField::GameEnded& ended) { WorldProgressState::OnGameEnded(ended.map.get()); })
        .AddTo(*s.stageEvents);
}

}  // namespace

// Compares field by field, so two stages with the same indices but a different increasecleanlevel
// are not equal.
bool StageEquals(const proto::Stage& a, const proto::Stage& b) {
    return google::protobuf::util::MessageDifferencer::Equals(a, b);
}

void WorldProgressState::SetCurrentWorld(const std::string& worldId, WorldStageMapPtr stageMap) {
    State& s = S();
    if (worldId == s.worldId) {
        // The same world again: what the player did here is kept, the
        // progress is the fresh one.
        if (stageMap) s.stageMap = std::move(stageMap);
        return;
    }
    s.stageMap = std::move(stageMap);
    s.worldId = worldId;
    // The last result and the reservation belong to the world being left. The selected stage and a
    // stage still being played are kept.
    s.recentPlayedStage.reset();
    s.isNextStageReservedToOpen = false;
    RegisterStageEvents();
}

// An id that leads to no stage clears the selection.
void WorldProgressState::SelectStage(const std::string& stageId) { S().selectedStage = GetStageClone(stageId); }

// Splits an id of the form type-main-sub: "1-12-0" looks up main 12, then sub 0, and the stage
// found must have map type 1. Further parts are ignored; fewer than three, a part that is no
// number or a missing entry gives nullopt.
std::optional<proto::Stage> WorldProgressState::GetStageClone(const std::string& stageId) {
    std::vector<std::string_view> parts;
    std::string_view rest(stageId);
    while (true) {
        const auto dash = rest.find('-');
        parts.push_back(rest.substr(0, dash));
        if (dash == std::string_view::npos) break;
        rest.remove_prefix(dash + 1);
    }
    if (parts.size() < 3) return std::nullopt;
    std::int32_t type = 0, main = 0, sub = 0;
    if (!ParseInt(parts[0], type) || !ParseInt(parts[1], main) || !ParseInt(parts[2], sub)) return std::nullopt;
    const WorldStageMapPtr& map = S().stageMap;
    if (!map) return std::nullopt;
    const auto mainIt = map->find(main);
    if (mainIt == map->end()) return std::nullopt;
    const auto subIt = mainIt->second.find(sub);
    if (subIt == mainIt->second.end() || subIt->second.maptype() != type) return std::nullopt;
    return subIt->second;
}

void WorldProgressState::OnGameStarted(const MapInfo* mapInfo) {
    State& s = S();
    // Cleared at once, so that a game that ends without a match leaves no older result behind.
    s.recentPlayedStage.reset();
    s.currentPlayingStage = mapInfo ? GetStageClone(mapInfo->id) : std::nullopt;
}

void WorldProgressState::OnGameEnded(const MapInfo* mapInfo) {
    State& s = S();
    // Only the end of the game that was noted at the start counts. The stored copy dates from that
    // start, so it shows the stage as it was before the game.
    if (s.currentPlayingStage && mapInfo && s.currentPlayingStage->maptype() == mapInfo->mapType &&
        s.currentPlayingStage->mainindex() == mapInfo->mainIndex &&
        s.currentPlayingStage->subindex() == mapInfo->subIndex) {
        s.recentPlayedStage = s.currentPlayingStage;
    }
    // Cleared even when the end did not match, so no stale stage waits for a later end.
    s.currentPlayingStage.reset();
}

const std::string& WorldProgressState::WorldID() { return S().worldId; }
const WorldStageMapPtr& WorldProgressState::StageMap() { return S().stageMap; }
const std::optional<proto::Stage>& WorldProgressState::CurrentPlayingStage() { return S().currentPlayingStage; }
const std::optional<proto::Stage>& WorldProgressState::RecentPlayedStage() { return S().recentPlayedStage; }
const std::optional<proto::Stage>& WorldProgressState::SelectedStage() { return S().selectedStage; }
bool WorldProgressState::IsNextStageReservedToOpen() { return S().isNextStageReservedToOpen; }
void WorldProgressState::SetIsNextStageReservedToOpen(bool reserved) { S().isNextStageReservedToOpen = reserved; }
bool WorldProgressState::IsEventRegistered() { return S().isEventRegistered; }

std::shared_ptr<const MapInfo> WorldProgressState::SelectedMapInfo() {
    const State& s = S();
    if (!s.selectedStage) return nullptr;
    Global* root = Global::GetInstance();
    return root ? root->Master().GetMapInfo(s.selectedStage->mapid()) : nullptr;
}

void WorldProgressState::ResetForTests() {
    State& s = S();
    // The flag has to be cleared along with the old lifetime: left true, it would keep the next
    // SetCurrentWorld from subscribing the new lifetime to the game events.
    s.stageEvents = std::make_unique<engine::Lifetime>();
    s.isEventRegistered = false;
    s.stageMap.reset();
    s.worldId.clear();
    s.currentPlayingStage.reset();
    s.recentPlayedStage.reset();
    s.selectedStage.reset();
    s.isNextStageReservedToOpen = false;
}

}  // namespace tavor
