/*
 * Keeps two shared collections: the ids of trails still flying, and a map from deadline to id
 * sorted by time. Inserting fills both, but removing a trail erases only its id and leaves the
 * deadline to run out. The step check takes the earliest expired deadline and raises an error only
 * if its id is still there.
 */
#include "board/game/MissionCountLogicValidator.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace tavor {

double MissionCountLogicValidator::Now() {
    return _clock ? _clock() : engine::Engine::Instance().time().time();
}

void MissionCountLogicValidator::MakeRoom() {
    // Entries made and dropped at once leave their storage to the trails.
    // Ids and deadlines that are never handed out: the top ids, and
    // deadlines below 0.
    std::vector<std::uint64_t> ids;
    std::vector<float> deadlines;
    ids.reserve(kTrailsInFlight);
    deadlines.reserve(kTrailsInFlight);
    for (std::size_t i = 0; i < kTrailsInFlight; ++i) {
        const std::uint64_t id = UINT64_MAX - i;
        // Only entries that were really inserted are noted for erasing, so a live one with the
        // same key would survive.
        if (_missionCheckEventList.insert(id).second) ids.push_back(id);
        const float deadline = -1.0f - static_cast<float>(i);
        if (_eventListShouldBeRemoved.emplace(deadline, 0).second) deadlines.push_back(deadline);
    }
    // Erasing waits until all are inserted; dropping each at once would leave room for a single
    // entry.
    for (const std::uint64_t id : ids) _missionCheckEventList.erase(id);
    for (const float deadline : deadlines) _eventListShouldBeRemoved.erase(deadline);
}

void MissionCountLogicValidator::SetClock(std::function<double()> clock) { _clock = std::move(clock); }

void MissionCountLogicValidator::ResetForTests() {
    _id = 0;
    _missionCheckEventList.clear();
    _eventListShouldBeRemoved.clear();
    // Now() goes back to the engine's time.
    _clock = nullptr;
}

std::uint64_t MissionCountLogicValidator::InsertNewEvent(float lifeTime) {
    const std::uint64_t id = _id++;
    if (!_missionCheckEventList.insert(id).second) {
        throw std::logic_error("Duplicated mission check event id: " + std::to_string(id));
    }
    float deadline = static_cast<float>(Now() + lifeTime + VALIDATION_BUFFER);
    // The deadline is the map's key, so it must be unique or the entry would be lost. At clock 10
    // with life time 2 the first trail gets 13 and a second one about 13.01.
    while (_eventListShouldBeRemoved.count(deadline) != 0) {
        // Far along the clock 0.01 s is below a float's step: take the next one.
        const float raised = deadline + 0.01f;
        deadline = raised > deadline ? raised : std::nextafter(deadline, HUGE_VALF);
    }
    _eventListShouldBeRemoved.emplace(deadline, id);
    return id;
}

// Throws on a second removal of the same id, as well as on an unknown one.
void MissionCountLogicValidator::RemoveEvent(std::uint64_t id) {
    if (_missionCheckEventList.erase(id) == 0) {
        throw std::logic_error("Not exist mission check event id: " + std::to_string(id));
    }
}

void MissionCountLogicValidator::CheckOnce() {
    if (_eventListShouldBeRemoved.empty()) return;
    const auto first = _eventListShouldBeRemoved.begin();
    if (!(Now() > first->first)) return;
    const std::uint64_t id = first->second;
    _eventListShouldBeRemoved.erase(first);
    // The trail arrived in time, so its leftover deadline is simply dropped.
    if (_missionCheckEventList.count(id) == 0) return;
    // One late trail drops the deadlines of all the others too, so they raise no further errors.
    // Their ids stay, and RemoveEvent still works for them.
    _eventListShouldBeRemoved.clear();
    throw std::logic_error("Mission trail animation has not been finished");
}

}  // namespace tavor
